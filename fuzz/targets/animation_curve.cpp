// Stored animation curves of the three value types. The first byte picks the value type and
// the reader; every curve that reads is evaluated, clamped, searched and edited, which must
// stay inside its keys whatever their times.

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Animation/AnimationCurveUtility.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// One input serves twice: after the mode byte, the same bytes are read as a stored curve and
// reused as raw float times at which to query it. Control runs from the entry point through
// ReadWith, which turns the swap flag into a reader type, to ReadCurve, which fills the curve, and
// then to Exercise. Exercise queries first and edits afterwards, so the queries see the keys as
// they were stored.
template <class T>
void Exercise(AnimationCurve<T>& curve, const uint8_t* data, size_t size) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    float times[24] = {-1000, -1, -0.001f, 0, 0.25f, 0.5f, 1, 1.5f, 2, 10, 1e9f, nan, inf, -inf};
    int count = 14;
    // Fourteen fixed times leave ten slots for input floats. With 11 bytes, offsets 0 and 4 are
    // read and the last three bytes are dropped; memcpy allows unaligned data.
    for (size_t i = 0; i + 4 <= size && count < 24; i += 4) std::memcpy(&times[count++], data + i, 4);
    for (int i = 0; i < count; ++i) {
        curve.Evaluate(times[i]);
        curve.EvaluateClamp(times[i]);
        curve.EvaluateUncached(times[i]);
        curve.FindSegment(times[i]);
        // A new cache for each time means the hinted search starts without a segment remembered
        // from the previous one.
        CurveCache<T> hint;
        curve.FindSegment(hint, times[i]);
        EvaluateKeyAtTime(curve, times[i]);
    }
    // Without the key check, an empty curve would pass index -1.
    if (curve.GetKeyCount() > 0) curve.SmoothKeySlope(curve.GetKeyCount() - 1, 0.5f);
    SmoothKeySlopeLooped(curve, 0, 0.0f);
    // Clipping and the loop frame change this copy, so the sort and last evaluations below still
    // work on the whole curve.
    AnimationCurve<T> clipped = curve;
    ClipCurveRange(clipped, -5, 40, 30);
    AddLoopFrame(clipped, 45, 30);
    curve.Sort();
    for (int i = 0; i < count; ++i) curve.Evaluate(times[i]);
}

template <class T, class Reader>
void ReadCurve(const uint8_t* data, size_t size) {
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);
    MemoryCacheReader source(bytes);
    AnimationCurve<T> curve;
    Reader reader;
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    reader.Transfer(curve, "Base");
    reader.GetCachedReader().End();
    Exercise(curve, data, size);
}

template <class T>
void ReadWith(bool swapped, const uint8_t* data, size_t size) {
    if (swapped) ReadCurve<T, StreamReadSwapTransfer>(data, size);
    else ReadCurve<T, StreamReadTransfer>(data, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const uint8_t mode = data[0];
    const bool swapped = (mode & 4) != 0;
    data += 1;
    size -= 1;
    // Mode 5 gives 5 % 4 = 1 with bit 4 set, so a swapped Vector3f; remainders 0 and 3 both mean
    // float.
    if (mode % 4 == 1) ReadWith<Vector3f>(swapped, data, size);
    else if (mode % 4 == 2) ReadWith<Quaternionf>(swapped, data, size);
    else ReadWith<float>(swapped, data, size);
    return 0;
}
