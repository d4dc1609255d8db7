/*
 * Keeps a material's property values in two stores: the saved properties, which are serialized,
 * and a runtime sheet, which shader passes read. RebuildPropertySheet creates the sheet on demand
 * by copying the shader's and applying the saved values on top, so dropping the sheet is enough to
 * make changed saved data take effect. Setters update a saved entry where one exists and then the
 * sheet, except SetMatrix, which writes the sheet alone. Value getters read the sheet, apart from
 * GetTexture. SetPass and its relatives hand the sheet to the shader, and m_PropertiesChanged
 * records edits in between.
 */
#include "Runtime/Shaders/Material.h"

#include "External/lumeloom/Library/IntShader.h"
#include "External/lumeloom/Library/Pass.h"
#include "External/lumeloom/Library/PropertySheet.h"
#include "External/lumeloom/Library/ShaderTags.h"
#include "External/lumeloom/Library/TexEnv.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/ImagePixels.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Utilities/LogAssert.h"

namespace {

Material* g_DefaultMaterial = nullptr;

// The sheet tells the material that a texture environment of it changed.
void OnSheetChanged(void* owner) { static_cast<Material*>(owner)->GetPropertySheetForChange(); }

Vector4f OwnVector(const Lumeloom::PropertySheet& sheet, int32_t id, bool* found) {
    Lumeloom::PropertySheet::Vectors::const_iterator it = sheet.GetVectors().find(id);
    *found = it != sheet.GetVectors().end();
    return *found ? it->second : Vector4f(0, 0, 0, 0);
}

}  // namespace

IMPLEMENT_OBJECT_SERIALIZE(Material)

void Material::RegisterClass() { RegisterClassOf<Material>(NamedObject::GetClassIDStatic(), "Material", false); }

Material::Material(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

Material::~Material() {
    ReleaseSheet();
    ReleasePassCaches();
    Unlink();
    // Without this, GetDefaultMaterial would go on returning a destroyed object.
    if (g_DefaultMaterial == this) g_DefaultMaterial = nullptr;
}

void Material::ReleaseSheet() {
    if (m_Properties == nullptr) return;
    // The callback is cleared first so that a sheet still alive after Release cannot call into
    // this material.
    m_Properties->SetOwner(nullptr, nullptr);
    m_Properties->Release();
    m_Properties = nullptr;
}

// Loading replaces the saved values, so a sheet built earlier is stale; the next GetPropertySheet
// builds a new one.
void Material::WakeAfterLoad(int) { ClearPropertySheet(); }

void Material::Reset() {
    NamedObject::Reset();
    ClearPropertySheet();
    m_SavedProperties.Clear();
    Shader* shader = GetShader();
    if (shader != nullptr && shader->GetRuntimeShader() != nullptr) {
        // The defaults must be in the saved properties before the rebuild below, which applies
        // them to the new sheet.
        m_SavedProperties.AddShaderDefaults(*shader->GetRuntimeShader()->GetDefaultProperties());
    }
    RebuildPropertySheet();
}

int Material::GetRuntimeMemorySize() const {
    return static_cast<int>(sizeof(Material) + (m_Properties != nullptr ? m_Properties->GetMemoryUsage() : 0));
}

void Material::ClearPropertySheet() {
    ReleaseSheet();
    m_PropertiesChanged = true;
    Unlink();
}

Material* Material::CreateRuntime(int hideFlags) {
    Material* material = CreateObjectAtRuntime<Material>(4);
    material->SetHideFlags(hideFlags);
    return material;
}

Material* Material::GetDefaultMaterial() {
    if (g_DefaultMaterial == nullptr) g_DefaultMaterial = CreateRuntime(13);
    return g_DefaultMaterial;
}

Material* Material::CreateForShader(Shader* shader, int hideFlags) {
    Material* material = CreateRuntime(hideFlags);
    if (shader != nullptr) {
        material->SetName(shader->GetName());
        material->m_Shader = PPtr<Shader>(shader);
        if (shader->GetRuntimeShader() != nullptr) {
            material->m_SavedProperties.AddShaderDefaults(*shader->GetRuntimeShader()->GetDefaultProperties());
        }
    }
    material->RebuildPropertySheet();
    return material;
}

// Carries over saved values but not the source's sheet, so a matrix set on the source does not
// reach the copy.
Material* Material::CreateCopy(const Material& source, int hideFlags) {
    Material* material = CreateRuntime(hideFlags);
    material->SetName(source.NamedObject::GetName());
    material->m_Shader = source.m_Shader;
    material->m_SavedProperties.MergeMissingFrom(source.m_SavedProperties);
    material->RebuildPropertySheet();
    return material;
}

Material* Material::CreateWithShaderText(const char* text, int hideFlags) {
    void* memory = NewWithLabel(sizeof(Shader), kMemBaseObject, __FILE__, __LINE__);
    Shader* shader = new (memory) Shader(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateRuntimeInstanceId(shader);
    shader->Reset();
    shader->SetHideFlags(hideFlags);
    shader->SetScript(text != nullptr ? text : "");
    shader->WakeAfterLoad(4);
    return CreateForShader(shader, hideFlags);
}

Material* Material::CreateInstanceObject() const { return CreateObjectAtRuntime<Material>(4); }

Material* Material::GetOrCreateInstance(Material* shared, Object* owner, bool quiet) {
    if (shared == nullptr) shared = GetBuiltinResource<Material>("Default-Diffuse.mat");
    if (shared == nullptr) return nullptr;
    const InstanceID ownerID = owner != nullptr ? owner->GetInstanceID() : 0;
    // A material already made for this owner is returned as is, so repeated calls do not pile up
    // copies. Say the owner's id is 42: a shared asset with owner 0 is copied and marked 42, and
    // passing that copy back returns it. A null owner counts as 0 and so gets an ordinary shared
    // material back uncopied.
    if (shared->m_InstanceOwner == ownerID) return shared;
    if (!quiet && !IsPlayerRunning()) {
        ErrorString("Instantiating material due to calling renderer.material during edit mode. This will leak "
                    "materials into the scene. You most likely want to use renderer.sharedMaterial instead.");
    }
    Material* copy = shared->CreateInstanceObject();
    copy->SetName((std::string(shared->NamedObject::GetName()) + " (Instance)").c_str());
    copy->m_Shader = shared->m_Shader;
    copy->m_InstanceOwner = ownerID;
    // Copying the live sheet keeps values that have no saved entry, such as matrices. If the
    // shared material has no sheet, the copy builds its own from the saved properties on first
    // use.
    if (shared->m_Properties != nullptr) {
        copy->ReleaseSheet();
        copy->m_Properties = new Lumeloom::PropertySheet(*shared->m_Properties);
        copy->m_Properties->SetOwner(copy, OnSheetChanged);
    }
    copy->m_RenderQueueWord = shared->m_RenderQueueWord;
    copy->m_SavedProperties = shared->m_SavedProperties;
    Shader* shader = copy->m_Shader.Resolve();
    // The sheet was copied rather than rebuilt, so the link that RebuildPropertySheet would add
    // has to be made here.
    if (shader != nullptr) shader->AddMaterialUser(*copy);
    return copy;
}

Shader* Material::GetShader() const {
    Shader* shader = m_Shader.Resolve();
    return shader != nullptr ? shader : Shader::GetDefault();
}

// A custom queue wins over the shader's. With a shader queue of 3000 the word becomes 3000, but
// after SetCustomRenderQueue(2500) it is 0x800009C4 and stays that way.
void Material::RefreshQueueFrom(const Shader& shader) {
    if ((m_RenderQueueWord & kCustomQueueBit) != 0 || shader.GetRuntimeShader() == nullptr) return;
    m_RenderQueueWord = static_cast<uint32_t>(shader.GetRuntimeShader()->GetRenderQueue());
}

void Material::RebuildPropertySheet() {
    ReleaseSheet();
    Shader* shader = GetShader();
    RefreshQueueFrom(*shader);
    m_Properties = shader->CreatePropertySheetCopy();
    // m_Properties is set before the callback is attached, so a change reported while the saved
    // values are applied finds this sheet instead of starting another rebuild.
    m_Properties->SetOwner(this, OnSheetChanged);
    m_SavedProperties.ApplyToPropertySheet(*m_Properties);
    // The link goes to the material's own shader; a material that falls back to the default shader
    // is not registered there.
    Shader* own = m_Shader.Resolve();
    if (own != nullptr) own->AddMaterialUser(*this);
}

Lumeloom::PropertySheet* Material::GetPropertySheet() {
    if (m_Properties == nullptr) RebuildPropertySheet();
    return m_Properties;
}

Lumeloom::PropertySheet* Material::GetPropertySheetForChange() {
    m_PropertiesChanged = true;
    return GetPropertySheet();
}

// An id without a saved entry changes in the sheet alone, so the value is gone after the next
// rebuild. The other setters that look up a saved entry work the same way.
void Material::SetFloat(int32_t id, float value) {
    if (float* stored = m_SavedProperties.FindFloat(id)) *stored = value;
    GetPropertySheetForChange()->SetFloat(id, value);
}

void Material::SetColor(int32_t id, const ColorRGBAFloat& color) {
    // The saved color keeps the value as given, while the sheet gets it in the active color space
    // if it treats the id as a color. In linear space 0.5 is saved as 0.5 and reaches the sheet as
    // about 0.21; plain vectors go through unconverted.
    if (ColorRGBAFloat* stored = m_SavedProperties.FindColor(id)) *stored = color;
    Lumeloom::PropertySheet* sheet = GetPropertySheetForChange();
    const ColorRGBAFloat value = sheet->IsColorProperty(id) ? GammaToActiveColorSpace(color) : color;
    const float rgba[4] = {value.r, value.g, value.b, value.a};
    sheet->SetColor(id, rgba);
}

void Material::SetColorComponent(int32_t id, int index, float value) {
    if (index < 0 || index > 3) return;
    if (ColorRGBAFloat* stored = m_SavedProperties.FindColor(id)) (&stored->r)[index] = value;
    Lumeloom::PropertySheet* sheet = GetPropertySheetForChange();
    // Index 3 is alpha, which is not gamma-encoded and so passes unconverted.
    const bool convert = index < 3 && sheet->IsColorProperty(id);
    sheet->SetVectorComponent(id, index, convert ? GammaToActiveColorSpaceValue(value) : value);
}

void Material::SetTexture(int32_t id, Texture* texture) {
    if (OrvexTexEnv* stored = m_SavedProperties.FindTexEnv(id)) stored->m_Texture = PPtr<Texture>(texture);
    GetPropertySheetForChange()->SetTexture(id, texture);
}

void Material::SetTextureScale(int32_t id, const Vector2f& scale) {
    if (OrvexTexEnv* stored = m_SavedProperties.FindTexEnv(id)) stored->m_Scale = scale;
    GetPropertySheetForChange()->SetTextureScale(id, scale.x, scale.y);
}

void Material::SetTextureOffset(int32_t id, const Vector2f& offset) {
    if (OrvexTexEnv* stored = m_SavedProperties.FindTexEnv(id)) stored->m_Offset = offset;
    GetPropertySheetForChange()->SetTextureOffset(id, offset.x, offset.y);
}

void Material::SetTexturePivot(int32_t id, const Vector2f& pivot) {
    if (OrvexTexEnv* stored = m_SavedProperties.FindTexEnv(id)) stored->pivot = pivot;
    GetPropertySheetForChange()->SetTextureRotationCentre(id, pivot.x, pivot.y);
}

void Material::SetTextureRotation(int32_t id, float degrees) {
    if (OrvexTexEnv* stored = m_SavedProperties.FindTexEnv(id)) stored->rotation = degrees;
    GetPropertySheetForChange()->SetTextureRotation(id, degrees);
}

void Material::SetTextureScaleOffsetComponent(int32_t id, int index, float value) {
    if (index < 0 || index > 3) return;
    if (OrvexTexEnv* stored = m_SavedProperties.FindTexEnv(id)) {
        // Indices 0 and 1 are the scale, 2 and 3 the offset, so index 2 writes the x offset.
        float* fields[4] = {&stored->m_Scale.x, &stored->m_Scale.y, &stored->m_Offset.x, &stored->m_Offset.y};
        *fields[index] = value;
    }
    GetPropertySheetForChange()->SetTexturePlacementComponent(id, index, value);
}

// Matrices live in the sheet alone and do not survive a rebuild, for example after
// ClearPropertySheet.
void Material::SetMatrix(int32_t id, const Matrix4x4f& matrix) { GetPropertySheetForChange()->SetMatrix(id, matrix); }

float Material::GetFloat(int32_t id) {
    const Lumeloom::PropertySheet::Floats& floats = GetPropertySheet()->GetFloats();
    Lumeloom::PropertySheet::Floats::const_iterator found = floats.find(id);
    return found != floats.end() ? found->second : 0.0f;
}

ColorRGBAFloat Material::GetColor(int32_t id) {
    Lumeloom::PropertySheet* sheet = GetPropertySheet();
    bool found = false;
    const Vector4f v = OwnVector(*sheet, id, &found);
    // Undoes SetColor's conversion so that callers read back gamma values; alpha is passed
    // through.
    if (found && sheet->IsColorProperty(id) && GetActiveColorSpace() == kLinearColorSpace) {
        return ColorRGBAFloat(LinearToGammaSpace(v.x), LinearToGammaSpace(v.y), LinearToGammaSpace(v.z), v.w);
    }
    return ColorRGBAFloat(v.x, v.y, v.z, v.w);
}

Matrix4x4f Material::GetMatrix(int32_t id) {
    const Matrix4x4f* matrix = GetPropertySheet()->FindMatrix(id);
    return matrix != nullptr ? *matrix : Matrix4x4f::identity;
}

// Reads the saved reference, so it neither builds a sheet nor sees a texture that was set for an
// id without a saved entry.
Texture* Material::GetTexture(int32_t id) const {
    const OrvexTexEnv* stored = m_SavedProperties.FindTexEnv(id);
    return stored != nullptr ? stored->m_Texture.Resolve() : nullptr;
}

Vector2f Material::GetTextureScale(int32_t id) {
    const Lumeloom::TexEnv* env = GetPropertySheet()->FindTexEnv(id);
    return env != nullptr ? Vector2f(env->GetScaleX(), env->GetScaleY()) : Vector2f(1.0f, 1.0f);
}

Vector2f Material::GetTextureOffset(int32_t id) {
    const Lumeloom::TexEnv* env = GetPropertySheet()->FindTexEnv(id);
    return env != nullptr ? Vector2f(env->GetOffsetX(), env->GetOffsetY()) : Vector2f(0.0f, 0.0f);
}

Vector2f Material::GetTexturePivot(int32_t id) {
    const Lumeloom::TexEnv* env = GetPropertySheet()->FindTexEnv(id);
    return env != nullptr ? Vector2f(env->GetRotationCentreX(), env->GetRotationCentreY()) : Vector2f(0.0f, 0.0f);
}

float Material::GetTextureRotation(int32_t id) {
    const Lumeloom::TexEnv* env = GetPropertySheet()->FindTexEnv(id);
    return env != nullptr ? env->GetRotation() : 0.0f;
}

bool Material::HasProperty(int32_t id) { return GetPropertySheet()->HasProperty(id); }

void Material::SetShader(Shader* shader) {
    Unlink();
    if (shader == nullptr) {
        m_Shader = PPtr<Shader>();
        RefreshQueueFrom(*Shader::GetDefault());
        return;
    }
    m_Shader = PPtr<Shader>(shader);
    if (shader->GetRuntimeShader() != nullptr) {
        m_SavedProperties.AddShaderDefaults(*shader->GetRuntimeShader()->GetDefaultProperties());
    }
    RebuildPropertySheet();
    ReleasePassCaches();
}

// The shader stays this material's own even though the sheet is a copy of the other's, and the
// queue follows the own shader. The other material is not const because its sheet may have to be
// built first.
void Material::CopyPropertiesFromMaterial(Material& other) {
    m_SavedProperties = other.m_SavedProperties;
    ReleaseSheet();
    m_Properties = new Lumeloom::PropertySheet(*other.GetPropertySheet());
    m_Properties->SetOwner(this, OnSheetChanged);
    m_PropertiesChanged = true;
    RefreshQueueFrom(*GetShader());
}

// No per-pass data is cached for materials here; the release only consumes the flag.
void Material::ReleasePassCaches() { m_PropertiesChanged = false; }

int Material::GetPassCount() const {
    const Lumeloom::IntShader* runtime = GetShader()->GetRuntimeShader();
    return runtime != nullptr && runtime->GetSubShaderCount() > 0 ? runtime->GetSubShader(0).GetValidPassCount() : 0;
}

const Lumeloom::VertexChannelBinding* Material::SetPass(int pass, int subShader) {
    Shader* shader = GetShader();
    if (m_PropertiesChanged) ReleasePassCaches();
    // ApplyPass takes the subshader first, the reverse of this method's parameters.
    return shader->ApplyPass(subShader, pass, GetPropertySheet());
}

const Lumeloom::VertexChannelBinding* Material::SetPassOfShader(int pass, Shader* shader, int subShader) {
    if (shader == nullptr) return nullptr;
    // Going through SetPass consumes the change flag; another shader's pass uses this material's
    // values and leaves the flag for later.
    if (shader == m_Shader.Resolve()) return SetPass(pass, subShader);
    return shader->ApplyPass(subShader, pass, GetPropertySheet());
}

const Lumeloom::VertexChannelBinding* Material::ApplyShadowCasterPass() {
    Shader* shader = GetShader();
    // A shader without a shadow caster pass borrows the default shader's, fed with this material's
    // values.
    if (shader->GetShadowCasterPass() == nullptr) shader = Shader::GetDefault();
    return shader->ApplyShadowCasterPass(GetPropertySheet());
}

std::string Material::GetTag(const std::string& tag, bool firstSubShaderOnly, const std::string& defaultValue) const {
    // Uses m_Shader rather than GetShader, so a material without a shader yields defaultValue and
    // not a tag of the default shader.
    Shader* shader = m_Shader.Resolve();
    if (shader == nullptr || shader->GetRuntimeShader() == nullptr) return defaultValue;
    const int value = shader->GetRuntimeShader()->GetTag(Lumeloom::GetShaderTagID(tag), firstSubShaderOnly);
    return value != -1 ? Lumeloom::GetShaderTagName(value) : defaultValue;
}

const std::string* Material::GetShaderDependency(const std::string& name) const {
    Shader* shader = m_Shader.Resolve();
    if (shader == nullptr || shader->GetRuntimeShader() == nullptr) return nullptr;
    return shader->GetRuntimeShader()->GetDependency(name);
}

int Material::GetRenderQueue() {
    // Building the sheet refreshes the queue word from the shader; without this call a material
    // that has no sheet yet could report an outdated queue. The mask then strips the custom flag,
    // so 0x800009C4 gives 2500.
    GetPropertySheet();
    return static_cast<int>(m_RenderQueueWord & ~kCustomQueueBit);
}
