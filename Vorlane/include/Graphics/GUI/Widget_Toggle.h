#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Color.h"
#include "Math/Rect.h"

#include <string>

namespace Vorlane {

// An on/off switch that flips once for every finger that goes down on it; the next update
// reports the new state in valBool. Sliding on or off does nothing.
class Widget_Toggle : public Widget {
public:
    enum TextAlignment : int32_t {
        // Off caption left of the toggle, on caption right of it.
        TA_LEFTRIGHT = 0,
        // Both right of the toggle, on above, off below.
        TA_RIGHT = 1,
    };

    Widget_Toggle(int id, Vector2 position, Vector2 size);
    Widget_Toggle(int id, Vector2 position, Vector2 size, SharedPtr<Texture> textureOn, SharedPtr<Texture> textureOff,
                  std::string textOn, std::string textOff, const std::string& fontName);
    ~Widget_Toggle() override;

    void init();
    void setTextureOn(SharedPtr<Texture> texture);
    void setTextureOff(SharedPtr<Texture> texture);
    // The icon sits offset.x left of the centre.
    void setIcon(SharedPtr<Texture> texture, Vector2 offset);
    void setTextOn(std::string text) { mTextOn = text; }
    void setTextOff(std::string text) { mTextOff = text; }
    void setTextScale(float scale) { mTextScale = scale; }
    void setTextDisplayColor(Color colour) { mTextDisplayColor = colour; }
    // Values other than the two above draw no captions.
    void setAlignment(TextAlignment alignment) { mAlignment = alignment; }
    // `notify` reports the state on the next update.
    void setOn(bool on, bool notify);
    bool isOn() const { return mOn; }

    void draw(SpriteBatch* batch) override;
    bool update(float dt, WidgetActionRet& ret) override;
    bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
    bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
    bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
    bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
    void releaseFingerUp(int fingerId, FingerInfo* finger) override;
    bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
    void notifyFingerLost(int fingerId, FingerInfo* finger) override;

private:
    void _drawCaptions(SpriteBatch* batch, float angle);

    SharedPtr<Texture> mTextureOn;
    SharedPtr<Texture> mTextureOff;
    Rect mTextureOnRect;
    Rect mTextureOffRect;
    SharedPtr<Texture> mIcon;
    Vector2 mIconOffset;
    Rect mIconRect;
    std::string mTextOn;
    std::string mTextOff;
    float mTextScale;
    Color mTextDisplayColor;
    TextAlignment mAlignment;
    bool mOn;
    bool mChanged;
};

}  // namespace Vorlane
