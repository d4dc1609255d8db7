#include "Runtime/GfxDevice/opengles20/GLES2Functions.h"

const GLES2Functions& GLES2Functions::Real() {
    static const GLES2Functions table = {
        glGetString,
        glGetIntegerv,
        glGetError,
        glEnable,
        glDisable,
        glDepthFunc,
        glDepthMask,
        glBlendFuncSeparate,
        glBlendEquationSeparate,
        glColorMask,
        glCullFace,
        glFrontFace,
        glPolygonOffset,
        glStencilFuncSeparate,
        glStencilOpSeparate,
        glStencilFunc,
        glStencilOp,
        glStencilMask,
        glViewport,
        glScissor,
        glClearColor,
        glClearDepthf,
        glClearStencil,
        glClear,
        glActiveTexture,
        glBindTexture,
        glTexParameteri,
        glGenTextures,
        glDeleteTextures,
        glTexImage2D,
        glGenFramebuffers,
        glDeleteFramebuffers,
        glBindFramebuffer,
        glGenRenderbuffers,
        glDeleteRenderbuffers,
        glBindRenderbuffer,
        glRenderbufferStorage,
        glFramebufferTexture2D,
        glFramebufferRenderbuffer,
        glCheckFramebufferStatus,
        glUseProgram,
        glDisableVertexAttribArray,
        glGetVertexAttribiv,
        glGetVertexAttribPointerv,
        glReadPixels,
        glCopyTexSubImage2D,
        glFinish,
        glPixelStorei,
        glCompressedTexImage2D,
        glTexSubImage2D,
        glGenerateMipmap,
        glGetRenderbufferParameteriv,
    };
    return table;
}

GLES2Functions& gles2() {
    static GLES2Functions table = GLES2Functions::Real();
    return table;
}
