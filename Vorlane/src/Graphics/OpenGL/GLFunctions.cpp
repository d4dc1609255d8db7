#include "Graphics/OpenGL/GLFunctions.h"

namespace Vorlane {

const GLFunctions& GLFunctions::real() {
    // In the order of the members.
    static const GLFunctions table = {
        glEnable,
        glDisable,
        glIsEnabled,
        glBlendFunc,
        glActiveTexture,
        glClientActiveTexture,
        glBindTexture,
        glTexEnvi,
        glGetTexEnviv,
        glEnableClientState,
        glDisableClientState,
        glViewport,
        glBindFramebufferOES,
        glColor4f,
        glMatrixMode,
        glLoadIdentity,
        glOrthof,
        glTranslatef,
        glGetString,
        glGetError,
        glGetBooleanv,
        glGetIntegerv,
        glGetFloatv,
        glGetPointerv,
        glBindBuffer,
        glVertexPointer,
        glColorPointer,
        glTexCoordPointer,
        glDrawArrays,
    };
    return table;
}

GLFunctions& gl() {
    static GLFunctions table = GLFunctions::real();
    return table;
}

}  // namespace Vorlane
