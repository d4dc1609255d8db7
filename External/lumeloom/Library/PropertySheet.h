#pragma once

#include "External/lumeloom/Library/PropertyValues.h"
#include "External/lumeloom/Library/TexEnv.h"
#include "External/lumeloom/Library/ThreadSharedObject.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>

class BuiltinShaderParamValues;
class Texture;

namespace Lumeloom {

// Where a looked-up value came from.
enum PropertySource {
    kPropertyFromSheet = 0,
    kPropertyFromGlobalSheet = 1,
    kPropertyFromBuiltin = 2,
    kPropertyNone = 3,
    kPropertyFromDefault = 4,
};

// The texture of one property with its scale-and-offset ("_ST") and texel-size
// ("_TexelSize") vectors, which live in the same sheet or in the device's built-ins; `builtins`
// is the device's built-ins they were looked up in, since a sheet can outlive a device.
struct TextureProperty {
    TexEnv* env = nullptr;
    float* scaleOffset = nullptr;
    float* texelSize = nullptr;
    const BuiltinShaderParamValues* builtins = nullptr;
};

// The values shaders read by property id: floats, vectors (colours too), matrices and
// textures. Materials own one each; shaders keep one of defaults; one is global.
class PropertySheet : public ThreadSharedObject {
public:
    typedef std::map<int32_t, float> Floats;
    typedef std::map<int32_t, Vector4f> Vectors;
    typedef std::map<int32_t, Matrix4x4f> Matrices;
    typedef std::map<int32_t, TextureProperty> Textures;
    typedef std::set<int32_t> ColorProperties;

    PropertySheet() = default;
    // The owner is not copied; every texture environment is copied into one of its own.
    PropertySheet(const PropertySheet& source);
    ~PropertySheet() override;
    PropertySheet& operator=(const PropertySheet&) = delete;

    void SetFloat(int32_t id, float value) { m_Floats[id] = value; }
    void SetVector(int32_t id, float x, float y, float z, float w) { m_Vectors[id] = Vector4f(x, y, z, w); }
    // Stored as given: no colour-space conversion here.
    void SetColor(int32_t id, const float rgba[4]) { SetVector(id, rgba[0], rgba[1], rgba[2], rgba[3]); }
    void SetVectorComponent(int32_t id, int index, float value);
    void SetMatrix(int32_t id, const Matrix4x4f& matrix) { m_Matrices[id] = matrix; }
    void AddColorProperty(int32_t id) { m_ColorProperties.insert(id); }
    bool IsColorProperty(int32_t id) const { return m_ColorProperties.count(id) != 0; }

    bool HasProperty(int32_t id) const;
    // The sheet's own value or the fixed default; no fallback to the global sheet.
    const float& GetFloat(int32_t id) const;
    const float* GetVector(int32_t id) const;
    const Matrix4x4f* FindMatrix(int32_t id) const;
    TextureProperty* FindTextureProperty(int32_t id);
    const TextureProperty* FindTextureProperty(int32_t id) const;
    TexEnv* FindTexEnv(int32_t id) const;
    TextureProperty& GetOrCreateTextureProperty(int32_t id);
    // The shader build's texture property: an environment copied from the declaration,
    // in place of any the id had.
    TextureProperty& AddDeclaredTextureProperty(int32_t id, const TexEnv& declaration);

    TexEnv* SetTexture(int32_t id, Texture* texture);
    void SetTextureWithPlacement(int32_t id, Texture* texture, float scaleX, float scaleY, float offsetX,
                                 float offsetY, float centreX, float centreY, float rotationDegrees);
    void SetTextureScale(int32_t id, float x, float y);
    void SetTextureOffset(int32_t id, float x, float y);
    void SetTextureRotation(int32_t id, float degrees);
    void SetTextureRotationCentre(int32_t id, float x, float y);
    // 0 scale x, 1 scale y, 2 offset x, 3 offset y.
    void SetTexturePlacementComponent(int32_t id, int index, float value);

    // Floats and vectors of `a` blended towards `b`; what `b` lacks counts as zero.
    void LerpFrom(const PropertySheet& a, const PropertySheet& b, float t);
    size_t GetMemoryUsage() const;

    // The material whose properties-changed flag texture changes set; none by default.
    typedef void (*ChangeCallback)(void* owner);
    void SetOwner(void* owner, ChangeCallback onChange) {
        m_Owner = owner;
        m_OnChange = onChange;
    }
    void* GetOwner() const { return m_Owner; }
    void NotifyOwnerOfChange();

    const Floats& GetFloats() const { return m_Floats; }
    const Vectors& GetVectors() const { return m_Vectors; }
    const Matrices& GetMatrices() const { return m_Matrices; }
    const Textures& GetTextures() const { return m_Textures; }
    const ColorProperties& GetColorProperties() const { return m_ColorProperties; }

private:
    TextureProperty& InsertTextureProperty(int32_t id, TexEnv* env);
    void EnsureAuxiliaryVectors(int32_t id, TextureProperty& property);
    float* EnsureAuxiliaryVector(int32_t id, const char* suffix, const Vector4f& initial);
    void BindTexture(int32_t id, TextureProperty& property, Texture* texture);
    void UpdateScaleOffset(const TextureProperty& property);
    void UpdateTexelSize(const TextureProperty& property, Texture* texture);
    void ResetUnboundTexture(int32_t id, TextureProperty& property);

    Floats m_Floats;
    Vectors m_Vectors;
    Matrices m_Matrices;
    Textures m_Textures;
    ColorProperties m_ColorProperties;
    void* m_Owner = nullptr;
    ChangeCallback m_OnChange = nullptr;
};

// Values for every shader, set by the global setters; created by InitializeRuntime.
extern PropertySheet* g_GlobalProperties;

// The lookup chain: the given sheet, the global sheet, the device's built-in values, then
// fixed defaults; a lookup never fails. A tagged id is served from the built-ins only by
// the look-up of its own kind.
const float* GetFloatPropertyValue(const PropertySheet* sheet, int32_t id, int* source);
const float* GetVectorPropertyValue(const PropertySheet* sheet, int32_t id, int* source);
const Matrix4x4f* GetMatrixPropertyValue(const PropertySheet* sheet, int32_t id, int* source);
// Never null: the default environment of the wanted dimension stands in.
TexEnv* GetTexEnvForProperty(const PropertySheet* sheet, int32_t id, int wantedDimension, int* source);
// -1 and -1 when no environment serves the id.
void GetTextureDimensionAndTexGen(const PropertySheet* sheet, int32_t id, int* dimension, int* texGenMode);
float ResolveFloatProperty(const FloatVal& value, const PropertySheet* sheet);
Vector4f ResolveVectorProperty(const VectorVal& value, const PropertySheet* sheet);

// The device's built-in environment of a texture-tagged id; null for any other id.
TexEnv* FindBuiltinTexEnv(int32_t id);
// One of the six default environments, by dimension 0..5.
TexEnv* GetDefaultTexEnv(int dimension);
int GetMaximumShaderLOD();
void SetMaximumShaderLOD(int lod);

void InitializeRuntime();
void CleanupRuntime();

}  // namespace Lumeloom
