#pragma once

#include "Graphics/OpenGL/GLFunctions.h"

namespace Vorlane {

// One GL state value, read into a zeroed variable (so a failed query reads as 0).
inline GLboolean getGLBool(GLenum name) {
    GLboolean value = GL_FALSE;
    gl().GetBooleanv(name, &value);
    return value;
}

inline GLint getGLInt(GLenum name) {
    GLint value = 0;
    gl().GetIntegerv(name, &value);
    return value;
}

inline const void* getGLPtr(GLenum name) {
    void* value = nullptr;
    gl().GetPointerv(name, &value);
    return value;
}

}  // namespace Vorlane
