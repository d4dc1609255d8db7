/*
 * Stores a material's floats, vectors, matrices and textures by property id and resolves ids to
 * values at draw time. Lookups go from the device's built-in parameters to the given sheet, then
 * to the global sheet, and end at a shared default, reporting which source answered. Each texture
 * property owns a TexEnv and points at two companion vectors, "_ST" and "_TexelSize", which live
 * either in the sheet's own vectors or in the device's built-ins; the texture setters write
 * through those pointers. The global sheet and the default environments exist between
 * InitializeRuntime and CleanupRuntime.
 */
#include "External/lumeloom/Library/PropertySheet.h"

#include "External/lumeloom/Library/ShaderTags.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/LogAssert.h"

#include <climits>
#include <cstdio>
#include <string>

namespace Lumeloom {

// Null before InitializeRuntime and after CleanupRuntime, so the lookups below test it before use.
PropertySheet* g_GlobalProperties = nullptr;

namespace {

const char kSourceUnit[] = "External/lumeloom/Library/properties";
const int kDimensionCount = 6;
// Laid out as UpdateScaleOffset writes it: scale in x and y, offset in z and w.
const Vector4f kDefaultScaleOffset(1.0f, 1.0f, 0.0f, 0.0f);
const Vector4f kDefaultTexelSize(1.0f, 1.0f, 1.0f, 1.0f);

// The getters hand out the addresses of these defaults, so they need static storage and must stay
// constant.
const float kDefaultFloat = 0.0f;
const float kDefaultVector[4] = {0.0f, 0.0f, 0.0f, 0.0f};
const Matrix4x4f kDefaultMatrix;

// Indexed by texture dimension; the slots are null until InitializeRuntime fills them.
TexEnv* gDefaultTexEnvs[kDimensionCount] = {};
int gMaximumShaderLOD = INT_MAX;
bool gRuntimeInitialized = false;

// Overwrites the four floats in place, so whoever holds the pointer sees the new values.
void WriteVector(float* target, const Vector4f& value) {
    for (int i = 0; i < 4; ++i) {
        target[i] = value[i];
    }
}

// Asked anew at each use because the device can change or be absent; null means there are no
// built-ins to read.
BuiltinShaderParamValues* BuiltinValues() {
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    return device != nullptr ? &device->GetBuiltinParamValues() : nullptr;
}

// The built-in vector or matrix an id names, when it is tagged with that kind and in range.
bool BuiltinIndex(int32_t id, uint32_t tag, int count, int* index) {
    // The uninitialized id is ruled out first, so it is not taken apart into tag and index.
    if (id == ShaderPropertyName::kNotInitialized || ShaderPropertyName::Tag(id) != tag) {
        return false;
    }
    *index = ShaderPropertyName::Index(id);
    // The device test belongs to the answer: callers dereference BuiltinValues() without a check
    // once this returns true.
    return *index < count && BuiltinValues() != nullptr;
}

// The entry of the sheet, else of the global sheet; null (source: default) in neither.
template <class Map>
const typename Map::mapped_type* FindInSheets(const PropertySheet* sheet, int32_t id,
                                             const Map& (PropertySheet::*getMap)() const, int* source) {
    // The order is the precedence: an entry in the given sheet hides one with the same id in the
    // global sheet.
    const PropertySheet* sheets[2] = {sheet, g_GlobalProperties};
    for (int i = 0; i < 2; ++i) {
        if (sheets[i] == nullptr) {
            continue;
        }
        const Map& map = (sheets[i]->*getMap)();
        typename Map::const_iterator found = map.find(id);
        if (found != map.end()) {
            *source = i == 0 ? kPropertyFromSheet : kPropertyFromGlobalSheet;
            return &found->second;
        }
    }
    *source = kPropertyFromDefault;
    return nullptr;
}

// An environment without a texture in use counts as missing, which lets GetTexEnvForProperty move
// on to its next candidate.
bool IsUsable(const TexEnv* env, int wantedDimension) {
    return env != nullptr && env->GetTextureIDInUse() != 0 &&
           (wantedDimension == kTexDimAny || env->GetDimension() == wantedDimension);
}

}  // namespace

// Values are copied, but each TexEnv is cloned, since both sheets delete their own. The vectors
// are copied before the loop runs, so the companion vectors found there already hold the source's
// values. The owner and its change callback are not in the list and are not taken over.
PropertySheet::PropertySheet(const PropertySheet& source)
    : ThreadSharedObject(),
      m_Floats(source.m_Floats),
      m_Vectors(source.m_Vectors),
      m_Matrices(source.m_Matrices),
      m_ColorProperties(source.m_ColorProperties) {
    for (const Textures::value_type& entry : source.m_Textures) {
        TexEnv* env = new TexEnv(*entry.second.env);
        TextureProperty& property = InsertTextureProperty(entry.first, env);
        // Vectors looked up in another device's built-ins are gone with it; the sheet's own are
        // in the vectors copied above.
        if (entry.second.builtins == BuiltinValues()) {
            WriteVector(property.scaleOffset, Vector4f(entry.second.scaleOffset[0], entry.second.scaleOffset[1],
                                                       entry.second.scaleOffset[2], entry.second.scaleOffset[3]));
            WriteVector(property.texelSize, Vector4f(entry.second.texelSize[0], entry.second.texelSize[1],
                                                     entry.second.texelSize[2], entry.second.texelSize[3]));
        }
        // A copy that keeps following its texture's UV scale must write its own "_ST".
        if (entry.second.env->GetScaleOffsetTarget() != nullptr) {
            env->SetScaleOffsetTarget(property.scaleOffset);
        }
    }
}

// Only the environments are deleted. The companion pointers refer to the sheet's own vectors or to
// the device's built-ins, and are not owned through the property.
PropertySheet::~PropertySheet() {
    for (Textures::value_type& entry : m_Textures) {
        delete entry.second.env;
    }
}

void PropertySheet::SetVectorComponent(int32_t id, int index, float value) {
    // Checked before the lookup, because m_Vectors[id] would otherwise create an entry even for a
    // rejected index.
    if (index < 0 || index > 3) {
        ErrorString("Vector component index out of range");
        return;
    }
    m_Vectors[id][index] = value;
}

// Looks at this sheet's own entries only; a built-in or global value under the same id does not
// count.
bool PropertySheet::HasProperty(int32_t id) const {
    return m_Floats.count(id) != 0 || m_Vectors.count(id) != 0 || m_Matrices.count(id) != 0 ||
           m_Textures.count(id) != 0;
}

// A missing id yields a reference to the shared zero, so the result can be read without a check
// but does not tell whether the property exists.
const float& PropertySheet::GetFloat(int32_t id) const {
    Floats::const_iterator found = m_Floats.find(id);
    return found != m_Floats.end() ? found->second : kDefaultFloat;
}

// Returns the address of x as an array of four, which relies on the vector's components lying next
// to each other.
const float* PropertySheet::GetVector(int32_t id) const {
    Vectors::const_iterator found = m_Vectors.find(id);
    return found != m_Vectors.end() ? &found->second.x : kDefaultVector;
}

// Unlike the float and vector getters, this answers null for a missing id, so callers must check.
const Matrix4x4f* PropertySheet::FindMatrix(int32_t id) const {
    Matrices::const_iterator found = m_Matrices.find(id);
    return found != m_Matrices.end() ? &found->second : nullptr;
}

TextureProperty* PropertySheet::FindTextureProperty(int32_t id) {
    Textures::iterator found = m_Textures.find(id);
    return found != m_Textures.end() ? &found->second : nullptr;
}

const TextureProperty* PropertySheet::FindTextureProperty(int32_t id) const {
    Textures::const_iterator found = m_Textures.find(id);
    return found != m_Textures.end() ? &found->second : nullptr;
}

TexEnv* PropertySheet::FindTexEnv(int32_t id) const {
    const TextureProperty* property = FindTextureProperty(id);
    return property != nullptr ? property->env : nullptr;
}

TextureProperty& PropertySheet::GetOrCreateTextureProperty(int32_t id) {
    TextureProperty* found = FindTextureProperty(id);
    if (found != nullptr) {
        return *found;
    }
    return InsertTextureProperty(id, new TexEnv());
}

// The old environment is deleted before the new one is built, so the declaration must not be the
// one this property already holds. The entry itself stays in the map and keeps its companion
// vectors.
TextureProperty& PropertySheet::AddDeclaredTextureProperty(int32_t id, const TexEnv& declaration) {
    TextureProperty* existing = FindTextureProperty(id);
    if (existing != nullptr) {
        delete existing->env;
        existing->env = nullptr;
    }
    return InsertTextureProperty(id, new TexEnv(declaration));
}

// Takes ownership of env. An environment already in the entry is overwritten, not deleted, so the
// caller has to dispose of it first, as AddDeclaredTextureProperty does.
TextureProperty& PropertySheet::InsertTextureProperty(int32_t id, TexEnv* env) {
    env->SetOwnerSheet(this);
    TextureProperty& property = m_Textures[id];
    property.env = env;
    EnsureAuxiliaryVectors(id, property);
    return property;
}

// Fills in whichever companion pointer is null, so that the writers can use both unchecked. After
// a device change both are resolved again; a vector stored in the sheet is then found by name with
// its value intact.
void PropertySheet::EnsureAuxiliaryVectors(int32_t id, TextureProperty& property) {
    // Looked up again once the device changed: the old one's built-ins may be freed.
    const BuiltinShaderParamValues* builtins = BuiltinValues();
    if (property.builtins != builtins) {
        property.scaleOffset = nullptr;
        property.texelSize = nullptr;
        property.builtins = builtins;
    }
    if (property.scaleOffset == nullptr) {
        property.scaleOffset = EnsureAuxiliaryVector(id, "_ST", kDefaultScaleOffset);
    }
    if (property.texelSize == nullptr) {
        property.texelSize = EnsureAuxiliaryVector(id, "_TexelSize", kDefaultTexelSize);
    }
}

// For "_MainTex" and "_ST" the vector is named "_MainTex_ST". A built-in of that name wins and
// keeps its current value, so initial is used only for a new entry in the sheet.
float* PropertySheet::EnsureAuxiliaryVector(int32_t id, const char* suffix, const Vector4f& initial) {
    std::string name = std::string(ShaderPropertyName::GetName(id)) + suffix;
    int32_t builtinIndex = -1;
    BuiltinShaderParamValues* builtins = BuiltinValues();
    if (builtins != nullptr && FindBuiltinVectorParam(name.c_str(), &builtinIndex)) {
        return &builtins->GetWritableVectorParam(builtinIndex).x;
    }
    int32_t vectorID = ShaderPropertyName::Create(name.c_str());
    // Insert leaves an existing entry alone, so a "_ST" value set earlier as a plain vector
    // survives. The address is kept in the texture property, so the map must not move its elements
    // when it grows.
    return &m_Vectors.insert(Vectors::value_type(vectorID, initial)).first->second.x;
}

// A null texture unbinds and resets the companion vectors, while the property and its environment
// remain and are still returned.
TexEnv* PropertySheet::SetTexture(int32_t id, Texture* texture) {
    TextureProperty& property = GetOrCreateTextureProperty(id);
    if (texture == nullptr) {
        ResetUnboundTexture(id, property);
        return property.env;
    }
    BindTexture(id, property, texture);
    UpdateScaleOffset(property);
    UpdateTexelSize(property, texture);
    return property.env;
}

void PropertySheet::SetTextureWithPlacement(int32_t id, Texture* texture, float scaleX, float scaleY,
                                            float offsetX, float offsetY, float centreX, float centreY,
                                            float rotationDegrees) {
    TextureProperty& property = GetOrCreateTextureProperty(id);
    // With no texture the placement arguments are ignored.
    if (texture == nullptr) {
        ResetUnboundTexture(id, property);
        return;
    }
    BindTexture(id, property, texture);
    property.env->SetOffset(offsetX, offsetY);
    property.env->SetScale(scaleX, scaleY);
    property.env->SetRotationCentre(centreX, centreY);
    property.env->SetRotation(rotationDegrees);
    // Comes after the placement setters because it computes "_ST" from the environment's current
    // scale and offset.
    UpdateScaleOffset(property);
    UpdateTexelSize(property, texture);
}

// Puts the companion vectors back to their defaults without calling the environment's scale and
// offset setters; binding a texture later computes "_ST" from the environment again.
void PropertySheet::ResetUnboundTexture(int32_t id, TextureProperty& property) {
    EnsureAuxiliaryVectors(id, property);
    property.env->SetTexture(0, kTexDimNone, nullptr, nullptr);
    WriteVector(property.scaleOffset, kDefaultScaleOffset);
    WriteVector(property.texelSize, kDefaultTexelSize);
}

void PropertySheet::BindTexture(int32_t id, TextureProperty& property, Texture* texture) {
    // Must come first, since property.scaleOffset is handed to the environment below and may be
    // null or belong to a former device.
    EnsureAuxiliaryVectors(id, property);
    TexEnv& env = *property.env;
    env.SetTexture(texture->GetTextureID(), texture->GetDimension(), texture, property.scaleOffset);
    int declared = env.GetDeclaredDimension();
    // A mismatch is only reported: the texture has been bound already and stays bound.
    // GetTexEnvForProperty then passes over it when a draw asks for the declared dimension.
    if (declared == kTexDimAny || texture->GetDimension() == declared) {
        return;
    }
    char message[256];
    std::snprintf(message, sizeof(message),
                  "Error assigning %s texture to %s texture property '%s': Dimensions must match",
                  TexEnv::GetDimensionName(texture->GetDimension()), TexEnv::GetDimensionName(declared),
                  ShaderPropertyName::GetName(id));
    LogDebugMessage(message, 0, kSourceUnit, __LINE__, kError);
}

// Multiplies the property's scale by the environment's UV scale and passes the offset through:
// scale 2 with UV scale 0.5 and offset 0.25 gives 1 and 0.25 for that axis.
void PropertySheet::UpdateScaleOffset(const TextureProperty& property) {
    const TexEnv& env = *property.env;
    WriteVector(property.scaleOffset, Vector4f(env.GetScaleX() * env.GetUVScaleX(),
                                               env.GetScaleY() * env.GetUVScaleY(), env.GetOffsetX(),
                                               env.GetOffsetY()));
}

// The first two components hold the texel size, the last two the texture's GL width and height.
void PropertySheet::UpdateTexelSize(const TextureProperty& property, Texture* texture) {
    WriteVector(property.texelSize,
                Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                         static_cast<float>(texture->GetGLWidth()), static_cast<float>(texture->GetGLHeight())));
}

void PropertySheet::SetTextureScale(int32_t id, float x, float y) {
    TextureProperty& property = GetOrCreateTextureProperty(id);
    property.env->SetScale(x, y);
    UpdateScaleOffset(property);
}

void PropertySheet::SetTextureOffset(int32_t id, float x, float y) {
    TextureProperty& property = GetOrCreateTextureProperty(id);
    property.env->SetOffset(x, y);
    UpdateScaleOffset(property);
}

// No UpdateScaleOffset here or for the centre below: "_ST" carries scale and offset only, so
// rotation does not change it.
void PropertySheet::SetTextureRotation(int32_t id, float degrees) {
    GetOrCreateTextureProperty(id).env->SetRotation(degrees);
}

void PropertySheet::SetTextureRotationCentre(int32_t id, float x, float y) {
    GetOrCreateTextureProperty(id).env->SetRotationCentre(x, y);
}

// The index may select a scale or offset component, so "_ST" is rewritten whichever one was set.
void PropertySheet::SetTexturePlacementComponent(int32_t id, int index, float value) {
    TextureProperty& property = GetOrCreateTextureProperty(id);
    property.env->SetPlacementComponent(index, value);
    UpdateScaleOffset(property);
}

// Walks the entries of a only. An id missing from b blends towards zero, so 4 at t = 0.25 becomes
// 3, while an id found only in b is skipped. Matrices and textures are left alone, and t is not
// clamped.
void PropertySheet::LerpFrom(const PropertySheet& a, const PropertySheet& b, float t) {
    for (const Floats::value_type& entry : a.m_Floats) {
        SetFloat(entry.first, (1.0f - t) * entry.second + t * b.GetFloat(entry.first));
    }
    for (const Vectors::value_type& entry : a.m_Vectors) {
        const float* other = b.GetVector(entry.first);
        float blended[4];
        for (int i = 0; i < 4; ++i) {
            blended[i] = (1.0f - t) * entry.second[i] + t * other[i];
        }
        SetColor(entry.first, blended);
    }
}

// An estimate from fixed sizes per entry: 2 matrices and 3 vectors add 136 + 60 = 196 bytes. The
// TexEnv objects behind the textures are not added.
size_t PropertySheet::GetMemoryUsage() const {
    return sizeof(PropertySheet) + 68 * m_Matrices.size() + 20 * m_Vectors.size() + 16 * m_Textures.size() +
           8 * (m_Floats.size() + m_ColorProperties.size());
}

// Does nothing unless both the owner and the callback are set.
void PropertySheet::NotifyOwnerOfChange() {
    if (m_Owner != nullptr && m_OnChange != nullptr) {
        m_OnChange(m_Owner);
    }
}

// A built-in id is answered by the device before any sheet is consulted; without a device, the
// same id falls through to the sheets. The result points into its source's storage or at the
// shared zero vector, is not null and must not be freed.
const float* GetVectorPropertyValue(const PropertySheet* sheet, int32_t id, int* source) {
    int index = -1;
    if (id == ShaderPropertyName::kNotInitialized) {
        *source = kPropertyNone;
        return kDefaultVector;
    }
    if (BuiltinIndex(id, ShaderPropertyName::kBuiltinVectorTag, kShaderVecCount, &index)) {
        *source = kPropertyFromBuiltin;
        return &BuiltinValues()->GetVectorParam(index).x;
    }
    const Vector4f* found = FindInSheets(sheet, id, &PropertySheet::GetVectors, source);
    return found != nullptr ? &found->x : kDefaultVector;
}

const float* GetFloatPropertyValue(const PropertySheet* sheet, int32_t id, int* source) {
    int index = -1;
    if (id == ShaderPropertyName::kNotInitialized) {
        *source = kPropertyNone;
        return &kDefaultFloat;
    }
    // Built-in floats are looked up among the built-in vectors, and the value is the x component.
    if (BuiltinIndex(id, ShaderPropertyName::kBuiltinVectorTag, kShaderVecCount, &index)) {
        *source = kPropertyFromBuiltin;
        return &BuiltinValues()->GetVectorParam(index).x;
    }
    const float* found = FindInSheets(sheet, id, &PropertySheet::GetFloats, source);
    return found != nullptr ? found : &kDefaultFloat;
}

// Follows the order of the vector lookup and ends at the shared default matrix, so the result is
// not null even though FindMatrix can be.
const Matrix4x4f* GetMatrixPropertyValue(const PropertySheet* sheet, int32_t id, int* source) {
    int index = -1;
    if (id == ShaderPropertyName::kNotInitialized) {
        *source = kPropertyNone;
        return &kDefaultMatrix;
    }
    if (BuiltinIndex(id, ShaderPropertyName::kBuiltinMatrixTag, kShaderMatCount, &index)) {
        *source = kPropertyFromBuiltin;
        return &BuiltinValues()->GetMatrixParam(index);
    }
    const Matrix4x4f* found = FindInSheets(sheet, id, &PropertySheet::GetMatrices, source);
    return found != nullptr ? found : &kDefaultMatrix;
}

TexEnv* FindBuiltinTexEnv(int32_t id) {
    int index = -1;
    if (!BuiltinIndex(id, ShaderPropertyName::kBuiltinTexEnvTag, kShaderTexEnvCount, &index)) {
        return nullptr;
    }
    return &BuiltinValues()->GetWritableTexEnvParam(index);
}

// Tries the built-in, the sheet's own environment, the default texture that one names, the global
// sheet and last the default environment. Each candidate must have a texture in use and match the
// wanted dimension; the final default is returned without that test.
TexEnv* GetTexEnvForProperty(const PropertySheet* sheet, int32_t id, int wantedDimension, int* source) {
    // An out-of-range dimension such as -1 or 6 is treated as a request for any dimension.
    if (wantedDimension < 0 || wantedDimension >= kDimensionCount) {
        wantedDimension = kTexDimAny;
    }
    TexEnv* builtin = FindBuiltinTexEnv(id);
    if (IsUsable(builtin, wantedDimension)) {
        *source = kPropertyFromBuiltin;
        return builtin;
    }
    TexEnv* own = sheet != nullptr ? sheet->FindTexEnv(id) : nullptr;
    if (IsUsable(own, wantedDimension)) {
        *source = kPropertyFromSheet;
        return own;
    }
    // Reached when the sheet has the property but its texture is missing or of the wrong
    // dimension; the default named by the property then goes before a global texture of the same
    // id.
    if (own != nullptr) {
        int32_t defaultName = own->GetDefaultTextureNameID();
        TexEnv* fallback = nullptr;
        int fallbackSource = kPropertyFromBuiltin;
        // A tagged name is looked up among the device's built-ins, an untagged one in the global
        // sheet, and fallbackSource follows that choice.
        if (ShaderPropertyName::Tag(defaultName) != 0) {
            fallback = FindBuiltinTexEnv(defaultName);
        } else if (defaultName != ShaderPropertyName::kNotInitialized && g_GlobalProperties != nullptr) {
            fallback = g_GlobalProperties->FindTexEnv(defaultName);
            fallbackSource = kPropertyFromGlobalSheet;
        }
        if (IsUsable(fallback, wantedDimension)) {
            *source = fallbackSource;
            return fallback;
        }
    }
    TexEnv* global = g_GlobalProperties != nullptr ? g_GlobalProperties->FindTexEnv(id) : nullptr;
    if (IsUsable(global, wantedDimension)) {
        *source = kPropertyFromGlobalSheet;
        return global;
    }
    *source = kPropertyFromDefault;
    return GetDefaultTexEnv(wantedDimension);
}

// Takes the first environment that exists, whether or not it has a texture, so the answer can
// differ from the one GetTexEnvForProperty would bind. Both results are -1 when there is none.
void GetTextureDimensionAndTexGen(const PropertySheet* sheet, int32_t id, int* dimension, int* texGenMode) {
    const TexEnv* env = FindBuiltinTexEnv(id);
    if (env == nullptr && sheet != nullptr) {
        env = sheet->FindTexEnv(id);
    }
    if (env == nullptr && g_GlobalProperties != nullptr) {
        env = g_GlobalProperties->FindTexEnv(id);
    }
    *dimension = env != nullptr ? env->GetDimension() : -1;
    *texGenMode = env != nullptr ? env->GetTexGenMode() : -1;
}

// A value without a property id is a literal and is returned as it stands; otherwise the id is
// looked up, and a missing property gives 0.
float ResolveFloatProperty(const FloatVal& value, const PropertySheet* sheet) {
    if (value.id == ShaderPropertyName::kNotInitialized) {
        return value.val;
    }
    int source = 0;
    return *GetFloatPropertyValue(sheet, value.id, &source);
}

Vector4f ResolveVectorProperty(const VectorVal& value, const PropertySheet* sheet) {
    if (value.id != ShaderPropertyName::kNotInitialized) {
        int source = 0;
        const float* v = GetVectorPropertyValue(sheet, value.id, &source);
        return Vector4f(v[0], v[1], v[2], v[3]);
    }
    // Without an id for the whole vector, each component resolves by itself, so literals and float
    // properties can be mixed in one value.
    return Vector4f(ResolveFloatProperty(value.x, sheet), ResolveFloatProperty(value.y, sheet),
                    ResolveFloatProperty(value.z, sheet), ResolveFloatProperty(value.w, sheet));
}

// Starts the runtime on first use, which also means that a call after CleanupRuntime brings it up
// again.
TexEnv* GetDefaultTexEnv(int dimension) {
    if (!gRuntimeInitialized) {
        InitializeRuntime();
    }
    if (dimension < 0 || dimension >= kDimensionCount) {
        // kTexDimAny serves as an index here, so it must lie below kDimensionCount.
        dimension = kTexDimAny;
    }
    return gDefaultTexEnvs[dimension];
}

int GetMaximumShaderLOD() { return gMaximumShaderLOD; }

void SetMaximumShaderLOD(int lod) { gMaximumShaderLOD = lod; }

void InitializeRuntime() {
    if (gRuntimeInitialized) {
        return;
    }
    // Set before anything is created, so a nested call returns at once.
    gRuntimeInitialized = true;
    // Overwrites a limit set before initialization; SetMaximumShaderLOD has to come afterwards to
    // last.
    gMaximumShaderLOD = INT_MAX;
    g_GlobalProperties = new PropertySheet();
    for (int dimension = 0; dimension < kDimensionCount; ++dimension) {
        gDefaultTexEnvs[dimension] = new TexEnv();
        gDefaultTexEnvs[dimension]->SetDimension(dimension);
        gDefaultTexEnvs[dimension]->SetDeclaredDimension(dimension);
    }
}

void CleanupRuntime() {
    if (!gRuntimeInitialized) {
        return;
    }
    gRuntimeInitialized = false;
    if (g_GlobalProperties != nullptr) {
        // Released instead of deleted because the sheet is a shared object; clearing the pointer
        // makes later lookups skip it.
        g_GlobalProperties->Release();
        g_GlobalProperties = nullptr;
    }
    // Iterates by reference so that the slots themselves become null and no deleted environment
    // stays reachable.
    for (TexEnv*& env : gDefaultTexEnvs) {
        delete env;
        env = nullptr;
    }
    ShaderPropertyName::Cleanup();
    ClearShaderTags();
}

}  // namespace Lumeloom
