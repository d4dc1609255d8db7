#pragma once

#include "Runtime/Graphics/Texture2D.h"

// A volume: one image per slice, power-of-two sides and depth.
class Texture3D : public Texture2D {
public:
    Texture3D(MemoryLabel label, ObjectCreationMode mode) : Texture2D(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 117; }
    static void RegisterClass();

    int GetDimension() const override { return kTexDim3D; }
    void UploadTexture(bool reupload) override;
    // The image count is the depth.
    bool InitTexture(int width, int height, int format, int flags, int depth) override;
    int GetDepth() const { return m_ImageCount; }
};

// A new Texture3D made by code: a run-time id, its defaults, and its wake with awakeMode.
inline Texture3D* CreateTexture3D(int awakeMode = 4, MemoryLabel label = kMemTexture) {
    return CreateObjectAtRuntime<Texture3D>(awakeMode, label);
}
