/*
 * Kit errors, failed assertions and prints are fed into an ErrorStream, and the checks look at the
 * report log and the captured standard output.
 */
#include "Runtime/Dynamics/ErrorStream.h"

#include "Runtime/Graphics/Tests/ReportLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A debug warning must show up in neither place. The invalid parameter keeps the kit's own source
// position, not that of the stream.
TEST(ErrorStreamTest, DebugWarningsAreDroppedAndOtherErrorsKeepTheKitsFileAndLine) {
    ErrorStream stream;
    ReportLog log;
    testing::internal::CaptureStdout();
    stream.reportError(NXE_DB_WARNING, "chatter", "kit.cpp", 10);
    stream.reportError(NXE_INVALID_PARAMETER, "bad shape", "NpScene.cpp", 321);
    std::string printed = testing::internal::GetCapturedStdout();

    ASSERT_EQ(ReportLog::Messages().size(), 1u);
    EXPECT_EQ(ReportLog::Messages()[0], "bad shape");
    EXPECT_EQ(printed.find("chatter"), std::string::npos);
    EXPECT_NE(printed.find("bad shape"), std::string::npos);
    EXPECT_NE(printed.find("(Filename: NpScene.cpp Line: 321)"), std::string::npos);
}

// Answering continue lets the program run on after a violated kit assertion, so the printed text
// with its file and line is what remains of it.
TEST(ErrorStreamTest, AssertionsAnswerContinueAndPrintsAreLogMessages) {
    ErrorStream stream;
    testing::internal::CaptureStdout();
    EXPECT_EQ(stream.reportAssertViolation("broken invariant", "kit.cpp", 7), NX_AR_CONTINUE);
    stream.print("hello from the kit");
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("broken invariant"), std::string::npos);
    EXPECT_NE(printed.find("(Filename: kit.cpp Line: 7)"), std::string::npos);
    EXPECT_NE(printed.find("hello from the kit"), std::string::npos);
}

}  // namespace
