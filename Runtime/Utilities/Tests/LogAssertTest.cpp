/*
 * Checks the printed form of log reports, the choice of log type and printer from a mode, what a
 * registered callback hears, what the assertion macros report, and the redirection of output to a
 * log file. Most tests hold a CapturedOutput while they log and compare the text it collected.
 * Callback tests register a recorder that appends to the shared gHeard, which the fixture empties
 * before each test; it removes the callback afterwards. Redirection tests do their work in a
 * forked child, which hands back a small status number.
 */
#include "Runtime/Utilities/LogAssert.h"

#include "Runtime/Utilities/CommandLine.h"
#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct CallbackRecord {
    std::string message;
    std::string stackTrace;
    int logType;
};

std::vector<CallbackRecord> gHeard;

void RecordReport(const std::string& message, const std::string& stackTrace, int logType) {
    gHeard.push_back({message, stackTrace, logType});
}

// Logs while the outer report is still being delivered. If such a report were passed on, this
// function would call itself without end.
void ReportAgainFromCallback(const std::string& message, const std::string& stackTrace, int logType) {
    RecordReport(message, stackTrace, logType);
    LogDebugMessage("from the callback", 0, "Runtime/Misc/Player", 2, kError);
}

class LogAssertTest : public ::testing::Test {
protected:
    void SetUp() override { gHeard.clear(); }
    void TearDown() override { SetLogMessageCallback(nullptr); }
};

// Runs `body` in a forked child (its exit status is body's result), so that a redirect of
// the child's standard output and error leaves this program's console alone.
int RunInChildProcess(const std::function<int()>& body) {
    // Text still waiting in the stdio buffers would be copied into the child by the fork and then
    // written twice.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        int status = body();
        std::fflush(nullptr);
        // Leaves without running the exit handlers and static destructors inherited from the test
        // program. It does not flush stdio either, hence the flush just before.
        _exit(status);
    }
    int status = -1;
    waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which cannot be confused with an exit status, as those
    // run from 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Holds the line number of the function directly below. The two must stay adjacent, since anything
// inserted between them makes the expected number wrong.
const int kReportFiveLine = __LINE__ + 1;
void ReportFive() { ErrorString("five"); }

// Taking the array by reference lets the compiler deduce N, terminator included, which
// ReportSourceUnit needs as its template argument.
template <size_t N>
std::string SourceUnit(const char (&path)[N]) {
    return ReportSourceUnit<N>(path).text;
}

}  // namespace

TEST_F(LogAssertTest, ReportsPrintTheMessageThenTheSourceBracketOnItsOwnLine) {
    struct Case {
        const char* message;
        int errorNumber;
        const char* expected;
    };
    // A line holding a single space separates the message from the bracket. An error number is
    // printed only when it is not zero, and line breaks within the message do not change the
    // layout.
    const Case cases[] = {
        {"Shader failed", 0, "Shader failed\n \n(Filename: Runtime/Misc/Player Line: 1296)\n\n"},
        {"Shader failed", 5, "Shader failed\n \n(Error: 5 Filename: Runtime/Misc/Player Line: 1296)\n\n"},
        {"two\nlines", 0, "two\nlines\n \n(Filename: Runtime/Misc/Player Line: 1296)\n\n"},
        {"", 0, "\n \n(Filename: Runtime/Misc/Player Line: 1296)\n\n"},
    };
    for (const Case& c : cases) {
        // A new capture for each row keeps the text of earlier rows out of the comparison.
        TestSupport::CapturedOutput output;
        LogDebugMessage(c.message, c.errorNumber, "Runtime/Misc/Player", 1296, kError);
        EXPECT_EQ(output.text(), c.expected) << c.message << " error " << c.errorNumber;
    }
}

TEST_F(LogAssertTest, TheCoreKeepsSingleLineReportsOnOneLine) {
    struct Case {
        const char* message;
        const char* extraText;
        int errorNumber;
        const char* expected;
    };
    // The layout depends on whether the report spans lines. "Shader failed" keeps the bracket
    // behind it, while a line break in the message, or extra text placed below it, moves the
    // bracket to its own line and adds a blank line after it.
    const Case cases[] = {
        {"Shader failed", nullptr, 0, "Shader failed (Filename: Runtime/Misc/Player Line: 1296)\n"},
        {"Shader failed", nullptr, 5, "Shader failed (Error: 5 Filename: Runtime/Misc/Player Line: 1296)\n"},
        {"two\nlines", nullptr, 0, "two\nlines \n(Filename: Runtime/Misc/Player Line: 1296)\n\n"},
        {"Exception", "at Main()", 0, "Exception\nat Main() \n(Filename: Runtime/Misc/Player Line: 1296)\n\n"},
    };
    for (const Case& c : cases) {
        TestSupport::CapturedOutput output;
        LogDebugMessageCore(c.message, "", c.extraText, c.errorNumber, "Runtime/Misc/Player", 1296, kError);
        EXPECT_EQ(output.text(), c.expected) << c.message << " error " << c.errorNumber;
    }
}

TEST_F(LogAssertTest, TheTextFormTakesTheSamePath) {
    TestSupport::CapturedOutput output;
    LogDebugMessage(std::string("manager == NULL"), 0, "Runtime/Misc/SaveAndLoadHelper", 379, kError);
    EXPECT_EQ(output.text(), "manager == NULL\n \n(Filename: Runtime/Misc/SaveAndLoadHelper Line: 379)\n\n");
}

TEST_F(LogAssertTest, ModesChooseTheLogTypeAndThePrinter) {
    struct Case {
        int mode;
        LogType type;
        ConsolePrinter printer;
    };
    // Type and printer are chosen separately and may disagree: 0x44 is an error by type but goes
    // to the log printer, and 0x1000 is a warning by type but goes to the error printer. Adding
    // 0x104 to 0x20000 keeps the exception type and changes only the printer.
    const Case cases[] = {
        {kError, LogType_Error, kConsolePrinterError},
        {kAssert, LogType_Assert, kConsolePrinterAssert},
        {kLog, LogType_Log, kConsolePrinterLog},
        {kWarning, LogType_Warning, kConsolePrinterWarning},
        {kOutOfMemory, LogType_Error, kConsolePrinterError},
        {0x11, LogType_Error, kConsolePrinterError},
        {0x44, LogType_Error, kConsolePrinterLog},
        {0x804, LogType_Error, kConsolePrinterLog},
        {0x1000, LogType_Warning, kConsolePrinterError},
        {0x80, LogType_Warning, kConsolePrinterWarning},
        {0x400, LogType_Log, kConsolePrinterLog},
        {0x20000, LogType_Exception, kConsolePrinterError},
        {0x20104, LogType_Exception, kConsolePrinterLog},
        {0, LogType_Log, kConsolePrinterError},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LogTypeFromMode(c.mode), c.type) << std::hex << c.mode;
        EXPECT_EQ(ConsolePrinterFromMode(c.mode), c.printer) << std::hex << c.mode;
    }
}

TEST_F(LogAssertTest, TheCallbackHearsTheMessageTraceAndType) {
    SetLogMessageCallback(RecordReport);
    TestSupport::CapturedOutput output;
    LogDebugMessage("plain", 0, "Runtime/Misc/Player", 1, kLog);
    LogDebugMessage("odd warning", 0, "Runtime/Misc/Player", 1, 0x1000);
    // LogDebugMessage takes no stack trace, so the first report arrives with an empty one; the
    // core form passes its trace on to the callback.
    LogDebugMessageCore("NullReferenceException", "at Start ()", "at Start ()", 0, "", 0, 0x20000);
    ASSERT_EQ(gHeard.size(), 3u);
    EXPECT_EQ(gHeard[0].message, "plain");
    EXPECT_EQ(gHeard[0].stackTrace, "");
    EXPECT_EQ(gHeard[0].logType, LogType_Log);
    EXPECT_EQ(gHeard[1].logType, LogType_Warning);
    EXPECT_EQ(gHeard[2].stackTrace, "at Start ()");
    EXPECT_EQ(gHeard[2].logType, LogType_Exception);
}

TEST_F(LogAssertTest, AReportFromInsideTheCallbackIsDropped) {
    SetLogMessageCallback(ReportAgainFromCallback);
    TestSupport::CapturedOutput output;
    LogDebugMessage("outer", 0, "Runtime/Misc/Player", 1, kError);
    // The nested report reaches neither the callback nor the console: there is one record, and the
    // captured text holds the outer report alone.
    ASSERT_EQ(gHeard.size(), 1u);
    EXPECT_EQ(gHeard[0].message, "outer");
    EXPECT_EQ(output.text(), "outer\n \n(Filename: Runtime/Misc/Player Line: 1)\n\n");

    // The guard is cleared again afterwards.
    LogDebugMessage("next", 0, "Runtime/Misc/Player", 1, kError);
    EXPECT_EQ(gHeard.size(), 2u);
}

TEST_F(LogAssertTest, TheCallbackHearsOtherThreadsOnlyWhenAllowed) {
    for (bool threaded : {false, true}) {
        // SetUp runs once for the whole test, so the second round would otherwise still count
        // records of the first.
        gHeard.clear();
        SetLogMessageCallback(RecordReport, threaded);
        TestSupport::CapturedOutput output;
        std::thread worker([] { LogDebugMessage("from a worker", 0, "Runtime/Threads/Thread", 3, kError); });
        // Joining comes before gHeard is read, so the worker's write and this thread's read cannot
        // overlap.
        worker.join();
        EXPECT_EQ(gHeard.size(), threaded ? 1u : 0u) << "threaded " << threaded;
        // The setting governs the callback alone; the console gets the worker's text in both
        // rounds.
        EXPECT_NE(output.text().find("from a worker"), std::string::npos);
    }
}

TEST_F(LogAssertTest, MacrosNameTheSourceUnitAndLine) {
    TestSupport::CapturedOutput output;
    ReportFive();
    EXPECT_EQ(output.text(), "five\n \n(Filename: Runtime/Utilities/Tests/LogAssertTest Line: " +
                                 std::to_string(kReportFiveLine) + ")\n\n");
}

TEST_F(LogAssertTest, AssertReportsTheFailedConditionOnly) {
    SetLogMessageCallback(RecordReport);
    TestSupport::CapturedOutput output;
    int two = 2;
    // Assert and AssertMsg report a false condition, AssertIf a true one. Of these four lines the
    // first is silent and the other three report, and a failed assertion lets execution carry on.
    Assert(two == 2);
    Assert(two == 3);
    AssertIf(two == 2);
    AssertMsg(two == 3, "two is not three");
    ASSERT_EQ(gHeard.size(), 3u);
    EXPECT_EQ(gHeard[0].message, "Assertion failed on expression: 'two == 3'");
    // The quoted text is the condition as written in the source, so AssertIf names an expression
    // that did hold.
    EXPECT_EQ(gHeard[1].message, "Assertion failed on expression: 'two == 2'");
    EXPECT_EQ(gHeard[2].message, "two is not three");
    EXPECT_EQ(gHeard[0].logType, LogType_Assert);
}

TEST_F(LogAssertTest, SourceUnitsDropTheFoldersBeforeRuntimeAndTheExtension) {
    // 25 is the path's 24 characters and the terminator.
    static_assert(ReportSourceUnit<25>("/x/Runtime/Misc/Player.h").text[0] == 'R', "made at compile time");
    EXPECT_EQ(SourceUnit("/build/clone/Runtime/Misc/Player.cpp"), "Runtime/Misc/Player");
    EXPECT_EQ(SourceUnit("Runtime/Utilities/dynamic_array.h"), "Runtime/Utilities/dynamic_array");
    EXPECT_EQ(SourceUnit("PlatformDependent/TALO13Player/SystemInfo.cpp"), "PlatformDependent/TALO13Player/SystemInfo");
    // Runtime counts only as a whole folder name, so OrvexRuntime does not start a cut. Without
    // such a folder the path is kept from its beginning.
    EXPECT_EQ(SourceUnit("OrvexRuntime/Unit.cpp"), "OrvexRuntime/Unit");
    // Only a dot in the last part of the path begins an extension; the one in a folder name stays.
    EXPECT_EQ(SourceUnit("Runtime/Dir.d/Unit"), "Runtime/Dir.d/Unit");
}

TEST_F(LogAssertTest, ConsolePrintfWritesFormattedTextAsIs) {
    TestSupport::CapturedOutput output;
    ConsolePrintf("Data folder: %s\n", "/apps/game/Data");
    ConsolePrintfWarning("%d%%", 50);
    // Unlike a report, this output gets neither a source bracket nor a line break of its own.
    EXPECT_EQ(output.text(), "Data folder: /apps/game/Data\n50%");
}

TEST_F(LogAssertTest, LogfilePutsStandardOutputAndErrorInOneFileInOrder) {
    TestSupport::TempDir folder;
    // The old contents are there to show that redirection empties an existing file and does not
    // append to it.
    std::string path = folder.write("output_log.txt", "older contents that must go\n");
    int status = RunInChildProcess([&] {
        // The switch is given in capitals and looked up in small letters, so the match has to
        // ignore case.
        const char* argv[] = {"OrvexPlayer", "-LOGFILE", path.c_str()};
        ParseCommandLine(3, argv);
        // Each step that can fail returns its own number, which lets the parent's check tell them
        // apart.
        if (!RedirectStdoutToLogFile(GetCommandLineArgumentValue("logfile"))) return 1;
        ConsolePrintf("one\n");
        std::printf("two\n");
        // printf may hold its text in a buffer; without the flush it could land behind the later
        // direct writes and break the order under test.
        std::fflush(stdout);
        std::fprintf(stderr, "three\n");
        // Writes straight to the descriptor, past the stdio streams, to show that the redirection
        // also holds at that level.
        if (write(STDOUT_FILENO, "four\n", 5) != 5) return 2;
        ReportFive();
        if (write(STDERR_FILENO, "six\n", 4) != 4) return 3;
        return 0;
    });
    ASSERT_EQ(status, 0);
    EXPECT_EQ(TestSupport::readFile(path),
              "one\ntwo\nthree\nfour\nfive\n \n(Filename: Runtime/Utilities/Tests/LogAssertTest Line: " +
                  std::to_string(kReportFiveLine) + ")\n\nsix\n");
}

TEST_F(LogAssertTest, LogfileWithoutAValueKeepsTheConsole) {
    // Capturing begins before the fork, so the child inherits it and the parent can check what the
    // child printed.
    TestSupport::CapturedOutput output;
    int status = RunInChildProcess([] {
        // The switch is the last argument and has no value after it, so the redirection has to be
        // refused.
        const char* argv[] = {"OrvexPlayer", "-logfile"};
        ParseCommandLine(2, argv);
        bool redirected = RedirectStdoutToLogFile(GetCommandLineArgumentValue("logfile"));
        ConsolePrintf("still on the console\n");
        return redirected ? 1 : 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(output.text(), "still on the console\n");
}

TEST_F(LogAssertTest, ALogFileThatCannotBeOpenedKeepsTheConsoleAndSaysSo) {
    TestSupport::TempDir folder;
    // The parent folder does not exist, so the log file cannot be created there. The call must
    // return false and leave the standard streams usable.
    std::string path = folder.file("missing/output_log.txt");
    TestSupport::CapturedOutput output;
    int status = RunInChildProcess([&] {
        bool redirected = RedirectStdoutToLogFile(path);
        ConsolePrintf("still on the console\n");
        return redirected ? 1 : 0;
    });
    EXPECT_EQ(status, 0);
    std::string text = output.text();
    // Searches for the path and the opening words only, which leaves the rest of the report's
    // wording open.
    EXPECT_NE(text.find("Failed to open the log file " + path), std::string::npos) << text;
    EXPECT_NE(text.find("still on the console\n"), std::string::npos) << text;
}
