#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

#include <set>
#include <string>
#include <vector>

class Object;

// The engine's object world brought up and down: classes, base subsystems and global
// managers without graphics, then with graphics, the first level, and the clean-up. What
// only the platform does goes through the PlayerPlatform (PlayerPlatform.h).

// OnApplicationPause, OnApplicationFocus, OnApplicationQuit and OnLevelWasLoaded to every
// active game object.
void BroadcastApplicationPause(bool paused);
void BroadcastApplicationFocus(bool focused);
void BroadcastApplicationQuit();
void BroadcastLevelWasLoaded(int levelIndex);

// Both folders are the data folder on this platform; false after the reason was printed.
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& resourcesFolder);
bool PlayerInitEngineGraphics();
bool InitializeEngine();
// Runs once; later calls answer true.
bool InitializeEngineGraphics();
// An error text, empty on success.
std::string PreloadGlobalManagers(const std::string& file);
std::string PlayerLoadGlobalManagers(const std::string& file);
void PlayerLoadFirstLevel();
void PlayerStartFirstScene();
// False when a script cancelled the quit (only when it may be cancelled).
bool PlayerCleanup(bool unloadEverything, bool quitMayBeCancelled);

// Every manager slot with a class id that has no manager gets a new one; several managers
// of one class are reported and the first is used. Loaded ids that name no object are
// reported.
void AssignManagerSlots(const std::vector<InstanceID>& loadedIDs = std::vector<InstanceID>());

// Makes the loaded objects that wait for the main thread live, puts the level managers among
// `loadedIDs` into their slots, then wakes them all: components look up their scene's managers
// while they wake.
void IntegrateLoadedObjectsWithLevelManagers(const std::vector<InstanceID>& loadedIDs);

// Replaces the scene by the loaded level: everything but the kept objects, what they
// reference and the global managers goes; then the level's managers take their slots.
// `levelIDs` are all of the level's objects: those the loading already made live stay.
void IntegrateLoadedLevel(int levelIndex, const std::string& levelPath, const std::vector<InstanceID>& loadedIDs,
                          const std::vector<InstanceID>& levelIDs = std::vector<InstanceID>());
// Merges an added level into the current scene: its objects made live, its lightmaps
// appended to the current ones (its renderers' indices moved up), its own lightmap settings
// destroyed.
void IntegrateAdditiveLevel(const std::string& levelPath, const std::vector<InstanceID>& loadedIDs);
// After any level's objects are live: the time manager told, unlisted lights listed, the
// particle systems stepped once.
void FinishSyncLevelLoad();

// The level file and its shared-assets file for a name (index -1) or an index; false, with
// a report, for a level that is not in the build settings.
bool ResolveLevelToLoad(const std::string& levelName, int levelIndex, std::string& levelPath,
                        std::string& sharedAssetsName, int& resolvedIndex);

int GetLoadedLevelIndex();
// Instance ids kept across level loads.
const std::set<int>& GetObjectsKeptAcrossLevels();
// Keeps the object across level loads (a null object enters id 0).
void DontDestroyOnLoad(Object* object);
// The same, only for an object and only while the world is playing.
void KeepAcrossLevelLoadsIfPlaying(Object* object);
