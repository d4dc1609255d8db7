#pragma once

#include "External/lumeloom/Library/PropertySheet.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"

#include <TestSupport/CapturedOutput.h>
#include <TestSupport/HeadlessGLContext.h>
#include <gtest/gtest.h>

#include <memory>

// The GLES 2.0 device on the headless context as the active device, with the shader
// runtime started, for tests that compile and link real programs.
class GLES20DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(2, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        context.makeCurrent();
        context.resetState();
        StartObjectModel();
        // The device writes its capabilities over the process-wide ones; later tests expect them back.
        savedCaps = GetDeviceCaps();
        TestSupport::CapturedOutput quiet;
        device.reset(static_cast<GfxDeviceGLES20*>(CreateGLES20GfxDevice()));
        SetGfxDevice(device.get());
        Lumeloom::InitializeRuntime();
    }
    void TearDown() override {
        Lumeloom::CleanupRuntime();
        SetGfxDevice(nullptr);
        device.reset();
        GetDeviceCaps() = savedCaps;
    }

    std::unique_ptr<GfxDeviceGLES20> device;
    DeviceCapabilities savedCaps;
};
