#include "TestSupport/TempDir.h"
#include "TestSupport/VirtualDisplay.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool, ...) would break its headers.
#include <X11/Xlib.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

// Puts a stand-in "Xvfb" first on PATH while it lives.
class FakeServerOnPath {
public:
    explicit FakeServerOnPath(const std::string& script) {
        // A write into a closed pipe fails and is seen, rather than ending the script.
        const std::string program = mFolder.write("Xvfb", "#!/bin/bash\ntrap '' PIPE\n" + script);
        ::chmod(program.c_str(), 0755);
        const char* path = std::getenv("PATH");
        mPath = path != nullptr ? path : "";
        ::setenv("PATH", (mFolder.path() + ":" + mPath).c_str(), 1);
    }
    ~FakeServerOnPath() { ::setenv("PATH", mPath.c_str(), 1); }
    const TestSupport::TempDir& folder() const { return mFolder; }

private:
    TestSupport::TempDir mFolder;
    std::string mPath;
};

std::string RealServer() {
    FILE* found = ::popen("command -v Xvfb", "r");
    char line[512] = {};
    const bool read = found != nullptr && std::fgets(line, sizeof(line), found) != nullptr;
    if (found != nullptr) ::pclose(found);
    std::string path = read ? line : "";
    while (!path.empty() && path.back() == '\n') path.pop_back();
    return path;
}

// What a server that lost the race shows: it names a display another process serves, and
// stays alive until stopped. "$2" is the -displayfd.
std::string ClaimingScript(const std::string& display) {
    return "printf '%s\\n' " + display.substr(1) + " >&\"$2\"\nexec sleep 60\n";
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace

TEST(VirtualDisplay, ADisplayAnotherServerServesIsNotTaken) {
    ASSERT_TRUE(TestSupport::VirtualDisplay::installed()) << "Xvfb is not installed";
    const TestSupport::VirtualDisplay foreign;
    ASSERT_FALSE(foreign.name().empty()) << foreign.error();
    const std::string real = RealServer();
    ASSERT_FALSE(real.empty());

    // The first start loses the race to the foreign server; the next one is a real Xvfb.
    FakeServerOnPath fake("if [ ! -e \"$(dirname \"$0\")/lost\" ]; then\n: > \"$(dirname \"$0\")/lost\"\n" +
                          ClaimingScript(foreign.name()) + "fi\nexec " + real + " \"$@\"\n");
    const TestSupport::VirtualDisplay ours;
    EXPECT_FALSE(ours.name().empty()) << ours.error();
    EXPECT_NE(ours.name(), foreign.name());
    // Other tests' servers may take the numbers it tries next.
    EXPECT_GE(ours.starts(), 2) << ours.error();
    EXPECT_NE(ours.error().find(foreign.name() + " is not ours"), std::string::npos) << ours.error();
    EXPECT_NE(ours.servedBy().find("served by our Xvfb"), std::string::npos) << ours.servedBy();
}

// Xvfb writes its number and the newline after it apart: the pipe is read up to the newline, or
// the server dies on the second write and its test loses the display it was given.
TEST(VirtualDisplay, TheNumberIsReadUpToItsNewline) {
    ASSERT_TRUE(TestSupport::VirtualDisplay::installed()) << "Xvfb is not installed";
    const TestSupport::VirtualDisplay foreign;
    ASSERT_FALSE(foreign.name().empty()) << foreign.error();
    const std::string real = RealServer();
    ASSERT_FALSE(real.empty());
    // The first start, deaf to SIGTERM until it is done, tells whether its newline went through.
    FakeServerOnPath fake("here=\"$(dirname \"$0\")\"\nif [ ! -e \"$here/started\" ]; then\n: > \"$here/started\"\n"
                          "trap '' TERM\nprintf '%s' " + foreign.name().substr(1) + " >&\"$2\"\nsleep 0.3\n"
                          "printf '\\n' >&\"$2\" && : > \"$here/whole\"\nexit 0\nfi\nexec " + real + " \"$@\"\n");
    const TestSupport::VirtualDisplay ours;
    EXPECT_TRUE(std::ifstream(fake.folder().file("whole")).good()) << "the pipe was closed before the newline";
    EXPECT_NE(ours.error().find(foreign.name() + " is not ours"), std::string::npos) << ours.error();
    EXPECT_FALSE(ours.name().empty()) << ours.error();
}

TEST(VirtualDisplay, NoDisplayOfOurOwnIsAClearError) {
    ASSERT_TRUE(TestSupport::VirtualDisplay::installed()) << "Xvfb is not installed";
    const TestSupport::VirtualDisplay foreign;
    ASSERT_FALSE(foreign.name().empty()) << foreign.error();
    struct Case {
        const char* what;
        std::string script;
        std::string error;
    };
    const Case cases[] = {
        {"every start loses", ClaimingScript(foreign.name()), foreign.name() + " is not ours"},
        {"no server starts", "exit 127\n", "Xvfb named no display"},
    };
    for (const Case& test : cases) {
        FakeServerOnPath fake(test.script);
        const TestSupport::VirtualDisplay ours;
        EXPECT_TRUE(ours.name().empty()) << test.what;
        EXPECT_EQ(ours.starts(), TestSupport::VirtualDisplay::kMaxStarts) << test.what;
        EXPECT_EQ(Count(ours.error(), test.error), size_t(TestSupport::VirtualDisplay::kMaxStarts))
            << test.what << ": " << ours.error();
    }
}

// The display outlives its clients: a server that reset when the last one left would drop a
// client that came in the middle of it, as the test's window after the display's own check.
TEST(VirtualDisplay, TheServerKeepsItsStateWhenItsLastClientLeaves) {
    ASSERT_TRUE(TestSupport::VirtualDisplay::installed()) << "Xvfb is not installed";
    const TestSupport::VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << display.error();
    Display* first = XOpenDisplay(display.name().c_str());
    ASSERT_NE(first, nullptr);
    XInternAtom(first, "VIRTUAL_DISPLAY_KEPT", False);
    XCloseDisplay(first);
    // The next client is the only one: a reset, if any, has come before its request is read.
    Display* next = XOpenDisplay(display.name().c_str());
    ASSERT_NE(next, nullptr) << display.servedBy();
    EXPECT_NE(XInternAtom(next, "VIRTUAL_DISPLAY_KEPT", True), static_cast<Atom>(0L));
    XCloseDisplay(next);
}
