#pragma once

#include "External/lumeloom/Library/PropertyValues.h"
#include "External/lumeloom/Library/VertexChannelBinding.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ShaderErrorList;

// The records that parsing shader text yields. Every record is owned by its parent; the
// runtime shader is built from the root once and the tree is then freed.
namespace Lumeloom {

typedef std::map<int, int> ParserTagMap;  // tag id -> tag-value id

enum TextureDimensionCode { kParserTex2D = 2, kParserTex3D = 3, kParserTexCube = 4, kParserTexAny = 5 };

struct ParserTextureDefault {
    std::string matrixName;
    std::string defaultTextureName;
    int32_t dimension = kParserTexAny;
    int32_t texGenMode = 0;  // 0 none, 1 sphere map, 2 object linear, 3 eye linear, 4 cube reflect, 5 cube normal
};

struct ParserProperty {
    enum Kind { kColor = 0, kVector = 1, kFloat = 2, kRange = 3, kTexture = 4 };

    std::string name;
    std::string description;
    int32_t kind = kColor;
    // Colour and vector: the components; float: the value first; range: value, min, max.
    float defaultValue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    ParserTextureDefault textureDefault;
};

// Vertex-channel bindings: for each target slot the source channel bound to it.
struct ParserChannels {
    static constexpr int kTargetCount = 29;  // slot 0 unused; 1 vertex ... 28 attr15
    enum Target { kTargetVertex = 1, kTargetColor = 2, kTargetNormal = 3, kTargetTexCoord = 4,
                  kTargetTexCoord0 = 5, kTargetTexCoord7 = 12, kTargetAttr0 = 13, kTargetAttr15 = 28 };

    int32_t source[kTargetCount];
    uint32_t boundTargets = 0;
    uint32_t usedSources = 0;

    ParserChannels();
    // Stores the pair as given; a source of -1 marks only the target.
    void Bind(int sourceChannel, int target);
    // Refuses pairs the vertex layout cannot feed, with an error in the list.
    void BindValidated(int sourceChannel, int target, ShaderErrorList& errors);
    static bool IsValidBinding(int sourceChannel, int target);
    bool IsBound(int target) const;
};

// The binding a pass or sub-program keeps of the parsed pairs; the default flag recomputed.
VertexChannelBinding MakeVertexChannelBinding(const ParserChannels& channels);

// Source channel of a name ("vertex", "normal", "color", "texcoord", "texcoord1",
// "tangent", any case), -1 for any other name.
int ParseVertexChannelName(const std::string& name);

// The fixed-function and render state that state commands change.
struct ParserShaderState {
    std::string passName;
    int32_t depthTest = 4;  // comparison, 0 off
    int32_t alphaTest = 0;
    FloatVal alphaReference = MakeLiteralFloat(0.0f);
    FloatVal shininess = MakeLiteralFloat(0.0f);
    int32_t cull = 2;  // 0 off, 1 front, 2 back
    bool depthWrite = true;
    bool lighting = false;
    bool alphaToMask = false;
    int32_t sourceBlend = 1;
    int32_t destinationBlend = 0;
    int32_t sourceBlendAlpha = 1;
    int32_t destinationBlendAlpha = 0;
    int32_t blendOperation = 0;
    int32_t blendOperationAlpha = 0;
    int32_t colorMask = 15;  // R 8, G 4, B 2, A 1
    VectorVal color = MakeLiteralVector(0, 0, 0, 1);
    VectorVal materialDiffuse = MakeLiteralVector(0, 0, 0, 1);
    VectorVal materialAmbient = MakeLiteralVector(0, 0, 0, 1);
    VectorVal materialSpecular = MakeLiteralVector(0, 0, 0, 1);
    VectorVal materialEmission = MakeLiteralVector(0, 0, 0, 1);
    bool separateSpecular = false;
    FloatVal fogStart;
    FloatVal fogEnd;
    FloatVal fogDensity;
    VectorVal fogColor;
    int32_t fogMode = -1;  // -1 global, 0 off, 1 linear, 2 exp, 3 exp2
    float offsetFactor = 0.0f;
    float offsetUnits = 0.0f;
    int32_t colorMaterial = 0;  // 0 none, 1 emission, 2 ambient and diffuse
    ParserChannels channels;
    ParserTagMap tags;
    int32_t lod = 0;

    // The state at the start of a parse: fog follows the built-in fog properties.
    ParserShaderState();
};

// Combiner word: byte 0 second operand, byte 1 operation, byte 2 first operand, byte 3 scale.
constexpr uint32_t kDefaultColorCombiner = 0x01010000u;
constexpr uint32_t kDefaultAlphaCombiner = 0x01050004u;

struct ParserTextureStage {
    int32_t texture = -1;
    int32_t matrix = -1;
    uint32_t colorCombiner = kDefaultColorCombiner;
    uint32_t alphaCombiner = kDefaultAlphaCombiner;
    VectorVal constantColor = VectorVal{MakeLiteralFloat(0), MakeLiteralFloat(0), MakeLiteralFloat(0),
                                        MakeLiteralFloat(0), -1};
    bool hasConstantColor = false;
};

struct ParserVectorParam {
    std::string name;
    int32_t index;
    int32_t componentCount;  // 1 "Float", 4 "Vector"
};

struct ParserMatrixParam {
    std::string name;
    int32_t index;
    int32_t rowCount;
};

struct ParserTextureParam {
    std::string name;
    int32_t unit;
    int32_t dimension;
};

struct ParserConstantBuffer {
    std::string name;
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserVectorParam> vectorParams;
    int32_t size;
};

struct ParserBufferBinding {
    std::string name;
    int32_t index;
};

struct ParserSubProgram {
    std::string programText;
    ParserChannels channels;
    ShaderKeywordSet keywords;
    std::vector<ParserVectorParam> vectorParams;
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserTextureParam> textureParams;
    std::vector<ParserConstantBuffer> constantBuffers;
    std::vector<ParserBufferBinding> bufferBindings;

    ParserSubProgram();
};

struct ParserProgram {
    std::vector<std::unique_ptr<ParserSubProgram>> subPrograms;
};

struct ParserBasePass {
    enum Kind { kNormal = 0, kUse = 1, kGrab = 2 };

    explicit ParserBasePass(int32_t passKind) : kind(passKind) {}
    virtual ~ParserBasePass();
    ParserBasePass(const ParserBasePass&) = delete;
    ParserBasePass& operator=(const ParserBasePass&) = delete;

    int32_t kind;
};

enum ProgramSlot { kProgramSlotNone = 0, kProgramSlotVertex = 1, kProgramSlotFragment = 2, kProgramSlotCount = 3 };

struct ParserPass : ParserBasePass {
    ParserPass() : ParserBasePass(kNormal) {}

    ParserShaderState state;
    std::vector<ParserTextureStage> stages;
    std::unique_ptr<ParserProgram> programs[kProgramSlotCount];
};

struct ParserUsePass : ParserBasePass {
    explicit ParserUsePass(const std::string& passName) : ParserBasePass(kUse), name(passName) {}

    std::string name;
};

struct ParserGrabPass : ParserBasePass {
    ParserGrabPass() : ParserBasePass(kGrab) {}

    std::string name;
    std::string textureName;
    ParserTagMap tags;
};

struct ParserSubShader {
    std::vector<std::unique_ptr<ParserBasePass>> passes;
    ParserTagMap tags;
    int32_t lod = 0;
};

struct ParserShader {
    std::vector<ParserProperty> properties;
    std::vector<std::unique_ptr<ParserSubShader>> subShaders;
    std::string name;
    std::string fallback;
    std::vector<std::pair<std::string, std::string>> dependencies;
    bool fallbackOff = false;
};

}  // namespace Lumeloom
