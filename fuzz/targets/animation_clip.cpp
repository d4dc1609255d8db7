// A stored animation clip, compressed or not: the first byte picks the byte order. The read
// clip is woken, its range taken, its curves evaluated, cut to a frame range and written back
// (which compresses the rotations again).

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamWriteTransfer.h"

#include "StoredObjectFuzzing.h"

#include <cstddef>
#include <cstdint>

namespace {


template <class Records>
void Evaluate(const Records& records, float time) {
    for (const auto& record : records) {
        if (record.curve.GetKeyCount() > 0) record.curve.EvaluateClamp(time);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    StoredObjectFuzzing::StartObjectModelOnce();
    AnimationClip* clip = static_cast<AnimationClip*>(
        Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 2, kMemBaseObject, kCreateObjectDefault));
    dynamic_array<uint8_t> bytes;
    bytes.assign(data + 1, data + size);
    if ((data[0] & 1) != 0) {
        StoredObjectFuzzing::Read<StreamReadSwapTransfer>(*clip, bytes, kSwapEndianness);
    } else {
        StoredObjectFuzzing::Read<StreamReadTransfer>(*clip, bytes, 0);
    }
    clip->WakeAfterLoad(0);
    std::pair<float, float> range = clip->GetRange();
    for (float time : {range.first, range.second, 0.5f * (range.first + range.second)}) {
        Evaluate(clip->GetRotationCurves(), time);
        Evaluate(clip->GetPositionCurves(), time);
        Evaluate(clip->GetFloatCurves(), time);
    }
    dynamic_array<uint8_t> written;
    MemoryCacheWriter sink(written);
    StreamWriteTransfer writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    clip->VirtualRedirectTransfer(writer);
    writer.GetCachedWriter().CompleteWriting();
    clip->ClipAnimation(0, 30, true);
    DeleteObjectNow(clip);
    return 0;
}
