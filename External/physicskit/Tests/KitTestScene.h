/*
 * Supplies a gtest fixture that owns one physics SDK and scene, along with shortcuts for building
 * actors and materials and for advancing time. Box and Sphere fill a shape and hand it to Actor,
 * which creates it in the scene; indices from Material can be passed back to them. Step drives the
 * simulation, so results are ready to read when it returns. Errors from the SDK gather in the
 * output member, which has to outlive the SDK.
 */
#pragma once

#include "External/physicskit/NxPhysics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What the kit said through its error stream.
class CollectingOutput : public NxUserOutputStream {
public:
    void reportError(NxErrorCode code, const char* message, const char*, int) override {
        // Warnings are dropped, so a non-empty list means an error or a failed assertion.
        if (code != NXE_DB_WARNING) errors.push_back(message);
    }
    NxAssertResponse reportAssertViolation(const char* message, const char*, int) override {
        errors.push_back(message);
        return NX_AR_CONTINUE;
    }
    void print(const char*) override {}
    std::vector<std::string> errors;
};

// One Bullet SDK and a scene with ordinary gravity stepped at 60 Hz in single steps.
class KitTestScene : public ::testing::Test {
protected:
    void SetUp() override {
        NxSelectPhysicsKit(nullptr);
        sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, &output);
        ASSERT_NE(sdk, nullptr);
        NxSceneDesc desc;
        desc.gravity = NxVec3(0, -9.81f, 0);
        desc.timeStepMethod = NX_TIMESTEP_VARIABLE;
        scene = sdk->createScene(desc);
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override {
        // gtest runs TearDown even when an ASSERT in SetUp failed, so sdk may still be null here.
        if (sdk) sdk->release();
    }

    static NxMat34 At(const NxVec3& position) { return NxMat34(NxMat33(), position); }

    NxActor* Box(const NxVec3& position, const NxVec3& halfExtents, NxReal mass, NxCollisionGroup group = 0,
                 NxMaterialIndex material = 0) {
        NxBoxShapeDesc box;
        box.dimensions = halfExtents;
        box.group = group;
        box.materialIndex = material;
        return Actor(box, position, mass);
    }

    NxActor* Sphere(const NxVec3& position, NxReal radius, NxReal mass, NxMaterialIndex material = 0) {
        NxSphereShapeDesc sphere;
        sphere.radius = radius;
        sphere.materialIndex = material;
        return Actor(sphere, position, mass);
    }

    // mass 0 makes a static actor.
    NxActor* Actor(NxShapeDesc& shape, const NxVec3& position, NxReal mass) {
        NxActorDesc actor;
        actor.shapes.push_back(&shape);
        actor.globalPose = At(position);
        // Declared outside the condition below because actor.body points at it and has to stay
        // valid through createActor.
        NxBodyDesc body;
        body.mass = mass;
        body.flags = NX_BF_VISUALIZATION | NX_BF_ENERGY_SLEEP_TEST;
        if (mass > 0) actor.body = &body;
        return scene->createActor(actor);
    }

    NxMaterialIndex Material(NxReal friction, NxReal restitution, NxCombineMode restitutionMode = NX_CM_AVERAGE) {
        NxMaterialDesc desc;
        desc.dynamicFriction = desc.staticFriction = friction;
        desc.restitution = restitution;
        desc.restitutionCombineMode = restitutionMode;
        return scene->createMaterial(desc)->getMaterialIndex();
    }

    void Step(int count = 1, NxReal dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) {
            // The true argument makes fetchResults wait, so a step has finished before the next
            // begins. The defaults cover one sixtieth of a second; Step(120) covers two seconds.
            scene->simulate(dt);
            scene->flushStream();
            scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
        }
    }

    CollectingOutput output;
    NxPhysicsSDK* sdk = nullptr;
    NxScene* scene = nullptr;
};
