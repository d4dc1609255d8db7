#include "TestSupport/VirtualDisplay.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace TestSupport {

namespace {

// The process serving a client's connection: another server's, if ours lost the number.
pid_t ServerOf(Display* display) {
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (getsockopt(ConnectionNumber(display), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        return -1;
    }
    return credentials.pid;
}

}  // namespace

VirtualDisplay::VirtualDisplay() {
    while (mStarts < kMaxStarts) {
        ++mStarts;
        std::string why;
        if (_start(why) && _isOurs(why)) {
            return;
        }
        _stop();
        mName.clear();
        mError += "start " + std::to_string(mStarts) + ": " + why + "\n";
    }
    std::fprintf(stderr, "VirtualDisplay: no display of our own in %d starts of Xvfb\n%s", kMaxStarts,
                 mError.c_str());
}

VirtualDisplay::~VirtualDisplay() { _stop(); }

bool VirtualDisplay::installed() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

bool VirtualDisplay::_start(std::string& why) {
    int fds[2];
    if (pipe(fds) != 0) {
        why = "no pipe for -displayfd";
        return false;
    }
    const pid_t parent = getpid();
    mPid = fork();
    if (mPid == 0) {
        close(fds[0]);
        // A signal blocked or ignored in the forking thread would be the server's too, and it
        // would miss our stop.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGTERM, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        // A test that crashes takes its server with it (sent when the forking thread ends: the
        // display lives on the thread that made it).
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) {
            _exit(127);
        }
        std::string fd = std::to_string(fds[1]);
        // Without -noreset the server resets when our check's client leaves, and drops the
        // test's own connection if it comes in the middle of that.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the number and its newline apart, and dies if the pipe is closed in between.
    std::string number;
    char byte = 0;
    while (mPid > 0 && number.size() < 16) {
        const ssize_t got = read(fds[0], &byte, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0 || byte == '\n') {
            break;
        }
        number += byte;
    }
    close(fds[0]);
    if (byte != '\n' || number.empty()) {
        why = mPid > 0 ? "Xvfb named no display" : "could not fork";
        return false;
    }
    mName = ":" + number;
    return true;
}

// Two servers started at the same moment can race for one number, and a client may reach the
// other one, which goes when its test ends. Started with -displayfd, Xvfb writes no lock file:
// the process serving a connection says whose display it is.
bool VirtualDisplay::_isOurs(std::string& why) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Display* display = XOpenDisplay(mName.c_str())) {
            const pid_t server = ServerOf(display);
            XCloseDisplay(display);
            if (server == mPid) {
                return true;
            }
            why = mName + " is not ours (Xvfb " + std::to_string(mPid) + "): served by pid " + std::to_string(server);
            return false;
        }
        if (waitpid(mPid, nullptr, WNOHANG) == mPid) {
            mPid = -1;
            why = "Xvfb on " + mName + " ended before it took a client";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    why = mName + " took no client within 20 s";
    return false;
}

std::string VirtualDisplay::servedBy() const {
    if (mName.empty()) {
        return "no display";
    }
    Display* display = XOpenDisplay(mName.c_str());
    if (display == nullptr) {
        return mName + " takes no client";
    }
    const pid_t server = ServerOf(display);
    XCloseDisplay(display);
    return mName + (server == mPid ? " is served by our Xvfb " : " is served by pid ") + std::to_string(server);
}

namespace {

// A client of its own that is gone when this returns.
template <typename Use>
bool WithClient(const std::string& name, Use use) {
    if (name.empty()) {
        return false;
    }
    Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr) {
        return false;
    }
    const bool done = use(display);
    XCloseDisplay(display);
    return done;
}

}  // namespace

bool VirtualDisplay::leaveAtom(const std::string& atom) const {
    return WithClient(mName, [&](Display* display) { return XInternAtom(display, atom.c_str(), False) != 0; });
}

bool VirtualDisplay::knowsAtom(const std::string& atom) const {
    return WithClient(mName, [&](Display* display) { return XInternAtom(display, atom.c_str(), True) != 0; });
}

// Xvfb can miss a SIGTERM (seen under load: it went on waiting for clients, and the test hung
// in waitpid): ask again every 200 ms, and after 2 s make it go.
void VirtualDisplay::_stop() {
    if (mPid <= 0) {
        return;
    }
    for (int waited = 0; waited < 2000; waited += 20) {
        if (waited % 200 == 0) {
            kill(mPid, SIGTERM);
        }
        if (waitpid(mPid, nullptr, WNOHANG) == mPid) {
            mPid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::fprintf(stderr, "VirtualDisplay: Xvfb %d outlived SIGTERM for 2 s; killed\n", static_cast<int>(mPid));
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
    mPid = -1;
}

}  // namespace TestSupport
