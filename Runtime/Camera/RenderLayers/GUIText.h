/*
 * Declares the text component, whose setters only store a value: no mesh or measurement is cached,
 * so a change shows at the next draw or measurement without any invalidation. The font and
 * material are held as references that are resolved at each use, with fallbacks chosen then and
 * never written back. The serialization template stands in the header so that code using another
 * transfer type can instantiate it.
 */
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Math/Vector2.h"

#include <cstdint>
#include <string>

class Font;
class Material;
class TextMeshLayout;

// A string drawn over a camera's picture, placed by the transform in viewport units: pixel
// correct (one texel per pixel at a whole-pixel position) or scaled by the transform.
// Laid out anew into the device's dynamic buffer at every draw.
class GUIText : public GUIElement {
public:
    GUIText(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 132; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;

    // Falls back to the built-in font, so a non-null result does not mean that a font was
    // assigned.
    Font* GetFont() const;
    void SetFont(Font* font);
    // Either may be null; missing ones come from the built-in font.
    void GetFontAndMaterial(Font*& font, Material*& material);
    // The material a draw would use, after the fallbacks. It is null when no complete pair of font
    // and material can be found.
    Material* GetMaterial();
    // The text's own material, without the font's or the built-in fallbacks.
    PPtr<Material> GetMaterialPPtr() const { return m_Material; }
    void SetMaterial(Material* material);
    // Not const, because it may reset the size and style overrides. Measuring can therefore change
    // the component just as drawing can.
    void SetupLayout(TextMeshLayout& layout, Font* font);

    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    int16_t GetAnchor() const { return m_Anchor; }
    void SetAnchor(int16_t anchor) { m_Anchor = anchor; }
    int16_t GetAlignment() const { return m_Alignment; }
    void SetAlignment(int16_t alignment) { m_Alignment = alignment; }
    const Vector2f& GetPixelOffset() const { return m_PixelOffset; }
    void SetPixelOffset(const Vector2f& offset) { m_PixelOffset = offset; }
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float size) { m_TabSize = size; }
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    int GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(int style) { m_FontStyle = style; }
    bool GetPixelCorrect() const { return m_PixelCorrect; }
    void SetPixelCorrect(bool pixelCorrect) { m_PixelCorrect = pixelCorrect; }

private:
    std::string m_Text;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    // In pixels in both modes. Scaled text divides it by the camera rectangle's size.
    Vector2f m_PixelOffset;
    float m_LineSpacing = 1.0f;
    // In tab units of the font, not in characters or pixels.
    float m_TabSize = 4.0f;
    // Null stands for the built-in font, chosen at each use.
    PPtr<Font> m_Font;
    // Null stands for the font's own material, then the built-in one.
    PPtr<Material> m_Material;
    // Zero in both the size and the style means no override. Other values last only with a dynamic
    // font, as the layout setup clears them otherwise.
    int m_FontSize = 0;
    int m_FontStyle = 0;
    // Chooses between the two placements: rounded pixels that ignore the transform's scale, or
    // viewport units that follow it.
    bool m_PixelCorrect = true;
};

// The base class's data comes first, then the fields in this order. The names and the order
// describe the stored data, so changing either affects what is already saved.
template <class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer) {
    GUIElement::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text", 0x800);
    transfer.Transfer(m_Anchor, "m_Anchor", 0x800);
    transfer.Transfer(m_Alignment, "m_Alignment", 0x800);
    transfer.Transfer(m_PixelOffset, "m_PixelOffset");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
    // The bool before it takes a single byte, so padding is needed for whatever follows to start
    // aligned.
    transfer.Align();
}
