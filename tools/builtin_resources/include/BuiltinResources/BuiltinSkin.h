#pragma once

#include "SerializedTools/SerializedFileWriter.h"

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"

#include <map>
#include <vector>

// One state of a skin style: its background picture by local identifier (0 = none) and its
// text colour.
struct SkinStyleState {
    int background = 0;
    ColorRGBAFloat textColor = ColorRGBAFloat(0, 0, 0, 1);
};

struct SkinInsets {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// A style as the engine's managed GUIStyle stores it; states in the order normal, hover,
// active, focused, on-normal, on-hover, on-active, on-focused.
struct SkinStyle {
    const char* field = "";
    SkinStyleState states[8];
    SkinInsets border, padding, margin, overflow;
    int imagePosition = 0;
    int alignment = 0;
    bool wordWrap = false;
    int textClipping = 0;
    Vector2f contentOffset = Vector2f(0, 0);
    Vector2f clipOffset = Vector2f(0, 0);
    float fixedWidth = 0;
    float fixedHeight = 0;
    int fontSize = 0;
    int fontStyle = 0;
};

// The game skin's styles, one per field of the engine's GUISkin, drawn with the skin's
// pictures of the built-in table.
std::vector<SkinStyle> MakeGameSkinStyles();

// The GUISkin fields of the game skin's script object: its font and styles, with pictures
// and font named by the instance ids of the objects written beside them.
class GameSkinFields : public TrailingFields {
public:
    GameSkinFields(std::vector<SkinStyle> styles, int fontInstanceID, std::map<int, int> textureInstanceIDs);
    void Write(StreamWriteTransfer& transfer) const override;
    void Describe(TypeTreeTransfer& transfer) const override;

private:
    template <class T>
    void Transfer(T& transfer) const;
    template <class T>
    void TransferStyle(T& transfer, const SkinStyle& style) const;

    std::vector<SkinStyle> m_Styles;
    int m_FontInstanceID;
    std::map<int, int> m_TextureInstanceIDs;
};
