#pragma once

#include <string>
#include <vector>

// The level's camera: at (0, 0, -10) looking along +z, orthographic with a half height of 5,
// cleared to this colour. The check scripts build everything else at run time.
const float kPlayerCheckBackground[3] = {0.8f, 0.2f, 0.1f};
const float kPlayerCheckOrthographicSize = 5.0f;
const float kPlayerCheckCameraZ = -10.0f;

// Writes a data folder's "mainData" into `folder`: the global managers the player preloads,
// with the build settings naming one level, and the managed-runtime manager naming the engine
// assembly and "Assembly-CSharp.dll"; then the level:
// render settings and the camera above with an audio listener and one script component per
// class named in `scripts` (classes of the game assembly without a namespace). The player
// makes the other global managers with their defaults. `folder` is a full path. Needs the object model started and a
// graphics device (the null one serves). False with the reason in `error`.
bool WritePlayerCheckData(const std::string& folder, const std::vector<std::string>& scripts, std::string& error);
