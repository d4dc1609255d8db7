#pragma once

#include "Math/LinearCurve.h"
#include "Math/Tweens.h"

namespace Vorlane {

// A linear curve whose segments are each eased by the easing function of their first key.
class TweenedLinearCurve : public LinearCurve {
public:
    struct KeyToKeyDuration {
        // The next key's value minus this key's; 0 for the last key.
        float valueDelta;
        // The next key's position minus this key's; 1 for the last key.
        float duration;
    };

    // Selects the reading constructor of version-1 collections.
    struct VersionOneBody {};

    TweenedLinearCurve() {}
    // Raw body, then u32 duration count, the durations and one u8 tween type per key.
    explicit TweenedLinearCurve(CurveDataReader& reader);
    // Raw body, then one duration per key (no count) and one u32 tween type per key.
    TweenedLinearCurve(CurveDataReader& reader, VersionOneBody);
    // Quantised body, then one u8 tween type per key; the durations follow from the keys.
    TweenedLinearCurve(CurveDataReader& reader, uint32_t flags, const CompressionRecord& timeRecord,
                       const CompressionRecord& valueRecord);
    ~TweenedLinearCurve() override {}

    // A "Curve" root of type "tweenedlinear"; a key's "tween" and "tweenValue" pick its easing.
    void loadFromXmlNode(_xmlNode* root) override;
    uint32_t getWriteSize(uint32_t flags) const override;
    uint32_t writeToBuffer(char* buffer) const override;
    uint32_t writeToBuffer(char* buffer, uint32_t flags, const CompressionRecord& timeRecord,
                           const CompressionRecord& valueRecord) const override;

    void _computeDurations();

    uint32_t getDurationCount() const { return mDurations.size(); }
    const KeyToKeyDuration& getDuration(uint32_t index) const { return mDurations[index]; }
    // linearTween for a key without an easing of its own.
    Tweens::EasingFunction getEasingFunction(uint32_t keyIndex) const;

protected:
    float _evaluateCurve(float position, float offset) const override;

private:
    void _readTweenTypes(CurveDataReader& reader, uint32_t typeBytes);
    uint32_t _writeTweenTypes(char* buffer) const;
    void _readDurations(CurveDataReader& reader, uint32_t count);

    DynamicArray<KeyToKeyDuration> mDurations;
    DynamicArray<Tweens::EasingFunction> mEasings;
};

}  // namespace Vorlane
