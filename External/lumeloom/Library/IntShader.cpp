/*
 * Builds a runtime shader from parsed shader text and chooses which of its sub-shaders serves each
 * rendering path. CreateShaderFromParsed parses, then CreateFromParsed fills the default
 * properties, builds the sub-shaders, appends those of the fallback and drops the unsupported
 * ones. The order matters: the support check reads the default properties and must also cover the
 * fallback's sub-shaders. ComputeSelection works on the remaining list, whose order is the order
 * of preference, and SetMaximumLOD runs it again when the limit changes.
 */
#include "External/lumeloom/Library/IntShader.h"

#include "External/lumeloom/Library/Pass.h"
#include "External/lumeloom/Library/PropertySheet.h"
#include "External/lumeloom/Library/ShaderParser.h"
#include "External/lumeloom/Library/ShaderParserState.h"
#include "External/lumeloom/Library/ShaderTags.h"
#include "External/lumeloom/Library/TexEnv.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <cctype>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Lumeloom {

namespace {

// Stores one parsed default under the id of its name. Vectors share the colour storage, but only
// colours are also registered with AddColorProperty. A range keeps just its default, the first
// component, like a plain float.
void AddDefaultProperty(PropertySheet& sheet, const ParserProperty& property) {
    const int32_t id = ShaderPropertyName::CreateFromString(property.name);
    switch (property.kind) {
        case ParserProperty::kColor:
            sheet.AddColorProperty(id);
            sheet.SetColor(id, property.defaultValue);
            break;
        case ParserProperty::kVector:
            sheet.SetColor(id, property.defaultValue);
            break;
        case ParserProperty::kFloat:
        case ParserProperty::kRange:
            sheet.SetFloat(id, property.defaultValue[0]);
            break;
        case ParserProperty::kTexture: {
            const ParserTextureDefault& texture = property.textureDefault;
            TexEnv declaration(texture.defaultTextureName.c_str(), texture.matrixName.c_str(), texture.texGenMode,
                               texture.dimension);
            sheet.AddDeclaredTextureProperty(id, declaration);
            break;
        }
        default:
            break;
    }
}

}  // namespace

IntShader::IntShader() = default;

IntShader::~IntShader() {
    if (m_DefaultProperties != nullptr) m_DefaultProperties->Release();
}

IntShader* IntShader::CreateFromParsed(const ParserShader& parsed, ShaderErrorList& errors) {
    IntShader* shader = new IntShader();
    if (!parsed.fallback.empty()) {
        // A shader naming itself as fallback gets an error, but its creation goes on:
        // m_FallbackName stays empty, so ResolveFallback returns at once.
        if (parsed.fallback == parsed.name) {
            char message[512];
            std::snprintf(message, sizeof(message), "can't fallback to the same shader name '%s'",
                          parsed.name.c_str());
            errors.Add(message, 0, true, false);
        } else {
            shader->m_FallbackName = parsed.fallback;
        }
    }
    shader->m_Dependencies = parsed.dependencies;
    shader->m_DefaultProperties = new PropertySheet();
    for (const ParserProperty& property : parsed.properties) AddDefaultProperty(*shader->m_DefaultProperties, property);
    for (const std::unique_ptr<ParserSubShader>& parsedSubShader : parsed.subShaders) {
        SubShader* subShader = SubShader::CreateFromParsed(*parsedSubShader, shader->m_UsedShaders, errors);
        // A sub-shader that could not be built is left out, so indexes in m_SubShaders need not
        // match those in the parsed text.
        if (subShader != nullptr) shader->m_SubShaders.emplace_back(subShader);
    }
    shader->ResolveFallback();
    shader->ResolveDependenciesAndPrune();
    return shader;
}

// Appends copies of the fallback's sub-shaders after the shader's own, so the own ones are
// preferred. They must be copies, because each shader owns its list. A fallback that is not found
// is only logged.
void IntShader::ResolveFallback() {
    if (m_FallbackName.empty()) return;
    int instanceID = 0;
    IntShader* fallback = ScriptMapper::FindRuntimeShader(m_FallbackName, &instanceID);
    if (fallback != nullptr) {
        for (const std::unique_ptr<SubShader>& subShader : fallback->m_SubShaders) {
            m_SubShaders.emplace_back(subShader->CopyForFallback());
        }
    } else {
        ConsolePrintf("Shader '%s': fallback shader '%s' not found\n", LastParsedShaderName.c_str(),
                      m_FallbackName.c_str());
    }
    // The id is tested apart from the pointer, so a shader known only by its id is still recorded
    // as used.
    if (instanceID != 0) m_UsedShaders.push_back(instanceID);
}

void IntShader::ResolveDependenciesAndPrune() {
    for (const auto& dependency : m_Dependencies) {
        int instanceID = 0;
        IntShader* found = ScriptMapper::FindRuntimeShader(dependency.second, &instanceID);
        if (instanceID != 0) m_UsedShaders.push_back(instanceID);
        // The dependency counts as missing only if the lookup gave neither a shader nor an id.
        if (found == nullptr && instanceID == 0) {
            ConsolePrintf("Shader '%s': dependency '%s' shader '%s' not found\n", LastParsedShaderName.c_str(),
                          dependency.first.c_str(), dependency.second.c_str());
        }
    }
    // Going backwards keeps the indexes still to be visited valid after an erase.
    for (size_t i = m_SubShaders.size(); i-- > 0;) {
        if (!m_SubShaders[i]->IsSupported(m_DefaultProperties)) {
            m_SubShaders.erase(m_SubShaders.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (const std::unique_ptr<SubShader>& subShader : m_SubShaders) subShader->ComputeChannels(m_DefaultProperties);
}

// Picks a sub-shader index for each path category, or -1 for none, then reads the queue and
// projector tags of the first sub-shader. The path masks are refreshed first because the choice
// depends on them.
void IntShader::ComputeSelection() {
    for (const std::unique_ptr<SubShader>& subShader : m_SubShaders) subShader->ComputePathMask();
    // A limit of -1 means the shader has none of its own and follows the global one. That value is
    // read here, so a later change of it counts only once the selection is computed again.
    const int lod = m_MaximumLOD == -1 ? GetMaximumShaderLOD() : m_MaximumLOD;
    for (int category = 0; category < kPathCategoryCount; ++category) {
        m_PathChoice[category] = -1;
        for (int index = 0; index < GetSubShaderCount(); ++index) {
            const SubShader& subShader = *m_SubShaders[index];
            // The mask has one bit for each category: with mask 6, categories 1 and 2 are served
            // and category 0 is not. The first sub-shader within the LOD limit that has the bit
            // wins.
            if (subShader.GetLOD() <= lod && (subShader.GetPathMask() >> category & 1u) != 0) {
                m_PathChoice[category] = index;
                break;
            }
        }
    }
    // A category that an earlier, preferred sub-shader already serves uses that one.
    for (int category : {kPathVertexLit, kPathForward, kPathDeferred}) {
        for (int earlier = 0; earlier < category; ++earlier) {
            // Only a strictly smaller index displaces a choice. If an earlier category uses
            // sub-shader 0 and this one sub-shader 2, this one becomes -1; if both use 0, both
            // stay. A choice that is already -1 is left as it is.
            if (m_PathChoice[earlier] != -1 && m_PathChoice[earlier] < m_PathChoice[category]) {
                m_PathChoice[category] = -1;
                break;
            }
        }
    }
    m_RenderQueue = kQueueGeometry;
    m_IgnoreProjector = false;
    if (m_SubShaders.empty()) return;
    const SubShader& first = *m_SubShaders[0];
    // Tags come only from the first sub-shader left after pruning, which may be one copied from
    // the fallback. Without a queue tag the geometry default above stands.
    const int queue = first.GetTag(GetShaderTagID("QUEUE"));
    if (queue != -1) m_RenderQueue = ParseRenderQueue(GetShaderTagName(queue));
    const int ignoreProjector = first.GetTag(GetShaderTagID("IGNOREPROJECTOR"));
    m_IgnoreProjector = ignoreProjector != -1 && StrICmp(GetShaderTagName(ignoreProjector).c_str(), "true") == 0;
}

// Reads a queue name in any letter case, with an optional whole-number offset: "Transparent+100"
// gives kQueueTransparent plus 100, and "Geometry-5" gives kQueueGeometry minus 5. Text that fits
// no entry is reported and treated as geometry.
int ParseRenderQueue(const std::string& value) {
    static const struct {
        const char* name;
        int queue;
    } kQueues[] = {{"BACKGROUND", kQueueBackground},
                   {"GEOMETRY", kQueueGeometry},
                   {"ALPHATEST", kQueueAlphaTest},
                   {"TRANSPARENT", kQueueTransparent},
                   {"OVERLAY", kQueueOverlay}};
    const std::string upper = ParserState::UpperCase(value);
    for (const auto& entry : kQueues) {
        const size_t length = std::strlen(entry.name);
        if (upper.compare(0, length, entry.name) != 0) continue;
        if (upper.size() == length) return entry.queue;
        const char* rest = upper.c_str() + length;
        char* end = nullptr;
        // With no number after the name, strtol leaves end at rest, so the digit loop below sees
        // nothing and the text is not accepted.
        long offset = std::strtol(rest, &end, 10);
        offset = offset > INT32_MAX ? INT32_MAX : (offset < INT32_MIN ? INT32_MIN : offset);
        // Only an integer with at least one digit counts; the offset is held to the int range.
        bool hasDigit = false;
        for (const char* c = rest; c != end; ++c) hasDigit = hasDigit || std::isdigit(static_cast<unsigned char>(*c));
        if (hasDigit) {
            // The sum is formed in long long, because an offset near the int limit plus the queue
            // base would overflow an int; the result is then held to the int range.
            const long long sum = static_cast<long long>(entry.queue) + offset;
            return sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : static_cast<int>(sum));
        }
    }
    ErrorString("Undefined Queue: '" + value + "'");
    return kQueueGeometry;
}

void IntShader::SetMaximumLOD(int lod) {
    // An unchanged limit returns early and so does not refresh the selection.
    if (lod == m_MaximumLOD) return;
    m_MaximumLOD = lod;
    ComputeSelection();
}

// The first sub-shader that has the tag decides, and -1 means it is absent. With
// firstSubShaderOnly the first one's answer is returned even when it is -1.
int IntShader::GetTag(int tagID, bool firstSubShaderOnly) const {
    for (const std::unique_ptr<SubShader>& subShader : m_SubShaders) {
        const int value = subShader->GetTag(tagID);
        if (value != -1 || firstSubShaderOnly) return value;
    }
    return -1;
}

// Returns a pointer into the shader's own list, so it must not outlive the shader. If a name
// occurs twice, the first entry wins; an unknown name gives null.
const std::string* IntShader::GetDependency(const std::string& name) const {
    for (const auto& dependency : m_Dependencies) {
        if (dependency.first == name) return &dependency.second;
    }
    return nullptr;
}

// Needs the default sheet that CreateFromParsed makes, as it is dereferenced without a check. The
// caller owns the copy.
PropertySheet* IntShader::CreatePropertySheetCopy() const { return new PropertySheet(*m_DefaultProperties); }

IntShader* CreateShaderFromParsed(const char* text, size_t length, std::unique_ptr<ParserShader>& parsed,
                                  ShaderErrorList& errors, int rendererKind) {
    // Parse errors of an earlier run go first, or the HasErrors check below would reject text that
    // parses well.
    errors.RemoveParseErrors();
    parsed = ParseShaderText(text, length, rendererKind, errors);
    if (!parsed || errors.HasErrors()) return nullptr;
    IntShader* shader = IntShader::CreateFromParsed(*parsed, errors);
    // A shader is handed out only if at least one sub-shader survived, its own or a fallback's.
    // Otherwise it is deleted here, while the parsed form stays with the caller.
    if (shader->GetSubShaderCount() > 0) return shader;
    // With the fallback explicitly turned off, an empty shader gives null without an error.
    if (!parsed->fallbackOff) errors.Add("No subshaders can run on this graphics card", -1, true, false);
    delete shader;
    return nullptr;
}

}  // namespace Lumeloom
