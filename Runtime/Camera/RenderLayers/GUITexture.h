/*
 * Declares the textured rectangle component, which keeps two kinds of state: the authored values
 * that are serialized, and a property sheet with cached texture measurements derived from them.
 * Setting the texture renews the derived state at once, and loading does the same. The inset and
 * borders are read directly at each draw, so their setters only store them.
 */
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Math/Color.h"

class Texture;
namespace Lumeloom {
class PropertySheet;
}

// A texture shown as a screen rectangle placed by the transform, with a pixel inset, a
// tint and border insets that keep the texture's edges unscaled.
class GUITexture : public GUIElement {
public:
    GUITexture(MemoryLabel label, ObjectCreationMode mode);
    ~GUITexture() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 131; }
    static void RegisterClass();
    // Frees the material shared by all objects of this class, so it belongs to class shutdown and
    // not to a single object's destruction.
    static void CleanupClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void WakeAfterLoad(int mode) override;

    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    const ColorRGBAFloat& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAFloat& color);
    const Rectf& GetPixelInset() const { return m_PixelInset; }
    void SetPixelInset(const Rectf& inset) { m_PixelInset = inset; }
    // In texels of the texture, which are also the pixels the borders cover on screen.
    void SetBorders(int left, int right, int top, int bottom);
    // The object keeps ownership. The pointer is good only until the sheet is next rebuilt, which
    // a setter, a load or a draw can do.
    const Lumeloom::PropertySheet* GetPropertySheet() const { return m_Sheet; }

private:
    void RefreshTextureCache();
    void BuildPropertySheet();

    PPtr<Texture> m_Texture;
    ColorRGBAFloat m_Color;
    // In pixels, added to the rectangle from the transform: x and y move it, width and height
    // enlarge it.
    Rectf m_PixelInset;
    int m_LeftBorder = 0;
    int m_RightBorder = 0;
    int m_TopBorder = 0;
    int m_BottomBorder = 0;
    // Holds one reference, released on rebuild and in the destructor. Null until the first build.
    Lumeloom::PropertySheet* m_Sheet = nullptr;
    // The texture's size and mip limit when last refreshed. A draw that finds other values
    // rebuilds the sheet.
    int m_CachedWidth = 0;
    int m_CachedHeight = 0;
    int m_CachedMipLimit = 0;
};

// Leaves out the sheet and the cached measurements, which WakeAfterLoad derives again.
template <class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer) {
    GUIElement::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}
