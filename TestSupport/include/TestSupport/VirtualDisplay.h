#pragma once

#include <string>
#include <sys/types.h>

namespace TestSupport {

// A virtual X server (Xvfb) on a free display, for as long as it lives. The display is surely
// this object's own: a client's connection to it is served by our Xvfb's process, not by
// another test's that raced it for the number. Its server is sent SIGTERM when the thread that
// made it ends (or the test process dies): make it on the thread that uses it.
class VirtualDisplay {
public:
    static constexpr int kMaxStarts = 5;

    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    static bool installed();

    // ":<n>", or empty when no display of our own could be had in kMaxStarts starts.
    const std::string& name() const { return mName; }
    // Why name() is empty: each start's failure, one a line.
    const std::string& error() const { return mError; }
    // Xvfb started, whether or not its display was kept.
    int starts() const { return mStarts; }
    // Who serves the display now, for a failing test's message.
    std::string servedBy() const;
    // A client that names an atom and leaves, and one that asks whether the server still knows
    // it: a server that reset when its last client left would have forgotten it.
    bool leaveAtom(const std::string& atom) const;
    bool knowsAtom(const std::string& atom) const;

private:
    bool _start(std::string& why);
    bool _isOurs(std::string& why);
    void _stop();

    pid_t mPid = -1;
    int mStarts = 0;
    std::string mName;
    std::string mError;
};

}  // namespace TestSupport
