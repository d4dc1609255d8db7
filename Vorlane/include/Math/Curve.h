#pragma once

#include "Containers/DynamicArray.h"
#include "Math/CompressionRecord.h"
#include "Math/CurveKey.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

struct _xmlNode;

namespace Vorlane {

class CurveDataReader;

// A float value over a position (usually seconds) through ordered keys. The kinds differ in
// how they interpolate between two keys; before the first key and after the last the
// pre-loop and post-loop rules apply, the same for every kind.
class Curve {
public:
    enum CurveLoopType : int32_t {
        CLT_CONSTANT = 0,
        CLT_CYCLE = 1,
        CLT_CYCLE_OFFSET = 2,
        CLT_OSCILLATE = 3,
        CLT_LINEAR = 4
    };

    typedef std::pair<float, float> MinMax;

    Curve();
    virtual ~Curve();
    Curve(const Curve&) = delete;
    Curve& operator=(const Curve&) = delete;

    // "Constant", "Cycle", "CycleOffset", "Oscillate", "Linear"; any other text is Constant.
    static CurveLoopType curveLoopTypeFromString(const std::string& text);

    // A new curve from a curve file on the file system, or null; the caller owns it.
    static Curve* loadFromXml(const std::string& path);
    // A new curve of the kind the root names ("XnaContent", or "Curve" with its type), or null.
    static Curve* loadFromXml(_xmlNode* root);

    // Allocates nothing.
    float evaluate(float position) const;
    // A key at or before the last key's position is dropped with an error.
    void addCurveKey(CurveKey key);

    float getLastTime() const;
    bool getIsConstant() const { return mKeys.size() < 2; }
    CurveLoopType getPreLoop() const { return mPreLoop; }
    void setPreLoop(CurveLoopType type) { mPreLoop = type; }
    CurveLoopType getPostLoop() const { return mPostLoop; }
    void setPostLoop(CurveLoopType type) { mPostLoop = type; }
    uint32_t getKeyCount() const { return mKeys.size(); }
    const CurveKey& getKey(uint32_t index) const { return mKeys[index]; }
    float getSpan() const { return mSpan; }
    float getInverseSpan() const { return mInverseSpan; }

    virtual void loadFromXmlNode(_xmlNode* root) = 0;
    // Bytes that writeToBuffer writes with these collection flags.
    virtual uint32_t getWriteSize(uint32_t flags) const;
    // (minimum, maximum) over every quantity a quantised body codes with the value record:
    // value and both tangents of every key. (0, 0) for a curve without keys.
    virtual MinMax getMinMaxNonTimeValue() const;
    virtual MinMax getMinMaxKeyValue() const;
    virtual MinMax getMinMaxKeyPosition() const;
    // The raw body: key count, keys, loop types, span and inverse span.
    virtual uint32_t writeToBuffer(char* buffer) const;
    // The raw body for flags 0, else the quantised body.
    virtual uint32_t writeToBuffer(char* buffer, uint32_t flags, const CompressionRecord& timeRecord,
                                   const CompressionRecord& valueRecord) const;
    virtual void computeTangents();

protected:
    // The value at a position within the keys (after the loop rules), plus the loop offset.
    virtual float _evaluateCurve(float position, float offset) const = 0;

    // The keys around x and the fraction of x between them; past the last key both are
    // the last key and the fraction 0.
    void _findSegment(float x, uint32_t& i0, uint32_t& i1, float& t) const;
    float _calcCycle(float x) const;

    // Fail the reader on data that does not fit; the curve is then incomplete.
    void _readRawBody(CurveDataReader& reader);
    void _readQuantisedBody(CurveDataReader& reader, uint32_t flags, const CompressionRecord& timeRecord,
                            const CompressionRecord& valueRecord);
    // Span and inverse span from the keys, as addCurveKey keeps them.
    void _updateSpan();
    uint32_t _writeRawBody(char* buffer) const;
    uint32_t _writeQuantisedBody(char* buffer, uint32_t flags, const CompressionRecord& timeRecord,
                                 const CompressionRecord& valueRecord) const;

    // A "PreLoop" or "PostLoop" element: its loop-type name from the element's text, or
    // from its "value" attribute. False for other elements.
    bool _readLoopElement(_xmlNode* element, bool nameFromAttribute, bool logDetails);
    // The children of a "Curve" root in document order: loop types, and for each "Keys"
    // element every "Key" child through readKey, then keysRead.
    void _readCurveElements(_xmlNode* root, bool logDetails, const std::function<void(_xmlNode*)>& readKey,
                            const std::function<void()>& keysRead);

    DynamicArray<CurveKey> mKeys;
    CurveLoopType mPreLoop;
    CurveLoopType mPostLoop;
    float mSpan;
    float mInverseSpan;

private:
    // The loop rule for a position outside the keys: true with the final value in `result`,
    // or false with the position moved into the keys and the offset to add.
    bool _applyLoop(CurveLoopType type, bool before, float& x, float& offset, float& result) const;
};

}  // namespace Vorlane
