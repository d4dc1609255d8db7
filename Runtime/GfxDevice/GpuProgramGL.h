#pragma once

#include "Runtime/GfxDevice/GpuProgram.h"

#include <string>

// A program made of GL program objects, one per fog mode 0..3; the derived class creates
// and deletes them.
class GpuProgramGL : public GpuProgram {
public:
    enum { kFogModeCount = 4 };

    const std::string& GetSource() const { return m_Source; }
    unsigned int GetGLProgram(int fogMode) const { return m_Programs[fogMode]; }

protected:
    std::string m_Source;
    unsigned int m_Programs[kFogModeCount] = {};
};
