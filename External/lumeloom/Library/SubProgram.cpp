/*
 * Builds one program variant from its parsed description and keeps the parameter sets that go with
 * it. Create checks the text, lets the device make the program, then fills in channels, parameters
 * and the texture limit in that order. The object owns the device program, so the device that made
 * it must still be current when it is destroyed.
 */
#include "External/lumeloom/Library/SubProgram.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramFactory.h"

namespace Lumeloom {

// Starts with one set that fog modes 0 to 3 all map to, so GetParams works at once.
SubProgram::SubProgram() { SetParameterSetCount(false); }

SubProgram::~SubProgram() {
    if (m_GpuProgram != nullptr) {
        CurrentGraphicsDevice()->DeleteGpuProgram(m_GpuProgram);
    }
}

SubProgram* SubProgram::Create(const SubProgramDescription& description, ShaderErrorList& errors) {
    if (!IsGpuProgramTextUsable(description.text.c_str())) {
        return nullptr;
    }
    SubProgram* sub = new SubProgram();
    sub->m_GpuProgram = CurrentGraphicsDevice()->CreateGpuProgram(sub, description.text, errors);
    VertexChannelBinding& channels = sub->m_Channels;
    // Creation was handed `sub` and may have bound channels already; the description's binding is
    // used only if the target map is still empty, and plain vertex input if that is empty too.
    if (channels.GetTargetMap() == 0) {
        channels = description.binding;
        channels.RecomputeDefault();
        if (channels.GetTargetMap() == 0) {
            channels.Bind(kShaderChannelVertex, 1);
        }
    }
    // Taken after creation, because SetParameterSetCount resizes the vector and would leave an
    // earlier reference dangling.
    GpuProgramParamSet& params = sub->GetParams(0);
    for (const SubProgramDescription::Value& value : description.vectors) {
        params.AddVectorParam(value.location, value.size, value.name.c_str());
    }
    for (const SubProgramDescription::Value& value : description.matrices) {
        params.AddMatrixParam(value.location, value.name.c_str(), value.size, 4);
    }
    for (const SubProgramDescription::TextureValue& texture : description.textures) {
        params.AddTextureParam(texture.unit, texture.name.c_str(), texture.dimension);
    }
    // Five textures on a device with four units still give an object, but its program is marked
    // unsupported.
    if (sub->m_GpuProgram != nullptr &&
        GetDeviceCaps().maxTexUnits < static_cast<int>(params.GetTextureParams().size())) {
        sub->m_GpuProgram->SetNotSupported();
    }
    return sub;
}

GpuProgramParamSet& SubProgram::SetParameterSetCount(bool fourFogVariants) {
    m_Params.resize(fourFogVariants ? kFogModeCount : 1);
    for (int fog = 0; fog < kFogModeCount; ++fog) {
        m_ParamsForFog[fog] = fourFogVariants ? fog : 0;
    }
    return m_Params.back();
}

}  // namespace Lumeloom
