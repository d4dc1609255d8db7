#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/StringUtility.h"

namespace {

// Before the device exists the overlay reads the statistics of an empty frame.
const GfxDeviceStats& Stats() {
    static const GfxDeviceStats none;
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    return device != nullptr ? device->GetFrameStats() : none;
}
const GfxDeviceStats::Counters& Counters() { return Stats().counters; }

void DTVRuntimeStats_SetProfilerEnabled(MonoBoolean) {}
MonoString* DTVRuntimeStats_FormatBytes(long long bytes) { return NewManagedString(FormatBytes(bytes)); }

int DTVStats_get_drawCalls() { return Counters().drawCalls; }
int DTVStats_get_batchedDrawCalls() { return Counters().batchedDrawCalls; }
int DTVStats_get_batches() { return Counters().batches; }
int DTVStats_get_triangles() { return Counters().triangles; }
int DTVStats_get_vertices() { return Counters().vertices; }
// Shadows are not drawn on this player, and uploads are not counted by the device.
int DTVStats_get_shadowCasters() { return 0; }
int DTVStats_get_renderTextureChanges() { return Counters().renderTargetChanges; }
float DTVStats_get_frameTime() { return Stats().frameTime; }
// Milliseconds, from the device's nanoseconds.
float DTVStats_get_renderTime() { return static_cast<float>(Counters().drawTime / 1.0e6); }
int DTVStats_get_renderTextureCount() { return 0; }
int DTVStats_get_renderTextureBytes() { return 0; }
int DTVStats_get_usedTextureMemorySize() { return 0; }
int DTVStats_get_usedTextureCount() { return 0; }
MonoString* DTVStats_get_screenRes() {
    const GfxDeviceStats& stats = Stats();
    if (stats.screenAntiAliasing < 2) {
        return FormatManagedString("%ix%i", stats.screenWidth, stats.screenHeight);
    }
    return FormatManagedString("%ix%i %ixAA", stats.screenWidth, stats.screenHeight, stats.screenAntiAliasing);
}
int DTVStats_get_screenBytes() { return Stats().screenBytes; }
int DTVStats_get_vboTotal() {
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    return device != nullptr ? device->GetVBOCount() : 0;
}
int DTVStats_get_vboTotalBytes() {
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    long long bytes = 0;
    if (device != nullptr) {
        for (const VBO* vbo : device->GetRegisteredVBOs()) {
            bytes += vbo->GetAllocatedSize();
        }
    }
    return static_cast<int>(bytes);
}
int DTVStats_get_vboUploads() { return 0; }
int DTVStats_get_vboUploadBytes() { return 0; }
int DTVStats_get_ibUploads() { return 0; }
int DTVStats_get_ibUploadBytes() { return 0; }
int DTVStats_get_visibleSkinnedMeshes() { return 0; }
int DTVStats_get_visibleAnimations() { return 0; }

const char* const kNames[] = {
    "OrvexEngine.DTVRuntimeStats::SetProfilerEnabled",
    "OrvexEngine.DTVRuntimeStats::FormatBytes",
    "OrvexEngine.DTVStats::get_drawCalls",
    "OrvexEngine.DTVStats::get_batchedDrawCalls",
    "OrvexEngine.DTVStats::get_batches",
    "OrvexEngine.DTVStats::get_triangles",
    "OrvexEngine.DTVStats::get_vertices",
    "OrvexEngine.DTVStats::get_shadowCasters",
    "OrvexEngine.DTVStats::get_renderTextureChanges",
    "OrvexEngine.DTVStats::get_frameTime",
    "OrvexEngine.DTVStats::get_renderTime",
    "OrvexEngine.DTVStats::get_renderTextureCount",
    "OrvexEngine.DTVStats::get_renderTextureBytes",
    "OrvexEngine.DTVStats::get_usedTextureMemorySize",
    "OrvexEngine.DTVStats::get_usedTextureCount",
    "OrvexEngine.DTVStats::get_screenRes",
    "OrvexEngine.DTVStats::get_screenBytes",
    "OrvexEngine.DTVStats::get_vboTotal",
    "OrvexEngine.DTVStats::get_vboTotalBytes",
    "OrvexEngine.DTVStats::get_vboUploads",
    "OrvexEngine.DTVStats::get_vboUploadBytes",
    "OrvexEngine.DTVStats::get_ibUploads",
    "OrvexEngine.DTVStats::get_ibUploadBytes",
    "OrvexEngine.DTVStats::get_visibleSkinnedMeshes",
    "OrvexEngine.DTVStats::get_visibleAnimations",
    nullptr,
};

const void* const kFunctions[] = {
    ORVEX_BINDING(DTVRuntimeStats_SetProfilerEnabled),
    ORVEX_BINDING(DTVRuntimeStats_FormatBytes),
    ORVEX_BINDING(DTVStats_get_drawCalls),
    ORVEX_BINDING(DTVStats_get_batchedDrawCalls),
    ORVEX_BINDING(DTVStats_get_batches),
    ORVEX_BINDING(DTVStats_get_triangles),
    ORVEX_BINDING(DTVStats_get_vertices),
    ORVEX_BINDING(DTVStats_get_shadowCasters),
    ORVEX_BINDING(DTVStats_get_renderTextureChanges),
    ORVEX_BINDING(DTVStats_get_frameTime),
    ORVEX_BINDING(DTVStats_get_renderTime),
    ORVEX_BINDING(DTVStats_get_renderTextureCount),
    ORVEX_BINDING(DTVStats_get_renderTextureBytes),
    ORVEX_BINDING(DTVStats_get_usedTextureMemorySize),
    ORVEX_BINDING(DTVStats_get_usedTextureCount),
    ORVEX_BINDING(DTVStats_get_screenRes),
    ORVEX_BINDING(DTVStats_get_screenBytes),
    ORVEX_BINDING(DTVStats_get_vboTotal),
    ORVEX_BINDING(DTVStats_get_vboTotalBytes),
    ORVEX_BINDING(DTVStats_get_vboUploads),
    ORVEX_BINDING(DTVStats_get_vboUploadBytes),
    ORVEX_BINDING(DTVStats_get_ibUploads),
    ORVEX_BINDING(DTVStats_get_ibUploadBytes),
    ORVEX_BINDING(DTVStats_get_visibleSkinnedMeshes),
    ORVEX_BINDING(DTVStats_get_visibleAnimations),
};

}  // namespace

ORVEX_BINDING_UNIT(DTVStatsBindings, "DTVStats", kNames, kFunctions)
