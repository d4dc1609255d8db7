#include "Runtime/BaseClasses/GameManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"

GameManager::~GameManager() {
    GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot = 0; slot < kManagerCount; ++slot) {
        if (table.managers[slot] == this) {
            table.managers[slot] = nullptr;
        }
    }
}

void GameManager::RegisterClass() { RegisterClassOf<GameManager>(0, "GameManager", true); }
void GlobalGameManager::RegisterClass() { RegisterClassOf<GlobalGameManager>(9, "GlobalGameManager", true); }
void LevelGameManager::RegisterClass() { RegisterClassOf<LevelGameManager>(9, "LevelGameManager", true); }
