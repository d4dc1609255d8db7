#include "Runtime/Utilities/Base64.h"

#include <gtest/gtest.h>

TEST(Base64, EncodesWithPaddingAndDecodesBack) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {std::string("\xff\x00\xfe", 3), "/wD+"},
        {"<pref name=\"x\">", "PHByZWYgbmFtZT0ieCI+"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64Encode(c.bytes), c.text);
        EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text;
    }
}

TEST(Base64, DecodingStopsAtTheFirstByteOutsideTheAlphabet) {
    EXPECT_EQ(Base64Decode("YWJj*YWJj"), "abc");
    EXPECT_EQ(Base64Decode("Y"), "");
}
