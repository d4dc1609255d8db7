#pragma once

#include "Math/Curve.h"

namespace Vorlane {

// Straight lines between keys. Its tangents carry the segment slopes (the in-tangents
// negated), which the "Linear" loop rule extrapolates along.
class LinearCurve : public Curve {
public:
    LinearCurve() {}
    // Raw collection body.
    explicit LinearCurve(CurveDataReader& reader);
    // Quantised collection body.
    LinearCurve(CurveDataReader& reader, uint32_t flags, const CompressionRecord& timeRecord,
                const CompressionRecord& valueRecord);
    ~LinearCurve() override {}

    // A "Curve" root of type "linear".
    void loadFromXmlNode(_xmlNode* root) override;
    void computeTangents() override;

protected:
    float _evaluateCurve(float position, float offset) const override;
};

}  // namespace Vorlane
