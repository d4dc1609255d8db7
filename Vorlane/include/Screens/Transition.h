#pragma once

#include "Graphics/SpriteBatch.h"
#include "Math/Color.h"
#include "Math/Vector2.h"
#include "Utilities/PropertyList.h"

#include <string>

namespace Vorlane {

class BitmapFont;

// A full-screen effect drawn over the screen stack while the stack changes beneath it: it
// covers the display, reports full cover once so that the queued changes can be applied
// unseen, and uncovers the new screens. It may carry a caption ("fontName" and "fontText")
// that the kinds draw over their effect. Made by a transition loader; its driver sets it up
// once, then updates and draws it every frame until update() reports done, and deletes it.
class Transition {
public:
    // What update() reports. Covered is reported on exactly one update, the one after the
    // first update that found the display fully covered (which still reports covering).
    enum Phase { PHASE_COVERING = 1, PHASE_COVERED = 2, PHASE_UNCOVERING = 3, PHASE_DONE = 4 };

    static const std::string tk_color;
    static const std::string tk_pauseLength;
    static const std::string tk_fontName;
    static const std::string tk_fontText;
    static const std::string tk_fontPos;
    static const std::string tk_fontScale;
    static const std::string tk_fontColor;
    static const std::string tk_fontJustification;
    static const std::string tk_blockDimensions;
    static const std::string tk_irisBladeCount;
    static const std::string tk_irisTextureName;
    static const std::string tk_irisMaxAngle;
    static const std::string tk_slideMaskTexture;
    static const std::string tk_slideMaskSize;
    static const std::string tk_slideDirection;
    static const std::string tk_wipeDirection;
    static const std::string tk_wipeDirectionIn;
    static const std::string tk_wipeDirectionOut;
    static const std::string tk_highestWidgetIndex;
    static const std::string tk_numScreensInStack;
    static const std::string tk_slideDirectionIn;
    static const std::string tk_slideDirectionOut;
    static const std::string tk_slideStagger;
    static const std::string tk_blockIn;
    static const std::string tk_fadeIn;
    static const std::string tk_irisIn;
    static const std::string tk_slideIn;
    static const std::string tk_wipeIn;
    static const std::string tk_widgetSlideIn;
    static const std::string tk_blockOut;
    static const std::string tk_fadeOut;
    static const std::string tk_irisOut;
    static const std::string tk_slideOut;
    static const std::string tk_wipeOut;
    static const std::string tk_widgetSlideOut;

    Transition();
    virtual ~Transition();
    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;

    // A kind resets its timing and geometry here.
    virtual void setup(float duration);
    // The kind's setup(duration), then the keys every kind reads: "pauseLength", "color" and
    // the caption keys.
    virtual void setup(float duration, const PropertyList& properties);
    // One of the phases.
    virtual unsigned int update(float elapsedSeconds);
    virtual void draw();

    float getElapsedTime() const { return mElapsedTime; }
    float getDuration() const { return mDuration; }
    float getPauseLength() const { return mPauseLength; }
    const Color& getColor() const { return mColor; }
    bool getInFlag() const { return mInFlag; }
    bool getOutFlag() const { return mOutFlag; }

    // Null: no caption.
    BitmapFont* getFont() const { return mFont; }
    const std::string& getFontText() const { return mFontText; }
    // Pixels.
    const Vector2& getFontPosition() const { return mFontPosition; }
    float getFontScale() const { return mFontScale; }
    SpriteBatch::Justification getFontJustification() const { return mFontJustification; }
    const Color& getFontColor() const { return mFontColor; }
    const Color& getFontTargetColor() const { return mFontTargetColor; }

protected:
    // Where the covering schedule of the flat kinds stands after a step: covering by a
    // fraction while the first half runs, full cover until it has been reported, held during
    // the pause, uncovering by a fraction during the second half, then cleared.
    enum CoverStage { COVER_ADVANCING, COVER_FULL, COVER_HELD, COVER_RECEDING, COVER_CLEARED };
    struct CoverStep {
        CoverStage stage;
        float fraction;  // 0 to 1, for advancing and receding
        unsigned int phase;
    };

    // Clears the clock and the cover flags.
    void _resetTiming(float duration);
    // Adds the frame time and works out the stage: H = duration / 2, P = pause length.
    CoverStep _advanceCoverSchedule(float elapsedSeconds);
    // Moves a value of the effect along the stage: from `start` to `covered` in the first
    // half, held there, on to `end` in the second half. `blend(from, to, fraction)`.
    template <typename T, typename Blend>
    static void _followCoverStep(const CoverStep& step, const T& start, const T& covered, const T& end, T& value,
                                 Blend blend) {
        switch (step.stage) {
            case COVER_ADVANCING:
                value = blend(start, covered, step.fraction);
                break;
            case COVER_FULL:
                value = covered;
                break;
            case COVER_HELD:
                break;
            case COVER_RECEDING:
                value = blend(covered, end, step.fraction);
                break;
            case COVER_CLEARED:
                value = end;
                break;
        }
    }
    // "pauseLength", "color" and the caption keys, as setup(duration, properties) reads them
    // after the kind's setup(duration).
    void _readBaseKeys(const PropertyList& properties);
    // An in or out key: 1 sets the flag, any other value clears it, no key leaves it.
    static void _readFlag(const PropertyList& properties, const std::string& key, bool& flag);

    // Screen pixels, origin top left, at the screens' depth, for the batch and for quads
    // drawn at once.
    static void _loadScreenProjection();
    // A batch in that projection; the kind queues its quads on layer 0.
    void _startDrawing();
    // The caption above the quads, then everything to GL.
    void _finishDrawing();
    void _drawFont();

    SpriteBatch mSpriteBatch;

    float mElapsedTime;
    float mDuration;
    float mPauseLength;
    // Set on the first update that finds the display covered; covered is reported on the next.
    bool mFullCover;
    bool mCovered;
    Color mColor;
    bool mInFlag;
    bool mOutFlag;

    BitmapFont* mFont;
    std::string mFontText;
    Vector2 mFontPosition;
    float mFontScale;
    SpriteBatch::Justification mFontJustification;
    // The kinds that show the caption blend it from the start to the target colour; the
    // others draw it in the start colour, which is fully transparent.
    Color mFontStartColor;
    Color mFontTargetColor;
    Color mFontColor;

private:
    void _readCaption(const PropertyList& properties);
};

}  // namespace Vorlane
