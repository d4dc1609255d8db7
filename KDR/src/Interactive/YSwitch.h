#pragma once

#include "Interactive/Spout.h"

#include "Math/Vector2.h"
#include "Utilities/Callback.h"

#include <string>

namespace Cascadoria {

// A Y-shaped pipe junction that the player flips between its left and right branch. It
// never pours and holds no queue: each particle that a pipe hands to one of its three ports
// goes on at once to a top output or an output of the open branch. Its outputs are the
// spout's connections in three index ranges: [0, first left) top, [first left, first right)
// left, [first right, end) right.
class YSwitch : public Spout {
public:
    enum YSwitchCallbackReason : int { YCR_PassedThrough = 0, YCR_PlugSprays = 1, YCR_PlugWobbles = 2 };

    static constexpr float TOGGLE_TIME = 0.4f;
    static constexpr float PLUG_WOBBLE_TIME = 0.175f;
    // Degrees.
    static constexpr float PLUG_WOBBLE_ANGLE_AMOUNT = 6.0f;
    static constexpr float PLUG_WOBBLE_TRANS_AMOUNT = 0.45f;
    static constexpr float PLUG_PARTICLE_FREQUENCY = 0.2f;
    static constexpr float CONVERTER_PARTICLE_FREQUENCY = 0.1f;
    // Switches handing a particle on to one another refuse beyond this many in one hand-on,
    // so that a loop of switches ends and the feeder tries its other outputs.
    static const int MAX_HAND_ON_DEPTH = 16;

    struct YSwitchCallbackParameters {
        YSwitch* ySwitch = nullptr;
        int reason = YCR_PassedThrough;
        Vorlane::Vector2 position = Vorlane::Vector2(0.0f, 0.0f);
        float wobble = 0.0f;
        FluidConverter* fluidConverter = nullptr;
    };

    struct YSwitchSwitchedCallbackParameters {
        YSwitch* ySwitch;
    };

    YSwitch(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale);
    ~YSwitch() override;

    void setProperties(const Vorlane::PropertyList& properties) override;
    void update(float dt) override;
    void handleTouchDown(const Vorlane::Vector2& position) override;
    int addParticles(const ParticleDescription& particle, int count, YSwitchPort port, int fluidTypeOverride,
                     float drynessOverride) override;

    // True: the right branch is open.
    void setYSwitchPosition(bool right);
    bool getYSwitchPosition() const { return mYSwitchPosition; }
    int getFirstLeftSpout() const { return mFirstLeftSpout; }
    int getFirstRightSpout() const { return mFirstRightSpout; }
    void setFirstLeftSpout(int index) {
        mFirstLeftSpout = index;
        mCandidatesValid = false;
    }
    void setFirstRightSpout(int index) {
        mFirstRightSpout = index;
        mCandidatesValid = false;
    }
    void setSwitchedCallback(const Vorlane::CallbackPtr& callback) { mSwitchedCallback = callback; }

    // Radians, 0 (right) to 120 degrees (left).
    float getToggleAngle() const { return mToggleAngle; }
    int getToggleAnimation() const { return mToggleAnimation; }
    float getPlugWobbleTimer() const { return mPlugWobbleTimer; }
    float getLightDirection() const { return mLightDirection; }

    // Lower-cased: "left" 1, "right" 2, anything else the top.
    static YSwitchPort strToYSwitchPort(const std::string& text);
    static std::string ySwitchPortToStr(YSwitchPort port);

protected:
    void _initFinished() override;

private:
    // The open outputs, top first, with the ranges clamped to the outputs there are. Built
    // again only when the position, the ranges or the outputs changed, so that a hand-on
    // that comes back to this switch leaves the list it walks alone.
    const std::vector<SpoutConnection>& _openOutputs();
    void _turnToggle(float dt);
    void _placeToggle();
    void _wobblePlug(float dt);
    void _sendYSwitchReport(int reason, const Vorlane::Vector2& position);

    bool mYSwitchPosition;
    int mFirstLeftSpout;
    int mFirstRightSpout;
    // 0 still, 1 turning toward the left position, 2 toward the right.
    int mToggleAnimation;
    int mToggleSpriteIndex;
    int mWindowSpriteIndex;
    int mPlugSpriteIndex;
    Vorlane::Vector2 mTogglePosition;
    float mToggleAngle;
    Vorlane::Vector2 mPlugPosition;
    float mPlugAngle;
    float mPlugWobbleTimer;
    float mPlugParticleTimer;
    float mConverterTimer;
    float mLightDirection;
    Vorlane::CallbackPtr mSwitchedCallback;
    std::vector<SpoutConnection> mCandidates;
    bool mCandidatesValid;
    size_t mCandidatesFromOutputs;
    bool mReportedBadRanges;
    bool mReportedLoop;

    // Hand-ons in progress through switches, for the loop limit.
    static int sHandOnDepth;
};

}  // namespace Cascadoria
