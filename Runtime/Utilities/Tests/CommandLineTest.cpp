#include "Runtime/Utilities/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CommandLineTest : public ::testing::Test {
protected:
    void TearDown() override { ParseCommandLine(0, nullptr); }

    // The store keeps the vector by reference: it lives in the fixture.
    void Parse(const std::vector<const char*>& arguments) {
        mArguments = arguments;
        ParseCommandLine(static_cast<int>(mArguments.size()), mArguments.data());
    }

private:
    std::vector<const char*> mArguments;
};

}  // namespace

TEST_F(CommandLineTest, OptionsAreFoundInAnyCaseWithTheValuesThatFollow) {
    struct Case {
        std::vector<const char*> arguments;
        const char* name;
        bool present;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {{"OrvexPlayer", "-LogFile", "out.txt"}, "logfile", true, {"out.txt"}},
        {{"OrvexPlayer", "-logfile"}, "logfile", true, {}},
        {{"OrvexPlayer", "-logfile", "-nolog"}, "logfile", true, {}},
        {{"OrvexPlayer", "-logfile", "-nolog"}, "nolog", true, {}},
        {{"OrvexPlayer", "-NOLOG"}, "nolog", true, {}},
        {{"OrvexPlayer", "-logfile", "a", "b", "-x", "c"}, "logfile", true, {"a", "b"}},
        {{"OrvexPlayer", "x", "-a", "y"}, "a", true, {"y"}},
        {{"OrvexPlayer", "-a", "1", "-a", "2"}, "a", true, {"1"}},
        {{"OrvexPlayer", "--auid", "5001"}, "auid", false, {}},
        {{"OrvexPlayer", "logfile", "out.txt"}, "logfile", false, {}},
        {{"OrvexPlayer"}, "logfile", false, {}},
        // The program's own name is compared like any other argument.
        {{"-nolog", "value"}, "nolog", true, {"value"}},
    };
    for (const Case& c : cases) {
        Parse(c.arguments);
        SCOPED_TRACE(std::string(c.arguments.back()) + " asked for " + c.name);
        EXPECT_EQ(HasCommandLineArgument(c.name), c.present);
        EXPECT_EQ(GetCommandLineArgumentValues(c.name), c.values);
        EXPECT_EQ(GetCommandLineArgumentValue(c.name), c.values.empty() ? "" : c.values.front());
    }
}

TEST_F(CommandLineTest, BatchmodeAndAutomatedAreRecognisedInAnyCase) {
    struct Case {
        std::vector<const char*> arguments;
        bool batchmode;
        bool automated;
    };
    const Case cases[] = {
        {{"OrvexPlayer"}, false, false},
        {{"OrvexPlayer", "-batchmode"}, true, false},
        {{"OrvexPlayer", "-BatchMode", "-AUTOMATED"}, true, true},
        {{"OrvexPlayer", "batchmode", "automated"}, false, false},
    };
    for (const Case& c : cases) {
        Parse(c.arguments);
        EXPECT_EQ(IsBatchmode(), c.batchmode) << c.arguments.back();
        EXPECT_EQ(IsAutomated(), c.automated) << c.arguments.back();
    }
}

TEST_F(CommandLineTest, NothingIsPresentBeforeTheArgumentsAreStored) {
    EXPECT_FALSE(HasCommandLineArgument("nolog"));
    EXPECT_TRUE(GetCommandLineArgumentValues("logfile").empty());
    EXPECT_EQ(GetCommandLineArgumentValue("logfile"), "");
}
