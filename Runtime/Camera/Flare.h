#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <vector>

namespace Lumeloom {
class VertexChannelBinding;
}

// One image of a flare, somewhere on the line from the source through the screen centre.
struct FlareElement {
    unsigned int m_ImageIndex = 0;
    // 0 at the source, 1 at the screen centre, beyond 1 past it.
    float m_Position = 0.0f;
    // Percent of the view depth.
    float m_Size = 0.5f;
    ColorRGBAFloat m_Color = ColorRGBAFloat(1, 1, 1, 0);
    bool m_UseLightColor = true;
    bool m_Rotate = false;
    bool m_Zoom = true;
    bool m_Fade = true;

    static const char* GetTypeString() { return "FlareElement"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_ImageIndex, "m_ImageIndex", 0x800);
        transfer.Transfer(m_Position, "m_Position", 0x800);
        transfer.Transfer(m_Size, "m_Size", 0x800);
        transfer.Transfer(m_Color, "m_Color", 0x800);
        transfer.Transfer(m_UseLightColor, "m_UseLightColor");
        transfer.Transfer(m_Rotate, "m_Rotate");
        transfer.Transfer(m_Zoom, "m_Zoom");
        transfer.Transfer(m_Fade, "m_Fade");
        transfer.Align();
    }
};

// Where an image lies on the sheet: u from the left, v from the top.
struct FlareImageRect {
    float left, right, top, bottom;
};

// A lens-flare look: an image sheet divided by a layout and the elements drawn from it.
class Flare : public NamedObject {
public:
    Flare(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 121; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void WakeAfterLoad(int mode) override;

    // Draws every element for a source at view position p, as one chunk of quads, with the
    // flare material's pass already set up.
    void Render(const Vector3f& viewPosition, float brightness, const ColorRGBAFloat& sourceColor,
                const Lumeloom::VertexChannelBinding& channels);
    // The rectangle of an image, inset by the half texel as the layout says.
    static FlareImageRect GetImageRect(int layout, int imageIndex, float halfTexelX, float halfTexelY);

    std::vector<FlareElement> m_Elements;
    PPtr<Texture> m_FlareTexture;
    int m_TextureLayout = 0;
    bool m_UseFog = true;

private:
    void ComputeHalfTexel();

    float m_HalfTexelX = -1.0f;
    float m_HalfTexelY = -1.0f;
};

template <class TransferFunction>
void Flare::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_FlareTexture, "m_FlareTexture", 0x800);
    transfer.Transfer(m_TextureLayout, "m_TextureLayout", 0x800);
    transfer.Transfer(m_Elements, "m_Elements", 0x800);
    transfer.Transfer(m_UseFog, "m_UseFog");
    transfer.Align();
}
