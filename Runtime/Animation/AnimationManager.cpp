/*
 * Advances the linked animation components to the current time, taking the physics-step list
 * during a fixed step and the frame list otherwise.
 */
#include "Runtime/Animation/AnimationManager.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"

IMPLEMENT_OBJECT_SERIALIZE(AnimationManager)

AnimationManager::~AnimationManager() {
    m_FrameList.Clear();
    m_PhysicsStepList.Clear();
}

void AnimationManager::RegisterClass() {
    RegisterClassOf<AnimationManager>(GlobalGameManager::GetClassIDStatic(), "AnimationManager", false);
}

void AnimationManager::Update() {
    TimeManager* time = GetTimeManagerPtr();
    const double now = time != nullptr ? time->GetCurTime() : 0.0;
    List& chosen = time != nullptr && time->IsUsingFixedTimeStep() ? m_PhysicsStepList : m_FrameList;
    List pending;
    pending.MoveAll(chosen);
    // Each link returns to its list before its update, so the component may unlink itself there;
    // links added to that list meanwhile wait for the next pass.
    while (!pending.empty()) {
        ListNode* link = pending.First();
        chosen.PushBack(*link);
        Animation::OwnerOfManagerLink(*link).UpdateAnimation(now);
    }
}

AnimationManager* GetAnimationManagerPtr() { return GetGlobalManagerTyped<AnimationManager>(kAnimationManager); }
