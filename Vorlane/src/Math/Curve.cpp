#include "Math/Curve.h"

#include "IO/XML.h"
#include "Math/BezierCurve.h"
#include "Math/CurveDataReader.h"
#include "Math/HermiteCurve.h"
#include "Math/LinearCurve.h"
#include "Math/TweenedLinearCurve.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include "CurveEncoding.h"
#include "CurveXml.h"

#include <cmath>
#include <cstring>

namespace Vorlane {

namespace {

const uint32_t kRawKeyBytes = 24;
// Loop types, span and inverse span after the keys.
const uint32_t kRawTrailerBytes = 16;

float readCode(CurveDataReader& reader, uint32_t codeBytes, const CompressionRecord& record) {
    switch (codeBytes) {
        case 1:
            return CurveEncoding::decode(reader.readU8(), record, 1);
        case 2:
            return CurveEncoding::decode(reader.readU16(), record, 2);
        default:
            return reader.readF32();
    }
}

Curve::MinMax widen(Curve::MinMax range, float value) {
    if (value < range.first) range.first = value;
    if (value > range.second) range.second = value;
    return range;
}

}  // namespace

Curve::Curve() : mPreLoop(CLT_CONSTANT), mPostLoop(CLT_CONSTANT), mSpan(0.0f), mInverseSpan(0.0f) {}

Curve::~Curve() {}

Curve::CurveLoopType Curve::curveLoopTypeFromString(const std::string& text) {
    if (text == "Cycle") return CLT_CYCLE;
    if (text == "CycleOffset") return CLT_CYCLE_OFFSET;
    if (text == "Oscillate") return CLT_OSCILLATE;
    if (text == "Linear") return CLT_LINEAR;
    return CLT_CONSTANT;
}

Curve* Curve::loadFromXml(const std::string& path) {
    _xmlDoc* doc = nullptr;
    _xmlNode* root = XML::loadDoc(path, doc);
    Curve* curve = loadFromXml(root);
    XML::cleanupDoc(doc);
    return curve;
}

Curve* Curve::loadFromXml(_xmlNode* root) {
    if (!root) {
        return nullptr;
    }
    Curve* curve = nullptr;
    if (CurveXml::nameIs(root, "XnaContent")) {
        curve = new HermiteCurve();
    } else if (CurveXml::nameIs(root, "Curve")) {
        std::string type = StringHelper::toLower(XML::parseString(root, "type"));
        if (type == "linear") {
            curve = new LinearCurve();
        } else if (type == "tweenedlinear") {
            curve = new TweenedLinearCurve();
        } else if (type == "bezier") {
            curve = new BezierCurve();
        } else {
            Logger::printf("Vorlane", Logger::ERROR, "ERROR!  Curve of unknown type [%s]\n", type.c_str());
            return nullptr;
        }
    } else {
        Logger::printf("Vorlane", Logger::ERROR, "ERROR!  [%s] is not a curve root\n", CurveXml::name(root).c_str());
        return nullptr;
    }
    curve->loadFromXmlNode(root);
    return curve;
}

float Curve::evaluate(float position) const {
    uint32_t count = mKeys.size();
    if (count == 0) {
        return 0.0f;
    }
    if (count == 1) {
        return mKeys[0].getValue();
    }
    float x = position;
    float offset = 0.0f;
    float result = 0.0f;
    if (x < mKeys[0].getPosition()) {
        if (_applyLoop(mPreLoop, true, x, offset, result)) {
            return result;
        }
    } else if (x > mKeys[count - 1].getPosition()) {
        if (_applyLoop(mPostLoop, false, x, offset, result)) {
            return result;
        }
    }
    return _evaluateCurve(x, offset);
}

bool Curve::_applyLoop(CurveLoopType type, bool before, float& x, float& offset, float& result) const {
    const CurveKey& first = mKeys[0];
    const CurveKey& last = mKeys[mKeys.size() - 1];
    switch (type) {
        case CLT_LINEAR:
            result = before ? first.getValue() - first.getTangentIn() * (first.getPosition() - x)
                            : last.getValue() - last.getTangentOut() * (last.getPosition() - x);
            return true;
        case CLT_CYCLE:
        case CLT_CYCLE_OFFSET:
        case CLT_OSCILLATE:
            break;
        default:
            // Constant, and loop types read from a collection that have no rule.
            result = before ? first.getValue() : last.getValue();
            return true;
    }
    float cycle = _calcCycle(x);
    float d = x - (first.getPosition() + mSpan * cycle);
    x = first.getPosition() + d;
    if (type == CLT_CYCLE_OFFSET) {
        offset = (last.getValue() - first.getValue()) * cycle;
    } else if (type == CLT_OSCILLATE && std::fmod(cycle, 2.0f) != 0.0f) {
        x = last.getPosition() - d;
    }
    return false;
}

float Curve::_calcCycle(float x) const {
    float t = (x - mKeys[0].getPosition()) * mInverseSpan;
    if (t < 0.0f) {
        t = t - 1.0f;
    }
    return std::trunc(t);
}

void Curve::_findSegment(float x, uint32_t& i0, uint32_t& i1, float& t) const {
    uint32_t count = mKeys.size();
    for (uint32_t i = 1; i < count; ++i) {
        if (mKeys[i].getPosition() >= x) {
            i0 = i - 1;
            i1 = i;
            double start = mKeys[i0].getPosition();
            double width = static_cast<double>(mKeys[i].getPosition()) - start;
            t = width > 1e-10 ? static_cast<float>((static_cast<double>(x) - start) / width) : 0.0f;
            return;
        }
    }
    i0 = count > 0 ? count - 1 : 0;
    i1 = i0;
    t = 0.0f;
}

void Curve::addCurveKey(CurveKey key) {
    uint32_t count = mKeys.size();
    if (count > 0 && !(key.getPosition() > mKeys[count - 1].getPosition())) {
        Logger::printf("Vorlane", Logger::ERROR, "ERROR!  keys must be added in order! last is [%f] and new is [%f]\n",
                       mKeys[count - 1].getPosition(), key.getPosition());
        return;
    }
    mKeys.push_back(key);
    _updateSpan();
    Logger::printf("Vorlane", Logger::DEBUG,
                   "Curve::addCurveKey - added Key p[%f] v[%f] tanIn[%f] tanOut[%f] continuity[%d]\n",
                   key.getPosition(), key.getValue(), key.getTangentIn(), key.getTangentOut(),
                   static_cast<int>(key.getContinuity()));
}

void Curve::_updateSpan() {
    uint32_t count = mKeys.size();
    if (count < 2) {
        mSpan = 0.0f;
        mInverseSpan = 0.0f;
        return;
    }
    mSpan = mKeys[count - 1].getPosition() - mKeys[0].getPosition();
    mInverseSpan = 1.0f / mSpan;
}

float Curve::getLastTime() const {
    uint32_t count = mKeys.size();
    return count == 0 ? 0.0f : mKeys[count - 1].getPosition();
}

Curve::MinMax Curve::getMinMaxNonTimeValue() const {
    if (mKeys.size() == 0) {
        return MinMax(0.0f, 0.0f);
    }
    MinMax range(mKeys[0].getValue(), mKeys[0].getValue());
    for (uint32_t i = 0; i < mKeys.size(); ++i) {
        range = widen(range, mKeys[i].getValue());
        range = widen(range, mKeys[i].getTangentIn());
        range = widen(range, mKeys[i].getTangentOut());
    }
    return range;
}

Curve::MinMax Curve::getMinMaxKeyValue() const {
    if (mKeys.size() == 0) {
        return MinMax(0.0f, 0.0f);
    }
    MinMax range(mKeys[0].getValue(), mKeys[0].getValue());
    for (uint32_t i = 1; i < mKeys.size(); ++i) {
        range = widen(range, mKeys[i].getValue());
    }
    return range;
}

Curve::MinMax Curve::getMinMaxKeyPosition() const {
    if (mKeys.size() == 0) {
        return MinMax(0.0f, 0.0f);
    }
    MinMax range(mKeys[0].getPosition(), mKeys[0].getPosition());
    for (uint32_t i = 1; i < mKeys.size(); ++i) {
        range = widen(range, mKeys[i].getPosition());
    }
    return range;
}

void Curve::computeTangents() {}

uint32_t Curve::getWriteSize(uint32_t flags) const {
    uint32_t count = mKeys.size();
    if (flags == 0) {
        return 4 + kRawKeyBytes * count + kRawTrailerBytes;
    }
    CurveEncoding::KeyLayout layout = CurveEncoding::layoutForFlags(flags);
    if (layout == CurveEncoding::KeyLayout::NONE) {
        return 0;
    }
    uint32_t codeBytes = CurveEncoding::codeSize(layout);
    uint32_t keyBytes = CurveEncoding::isPositionValue(layout) ? 2 * codeBytes : 4 * codeBytes + 1;
    return 4 + keyBytes * count;
}

uint32_t Curve::writeToBuffer(char* buffer) const { return _writeRawBody(buffer); }

uint32_t Curve::writeToBuffer(char* buffer, uint32_t flags, const CompressionRecord& timeRecord,
                              const CompressionRecord& valueRecord) const {
    if (flags == 0) {
        return _writeRawBody(buffer);
    }
    return _writeQuantisedBody(buffer, flags, timeRecord, valueRecord);
}

uint32_t Curve::_writeRawBody(char* buffer) const {
    char* out = buffer;
    out += CurveEncoding::writeU32(out, mKeys.size());
    for (uint32_t i = 0; i < mKeys.size(); ++i) {
        uint32_t words[6];
        std::memcpy(words, &mKeys[i], sizeof(words));
        for (uint32_t word : words) {
            out += CurveEncoding::writeU32(out, word);
        }
    }
    out += CurveEncoding::writeI32(out, mPreLoop);
    out += CurveEncoding::writeI32(out, mPostLoop);
    out += CurveEncoding::writeF32(out, mSpan);
    out += CurveEncoding::writeF32(out, mInverseSpan);
    return static_cast<uint32_t>(out - buffer);
}

uint32_t Curve::_writeQuantisedBody(char* buffer, uint32_t flags, const CompressionRecord& timeRecord,
                                    const CompressionRecord& valueRecord) const {
    CurveEncoding::KeyLayout layout = CurveEncoding::layoutForFlags(flags);
    if (layout == CurveEncoding::KeyLayout::NONE) {
        return 0;
    }
    uint32_t codeBytes = CurveEncoding::codeSize(layout);
    char* out = buffer;
    out += CurveEncoding::writeU32(out, mKeys.size());
    for (uint32_t i = 0; i < mKeys.size(); ++i) {
        const CurveKey& key = mKeys[i];
        out += CurveEncoding::writeCode(out, key.getPosition(), timeRecord, codeBytes);
        out += CurveEncoding::writeCode(out, key.getValue(), valueRecord, codeBytes);
        if (CurveEncoding::isPositionValue(layout)) {
            continue;
        }
        out += CurveEncoding::writeCode(out, key.getTangentIn(), valueRecord, codeBytes);
        out += CurveEncoding::writeCode(out, key.getTangentOut(), valueRecord, codeBytes);
        out += CurveEncoding::writeU8(out, static_cast<uint32_t>(key.getContinuity()));
    }
    return static_cast<uint32_t>(out - buffer);
}

void Curve::_readRawBody(CurveDataReader& reader) {
    uint32_t count = reader.readU32();
    if (!reader.require(static_cast<uint64_t>(count) * kRawKeyBytes + kRawTrailerBytes, "raw curve body")) {
        return;
    }
    mKeys.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t words[6];
        for (uint32_t& word : words) {
            word = reader.readU32();
        }
        CurveKey key;
        std::memcpy(static_cast<void*>(&key), words, sizeof(words));
        mKeys.push_back(key);
    }
    mPreLoop = static_cast<CurveLoopType>(reader.readI32());
    mPostLoop = static_cast<CurveLoopType>(reader.readI32());
    mSpan = reader.readF32();
    mInverseSpan = reader.readF32();
}

void Curve::_readQuantisedBody(CurveDataReader& reader, uint32_t flags, const CompressionRecord& timeRecord,
                               const CompressionRecord& valueRecord) {
    CurveEncoding::KeyLayout layout = CurveEncoding::layoutForFlags(flags);
    if (layout == CurveEncoding::KeyLayout::NONE) {
        reader.fail("no key layout for these flags");
        return;
    }
    uint32_t codeBytes = CurveEncoding::codeSize(layout);
    bool positionValue = CurveEncoding::isPositionValue(layout);
    uint32_t keyBytes = positionValue ? 2 * codeBytes : 4 * codeBytes + 1;
    uint32_t count = reader.readU32();
    if (!reader.require(static_cast<uint64_t>(count) * keyBytes, "quantised curve keys")) {
        return;
    }
    mKeys.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        float position = readCode(reader, codeBytes, timeRecord);
        float value = readCode(reader, codeBytes, valueRecord);
        if (positionValue) {
            mKeys.push_back(CurveKey(position, value));
            continue;
        }
        float tangentIn = readCode(reader, codeBytes, valueRecord);
        float tangentOut = readCode(reader, codeBytes, valueRecord);
        CurveKey::CurveContinuity continuity = static_cast<CurveKey::CurveContinuity>(reader.readU8());
        mKeys.push_back(CurveKey(position, value, tangentIn, tangentOut, continuity));
    }
    // The body stores no span; the cycling loop rules need one when a user sets them later.
    _updateSpan();
}

bool Curve::_readLoopElement(_xmlNode* element, bool nameFromAttribute, bool logDetails) {
    bool pre = CurveXml::nameIs(element, "PreLoop");
    if (!pre && !CurveXml::nameIs(element, "PostLoop")) {
        return false;
    }
    std::string name = nameFromAttribute ? XML::parseString(element, "value") : CurveXml::text(element);
    CurveLoopType type = curveLoopTypeFromString(name);
    if (pre) {
        mPreLoop = type;
    } else {
        mPostLoop = type;
    }
    if (logDetails) {
        Logger::printf("Vorlane", Logger::DEBUG, "%s -> got content! [%s] = %s[%d]\n", pre ? "PreLoop" : "PostLoop",
                       name.c_str(), pre ? "preLoop" : "postLoop", static_cast<int>(type));
    }
    return true;
}

void Curve::_readCurveElements(_xmlNode* root, bool logDetails, const std::function<void(_xmlNode*)>& readKey,
                               const std::function<void()>& keysRead) {
    CurveXml::forEachChildElement(root, [&](_xmlNode* child) {
        if (_readLoopElement(child, true, logDetails) || !CurveXml::nameIs(child, "Keys")) {
            return;
        }
        CurveXml::forEachChildElement(child, [&](_xmlNode* key) {
            if (CurveXml::nameIs(key, "Key")) {
                readKey(key);
            }
        });
        keysRead();
    });
}

}  // namespace Vorlane
