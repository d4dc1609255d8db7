#pragma once

#include "Math/Curve.h"

namespace Vorlane {

// Cubic Bezier segments through each key's handles; the segment's position fraction is the
// Bezier parameter (the curve is not solved for x).
class BezierCurve : public Curve {
public:
    BezierCurve() {}
    explicit BezierCurve(CurveDataReader& reader);
    // Quantised keys hold six codes (position, value, left and right handle) with 8- or 16-bit
    // codes; position-and-value keys get both handles on the key itself.
    BezierCurve(CurveDataReader& reader, uint32_t flags, const CompressionRecord& timeRecord,
                const CompressionRecord& valueRecord);
    ~BezierCurve() override {}

    // A "Curve" root of type "bezier".
    void loadFromXmlNode(_xmlNode* root) override;
    uint32_t getWriteSize(uint32_t flags) const override;
    // Value and all four handle coordinates of every key.
    MinMax getMinMaxNonTimeValue() const override;
    using Curve::writeToBuffer;
    uint32_t writeToBuffer(char* buffer, uint32_t flags, const CompressionRecord& timeRecord,
                           const CompressionRecord& valueRecord) const override;

    static float BezierInterp(const CurveKey& k0, const CurveKey& k1, float t);

protected:
    float _evaluateCurve(float position, float offset) const override;
};

}  // namespace Vorlane
