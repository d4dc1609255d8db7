/*
 * Gives light tests a device that records fixed-function light calls as text, and a fixture that
 * places RenderSettings, which owns the light manager, in the manager context. Lights made through
 * MakeLight sit on game objects that the fixture keeps and destroys. The order of setup and
 * teardown matters: the settings must be in place before the first light is made and stay there
 * until the last one is gone.
 */
#pragma once

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Tests/RenderTestFixture.h"
#include "Runtime/Math/Quaternion.h"

#include <cstdio>
#include <string>
#include <vector>

// The recording device with the fixed-function light calls written down too.
class LightRecordingDevice : public RecordingGfxDevice {
public:
    // Tests compare this line as a whole string, so a change of wording or field order breaks
    // them. %g drops trailing zeros and prints 1.0 as 1.
    void SetLight(int index, const GfxVertexLight& light) override {
        char line[200];
        std::snprintf(line, sizeof(line), "SetLight %d type %d pos %g %g %g angle %g atten %g", index, light.type,
                      light.position[0], light.position[1], light.position[2], light.spotAngle, light.quadAtten);
        RecordLine(line);
    }
    void DisableLights(int first) override { RecordLine("DisableLights " + std::to_string(first)); }
    void SetAmbient(const ColorRGBAFloat& color) override {
        char line[120];
        std::snprintf(line, sizeof(line), "SetAmbient %g %g %g %g", color.r, color.g, color.b, color.a);
        RecordLine(line);
    }
};

// Render settings with their light manager in the level's slot, and lights on game objects.
class LightTestFixture : public RenderTestFixture {
protected:
    void SetUp() override {
        RenderTestFixture::SetUp();
        SetGfxDevice(&device);
        settings = CreateObjectAtRuntime<RenderSettings>();
        SetManagerInContext(kRenderSettings, settings);
    }
    void TearDown() override {
        // The lights go first, while the render settings and their light manager still exist. The
        // slot is then emptied before the settings are destroyed, so the context never points to a
        // dead object.
        for (GameObject* gameObject : gameObjects) DestroyGameObjectHierarchy(*gameObject);
        gameObjects.clear();
        SetManagerInContext(kRenderSettings, nullptr);
        DestroyObjectFromInstanceID(settings->GetInstanceID());
        RenderTestFixture::TearDown();
    }

    LightManager& Manager() { return settings->GetLightManager(); }

    Light& MakeLight(int type, const Vector3f& position = Vector3f(0, 0, 0),
                     const Quaternionf& rotation = Quaternionf::identity()) {
        // The null pointer ends the list of component names.
        GameObject* gameObject = CreateGameObject("Lamp", "Transform", "Light", nullptr);
        // The fixture now owns the object. A test may deactivate it but must not destroy it, or
        // TearDown would destroy it a second time. The returned reference is good until then.
        gameObjects.push_back(gameObject);
        Transform& transform =
            *static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
        transform.SetPosition(position);
        transform.SetRotation(rotation);
        Light& light = *static_cast<Light*>(gameObject->FindComponentDerivedFrom(Light::GetClassIDStatic()));
        light.SetType(type);
        return light;
    }

    // The graphics device is set to this member's address, so it has to live as long as the
    // fixture.
    LightRecordingDevice device;
    RenderSettings* settings = nullptr;
};
