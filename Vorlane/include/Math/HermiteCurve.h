#pragma once

#include "Math/Curve.h"

namespace Vorlane {

// Cubic Hermite segments with the keys' own tangents (not scaled by the segment length), or
// a step where a key's continuity says so. Read from "XnaContent" curve files.
class HermiteCurve : public Curve {
public:
    enum HermiteCurveTangent { HCT_FLAT = 0, HCT_LINEAR = 1, HCT_SMOOTH = 2 };

    HermiteCurve() {}
    explicit HermiteCurve(CurveDataReader& reader);
    HermiteCurve(CurveDataReader& reader, uint32_t flags, const CompressionRecord& timeRecord,
                 const CompressionRecord& valueRecord);
    ~HermiteCurve() override {}

    // An "XnaContent" root: the first "Asset" of type "Framework:Curve".
    void loadFromXmlNode(_xmlNode* root) override;

    static float Hermite(const CurveKey& k0, const CurveKey& k1, float t);

    // Tangents from the neighbouring key values; loading never calls these.
    void ComputeTangent(int index, HermiteCurveTangent inAndOut);
    void ComputeTangent(int index, HermiteCurveTangent in, HermiteCurveTangent out);
    void ComputeTangents(HermiteCurveTangent inAndOut);
    void ComputeTangents(HermiteCurveTangent in, HermiteCurveTangent out);

protected:
    float _evaluateCurve(float position, float offset) const override;

private:
    void _readAsset(_xmlNode* asset);
    void _readKeysText(const std::string& text);
};

}  // namespace Vorlane
