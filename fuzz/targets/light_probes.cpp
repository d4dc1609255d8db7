// A stored light-probe set. The first byte picks the byte order (bit 0) and the reader
// (bit 1: the tolerant reader over the current layout). The set is then asked for the blend
// at every probe, between probes and far outside, given new coefficients and written back.

#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamWriteTransfer.h"

#include "StoredObjectFuzzing.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {


void Query(const LightProbes& probes, const Vector3f& position, int& cell) {
    float out[27];
    probes.GetInterpolatedLightProbe(position, cell, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    StoredObjectFuzzing::StartObjectModelOnce();
    const bool swapped = (data[0] & 1) != 0;
    const int options = swapped ? 1 : 0;
    dynamic_array<uint8_t> bytes;
    bytes.assign(data + 1, data + size);
    LightProbes* probes = CreateObjectAtRuntime<LightProbes>();
    if ((data[0] & 2) != 0) {
        StoredObjectFuzzing::ReadTolerantly(*probes, bytes, options);
    } else if (swapped) {
        StoredObjectFuzzing::Read<StreamReadSwapTransfer>(*probes, bytes, options);
    } else {
        StoredObjectFuzzing::Read<StreamReadTransfer>(*probes, bytes, options);
    }
    int cell = -1;
    const int count = probes->GetPositionsSize();
    const Vector3f* positions = probes->GetPositions();
    for (int i = 0; i < count && i < 64; ++i) {
        Query(*probes, positions[i], cell);
        if (i > 0) Query(*probes, (positions[i] + positions[i - 1]) * 0.5f, cell);
    }
    Query(*probes, Vector3f(1e6f, -1e6f, 3.0f), cell);
    Query(*probes, Vector3f(0.0f, 0.0f, 0.0f), cell);
    if (count > 0 && count < 4096) {
        std::vector<float> coefficients(static_cast<size_t>(count) * 27, 0.5f);
        probes->SetCoefficients(coefficients.data(), static_cast<int>(coefficients.size()));
        Query(*probes, positions[0], cell);
    }
    dynamic_array<uint8_t> written;
    MemoryCacheWriter sink(written);
    StreamWriteTransfer writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    probes->VirtualRedirectTransfer(writer);
    writer.GetCachedWriter().CompleteWriting();
    DestroyObjectFromInstanceID(probes->GetInstanceID());
    return 0;
}
