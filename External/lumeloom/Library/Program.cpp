/*
 * Keeps the variants of one shader program and picks the one that scores best against the enabled
 * keywords. Parsed variants become descriptions, then sub-programs, and AddSubProgram decides
 * which stay, keeping the sub-program and keyword mask lists parallel so one index serves both.
 * Selection scans those lists and remembers its last answer, so repeated draws under the same
 * keywords skip the scan. The channel and shadow queries look at the kept variants only.
 */
#include "External/lumeloom/Library/Program.h"

#include "External/lumeloom/Library/ParseTree.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/ShaderKeywordMap.h"

namespace Lumeloom {

namespace {

// A variant loses 16 points for each keyword it needs that is not enabled.
int Score(uint64_t enabled, uint64_t mask) {
    // With enabled 0b011, a mask of 0b011 scores 2, an empty mask 0, and 0b101 scores 1 - 16 =
    // -15. One missing keyword thus outweighs up to 15 matching ones.
    return __builtin_popcountll(enabled & mask) - 16 * __builtin_popcountll(~enabled & mask);
}

uint64_t ShadowKeywordMask() {
    static uint64_t mask = 0;
    static bool found = false;
    if (!found) {
        found = true;
        for (const char* name : {"SHADOWS_DEPTH", "SHADOWS_SCREEN", "SHADOWS_CUBE"}) {
            ShaderKeywordSet set;
            set.Enable(ShaderKeywordMap::GetOrAddKeyword(name));
            mask |= set.GetMask();
        }
    }
    return mask;
}

SubProgramDescription Describe(const ParserSubProgram& parsed) {
    SubProgramDescription description;
    description.text = parsed.programText;
    description.binding = MakeVertexChannelBinding(parsed.channels);
    auto addValues = [&description](const std::vector<ParserVectorParam>& vectors,
                                    const std::vector<ParserMatrixParam>& matrices) {
        for (const ParserVectorParam& v : vectors) description.vectors.push_back({v.name, v.index, v.componentCount});
        for (const ParserMatrixParam& m : matrices) description.matrices.push_back({m.name, m.index, m.rowCount});
    };
    // Parameters outside constant buffers go in first; those of the first buffer are appended to
    // the same lists.
    addValues(parsed.vectorParams, parsed.matrixParams);
    // Only the first constant buffer is used.
    if (!parsed.constantBuffers.empty()) {
        addValues(parsed.constantBuffers[0].vectorParams, parsed.constantBuffers[0].matrixParams);
    }
    for (const ParserTextureParam& t : parsed.textureParams) {
        description.textures.push_back({t.name, t.unit, t.dimension});
    }
    return description;
}

}  // namespace

Program* Program::CreateFromParsed(const ParserProgram& parsed, ShaderErrorList& errors) {
    Program* program = new Program(parsed.subPrograms.size());
    for (const std::unique_ptr<ParserSubProgram>& sub : parsed.subPrograms) {
        program->AddSubProgram(SubProgram::Create(Describe(*sub), errors), sub->keywords.GetMask());
    }
    return program;
}

Program::Program(size_t capacity) {
    m_SubPrograms.reserve(capacity);
    m_KeywordMasks.reserve(capacity);
}

Program::Program(const std::vector<SubProgramDescription>& variants, const std::vector<uint64_t>& keywordMasks,
                 ShaderErrorList& errors)
    : Program(variants.size()) {
    for (size_t i = 0; i < variants.size(); ++i) {
        // A variant without an entry in keywordMasks gets mask 0, which scores 0 whatever is
        // enabled.
        AddSubProgram(SubProgram::Create(variants[i], errors), i < keywordMasks.size() ? keywordMasks[i] : 0);
    }
}

Program::~Program() {
    for (SubProgram* sub : m_SubPrograms) {
        delete sub;
    }
}

void Program::AddSubProgram(SubProgram* sub, uint64_t keywordMask) {
    // A null sub-program counts neither as present nor as unsupported, so a program given nothing
    // else makes IsSupported answer false.
    if (sub == nullptr) {
        return;
    }
    m_HasSubPrograms = true;
    GpuProgram* gpuProgram = sub->GetGpuProgram();
    bool supported = gpuProgram != nullptr && gpuProgram->IsSupported();
    // Renderer 4 keeps the variant whatever its support, and m_HasUnsupported is then left as it
    // was.
    if (supported || CurrentGraphicsDevice()->GetRenderer() == 4) {
        m_SubPrograms.push_back(sub);
        m_KeywordMasks.push_back(keywordMask);
        return;
    }
    m_HasUnsupported = true;
    delete sub;
}

SubProgram* Program::SelectSubProgram() { return SelectSubProgram(GetGlobalShaderKeywords().GetMask()); }

SubProgram* Program::SelectSubProgram(uint64_t enabledKeywords) {
    if (m_CachedIndex >= 0 && enabledKeywords == m_CachedKeywords) {
        return m_SubPrograms[m_CachedIndex];
    }
    int best = -1;
    int bestScore = 0;
    for (size_t i = 0; i < m_SubPrograms.size(); ++i) {
        int score = Score(enabledKeywords, m_KeywordMasks[i]);
        // The first variant is taken whatever its score, so a non-empty program yields one even
        // when every score is negative; on a tie the earlier variant stays.
        if (best < 0 || score > bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    m_CachedKeywords = enabledKeywords;
    // Without variants this stores -1, which the cache test above rejects, so the next call scans
    // again.
    m_CachedIndex = best;
    return best >= 0 ? m_SubPrograms[best] : nullptr;
}

void Program::ComputeShadowKeywordUse() {
    uint64_t shadows = ShadowKeywordMask();
    m_UsesShadowKeywords = false;
    for (uint64_t mask : m_KeywordMasks) {
        if ((mask & shadows) != 0) {
            m_UsesShadowKeywords = true;
        }
    }
}

// Also refreshes the shadow keyword flag, so UsesShadowKeywords reflects the kept variants after
// this call.
uint32_t Program::GetChannelsMask() {
    ComputeShadowKeywordUse();
    uint32_t channels = 0;
    for (SubProgram* sub : m_SubPrograms) {
        channels |= sub->GetChannels().GetSourceMap();
    }
    return channels;
}

}  // namespace Lumeloom
