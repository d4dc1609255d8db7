#include "Math/BezierCurve.h"

#include "IO/XML.h"
#include "Math/CurveDataReader.h"
#include "Math/VectorTools.h"
#include "Utilities/Logger.h"

#include "CurveEncoding.h"

namespace Vorlane {

namespace {

const uint32_t kHandleKeyCodes = 6;

bool hasHandleCodes(CurveEncoding::KeyLayout layout) {
    return layout == CurveEncoding::KeyLayout::FULL_8 || layout == CurveEncoding::KeyLayout::FULL_16;
}

float readCode(CurveDataReader& reader, uint32_t codeBytes, const CompressionRecord& record) {
    return codeBytes == 1 ? CurveEncoding::decode(reader.readU8(), record, 1)
                          : CurveEncoding::decode(reader.readU16(), record, 2);
}

Vector2 handleOrPoint(_xmlNode* key, const char* name, const Vector2& point) {
    return XML::attrExists(key, name) ? XML::parseVector2(key, name) : point;
}

}  // namespace

BezierCurve::BezierCurve(CurveDataReader& reader) { _readRawBody(reader); }

BezierCurve::BezierCurve(CurveDataReader& reader, uint32_t flags, const CompressionRecord& timeRecord,
                         const CompressionRecord& valueRecord) {
    CurveEncoding::KeyLayout layout = CurveEncoding::layoutForFlags(flags);
    if (!hasHandleCodes(layout)) {
        _readQuantisedBody(reader, flags, timeRecord, valueRecord);
        for (uint32_t i = 0; i < mKeys.size(); ++i) {
            Vector2 point = mKeys[i].asVector2();
            mKeys[i].setHandleLeft(point.x, point.y);
            mKeys[i].setHandleRight(point.x, point.y);
        }
        return;
    }
    uint32_t codeBytes = CurveEncoding::codeSize(layout);
    uint32_t count = reader.readU32();
    if (!reader.require(static_cast<uint64_t>(count) * kHandleKeyCodes * codeBytes, "quantised Bezier keys")) {
        return;
    }
    mKeys.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        float position = readCode(reader, codeBytes, timeRecord);
        CurveKey key(position, readCode(reader, codeBytes, valueRecord));
        float leftX = readCode(reader, codeBytes, valueRecord);
        key.setHandleLeft(leftX, readCode(reader, codeBytes, valueRecord));
        float rightX = readCode(reader, codeBytes, valueRecord);
        key.setHandleRight(rightX, readCode(reader, codeBytes, valueRecord));
        mKeys.push_back(key);
    }
    _updateSpan();
}

void BezierCurve::loadFromXmlNode(_xmlNode* root) {
    _readCurveElements(
        root, true,
        [this](_xmlNode* element) {
            float position = XML::parseFloat(element, "position");
            float value = XML::parseFloat(element, "value");
            Logger::printf("Vorlane", Logger::DEBUG, "Keys -> got content! position: [%f] value: [%f]\n", position,
                           value);
            CurveKey key(position, value);
            // A key without a handle keeps it on its own point rather than at the origin.
            Vector2 left = handleOrPoint(element, "handle_left", key.asVector2());
            Vector2 right = handleOrPoint(element, "handle_right", key.asVector2());
            key.setHandleLeft(left.x, left.y);
            key.setHandleRight(right.x, right.y);
            addCurveKey(key);
        },
        []() {});
}

uint32_t BezierCurve::getWriteSize(uint32_t flags) const {
    CurveEncoding::KeyLayout layout = CurveEncoding::layoutForFlags(flags);
    if (flags == 0 || !hasHandleCodes(layout)) {
        return Curve::getWriteSize(flags);
    }
    return 4 + mKeys.size() * kHandleKeyCodes * CurveEncoding::codeSize(layout);
}

Curve::MinMax BezierCurve::getMinMaxNonTimeValue() const {
    if (mKeys.size() == 0) {
        return MinMax(0.0f, 0.0f);
    }
    MinMax range(mKeys[0].getValue(), mKeys[0].getValue());
    for (uint32_t i = 0; i < mKeys.size(); ++i) {
        const CurveKey& key = mKeys[i];
        if (i > 0) {
            Logger::printf("Vorlane", Logger::DEBUG, "key: [%i] pos: [%f] val: [%f] tanIn: [%f] tanOut: [%f]\n",
                           static_cast<int>(i), key.getPosition(), key.getValue(), key.getTangentIn(),
                           key.getTangentOut());
        }
        Vector2 left = key.getHandleLeft();
        Vector2 right = key.getHandleRight();
        for (float quantity : {key.getValue(), left.x, left.y, right.x, right.y}) {
            if (quantity < range.first) range.first = quantity;
            if (quantity > range.second) range.second = quantity;
        }
    }
    return range;
}

uint32_t BezierCurve::writeToBuffer(char* buffer, uint32_t flags, const CompressionRecord& timeRecord,
                                    const CompressionRecord& valueRecord) const {
    CurveEncoding::KeyLayout layout = CurveEncoding::layoutForFlags(flags);
    if (flags == 0 || !hasHandleCodes(layout)) {
        return Curve::writeToBuffer(buffer, flags, timeRecord, valueRecord);
    }
    uint32_t codeBytes = CurveEncoding::codeSize(layout);
    char* out = buffer;
    out += CurveEncoding::writeU32(out, mKeys.size());
    for (uint32_t i = 0; i < mKeys.size(); ++i) {
        const CurveKey& key = mKeys[i];
        Vector2 left = key.getHandleLeft();
        Vector2 right = key.getHandleRight();
        out += CurveEncoding::writeCode(out, key.getPosition(), timeRecord, codeBytes);
        for (float quantity : {key.getValue(), left.x, left.y, right.x, right.y}) {
            out += CurveEncoding::writeCode(out, quantity, valueRecord, codeBytes);
        }
    }
    return static_cast<uint32_t>(out - buffer);
}

float BezierCurve::BezierInterp(const CurveKey& k0, const CurveKey& k1, float t) {
    return VectorTools::bezierInterp(k0.asVector2(), k0.getHandleRight(), k1.asVector2(), k1.getHandleLeft(), t).y;
}

float BezierCurve::_evaluateCurve(float position, float offset) const {
    uint32_t i0 = 0, i1 = 0;
    float t = 0.0f;
    _findSegment(position, i0, i1, t);
    return BezierInterp(mKeys[i0], mKeys[i1], t) + offset;
}

}  // namespace Vorlane
