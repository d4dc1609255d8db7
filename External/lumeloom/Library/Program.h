#pragma once

#include "External/lumeloom/Library/SubProgram.h"
#include "External/lumeloom/Library/ThreadSharedObject.h"

#include <cstdint>
#include <vector>

class ShaderErrorList;

namespace Lumeloom {

struct ParserProgram;

// A vertex or fragment program of a pass: its compiled variants, each tagged with the
// keywords it was compiled for; a draw uses the variant that fits the enabled keywords best.
class Program : public ThreadSharedObject {
public:
    explicit Program(size_t capacity = 0);
    // Built from every parsed variant with its keyword mask.
    Program(const std::vector<SubProgramDescription>& variants, const std::vector<uint64_t>& keywordMasks,
            ShaderErrorList& errors);
    ~Program() override;
    // Every parsed variant of the program, with its keyword set.
    static Program* CreateFromParsed(const ParserProgram& parsed, ShaderErrorList& errors);

    // Keeps a supported sub-program; an unsupported one is destroyed and marks the program.
    void AddSubProgram(SubProgram* sub, uint64_t keywordMask);
    // The variant for the globally enabled keywords; null without any.
    SubProgram* SelectSubProgram();
    SubProgram* SelectSubProgram(uint64_t enabledKeywords);
    bool IsSupported() const { return m_HasSubPrograms && !m_HasUnsupported; }
    void ComputeShadowKeywordUse();
    bool UsesShadowKeywords() const { return m_UsesShadowKeywords; }
    // Every mesh channel any kept variant reads.
    uint32_t GetChannelsMask();
    size_t GetSubProgramCount() const { return m_SubPrograms.size(); }
    SubProgram* GetSubProgram(size_t index) const { return m_SubPrograms[index]; }
    uint64_t GetKeywordMask(size_t index) const { return m_KeywordMasks[index]; }

private:
    std::vector<SubProgram*> m_SubPrograms;
    std::vector<uint64_t> m_KeywordMasks;
    uint64_t m_CachedKeywords = 0;
    int m_CachedIndex = -1;
    bool m_HasSubPrograms = false;
    bool m_HasUnsupported = false;
    bool m_UsesShadowKeywords = false;
};

}  // namespace Lumeloom
