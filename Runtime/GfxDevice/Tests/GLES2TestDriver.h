#pragma once

#include "Runtime/GfxDevice/opengles20/GLES2Functions.h"

#include <map>
#include <string>
#include <vector>

// While it lives, the device's state-changing GL calls are written down as
// "BlendFuncSeparate(0x302, 0x303, 0x1, 0x303)" before they reach the real GL, and the
// driver's strings and integers can be answered by the test, so that the paths of a weaker
// GPU run on the software driver. The real table comes back when it ends.
class GLES2TestDriver {
public:
    GLES2TestDriver();
    ~GLES2TestDriver();
    GLES2TestDriver(const GLES2TestDriver&) = delete;
    GLES2TestDriver& operator=(const GLES2TestDriver&) = delete;

    const std::vector<std::string>& calls() const;
    // The calls that start with `prefix` ("Enable(" or "Enable(0xbe2)").
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;
    void clear();

    void overrideString(GLenum name, const std::string& text);
    void overrideInteger(GLenum name, int value);
    // Pending errors that GetError hands out first, in order.
    void queueErrors(const std::vector<GLenum>& errors);
    size_t queuedErrors() const;
};
