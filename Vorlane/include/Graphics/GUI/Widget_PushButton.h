#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Color.h"
#include "Math/Rect.h"

#include <string>
#include <vector>

namespace Vorlane {

class Widget_Group;
class Widget_Label;

// A textured quad with an optional caption that shows a highlighted look while a finger is
// on it. Reacting on release, it reports one pressed action (valBool true) when the finger
// that went down on it is lifted over it; sliding off cancels. Reacting on down, it reports
// the pressed action at the down and a released action (valBool false) when that finger is
// lifted or slides off. Without a normal texture it draws nothing.
//
// Labels added to it follow it through a group that the button owns; the labels themselves
// are owned and drawn elsewhere (normally by the same widget manager). A copy shares the
// textures but gets neither the labels nor a group of its own.
class Widget_PushButton : public Widget {
public:
    // The font is "normal", looked up directly (the font name stays empty).
    Widget_PushButton(int id, Vector2 position, Vector2 size);
    Widget_PushButton(int id, Vector2 position, Vector2 size, SharedPtr<Texture> texture, bool reactOnDown);
    Widget_PushButton(int id, Vector2 position, Vector2 size, SharedPtr<Texture> texture, bool reactOnDown,
                      std::string text, const std::string& fontName);
    Widget_PushButton(int id, Vector2 position, Vector2 size, SharedPtr<Texture> texture,
                      SharedPtr<Texture> hilightTexture, bool reactOnDown, std::string text,
                      const std::string& fontName);
    Widget_PushButton(const Widget_PushButton& other);
    // Frees the target's own label group first.
    Widget_PushButton& operator=(const Widget_PushButton& other);
    ~Widget_PushButton() override;

    void init();

    void setTexture(SharedPtr<Texture> texture);
    SharedPtr<Texture> getTexture() const { return mTexture; }
    void setHilightTexture(SharedPtr<Texture> texture);
    SharedPtr<Texture> getHilightTexture() const { return mHilightTexture; }
    Rect getTextureRect() const { return mTextureRect; }
    Rect getHilightTextureRect() const { return mHilightTextureRect; }
    // Texture rectangles become the textures' own, repeated; a tile offset or shift is lost.
    void setTile(Vector2 tiles);
    void setTile(Vector2 tiles, float aspect);
    // The corner of both texture rectangles.
    void setTileOffset(Vector2 offset);
    // Added to both corners on every update.
    void setTileAnimation(Vector2 shift) { mTileAnimation = shift; }

    // Fitted again: the caption only ever shrinks to the room less the edge padding.
    void setDisplayText(std::string text);
    const std::string& getDisplayText() const { return mDisplayText; }
    // Replaced by the next fitting.
    void setTextScale(float scale) { mTextScale = scale; }
    float getTextScale() const { return mTextScale; }
    // Total free room across and down, not per side.
    void setEdgePadding(Vector2 padding);
    Vector2 getEdgePadding() const { return mEdgePadding; }
    void setTextOffset(Vector2 offset) { mTextOffset = offset; }
    Vector2 getTextOffset() const { return mTextOffset; }
    void setTextHilightOffset(Vector2 offset) { mTextHilightOffset = offset; }
    Vector2 getTextHilightOffset() const { return mTextHilightOffset; }

    void setTextureColor(Color colour) { mTextureColor = colour; }
    Color getTextureColor() const { return mTextureColor; }
    void setHilightColor(Color colour) { mHilightColor = colour; }
    void setDisabledColor(Color colour) { mDisabledColor = colour; }
    Color getDisabledColor() const { return mDisabledColor; }
    void setTextDisplayColor(const Color& colour) { mTextDisplayColor = colour; }
    Color getTextDisplayColor() const { return mTextDisplayColor; }
    void setTextHilightColor(const Color& colour) { mTextHilightColor = colour; }
    void setDisabledTextColor(Color colour) { mDisabledTextColor = colour; }
    void setReactOnDown(bool reactOnDown) { mReactOnDown = reactOnDown; }
    bool getReactOnDown() const { return mReactOnDown; }
    // A finger is on the button.
    bool isPressed() const { return mPressed; }

    // The label follows the button; it is neither owned nor drawn by it.
    void addLabel(Widget_Label* label);
    const std::vector<Widget_Label*>& getLabels() const { return mLabels; }

    void setLocalPosition(const Vector2& position) override;
    void setLocalScale(const Vector2& scale) override;
    void applyPositionOffset(const Vector2& offset) override;
    void draw(SpriteBatch* batch) override;
    // Drops the held finger, the pressed look and both pending actions.
    void reset() override;
    void reloadFont() override;
    bool update(float dt, WidgetActionRet& ret) override;
    bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
    // A finger must go down on the button to press it.
    bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
    bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
    bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
    void releaseFingerUp(int fingerId, FingerInfo* finger) override;
    bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
    void notifyFingerLost(int fingerId, FingerInfo* finger) override;

private:
    void _resizeFont();
    void _applyTile();
    void _copyOwnFields(const Widget_PushButton& other);
    Color _captionColor() const;

    int32_t mFingerId;
    SharedPtr<Texture> mTexture;
    SharedPtr<Texture> mHilightTexture;
    Rect mTextureRect;
    Rect mHilightTextureRect;
    Vector2 mTile;
    Vector2 mTileAnimation;
    bool mReactOnDown;
    bool mPressedEvent;
    bool mReleasedEvent;
    bool mPressed;
    Color mTextureColor;
    Vector2 mTextOffset;
    Vector2 mTextHilightOffset;
    Vector2 mEdgePadding;
    float mTextScale;
    std::string mDisplayText;
    Color mTextDisplayColor;
    Color mTextHilightColor;
    Color mDisabledColor;
    Color mDisabledTextColor;
    Color mHilightColor;
    // Not owned.
    std::vector<Widget_Label*> mLabels;
    // Owned; made by the first addLabel.
    Widget_Group* mLabelGroup;
};

}  // namespace Vorlane
