/*
 * Exercises float and packed byte colours, the active colour space, and rectangles. Conversions
 * are checked at their rounding and clamping points and over the full byte range. Serialization is
 * checked in two directions: RecordFields lists what a type transfers, and a TransferRecorder
 * filled with stored values feeds a read. The colour space is shared global state, so its test
 * saves and restores it.
 */
#include "Runtime/Math/Color.h"

#include <gtest/gtest.h>

#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Tests/TransferRecorder.h"

namespace {

TEST(ColorTest, FloatToByteClampsAndRounds) {
    // Channels are scaled by 255 and rounded: 0.5 gives 127.5, which becomes 128, and 0.998 gives
    // 254.49, which becomes 254. Values outside 0 to 1 clamp to 0 or 255.
    ColorRGBAByte c = ColorRGBAByte::FromColorRGBAFloat(ColorRGBAFloat(0.5f, 1.2f, -3.0f, 0.998f));
    EXPECT_EQ(ColorRGBAByte(128, 255, 0, 254), c);
}

TEST(ColorTest, ByteToFloatDividesBy255) {
    ColorRGBAFloat c(ColorRGBAByte(0, 51, 255, 102));
    EXPECT_EQ(0.0f, c.r);
    EXPECT_FLOAT_EQ(0.2f, c.g);
    EXPECT_EQ(1.0f, c.b);
    EXPECT_FLOAT_EQ(0.4f, c.a);
}

TEST(ColorTest, EveryByteSurvivesTheRoundTripThroughFloat) {
    // The loop counter is an int because a uint8_t could never reach 256 to end it.
    for (int value = 0; value < 256; ++value) {
        uint8_t byte = static_cast<uint8_t>(value);
        ColorRGBAByte original(byte, byte, byte, byte);
        EXPECT_EQ(original, ColorRGBAByte::FromColorRGBAFloat(ColorRGBAFloat(original))) << value;
    }
}

TEST(ColorTest, Lerp) {
    ColorRGBAFloat c = Lerp(ColorRGBAFloat(0.0f, 1.0f, 0.5f, 0.0f), ColorRGBAFloat(1.0f, 0.0f, 0.5f, 1.0f), 0.25f);
    EXPECT_EQ(ColorRGBAFloat(0.25f, 0.75f, 0.5f, 0.25f), c);
}

TEST(ColorTest, PackedWordHasRedInTheLowestByte) {
    ColorRGBAByte c(0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(0x44332211u, c.GetUInt32());
    ColorRGBAByte d;
    d.SetUInt32(0xDDCCBBAAu);
    EXPECT_EQ(ColorRGBAByte(0xAA, 0xBB, 0xCC, 0xDD), d);
}

TEST(ColorTest, SetFillsTheDestinationAndReturnsTheValue) {
    ColorRGBAByte colors[2];
    ColorRGBAByte value(1, 2, 3, 4);
    EXPECT_EQ(value, ColorRGBAByte::Set(colors[1], value));
    EXPECT_EQ(value, colors[1]);
    // The neighbouring element must stay untouched, which also relies on default construction
    // giving zeros.
    EXPECT_EQ(ColorRGBAByte(0, 0, 0, 0), colors[0]);
}

TEST(ColorTest, BothColoursSerializeAsColorRGBA) {
    EXPECT_STREQ("ColorRGBA", ColorRGBAFloat::GetTypeString());
    EXPECT_STREQ("ColorRGBA", ColorRGBAByte::GetTypeString());

    ColorRGBAFloat floats;
    EXPECT_EQ((std::vector<std::string>{"r float 1", "g float 1", "b float 1", "a float 1"}), RecordFields(floats));

    ColorRGBAByte bytes(1, 2, 3, 4);
    // The byte colour transfers one packed word after its version, where the float colour
    // transfers four channels and no version.
    EXPECT_EQ((std::vector<std::string>{"version 2", "rgba UInt32 1"}), RecordFields(bytes));
}

TEST(ColorTest, PackedColourReadsItsWord) {
    TransferRecorder reader;
    // Stored values are doubles, which hold any 32-bit integer exactly, so the packed word loses
    // no bits.
    reader.storedValues["rgba"] = static_cast<double>(0x04030201u);
    ColorRGBAByte c;
    c.Transfer(reader);
    EXPECT_EQ(ColorRGBAByte(1, 2, 3, 4), c);
}

TEST(ColorTest, ActiveColorSpaceIsStored) {
    int saved = GetActiveColorSpace();
    SetActiveColorSpace(kLinearColorSpace);
    EXPECT_EQ(kLinearColorSpace, GetActiveColorSpace());
    SetActiveColorSpace(kGammaColorSpace);
    EXPECT_EQ(kGammaColorSpace, GetActiveColorSpace());
    SetActiveColorSpace(saved);
}

TEST(RectTest, DefaultIsZeroAndSerializesAsRectf) {
    Rectf r;
    EXPECT_EQ(Rectf(0.0f, 0.0f, 0.0f, 0.0f), r);
    EXPECT_STREQ("Rectf", Rectf::GetTypeString());
    EXPECT_EQ((std::vector<std::string>{"version 2", "x float 0", "y float 0", "width float 0", "height float 0"}),
              RecordFields(r));
}

TEST(RectTest, ClipRect) {
    // Clipping cuts the edges and never leaves a negative size. A rect from -10 with width 50 ends
    // at 40, so it becomes 0 with width 40. One starting at x 200 keeps that x and gets width 0,
    // and one ending at y -30 moves to y 0 with height 0.
    const struct {
        Rectf rect;
        Rectf bounds;
        Rectf clipped;
    } cases[] = {
        {Rectf(-10, -10, 50, 50), Rectf(0, 0, 100, 100), Rectf(0, 0, 40, 40)},
        {Rectf(200, 0, 10, 10), Rectf(0, 0, 100, 100), Rectf(200, 0, 0, 10)},
        {Rectf(10, 20, 30, 40), Rectf(0, 0, 100, 100), Rectf(10, 20, 30, 40)},
        {Rectf(90, 95, 30, 30), Rectf(0, 0, 100, 100), Rectf(90, 95, 10, 5)},
        {Rectf(0, -50, 10, 20), Rectf(0, 0, 100, 100), Rectf(0, 0, 10, 0)},
    };
    for (const auto& c : cases) {
        Rectf r = c.rect;
        ClipRect(r, c.bounds);
        EXPECT_EQ(c.clipped, r) << c.rect.x << " " << c.rect.y;
    }
}

}  // namespace
