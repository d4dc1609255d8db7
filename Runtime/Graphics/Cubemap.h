#pragma once

#include "Runtime/Graphics/Texture2D.h"

// Six square power-of-two faces, uploaded as stored: no scaled copy, no texture limit, and
// the CPU copy stays whatever the readability says.
class Cubemap : public Texture2D {
public:
    Cubemap(MemoryLabel label, ObjectCreationMode mode) : Texture2D(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 89; }
    static void RegisterClass();

    int GetDimension() const override { return kTexDimCUBE; }
    void UploadTexture(bool reupload) override;
    // The image count is always 6.
    bool InitTexture(int width, int height, int format, int flags = kInitMipMap, int imageCount = 6) override;
};

// A new Cubemap made by code: a run-time id, its defaults, and its wake with awakeMode.
inline Cubemap* CreateCubemap(int awakeMode = 4, MemoryLabel label = kMemTexture) {
    return CreateObjectAtRuntime<Cubemap>(awakeMode, label);
}
