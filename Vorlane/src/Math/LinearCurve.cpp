#include "Math/LinearCurve.h"

#include "IO/XML.h"
#include "Utilities/Logger.h"

namespace Vorlane {

LinearCurve::LinearCurve(CurveDataReader& reader) { _readRawBody(reader); }

LinearCurve::LinearCurve(CurveDataReader& reader, uint32_t flags, const CompressionRecord& timeRecord,
                         const CompressionRecord& valueRecord) {
    _readQuantisedBody(reader, flags, timeRecord, valueRecord);
}

void LinearCurve::loadFromXmlNode(_xmlNode* root) {
    _readCurveElements(
        root, true,
        [this](_xmlNode* key) {
            float position = XML::parseFloat(key, "position");
            float value = XML::parseFloat(key, "value");
            Logger::printf("Vorlane", Logger::DEBUG, "Keys -> got content! position: [%f] value: [%f]\n", position,
                           value);
            addCurveKey(CurveKey(position, value));
        },
        [this]() { computeTangents(); });
}

void LinearCurve::computeTangents() {
    uint32_t count = mKeys.size();
    if (count < 2) {
        return;
    }
    for (uint32_t i = 1; i < count; ++i) {
        CurveKey& previous = mKeys[i - 1];
        CurveKey& key = mKeys[i];
        float slope = (key.getValue() - previous.getValue()) / (key.getPosition() - previous.getPosition());
        previous.setTangentOut(slope);
        key.setTangentIn(-previous.getTangentOut());
    }
    mKeys[0].setTangentIn(-mKeys[0].getTangentOut());
    mKeys[count - 1].setTangentOut(-mKeys[count - 1].getTangentIn());
}

float LinearCurve::_evaluateCurve(float position, float offset) const {
    uint32_t i0 = 0, i1 = 0;
    float t = 0.0f;
    _findSegment(position, i0, i1, t);
    const CurveKey& k0 = mKeys[i0];
    const CurveKey& k1 = mKeys[i1];
    return k0.getValue() + (k1.getValue() - k0.getValue()) * t + offset;
}

}  // namespace Vorlane
