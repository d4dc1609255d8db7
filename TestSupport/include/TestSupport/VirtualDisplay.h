#pragma once

#include <string>
#include <sys/types.h>

namespace TestSupport {

// A virtual X server (Xvfb) on a free display, for as long as it lives.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    static bool installed();

    // ":<n>", or empty when Xvfb could not be started or took no client.
    const std::string& name() const { return mName; }

private:
    bool _acceptsClients();

    pid_t mPid = -1;
    std::string mName;
};

}  // namespace TestSupport
