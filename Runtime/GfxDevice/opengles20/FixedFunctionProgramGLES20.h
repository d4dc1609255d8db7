#pragma once

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParamSet.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"

#include <GLES2/gl2.h>

// The linked program that emulates one fixed-function state; its shaders belong to the
// caches, which share them between programs.
class FixedFunctionProgramGLES20 : public GpuProgram {
public:
    FixedFunctionProgramGLES20(GLuint vertexShader, GLuint fragmentShader);
    ~FixedFunctionProgramGLES20() override;

    // Makes the program current and sends its uniforms from the sheet.
    void ApplyGpuProgram(const Lumeloom::PropertySheet& sheet) override;

    GLuint GetGLProgram() const { return m_Program; }
    GpuProgramParamSet& GetParams() { return m_Params; }

private:
    GLuint m_Program = 0;
    GLuint m_VertexShader;
    GLuint m_FragmentShader;
    GpuProgramParamSet m_Params;
};

// The cached program for a state, generated, compiled and linked on first use.
FixedFunctionProgramGLES20* GetFixedFunctionProgram(const FixedFunctionStateGLES20& state);
// Deletes every cached shader and program (the device recreates its resources).
void PurgeFixedFunctionCaches();
