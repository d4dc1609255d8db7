/*
 * Builds the shader tree piece by piece from calls that follow the order of the text. One
 * process-wide context holds the records still open: a Begin function starts a record, setters
 * fill it, and the matching End puts it into its parent, sub-program into program, program into
 * slot, slots and stages into pass, pass into sub-shader, sub-shader into shader. Alongside runs a
 * stack of render states, where sub-shaders and passes push a copy of the enclosing state and pop
 * it when they close. ParserState::Begin must come before the other context calls, and
 * ParserState::End hands over the tree.
 */
#include "External/lumeloom/Library/ShaderParserState.h"

#include "External/lumeloom/Library/ShaderLexer.h"
#include "External/lumeloom/Library/ShaderParser.h"
#include "External/lumeloom/Library/ShaderTags.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/ShaderKeywordMap.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "ShaderGrammar.hpp"

#include <cassert>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

namespace Lumeloom {
namespace ParserState {

namespace {

struct Context {
    int rendererKind = kRendererGLES;
    ShaderErrorList* errors = nullptr;
    std::unique_ptr<ParserShader> shader;
    // Innermost state last; the bottom entry is the default state that Begin puts there.
    std::vector<ParserShaderState> states;
    std::unique_ptr<ParserProgram> programSlots[kProgramSlotCount];
    std::unique_ptr<ParserSubShader> subShader;
    std::vector<ParserTextureStage> passStages;
    ParserTextureStage stage;
    std::unique_ptr<ParserGrabPass> grabPass;
    ParserProperty texture;
    ParserTagMap tagBlock;
    ParserChannels channels;
    std::string programKind;
    std::unique_ptr<ParserProgram> program;
    std::unique_ptr<ParserSubProgram> subProgram;
    ShaderKeywordSet keywordBlock;
};

Context& Current() {
    static Context context;
    return context;
}

void AddProperty(ParserProperty property) { Current().shader->properties.push_back(std::move(property)); }

ParserProperty MakeProperty(const std::string& name, const std::string& description, int kind) {
    ParserProperty property;
    property.name = name;
    property.description = description;
    property.kind = kind;
    return property;
}

// Parameters go into the last constant buffer once one is declared.
std::vector<ParserVectorParam>& VectorParamList(ParserSubProgram& subProgram) {
    // With no buffer declared this is the sub-program's own list; after buffers A and B it is B's.
    // The reference can point into `constantBuffers`, so use it before another buffer is added.
    return subProgram.constantBuffers.empty() ? subProgram.vectorParams : subProgram.constantBuffers.back().vectorParams;
}

std::vector<ParserMatrixParam>& MatrixParamList(ParserSubProgram& subProgram) {
    return subProgram.constantBuffers.empty() ? subProgram.matrixParams : subProgram.constantBuffers.back().matrixParams;
}

}  // namespace

void Begin(int rendererKind, ShaderErrorList& errors) {
    Context& context = Current();
    context.rendererKind = rendererKind;
    context.errors = &errors;
    // The stack starts with one default state, because PushState copies the top entry and State
    // reads it.
    context.states.clear();
    context.states.push_back(ParserShaderState());
    context.shader.reset(new ParserShader());
}

std::unique_ptr<ParserShader> End() {
    Context& context = Current();
    // Moving the tree out leaves the context without a shader until the next Begin. The open
    // records are dropped too, since a syntax error can stop the parse in the middle of a pass or
    // program.
    std::unique_ptr<ParserShader> shader = std::move(context.shader);
    context.errors = nullptr;
    context.states.clear();
    for (std::unique_ptr<ParserProgram>& slot : context.programSlots) {
        slot.reset();
    }
    context.subShader.reset();
    context.passStages.clear();
    context.grabPass.reset();
    context.program.reset();
    context.subProgram.reset();
    context.tagBlock.clear();
    return shader;
}

ShaderErrorList& Errors() {
    assert(Current().errors != nullptr && "parser actions run only inside a parse");
    return *Current().errors;
}

std::string TakeText(std::string*& text) {
    std::string taken;
    if (text != nullptr) {
        // Swapping takes the characters without a copy. The holder is freed here and nulled, so a
        // second call on the same pointer gives an empty string instead of a double delete.
        taken.swap(*text);
        delete text;
        text = nullptr;
    }
    return taken;
}

// Changes ASCII letters only and ignores the locale; other bytes pass through as they are.
std::string UpperCase(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

int TruncateToInt(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // Converting an out-of-range float to int is undefined, so the limits are tested first. As a
    // float, 2147483647 rounds up to 2147483648; the next float below is 2147483520, which fits.
    // Within the range -3.7 gives -3.
    if (value >= 2147483647.0f) {
        return INT_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

int PropertyID(const std::string& name) { return ShaderPropertyName::CreateFromString(name); }

ParserShader& Shader() { return *Current().shader; }

void BeginShader(const std::string& name) {
    Shader().name = name;
    LastParsedShaderName = name;
}

void SetFallback(const std::string& name) { Shader().fallback = name; }

void AddDependency(const std::string& name, const std::string& value) {
    Shader().dependencies.push_back(std::make_pair(name, value));
}

void AddVectorProperty(const std::string& name, const std::string& description, int kind, const ParserVector4& value) {
    ParserProperty property = MakeProperty(name, description, kind);
    for (int i = 0; i < 4; ++i) {
        property.defaultValue[i] = value.v[i];
    }
    AddProperty(std::move(property));
}

void AddFloatProperty(const std::string& name, const std::string& description, float value) {
    ParserProperty property = MakeProperty(name, description, ParserProperty::kFloat);
    property.defaultValue[0] = value;
    AddProperty(std::move(property));
}

void AddRangeProperty(const std::string& name, const std::string& description, float value, float minimum,
                      float maximum) {
    ParserProperty property = MakeProperty(name, description, ParserProperty::kRange);
    property.defaultValue[0] = value;
    // A range packs its value and limits into one default vector: value 0.5 with limits 0 and 2 is
    // stored as 0.5, 0, 2. The value is not clamped to the limits.
    property.defaultValue[1] = minimum;
    property.defaultValue[2] = maximum;
    AddProperty(std::move(property));
}

void BeginTextureProperty(const std::string& name, const std::string& description, int dimension,
                          const std::string& defaultTexture) {
    ParserProperty& property = Current().texture;
    // Assigning a whole new property also wipes what the previous texture left in the reused
    // record. EndTextureProperty moves the record out, so changes through PendingTexture must come
    // between the two.
    property = MakeProperty(name, description, ParserProperty::kTexture);
    property.textureDefault.defaultTextureName = defaultTexture;
    property.textureDefault.dimension = dimension;
}

ParserProperty& PendingTexture() { return Current().texture; }

void EndTextureProperty() { AddProperty(std::move(Current().texture)); }

ParserShaderState& State() {
    assert(!Current().states.empty());
    return Current().states.back();
}

void PushState() {
    std::vector<ParserShaderState>& states = Current().states;
    // The copy makes a nested block inherit the enclosing settings, while its own changes vanish
    // at PopState. The standard allows push_back of an element of the same vector even when the
    // vector has to grow.
    states.push_back(states.back());
}

void PopState() {
    std::vector<ParserShaderState>& states = Current().states;
    assert(states.size() > 1 && "the default state stays at the bottom");
    states.pop_back();
}

void SetBlend(int source, int destination, int sourceAlpha, int destinationAlpha) {
    ParserShaderState& state = State();
    state.sourceBlend = source;
    state.destinationBlend = destination;
    state.sourceBlendAlpha = sourceAlpha;
    state.destinationBlendAlpha = destinationAlpha;
}

ParserTagMap& TagBlock() { return Current().tagBlock; }

void SetTag(const std::string& key, const std::string& value) {
    // Key and value both become ids from the same tag table. A key repeated within the block keeps
    // its last value, unlike in MergeTags, where the value already in the target wins.
    TagBlock()[GetShaderTagID(key)] = GetShaderTagID(value);
}

void MergeTags(ParserTagMap& target) {
    for (const auto& tag : TagBlock()) {
        target.insert(tag);
    }
}

ParserChannels& Channels() { return Current().channels; }

void ApplyChannels() {
    const ParserChannels& block = Channels();
    ParserChannels& state = State().channels;
    // Targets the block leaves unbound keep the source inherited from the enclosing state. The
    // loop starts at 1, so the source entry of target 0 is never copied.
    for (int target = 1; target < ParserChannels::kTargetCount; ++target) {
        if (block.IsBound(target)) {
            state.source[target] = block.source[target];
        }
    }
    state.boundTargets |= block.boundTargets;
    state.usedSources |= block.usedSources;
}

void BeginSubShader() {
    PushState();
    Current().subShader.reset(new ParserSubShader());
}

void EndSubShader() {
    Context& context = Current();
    std::unique_ptr<ParserSubShader> subShader = std::move(context.subShader);
    // Tags and level of detail are collected in the sub-shader's own state, so they must be read
    // before PopState discards it.
    subShader->tags = State().tags;
    subShader->lod = State().lod;
    PopState();
    context.shader->subShaders.push_back(std::move(subShader));
}

static void AddPass(std::unique_ptr<ParserBasePass> pass) {
    assert(Current().subShader && "passes stand only in sub-shaders");
    Current().subShader->passes.push_back(std::move(pass));
}

void BeginPass() {
    Context& context = Current();
    PushState();
    // Slots and stages are emptied so that a pass starts with none of its own, whatever was
    // gathered before it.
    for (std::unique_ptr<ParserProgram>& slot : context.programSlots) {
        slot.reset();
    }
    context.passStages.clear();
}

void EndPass() {
    Context& context = Current();
    std::unique_ptr<ParserPass> pass(new ParserPass());
    // Copied before PopState, while the top of the stack still holds this pass's settings on top
    // of those it inherited.
    pass->state = State();
    pass->stages.swap(context.passStages);
    for (int slot = 0; slot < kProgramSlotCount; ++slot) {
        pass->programs[slot] = std::move(context.programSlots[slot]);
    }
    PopState();
    AddPass(std::move(pass));
}

void AddUsePass(const std::string& name) { AddPass(std::unique_ptr<ParserBasePass>(new ParserUsePass(name))); }

// The record exists from here to EndGrabPass, which moves it into the sub-shader; PendingGrabPass
// dereferences it and must be called between the two.
void BeginGrabPass() { Current().grabPass.reset(new ParserGrabPass()); }

ParserGrabPass& PendingGrabPass() { return *Current().grabPass; }

void EndGrabPass() { AddPass(std::move(Current().grabPass)); }

void BeginTextureStage(const std::string& textureName) {
    // Resets the whole stage first, so settings of the previous stage do not carry over.
    // EndTextureStage stores a copy, in the order the stages are closed.
    Current().stage = ParserTextureStage();
    Current().stage.texture = PropertyID(textureName);
}

ParserTextureStage& Stage() { return Current().stage; }

void EndTextureStage() { Current().passStages.push_back(Current().stage); }

unsigned CombinerWord(int scale, int first, int operation, int second) {
    // One byte per field, from the top: scale, first, operation, second. Values 1, 2, 3, 4 give
    // 0x01020304. Each must lie in 0..255, or its bits spill into the neighbouring field.
    return (static_cast<unsigned>(scale) << 24) | (static_cast<unsigned>(first) << 16) |
           (static_cast<unsigned>(operation) << 8) | static_cast<unsigned>(second);
}

void BeginProgram(const std::string& kind) {
    Current().programKind = kind;
    Current().program.reset(new ParserProgram());
}

void EndProgram() {
    Context& context = Current();
    const std::string& kind = context.programKind;
    // Only the exact, lower-case kinds "vp" and "fp" have a slot. Any other kind adds an error and
    // drops the program, but the parse goes on.
    int slot = kind == "vp" ? kProgramSlotVertex : kind == "fp" ? kProgramSlotFragment : kProgramSlotNone;
    if (slot == kProgramSlotNone) {
        Errors().Add("Shader program had errors", ShaderLexer::GetLine(), false, false);
        context.program.reset();
        return;
    }
    // A duplicate is reported, yet the later program still replaces the earlier one in the slot.
    if (context.programSlots[slot]) {
        char message[256];
        std::snprintf(message, sizeof(message), "Shader program of type '%s' already exists", kind.c_str());
        Errors().Add(message, ShaderLexer::GetLine(), false, false);
    }
    context.programSlots[slot] = std::move(context.program);
}

// Looks for the renderer's pattern anywhere in the name. Kinds without a pattern, such as the null
// renderer, accept every name, while kRendererDropNamed accepts none.
bool SubProgramMatchesRenderer(const std::string& name, int rendererKind) {
    const char* pattern = nullptr;
    switch (rendererKind) {
    case kRendererOpenGL: pattern = "opengl"; break;
    case kRendererD3D9: pattern = "d3d9"; break;
    case kRendererD3D11: pattern = "d3d11"; break;
    case kRendererPS3: pattern = "ps3"; break;
    case kRendererDropNamed: return false;
    case kRendererXbox360: pattern = "xbox360"; break;
    // The trailing space belongs to the pattern: it keeps "glesdesktop " from matching as "gles ".
    case kRendererGLES: pattern = "gles "; break;
    case kRendererFlash: pattern = "flash"; break;
    case kRendererGLESDesktop: pattern = "glesdesktop "; break;
    default: return true;
    }
    return name.find(pattern) != std::string::npos;
}

void BeginSubProgram(const std::string& name, bool named) {
    Context& context = Current();
    // Unnamed sub-programs suit every renderer. For a named one that does not match, the pointer
    // stays null, and the functions that add parameters, keywords and channels test it and do
    // nothing, so the text is still parsed but leaves no trace.
    bool used = !named || SubProgramMatchesRenderer(name, context.rendererKind);
    context.subProgram.reset(used ? new ParserSubProgram() : nullptr);
}

void EndSubProgram() {
    Context& context = Current();
    // A skipped sub-program is null here and adds nothing; the others join the open program in the
    // order of the text.
    if (context.subProgram && context.program) {
        context.program->subPrograms.push_back(std::move(context.subProgram));
    }
    context.subProgram.reset();
}

ParserSubProgram* SubProgram() { return Current().subProgram.get(); }

ShaderKeywordSet& KeywordBlock() { return Current().keywordBlock; }

void AddKeyword(const std::string& name) {
    // The test comes before the look-up, so keywords of a skipped sub-program are not registered
    // in the keyword map either.
    if (SubProgram() != nullptr) {
        KeywordBlock().Enable(ShaderKeywordMap::GetOrAddKeyword(name));
    }
}

void BindSubProgramChannel(const std::string& sourceName, int target) {
    if (SubProgram() != nullptr) {
        SubProgram()->channels.Bind(ParseVertexChannelName(sourceName), target);
    }
}

void AddVectorParam(const std::string& name, float index, int componentCount) {
    if (SubProgram() != nullptr) {
        VectorParamList(*SubProgram()).push_back(ParserVectorParam{name, TruncateToInt(index), componentCount});
    }
}

void AddMatrixParam(const std::string& name, float index, float rowCount) {
    if (SubProgram() != nullptr) {
        // Index and row count arrive as floats and are cut toward zero, so 4.0 becomes 4.
        MatrixParamList(*SubProgram()).push_back(ParserMatrixParam{name, TruncateToInt(index), TruncateToInt(rowCount)});
    }
}

void AddTextureParam(const std::string& name, bool hasUnit, float unit, int dimension) {
    ParserSubProgram* subProgram = SubProgram();
    if (subProgram == nullptr) {
        return;
    }
    // The count is taken before the new entry is added, so the first parameter without a unit gets
    // 0. Explicit units do not shift it: after a single parameter on unit 5, the next one without
    // a unit gets 1.
    int unitIndex = hasUnit ? TruncateToInt(unit) : static_cast<int>(subProgram->textureParams.size());
    subProgram->textureParams.push_back(ParserTextureParam{name, unitIndex, dimension});
}

void AddConstantBuffer(const std::string& name, float size) {
    if (SubProgram() != nullptr) {
        ParserConstantBuffer buffer;
        buffer.name = name;
        buffer.size = TruncateToInt(size);
        // From here on, vector and matrix parameters go into this buffer until another is added;
        // texture parameters and buffer bindings stay with the sub-program itself.
        SubProgram()->constantBuffers.push_back(std::move(buffer));
    }
}

void AddBufferBinding(const std::string& name, float index) {
    if (SubProgram() != nullptr) {
        SubProgram()->bufferBindings.push_back(ParserBufferBinding{name, TruncateToInt(index)});
    }
}

}  // namespace ParserState
}  // namespace Lumeloom
