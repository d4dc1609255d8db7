/*
 * Checks the answers about the device, its folders and processors, and the clock that counts from
 * startup. Tests that depend on a TV setting put it in an environment variable before they build a
 * TVStandIn, and unset it at the end so that it does not reach later tests. The parsing and clock
 * tests feed in made-up input instead, which keeps their expected values exact.
 */
#include "PlatformDependent/TALO13Player/SystemInfo.h"

#include "PlatformDependent/TALO13Player/Tests/TVStandIn.h"
#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"

#include <koraopenapi/KoraJournal.h>

#include <gtest/gtest.h>

using namespace systeminfo;

TEST(SystemInfo, LanguageCodesGiveTheirScriptingValues) {
    struct Case {
        const char* code;
        int language;
    };
    // French has two codes in ISO 639-2, "fra" and "fre", and both give 14. The match needs the
    // whole code in lower case, so "ENG" and "en" fall through to 40.
    const Case cases[] = {
        {"afr", 0},  {"ara", 1},  {"eus", 2},  {"bel", 3},  {"bul", 4},  {"cat", 5},  {"zho", 6},  {"ces", 7},
        {"dan", 8},  {"nld", 9},  {"eng", 10}, {"est", 11}, {"fao", 12}, {"fin", 13}, {"fra", 14}, {"fre", 14},
        {"deu", 15}, {"ell", 16}, {"heb", 17}, {"hun", 18}, {"isl", 19}, {"ind", 20}, {"ita", 21}, {"jpn", 22},
        {"kor", 23}, {"lav", 24}, {"lit", 25}, {"nob", 26}, {"pol", 27}, {"por", 28}, {"ron", 29}, {"rus", 30},
        {"slk", 32}, {"slv", 33}, {"spa", 34}, {"swe", 35}, {"tha", 36}, {"tur", 37}, {"ukr", 38}, {"vie", 39},
        // Not in the table, or not exactly: unknown.
        {"srp", 40}, {"ENG", 40}, {"en", 40}, {"", 40},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemLanguageFromCode(c.code), c.language) << c.code;
    }
    // A null code is accepted and counts as unknown.
    EXPECT_EQ(SystemLanguageFromCode(nullptr), kSystemLanguageUnknown);
}

TEST(SystemInfo, SystemLanguageAsksTheTV) {
    ::setenv("KORA_LANGUAGE", "fre", 1);
    TVStandIn tv;
    ASSERT_TRUE(tv.initialized());
    EXPECT_EQ(GetSystemLanguage(), 14);
    ::unsetenv("KORA_LANGUAGE");
}

TEST(SystemInfo, TheIdentifierIsBoundedToItsRecord) {
    // Longer than the record's field: the TV fills the field without a NUL.
    std::string longIdentifier(300, 'z');
    ::setenv("KORA_DEVICE_ID", longIdentifier.c_str(), 1);
    {
        TVStandIn tv;
        ASSERT_TRUE(tv.initialized());
        // The identifier runs from its offset to the end of the record, so its longest form is the
        // difference of the two. With no NUL in the field, the copy has to stop at that bound.
        EXPECT_EQ(GetDeviceUniqueIdentifier(), std::string(KORA_SYSTEM_INFO_SIZE - KORA_SYSTEM_INFO_IDENTIFIER_OFFSET, 'z'));
    }
    ::setenv("KORA_DEVICE_ID", "SET-1234", 1);
    {
        TVStandIn tv;
        EXPECT_EQ(GetDeviceUniqueIdentifier(), "SET-1234");
        // When the TV call reports failure the answer is an empty string, not whatever the record
        // holds. The forced result is cleared again so that later tests are not affected.
        KoraJournal::forceResult("KORA_SYSTEM_GetSystemInfo", 1);
        EXPECT_EQ(GetDeviceUniqueIdentifier(), "");
        KoraJournal::clearForcedResults();
    }
    ::unsetenv("KORA_DEVICE_ID");
}

TEST(SystemInfo, PersistentDataFolderIsTheTVSaveFolder) {
    ::setenv("KORA_SAVE_DIRECTORY", "/tmp/some save", 1);
    TVStandIn tv;
    EXPECT_EQ(GetPersistentDataFolder(), "/tmp/some save");
    ::unsetenv("KORA_SAVE_DIRECTORY");
}

TEST(SystemInfo, CpuInfoCountsProcessorsAndTakesTheFirstModelName) {
    TestSupport::TempDir dir;
    // Names are compared without the blanks around them, so the last line counts as a third
    // processor even with no value. Lines without a colon are skipped, and "Second" does not
    // replace the first model name.
    std::string path = dir.write("cpuinfo",
                                 "processor\t: 0\n"
                                 "model name\t:  ARMv7 Processor rev 0 (v7l)\t\n"
                                 "BogoMIPS\t: 1594.16\n"
                                 "no colon here\n"
                                 "\n"
                                 "processor\t: 1\n"
                                 "model name\t: Second\n"
                                 "  processor  :\n");
    CpuInfo info = ReadCpuInfo(path);
    EXPECT_EQ(info.processorCount, 3);
    EXPECT_EQ(info.processorType, "ARMv7 Processor rev 0 (v7l)");
    CpuInfo missing = ReadCpuInfo(dir.file("absent"));
    // A file that cannot be read gives zero and an empty name rather than an error.
    EXPECT_EQ(missing.processorCount, 0);
    EXPECT_EQ(missing.processorType, "");
    EXPECT_GT(GetProcessorCount(), 0);
    EXPECT_GT(GetPhysicalMemoryMB(), 0);
}

TEST(SystemInfo, TheStartupClockStartsAtZeroAndRuns) {
    // The exact zero is expected of the first reading, so an earlier call in the same process
    // could upset this test.
    EXPECT_EQ(GetRealtimeSinceStartup(), 0.0);
    double later = GetRealtimeSinceStartup();
    EXPECT_GE(later, 0.0);
    EXPECT_GE(GetRealtimeSinceStartup(), later);
}

// Readings in order: on the virtual clock only its microseconds count, off it only the
// monotonic seconds; a change of clock continues from the last value, never back.
TEST(SystemInfo, TheStartupClockFollowsTheVirtualClockWhileItRuns) {
    struct Reading {
        bool virtualClock;
        long long virtualMicroseconds;
        double monotonicSeconds;
        double expected;
    };
    // As a double, 1.7e9 seconds moves in steps of about 2.4e-7, coarser than the 1e-9 tolerance
    // below. The difference must therefore be taken in microseconds before it is converted.
    const long long day = 1700000000LL * 1000000;
    const Reading readings[] = {
        {true, day, 5.0, 0.0},
        {true, day, 9.0, 0.0},                  // a slow frame: no frame ended, no time passed
        {true, day + 16667, 30.0, 0.016667},    // one frame period
        {true, day + 600000000, 31.0, 600.0},   // 36,000 frames on, to the microsecond
        {false, 0, 40.0, 600.0},                // the TV layer went down: on from there
        {false, 0, 40.5, 600.5},
        {true, day + 5, 41.0, 600.5},
        {true, day + 1000005, 99.0, 601.5},
    };
    // One clock takes all the readings, so each row builds on the one before. Leaving the virtual
    // clock at 600.0, the reading at 40.0 only sets a new base and 40.5 adds 0.5; back on it, day
    // + 5 is again a base and one million microseconds more give 601.5.
    StartupClock clock;
    for (const Reading& r : readings) {
        EXPECT_NEAR(r.expected, clock.Read(r.virtualClock, r.virtualMicroseconds, r.monotonicSeconds), 1e-9)
            << r.virtualMicroseconds << " " << r.monotonicSeconds;
    }
}

TEST(SystemInfo, NativePluginsAreFoundInThePluginsFolder) {
    TestSupport::TempDir dir;
    dir.write("Plugins/libfast.so", "elf");
    EXPECT_EQ(FindNativePlugin(dir.path(), "libfast"), dir.path() + "/Plugins/libfast.so");
    // A plugin that is not in the folder gives back the bare name, without a path or ending.
    EXPECT_EQ(FindNativePlugin(dir.path(), "libabsent"), "libabsent");
}

TEST(SystemInfo, FixedAnswersOfTheTVEdition) {
    EXPECT_STREQ(GetDeviceModelCode(), "R27");
    EXPECT_STREQ(GetDeviceName(), "VX");
    SetSystemCopyBuffer("copied");
    EXPECT_EQ(GetSystemCopyBuffer(), "copied");
    TestSupport::CapturedOutput output;
    EXPECT_EQ(GetTemporaryCachePath(), "");
    EXPECT_NE(output.text().find("GetTemporaryCachePath() not supported on this platform"), std::string::npos);
}
