#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LinkedList.h"

// Reaches every animation component that needs updating: one list advanced once per
// frame, one once per fixed step.
class AnimationManager : public GlobalGameManager {
public:
    AnimationManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    ~AnimationManager() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 71; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        GlobalGameManager::Transfer(transfer);
    }

    // Advances the components of the fixed-step list inside a fixed step, else those of
    // the frame list. Components unlinked during the pass are not advanced later in it.
    void Update();

    List& GetFrameList() { return m_FrameList; }
    List& GetPhysicsStepList() { return m_PhysicsStepList; }

private:
    List m_FrameList;
    List m_PhysicsStepList;
};

AnimationManager* GetAnimationManagerPtr();
