#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Filters/Misc/Font.h"

#include <map>

// A rect font of the printable ASCII glyphs, 10 units wide and 10 high unless `widths`
// says otherwise, with line spacing 12. Glyph quads hang below the pen (vert.y 0, height -10).
inline Font* MakeGUITestFont(const std::map<int, float>& widths = {}, float lineSpacing = 12.0f) {
    Font* font = CreateObjectAtRuntime<Font>();
    font->SetGridFont(false);
    font->SetLineSpacingField(lineSpacing);
    for (int code = ' '; code <= '~'; ++code) {
        const auto found = widths.find(code);
        const float width = found != widths.end() ? found->second : 10.0f;
        CharacterInfo info;
        info.index = code;
        info.uv = Rectf(0.25f, 0.5f, 0.25f, 0.125f);
        info.vert = Rectf(0.0f, 0.0f, width, -10.0f);
        info.width = width;
        info.flipped = code == 'F';
        font->GetCharacterRects().push_back(info);
    }
    font->WakeAfterLoad(1);
    return font;
}
