/*
 * Gives library tests a working object model, a recording graphics device and an initialised
 * shader runtime, plus textures whose shape a test can choose. The fixture owns the textures and
 * the device, and takes things down in the reverse of the order in which they came to depend on
 * each other.
 */
#pragma once

#include "External/lumeloom/Library/PropertySheet.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture.h"

#include <gtest/gtest.h>

// A texture of any dimension and size; UV scale and texel size as a subclass would set them.
class FakeTexture : public Texture {
public:
    FakeTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}
    int GetDimension() const override { return dimension; }
    bool ExtractImage(Image*, int) const override { return false; }
    int GetDataWidth() const override { return width; }
    int GetDataHeight() const override { return height; }
    bool HasMipMap() const override { return false; }
    void UnloadFromGfxDevice(bool) override {}

    void Shape(int newDimension, int newWidth, int newHeight) {
        dimension = newDimension;
        width = newWidth;
        height = newHeight;
        // Keeps the texel size in step with the dimensions: a width of 4 gives 0.25. Sizes must
        // not be zero.
        SetTexelSize(1.0f / newWidth, 1.0f / newHeight);
    }
    void ChangeUVScale(float x, float y) { SetUVScale(x, y); }

    int dimension = kTexDim2D;
    int width = 4;
    int height = 4;
};

// A recording device for the built-in values and a fresh shader runtime per test.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        SetGfxDevice(&device);
        // Comes last because the runtime starts up against the device set just before.
        Lumeloom::InitializeRuntime();
    }
    void TearDown() override {
        // Textures go while the runtime still exists, and the device is unset only after the
        // runtime has cleaned up.
        for (FakeTexture* texture : textures) {
            DeleteObjectNow(texture);
        }
        Lumeloom::CleanupRuntime();
        SetGfxDevice(nullptr);
    }
    FakeTexture* MakeTexture(int dimension, int width, int height) {
        FakeTexture* texture = CreateObjectAtRuntime<FakeTexture>();
        texture->Shape(dimension, width, height);
        // TearDown deletes whatever is listed here, so a test must not delete the texture itself.
        textures.push_back(texture);
        return texture;
    }

    RecordingGfxDevice device;
    std::vector<FakeTexture*> textures;
};
