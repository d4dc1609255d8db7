/*
 * Keeps the state that culling and drawing read from a renderer: lightmap index, cached transform
 * data and an optional block of custom material properties. The transform is refreshed on demand
 * through the subclass, and the block is allocated when first needed.
 */
#include "Runtime/Filters/BaseRenderer.h"

#include "External/lumeloom/Library/IntShader.h"
#include "External/lumeloom/Library/SubShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>

void BaseRenderer::SetLightmapIndex(int index) {
    if (index < -1 || index > 255) {
        ErrorString("Lightmap index must be less than 256");
        index = kNoLightmap;
    }
    // The mask turns -1 into 255, the same byte as kNoLightmap; 300 arrives here already replaced
    // by 255.
    m_LightmapIndex = static_cast<uint8_t>(index & 0xFF);
}

// GetWorldMatrix and the other const getters return the cache without refreshing it, so call this
// first when the transform may have changed.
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
    // Replaces the whole block, so references obtained earlier from GetOrCreateCustomProperties
    // become invalid.
    m_CustomProperties.reset(new MaterialPropertyBlock(block));
}

bool BaseRenderer::ApplyCustomProperties(Material& material, Shader* shader, int subShaderIndex) const {
    if (!m_CustomProperties) return false;
    Lumeloom::IntShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // True means that a block exists, not that anything was copied.
    if (runtime == nullptr || subShaderIndex < 0 || subShaderIndex >= runtime->GetSubShaderCount()) return true;
    const std::vector<int32_t>& used = runtime->GetSubShader(subShaderIndex).GetPropertyIDs();
    if (used.empty()) return true;
    for (const MaterialPropertyBlock::Property& property : m_CustomProperties->GetProperties()) {
        if (std::find(used.begin(), used.end(), property.nameID) == used.end()) continue;
        const float* value = m_CustomProperties->GetValue(property);
        // Scalars, four-component rows and 4x4 matrices are copied; other shapes are skipped
        // without a report.
        if (property.rows == 1 && property.columns == 1) {
            material.SetFloat(property.nameID, value[0]);
        } else if (property.rows == 1 && property.columns == 4) {
            material.SetColor(property.nameID, ColorRGBAFloat(value[0], value[1], value[2], value[3]));
        } else if (property.rows == 4 && property.columns == 4) {
            material.SetMatrix(property.nameID, Matrix4x4f(value));
        }
    }
    return true;
}
