/*
 * Checks the logger's severity names, its sinks and its output to standard error, then time
 * formatting and the shape of generated identifiers. The sink and the minimal severity are static
 * and outlive a test, so tests that change them put them back. A log capture collects entries
 * while it is in scope, and output to standard error is read by capturing descriptor 2.
 */
#include "Utilities/DateTime.h"
#include "Utilities/GUID.h"
#include "Utilities/Logger.h"

#include "TestSupport/CapturedOutput.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ctime>

using namespace Vorlane;

namespace {

// The index doubles as the severity number, so this fixes both the names and their order from 0 to
// 5.
TEST(LoggerTest, SeverityTexts) {
    const char* const expected[] = {"VERBOSE", "DEBUG", "INFO", "WARN", "ERROR", "FATAL"};
    for (int i = 0; i <= 5; ++i) {
        EXPECT_STREQ(expected[i], Logger::severityText(i));
    }
}

TEST(LoggerDeathTest, UnknownSeverityStops) {
    // The call ends the process, so a death test runs it in a child process and looks for the text
    // in what the child writes to standard error.
    EXPECT_DEATH(Logger::severityText(6), "Unknown severity");
}

// The first message is sent before the capture exists and must not show up later. The INFO entry
// arrives although the minimum is ERROR, so that minimum does not hold entries back from this
// sink.
TEST(LoggerTest, SilentWithoutASinkAndFormatsForOne) {
    Logger::printf("Vorlane", Logger::FATAL, "nobody hears %d", 1);
    VorlaneTest::LogCapture log;
    Logger::setMinimalSeverityToLog(Logger::ERROR);
    Logger::printf("Vorlane", Logger::INFO, "file %s at %d", "a.png", 12);
    Logger::setMinimalSeverityToLog(Logger::VERBOSE);
    ASSERT_EQ(1u, log.entries().size());
    EXPECT_EQ("Vorlane", log.entries()[0].category);
    EXPECT_EQ(Logger::INFO, log.entries()[0].severity);
    EXPECT_EQ("file a.png at 12", log.entries()[0].message);
}

// The whole name has to match, so "warning" and "3" are refused. A refused text leaves the
// severity at the value it had before the call.
TEST(LoggerTest, SeveritiesAreNamedInAnyCase) {
    const struct {
        const char* text;
        bool known;
        Logger::Severity severity;
    } cases[] = {
        {"warn", true, Logger::WARN}, {"ERROR", true, Logger::ERROR}, {"Verbose", true, Logger::VERBOSE},
        {"fatal", true, Logger::FATAL}, {"warning", false, Logger::VERBOSE}, {"3", false, Logger::VERBOSE},
        {"", false, Logger::VERBOSE},
    };
    for (const auto& c : cases) {
        Logger::Severity severity = Logger::VERBOSE;
        EXPECT_EQ(c.known, Logger::severityFromText(c.text, severity)) << c.text;
        EXPECT_EQ(c.severity, severity) << c.text;
    }
}

// Without a sink the log reaches nobody; the variable asks for it on standard error.
TEST(LoggerTest, TheEnvironmentAsksForTheLogOnStandardError) {
    const struct {
        const char* value;  // null: unset
        bool installed;
        const char* printed;
    } cases[] = {
        {nullptr, false, ""},
        {"warn", true, "KDR WARN: a warning\nKDR ERROR: an error\n"},
        {"error", true, "KDR ERROR: an error\n"},
        {"loud", false, "VORLANE_LOG_TEST=loud names no severity"},
    };
    for (const auto& c : cases) {
        if (c.value) {
            ::setenv("VORLANE_LOG_TEST", c.value, 1);
        } else {
            ::unsetenv("VORLANE_LOG_TEST");
        }
        const std::string label = c.value ? c.value : "unset";
        // Each case starts without a sink, so the one from the case before cannot print here.
        Logger::setSink(Logger::Sink());
        std::string printed;
        {
            TestSupport::CapturedOutput errors(2);
            // The call belongs inside the capture because a bad value is reported on standard
            // error at once.
            EXPECT_EQ(c.installed, Logger::logToStandardErrorWhenAsked("VORLANE_LOG_TEST")) << label;
            Logger::printf("KDR", Logger::INFO, "some news\n");
            Logger::printf("KDR", Logger::WARN, "a warning\n");
            // This message has no line end, yet the expected output has one, so the sink adds it
            // where it is missing.
            Logger::printf("KDR", Logger::ERROR, "an error");
            printed = errors.text();
        }
        Logger::setSink(Logger::Sink());
        // For a value that names no severity just the start of the report is compared. In the
        // other cases the whole output must match, which also shows that the INFO line was held
        // back.
        if (c.value && !c.installed) {
            EXPECT_EQ(0u, printed.find(c.printed)) << label << ": " << printed;
        } else {
            EXPECT_EQ(c.printed, printed) << label;
        }
    }
    ::unsetenv("VORLANE_LOG_TEST");
}

// The time now is not checked itself, since the answer would depend on whether the clock has
// ticked since it was read.
TEST(DateTimeTest, PassedOnlyAfterTheCurrentSecond) {
    long now = DateTime::getCurrentUnixLocalTime();
    EXPECT_TRUE(DateTime::hasDatePassedUnixTime(now - 1));
    EXPECT_FALSE(DateTime::hasDatePassedUnixTime(now + 1));
}

TEST(DateTimeTest, FormatsAsUtcAndRefusesATooSmallBuffer) {
    char buffer[32];
    // 365 days after the start of 1970, not a leap year, is the first day of 1971. The result
    // counts the ten characters without the terminator.
    EXPECT_EQ(10u, DateTime::formatUnixTimeString(buffer, sizeof(buffer), "%Y-%m-%d", 86400L * 365));
    EXPECT_STREQ("1971-01-01", buffer);
    // A four-digit year and its terminator need five bytes, so a size of 2 gives 0.
    EXPECT_EQ(0u, DateTime::formatUnixTimeString(buffer, 2, "%Y", 0));
}

TEST(GUIDTest, ShapeAndYearGroup) {
    std::string id = Utilities::generateGUID();
    ASSERT_EQ(36u, id.size());
    for (size_t i = 0; i < id.size(); ++i) {
        // 32 hex digits and four hyphens at these positions make up the 36 characters.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            EXPECT_EQ('-', id[i]);
        } else {
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(id[i])) &&
                        !std::islower(static_cast<unsigned char>(id[i])))
                << id;
        }
    }
    time_t now = std::time(nullptr);
    char year[8];
    // The field tm_year counts from 1900, so the year 2024 would be 124 and print as 007C. The
    // second group of the identifier must hold these four digits.
    std::snprintf(year, sizeof(year), "%04X", std::gmtime(&now)->tm_year);
    EXPECT_EQ(year, id.substr(9, 4));
}

}  // namespace
