#pragma once

#include "External/lumeloom/Library/ParseTree.h"
#include "External/lumeloom/Library/PropertyValues.h"
#include "External/lumeloom/Library/TextureStage.h"
#include "External/lumeloom/Library/ThreadSharedObject.h"
#include "External/lumeloom/Library/VertexChannelBinding.h"
#include "Runtime/GfxDevice/GfxDevice.h"

#include <cstdint>
#include <string>
#include <vector>

class ShaderErrorList;

namespace Lumeloom {

class Program;
class PropertySheet;
class TexEnv;

enum LightMode {
    kLightModeAlways = 0,
    kLightModeVertex,
    kLightModeVertexLM,
    kLightModeVertexLMRGBM,
    kLightModeForwardBase,
    kLightModeForwardAdd,
    kLightModePrepassBase,
    kLightModePrepassFinal,
    kLightModeShadowCaster,
    kLightModeShadowCollector,
    kLightModeCount
};

// "ALWAYS" ... "SHADOWCOLLECTOR"; null outside the table.
const char* GetLightModeName(int lightMode);

// The runtime state block of a normal pass: device state objects made once, the values
// resolved against the material's sheet at every draw, and the programs.
struct ShaderState {
    BlendStateObject* blendState = nullptr;
    DepthStateObject* depthState = nullptr;
    RasterStateObject* rasterState = nullptr;
    FloatVal alphaReference = MakeLiteralFloat(0.0f);
    FloatVal shininess = MakeLiteralFloat(0.0f);
    bool lighting = false;
    bool alphaToMask = false;
    VectorVal color = MakeLiteralVector(0, 0, 0, 1);
    VectorVal diffuse = MakeLiteralVector(0, 0, 0, 1);
    VectorVal ambient = MakeLiteralVector(0, 0, 0, 1);
    VectorVal specular = MakeLiteralVector(0, 0, 0, 1);
    VectorVal emission = MakeLiteralVector(0, 0, 0, 1);
    bool separateSpecular = false;
    FloatVal fogStart = MakeLiteralFloat(0.0f);
    FloatVal fogEnd = MakeLiteralFloat(0.0f);
    FloatVal fogDensity = MakeLiteralFloat(0.0f);
    VectorVal fogColor = MakeLiteralVector(0, 0, 0, 0);
    int32_t fogMode = -1;  // -1 follows the global fog mode
    int32_t colorMaterial = 0;
    Program* programs[kProgramSlotCount] = {nullptr, nullptr, nullptr};
    bool hasUnsupportedProgram = false;
};

// What a grab pass needs of the camera being rendered and of the render textures; the camera
// and render-texture modules install it. Without it a grab pass draws nothing.
struct GrabTexture;
class GrabPassServices {
public:
    virtual ~GrabPassServices() = default;
    // False when no camera is being rendered.
    virtual bool GetCurrentCamera(float pixelRect[4], bool* hdr, Matrix4x4f* projection) = 0;
    // False when rendering to the screen.
    virtual bool GetActiveRenderTextureSize(int* width, int* height) = 0;
    virtual GrabTexture* GetTemporary(int width, int height, int depthFormat, int colorFormat) = 0;
    virtual void ReleaseTemporary(GrabTexture* texture) = 0;
    // Copies the rectangle of the current target into the texture.
    virtual void GrabPixels(GrabTexture* texture, int left, int bottom, int width, int height) = 0;
    // Sets bilinear filtering, makes the texture the global texture of the property and
    // answers the environment it is bound through.
    virtual TexEnv* SetGlobalShaderProperty(GrabTexture* texture, int32_t propertyID) = 0;
};
void SetGrabPassServices(GrabPassServices* services);
// The render settings' fog mode while fog is on, else 0; the render settings install it.
typedef int (*GlobalFogModeFunction)();
void SetGlobalFogModeFunction(GlobalFogModeFunction function);

// Gives every grabbed texture back to the render textures' pool; after each camera.
void ReleaseGrabTextures();
// Empties the grab cache without releasing, when all temporary textures went at once.
void ForgetGrabTextures();

// One draw's worth of shader state, or a grab of the screen into a texture that later
// passes sample. Shared by reference between sub-shaders.
class Pass : public ThreadSharedObject {
public:
    enum Kind { kNormal = 0, kGrab = 2 };

    explicit Pass(int kind);
    ~Pass() override;

    static Pass* CreateFromParsed(const ParserPass& parsed, ShaderErrorList& errors,
                                  std::vector<int32_t>& propertyIDs);
    static Pass* CreateGrabPass(const ParserGrabPass& parsed);

    // Sets everything for one draw; the channel binding the mesh must feed, or null when
    // nothing is to be drawn (a grab pass).
    const VertexChannelBinding* Apply(const PropertySheet* sheet);
    static const VertexChannelBinding* ApplyPassState(const ShaderState& state, const PropertySheet* sheet);
    bool IsSupported(const PropertySheet* sheet);
    static bool IsStateSupported(const ShaderState& state);
    uint32_t ComputeChannels(const PropertySheet* sheet);
    int ComputeLightMode();
    bool HasTagValue(int tagID, int valueA, int valueB) const;
    // The program's channels when it is supported and kept, else 0.
    static uint32_t RegisterProgram(ShaderState& state, int slot, Program* program);

    int GetKind() const { return m_Kind; }
    const std::string& GetName() const { return m_Name; }
    const ParserTagMap& GetTags() const { return m_Tags; }
    // -1 when the pass has no such tag.
    int GetTag(int tagID) const;
    int GetLightMode() const { return static_cast<int>(m_Flags >> 16); }
    bool RequiresSoftVegetation() const { return (m_Flags & 1u) != 0; }
    const ShaderState& GetState() const { return m_State; }
    const VertexChannelBinding& GetChannels() const { return m_Channels; }
    const std::vector<TextureStage>& GetStages() const { return m_Stages; }
    int32_t GetGrabTextureName() const { return m_GrabTextureName; }
    bool UsesShadowKeywords() const;

private:
    const VertexChannelBinding* ApplyGrab();
    void BindDefaultChannelsForTexGen(int stage, int texGenMode);

    ShaderState m_State;
    VertexChannelBinding m_Channels;
    uint32_t m_ProgramChannels = 0;
    std::string m_Name;
    int m_Kind;
    std::vector<TextureStage> m_Stages;
    TextureCombinersHandle m_TextureStageSet = nullptr;
    uint32_t m_Flags = 0;
    ParserTagMap m_Tags;
    int32_t m_GrabTextureName = -1;
};

}  // namespace Lumeloom
