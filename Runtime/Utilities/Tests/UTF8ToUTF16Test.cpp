/*
 * Checks UTF-8 to UTF-16 conversion in three forms: into an array, into a plain buffer with a
 * count, and a step-by-step one that moves the caller's pointers. The first two give all or
 * nothing for ill-formed text, yet accept text that ends inside a sequence and drop that tail. The
 * step-by-step form tells these cases apart through its result and leaves its pointers at the
 * sequence it could not convert.
 */
#include "Runtime/Utilities/UTF8ToUTF16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(UTF8ToUTF16Test, SequencesOfEveryLengthAndMalformedOnes) {
    struct Case {
        const char* description;
        std::string utf8;
        bool converted;
        std::vector<uint16_t> units;
    };
    // Code points above U+FFFF become two units: U+1F600 less 0x10000 is 0xF600, whose upper ten
    // bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00. Overlong forms, surrogates such
    // as ED A0 80 (U+D800) and anything above U+10FFFF fail the whole text.
    const Case cases[] = {
        {"ASCII", "Ab", true, {0x41, 0x62}},
        {"two bytes", "\xC3\xA9", true, {0xE9}},
        {"three bytes", "\xE2\x82\xAC", true, {0x20AC}},
        {"four bytes", "\xF0\x9F\x98\x80", true, {0xD83D, 0xDE00}},
        {"largest code point", "\xF4\x8F\xBF\xBF", true, {0xDBFF, 0xDFFF}},
        {"mixed", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true, {0x61, 0xE9, 0x20AC, 0xD83D, 0xDE00}},
        {"empty", "", true, {}},
        {"cut off at the end", "ab\xE2\x82", true, {0x61, 0x62}},
        {"cut off four-byte", "a\xF0\x9F\x98", true, {0x61}},
        {"overlong two bytes", std::string("\xC0\x80", 2), false, {}},
        {"overlong three bytes", "\xE0\x80\x80", false, {}},
        {"overlong four bytes", "\xF0\x80\x80\x80", false, {}},
        {"encoded surrogate", "\xED\xA0\x80", false, {}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, {}},
        {"lead byte F5", "\xF5\x80\x80\x80", false, {}},
        {"five-byte form", "\xF8\x88\x80\x80\x80", false, {}},
        {"lone continuation", "a\x80", false, {}},
        {"bad continuation", "\xC3\x41", false, {}},
        {"lead byte FF", "\xFF\x80\x80\x80\x80\x80", false, {}},
        // Too short for the sequence its lead byte announces: dropped like a cut-off one.
        {"lead byte FF at the end", "a\xFF", true, {0x61}},
    };
    for (const Case& c : cases) {
        dynamic_array<uint16_t> units;
        // This old unit must be gone afterwards: the result replaces the array's content, and a
        // failure leaves it empty.
        units.push_back(0xAAAA);
        EXPECT_EQ(UTF8ToUTF16Array(c.utf8, units), c.converted) << c.description;
        EXPECT_EQ(std::vector<uint16_t>(units.begin(), units.end()), c.units) << c.description;
    }
}

TEST(UTF8ToUTF16Test, TheBufferFormCountsUnitsAndClearsThemOnFailure) {
    uint16_t target[8] = {};
    size_t count = 99;
    EXPECT_TRUE(UTF8ToUTF16Buffer("\xF0\x9F\x98\x80!", 5, target, count));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(target[2], '!');
    // The two letters convert before the bad bytes are met, but the count still returns to 0, so a
    // caller must not use what is in the target.
    EXPECT_FALSE(UTF8ToUTF16Buffer("ok\xC0\x80", 4, target, count));
    EXPECT_EQ(count, 0u);
}

TEST(UTF8ToUTF16Test, ConversionStopsAtTheSequenceItCouldNotConvert) {
    struct Case {
        const char* description;
        std::string utf8;
        size_t targetUnits;
        UTF8ConversionResult result;
        size_t sourceUsed;
        size_t unitsWritten;
    };
    // For the pair, \"a\" fills one of two units and the remaining one is not enough, so neither
    // half is written and the source stays at the lead byte. A caller can go on from there with
    // more room or more input.
    const Case cases[] = {
        {"complete", "a\xE2\x82\xAC", 4, kConversionOK, 4, 2},
        {"source ends inside a sequence", "a\xE2\x82", 4, kSourceExhausted, 1, 1},
        {"no room for the surrogate pair", "a\xF0\x9F\x98\x80", 2, kTargetExhausted, 1, 1},
        {"no room at all", "ab", 1, kTargetExhausted, 1, 1},
        {"ill-formed", "ab\xED\xA0\x80", 4, kSourceIllegal, 2, 2},
    };
    for (const Case& c : cases) {
        // These cases give the same outcome with the lenient flag on or off, the encoded surrogate
        // included.
        for (bool lenient : {false, true}) {
            std::vector<uint16_t> target(c.targetUnits);
            const uint8_t* begin = reinterpret_cast<const uint8_t*>(c.utf8.data());
            // The conversion advances source and out, so the starting points are kept to measure
            // how far each one moved.
            const uint8_t* source = begin;
            uint16_t* out = target.data();
            UTF8ConversionResult result =
                ConvertUTF8ToUTF16(&source, begin + c.utf8.size(), &out, target.data() + target.size(), lenient);
            EXPECT_EQ(result, c.result) << c.description;
            EXPECT_EQ(static_cast<size_t>(source - begin), c.sourceUsed) << c.description;
            EXPECT_EQ(static_cast<size_t>(out - target.data()), c.unitsWritten) << c.description;
        }
    }
}
