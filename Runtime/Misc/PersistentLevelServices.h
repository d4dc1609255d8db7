#pragma once

#include <string>

class Object;

// Connects the preload manager's level loading to the persistent manager: files are read
// through it on the loading thread and integrated on the main thread, and the first level's
// completion makes "mainData"'s level live. The player's hooks reach the data through here.
class PersistentLevelServices {
public:
    // Fills the file, integration and first-level entries of the preload manager's services;
    // the others keep theirs.
    static void Install();
    // The object stored under the path id in the file, loaded on demand; null when there is
    // none or no persistent manager.
    static Object* LoadStoredObject(const std::string& file, int pathID);
    // Queues "mainData" as the first level (with "sharedassets0.assets") and waits for it.
    static bool LoadFirstLevel();
    // Destroys what is left of the loaded level's objects, game objects first, then the game
    // objects made at run time; its managers stay for the engine's clean-up.
    static void UnloadLoadedLevel();
};
