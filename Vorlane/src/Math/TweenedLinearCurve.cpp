#include "Math/TweenedLinearCurve.h"

#include "IO/XML.h"
#include "Math/CurveDataReader.h"

#include "CurveEncoding.h"

#include <cmath>
#include <cstdio>

namespace Vorlane {

namespace {

const uint32_t kDurationBytes = 8;

// The direction of a "tweenValue": its sign after truncation toward zero.
int tweenDirection(float tweenValue) {
    float whole = std::trunc(tweenValue);
    if (whole > 0.0f) return 1;
    if (whole < 0.0f) return -1;
    return 0;
}

}  // namespace

TweenedLinearCurve::TweenedLinearCurve(CurveDataReader& reader) : LinearCurve(reader) {
    uint32_t count = reader.readU32();
    if (!reader.failed() && count != mKeys.size()) {
        char reason[96];
        std::snprintf(reason, sizeof(reason), "%u durations for %u keys", count, mKeys.size());
        reader.fail(reason);
        return;
    }
    _readDurations(reader, count);
    _readTweenTypes(reader, 1);
}

TweenedLinearCurve::TweenedLinearCurve(CurveDataReader& reader, VersionOneBody) : LinearCurve(reader) {
    _readDurations(reader, mKeys.size());
    _readTweenTypes(reader, 4);
}

TweenedLinearCurve::TweenedLinearCurve(CurveDataReader& reader, uint32_t flags, const CompressionRecord& timeRecord,
                                       const CompressionRecord& valueRecord)
    : LinearCurve(reader, flags, timeRecord, valueRecord) {
    _readTweenTypes(reader, 1);
    _computeDurations();
}

void TweenedLinearCurve::_readDurations(CurveDataReader& reader, uint32_t count) {
    if (!reader.require(static_cast<uint64_t>(count) * kDurationBytes, "tween durations")) {
        return;
    }
    mDurations.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        KeyToKeyDuration duration;
        duration.valueDelta = reader.readF32();
        duration.duration = reader.readF32();
        mDurations.push_back(duration);
    }
}

void TweenedLinearCurve::_readTweenTypes(CurveDataReader& reader, uint32_t typeBytes) {
    uint32_t count = mKeys.size();
    if (!reader.require(static_cast<uint64_t>(count) * typeBytes, "tween types")) {
        return;
    }
    mEasings.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t type = typeBytes == 1 ? reader.readU8() : reader.readU32();
        // Ids past the table read as linear, like every unknown id.
        int id = type < static_cast<uint32_t>(Tweens::TYPE_COUNT) ? static_cast<int>(type) : Tweens::LINEAR;
        mEasings.push_back(Tweens::getEasingFunctionForTweenType(id));
    }
}

void TweenedLinearCurve::loadFromXmlNode(_xmlNode* root) {
    _readCurveElements(
        root, false,
        [this](_xmlNode* element) {
            uint32_t before = mKeys.size();
            addCurveKey(CurveKey(XML::parseFloat(element, "position"), XML::parseFloat(element, "value"), 0.0f, 0.0f));
            if (mKeys.size() == before) {
                return;
            }
            Tweens::EasingFunction easing = Tweens::linearTween;
            if (XML::attrExists(element, "tween")) {
                easing = Tweens::getEasingFunctionForString(XML::parseString(element, "tween"),
                                                            tweenDirection(XML::parseFloat(element, "tweenValue")));
            }
            mEasings.push_back(easing);
        },
        [this]() {
            _computeDurations();
            computeTangents();
        });
}

void TweenedLinearCurve::_computeDurations() {
    uint32_t count = mKeys.size();
    KeyToKeyDuration none = {0.0f, 0.0f};
    mDurations.resize(0, none);
    mDurations.resize(count, none);
    for (uint32_t i = 1; i < count; ++i) {
        mDurations[i - 1].valueDelta = mKeys[i].getValue() - mKeys[i - 1].getValue();
        mDurations[i - 1].duration = mKeys[i].getPosition() - mKeys[i - 1].getPosition();
    }
    if (count > 0) {
        mDurations[count - 1].valueDelta = 0.0f;
        mDurations[count - 1].duration = 1.0f;
    }
}

Tweens::EasingFunction TweenedLinearCurve::getEasingFunction(uint32_t keyIndex) const {
    if (keyIndex >= mEasings.size() || !mEasings[keyIndex]) {
        return Tweens::linearTween;
    }
    return mEasings[keyIndex];
}

float TweenedLinearCurve::_evaluateCurve(float position, float offset) const {
    uint32_t i0 = 0, i1 = 0;
    float t = 0.0f;
    _findSegment(position, i0, i1, t);
    // Keys added one by one through addCurveKey have no durations: such a segment is linear.
    if (i0 >= mDurations.size()) {
        return LinearCurve::_evaluateCurve(position, offset);
    }
    const CurveKey& k0 = mKeys[i0];
    const KeyToKeyDuration& duration = mDurations[i0];
    return getEasingFunction(i0)(position - k0.getPosition(), k0.getValue(), duration.valueDelta, duration.duration) +
           offset;
}

uint32_t TweenedLinearCurve::getWriteSize(uint32_t flags) const {
    uint32_t base = LinearCurve::getWriteSize(flags);
    if (flags == 0) {
        return base + 4 + kDurationBytes * mDurations.size() + mKeys.size();
    }
    return base + mKeys.size();
}

uint32_t TweenedLinearCurve::writeToBuffer(char* buffer) const {
    char* out = buffer;
    out += LinearCurve::writeToBuffer(out);
    out += CurveEncoding::writeU32(out, mDurations.size());
    for (uint32_t i = 0; i < mDurations.size(); ++i) {
        out += CurveEncoding::writeF32(out, mDurations[i].valueDelta);
        out += CurveEncoding::writeF32(out, mDurations[i].duration);
    }
    out += _writeTweenTypes(out);
    return static_cast<uint32_t>(out - buffer);
}

uint32_t TweenedLinearCurve::writeToBuffer(char* buffer, uint32_t flags, const CompressionRecord& timeRecord,
                                           const CompressionRecord& valueRecord) const {
    if (flags == 0) {
        return writeToBuffer(buffer);
    }
    char* out = buffer;
    out += LinearCurve::writeToBuffer(out, flags, timeRecord, valueRecord);
    out += _writeTweenTypes(out);
    return static_cast<uint32_t>(out - buffer);
}

uint32_t TweenedLinearCurve::_writeTweenTypes(char* buffer) const {
    for (uint32_t i = 0; i < mKeys.size(); ++i) {
        CurveEncoding::writeU8(buffer + i, static_cast<uint32_t>(Tweens::getTweenTypeForEasingFunction(getEasingFunction(i))));
    }
    return mKeys.size();
}

}  // namespace Vorlane
