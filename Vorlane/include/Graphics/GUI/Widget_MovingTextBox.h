#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Color.h"
#include "Math/Rect.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Vorlane {

// One line of a ticker with the size it had at the box's text scale when it was added.
struct TextLineInfo {
    std::string text;
    Vector2 size;

    TextLineInfo(const std::string& text_, const Vector2& size_) : text(text_), size(size_) {}
};

// A ticker: scrolls one line at a time across the box in one direction, clipped to the box
// less its padding, and cycles through its lines. A finger lifted where it went down is a
// tap, reported on the next update with valBool true.
class Widget_MovingTextBox : public Widget {
public:
    enum MovementDirection : int32_t {
        MD_LEFT = 0,
        MD_RIGHT = 1,
        MD_UP = 2,
        MD_DOWN = 3,
    };

    Widget_MovingTextBox(int id, const Vector2& position, const Vector2& size);
    Widget_MovingTextBox(int id, const Vector2& position, const Vector2& size, SharedPtr<Texture> background,
                         const std::string& fontName, MovementDirection direction, float paddingLeft,
                         float paddingRight, float paddingTop, float paddingBottom, float speed);
    ~Widget_MovingTextBox() override;

    void init();
    void setBGTexture(SharedPtr<Texture> texture) { mBGTexture = texture; }
    void setBGColorBlend(const Color& colour) { mBGColorBlend = colour; }
    void setTextDisplayColor(Color colour) { mTextDisplayColor = colour; }
    // Lines added earlier keep their measured size.
    void setTextScale(float scale) { mTextScale = scale; }
    void setMovementDirection(MovementDirection direction) { mMovementDirection = direction; }
    void setSpeed(float speed) { mSpeed = speed; }
    // In pixels.
    void setPadding(float left, float right, float top, float bottom);

    // Measured with the widget's font; without a font the line has size (0, 0).
    void addString(const std::string& text);
    void advanceToNextString();

    const std::vector<TextLineInfo>& getStrings() const { return mStrings; }
    // The line now scrolling; null while there are none.
    const TextLineInfo* getCurrentString() const;
    Vector2 getTextPos() const { return mTextPos; }
    Rect getBorders() const { return mBorders; }
    int getFingerId() const { return mFingerId; }

    void draw(SpriteBatch* batch) override;
    void setBaseSize(Vector2 size) override;
    // Drops the held finger; a pending tap stays.
    void reset() override;
    bool update(float elapsed, WidgetActionRet& ret) override;
    bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
    bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
    bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
    void releaseFingerUp(int fingerId, FingerInfo* finger) override;
    bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
    void notifyFingerLost(int fingerId, FingerInfo* finger) override;

private:
    void _updateBorders();
    void _setTextStartingPos();
    // True when the current line has left the borders on its way.
    bool _currentLineGone() const;

    SharedPtr<Texture> mBGTexture;
    Color mBGColorBlend;
    Rect mBorders;
    Vector2 mTextPos;
    std::vector<TextLineInfo> mStrings;
    // An index, so that a copy points into its own list.
    size_t mCurrentString;
    Color mTextDisplayColor;
    float mPaddingLeft;
    float mPaddingRight;
    float mPaddingTop;
    float mPaddingBottom;
    float mTextScale;
    MovementDirection mMovementDirection;
    float mSpeed;
    int32_t mFingerId;
    bool mTouched;
};

}  // namespace Vorlane
