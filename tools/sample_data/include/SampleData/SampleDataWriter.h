#pragma once

#include <string>

// Where the sample level keeps what its test looks up by path id in "mainData": the global
// managers sit at their slot + 1 before these.
enum SampleDataPathID {
    kSampleRenderSettingsID = 100,
    kSampleFirstAssetID = 200,
    kSampleFirstSceneObjectID = 1000,
};

// The sample's script: a class of the game assembly in "Managed/", without a namespace.
const char* const kSampleScriptAssembly = "Assembly-CSharp.dll";
const char* const kSampleSpinnerClass = "SampleSpinner";
const char* const kSampleBundleFetcherClass = "SampleBundleFetcher";

// The sample bundles, "<name>.orvex3d" in the bundles folder: each holds a cube prefab of
// its name (green for the stored one, yellow for the LZMA-compressed one) as its main asset.
const char* const kSampleRawBundle = "RawCube";
const char* const kSampleLzmaBundle = "LzmaCube";

// The sample tone: a looping sine stored as a 16-bit mono WAV clip.
const int kSampleToneFrequency = 44100;
const float kSampleTonePitch = 440.0f;
const float kSampleToneSeconds = 1.0f;

// The player settings' names: the preferences file is "Orvex_Sample.conf".
const char* const kSampleCompanyName = "Orvex";
const char* const kSampleProductName = "Orvex Sample";

// Writes the player's data folder into `folder`: "mainData" with the global managers the
// player preloads and loads (build settings naming the first level, player settings, input,
// tags, audio, render, time, physics and quality) followed by the first level: render settings
// with a sky material, a camera with an audio listener, a directional and a point light, a
// plane, two cubes and a sphere with lit materials, and a game object whose audio source plays
// the looping tone on awake. The managed-runtime manager names the engine assembly and the
// game assembly, whose script turns the red cube. Needs the object model started and a graphics device (the null one
// serves) for the shaders. False with the reason in `error`.
bool WriteSampleData(const std::string& folder, std::string& error);

// Writes the sample bundles into `folder`. Needs what WriteSampleData needs.
bool WriteSampleBundles(const std::string& folder, std::string& error);
