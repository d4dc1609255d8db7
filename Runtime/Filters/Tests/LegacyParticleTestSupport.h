#pragma once

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Particles/MeshParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Filters/Particles/WorldParticleCollider.h"
#include "Runtime/Filters/Tests/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Game objects of the legacy chain made per test and destroyed after it; the listening class
// writes down every "OnParticleCollision" it receives.
class LegacyParticleTest : public ::testing::Test {
protected:
    // The "OnParticleCollision" lines the listening components wrote down.
    static std::vector<std::string> Collisions() {
        std::vector<std::string> lines;
        for (const std::string& line : SceneMessages()) {
            if (line.find(" OnParticleCollision ") != std::string::npos) lines.push_back(line);
        }
        return lines;
    }
    // Run after each recorded message, so that a test can act from inside a handler.
    static std::function<void()>& AfterCollision() { return AfterSceneMessage(); }
    void SetUp() override {
        // Every class's own callbacks and the listener's collision callback.
        StartFilterModel();
        SceneMessages().clear();
        AfterCollision() = nullptr;
    }
    void TearDown() override {
        AfterCollision() = nullptr;
        for (InstanceID id : made) {
            if (GameObject* gameObject = static_cast<GameObject*>(Object::LookupObjectById(id)))
                DestroyGameObjectHierarchy(*gameObject);
        }
    }

    GameObject& MakeObject(const char* name) {
        GameObject* gameObject = MakeGameObject(name);
        made.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }
    template <class T>
    static T& Add(GameObject& gameObject) {
        return *static_cast<T*>(ProduceAndAttachComponent(gameObject, T::GetClassIDStatic(), nullptr, nullptr));
    }
    // An ellipsoid emitter of zero size that emits nothing by itself.
    EllipsoidParticleEmitter& MakeEmitter(const char* name = "emitter") {
        EllipsoidParticleEmitter& emitter = Add<EllipsoidParticleEmitter>(MakeObject(name));
        emitter.m_Ellipsoid = Vector3f(0, 0, 0);
        emitter.m_MinEmission = emitter.m_MaxEmission = 0.0f;
        return emitter;
    }
    static ScriptParticle ScriptRecord(const Vector3f& position, const Vector3f& velocity, float energy,
                                   float startEnergy = 5.0f) {
        ScriptParticle p = {};
        p.position = position;
        p.velocity = velocity;
        p.size = 1.0f;
        p.energy = energy;
        p.startEnergy = startEnergy;
        p.color = ColorRGBAFloat(1, 1, 1, 1);
        return p;
    }
    static void Set(ParticleEmitter& emitter, const std::vector<ScriptParticle>& particles) {
        emitter.SetParticles(particles.data(), static_cast<int>(particles.size()));
    }

    std::vector<InstanceID> made;
};
