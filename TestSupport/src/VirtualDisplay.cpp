#include "TestSupport/VirtualDisplay.h"

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace TestSupport {

VirtualDisplay::VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    mPid = fork();
    if (mPid == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char number[16] = {};
    ssize_t length = mPid > 0 ? read(fds[0], number, sizeof(number) - 1) : 0;
    close(fds[0]);
    if (length > 0) {
        mName = ":" + std::string(number, static_cast<size_t>(length - (number[length - 1] == '\n' ? 1 : 0)));
    }
    if (!mName.empty() && !_acceptsClients()) {
        mName.clear();
    }
}

VirtualDisplay::~VirtualDisplay() {
    if (mPid > 0) {
        kill(mPid, SIGTERM);
        waitpid(mPid, nullptr, 0);
    }
}

bool VirtualDisplay::installed() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

// A server that lost its display to another one started at the same moment never takes
// clients: wait for one connection before the test uses it.
bool VirtualDisplay::_acceptsClients() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Display* display = XOpenDisplay(mName.c_str())) {
            XCloseDisplay(display);
            return true;
        }
        if (waitpid(mPid, nullptr, WNOHANG) == mPid) {
            mPid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace TestSupport
