#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <cstdint>
#include <memory>

class Material;
class Shader;
namespace Lumeloom {
class VertexChannelBinding;
}

enum RendererType {
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererCloth = 3,
    kRendererParticle = 4,
    kRendererTrail = 5,
    kRendererLine = 6,
    kRendererIntermediate = 7,
};

// A renderer's transform data as the culler copies it into each visible record.
struct TransformInfo {
    Matrix4x4f worldMatrix = Matrix4x4f::identity;
    AABB worldAABB;
    AABB localAABB;
    float invScale = 1.0f;
    int transformType = 0;
};

// What the cameras, the culling and the render loops know of anything they draw.
class BaseRenderer {
public:
    static constexpr uint8_t kNoLightmap = 255;
    static constexpr uint8_t kLightmapWithoutTable = 254;

    explicit BaseRenderer(RendererType type) : m_RendererType(static_cast<uint8_t>(type)) {}
    virtual ~BaseRenderer() = default;
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    virtual void Render(int subsetIndex, const Lumeloom::VertexChannelBinding& channels) = 0;
    virtual void RefreshCachedTransform() = 0;
    virtual void OnBecameVisible() { m_IsVisibleInScene = true; }
    virtual void OnBecameInvisible() { m_IsVisibleInScene = false; }
    virtual int GetLayer() const = 0;
    virtual float GetSortDistanceBias() const { return 0.0f; }
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Material> GetMaterial(int index) const = 0;
    virtual int GetSubsetIndex(int index) const { return index; }
    virtual int GetStaticBatchIndex() const { return 0; }
    virtual uint32_t GetLayerMask() const { return 1u << (static_cast<uint32_t>(GetLayer()) & 31u); }
    // Sent by the culler to renderers whose game object handles it.
    virtual void OnWillRenderObject() {}
    // The scene moved the renderer's node; -1 = not registered.
    virtual void SetSceneHandle(int handle) { (void)handle; }

    RendererType GetRendererType() const { return static_cast<RendererType>(m_RendererType); }
    // -1 or 0..255 is stored as a byte (-1 as 255); anything else is reported and stored as 255.
    void SetLightmapIndex(int index);
    // 255 reads back as -1.
    int GetLightmapIndex() const { return m_LightmapIndex == kNoLightmap ? -1 : m_LightmapIndex; }
    bool HasLightmapFromTable() const { return m_LightmapIndex < kLightmapWithoutTable; }
    bool HasAnyLightmap() const { return m_LightmapIndex != kNoLightmap; }
    const Vector4f& GetLightmapTilingOffset() const { return m_LightmapTilingOffset; }

    // The transform data, recomputed first when the transform or the bounds changed.
    const TransformInfo& GetCullData();
    // The world box of GetCullData.
    const AABB& GetCachedTransform() { return GetCullData().worldAABB; }
    const AABB& GetLocalAABB() { return GetCullData().localAABB; }
    const Matrix4x4f& GetWorldMatrix() const { return m_TransformInfo.worldMatrix; }
    int GetTransformType() const { return m_TransformInfo.transformType; }
    float GetInverseScale() const { return m_TransformInfo.invScale; }

    MaterialPropertyBlock& GetOrCreateCustomProperties();
    const MaterialPropertyBlock* GetCustomProperties() const { return m_CustomProperties.get(); }
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void ClearPropertyBlock() { m_CustomProperties.reset(); }
    // Copies the custom properties that the sub-shader uses into the material; false when
    // the renderer has none.
    bool ApplyCustomProperties(Material& material, Shader* shader, int subShaderIndex) const;
    bool GetIsVisible() const { return m_IsVisibleInScene; }

    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;

protected:
    Vector4f m_LightmapTilingOffset = Vector4f(1, 1, 0, 0);
    uint8_t m_RendererType;
    uint8_t m_LightmapIndex = kNoLightmap;
    bool m_IsVisibleInScene = false;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;
    TransformInfo m_TransformInfo;
    std::unique_ptr<MaterialPropertyBlock> m_CustomProperties;
};
