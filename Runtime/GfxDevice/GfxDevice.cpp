#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GpuProgramFactory.h"
#include "Runtime/GfxDevice/TextureIDAllocator.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <chrono>

namespace {

GfxDevice* gDevice = nullptr;
int gThreadingMode = kGfxThreadingModeDirect;
GfxDeviceFactory gFactory = CreateGLES20GfxDevice;
GfxResourceReloader gTextureReloader = nullptr;
GfxResourceReloader gShaderReloader = nullptr;
GfxResourceReloader gRenderTextureReloader = nullptr;
PluginEventDispatcher gPluginEventDispatcher = nullptr;

double EngineClockSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

GfxDevice::GfxDevice() {
    ClearFrameStatistics();
    m_SavedFrameStats = m_FrameStats;
}

GfxDevice::~GfxDevice() {}

void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType) {
    SetWorldMatrix(matrix);
    SetNormalizeAndWinding(transformType & (kUniformScaleTransformType | kNonUniformScaleTransformType),
                           ((transformType >> 3) & 1) != 0);
}

void GfxDevice::SetNormalScale(float scale) {
    m_BuiltinParamValues.SetVectorParam(kShaderVecScale, Vector4f(0.0f, 0.0f, 0.0f, scale));
}

bool GfxDevice::IsRenderTargetSizeSupported(int width, int height) const {
    int maximum = GetDeviceCaps().maxRenderTextureSize;
    return width <= maximum && height <= maximum;
}

TextureID GfxDevice::AllocateTextureID() { return TextureIDAllocator::Allocate(); }

void GfxDevice::ReleaseTextureID(TextureID texture) { TextureIDAllocator::Release(texture); }

void GfxDevice::ClearFrameStatistics() { m_FrameStats.counters = GfxDeviceStats::Counters(); }

void GfxDevice::StartFrameStatistics() {
    m_FrameStats.statsEnabled = true;
    m_FrameStats.frameStartTime = EngineClockSeconds();
}

void GfxDevice::FinishFrameStatistics() {
    m_FrameStats.statsEnabled = false;
    m_FrameStats.frameTime += static_cast<float>(EngineClockSeconds() - m_FrameStats.frameStartTime);
}

void GfxDevice::SaveFrameStatistics() {
    m_SavedFrameStats.counters = m_FrameStats.counters;
    m_SavedFrameStats.frameTime = m_FrameStats.frameTime;
}

void GfxDevice::RestoreFrameStatistics() {
    m_FrameStats.counters = m_SavedFrameStats.counters;
    m_FrameStats.frameTime = m_SavedFrameStats.frameTime;
}

void GfxDevice::IssuePluginEvent(int eventID) {
    if (gPluginEventDispatcher != nullptr) {
        gPluginEventDispatcher(eventID);
    }
}

GpuProgram* GfxDevice::CreateGpuProgram(Lumeloom::SubProgram* subProgram, const std::string& text,
                                        ShaderErrorList& errors) {
    return CreateGpuProgramFromText(m_Renderer, subProgram, text, errors);
}

void GfxDevice::RegisterVBO(VBO* vbo) { m_VBOs.push_back(vbo); }

void GfxDevice::UnregisterVBO(VBO* vbo) { m_VBOs.erase(std::remove(m_VBOs.begin(), m_VBOs.end(), vbo), m_VBOs.end()); }

void GfxDevice::SetScreenMemoryStats(int width, int height, int colorBytes, int depthBytes, int extraBytes,
                                     int samples) {
    m_FrameStats.screenWidth = width;
    m_FrameStats.screenHeight = height;
    m_FrameStats.screenAntiAliasing = samples;
    m_FrameStats.screenBytes = width * height * (depthBytes + std::max(samples, 1) * (colorBytes + extraBytes));
}

GfxDevice* CurrentGraphicsDevice() {
    Assert(gDevice != nullptr);
    return gDevice;
}

GfxDevice* CurrentGraphicsDeviceUnchecked() { return gDevice; }

bool IsGfxDevice() { return gDevice != nullptr; }

void SetGfxDevice(GfxDevice* device) { gDevice = device; }

void DestroyGfxDevice() {
    delete gDevice;
    gDevice = nullptr;
}

GfxDevice* GetWorkerGfxDevice() { return gDevice; }

bool IsRealGfxDeviceThreadOwner() { return true; }

void SetGfxDeviceFactory(int renderer, GfxDeviceFactory factory) {
    if (renderer == kGfxRendererOpenGLES20) {
        gFactory = factory;
    }
}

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
    for (const auto& option : kSwitches) {
        if (std::find(arguments.begin(), arguments.end(), option.name) != arguments.end()) {
            return option.mode;
        }
    }
    return kGfxThreadingModeDirect;
}

int DepthBitsToFormat(int bits) {
    if (bits <= 0) {
        return kDepthFormatNone;
    }
    return bits <= 16 ? kDepthFormat16 : kDepthFormat24;
}

int GetStaticBatchIndexLimit() { return 49152; }

Matrix4x4f CalculateDeviceProjectionMatrix(const Matrix4x4f& matrix, bool usesOpenGLTextureCoords, bool invertY) {
    if (usesOpenGLTextureCoords) {
        return matrix;
    }
    Matrix4x4f result = matrix;
    for (int column = 0; column < 4; ++column) {
        if (invertY) {
            result.Get(1, column) = -result.Get(1, column);
        }
        result.Get(2, column) = 0.5f * result.Get(2, column) + 0.5f * result.Get(3, column);
    }
    return result;
}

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
    const struct {
        int flag;
        GfxResourceReloader reloader;
    } kOrder[] = {
        {kGfxRecreateTextures, gTextureReloader},
        {kGfxRecreateShaders, gShaderReloader},
        {kGfxRecreateRenderTextures, gRenderTextureReloader},
    };
    for (const auto& step : kOrder) {
        if ((flags & step.flag) != 0 && step.reloader != nullptr) {
            step.reloader();
        }
    }
}

void SetPluginEventDispatcher(PluginEventDispatcher dispatcher) { gPluginEventDispatcher = dispatcher; }
