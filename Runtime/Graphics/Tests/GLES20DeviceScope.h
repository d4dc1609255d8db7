#pragma once

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles20/CapabilitiesGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"

#include <TestSupport/CapturedOutput.h>
#include <TestSupport/HeadlessGLContext.h>
#include <gtest/gtest.h>

#include <memory>

// The GLES 2.0 device on the process's headless context, made current, for as long as the
// scope lives; the capabilities the test changes are put back after it.
class GLES20DeviceScope {
public:
    // False when there is no context, with a fatal failure recorded; the caller returns at
    // once, so that its set-up goes no further without a device and the body does not run.
    bool Start() {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(2, 64, 64);
        if (!context.valid()) {
            [&context] { FAIL() << "no headless GLES 2.0 context: " << context.error(); }();
            return false;
        }
        context.makeCurrent();
        context.resetState();
        ResetExtensionCache();
        savedCaps = GetDeviceCaps();
        TestSupport::CapturedOutput output;
        device.reset(static_cast<GfxDeviceGLES20*>(CreateGLES20GfxDevice()));
        SetGfxDevice(device.get());
        return true;
    }
    void Stop() {
        if (device == nullptr) {
            return;
        }
        SetGfxDevice(nullptr);
        device.reset();
        GetDeviceCaps() = savedCaps;
        ResetExtensionCache();
    }

    std::unique_ptr<GfxDeviceGLES20> device;

private:
    DeviceCapabilities savedCaps;
};
