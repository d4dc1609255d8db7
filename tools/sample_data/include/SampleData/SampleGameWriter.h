#pragma once

#include <string>

// The sample game's scripts, classes of the game assembly in "Managed/".
const char* const kSampleGameRoomClass = "SampleGameRoom";
const char* const kSampleGameValleyClass = "SampleGameValley";
const char* const kSampleGameCrateClass = "SampleGameCrate";
// The crate the room copies, stored in the level.
const char* const kSampleGameCratePrefab = "Crate Prefab";
// The point light that shadows the crate the room stands on its floor.
const char* const kSampleGameCrateLamp = "Crate Lamp";
// Two lamps that light nothing: one shows its halo high on the back wall, the other a soft lens
// flare in the sky above it.
const char* const kSampleGameHaloLamp = "Halo Lamp";
const char* const kSampleGameFlareLamp = "Flare Lamp";
// The halo lamp's range, half of which (the level's halo strength) is the halo's radius, and the
// flare's size, in percent of its depth (the room's script reports both on the screen).
const float kSampleGameHaloLampRange = 0.8f;
const float kSampleGameFlareSize = 6.0f;

// The drone's hum: a looping two-tone sine stored as a 16-bit mono (so 3D) WAV clip.
const int kSampleGameHumFrequency = 22050;

// The valley's badge: a checker of blue and yellow squares, two texels each, of 8 x 8 texels
// drawn at 64 x 64 pixels, 20 pixels from the screen's lower left corner.
const int kSampleGameBadgeTexels = 8;
const int kSampleGameBadgeSize = 64;
const int kSampleGameBadgeInset = 20;

// Writes the sample game's data folder into `folder`: "mainData" with the global managers
// (build settings naming both levels) and the crate room: a sky, a camera with the audio
// listener and a flare layer, a directional, a point and a spot light, the crate lamp, the halo
// and the flare lamp (with its flare and that flare's picture), the drone
// (a looping 3D hum and a trail), the crate prefab (a lit cube with a box collider, a rigid
// body and the SampleGameCrate script) and the game object whose SampleGameRoom script makes the
// rest. "level0" holds the valley: a sky, a camera with a GUI layer, a light, the badge and
// the SampleGameValley script.
// Needs what WriteSampleData needs. False with the reason in `error`.
bool WriteSampleGame(const std::string& folder, std::string& error);
