#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/BuiltinEffectShaders.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

#include <cstdint>
#include <map>
#include <vector>

class Camera;
class Flare;
class Material;

// The process-wide list of flare sources (lights and lens-flare components) in reused slots,
// with a visibility per slot for every camera that carries a flare layer.
class FlareManager {
public:
    struct FlareEntry {
        ColorRGBAFloat color;
        // World position, or for infinite flares the source's forward direction.
        Vector3f position;
        InstanceID flare;
        uint32_t layerMask;
        uint32_t ignoreLayers;
        float brightness;
        bool infinite;
        bool used;
    };

    FlareManager();

    static FlareManager& Get();
    // Connects lights and the camera's flare step to the manager.
    static void InstallServices();

    int AddFlare();
    void UpdateFlare(int handle, Flare* flare, const Vector3f& positionOrDirection, bool infinite, float brightness,
                     const ColorRGBAFloat& color, uint32_t layerMask, uint32_t ignoreLayers);
    void DeleteFlare(int handle);
    void AddCamera(const Camera& camera);
    void RemoveCamera(const Camera& camera);

    void UpdateVisibility(Camera& camera);
    void RenderFlares(Camera& camera);

    const std::vector<FlareEntry>& GetEntries() const { return m_Entries; }
    // Null for a camera without a visibility array.
    const std::vector<float>* GetVisibilities(const Camera& camera) const;
    // Null while "Internal-Flare.shader" is missing; tried again on every call until then.
    Material* GetFlareMaterial();
    // Destroys it, for a change of graphics device.
    void ReleaseFlareMaterial();

private:
    std::vector<FlareEntry> m_Entries;
    std::map<const Camera*, std::vector<float>> m_Visibilities;
    BuiltinEffectMaterial m_Material;
};

// The camera frame's flare step: the flares of a camera with an enabled flare layer.
void RenderCameraFlares(Camera& camera);
