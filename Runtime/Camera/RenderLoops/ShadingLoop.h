#pragma once

#include "External/lumeloom/Library/Pass.h"
#include "External/lumeloom/Library/SubShader.h"
#include "Runtime/Camera/MemoryBlock.h"
#include "Runtime/Camera/RenderLoops/ForwardObjectRecord.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderLoops/RenderObject.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <algorithm>
#include <cstdint>

// What the forward and the vertex-lit loops have in common: their stores, how they make and
// order the pass list, and how they draw it in runs of equal state.

class Camera;
class GfxDevice;
class Material;
class Object;
class RenderBatcher;
class RenderLoopContext;
class RenderSettings;
class Shader;
struct ForwardLightsBlock;
struct VertexLightsBlock;

// One pass of one render object, sorted instead of the objects themselves.
struct PassEntry {
    enum {
        kPassIndexMask = 0xFF,
        kLightModeShift = 8,
        kLightModeMask = 0xFF00,
        kForwardFirstPass = 1 << 24,
        kForwardManyPasses = 1 << 25,
        kVertexLitFirstPass = 1 << 16,
        kVertexLitManyPasses = 1 << 17
    };
    uint32_t objectIndex;
    uint32_t flags;

    int GetPassIndex() const { return static_cast<int>(flags & kPassIndexMask); }
    int GetLightMode() const { return static_cast<int>((flags & kLightModeMask) >> kLightModeShift); }
};

// The stores of a shading loop, kept by the render-loop context and reused every frame so
// that their capacities stay.
struct ShadingLoopStores {
    ShadingLoopStores();
    ShadingLoopStores(const ShadingLoopStores&) = delete;
    ShadingLoopStores& operator=(const ShadingLoopStores&) = delete;

    // Takes the list to draw; one record per object, stores and pass list emptied.
    void Begin(RenderLoopContext& drawnContext, dynamic_array<RenderObject>& drawnObjects);
    // Object n's record before its sub-shader is known: its renderer's scale and fade, and a
    // light record where the light store ends now.
    ForwardObjectRecord& StartRecord(size_t n);

    RenderLoopContext* context = nullptr;
    dynamic_array<RenderObject>* objects = nullptr;
    dynamic_array<ForwardObjectRecord> records;
    MemoryBlock lightStore;
    MemoryBlock tempStore;
    dynamic_array<PassEntry> passes;
};

// Appends an entry for each pass the filter accepts; the first carries `firstFlag`, and all
// carry `manyFlag` when at least two were accepted.
template <class Filter>
void AppendPasses(dynamic_array<PassEntry>& passes, uint32_t objectIndex, const Lumeloom::SubShader& subShader,
                  uint32_t firstFlag, uint32_t manyFlag, bool withLightMode, Filter allowed) {
    const int passCount = subShader.GetPassCount();
    int accepted = 0;
    for (int k = 0; k < passCount && accepted < 2; ++k) {
        if (allowed(*subShader.GetPass(k))) ++accepted;
    }
    bool first = true;
    for (int k = 0; k < passCount; ++k) {
        const Lumeloom::Pass& pass = *subShader.GetPass(k);
        if (!allowed(pass)) continue;
        uint32_t flags = static_cast<uint32_t>(k);
        if (withLightMode) flags |= static_cast<uint32_t>(pass.GetLightMode()) << PassEntry::kLightModeShift;
        if (first) flags |= firstFlag;
        if (accepted >= 2) flags |= manyFlag;
        first = false;
        passes.push_back(PassEntry{objectIndex, flags});
    }
}

int InstanceIDOf(const Object* object);

// Queue first; in the transparent list far before near; an object's first pass before its
// others; then the loop's own material order; in the opaque list near before far; last the
// list order, so that the unstable sort still ends in one order.
template <class MaterialLess>
void SortPassEntries(dynamic_array<PassEntry>& passes, const dynamic_array<RenderObject>& objects, bool opaque,
                     uint32_t firstPassFlag, MaterialLess materialLess) {
    std::sort(passes.begin(), passes.end(), [&](const PassEntry& pa, const PassEntry& pb) {
        const RenderObject& a = objects[pa.objectIndex];
        const RenderObject& b = objects[pb.objectIndex];
        if (a.queue != b.queue) return a.queue < b.queue;
        if (!opaque && a.sortDistance != b.sortDistance) return a.sortDistance < b.sortDistance;
        const bool firstA = (pa.flags & firstPassFlag) != 0;
        const bool firstB = (pb.flags & firstPassFlag) != 0;
        if (firstA != firstB) return firstA;
        if (materialLess(a, b, pa, pb)) return true;
        if (materialLess(b, a, pb, pa)) return false;
        if (opaque && a.sortDistance != b.sortDistance) return a.sortDistance > b.sortDistance;
        return pa.objectIndex < pb.objectIndex;
    });
}

// Tiny differences of scale and fade must not break batches.
constexpr float kDrawStateScaleTolerance = 1e-6f;
constexpr float kDrawStateFadeTolerance = 0.0625f;

// What two consecutive passes must share to skip light and pass set-up. Each loop sets the
// light record of its own kind; the vertex-lit loop leaves light mode and shadow flag as they are.
struct DrawStateKey {
    int rendererType = -1;
    int transformType = 0;
    float normalScale = 0.0f;
    float fadeValue = 0.0f;
    const Material* material = nullptr;
    const Shader* shader = nullptr;
    int subShader = -1;
    int lightMode = -1;
    int pass = -1;
    const ForwardLightsBlock* forwardLights = nullptr;
    const VertexLightsBlock* vertexLights = nullptr;
    bool receivesShadows = false;
    int lightmapIndex = -1;
    Vector4f lightmapST;
};

// A missing light record never matches.
bool SameDrawState(const DrawStateKey& a, const DrawStateKey& b);
// Everything but the light record, the light mode and the shadow flag.
DrawStateKey MakeDrawStateKey(const RenderObject& object, const ForwardObjectRecord& record, const PassEntry& entry);

// sRGB writing is on in the linear colour space unless the camera renders to a texture
// that is not sRGB.
bool CameraWritesSRGB(Camera& camera);

// Draws a sorted pass list in runs of equal state: the first pass of a run sets up lights and
// the pass, the others reuse them and go to the batch collector.
class PassListDrawer {
public:
    // Sets the context's view matrix and the sRGB writing.
    PassListDrawer(RenderLoopContext& context, GfxDevice& device, bool sRGBWrite);
    PassListDrawer(const PassListDrawer&) = delete;
    PassListDrawer& operator=(const PassListDrawer&) = delete;

    // A higher queue than the last flushes and invokes the renderables due before it.
    void EnterQueue(int queue);
    // A new run begins when forced or when the key differs from the remembered one.
    void Advance(const DrawStateKey& key, bool forceNewRun);
    // Ambient, the object's draw state and its renderer's own properties, which force the
    // object's pass to be applied again.
    void SetupObject(const RenderObject& object, const ForwardObjectRecord& record);
    bool StartsRun() const { return m_SameStateCount == 0; }
    // Applies the pass at a run's start; hands the object to the batch collector while the
    // run's pass applies.
    void DrawBatched(const RenderObject& object, const ForwardObjectRecord& record, const PassEntry& entry);
    // A pass applied outside the run (drawn at once) leaves no pass for the run to reuse.
    void ForgetPass() { m_Channels = nullptr; }
    // Invokes the renderables left, turns sRGB writing off and sets the view matrix again.
    void Finish();

private:
    RenderLoopContext& m_Context;
    GfxDevice& m_Device;
    RenderBatcher& m_Batcher;
    RenderSettings* m_Settings;
    RenderablesWalk m_Renderables;
    DrawStateKey m_Remembered;
    const Lumeloom::VertexChannelBinding* m_Channels = nullptr;
    int m_SameStateCount = 0;
    int m_LastQueue;
};
