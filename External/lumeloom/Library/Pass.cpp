/*
 * Builds a runtime pass from its parsed record, decides whether the device can run it, and sends
 * its state to the device. CreateFromParsed turns depth, raster and blend settings into device
 * objects and collects the ids of the properties the pass refers to, while fog, colours and
 * material stay references that Apply hands over with a property sheet. IsSupported also creates
 * the texture-stage set, so it must succeed before Apply can set fixed-function stages.
 * ComputeChannels settles which mesh channels feed the pass. Grab passes take their own route
 * through ApplyGrab, which shares the grab textures held in this file's globals.
 */
#include "External/lumeloom/Library/Pass.h"

#include "External/lumeloom/Library/Program.h"
#include "External/lumeloom/Library/PropertySheet.h"
#include "External/lumeloom/Library/ShaderParserState.h"
#include "External/lumeloom/Library/ShaderTags.h"
#include "External/lumeloom/Library/SubProgram.h"
#include "External/lumeloom/Library/TexEnv.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GpuProgramParamSet.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace Lumeloom {

namespace {

// The position in this table is the light mode's number, so the order has to match the kLightMode
// constants. The names are upper case because ComputeLightMode upper-cases the tag value before it
// searches here.
const char* const kLightModeNames[kLightModeCount] = {
    "ALWAYS",      "VERTEX",       "VERTEXLM",     "VERTEXLMRGBM", "FORWARDBASE",
    "FORWARDADD",  "PREPASSBASE",  "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR",
};

GrabPassServices* g_GrabServices = nullptr;
GlobalFogModeFunction g_GlobalFogMode = nullptr;
GrabTexture* g_DefaultGrabTexture = nullptr;
// Grab textures by property id, shared by all passes that grab under the same name. An entry stays
// until the list is cleared, and while it holds a texture no further copy is made for that name.
std::vector<std::pair<int32_t, GrabTexture*>> g_NamedGrabTextures;

// These are the slot numbers of ParserChannels::Target and must change together with them. Slot 4
// stands for all texture units at once until ComputeChannels spreads it over slot 5 and up.
enum { kTargetAllTexCoords = 4, kTargetFirstTexCoord = 5, kTargetColor = 2, kTargetNormal = 3, kTargetVertex = 1 };

// An id of -1 marks a literal value and is not recorded. Each other id is listed once, however
// many settings refer to it.
void AddPropertyID(std::vector<int32_t>& ids, int32_t id) {
    if (id != -1 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

FloatVal CopyFloat(const FloatVal& value, std::vector<int32_t>& ids) {
    AddPropertyID(ids, value.id);
    return value;
}

// A whole-vector reference keeps only its id; otherwise the four components count.
VectorVal CopyVector(const VectorVal& value, std::vector<int32_t>& ids) {
    if (value.id != -1) {
        AddPropertyID(ids, value.id);
        return MakePropertyVector(value.id);
    }
    for (const FloatVal* component : {&value.x, &value.y, &value.z, &value.w}) AddPropertyID(ids, component->id);
    return value;
}

// Without a registered function the global mode is 0, which means no fog.
int GlobalFogMode() { return g_GlobalFogMode != nullptr ? g_GlobalFogMode() : 0; }

SubProgram* SelectedSubProgram(Program* program) {
    return program != nullptr ? program->SelectSubProgram() : nullptr;
}

GpuProgram* GpuProgramOf(SubProgram* sub) { return sub != nullptr ? sub->GetGpuProgram() : nullptr; }

GrabTexture* GetGrabTemporary(int width, int height, bool hdr) {
    return g_GrabServices->GetTemporary(width, height, 2, hdr ? 9 : 7);
}

// A shader's "Offset" units are a float in its text; the device takes whole units, and a value
// past an int's range (or not a number) would not convert.
int32_t DepthBiasUnits(float units) {
    // std::min(limit, units) returns limit when units is not a number, so without this test such a
    // value would become the largest bias instead of 0.
    if (std::isnan(units)) {
        return 0;
    }
    const float limit = 2147483520.0f;  // the largest float below 2^31
    // The clamp comes before the cast, which then drops the fraction: 1.9 gives 1, and 3000000000
    // gives 2147483520.
    return static_cast<int32_t>(std::max(-limit, std::min(limit, units)));
}

}  // namespace

const char* GetLightModeName(int lightMode) {
    return lightMode >= 0 && lightMode < kLightModeCount ? kLightModeNames[lightMode] : nullptr;
}

void SetGrabPassServices(GrabPassServices* services) { g_GrabServices = services; }

void SetGlobalFogModeFunction(GlobalFogModeFunction function) { g_GlobalFogMode = function; }

// Gives the textures back while the services are still set, then clears the records. Clearing the
// named list is also what lets the next pass of each name copy the screen again. With no services
// the pointers are only dropped.
void ReleaseGrabTextures() {
    if (g_GrabServices != nullptr) {
        if (g_DefaultGrabTexture != nullptr) g_GrabServices->ReleaseTemporary(g_DefaultGrabTexture);
        for (const auto& named : g_NamedGrabTextures) {
            if (named.second != nullptr) g_GrabServices->ReleaseTemporary(named.second);
        }
    }
    ForgetGrabTextures();
}

// Drops the pointers without giving the textures back; ReleaseGrabTextures is the call that does
// both.
void ForgetGrabTextures() {
    g_DefaultGrabTexture = nullptr;
    g_NamedGrabTextures.clear();
}

Pass::Pass(int kind) : m_Kind(kind) {}

Pass::~Pass() {
    // Passes may outlive the device at shutdown; the set is then a plain record.
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    if (device != nullptr) {
        device->DeleteTextureStages(m_TextureStageSet);
    } else {
        delete m_TextureStageSet;
    }
    // Gives up the reference that RegisterProgram took for each slot it filled.
    for (Program*& program : m_State.programs) {
        if (program != nullptr) program->Release();
        program = nullptr;
    }
}

// The caller owns the returned pass. Ids are appended to propertyIDs without repeats, so one list
// can be passed through many passes to gather what a whole shader refers to.
Pass* Pass::CreateFromParsed(const ParserPass& parsed, ShaderErrorList& errors, std::vector<int32_t>& propertyIDs) {
    Pass* pass = new Pass(kNormal);
    const ParserShaderState& in = parsed.state;
    ShaderState& state = pass->m_State;
    state.alphaReference = CopyFloat(in.alphaReference, propertyIDs);
    state.shininess = CopyFloat(in.shininess, propertyIDs);
    state.lighting = in.lighting;
    state.alphaToMask = in.alphaToMask;
    state.color = CopyVector(in.color, propertyIDs);
    state.diffuse = CopyVector(in.materialDiffuse, propertyIDs);
    state.ambient = CopyVector(in.materialAmbient, propertyIDs);
    state.specular = CopyVector(in.materialSpecular, propertyIDs);
    state.emission = CopyVector(in.materialEmission, propertyIDs);
    state.separateSpecular = in.separateSpecular;
    state.fogStart = CopyFloat(in.fogStart, propertyIDs);
    state.fogEnd = CopyFloat(in.fogEnd, propertyIDs);
    state.fogDensity = CopyFloat(in.fogDensity, propertyIDs);
    state.fogColor = CopyVector(in.fogColor, propertyIDs);
    state.fogMode = in.fogMode;
    state.colorMaterial = in.colorMaterial;

    // Depth, raster and blend settings are plain numbers in the parsed state, so their device
    // objects can be made once here and only be set in Apply.
    GfxDevice* device = CurrentGraphicsDevice();
    GfxDepthState depth;
    depth.depthWrite = in.depthWrite;
    depth.depthFunc = in.depthTest;
    state.depthState = device->CreateDepthState(depth);
    GfxRasterState raster;
    raster.cullMode = in.cull;
    raster.depthBias = DepthBiasUnits(in.offsetUnits);
    raster.slopeScaledDepthBias = in.offsetFactor;
    state.rasterState = device->CreateRasterState(raster);
    GfxBlendState blend;
    blend.srcBlend = in.sourceBlend;
    blend.dstBlend = in.destinationBlend;
    blend.srcBlendAlpha = in.sourceBlendAlpha;
    blend.dstBlendAlpha = in.destinationBlendAlpha;
    blend.blendOp = in.blendOperation;
    blend.blendOpAlpha = in.blendOperationAlpha;
    blend.renderTargetWriteMask = in.colorMask;
    blend.alphaTest = in.alphaTest;
    blend.alphaToMask = in.alphaToMask ? 1 : 0;
    state.blendState = device->CreateBlendState(blend);

    pass->m_Channels = MakeVertexChannelBinding(in.channels);
    pass->m_Tags = in.tags;
    pass->m_Name = in.passName;

    for (int slot = 0; slot < kProgramSlotCount; ++slot) {
        if (!parsed.programs[slot]) continue;
        Program* program = Program::CreateFromParsed(*parsed.programs[slot], errors);
        pass->m_ProgramChannels |= RegisterProgram(state, slot, program);
        // RegisterProgram has retained the program if it kept it, so this drops only the reference
        // held since creation. A program that the device cannot run was not retained, and the pass
        // keeps no pointer to it.
        program->Release();
    }

    for (const ParserTextureStage& parsedStage : parsed.stages) {
        TextureStage stage;
        stage.texture = parsedStage.texture;
        stage.matrix = parsedStage.matrix;
        AddPropertyID(propertyIDs, parsedStage.matrix);
        stage.colorCombiner = parsedStage.colorCombiner;
        stage.alphaCombiner = parsedStage.alphaCombiner;
        stage.hasConstantColor = parsedStage.hasConstantColor;
        if (parsedStage.hasConstantColor) stage.constantColor = CopyVector(parsedStage.constantColor, propertyIDs);
        pass->m_Stages.push_back(stage);
    }
    return pass;
}

Pass* Pass::CreateGrabPass(const ParserGrabPass& parsed) {
    Pass* pass = new Pass(kGrab);
    pass->m_Name = parsed.name;
    pass->m_Tags = parsed.tags;
    // -1 selects the shared default texture, which is grabbed anew at each Apply; a named texture
    // is grabbed once and then reused.
    pass->m_GrabTextureName =
        parsed.textureName.empty() ? -1 : ShaderPropertyName::CreateFromString(parsed.textureName);
    return pass;
}

// Puts a program in its slot, takes a reference for the pass and returns the mesh channels the
// program reads. The slot must be empty, since a pointer already there would be overwritten
// without a release. An unsupported program adds no channels and sets the flag that makes
// IsStateSupported refuse the pass.
uint32_t Pass::RegisterProgram(ShaderState& state, int slot, Program* program) {
    if (program == nullptr) return 0;
    if (!program->IsSupported()) {
        state.hasUnsupportedProgram = true;
        return 0;
    }
    state.programs[slot] = program;
    program->Retain();
    return program->GetChannelsMask();
}

int Pass::GetTag(int tagID) const {
    ParserTagMap::const_iterator found = m_Tags.find(tagID);
    return found != m_Tags.end() ? found->second : -1;
}

bool Pass::HasTagValue(int tagID, int valueA, int valueB) const {
    int value = GetTag(tagID);
    // The test against -1 keeps an untagged pass from matching a caller that passes -1 as one of
    // the values.
    return value != -1 && (value == valueA || value == valueB);
}

bool Pass::UsesShadowKeywords() const {
    for (Program* program : m_State.programs) {
        if (program != nullptr && program->UsesShadowKeywords()) return true;
    }
    return false;
}

// Without a LIGHTMODE tag the lighting switch decides between vertex and always. With a tag the
// switch no longer counts, and an unknown name is reported and treated as always. The mode goes
// into the upper half of m_Flags and the soft-vegetation option into bit 0: "ForwardBase" is entry
// 4 and gives 0x40000, or 0x40001 with the option.
int Pass::ComputeLightMode() {
    int lightMode = m_State.lighting ? kLightModeVertex : kLightModeAlways;
    int value = GetTag(GetShaderTagID("LIGHTMODE"));
    if (value != -1) {
        std::string name = ParserState::UpperCase(GetShaderTagName(value));
        lightMode = kLightModeAlways;
        const char* const* found = std::find(kLightModeNames, kLightModeNames + kLightModeCount, name);
        if (found != kLightModeNames + kLightModeCount) {
            lightMode = static_cast<int>(found - kLightModeNames);
        } else {
            ErrorString("Invalid lightMode: " + GetShaderTagName(value));
        }
    }
    uint32_t softVegetation = 0;
    int options = GetTag(GetShaderTagID("REQUIREOPTIONS"));
    // The option is looked for as a substring, so it is also found in a value that lists several
    // options.
    if (options != -1 &&
        ParserState::UpperCase(GetShaderTagName(options)).find("SOFTVEGETATION") != std::string::npos) {
        softVegetation = 1;
    }
    m_Flags = static_cast<uint32_t>(lightMode) << 16 | softVegetation;
    return lightMode;
}

bool Pass::IsStateSupported(const ShaderState& state) {
    if (state.hasUnsupportedProgram) return false;
    const DeviceCapabilities& caps = GetDeviceCaps();
    const GfxBlendState& blend = state.blendState->sourceState;
    // A source factor taken from the source colour, or a destination factor taken from the
    // destination colour, multiplies a colour by itself, which needs its own capability.
    const bool colorFactors = blend.srcBlend == kBlendSrcColor || blend.srcBlend == kBlendOneMinusSrcColor ||
                              blend.dstBlend == kBlendDstColor || blend.dstBlend == kBlendOneMinusDstColor;
    if (colorFactors && !caps.hasBlendSquare) return false;
    // Without separate alpha blending the device has one set of factors and one operation, so the
    // alpha settings must equal the colour settings in all three.
    const bool sameAlpha = blend.srcBlend == blend.srcBlendAlpha && blend.dstBlend == blend.dstBlendAlpha &&
                           blend.blendOp == blend.blendOpAlpha;
    if (!caps.hasSeparateAlphaBlend && !sameAlpha) return false;
    // Any operation other than add, for colour or for alpha, requires the min/max capability.
    return caps.hasBlendMinMax || (blend.blendOp == kBlendOpAdd && blend.blendOpAlpha == kBlendOpAdd);
}

// Not a plain query: the first successful call creates the texture-stage set from the given sheet,
// and later calls reuse that set and ignore their sheet. A failed creation leaves the pointer
// null, so the next call tries again. On a device without fixed function the pass needs both a
// vertex and a fragment program.
bool Pass::IsSupported(const PropertySheet* sheet) {
    const DeviceCapabilities& caps = GetDeviceCaps();
    if (m_Kind == kGrab) return caps.hasRenderToTexture;
    const bool hasBothPrograms =
        m_State.programs[kProgramSlotVertex] != nullptr && m_State.programs[kProgramSlotFragment] != nullptr;
    if (!(caps.hasFixedFunction || hasBothPrograms) || !IsStateSupported(m_State)) return false;
    if (m_TextureStageSet != nullptr) return true;
    // True when the vertex colour may come from lighting, a vertex program, the mesh's colour
    // channel or colour material, and not just from the pass's single colour.
    const bool vertexLighting = m_State.lighting || m_State.programs[kProgramSlotVertex] != nullptr ||
                                (m_Channels.IsTargetBound(kTargetColor) &&
                                 m_Channels.GetSource(kTargetColor) == kShaderChannelColor) ||
                                m_State.colorMaterial != 0;
    m_TextureStageSet = CurrentGraphicsDevice()->CreateTextureStages(
        static_cast<int>(m_Stages.size()), m_Stages.data(), sheet, vertexLighting, m_State.separateSpecular);
    return m_TextureStageSet != nullptr;
}

// Binds what one texture unit needs when the shader names no channels itself. Sphere map and the
// two cube modes compute their coordinates from the normal.
void Pass::BindDefaultChannelsForTexGen(int stage, int texGenMode) {
    switch (texGenMode) {
        case kTexGenSphereMap:
        case kTexGenCubeReflect:
        case kTexGenCubeNormal:
            m_Channels.Bind(kShaderChannelNormal, kTargetNormal);
            break;
        // Object-linear coordinates come from the position, which ComputeChannels has already
        // bound.
        case kTexGenObject:
            break;
        // The -1 that callers start with ends here too, so a unit with no known mode reads the
        // first texture coordinates: stage 2 binds them to target 7.
        default:
            m_Channels.Bind(kShaderChannelTexCoord0, kTargetFirstTexCoord + stage);
            break;
    }
}

// Completes m_Channels and returns the mask of mesh channels that the pass's programs and its own
// bindings read. Bindings given in the shader are completed, while an empty set is filled from
// lighting, colour material and the textures. Because the result is stored in m_Channels, a second
// call finds bindings present and no longer looks at the texture generation modes.
uint32_t Pass::ComputeChannels(const PropertySheet* sheet) {
    Program* vertexProgram = m_State.programs[kProgramSlotVertex];
    Program* fragmentProgram = m_State.programs[kProgramSlotFragment];
    if (m_Channels.GetTargetMap() != 0) {
        if (vertexProgram != nullptr) {
            // The catch-all slot serves fixed-function texture units only, so a vertex program has
            // no use for it.
            m_Channels.Unbind(kTargetAllTexCoords);
        } else {
            if (m_Channels.IsTargetBound(kTargetAllTexCoords)) {
                int source = m_Channels.GetSource(kTargetAllTexCoords);
                for (size_t i = 0; i < m_Stages.size(); ++i) {
                    TexEnv* env = sheet != nullptr ? sheet->FindTexEnv(m_Stages[i].texture) : nullptr;
                    // Only units that take coordinates from the mesh receive the catch-all source.
                    // With source 3 and two stages, the second using a sphere map, target 5 is
                    // bound to 3 and target 6 stays unbound.
                    if (env != nullptr && env->GetTexGenMode() == kTexGenDisabled) {
                        m_Channels.Bind(source, kTargetFirstTexCoord + static_cast<int>(i));
                    }
                }
                m_Channels.Unbind(kTargetAllTexCoords);
            }
            // Fixed-function vertex processing cannot work without positions, so they are bound
            // even if the shader's own bindings leave them out.
            m_Channels.Bind(kShaderChannelVertex, kTargetVertex);
        }
    } else {
        m_Channels.Bind(kShaderChannelVertex, kTargetVertex);
        if (m_State.lighting) m_Channels.Bind(kShaderChannelNormal, kTargetNormal);
        if (m_State.colorMaterial != 0) m_Channels.Bind(kShaderChannelColor, kTargetColor);
        for (size_t i = 0; i < m_Stages.size(); ++i) {
            int dimension = -1, texGen = -1;
            GetTextureDimensionAndTexGen(sheet, m_Stages[i].texture, &dimension, &texGen);
            BindDefaultChannelsForTexGen(static_cast<int>(i), texGen);
        }
        // With a fragment program alone, fixed-function vertex processing still supplies its
        // coordinates. All sub-programs are counted because the one to run is chosen only when the
        // pass is applied.
        if (fragmentProgram != nullptr && vertexProgram == nullptr) {
            for (size_t s = 0; s < fragmentProgram->GetSubProgramCount(); ++s) {
                const auto& textures = fragmentProgram->GetSubProgram(s)->GetParams(0).GetTextureParams();
                for (size_t i = 0; i < textures.size(); ++i) {
                    int dimension = -1, texGen = -1;
                    GetTextureDimensionAndTexGen(sheet, textures[i].nameID, &dimension, &texGen);
                    BindDefaultChannelsForTexGen(static_cast<int>(i), texGen);
                }
            }
        }
    }
    return m_ProgramChannels | m_Channels.GetSourceMap();
}

// Returns the channels of the chosen vertex sub-program, or null when there is none, in which case
// Apply falls back on the pass's own bindings.
const VertexChannelBinding* Pass::ApplyPassState(const ShaderState& state, const PropertySheet* sheet) {
    GfxDevice* device = CurrentGraphicsDevice();
    const int fogMode = state.fogMode == -1 ? GlobalFogMode() : state.fogMode;
    if (fogMode != kFogDisabled) {
        device->EnableFogFromProperties(fogMode, state.fogStart, state.fogEnd, state.fogDensity, state.fogColor,
                                        sheet);
    } else {
        device->DisableFog();
    }
    SubProgram* vertex = SelectedSubProgram(state.programs[kProgramSlotVertex]);
    SubProgram* fragment = SelectedSubProgram(state.programs[kProgramSlotFragment]);
    // Empty slots are passed as null, so this call also tells the device when the pass has no
    // program for a stage.
    device->BindGpuProgram(GpuProgramOf(vertex), GpuProgramOf(fragment), sheet);
    device->SetFixedLighting(state.lighting, state.separateSpecular, state.colorMaterial);
    if (state.lighting || state.programs[kProgramSlotVertex] != nullptr) {
        device->SetMaterialFromProperties(state.ambient, state.diffuse, state.specular, state.emission,
                                          state.shininess, sheet);
    }
    device->SetColorFromProperty(state.color, sheet);
    // The alpha test is part of the blend state, but its reference value may be a property, so it
    // is passed alongside and looked up through the sheet.
    device->SetBlendStateFromProperty(state.blendState, state.alphaReference, sheet);
    device->SetDepthState(state.depthState);
    device->SetRasterState(state.rasterState);
    return vertex != nullptr ? &vertex->GetChannels() : nullptr;
}

// The result points into the pass or its sub-program and is not the caller's to free. It is null
// for a grab pass, which sets up nothing to draw with.
const VertexChannelBinding* Pass::Apply(const PropertySheet* sheet) {
    if (m_Kind == kGrab) return ApplyGrab();
    const VertexChannelBinding* channels = ApplyPassState(m_State, sheet);
    GfxDevice* device = CurrentGraphicsDevice();
    // ApplyPassState has to run first, because it binds the programs this test asks about. Texture
    // stages are set only when no GPU program is bound.
    if (!device->IsGpuProgramBound() && m_TextureStageSet != nullptr) {
        device->SetTextureStages(m_TextureStageSet, sheet);
    }
    return channels != nullptr ? channels : &m_Channels;
}

// Copies the current camera's area of the screen to a texture and publishes it as a global shader
// property. Returns null on every path, whether or not a grab took place.
const VertexChannelBinding* Pass::ApplyGrab() {
    float rect[4];
    bool hdr = false;
    Matrix4x4f projection;
    if (g_GrabServices == nullptr || !g_GrabServices->GetCurrentCamera(rect, &hdr, &projection)) return nullptr;
    int width = 0, height = 0;
    if (!g_GrabServices->GetActiveRenderTextureSize(&width, &height)) {
        // With no active render texture the size comes from the camera rectangle, rounded to the
        // nearest pixel: 799.6 becomes 800.
        width = static_cast<int>(rect[2] + 0.5f);
        height = static_cast<int>(rect[3] + 0.5f);
    }
    GrabTexture* texture = nullptr;
    bool grab = true;
    if (m_GrabTextureName == -1) {
        // The default texture is replaced at each grab, so the previous one goes back first and
        // can be handed out again.
        if (g_DefaultGrabTexture != nullptr) g_GrabServices->ReleaseTemporary(g_DefaultGrabTexture);
        g_DefaultGrabTexture = texture = GetGrabTemporary(width, height, hdr);
    } else {
        auto found = std::find_if(g_NamedGrabTextures.begin(), g_NamedGrabTextures.end(),
                                  [this](const std::pair<int32_t, GrabTexture*>& entry) {
                                      return entry.first == m_GrabTextureName && entry.second != nullptr;
                                  });
        if (found != g_NamedGrabTextures.end()) {
            texture = found->second;
            grab = false;
        } else {
            texture = GetGrabTemporary(width, height, hdr);
            // The entry is added even if no texture was obtained. The search above skips null
            // entries, so a later Apply tries again.
            g_NamedGrabTextures.push_back(std::make_pair(m_GrabTextureName, texture));
        }
    }
    if (texture == nullptr) return nullptr;
    if (grab) {
        g_GrabServices->GrabPixels(texture, static_cast<int>(rect[0]), static_cast<int>(rect[1]),
                                   static_cast<int>(rect[2]), static_cast<int>(rect[3]));
    }
    const int32_t defaultName = ShaderPropertyName::Create("_GrabTexture");
    // Done for a reused texture as well, so that the matrix set below follows the current camera's
    // projection.
    TexEnv* env = g_GrabServices->SetGlobalShaderProperty(texture, m_GrabTextureName == -1 ? defaultName
                                                                                          : m_GrabTextureName);
    if (env != nullptr) {
        Matrix4x4f scale;
        for (float& value : scale.m_Data) value = 0.0f;
        // Maps clip space, -1 to 1, onto texture space, 0 to 1, by halving and then adding a half.
        // Elements 12 to 14 hold the offset; it is scaled by w, so the result is right after the
        // perspective divide.
        scale.m_Data[0] = 0.5f;
        // Where texture rows start at the top, y is flipped: a clip y of 1 gives -0.5 + 0.5 = 0,
        // while with OpenGL coordinates it gives 1.
        scale.m_Data[5] = CurrentGraphicsDevice()->UsesOpenGLTextureCoords() ? 0.5f : -0.5f;
        scale.m_Data[10] = 0.5f;
        scale.m_Data[12] = scale.m_Data[13] = scale.m_Data[14] = 0.5f;
        scale.m_Data[15] = 1.0f;
        Matrix4x4f product;
        MultiplyMatrices4x4(&scale, &projection, &product);
        env->SetMatrix(product);
        // Eye-linear generation supplies eye-space positions, which the matrix above takes through
        // the projection to the matching point of the grabbed image.
        env->SetTexGenMode(kTexGenEyeLinear);
    }
    return nullptr;
}

}  // namespace Lumeloom
