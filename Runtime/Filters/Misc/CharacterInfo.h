#pragma once

#include "Runtime/Math/Rect.h"

#include <type_traits>

class SafeBinaryRead;

// One glyph of a font: where its quad lies relative to the pen, where its pixels lie in the
// font texture and how far the pen advances.
struct CharacterInfo {
    // Glyph index (code minus the font's start offset); -1 stands for the record's position.
    int index = -1;
    Rectf uv;
    Rectf vert;
    float width = 0.0f;
    // Run-time only: 0 means the font's own size.
    int size = 0;
    int style = 0;
    int lastUsedFrame = 0;
    bool flipped = false;

    static const char* GetTypeString() { return "CharacterInfo"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.SetVersion(2);
        unsigned int storedIndex = static_cast<unsigned int>(index);
        transfer.Transfer(storedIndex, "index");
        index = static_cast<int>(storedIndex);
        transfer.Transfer(uv, "uv");
        transfer.Transfer(vert, "vert");
        transfer.Transfer(width, "width");
        // The first layout had no advance: the quad's width served as one.
        if constexpr (std::is_same<TransferFunction, SafeBinaryRead>::value) {
            if (transfer.IsVersionAtMost(1)) width = vert.width;
        }
    }
};
