/*
 * Builds the pieces that sample levels share and puts them into a SceneFileContents that the
 * caller writes out afterwards. The managers and the render settings get fixed IDs, while shaders
 * and materials take theirs from the caller's running assetID, which comes back advanced past
 * them. Cameras and lights come back as references, so that the caller can go on adjusting them
 * until the file is written.
 */
#include "SampleLevelParts.h"

#include "SampleData/SampleDataWriter.h"
#include "SampleData/SampleShaderParsing.h"
#include "SampleShaders.h"
#include "SerializedTools/SceneFileContents.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

namespace {

const int kStoredManagerSlots[] = {kPlayerSettings, kInputManager, kTagManager,   kAudioManager, kRenderManager,
                                   kTimeManager,    kPhysicsManager, kBuildSettings, kQualitySettings,
                                   kMonoManager};
// Fixed, and apart from the IDs that the game's levels count up from 200. Since it does not
// advance, a file has room for one AddSampleSky call.
const int32_t kRenderSettingsID = 100;
// The built-in "MainCamera" tag.
const unsigned kMainCameraTag = 5;

// Looks the property up on the first call and keeps the ID in the static, so later materials skip
// the lookup.
int32_t ColorPropertyID() {
    static int32_t id = Lumeloom::ShaderPropertyName::kNotInitialized;
    if (id == Lumeloom::ShaderPropertyName::kNotInitialized) Lumeloom::ShaderPropertyName::Init(id, "_Color");
    return id;
}

}  // namespace

void AddSampleGlobalManagers(SceneFileContents& file, const std::vector<std::string>& levels, const char* productName) {
    file.SetHoldsGlobalManagers();
    const GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot : kStoredManagerSlots) {
        Object* manager = Object::CreateByClassID(table.classIDs[slot], 0, kMemBaseObject, kCreateObjectDefault);
        // Defaults go in before the setters below, so that they do not overwrite the values set
        // there.
        manager->Reset();
        if (slot == kBuildSettings) {
            // The casts here are unchecked: they hold because the object was made from the class
            // ID of this same slot.
            static_cast<BuildSettings*>(manager)->SetLevels(levels);
        }
        if (slot == kMonoManager) {
            static_cast<MonoManager*>(manager)->SetAssemblyNames({"OrvexEngine.dll", "", kSampleScriptAssembly});
        }
        if (slot == kPlayerSettings) {
            static_cast<PlayerSettings*>(manager)->SetCompanyName(kSampleCompanyName);
            static_cast<PlayerSettings*>(manager)->SetProductName(productName);
        }
        // A manager's ID is its slot plus one, so slot 0 is stored as ID 1 and ID 0 is never used.
        file.Add(manager, slot + 1);
    }
}

// Uses two asset IDs, the shader's first: starting from 200, the shader gets 200, the material
// 201, and the caller goes on with 202.
void AddSampleSky(SceneFileContents& file, int32_t& assetID, const ColorRGBAFloat& ambient) {
    Shader* sky = file.Add(MakeSampleShader("Sample/Sky", kSampleSkyShaderSource), assetID++);
    Material* skyMaterial = file.Add(Material::CreateForShader(sky, 0), assetID++);
    skyMaterial->SetName("Sky");
    RenderSettings* settings = file.Add(CreateObjectAtRuntime<RenderSettings>(), kRenderSettingsID);
    settings->Reset();
    settings->SetSkyboxMaterial(skyMaterial);
    settings->SetAmbientLight(ambient);
}

Camera& AddSampleCamera(SceneFileContents& file, const Vector3f& position, const Vector3f& angles) {
    GameObject* eye = file.AddGameObject("Main Camera", position, angles, "Camera", "AudioListener");
    // Tagged so that scripts find it as the main camera.
    eye->SetTag(kMainCameraTag);
    Camera& camera = ComponentOf<Camera>(*eye);
    // The sky fills what the level leaves.
    camera.SetClearFlags(1);
    camera.SetBackgroundColor(ColorRGBAFloat(0.2f, 0.25f, 0.35f));
    return camera;
}

Light& AddSampleLight(SceneFileContents& file, const char* name, int type, const Vector3f& position,
                      const Vector3f& angles, const ColorRGBAFloat& color, float intensity) {
    // Range, spot angle, shadows and culling mask are not set here; callers set those they need
    // through the returned reference.
    Light& light = ComponentOf<Light>(*file.AddGameObject(name, position, angles, "Light"));
    light.SetType(type);
    light.SetColor(color);
    light.SetIntensity(intensity);
    // No lightmaps: every light lights in real time.
    light.SetLightmapping(Light::kRealtimeOnly);
    return light;
}

// Every call adds its own copy of the shader and so uses two asset IDs, even when only the colour
// differs.
Material* AddSampleLitMaterial(SceneFileContents& file, int32_t& assetID, const char* name,
                               const ColorRGBAFloat& color) {
    Shader* lit = file.Add(MakeSampleShader("Sample/Lit Diffuse", kSampleLitShaderSource), assetID++);
    Material* material = file.Add(Material::CreateForShader(lit, 0), assetID++);
    material->SetName(name);
    material->SetColor(ColorPropertyID(), color);
    return material;
}
