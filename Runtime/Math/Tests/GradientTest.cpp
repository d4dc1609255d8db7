/*
 * Tests a gradient that keeps up to eight colour keys and eight alpha keys, with key times
 * quantised to 16 bits. Setters sort their keys by time, and Evaluate blends the neighbouring keys
 * of the two tracks separately. The tracks share one array of packed colours: GetKey(i) returns
 * the i-th colour with the i-th alpha, even when their times differ. The tests cover clamping,
 * steps at equal times, quantisation, replacement of one track without harming the other, and the
 * serialized form, including counts beyond the limit.
 */
#include "Runtime/Math/Gradient.h"

#include <gtest/gtest.h>

#include "Runtime/Math/Tests/TransferRecorder.h"
#include "TestSupport/CapturedOutput.h"

namespace {

const ColorRGBAFloat kRed(1, 0, 0, 1);
const ColorRGBAFloat kBlue(0, 0, 1, 1);

// Only the colour track is replaced, so the default opaque alpha stays in force and results built
// on this have alpha 255.
Gradient RedToBlue(float redTime, float blueTime) {
    Gradient gradient;
    GradientColorKey keys[2] = {GradientColorKey(kRed, redTime), GradientColorKey(kBlue, blueTime)};
    gradient.SetColorKeys(keys, 2);
    return gradient;
}

TEST(GradientTest, DefaultIsOpaqueWhiteEverywhere) {
    Gradient gradient;
    for (float time : {-5.0f, 0.0f, 0.3f, 1.0f, 9.0f}) {
        EXPECT_EQ(ColorRGBAByte(255, 255, 255, 255), gradient.Evaluate(time)) << time;
    }
    EXPECT_EQ(2, gradient.GetNumColorKeys());
    EXPECT_EQ(2, gradient.GetNumAlphaKeys());
    EXPECT_EQ(65535, gradient.GetColorTime(1));
    // Index 2 lies past the two keys in use and reads as zeros, including its alpha.
    EXPECT_EQ(ColorRGBAByte(0, 0, 0, 0), gradient.GetKey(2));
}

TEST(GradientTest, RedToBlue) {
    Gradient gradient = RedToBlue(0.0f, 1.0f);
    // Times outside the keys take the nearest end. At 0.25 red is 0.75 * 255 = 191.25, giving 191,
    // and blue is 63.75, giving 64.
    const struct {
        float time;
        ColorRGBAByte color;
    } cases[] = {
        {0.5f, ColorRGBAByte(128, 0, 128, 255)},
        {-3.0f, ColorRGBAByte(255, 0, 0, 255)},
        {7.0f, ColorRGBAByte(0, 0, 255, 255)},
        {0.0f, ColorRGBAByte(255, 0, 0, 255)},
        {0.25f, ColorRGBAByte(191, 0, 64, 255)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.color, gradient.Evaluate(c.time)) << c.time;
}

TEST(GradientTest, KeysInsideTheRangeHoldTheirColourOutside) {
    Gradient gradient = RedToBlue(0.25f, 0.75f);
    for (float time : {-1.0f, 0.0f, 0.1f, 0.25f}) EXPECT_EQ(ColorRGBAByte(255, 0, 0, 255), gradient.Evaluate(time));
    for (float time : {0.75f, 0.9f, 1.0f, 3.0f}) EXPECT_EQ(ColorRGBAByte(0, 0, 255, 255), gradient.Evaluate(time));
    EXPECT_EQ(ColorRGBAByte(128, 0, 128, 255), gradient.Evaluate(0.5f));
}

TEST(GradientTest, ZeroOrOneKey) {
    Gradient gradient;
    // A null pointer is accepted with a count of zero, and an empty track evaluates as white or,
    // for alpha, as opaque.
    gradient.SetColorKeys(nullptr, 0);
    EXPECT_EQ(ColorRGBAByte(255, 255, 255, 255), gradient.Evaluate(0.5f));

    // The value comes first and the time second: alpha 0.2 at time 0.5. A single key applies at
    // every time, so 0.2 * 255 = 51 holds at 0.9 too.
    GradientAlphaKey alpha(0.2f, 0.5f);
    gradient.SetAlphaKeys(&alpha, 1);
    EXPECT_EQ(ColorRGBAByte(255, 255, 255, 51), gradient.Evaluate(0.9f));
    gradient.SetAlphaKeys(nullptr, 0);
    EXPECT_EQ(ColorRGBAByte(255, 255, 255, 255), gradient.Evaluate(0.9f));

    GradientColorKey green(ColorRGBAFloat(0, 1, 0, 1), 0.6f);
    gradient.SetColorKeys(&green, 1);
    for (float time : {0.0f, 0.6f, 1.0f}) EXPECT_EQ(ColorRGBAByte(0, 255, 0, 255), gradient.Evaluate(time));
}

TEST(GradientTest, AQuantisedKeyTimeCountsAsReached) {
    // A step at 0.25: green before it, blue from it on.
    Gradient gradient;
    GradientColorKey keys[4] = {GradientColorKey(kRed, 0.0f), GradientColorKey(ColorRGBAFloat(0, 1, 0, 1), 0.25f),
                                GradientColorKey(kBlue, 0.25f), GradientColorKey(ColorRGBAFloat(1, 1, 1, 1), 1.0f)};
    // The two keys at 0.25 must keep their given order when sorted; reversed, green and blue would
    // change sides of the step.
    gradient.SetColorKeys(keys, 4);
    // 0.249998 lies below the key's time 16384 / 65535 but quantises onto it.
    ASSERT_EQ(gradient.GetColorTime(1), FloatToNormalizedUInt16(0.249998f));
    EXPECT_EQ(ColorRGBAByte(0, 0, 255, 255), gradient.Evaluate(0.249998f));
    // 0.2499 quantises to 16377, below 16384, so the blend is still on the red-to-green side and
    // close enough to its end to round to pure green.
    EXPECT_EQ(ColorRGBAByte(0, 255, 0, 255), gradient.Evaluate(0.2499f));
}

TEST(GradientTest, SetColorKeysSortsAndKeepsAlpha) {
    Gradient gradient;
    GradientAlphaKey alphas[2] = {GradientAlphaKey(0.4f, 0.2f), GradientAlphaKey(0.8f, 0.7f)};
    gradient.SetAlphaKeys(alphas, 2);

    // The colours carry alpha 0, which must be ignored: the alpha track set before has to survive.
    GradientColorKey keys[3] = {GradientColorKey(ColorRGBAFloat(1, 0, 0, 0), 0.9f),
                                GradientColorKey(ColorRGBAFloat(0, 1, 0, 0), 0.1f),
                                GradientColorKey(ColorRGBAFloat(0, 0, 1, 0), 0.5f)};
    gradient.SetColorKeys(keys, 3);
    ASSERT_EQ(3, gradient.GetNumColorKeys());
    EXPECT_EQ(FloatToNormalizedUInt16(0.1f), gradient.GetColorTime(0));
    EXPECT_EQ(FloatToNormalizedUInt16(0.5f), gradient.GetColorTime(1));
    EXPECT_EQ(FloatToNormalizedUInt16(0.9f), gradient.GetColorTime(2));
    // The first sorted colour, from time 0.1, is paired with the first alpha, 0.4 * 255 = 102,
    // although that alpha belongs to time 0.2.
    EXPECT_EQ(ColorRGBAByte(0, 255, 0, 102), gradient.GetKey(0));
    EXPECT_EQ(ColorRGBAByte(0, 0, 255, 204), gradient.GetKey(1));
    // There are only two alpha keys, so the third entry keeps its initial alpha of 0.
    EXPECT_EQ(ColorRGBAByte(255, 0, 0, 0), gradient.GetKey(2));
    EXPECT_EQ(FloatToNormalizedUInt16(0.2f), gradient.GetAlphaTime(0));
    EXPECT_EQ(FloatToNormalizedUInt16(0.7f), gradient.GetAlphaTime(1));
}

TEST(GradientTest, KeysEndUpSortedWhateverTheirOrder) {
    // A small element that has to travel back over several keys.
    const float orders[][4] = {{0.5f, 0.9f, 0.1f, 0.3f}, {0.9f, 0.7f, 0.5f, 0.1f}, {0.2f, 0.4f, 0.6f, 0.0f}};
    for (const auto& times : orders) {
        GradientColorKey colors[4];
        GradientAlphaKey alphas[4];
        for (int i = 0; i < 4; ++i) {
            // Red and alpha repeat the key's time, so rising values below show that each value
            // moved together with its time. The times within a row are distinct, which the strict
            // comparisons need.
            colors[i] = GradientColorKey(ColorRGBAFloat(times[i], 0, 0, 1), times[i]);
            alphas[i] = GradientAlphaKey(times[i], times[i]);
        }
        Gradient gradient;
        gradient.SetColorKeys(colors, 4);
        gradient.SetAlphaKeys(alphas, 4);
        for (int i = 0; i + 1 < 4; ++i) {
            EXPECT_LT(gradient.GetColorTime(i), gradient.GetColorTime(i + 1)) << times[0];
            EXPECT_LT(gradient.GetAlphaTime(i), gradient.GetAlphaTime(i + 1)) << times[0];
            EXPECT_LT(gradient.GetKey(i).r, gradient.GetKey(i + 1).r);
            EXPECT_LT(gradient.GetKey(i).a, gradient.GetKey(i + 1).a);
        }
    }
}

TEST(GradientTest, SetAlphaKeysSortsAndKeepsColour) {
    Gradient gradient = RedToBlue(0.0f, 1.0f);
    // The last two share time 0.2 and the first comes later, so the sorted alphas are 0, 0.5 and
    // 1.
    GradientAlphaKey alphas[3] = {GradientAlphaKey(1.0f, 0.8f), GradientAlphaKey(0.0f, 0.2f),
                                  GradientAlphaKey(0.5f, 0.2f)};
    gradient.SetAlphaKeys(alphas, 3);
    // Equal times keep their given order.
    EXPECT_EQ(ColorRGBAByte(255, 0, 0, 0), gradient.GetKey(0));
    EXPECT_EQ(ColorRGBAByte(0, 0, 255, 128), gradient.GetKey(1));
    // No third colour key was set, so the colour part is still zero beside the new alpha.
    EXPECT_EQ(ColorRGBAByte(0, 0, 0, 255), gradient.GetKey(2));
    EXPECT_EQ(0, gradient.Evaluate(0.0f).a);
    EXPECT_EQ(255, gradient.Evaluate(1.0f).a);
}

TEST(GradientTest, AtMostEightKeysAreTaken) {
    GradientColorKey keys[10];
    // Times fall as the index rises, from 1.0 down to 0.1. Keys 8 and 9 have the smallest times,
    // so sorting before cutting to eight would wrongly keep them.
    for (int i = 0; i < 10; ++i) keys[i] = GradientColorKey(ColorRGBAFloat(i / 10.0f, 0, 0, 1), 1.0f - i / 10.0f);
    Gradient gradient;
    gradient.SetColorKeys(keys, 10);
    EXPECT_EQ(8, gradient.GetNumColorKeys());
    // The first eight keys, sorted by time: the last one taken (time 0.3) comes first.
    EXPECT_EQ(FloatToNormalizedUInt16(0.3f), gradient.GetColorTime(0));
    // Red 0.7 belongs to input key 7, which confirms that the colour followed its time.
    EXPECT_EQ(NormalizedFloatToByte(0.7f), gradient.GetKey(0).r);
}

TEST(GradientTest, EqualTimesMakeAStep) {
    Gradient gradient;
    GradientColorKey keys[4] = {GradientColorKey(kRed, 0.0f), GradientColorKey(ColorRGBAFloat(0, 1, 0, 1), 0.5f),
                                GradientColorKey(kBlue, 0.5f), GradientColorKey(ColorRGBAFloat(1, 1, 1, 1), 1.0f)};
    // Time 0.5 is stored as 32768 / 65535, slightly above one half. So 0.25 falls just short of
    // midway, where red rounds to 128 and green to 127; an exact half would round both up.
    gradient.SetColorKeys(keys, 4);
    // Before the step the blend runs towards green; from it on it runs from blue.
    EXPECT_EQ(ColorRGBAByte(128, 127, 0, 255), gradient.Evaluate(0.25f));
    EXPECT_EQ(ColorRGBAByte(0, 0, 255, 255), gradient.Evaluate(0.5f));
    EXPECT_EQ(ColorRGBAByte(127, 127, 255, 255), gradient.Evaluate(0.75f));
}

TEST(GradientTest, SetConstantColor) {
    Gradient gradient = RedToBlue(0.2f, 0.8f);
    gradient.SetConstantColor(ColorRGBAByte(10, 20, 30, 40));
    EXPECT_EQ(1, gradient.GetNumColorKeys());
    EXPECT_EQ(1, gradient.GetNumAlphaKeys());
    // The remaining key keeps its former time. That has no effect on evaluation, since one key
    // covers the whole range.
    EXPECT_EQ(FloatToNormalizedUInt16(0.2f), gradient.GetColorTime(0));
    for (float time : {0.0f, 0.5f, 1.0f}) EXPECT_EQ(ColorRGBAByte(10, 20, 30, 40), gradient.Evaluate(time));
}

TEST(GradientTest, BlendFactor) {
    // The factor is the distance from the first time over the gap, (0.5 - 0.25) / 0.5, and it is
    // held at 0 before the first key. For the coincident keys further down, 0.00005 / 0.0001 gives
    // 0.5, with a tolerance for float rounding magnified by the tiny divisor.
    EXPECT_FLOAT_EQ(0.5f, GradientBlendFactor(0.25f, 0.75f, 0.5f));
    EXPECT_EQ(0.0f, GradientBlendFactor(0.25f, 0.75f, 0.1f));
    // Coincident keys divide by the floor 0.0001 instead of zero.
    EXPECT_NEAR(0.5f, GradientBlendFactor(0.5f, 0.5f, 0.50005f), 1e-3f);
}

TEST(GradientTest, SerializedLayout) {
    Gradient gradient;
    TransferRecorder recorder;
    gradient.Transfer(recorder);
    const std::vector<std::string>& lines = recorder.lines;
    // A key takes three lines, its own and two nested ones, so key7 starts at 7 * 3 = 21 and the
    // times at 24. Colour times fill 24 to 31 and alpha times 32 to 39; the counts and the
    // alignment end the 43 lines.
    ASSERT_EQ(8u * 3u + 8u * 2u + 3u, lines.size());
    EXPECT_EQ("key0 ColorRGBA 0", lines[0]);
    EXPECT_EQ("  version 2", lines[1]);
    EXPECT_EQ("  rgba UInt32 1", lines[2]);
    EXPECT_EQ("key7 ColorRGBA 0", lines[21]);
    EXPECT_EQ("ctime0 UInt16 0", lines[24]);
    EXPECT_EQ("atime7 UInt16 0", lines[39]);
    EXPECT_EQ("m_NumColorKeys UInt8 0", lines[40]);
    EXPECT_EQ("m_NumAlphaKeys UInt8 0", lines[41]);
    EXPECT_EQ("align", lines[42]);
    EXPECT_STREQ("GradientNEW", Gradient::GetTypeString());
}

TEST(GradientTest, ReadingKeepsStoredKeysAndClampsCounts) {
    TransferRecorder reader;
    // Nested fields are addressed with a dot. Red is the lowest byte and alpha the highest, so
    // this word is opaque red.
    reader.storedValues["key3.rgba"] = static_cast<double>(0xFF0000FFu);
    reader.storedValues["ctime3"] = 30000;
    // Both counts exceed eight. They are lowered to the limit while the stored keys are kept, and
    // the message reports the counts as they were read.
    reader.storedValues["m_NumColorKeys"] = 200;
    reader.storedValues["m_NumAlphaKeys"] = 9;
    Gradient gradient;
    std::string output;
    {
        TestSupport::CapturedOutput captured;
        gradient.Transfer(reader);
        // The text is copied to the outer string because the capture object ends with this block.
        output = captured.text();
    }
    EXPECT_EQ(ColorRGBAByte(255, 0, 0, 255), gradient.GetKey(3));
    EXPECT_EQ(30000, gradient.GetColorTime(3));
    EXPECT_EQ(8, gradient.GetNumColorKeys());
    EXPECT_EQ(8, gradient.GetNumAlphaKeys());
    EXPECT_NE(std::string::npos, output.find("Gradient has 200 colour keys and 9 alpha keys")) << output;
    // Evaluation stays within the eight entries.
    gradient.Evaluate(1.0f);
}

TEST(GradientTest, ValidCountsReadSilently) {
    TransferRecorder reader;
    // Eight is the largest count accepted, so it must pass without a message.
    reader.storedValues["m_NumColorKeys"] = 8;
    Gradient gradient;
    TestSupport::CapturedOutput captured;
    gradient.Transfer(reader);
    EXPECT_EQ(8, gradient.GetNumColorKeys());
    EXPECT_EQ("", captured.text());
}

}  // namespace
