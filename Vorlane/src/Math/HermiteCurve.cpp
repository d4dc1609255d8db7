#include "Math/HermiteCurve.h"

#include "IO/XML.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include "CurveXml.h"

#include <cmath>
#include <vector>

namespace Vorlane {

namespace {

const float kFlatDifference = 1.192093e-7f;
const size_t kTokensPerKey = 5;

// The words of the keys text; runs of spaces and line breaks separate like one space.
std::vector<std::string> keyTokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::string token;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!token.empty()) {
                tokens.push_back(token);
                token.clear();
            }
            continue;
        }
        token += c;
    }
    if (!token.empty()) {
        tokens.push_back(token);
    }
    return tokens;
}

}  // namespace

HermiteCurve::HermiteCurve(CurveDataReader& reader) { _readRawBody(reader); }

HermiteCurve::HermiteCurve(CurveDataReader& reader, uint32_t flags, const CompressionRecord& timeRecord,
                           const CompressionRecord& valueRecord) {
    _readQuantisedBody(reader, flags, timeRecord, valueRecord);
}

void HermiteCurve::loadFromXmlNode(_xmlNode* root) {
    for (_xmlNode* child = root ? root->children : nullptr; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || !CurveXml::nameIs(child, "Asset")) {
            continue;
        }
        if (!XML::attrExists(child, "Type")) {
            Logger::printf("Vorlane", Logger::ERROR, "ERROR!  XML parsing error, node does not have 'Type' attribute!\n");
            continue;
        }
        std::string type = XML::parseString(child, "Type");
        if (type != "Framework:Curve") {
            Logger::printf("Vorlane", Logger::ERROR, "ERROR!  XML is not Curve asset type!  It is %s.\n", type.c_str());
            continue;
        }
        _readAsset(child);
        return;
    }
}

void HermiteCurve::_readAsset(_xmlNode* asset) {
    CurveXml::forEachChildElement(asset, [this](_xmlNode* child) {
        if (_readLoopElement(child, false, true) || !CurveXml::nameIs(child, "Keys")) {
            return;
        }
        std::string text = CurveXml::text(child);
        Logger::printf("Vorlane", Logger::DEBUG, "Keys -> got content! [%s]\n", text.c_str());
        _readKeysText(text);
    });
}

void HermiteCurve::_readKeysText(const std::string& text) {
    std::vector<std::string> tokens = keyTokens(text);
    size_t whole = tokens.size() - tokens.size() % kTokensPerKey;
    for (size_t i = 0; i < whole; i += kTokensPerKey) {
        addCurveKey(CurveKey(StringHelper::strToFloat(tokens[i]), StringHelper::strToFloat(tokens[i + 1]),
                             StringHelper::strToFloat(tokens[i + 2]), StringHelper::strToFloat(tokens[i + 3]),
                             CurveKey::curveContinuityFromString(tokens[i + 4])));
    }
    if (whole != tokens.size()) {
        Logger::printf("Vorlane", Logger::ERROR,
                       "ERROR!  Curve keys text ends in an incomplete key of %d values; it is dropped\n",
                       static_cast<int>(tokens.size() - whole));
    }
}

float HermiteCurve::Hermite(const CurveKey& k0, const CurveKey& k1, float t) {
    if (k0.getContinuity() == CurveKey::CC_STEP) {
        return t >= 1.0f ? k1.getValue() : k0.getValue();
    }
    float t2 = t * t;
    float t3 = t2 * t;
    return (2.0f * t3 - 3.0f * t2 + 1.0f) * k0.getValue() + (-2.0f * t3 + 3.0f * t2) * k1.getValue() +
           (t3 - 2.0f * t2 + t) * k0.getTangentOut() + (t3 - t2) * k1.getTangentIn();
}

float HermiteCurve::_evaluateCurve(float position, float offset) const {
    uint32_t i0 = 0, i1 = 0;
    float t = 0.0f;
    _findSegment(position, i0, i1, t);
    return Hermite(mKeys[i0], mKeys[i1], t) + offset;
}

void HermiteCurve::ComputeTangent(int index, HermiteCurveTangent inAndOut) { ComputeTangent(index, inAndOut, inAndOut); }

void HermiteCurve::ComputeTangent(int index, HermiteCurveTangent in, HermiteCurveTangent out) {
    int count = static_cast<int>(mKeys.size());
    if (index < 0 || index >= count) {
        return;
    }
    CurveKey& key = mKeys[index];
    const CurveKey previous = mKeys[index > 0 ? index - 1 : index];
    const CurveKey next = mKeys[index + 1 < count ? index + 1 : index];
    float difference = next.getValue() - previous.getValue();
    bool flat = std::fabs(difference) < kFlatDifference;
    float width = next.getPosition() - previous.getPosition();

    float tangentIn = 0.0f;
    if (in == HCT_SMOOTH) {
        tangentIn = flat ? 0.0f : std::fabs(previous.getPosition() - key.getPosition()) * difference / width;
    } else if (in == HCT_LINEAR) {
        tangentIn = key.getValue() - previous.getValue();
    }
    float tangentOut = 0.0f;
    if (out == HCT_SMOOTH) {
        tangentOut = flat ? 0.0f : std::fabs(next.getPosition() - key.getPosition()) * difference / width;
    } else if (out == HCT_LINEAR) {
        tangentOut = next.getValue() - key.getValue();
    }
    key.setTangentIn(tangentIn);
    key.setTangentOut(tangentOut);
}

void HermiteCurve::ComputeTangents(HermiteCurveTangent inAndOut) { ComputeTangents(inAndOut, inAndOut); }

void HermiteCurve::ComputeTangents(HermiteCurveTangent in, HermiteCurveTangent out) {
    for (int i = 0; i < static_cast<int>(mKeys.size()); ++i) {
        ComputeTangent(i, in, out);
    }
}

}  // namespace Vorlane
