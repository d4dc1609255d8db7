#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

// The base of process-wide services stored as engine objects. The player loop calls the
// per-frame hooks on the managers that implement them (physics for the first eight, the
// network manager and the master-server interface for the last two).
class GameManager : public Object {
public:
    GameManager(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    // Clears every manager-table slot that holds this manager.
    ~GameManager() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 9; }
    static void RegisterClass();

    virtual void ZeroTimeStep() {}
    virtual void PrepareFixedSteps() {}
    virtual void FixedStep() {}
    virtual void InterpolateAfterFixedSteps() {}
    virtual void UpdateCharacterControllers() {}
    virtual void PreRenderUpdate() {}
    virtual bool SceneEnded() { return false; }
    virtual void WakeAfterFirstLevel() {}
    virtual void NetworkUpdate() {}
    virtual void NetworkLateUpdate() {}
};

// Managers that live for the whole run, loaded from the global managers file.
class GlobalGameManager : public GameManager {
public:
    GlobalGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}

    const char* GetName() const override { return GetClassName(); }
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 6; }
    static void RegisterClass();

    // Stores nothing; each manager's transfer calls it first.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        (void)transfer;
    }
};

// Managers that each loaded level brings.
class LevelGameManager : public GameManager {
public:
    LevelGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}

    const char* GetName() const override { return GetClassName(); }
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 3; }
    static void RegisterClass();
};
