#include "SampleData/SampleGameWriter.h"

#include "SampleData/SampleDataWriter.h"
#include "SampleMeshes.h"
#include "SampleLevelParts.h"
#include "SerializedTools/SceneFileContents.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/LodMeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

const int32_t kFirstAssetID = 200;

// A second of two sines a fifth apart, whole periods of both so that the loop is seamless.
std::vector<uint8_t> HumPcm() {
    const int frames = kSampleGameHumFrequency;
    std::vector<uint8_t> pcm;
    pcm.reserve(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleGameHumFrequency;
        const double value = 0.2 * std::sin(2.0 * 3.14159265358979 * 220.0 * t) +
                             0.12 * std::sin(2.0 * 3.14159265358979 * 330.0 * t);
        const int16_t sample = static_cast<int16_t>(std::lround(value * 32767.0));
        pcm.push_back(static_cast<uint8_t>(sample & 0xFF));
        pcm.push_back(static_cast<uint8_t>((sample >> 8) & 0xFF));
    }
    return pcm;
}

// The crate the room's script copies: an orange lit cube with a box collider, a rigid body and
// the script that counts its landings. The script puts it away before it falls.
bool AddCratePrefab(SceneFileContents& file, int32_t& assetID, std::string& error) {
    Material* orange = AddSampleLitMaterial(file, assetID, "Crate", ColorRGBAFloat(0.85f, 0.45f, 0.15f));
    Mesh* cube = file.Add(MakeCubeMesh(), assetID++);
    GameObject* crate = file.AddMadeGameObject(CreateFlaggedGameObject(kSampleGameCratePrefab, false, 0, "Transform",
                                                                       "MeshFilter", "MeshRenderer", "BoxCollider",
                                                                       "Rigidbody", static_cast<char*>(nullptr)));
    Transform& transform = ComponentOf<Transform>(*crate);
    transform.SetLocalPosition(Vector3f(0, 20, 0));
    transform.SetLocalScale(Vector3f(0.8f, 0.8f, 0.8f));
    ComponentOf<MeshFilter>(*crate).SetSharedMesh(PPtr<Mesh>(cube));
    // The collider is the cube's: made before the mesh was set, it has no size of its own.
    ComponentOf<BoxCollider>(*crate).SetSize(Vector3f(1, 1, 1));
    ComponentOf<BoxCollider>(*crate).SetCenter(Vector3f(0, 0, 0));
    ComponentOf<MeshRenderer>(*crate).SetMaterial(PPtr<Material>(orange), 0);
    return file.AddScript(*crate, kSampleGameCrateClass, kSampleScriptAssembly, assetID++, error);
}

// A glow for the flare lamp: white in the middle, fading to nothing well inside its square.
Flare* AddSoftFlare(SceneFileContents& file, int32_t& assetID) {
    const int texels = 32;
    Texture2D* glow = file.Add(CreateObjectAtRuntime<Texture2D>(), assetID++);
    glow->SetName("Soft Glow");
    glow->InitTexture(texels, texels, kTexFormatRGBA32, 0);
    std::vector<ColorRGBAByte> pixels;
    for (int y = 0; y < texels; ++y) {
        for (int x = 0; x < texels; ++x) {
            const float dx = (x + 0.5f) * 2.0f / texels - 1.0f, dy = (y + 0.5f) * 2.0f / texels - 1.0f;
            const float v = std::max(0.0f, 1.0f - (dx * dx + dy * dy) * 1.2f);
            const uint8_t level = static_cast<uint8_t>(std::lround(v * 255.0f));
            pixels.push_back(ColorRGBAByte(level, level, level, 255));
        }
    }
    glow->SetPixels32(pixels.data(), 0);
    Flare* flare = file.Add(CreateObjectAtRuntime<Flare>(), assetID++);
    flare->SetName("Soft Flare");
    flare->Reset();
    flare->m_FlareTexture = glow;
    // One picture over the whole sheet.
    flare->m_TextureLayout = 2;
    FlareElement element;
    element.m_Size = kSampleGameFlareSize;
    element.m_Color = ColorRGBAFloat(0.5f, 0.5f, 0.5f, 1.0f);
    element.m_UseLightColor = true;
    element.m_Zoom = false;
    flare->m_Elements = {element};
    return flare;
}

// High at the back wall's left end and in the sky above it, where nothing passes: a lamp that
// shows only its halo and one that shows only its flare. Their light reaches no layer.
void AddHaloAndFlareLamps(SceneFileContents& file, int32_t& assetID) {
    const ColorRGBAFloat warm(1.0f, 0.85f, 0.6f);
    Light& halo = AddSampleLight(file, kSampleGameHaloLamp, Light::kPoint, Vector3f(-6.7f, 3.3f, 6.4f),
                                 Vector3f(0, 0, 0), warm, 1.0f);
    halo.SetRange(kSampleGameHaloLampRange);
    halo.SetCullingMask(0);
    halo.SetDrawHalo(true);
    Light& flare = AddSampleLight(file, kSampleGameFlareLamp, Light::kPoint, Vector3f(-7, 6, 10), Vector3f(0, 0, 0),
                                  warm, 1.0f);
    flare.SetCullingMask(0);
    flare.SetFlare(AddSoftFlare(file, assetID));
}

bool WriteCrateRoom(const std::string& path, std::string& error) {
    SceneFileContents file;
    AddSampleGlobalManagers(file, {"Assets/CrateRoom.orvex", "Assets/Valley.orvex"}, "Orvex Sample Game");
    int32_t assetID = kFirstAssetID;
    AddSampleSky(file, assetID, ColorRGBAFloat(0.25f, 0.25f, 0.3f));
    AudioClip* hum = file.Add(CreateObjectAtRuntime<AudioClip>(), assetID++);
    hum->SetName("Hum");
    hum->SetAudioData(AudioClip::WrapInWav(HumPcm(), 1, kSampleGameHumFrequency, 16), FMOD_SOUND_TYPE_WAV,
                      FMOD_SOUND_FORMAT_PCM16, AudioClip::kDecompressOnLoad, true);

    Camera& camera = AddSampleCamera(file, Vector3f(0, 4.5f, -9.5f), Vector3f(20, 0, 0));
    Component* flareLayer = AddComponentByName(camera.GetGameObject(), "FlareLayer", &error);
    if (flareLayer == nullptr) return false;
    file.AddNext(flareLayer);
    Light& sun = AddSampleLight(file, "Directional Light", Light::kDirectional, Vector3f(0, 8, 0), Vector3f(55, -35, 0),
                          ColorRGBAFloat(1.0f, 0.96f, 0.88f), 0.6f);
    // Hard shadows: the crates' fall on the floor. The room's script turns them off near its
    // end, so that a run shows the floor with and without them.
    sun.SetShadows(1);
    Light& lamp = AddSampleLight(file, "Point Light", Light::kPoint, Vector3f(-3, 2.5f, 1), Vector3f(0, 0, 0),
                           ColorRGBAFloat(1.0f, 0.6f, 0.3f), 1.0f);
    lamp.SetRange(7.0f);
    Light& spot = AddSampleLight(file, "Spot Light", Light::kSpot, Vector3f(4, 5, 3.5f), Vector3f(90, 0, 0),
                           ColorRGBAFloat(0.5f, 0.7f, 1.0f), 1.5f);
    spot.SetRange(9.0f);
    spot.SetSpotAngle(50.0f);
    // Low beside the crate the room's script stands on the floor: lit per pixel whatever the
    // quality's light count (important) and with shadows, so that the crate throws one.
    Light& crateLamp = AddSampleLight(file, kSampleGameCrateLamp, Light::kPoint, Vector3f(-3.4f, 1.8f, -0.4f),
                                      Vector3f(0, 0, 0), ColorRGBAFloat(1.0f, 0.95f, 0.85f), 1.5f);
    crateLamp.SetRange(12.0f);
    crateLamp.SetShadows(1);
    crateLamp.SetRenderMode(1);
    AddHaloAndFlareLamps(file, assetID);

    GameObject* drone = file.AddGameObject("Drone", Vector3f(0, 2.5f, 5), Vector3f(0, 0, 0), "AudioSource", "TrailRenderer");
    AudioSource& source = ComponentOf<AudioSource>(*drone);
    source.SetClip(hum);
    source.SetLoop(true);
    source.SetPlayOnAwake(true);
    source.SetMinDistance(2.0f);
    source.SetMaxDistance(30.0f);
    ComponentOf<TrailRenderer>(*drone).SetTime(1.0f);

    if (!AddCratePrefab(file, assetID, error)) return false;
    GameObject* game = file.AddGameObject("Game", Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    if (!file.AddScript(*game, kSampleGameRoomClass, kSampleScriptAssembly, assetID++, error)) return false;
    if (!file.Write(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// A checker badge in the valley's lower left corner, drawn by the camera's GUI layer. Its
// picture is stored in the level and not readable, so its pixels are given up after upload
// unless nothing else could give them back: a quality change that drops texture detail
// uploads it again once the level file is gone.
bool AddValleyBadge(SceneFileContents& file, Camera& camera, int32_t& assetID, std::string& error) {
    Texture2D* picture = file.Add(CreateObjectAtRuntime<Texture2D>(), assetID++);
    picture->SetName("Badge");
    picture->InitTexture(kSampleGameBadgeTexels, kSampleGameBadgeTexels, kTexFormatRGBA32, 0);
    std::vector<ColorRGBAByte> pixels;
    for (int y = 0; y < kSampleGameBadgeTexels; ++y) {
        for (int x = 0; x < kSampleGameBadgeTexels; ++x) {
            const bool blue = (x / 2 + y / 2) % 2 == 0;
            pixels.push_back(blue ? ColorRGBAByte(20, 40, 230, 255) : ColorRGBAByte(240, 220, 20, 255));
        }
    }
    picture->SetPixels32(pixels.data(), 0);
    picture->SetIsReadable(false);
    Component* layer = AddComponentByName(camera.GetGameObject(), "GUILayer", &error);
    if (layer == nullptr) return false;
    file.AddNext(layer);
    GameObject* badge = file.AddGameObject("Badge", Vector3f(0, 0, 0), Vector3f(0, 0, 0), "GUITexture");
    // No scale: the pixel inset alone places it.
    ComponentOf<Transform>(*badge).SetLocalScale(Vector3f(0, 0, 0));
    GUITexture& shown = ComponentOf<GUITexture>(*badge);
    shown.SetTexture(picture);
    shown.SetPixelInset(Rectf(kSampleGameBadgeInset, kSampleGameBadgeInset, kSampleGameBadgeSize, kSampleGameBadgeSize));
    return true;
}

bool WriteValley(const std::string& path, std::string& error) {
    SceneFileContents file;
    int32_t assetID = kFirstAssetID;
    AddSampleSky(file, assetID, ColorRGBAFloat(0.35f, 0.35f, 0.4f));
    Camera& camera = AddSampleCamera(file, Vector3f(-8, 8, -18), Vector3f(25, 0, 0));
    if (!AddValleyBadge(file, camera, assetID, error)) return false;
    Light& sun = AddSampleLight(file, "Directional Light", Light::kDirectional, Vector3f(0, 10, 0), Vector3f(50, 70, 0),
                                ColorRGBAFloat(1.0f, 0.97f, 0.9f), 0.7f);
    // Hard shadows, thrown across the camera's view so that the trees' fall beside them on the
    // ground. The valley's script turns them off while the view still stands, so that a run
    // shows the ground with and without them.
    sun.SetShadows(1);
    GameObject* game = file.AddGameObject("Game", Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    if (!file.AddScript(*game, kSampleGameValleyClass, kSampleScriptAssembly, assetID++, error)) return false;
    if (!file.Write(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

bool WriteSampleGame(const std::string& folder, std::string& error) {
    if (!CreateFolderRecursive(folder)) {
        error = "cannot make the folder " + folder;
        return false;
    }
    return WriteCrateRoom(JoinPath(folder, "mainData"), error) && WriteValley(JoinPath(folder, "level0"), error);
}
