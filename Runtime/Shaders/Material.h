/*
 * Declares an object that holds its property values twice: as saved properties, which Transfer
 * stores together with the shader reference, and as a runtime sheet, which is not stored and may
 * be absent. Value lookups that go through the sheet are non-const because they may have to build
 * it first. Code that edits the sheet directly should take it from GetPropertySheetForChange, so
 * that the next SetPass sees the change flag. Through ShaderMaterialUser the material can be
 * linked to its shader, and that interface exposes ReleasePassCaches and the queue word.
 */
#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Shaders/OrvexPropertySheet.h"
#include "Runtime/Shaders/Shader.h"

#include <cstdint>
#include <string>
#include <type_traits>

class Texture;
namespace Lumeloom {
class PropertySheet;
class VertexChannelBinding;
}

// The asset that pairs a shader with the values of its properties: stored by name in
// files, built on demand into the runtime property sheet the shader's passes read.
class Material : public NamedObject, public ShaderMaterialUser {
public:
    // Top bit of the queue word, set when the queue was chosen explicitly. Queue numbers therefore
    // have to fit in the lower 31 bits.
    static constexpr uint32_t kCustomQueueBit = 0x80000000u;

    Material(MemoryLabel label, ObjectCreationMode mode);
    ~Material() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 21; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;
    void Reset() override;
    int GetRuntimeMemorySize() const override;

    static Material* GetDefaultMaterial();
    static Material* CreateForShader(Shader* shader, int hideFlags);
    static Material* CreateCopy(const Material& source, int hideFlags);
    static Material* CreateWithShaderText(const char* text, int hideFlags);
    // The owner's own copy of the shared material; `owner` may be null.
    static Material* GetOrCreateInstance(Material* shared, Object* owner, bool quiet);
    // The empty object an instance starts from: a material of this material's own kind.
    virtual Material* CreateInstanceObject() const;

    // Drops the sheet, marks the properties changed and unlinks from the shader; the next
    // GetPropertySheet restores the sheet and the link.
    void ClearPropertySheet();
    PPtr<Shader> GetShaderPPtr() const { return m_Shader; }
    Lumeloom::PropertySheet* GetPropertySheet();
    // Setting the change flag is part of the call, so use GetPropertySheet for plain reads.
    Lumeloom::PropertySheet* GetPropertySheetForChange();
    void RebuildPropertySheet();
    bool HasPropertySheet() const { return m_Properties != nullptr; }
    bool ArePropertiesChanged() const { return m_PropertiesChanged; }

    void SetFloat(int32_t id, float value);
    void SetColor(int32_t id, const ColorRGBAFloat& color);
    void SetColorComponent(int32_t id, int index, float value);
    void SetTexture(int32_t id, Texture* texture);
    void SetTextureScale(int32_t id, const Vector2f& scale);
    void SetTextureOffset(int32_t id, const Vector2f& offset);
    void SetTexturePivot(int32_t id, const Vector2f& pivot);
    void SetTextureRotation(int32_t id, float degrees);
    void SetTextureScaleOffsetComponent(int32_t id, int index, float value);
    void SetMatrix(int32_t id, const Matrix4x4f& matrix);

    float GetFloat(int32_t id);
    ColorRGBAFloat GetColor(int32_t id);
    Matrix4x4f GetMatrix(int32_t id);
    Texture* GetTexture(int32_t id) const;
    Vector2f GetTextureScale(int32_t id);
    Vector2f GetTextureOffset(int32_t id);
    Vector2f GetTexturePivot(int32_t id);
    float GetTextureRotation(int32_t id);
    bool HasProperty(int32_t id);

    // The material's shader, or the default shader when it has none.
    Shader* GetShader() const;
    void SetShader(Shader* shader);
    void CopyPropertiesFromMaterial(Material& other);
    void ReleasePassCaches() override;
    int GetPassCount() const;
    const Lumeloom::VertexChannelBinding* SetPass(int pass, int subShader = 0);
    const Lumeloom::VertexChannelBinding* SetPassOfShader(int pass, Shader* shader, int subShader = 0);
    const Lumeloom::VertexChannelBinding* ApplyShadowCasterPass();
    std::string GetTag(const std::string& tag, bool firstSubShaderOnly, const std::string& defaultValue) const;
    const std::string* GetShaderDependency(const std::string& name) const;
    int GetRenderQueue();
    // A queue chosen explicitly, kept when the shader changes.
    void SetCustomRenderQueue(int queue) { m_RenderQueueWord = static_cast<uint32_t>(queue) | kCustomQueueBit; }
    uint32_t& RenderQueueWord() override { return m_RenderQueueWord; }
    InstanceID GetInstanceOwner() const { return m_InstanceOwner; }

    const OrvexPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
    // Edits made here do not reach a sheet that is already built; ClearPropertySheet or
    // RebuildPropertySheet brings them in.
    OrvexPropertySheet& GetSavedProperties() { return m_SavedProperties; }

private:
    static Material* CreateRuntime(int hideFlags);
    void RefreshQueueFrom(const Shader& shader);
    void ReleaseSheet();

    // May be empty. It is kept that way rather than filled with the default shader, which
    // GetShader substitutes on the fly.
    PPtr<Shader> m_Shader;
    // Given up through its Release call; null until first needed.
    Lumeloom::PropertySheet* m_Properties = nullptr;
    // Set by changes to the sheet and consumed by SetPass through ReleasePassCaches.
    bool m_PropertiesChanged = false;
    uint32_t m_RenderQueueWord = 2000;
    // Instance id of the object this copy was made for, 0 when there is no such object.
    InstanceID m_InstanceOwner = 0;
    OrvexPropertySheet m_SavedProperties;
};

template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer) {
    // The sheet, queue word and instance owner are not stored; after loading, the sheet is rebuilt
    // from the two fields below.
    NamedObject::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Shader, "m_Shader");
    // A tolerant read of another layout keeps the saved properties it had.
    if constexpr (std::is_same<TransferFunction, SafeBinaryRead>::value) {
        if (!transfer.IsVersion(3)) return;
    }
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}
