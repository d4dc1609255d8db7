#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/BitField.h"

#include <type_traits>

class Camera;

// Projects its material onto the renderers inside its frustum: when the render loop reaches
// its queue it culls the scene with its own frustum and draws every renderer it hits once
// more with each pass of the material.
class Projector : public Behaviour, public Renderable {
public:
    // Matrices of one projection pass; a renderer's own ones are these times its world matrix.
    struct Matrices {
        Matrix4x4f projector;
        Matrix4x4f distance;
        Matrix4x4f clip;
        // Projection x flip x world-to-projector: its planes are the projector's frustum.
        Matrix4x4f frustum;
    };

    Projector(MemoryLabel label, ObjectCreationMode mode);
    ~Projector() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 119; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void RenderRenderable(int queue) override;
    // The projection pass for a camera.
    void Render(Camera& camera);

    // The material's queue; none, or the geometry queue 2000, draws right after the opaque list.
    int GetRenderQueue();
    int GetAddedQueue() const { return m_AddedQueue; }
    // Near and far as a perspective projection may use them.
    void GetClipRange(float& nearClip, float& farClip) const;
    Matrix4x4f GetProjectionMatrix() const;
    Matrices CalculateMatrices();

    float m_NearClipPlane = 0.1f;
    float m_FarClipPlane = 100.0f;
    float m_FieldOfView = 60.0f;
    float m_AspectRatio = 1.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 10.0f;
    BitField m_IgnoreLayers;
    PPtr<Material> m_Material;

private:
    // The projection of stored data of the first type version.
    struct Viewport {
        float nearClip = 0.1f;
        float farClip = 1000.0f;
        float fov = 47.0f;
        float aspect = 1.0f;
        bool orthographic = false;
        float orthographicSize = 100.0f;
        static const char* GetTypeString() { return "Viewport"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer) {
            transfer.Transfer(nearClip, "nearClip");
            transfer.Transfer(farClip, "farClip");
            transfer.Transfer(fov, "fov");
            transfer.Transfer(aspect, "aspect");
            transfer.Transfer(orthographic, "is ortho graphic");
            transfer.Align();
            transfer.Transfer(orthographicSize, "orthgraphic size");
        }
    };

    int m_AddedQueue = -1;
};

template <class TransferFunction>
void Projector::Transfer(TransferFunction& transfer) {
    Behaviour::Transfer(transfer);
    transfer.SetVersion(2);
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>) {
        if (!transfer.IsCurrentVersion()) {
            Viewport viewport;
            transfer.Transfer(viewport, "m_Viewport");
            m_NearClipPlane = viewport.nearClip;
            m_FarClipPlane = viewport.farClip;
            m_FieldOfView = viewport.fov;
            m_AspectRatio = viewport.aspect;
            m_Orthographic = viewport.orthographic;
            m_OrthographicSize = viewport.orthographicSize;
            transfer.Transfer(m_Material, "m_Material");
            transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
            return;
        }
    }
    transfer.Transfer(m_NearClipPlane, "m_NearClipPlane");
    transfer.Transfer(m_FarClipPlane, "m_FarClipPlane");
    transfer.Transfer(m_FieldOfView, "m_FieldOfView");
    transfer.Transfer(m_AspectRatio, "m_AspectRatio");
    transfer.Transfer(m_Orthographic, "m_Orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "m_OrthographicSize");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
}
