#pragma once

namespace Lumeloom {
class PropertySheet;
}

// A program object of the device, made from one program text of a shader.
class GpuProgram {
public:
    enum { kKindUnknown = -1, kKindGLSL = 2 };

    GpuProgram() = default;
    virtual ~GpuProgram() = default;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    virtual void ApplyGpuProgram(const Lumeloom::PropertySheet& sheet) = 0;

    bool IsSupported() const { return !m_NotSupported; }
    int GetKind() const { return m_Kind; }
    // A program that needs more than the device has (texture units) is kept but not used.
    void SetNotSupported() { m_NotSupported = true; }

protected:
    int m_Kind = kKindUnknown;
    bool m_NotSupported = false;
};
