#pragma once

#include "Graphics/OpenGL/GLFunctions.h"

#include <string>
#include <vector>

namespace VorlaneTest {

// While it lives, the state-changing GL calls of the engine's GL table are written down as
// "Enable(0xbe2)" before they reach the real GL.
class GLCallLog {
public:
    GLCallLog();
    ~GLCallLog();
    GLCallLog(const GLCallLog&) = delete;
    GLCallLog& operator=(const GLCallLog&) = delete;

    const std::vector<std::string>& calls() const;
    // How many calls start with `prefix` ("Enable(" or "Enable(0xbe2)").
    size_t count(const std::string& prefix) const;
    void clear();
};

}  // namespace VorlaneTest
