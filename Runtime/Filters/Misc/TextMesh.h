#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <cstdint>
#include <string>

class GameObject;
class Mesh;
class MeshRenderer;

// Shows a text as geometry: lays it out into a private mesh that the game object's mesh
// renderer draws, regenerated whenever a property changes.
class TextMesh : public Component {
public:
    // Hands a mesh to a mesh renderer; tests may record it instead, null restores the real one.
    typedef void (*RendererMeshFunction)(Component& meshRenderer, Mesh* mesh);
    static void SetRendererMeshFunction(RendererMeshFunction function);

    TextMesh(MemoryLabel label, ObjectCreationMode mode);
    ~TextMesh() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 102; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void WakeAfterLoad(int mode) override;

    Font* GetFont() const;
    Mesh* GetMesh();
    void ApplyToMesh();
    void OnDidAddComponent();

    // Each setter regenerates the mesh only when the value changes.
    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text);
    void SetFont(Font* font);
    // The reference as given; it resolves with its class test when read.
    void SetFont(PPtr<Font> font);
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size);
    int GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(int style);
    float GetOffsetZ() const { return m_OffsetZ; }
    void SetOffsetZ(float offset);
    int16_t GetAlignment() const { return m_Alignment; }
    void SetAlignment(int16_t alignment);
    int16_t GetAnchor() const { return m_Anchor; }
    void SetAnchor(int16_t anchor);
    float GetCharacterSize() const { return m_CharacterSize; }
    void SetCharacterSize(float size);
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing);
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float size);

    // Times the mesh was regenerated (tests and statistics).
    int GetRegenerationCount() const { return m_Regenerations; }

private:
    template <class T>
    void SetAndApply(T& field, const T& value);
    void GiveMeshToRenderer();
    void GiveFontMaterialToRenderer(MeshRenderer& renderer);

    std::string m_Text;
    float m_OffsetZ = 0.0f;
    float m_CharacterSize = 1.0f;
    float m_LineSpacing = 1.0f;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    float m_TabSize = 4.0f;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    PPtr<Font> m_Font;
    InstanceID m_Mesh = 0;
    int m_Regenerations = 0;
};

template <class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer) {
    Component::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text");
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Font, "m_Font");
}
