/*
 * Checks that the list keeps its entries sorted by line and message, drops repeats, and tells
 * errors from warnings and parse entries from runtime ones.
 */
#include "Runtime/Shaders/ShaderErrorList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Describe(const ShaderErrorList& list) {
    std::vector<std::string> lines;
    for (const ShaderError& error : list.GetErrors()) {
        lines.push_back(std::to_string(error.line) + (error.warning ? " warning " : " error ") + error.message);
    }
    return lines;
}

}  // namespace

TEST(ShaderErrorListTest, EntriesSortByLineThenMessageWithoutRepeats) {
    ShaderErrorList list;
    list.Add("syntax error", 3, false, false);
    list.Add("syntax error", 3, true, false);
    list.Add("syntax error", 4, false, false);
    list.Add("Unknown pass", 3, true, false);
    // -1 sorts ahead of real lines, and 10 comes after 4 because lines compare as numbers.
    list.Add("no line", -1, true, false);
    list.Add("B", 10, false, false);
    list.Add("A", 10, false, false);
    EXPECT_EQ((std::vector<std::string>{"-1 warning no line", "3 warning Unknown pass", "3 error syntax error",
                                        "4 error syntax error", "10 error A", "10 error B"}),
              Describe(list));
    for (const ShaderError& error : list.GetErrors()) {
        EXPECT_EQ("", error.details);
    }
}

TEST(ShaderErrorListTest, OnlyANonWarningIsAnError) {
    ShaderErrorList list;
    EXPECT_FALSE(list.HasErrors());
    list.Add("#warning careful", 1, true, false);
    list.Add("deprecated", 2, true, false);
    EXPECT_FALSE(list.HasErrors());
    list.Add("Parse error: syntax error", 2, false, false);
    EXPECT_TRUE(list.HasErrors());
}

TEST(ShaderErrorListTest, RemovingParseErrorsKeepsRuntimeEntries) {
    ShaderErrorList list;
    list.Add("parse", 1, false, false);
    list.Add("runtime", 2, false, true);
    list.Add("warning", 3, true, false);
    // Removes by the last argument, true for runtime entries, so the parse warning goes along with
    // the parse error.
    list.RemoveParseErrors();
    EXPECT_EQ((std::vector<std::string>{"2 error runtime"}), Describe(list));
}
