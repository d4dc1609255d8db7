#pragma once

#include "PlatformDependent/TALO13Player/DisplayTALO.h"

// What the engine's modules leave to the player to connect on the TV: the standard folders'
// sources (the TV's save folder, the player settings' names) and what a quality change
// reaches (the preferences, the textures, the level-of-detail manager, the screen).
// Installed once, before the global managers are loaded.
void InstallTALOEngineServices();

// The preferences file read (or written when changed) and the quality level it remembers
// applied: the quality settings woke from "mainData" before the file could be read.
void LoadPlayerPreferences();

// What the current quality level asks of the display; the default level's before the
// quality settings are loaded.
DisplayQuality CurrentDisplayQuality();
