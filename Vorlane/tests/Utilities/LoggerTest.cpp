#include "Utilities/DateTime.h"
#include "Utilities/GUID.h"
#include "Utilities/Logger.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ctime>

using namespace Vorlane;

namespace {

TEST(LoggerTest, SeverityTexts) {
    const char* const expected[] = {"VERBOSE", "DEBUG", "INFO", "WARN", "ERROR", "FATAL"};
    for (int i = 0; i <= 5; ++i) {
        EXPECT_STREQ(expected[i], Logger::severityText(i));
    }
}

TEST(LoggerDeathTest, UnknownSeverityStops) {
    EXPECT_DEATH(Logger::severityText(6), "Unknown severity");
}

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

TEST(DateTimeTest, PassedOnlyAfterTheCurrentSecond) {
    long now = DateTime::getCurrentUnixLocalTime();
    EXPECT_TRUE(DateTime::hasDatePassedUnixTime(now - 1));
    EXPECT_FALSE(DateTime::hasDatePassedUnixTime(now + 1));
}

TEST(DateTimeTest, FormatsAsUtcAndRefusesATooSmallBuffer) {
    char buffer[32];
    EXPECT_EQ(10u, DateTime::formatUnixTimeString(buffer, sizeof(buffer), "%Y-%m-%d", 86400L * 365));
    EXPECT_STREQ("1971-01-01", buffer);
    EXPECT_EQ(0u, DateTime::formatUnixTimeString(buffer, 2, "%Y", 0));
}

TEST(GUIDTest, ShapeAndYearGroup) {
    std::string id = Utilities::generateGUID();
    ASSERT_EQ(36u, id.size());
    for (size_t i = 0; i < id.size(); ++i) {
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
    std::snprintf(year, sizeof(year), "%04X", std::gmtime(&now)->tm_year);
    EXPECT_EQ(year, id.substr(9, 4));
}

}  // namespace
