#pragma once

#include "Runtime/Math/GUID.h"

#include <string>
#include <utility>
#include <vector>

class GameObject;
class SceneFileContents;

// The two-player sample's scripts, classes of its assembly in "Managed/".
const char* const kNetworkGameClass = "NetGame";
const char* const kNetworkCubeClass = "NetCube";
// The prefab that the clients network-instantiate, stored in the level below the camera's view.
const char* const kNetworkCubePrefab = "Net Cube Prefab";
const GUID kNetworkCubeGUID(0x6e657463u, 0x75626531u, 0x0000a11cu, 0x00000176u);
// What a player is, read from this file in its working folder: lines "role <server|client|
// late|refused|served|lister>", "port <n>" and "password <text>", and the ports of a relay
// proxy ("proxy"), of a NAT facilitator ("facilitator"), of a master server ("master") and the
// one a "served" player serves on before it joins ("serve").
const char* const kNetworkGameSettingsFile = "netgame.txt";

// Stores the network manager, with the prefabs that Network.Instantiate may create (the
// network GUID of each), in the global managers of `file`.
void AddNetworkPrefabs(SceneFileContents& file, const std::vector<std::pair<GUID, GameObject*> >& prefabs);

// Writes the two-player sample's data folder into `folder`: "mainData" with the global managers
// (the network manager knowing the cube prefab), a sky, a camera and a light over the field the
// cubes move in, the cube prefab (a lit cube, a network view observing its transform and the
// NetCube script) and the game object whose NetGame script serves or joins. False with the
// reason in `error`.
bool WriteNetworkGame(const std::string& folder, std::string& error);
