#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"
#include "TestSupport/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Puts a stand-in "Xvfb" first on PATH while it lives.
class FakeServerOnPath {
public:
    explicit FakeServerOnPath(const std::string& script) {
        // A write into a closed pipe fails and is seen, rather than ending the script.
        const std::string program = mFolder.write("Xvfb", "#!/bin/bash\ntrap '' PIPE\n" + script);
        ::chmod(program.c_str(), 0755);
        // On a folder mounted noexec the search skips the stand-in and runs the real Xvfb.
        if (::access(program.c_str(), X_OK) != 0) {
            ADD_FAILURE() << "the stand-in Xvfb cannot run from " << mFolder.path()
                          << " (mounted noexec?): set TMPDIR to a folder that runs programs";
        }
        if (const char* path = std::getenv("PATH")) {
            mPath = path;
        }
        ::setenv("PATH", (mFolder.path() + (mPath ? ":" + *mPath : "")).c_str(), 1);
    }
    ~FakeServerOnPath() {
        if (mPath) {
            ::setenv("PATH", mPath->c_str(), 1);
        } else {
            ::unsetenv("PATH");
        }
    }
    const TestSupport::TempDir& folder() const { return mFolder; }

private:
    TestSupport::TempDir mFolder;
    std::optional<std::string> mPath;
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

// A display already served, for a stand-in to claim before it hands on to the real Xvfb.
struct ForeignServer {
    std::optional<TestSupport::VirtualDisplay> display;
    std::string realServer;
};

void StartForeignServer(ForeignServer& started) {
    ASSERT_TRUE(TestSupport::VirtualDisplay::installed()) << "Xvfb is not installed";
    started.display.emplace();
    ASSERT_FALSE(started.display->name().empty()) << started.display->error();
    started.realServer = RealServer();
    ASSERT_FALSE(started.realServer.empty());
}

// What a server that lost the race shows: it names a display another process serves, and
// stays alive until stopped (deaf to SIGTERM, until it is killed). "$2" is the -displayfd.
std::string ClaimingScript(const std::string& display, bool deafToTerm = false) {
    return "printf '%s\\n' " + display.substr(1) + " >&\"$2\"\n" + (deafToTerm ? "trap '' TERM\n" : "") +
           "exec sleep 60\n";
}

// Waits for one of the files a stand-in leaves; empty if neither came (the bound only keeps a
// broken stand-in from hanging the test).
std::string FirstOf(const TestSupport::TempDir& folder, const std::string& one, const std::string& other) {
    for (int tries = 0; tries < 3000; ++tries) {
        for (const std::string& name : {one, other}) {
            if (std::ifstream(folder.file(name)).good()) {
                return name;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace

TEST(VirtualDisplay, ADisplayAnotherServerServesIsNotTaken) {
    ForeignServer started;
    ASSERT_NO_FATAL_FAILURE(StartForeignServer(started));
    const TestSupport::VirtualDisplay& foreign = *started.display;
    const std::string& real = started.realServer;

    // The first start loses the race to the foreign server and ignores the stop's SIGTERM; the
    // next one is a real Xvfb.
    FakeServerOnPath fake("if [ ! -e \"$(dirname \"$0\")/lost\" ]; then\n: > \"$(dirname \"$0\")/lost\"\n" +
                          ClaimingScript(foreign.name(), true) + "fi\nexec " + real + " \"$@\"\n");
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
    ForeignServer started;
    ASSERT_NO_FATAL_FAILURE(StartForeignServer(started));
    const TestSupport::VirtualDisplay& foreign = *started.display;
    const std::string& real = started.realServer;
    // The first start writes from a process of its own, which the stop does not end, and says
    // whether its newline went through.
    FakeServerOnPath fake("here=\"$(dirname \"$0\")\"\nif [ ! -e \"$here/started\" ]; then\n: > \"$here/started\"\n"
                          "( printf '%s' " + foreign.name().substr(1) + " >&\"$2\"\nsleep 0.3\n"
                          "if printf '\\n' >&\"$2\"; then : > \"$here/whole\"; else : > \"$here/broken\"; fi ) &\n"
                          "exec sleep 60\nfi\nexec " + real + " \"$@\"\n");
    const TestSupport::VirtualDisplay ours;
    EXPECT_EQ(FirstOf(fake.folder(), "whole", "broken"), "whole") << "the pipe was closed before the newline";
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
    // Each client is the only one. A server may take the next client before it has handled the
    // last one's leaving, so one round could miss a reset: several cannot all miss it.
    for (int round = 0; round < 8; ++round) {
        const std::string atom = "VIRTUAL_DISPLAY_KEPT_" + std::to_string(round);
        ASSERT_TRUE(display.leaveAtom(atom)) << display.servedBy();
        EXPECT_TRUE(display.knowsAtom(atom)) << "round " << round << ": " << display.servedBy();
    }
    EXPECT_TRUE(display.knowsAtom("VIRTUAL_DISPLAY_KEPT_0")) << display.servedBy();
}

// A signal blocked where the display is made is not blocked in its server, which would miss the
// stop's SIGTERM and be killed only after waiting for it.
TEST(VirtualDisplay, ASignalBlockedInTheTestIsNotBlockedInItsServer) {
    ASSERT_TRUE(TestSupport::VirtualDisplay::installed()) << "Xvfb is not installed";
    sigset_t term;
    sigset_t was;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &term, &was), 0);
    std::string said;
    {
        TestSupport::CapturedOutput errors(2);
        {
            const TestSupport::VirtualDisplay display;
            EXPECT_FALSE(display.name().empty()) << display.error();
        }
        said = errors.text();
    }
    ::pthread_sigmask(SIG_SETMASK, &was, nullptr);
    EXPECT_EQ(said.find("outlived SIGTERM"), std::string::npos) << said;
}
