/*
 * Carries the device-independent part of drawing: it turns material properties into plain values,
 * keeps frame statistics, runs CPU skinning and collects batches, then hands the result to virtual
 * calls of the device or to a vertex buffer. Skinning and both kinds of batch follow a fixed order
 * of start, add and finish or draw, with their state kept in the device between calls, so only one
 * of each kind can be in progress. The active device, its factory and the resource reloaders are
 * plain globals without a lock.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include "External/lumeloom/Library/PropertySheet.h"
#include "Runtime/GfxDevice/BatchIndices.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GpuProgramFactory.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/TextureIDAllocator.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PlayerLoopUtility.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <chrono>

namespace {

GfxDevice* gDevice = nullptr;
int gThreadingMode = kGfxThreadingModeDirect;
GfxDeviceFactory gFactory = CreateGLES20GfxDevice;
GfxResourceReloader gTextureReloader = nullptr;
GfxResourceReloader gShaderReloader = nullptr;
GfxResourceReloader gRenderTextureReloader = nullptr;

// A steady clock never jumps when the system time is changed, so differences are reliable; the
// absolute value means nothing by itself.
double EngineClockSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The saved copy starts out equal to the cleared statistics, so a restore without an earlier save
// puts back empty counters.
GfxDevice::GfxDevice() {
    ClearFrameStatistics();
    m_SavedFrameStats = m_FrameStats;
}

GfxDevice::~GfxDevice() {}

// Splits the type into what the device needs: the two scale bits go on unchanged as the scale
// kind, and bit 3 (value 8) becomes the flag for an odd number of negative scales, which mirrors
// the geometry and so reverses its winding.
void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType) {
    SetWorldMatrix(matrix);
    SetNormalizeAndWinding(transformType & (kUniformScaleTransformType | kNonUniformScaleTransformType),
                           ((transformType >> 3) & 1) != 0);
}

// Stores the scale in w of a built-in vector parameter and zeroes x, y and z; no other device
// state is touched here.
void GfxDevice::SetNormalScale(float scale) {
    m_BuiltinParamValues.SetVectorParam(kShaderVecScale, Vector4f(0.0f, 0.0f, 0.0f, scale));
}

namespace {

ColorRGBAFloat ResolveColor(const Lumeloom::VectorVal& value, const Lumeloom::PropertySheet* sheet) {
    Vector4f v = Lumeloom::ResolveVectorProperty(value, sheet);
    return ColorRGBAFloat(v.x, v.y, v.z, v.w);
}

}  // namespace

void GfxDevice::SetBlendStateFromProperty(const BlendStateObject* state, const Lumeloom::FloatVal& alphaRef,
                                          const Lumeloom::PropertySheet* sheet) {
    SetBlendState(state, Lumeloom::ResolveFloatProperty(alphaRef, sheet));
}

void GfxDevice::SetMaterialFromProperties(const Lumeloom::VectorVal& ambient, const Lumeloom::VectorVal& diffuse,
                                          const Lumeloom::VectorVal& specular, const Lumeloom::VectorVal& emission,
                                          const Lumeloom::FloatVal& shininess,
                                          const Lumeloom::PropertySheet* sheet) {
    SetMaterial(ResolveColor(ambient, sheet), ResolveColor(diffuse, sheet), ResolveColor(specular, sheet),
                ResolveColor(emission, sheet), Lumeloom::ResolveFloatProperty(shininess, sheet));
}

void GfxDevice::SetColorFromProperty(const Lumeloom::VectorVal& color, const Lumeloom::PropertySheet* sheet) {
    SetColor(ResolveColor(color, sheet));
}

void GfxDevice::EnableFogFromProperties(int mode, const Lumeloom::FloatVal& start, const Lumeloom::FloatVal& end,
                                        const Lumeloom::FloatVal& density, const Lumeloom::VectorVal& color,
                                        const Lumeloom::PropertySheet* sheet) {
    FogParams fog;
    fog.mode = mode;
    fog.start = Lumeloom::ResolveFloatProperty(start, sheet);
    fog.end = Lumeloom::ResolveFloatProperty(end, sheet);
    fog.density = Lumeloom::ResolveFloatProperty(density, sheet);
    fog.color = ResolveColor(color, sheet);
    EnableFog(fog);
}

// Keeps the pointer without copying the stages, so the array must outlive the handle. This base
// version ignores the sheet and both flags and does not return null.
TextureCombinersHandle GfxDevice::CreateTextureStages(int count, const Lumeloom::TextureStage* stages,
                                                      const Lumeloom::PropertySheet*, bool, bool) {
    return new TextureCombiners{count, stages};
}

// Clearing the caller's handle makes a second call with the same variable do nothing.
void GfxDevice::DeleteTextureStages(TextureCombinersHandle& handle) {
    delete handle;
    handle = nullptr;
}

bool GfxDevice::IsRenderTargetSizeSupported(int width, int height) const {
    int maximum = GetDeviceCaps().maxRenderTextureSize;
    return width <= maximum && height <= maximum;
}

TextureID GfxDevice::AllocateTextureID() { return TextureIDAllocator::Allocate(); }

void GfxDevice::ReleaseTextureID(TextureID texture) { TextureIDAllocator::Release(texture); }

// Resets the counters only; frame time, screen sizes and the enabled flag stay as they are.
void GfxDevice::ClearFrameStatistics() { m_FrameStats.counters = GfxDeviceStats::Counters(); }

void GfxDevice::StartFrameStatistics() {
    m_FrameStats.statsEnabled = true;
    m_FrameStats.frameStartTime = EngineClockSeconds();
}

// Adds to the total instead of replacing it: two start and finish pairs of 4 ms and 3 ms leave 7
// ms. From here until the next start, AddBatchStatistics counts nothing.
void GfxDevice::FinishFrameStatistics() {
    m_FrameStats.statsEnabled = false;
    m_FrameStats.frameTime += static_cast<float>(EngineClockSeconds() - m_FrameStats.frameStartTime);
}

// There is a single saved slot, so save and restore pairs cannot be nested: an inner save
// overwrites the outer one.
void GfxDevice::SaveFrameStatistics() {
    m_SavedFrameStats.counters = m_FrameStats.counters;
    m_SavedFrameStats.frameTime = m_FrameStats.frameTime;
}

void GfxDevice::RestoreFrameStatistics() {
    m_FrameStats.counters = m_SavedFrameStats.counters;
    m_FrameStats.frameTime = m_SavedFrameStats.frameTime;
}

void GfxDevice::IssuePluginEvent(int eventID) {
    // The flag belongs to the process, not to the device, so a newly created device does not
    // repeat the message.
    static bool told = false;
    if (told) return;
    told = true;
    char message[128];
    std::snprintf(message, sizeof(message), "GL.IssuePluginEvent(%d): this player has no native render plug-ins",
                  eventID);
    LogString(message);
}

GpuProgram* GfxDevice::CreateGpuProgram(Lumeloom::SubProgram* subProgram, const std::string& text,
                                        ShaderErrorList& errors) {
    return CreateGpuProgramFromText(m_Renderer, subProgram, text, errors);
}

void GfxDevice::RegisterVBO(VBO* vbo) { m_VBOs.push_back(vbo); }

// Removes each occurrence of the pointer; one that was not registered leaves the list unchanged.
// The buffer itself is not deleted.
void GfxDevice::UnregisterVBO(VBO* vbo) { m_VBOs.erase(std::remove(m_VBOs.begin(), m_VBOs.end(), vbo), m_VBOs.end()); }

void GfxDevice::SetScreenMemoryStats(int width, int height, int colorBytes, int depthBytes, int extraBytes,
                                     int samples) {
    m_FrameStats.screenWidth = width;
    m_FrameStats.screenHeight = height;
    m_FrameStats.screenAntiAliasing = samples;
    // Depth is counted once, colour and extra bytes per sample, with 0 samples taken as 1. For 100
    // x 100 pixels, 4 samples and 4 bytes of each kind: 10000 x (4 + 4 x 8) = 360000.
    m_FrameStats.screenBytes = width * height * (depthBytes + std::max(samples, 1) * (colorBytes + extraBytes));
}

GfxDevice* CurrentGraphicsDevice() {
    Assert(gDevice != nullptr);
    return gDevice;
}

GfxDevice* CurrentGraphicsDeviceUnchecked() { return gDevice; }

bool IsGfxDevice() { return gDevice != nullptr; }

// Only swaps the pointer. A device that was active before is not deleted, so call DestroyGfxDevice
// before putting another in its place; InitializeGfxDevice also comes through here.
void SetGfxDevice(GfxDevice* device) { gDevice = device; }

// The pointer stays set while the destructor runs, so teardown code can still reach the device
// through CurrentGraphicsDevice; it is cleared only afterwards. Without a device this does
// nothing.
void DestroyGfxDevice() {
    delete gDevice;
    gDevice = nullptr;
}

GfxDevice* GetWorkerGfxDevice() { return gDevice; }

bool IsRealGfxDeviceThreadOwner() { return true; }

// Other renderer numbers are ignored silently. A null factory is accepted and makes
// CreateGfxDevice return null.
void SetGfxDeviceFactory(int renderer, GfxDeviceFactory factory) {
    if (renderer == kGfxRendererOpenGLES20) {
        gFactory = factory;
    }
}

// The new device is not made active; the caller owns it until it is passed to SetGfxDevice.
GfxDevice* CreateGfxDevice(int renderer) {
    if (renderer != kGfxRendererOpenGLES20 || gFactory == nullptr) {
        return nullptr;
    }
    return gFactory();
}

bool IsRendererTypeSupported(int renderer) {
    static const bool kSupported[] = {true, true, false, false, false, false, true};
    if (renderer < 0 || renderer >= static_cast<int>(sizeof(kSupported))) {
        return false;
    }
    return kSupported[renderer];
}

bool InitializeGfxDevice() {
    gThreadingMode = kGfxThreadingModeDirect;
    SetGfxDevice(CreateGfxDevice(kGfxRendererOpenGLES20));
    return IsGfxDevice();
}

int GetGfxThreadingMode() { return gThreadingMode; }

int ParseGfxThreadingModeArgs(const std::vector<std::string>& arguments) {
    static const struct {
        const char* name;
        int mode;
    } kSwitches[] = {
        {"force-gfx-direct", kGfxThreadingModeDirect},
        {"force-gfx-st", kGfxThreadingModeNonThreaded},
        {"force-gfx-mt", kGfxThreadingModeThreaded},
    };
    // The outer loop walks the table, so the table's order decides and not the order of the
    // arguments: force-gfx-mt followed by force-gfx-direct gives direct. Names must match in full,
    // and without a match the mode is direct as well.
    for (const auto& option : kSwitches) {
        if (std::find(arguments.begin(), arguments.end(), option.name) != arguments.end()) {
            return option.mode;
        }
    }
    return kGfxThreadingModeDirect;
}

// Rounds up to a format that exists: 1 to 16 bits give the 16-bit format, and anything above, 32
// included, gives the 24-bit one.
int DepthBitsToFormat(int bits) {
    if (bits <= 0) {
        return kDepthFormatNone;
    }
    return bits <= 16 ? kDepthFormat16 : kDepthFormat24;
}

// Room for 16384 triangles as a list; at two bytes an index, the array takes 96 KB.
int GetStaticBatchIndexLimit() { return 49152; }

// An OpenGL-style device takes the matrix as it is, and invertY then has no effect. Otherwise the
// y row may be negated and the depth range is remapped.
Matrix4x4f CalculateDeviceProjectionMatrix(const Matrix4x4f& matrix, bool usesOpenGLTextureCoords, bool invertY) {
    if (usesOpenGLTextureCoords) {
        return matrix;
    }
    Matrix4x4f result = matrix;
    for (int column = 0; column < 4; ++column) {
        if (invertY) {
            result.Get(1, column) = -result.Get(1, column);
        }
        // Maps clip depth from -w..w to 0..w by mixing the z row with the w row: z = -w gives 0, z
        // = 0 gives w / 2 and z = w stays w. The w row itself must remain unchanged.
        result.Get(2, column) = 0.5f * result.Get(2, column) + 0.5f * result.Get(3, column);
    }
    return result;
}

// Takes exactly one flag; a combination of bits ends in the default case and installs nothing.
// Passing null removes a reloader.
void SetGfxResourceReloader(int flag, GfxResourceReloader reloader) {
    switch (flag) {
        case kGfxRecreateTextures:
            gTextureReloader = reloader;
            break;
        case kGfxRecreateShaders:
            gShaderReloader = reloader;
            break;
        case kGfxRecreateRenderTextures:
            gRenderTextureReloader = reloader;
            break;
        default:
            AssertString("Unknown graphics resource flag");
            break;
    }
}

void RecreateGfxResources(int flags) {
    // Built anew on each call, since a static table would keep the pointers of the first call and
    // miss reloaders installed later.
    const struct {
        int flag;
        GfxResourceReloader reloader;
    } kOrder[] = {
        {kGfxRecreateTextures, gTextureReloader},
        {kGfxRecreateShaders, gShaderReloader},
        {kGfxRecreateRenderTextures, gRenderTextureReloader},
    };
    // The table's order holds whatever bits are set: flags 5 reloads textures and then render
    // textures. A step without a reloader is skipped.
    for (const auto& step : kOrder) {
        if ((flags & step.flag) != 0 && step.reloader != nullptr) {
            step.reloader();
        }
    }
}

// The count is only a hint, but reserving for it keeps the records at fixed addresses; going over
// it costs a wait in QueueSkinningJob. Without a scheduler the group is -1 and the jobs run on the
// calling thread. Earlier jobs must be finished first, because the records are cleared here.
void GfxDevice::StartSkinningJobs(int count) {
    JobScheduler* scheduler = GetJobScheduler();
    m_SkinJobGroup = scheduler ? scheduler->CreateJobGroup(1) : -1;
    m_SkinJobs.clear();
    m_SkinJobs.reserve(std::max(count, 0));
    m_SkinJobsOutstanding = true;
}

// Takes over the scratch memory of the job in either outcome: it is released here when the buffer
// cannot be mapped, otherwise in FinishSkinningJobs, so the caller must not release it. With a
// buffer, the job writes straight into the mapped vertices; without one, to the destination
// already in info.
bool GfxDevice::QueueSkinningJob(const SkinningJobInfo& info, VBO* vbo) {
    SkinJob job = {info, vbo};
    if (vbo) {
        VertexStreamBuffer mapped;
        if (!vbo->MapVertexStream(mapped)) {
            job.info.ReleaseScratch();
            return false;
        }
        job.info.destination = mapped.channels[kShaderChannelVertex];
    }
    JobScheduler* scheduler = GetJobScheduler();
    // Workers hold pointers into the records: before the array grows past what was
    // reserved, the jobs already queued must be done.
    if (m_SkinJobs.size() == m_SkinJobs.capacity() && scheduler && m_SkinJobGroup >= 0)
        scheduler->WaitForGroup(m_SkinJobGroup);
    m_SkinJobs.push_back(job);
    // Taken only after push_back, which may move the records; a pointer to the local job would
    // dangle once this method returns.
    SkinningJobInfo* record = &m_SkinJobs.back().info;
    const SkinningJobFunction entry = GetSkinningJobFunction();
    // The job runs at once on this thread when there is no scheduler, no group or the submission
    // is refused, so a queued job is never lost.
    if (!scheduler || m_SkinJobGroup < 0 || !scheduler->SubmitJob(m_SkinJobGroup, entry, record, nullptr))
        entry(record);
    return true;
}

void GfxDevice::FinishSkinningJobs() {
    JobScheduler* scheduler = GetJobScheduler();
    // The wait has to come first: workers may still be writing to the mapped vertices and using
    // the scratch memory that the loop below gives up. The buffers are unmapped only here, which
    // is why drawing must wait for this call.
    if (scheduler && m_SkinJobGroup >= 0) scheduler->WaitForGroup(m_SkinJobGroup);
    for (SkinJob& job : m_SkinJobs) {
        if (job.vbo) job.vbo->UnmapVertexStream();
        job.info.ReleaseScratch();
    }
    m_SkinJobs.clear();
    m_SkinJobGroup = -1;
    m_SkinJobsOutstanding = false;
}

void GfxDevice::AddBatchStatistics(int64_t startTime, int objectCount, bool strips, int indexCount,
                                   int vertexCount) {
    if (!m_FrameStats.statsEnabled) return;
    GfxDeviceStats::Counters& counters = m_FrameStats.counters;
    counters.batches += 1;
    counters.batchedDrawCalls += objectCount;
    counters.batchTime += GetTimeNanoseconds() - startTime;
    // A strip of n indices has n - 2 triangles, including the degenerate ones of the joins: two
    // 4-index strips make 4 + 2 + 4 = 10 indices and count as 8. A list has one triangle for three
    // indices.
    counters.batchedTriangles += strips ? indexCount - 2 : indexCount / 3;
    counters.batchedVertices += vertexCount;
}

void GfxDevice::StartStaticBatch(const VertexChannelBinding& channels, bool strips) {
    StaticBatch& batch = m_StaticBatch;
    // Allocated at full size on first use and kept, so later batches only reset the counts.
    if (batch.indices.empty()) batch.indices.resize(GetStaticBatchIndexLimit());
    batch.startTime = GetTimeNanoseconds();
    batch.channels = channels;
    batch.indexCount = batch.vertexCount = batch.objectCount = 0;
    // The largest value, so that the first sub-mesh's firstVertex always replaces it in std::min.
    batch.minVertex = 0xFFFFFFFFu;
    batch.maxVertex = 0;
    batch.strips = strips;
    batch.open = true;
}

// The indices are copied without an offset, because the sub-meshes share one vertex buffer and
// already number its vertices.
bool GfxDevice::AddToStaticBatch(unsigned firstVertex, int vertexCount, int firstIndexByte, const void* indexData,
                                 int indexCount) {
    StaticBatch& batch = m_StaticBatch;
    assert(batch.open);
    // The start is given in bytes, not indices: 12 means the seventh 16-bit index.
    const uint16_t* source = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(indexData) + firstIndexByte);
    const int count = AppendIndicesForStaticBatch(batch.indices.data(), batch.indexCount,
                                                  static_cast<int>(batch.indices.size()), source, indexCount,
                                                  batch.strips);
    if (count < 0) {
        ErrorString("A sub-mesh does not fit into the static batch; it is left out");
        return false;
    }
    // Counts and vertex range change only after the append succeeded, so a refused sub-mesh leaves
    // no trace in the batch.
    batch.indexCount = count;
    batch.vertexCount += vertexCount;
    batch.minVertex = std::min(batch.minVertex, firstVertex);
    batch.maxVertex = std::max(batch.maxVertex, firstVertex + static_cast<unsigned>(vertexCount));
    batch.objectCount += 1;
    return true;
}

void GfxDevice::DrawStaticBatch(VBO* vbo, const Matrix4x4f& matrix, int transformType, int triangleCount,
                                uint32_t missingChannels) {
    StaticBatch& batch = m_StaticBatch;
    SetWorldMatrixAndType(matrix, transformType);
    vbo->DrawCustomIndexed(batch.channels, batch.indices.data(), batch.indexCount, batch.strips ? 1 : 0,
                           triangleCount, batch.minVertex, batch.maxVertex, batch.vertexCount, missingChannels);
    // Comes after the draw, so the batch time covers collecting and drawing. The indices and
    // counts stay readable through the getters until the next StartStaticBatch.
    AddBatchStatistics(batch.startTime, batch.objectCount, batch.strips, batch.indexCount, batch.vertexCount);
    batch.open = false;
}

// Asks for the largest possible chunk up front, since the final size is not known yet. When there
// is no dynamic buffer or it refuses, granted stays false, AddToDynamicBatch returns false and
// DrawDynamicBatch draws nothing, so the caller has to check.
void GfxDevice::StartDynamicBatch(const VertexChannelBinding& channels, uint32_t channelMask, int maxVertices,
                                  int maxIndices, bool strips) {
    DynamicBatch& batch = m_DynamicBatch;
    batch.startTime = GetTimeNanoseconds();
    batch.channels = channels;
    batch.channelMask = channelMask;
    batch.maxVertices = maxVertices;
    batch.maxIndices = maxIndices;
    batch.strips = strips;
    batch.vertexCount = batch.indexCount = batch.objectCount = 0;
    batch.vertexStride = VertexStrideForChannelMask(channelMask);
    void* vertices = nullptr;
    void* indices = nullptr;
    DynamicVBO* buffer = GetDynamicVBO();
    batch.granted = buffer && buffer->GetChunk(channelMask, maxVertices, maxIndices,
                                               strips ? DynamicVBO::kIndexedTriangleStrip : DynamicVBO::kIndexedTriangles,
                                               &vertices, &indices);
    // Both pointers are write positions that move forward with each mesh added.
    batch.vertexWrite = static_cast<uint8_t*>(vertices);
    batch.indexWrite = static_cast<uint16_t*>(indices);
}

namespace {

// Per vertex, the channels of the mask in order; positions and directions through the
// matrix (directions not renormalised), the rest copied.
uint8_t* TransformVerticesForDynamicBatch(uint8_t* dest, const Matrix4x4f& matrix, const VertexStreamBuffer& streams,
                                          uint32_t channelMask, int firstVertex, int count) {
    const uint8_t* sources[kShaderChannelCount];
    int steps[kShaderChannelCount];
    for (int channel = 0; channel < kShaderChannelCount; ++channel) {
        // A stride of 0 means separate, tightly packed arrays, each advancing by its own channel
        // size; otherwise the channels are interleaved and share one stride.
        steps[channel] = streams.stride != 0 ? streams.stride : VertexChannelSize(channel);
        const bool present = streams.channels[channel] && (channelMask & (1u << channel));
        // A null source marks a channel to skip. The streams must supply the whole mask, because a
        // missing channel writes no bytes and makes the vertex shorter than the chunk's layout.
        sources[channel] = present ? streams.channels[channel] + firstVertex * steps[channel] : nullptr;
    }
    const float* m = matrix.m_Data;
    for (int vertex = 0; vertex < count; ++vertex) {
        for (int channel = 0; channel < kShaderChannelCount; ++channel) {
            if (!sources[channel]) continue;
            const uint8_t* source = sources[channel] + vertex * steps[channel];
            const int size = VertexChannelSize(channel);
            const bool point = channel == kShaderChannelVertex;
            if (point || channel == kShaderChannelNormal || channel == kShaderChannelTangent) {
                float in[4], out[4];
                std::memcpy(in, source, size);
                // The matrix is stored by columns, with the translation in elements 12 to 14, and
                // only positions add it: a translation of (5, 0, 0) moves position (1, 2, 3) to
                // (6, 2, 3) but leaves a normal as it is.
                for (int r = 0; r < 3; ++r)
                    out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + (point ? m[12 + r] : 0.0f);
                out[3] = in[3];
                std::memcpy(dest, out, size);
            } else {
                std::memcpy(dest, source, size);
            }
            dest += size;
        }
    }
    return dest;
}

}  // namespace

// Both limits are checked before anything is written. The indices go first because their offset is
// the vertex count before this mesh: with 24 vertices in the batch and firstVertex 0, index 5
// becomes 29.
bool GfxDevice::AddToDynamicBatch(const Matrix4x4f& matrix, const VertexStreamBuffer& streams, int firstVertex,
                                  int vertexCount, const uint16_t* indexData, int indexCount) {
    DynamicBatch& batch = m_DynamicBatch;
    if (!batch.granted) return false;
    if (batch.vertexCount + vertexCount > batch.maxVertices) {
        ErrorString("A mesh does not fit into the dynamic batch; it is left out");
        return false;
    }
    const int written = OffsetIndicesForDynamicBatch(batch.indexWrite, batch.maxIndices - batch.indexCount, indexData,
                                                     indexCount, firstVertex, batch.vertexCount, batch.indexCount,
                                                     batch.strips);
    if (written < 0) {
        ErrorString("A mesh does not fit into the dynamic batch; it is left out");
        return false;
    }
    batch.vertexWrite = TransformVerticesForDynamicBatch(batch.vertexWrite, matrix, streams, batch.channelMask,
                                                         firstVertex, vertexCount);
    // The two write positions and counts advance together. The next strip relies on this, since it
    // reads the index just before indexWrite for its join.
    batch.indexWrite += written;
    batch.indexCount += written;
    batch.vertexCount += vertexCount;
    batch.objectCount += 1;
    return true;
}

void GfxDevice::DrawDynamicBatch(int transformType, int triangleCount) {
    DynamicBatch& batch = m_DynamicBatch;
    DynamicVBO* buffer = GetDynamicVBO();
    if (!batch.granted || !buffer) return;
    // The chunk must be released before it can be drawn; this also tells the buffer how much of
    // the requested maximum was really used.
    buffer->ReleaseChunk(batch.vertexCount, batch.indexCount);
    // A default-constructed matrix is enough, because each mesh's own matrix was already applied
    // when it was added.
    SetWorldMatrixAndType(Matrix4x4f(), transformType);
    buffer->DrawChunk(batch.channels, triangleCount);
    AddBatchStatistics(batch.startTime, batch.objectCount, batch.strips, batch.indexCount, batch.vertexCount);
    // The chunk's memory may be reused from now on, so further adds and a second draw are refused
    // until the next StartDynamicBatch.
    batch.granted = false;
}
