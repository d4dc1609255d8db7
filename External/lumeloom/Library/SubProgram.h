#pragma once

#include "External/lumeloom/Library/VertexChannelBinding.h"
#include "Runtime/GfxDevice/GpuProgramParamSet.h"

#include <string>
#include <vector>

class GpuProgram;
class ShaderErrorList;

namespace Lumeloom {

// What the parse tree knows of one sub-program: its text, its channel binding and the
// parameters its text declares.
struct SubProgramDescription {
    struct Value {
        std::string name;
        int location;
        int size;  // components of a vector, rows of a matrix
    };
    struct TextureValue {
        std::string name;
        int unit;
        int dimension;
    };

    std::string text;
    VertexChannelBinding binding;
    std::vector<Value> vectors;
    std::vector<Value> matrices;
    std::vector<TextureValue> textures;
};

// One compiled variant of a program: the device program made from its text, the channel
// binding and the parameter sets, one for each fog mode when the program has fog variants.
class SubProgram {
public:
    enum { kFogModeCount = 4 };

    // None when this device cannot run the text's kind; creation errors go into `errors`.
    static SubProgram* Create(const SubProgramDescription& description, ShaderErrorList& errors);
    SubProgram();
    // The device deletes the program.
    ~SubProgram();
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    // Four sets (one per fog mode) or one that every fog mode shares; returns the last.
    GpuProgramParamSet& SetParameterSetCount(bool fourFogVariants);
    GpuProgramParamSet& GetParams(int fogMode) { return m_Params[m_ParamsForFog[fogMode]]; }
    size_t GetParameterSetCount() const { return m_Params.size(); }
    VertexChannelBinding& GetChannels() { return m_Channels; }
    const VertexChannelBinding& GetChannels() const { return m_Channels; }
    GpuProgram* GetGpuProgram() const { return m_GpuProgram; }

private:
    std::vector<GpuProgramParamSet> m_Params;
    int m_ParamsForFog[kFogModeCount] = {};
    VertexChannelBinding m_Channels;
    GpuProgram* m_GpuProgram = nullptr;
};

}  // namespace Lumeloom
