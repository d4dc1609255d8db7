#pragma once

#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"

#include <vector>

// A woken, active system on a game object of its own, with no emission of its own unless a
// test turns it on again.
inline ParticleSystem* MakeParticleSystem(const char* name = "particles") {
    StartSceneModel();
    GameObject* gameObject = MakeGameObject(name);
    ParticleSystem* system = static_cast<ParticleSystem*>(
        ProduceAndAttachComponent(*gameObject, ParticleSystem::GetClassIDStatic(), nullptr, nullptr));
    system->emission.settings.rate.SetScalar(0.0f);
    return system;
}

inline void UpdateOnly(ParticleSystem* system, float dt, bool fixedStep = false) {
    ParticleSystem::UpdateList(std::vector<ParticleSystem*>(1, system), dt, fixedStep);
}

inline ParticleRecord MakeRecord(float lifetime) {
    ParticleRecord record = {};
    record.lifetime = lifetime;
    record.startLifetime = 5.0f;
    record.size = 1.0f;
    record.color = ColorRGBAByte(255, 255, 255, 255);
    return record;
}
