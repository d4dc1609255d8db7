#include "Runtime/Filters/BaseRenderer.h"

#include "Runtime/Utilities/LogAssert.h"

void BaseRenderer::SetLightmapIndex(int index) {
    if (index < -1 || index > 255) {
        ErrorString("Lightmap index must be less than 256");
        index = kNoLightmap;
    }
    m_LightmapIndex = static_cast<uint8_t>(index & 0xFF);
}

const TransformInfo& BaseRenderer::GetCullData() {
    if (m_TransformDirty || m_BoundsDirty) {
        RefreshCachedTransform();
        m_TransformDirty = m_BoundsDirty = false;
    }
    return m_TransformInfo;
}

MaterialPropertyBlock& BaseRenderer::GetOrCreateCustomProperties() {
    if (!m_CustomProperties) m_CustomProperties.reset(new MaterialPropertyBlock());
    return *m_CustomProperties;
}

void BaseRenderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    m_CustomProperties.reset(new MaterialPropertyBlock(block));
}
