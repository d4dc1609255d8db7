#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Shaders/Material.h"

class Camera;

// A camera's own sky material; the camera looks it up when it draws its sky.
class Skybox : public Behaviour {
public:
    Skybox(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 45; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        Behaviour::Transfer(transfer);
        transfer.Transfer(m_CustomSkybox, "m_CustomSkybox", 2048);
    }

    void AddToManager() override {}
    void RemoveFromManager() override {}

    void SetMaterial(Material* material) { m_CustomSkybox = PPtr<Material>(material); }
    Material* GetMaterial() const { return m_CustomSkybox.Resolve(); }

    // The sky cube's 24 vertices: position x, y, z and texture coordinate u, v, face by face.
    static const float kCubeVertices[24][5];

private:
    PPtr<Material> m_CustomSkybox;
};

// Draws the sky for the camera: a cube around it pinned to the far end of the depth range.
void RenderSkybox(Material* material, const Camera& camera);
// The projection the sky is drawn with: near plane 0.01 x near, depth just inside the far end.
Matrix4x4f SkyboxProjection(const Camera& camera);
// Sets the camera's matrices, clears depth when asked and draws its sky; nothing without a
// camera or a sky material.
void ClearWithSkybox(bool clearDepth, Camera* camera);
