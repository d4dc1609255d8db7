/*
 * Checks the binary form of curve bodies in both directions: the bytes a curve writes and the
 * curve its reader constructor builds from them. Bytes lays out a body by hand or captures a
 * written one, and a CurveDataReader over those bytes feeds the constructor under test. Flags
 * choose the layout: 0 stores raw keys with loops and span, 1 and 2 store 8-bit or 16-bit codes
 * within a time and a value record, and bit 4 keeps just position and value. Errors stay in the
 * reader, so the tests ask failed() before they rely on a decoded curve.
 */
#include "Math/BezierCurve.h"
#include "Math/CurveDataReader.h"
#include "Math/HermiteCurve.h"
#include "Math/LinearCurve.h"
#include "Math/TweenedLinearCurve.h"

#include "CurveBytes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Vorlane;
using CurveTest::Bytes;

namespace {

CompressionRecord range(float min, float max) {
    CompressionRecord record;
    record.min = min;
    record.max = max;
    return record;
}

// Key i lies at (i, i * i), so two keys are (0, 0) and (1, 1). The two tangents differ in sign, so
// a mix-up of in and out would show.
void addKeys(Curve& curve, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        curve.addCurveKey(CurveKey(static_cast<float>(i), static_cast<float>(i * i), 0.5f, -0.5f));
    }
}

// Keys (0, 0), (1, 4), (3, 5) eased cubic in-out, quadratic out and linear.
std::unique_ptr<TweenedLinearCurve> tweenedCurve() {
    Bytes body;
    // After the three keys come pre-loop 0, post-loop 1, the span 3 and its inverse 1/3.
    body.u32(3).key(0, 0).key(1, 4).key(3, 5).i32(0).i32(1).f32(3).f32(1.0f / 3);
    // A count, then a value delta and a duration for each key. Key 0 to key 1 rises 4 in 1, key 1
    // to key 2 rises 1 in 2. The last key starts no segment and carries 0 and 1.
    body.u32(3).f32(4).f32(1).f32(1).f32(2).f32(0).f32(1);
    body.u8(Tweens::CUBIC_EASE_IN_OUT).u8(Tweens::QUADRATIC_EASE_OUT).u8(Tweens::LINEAR);
    CurveDataReader reader(body.str().data(), static_cast<uint32_t>(body.size()));
    std::unique_ptr<TweenedLinearCurve> curve(new TweenedLinearCurve(reader));
    EXPECT_FALSE(reader.failed()) << reader.failure();
    EXPECT_TRUE(reader.atEnd());
    return curve;
}

// Compares bytes and not floats, so 0 and -0 count as different and the words that hold handles or
// continuity are covered too.
bool sameWords(const CurveKey& a, const CurveKey& b) { return std::memcmp(&a, &b, sizeof(CurveKey)) == 0; }

TEST(CurveBodyTest, WriteSizesFollowTheFlags) {
    LinearCurve linear;
    addKeys(linear, 2);
    std::unique_ptr<TweenedLinearCurve> tweened = tweenedCurve();
    BezierCurve bezier;
    addKeys(bezier, 2);
    // A raw body is 4 bytes of count, 24 a key and 16 for two loops, span and inverse span. The
    // tweened curve adds a 4-byte count, 8 bytes a duration and one easing byte a key. Flag 1
    // takes 5 bytes a key: four codes and the continuity. A Bezier key takes 6, as it has four
    // handle coordinates in place of tangents and continuity. Flag 2 doubles the codes but not the
    // continuity byte, which gives 4 * 2 + 1 = 9 and 6 * 2 = 12. Flags 8 choose no key layout, and
    // only the three easing bytes remain.
    const struct {
        uint32_t flags;
        uint32_t linear;
        uint32_t tweened;
        uint32_t bezier;
    } cases[] = {
        {0, 4 + 48 + 16, 4 + 72 + 16 + 4 + 24 + 3, 4 + 48 + 16},
        {5, 4 + 2 * 2, 4 + 3 * 2 + 3, 4 + 2 * 2},
        {6, 4 + 2 * 4, 4 + 3 * 4 + 3, 4 + 2 * 4},
        {4, 4 + 2 * 8, 4 + 3 * 8 + 3, 4 + 2 * 8},
        {1, 4 + 2 * 5, 4 + 3 * 5 + 3, 4 + 2 * 6},
        {3, 4 + 2 * 5, 4 + 3 * 5 + 3, 4 + 2 * 6},
        {2, 4 + 2 * 9, 4 + 3 * 9 + 3, 4 + 2 * 12},
        {8, 0, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(c.linear, linear.getWriteSize(c.flags));
        EXPECT_EQ(c.tweened, tweened->getWriteSize(c.flags));
        EXPECT_EQ(c.bezier, bezier.getWriteSize(c.flags));
        // Bytes::body checks that writeToBuffer writes exactly the size.
        EXPECT_EQ(c.linear, Bytes().body(linear, c.flags, range(0, 4), range(-1, 1)).size());
        // The records affect the codes but not the size, so one pair of ranges serves all the
        // curves here.
        EXPECT_EQ(c.tweened, Bytes().body(*tweened, c.flags, range(0, 4), range(-1, 1)).size());
        EXPECT_EQ(c.bezier, Bytes().body(bezier, c.flags, range(0, 4), range(-1, 1)).size());
    }
}

TEST(CurveBodyTest, RawBodyIsTheKeysWordForWordThenLoopsAndSpan) {
    LinearCurve curve;
    curve.addCurveKey(CurveKey(0.0f, 0.0f));
    curve.addCurveKey(CurveKey(2.0f, 10.0f));
    curve.computeTangents();
    curve.setPreLoop(Curve::CLT_OSCILLATE);
    curve.setPostLoop(Curve::CLT_LINEAR);
    Bytes expected;
    // The slope is (10 - 0) / (2 - 0) = 5, stored as -5 on the in side and 5 on the out side of
    // both keys. Loops 3 and 4 are oscillate and linear, and the inverse of span 2 is 0.5.
    expected.u32(2).key(0, 0, -5, 5).key(2, 10, -5, 5).i32(3).i32(4).f32(2).f32(0.5f);
    // writeToBuffer gets no buffer length, so the string must have its full size before the call.
    std::string written(curve.getWriteSize(0), '\0');
    EXPECT_EQ(written.size(), curve.writeToBuffer(&written[0]));
    EXPECT_EQ(expected.str(), written);
}

TEST(CurveBodyTest, RawBodiesReadBackAsStored) {
    HermiteCurve hermite;
    hermite.addCurveKey(CurveKey(0.0f, 1.0f, 0.25f, -2.0f, CurveKey::CC_STEP));
    hermite.addCurveKey(CurveKey(1.5f, 3.0f, 4.0f, 0.0f));
    hermite.setPostLoop(Curve::CLT_CYCLE_OFFSET);
    BezierCurve bezier;
    CurveKey key(0.0f, 0.0f);
    key.setHandleLeft(-0.5f, 1.0f);
    key.setHandleRight(0.5f, -1.0f);
    bezier.addCurveKey(key);
    bezier.addCurveKey(CurveKey(1.0f, 1.0f));
    std::unique_ptr<TweenedLinearCurve> tweened = tweenedCurve();

    const Curve* originals[] = {&hermite, &bezier, tweened.get()};
    for (const Curve* original : originals) {
        Bytes body;
        body.body(*original);
        CurveDataReader reader(body.str().data(), static_cast<uint32_t>(body.size()));
        std::unique_ptr<Curve> copy;
        // A body does not say which kind of curve it holds. The caller must know the type, and
        // here the address of the original tells it.
        if (original == &hermite) copy.reset(new HermiteCurve(reader));
        if (original == &bezier) copy.reset(new BezierCurve(reader));
        if (original == tweened.get()) copy.reset(new TweenedLinearCurve(reader));
        ASSERT_FALSE(reader.failed()) << reader.failure();
        EXPECT_TRUE(reader.atEnd());
        ASSERT_EQ(original->getKeyCount(), copy->getKeyCount());
        for (uint32_t i = 0; i < copy->getKeyCount(); ++i) {
            EXPECT_TRUE(sameWords(original->getKey(i), copy->getKey(i))) << "key " << i;
        }
        EXPECT_EQ(original->getPreLoop(), copy->getPreLoop());
        EXPECT_EQ(original->getPostLoop(), copy->getPostLoop());
        EXPECT_EQ(original->getSpan(), copy->getSpan());
        // The samples run from -1 to 4.75, before the first key and past the last of each curve,
        // so the loops are exercised as well. Steps of 0.25 are exact in binary, and raw words
        // lose nothing, so the values can be compared for equality.
        for (float x = -1.0f; x < 5.0f; x += 0.25f) {
            EXPECT_EQ(original->evaluate(x), copy->evaluate(x)) << x;
        }
    }
    EXPECT_EQ(Vector2(0.5f, -1.0f), bezier.getKey(0).getHandleRight());
    auto* tweenedCopy = static_cast<const TweenedLinearCurve*>(tweened.get());
    EXPECT_EQ(Tweens::cubicEaseInOut, tweenedCopy->getEasingFunction(0));
    EXPECT_EQ(Tweens::quadraticEaseOut, tweenedCopy->getEasingFunction(1));
}

TEST(CurveBodyTest, QuantisedKeysRoundToTheNearestCodeAndClamp) {
    HermiteCurve curve;
    curve.addCurveKey(CurveKey(0.0f, -3.0f, 6.0f, 0.0f, CurveKey::CC_STEP));
    curve.addCurveKey(CurveKey(1.2f, 12.0f, 2.0f, 10.0f));
    curve.addCurveKey(CurveKey(2.0f, 6.0f, 0.02f, 9.99f));
    const CompressionRecord time = range(0, 2);
    const CompressionRecord value = range(0, 10);

    Bytes expected;
    // A code is (v - min) / (max - min) * 255, rounded to the nearest. The bytes of a key are
    // position, value, tangent in, tangent out and continuity, and the tangents use the value
    // record.
    expected.u32(3);
    // The value -3 lies below the record and clamps to 0, and the tangent 6 gives 0.6 * 255 = 153.
    expected.u8(0).u8(0).u8(153).u8(0).u8(1);
    // Position 1.2 of 2 gives 153, value 12 clamps to 255, and tangent 2 of 10 gives 51.
    expected.u8(153).u8(255).u8(51).u8(255).u8(0);
    // Here rounding matters: 0.02 gives 0.51 and becomes 1, and 9.99 gives 254.745 and becomes
    // 255. Truncation would yield 0 and 254.
    expected.u8(255).u8(153).u8(1).u8(255).u8(0);
    EXPECT_EQ(expected.str(), Bytes().body(curve, 1, time, value).str());

    Bytes sixteen = Bytes().body(curve, 2, time, value);
    CurveDataReader reader(sixteen.str().data(), static_cast<uint32_t>(sixteen.size()));
    HermiteCurve decoded(reader, 2, time, value);
    ASSERT_FALSE(reader.failed());
    EXPECT_TRUE(reader.atEnd());
    ASSERT_EQ(3u, decoded.getKeyCount());
    EXPECT_EQ(0.0f, decoded.getKey(0).getValue()) << "below min reads as min";
    EXPECT_EQ(10.0f, decoded.getKey(1).getValue()) << "above max reads as max";
    // One 16-bit step over a range of 10 is 10 / 65535, about 0.00015.
    EXPECT_NEAR(6.0f, decoded.getKey(2).getValue(), 10.0f / 65535);
    EXPECT_NEAR(0.02f, decoded.getKey(2).getTangentIn(), 10.0f / 65535);
    EXPECT_EQ(CurveKey::CC_STEP, decoded.getKey(0).getContinuity());
    EXPECT_EQ(2.0f, decoded.getKey(2).getPosition());
    // Quantised bodies hold no loops, so the decoded curve has the constant loop.
    EXPECT_EQ(Curve::CLT_CONSTANT, decoded.getPostLoop());
    EXPECT_EQ(2.0f, decoded.getSpan()) << "span follows the decoded keys";
}

TEST(CurveBodyTest, PositionAndValueKeysDropTheTangents) {
    LinearCurve curve;
    curve.addCurveKey(CurveKey(0.5f, 1.0f));
    curve.addCurveKey(CurveKey(1.5f, 3.0f));
    curve.computeTangents();
    // The ranges fit the keys tightly, so the two keys fall on the lowest and the highest code and
    // come back exactly even with 8 bits.
    const CompressionRecord time = range(0.5f, 1.5f);
    const CompressionRecord value = range(1, 3);
    EXPECT_EQ(Bytes().u32(2).u8(0).u8(0).u8(255).u8(255).str(), Bytes().body(curve, 5, time, value).str());
    EXPECT_EQ(Bytes().u32(2).f32(0.5f).f32(1).f32(1.5f).f32(3).str(), Bytes().body(curve, 4, time, value).str());

    // Flags 7 set the bits for both code widths as well as bit 4, and must still be readable.
    for (uint32_t flags : {4u, 5u, 6u, 7u}) {
        Bytes body = Bytes().body(curve, flags, time, value);
        CurveDataReader reader(body.str().data(), static_cast<uint32_t>(body.size()));
        LinearCurve decoded(reader, flags, time, value);
        ASSERT_FALSE(reader.failed()) << flags;
        ASSERT_EQ(2u, decoded.getKeyCount());
        EXPECT_EQ(0.5f, decoded.getKey(0).getPosition()) << flags;
        EXPECT_EQ(3.0f, decoded.getKey(1).getValue()) << flags;
        EXPECT_EQ(0.0f, decoded.getKey(1).getTangentIn()) << flags;
        // Position 1 is halfway from (0.5, 1) to (1.5, 3), so the value is 2 even though no
        // tangents were stored.
        EXPECT_EQ(2.0f, decoded.evaluate(1.0f)) << flags;
    }
}

TEST(CurveBodyTest, QuantisedBezierKeysKeepTheirHandles) {
    BezierCurve curve;
    CurveKey start(0.0f, 0.0f);
    start.setHandleRight(0.25f, 1.0f);
    CurveKey end(1.0f, 1.0f);
    end.setHandleLeft(0.75f, 0.0f);
    curve.addCurveKey(start);
    curve.addCurveKey(end);
    const CompressionRecord time = range(0, 1);
    const CompressionRecord value = range(0, 1);
    for (uint32_t flags : {1u, 2u}) {
        Bytes body = Bytes().body(curve, flags, time, value);
        CurveDataReader reader(body.str().data(), static_cast<uint32_t>(body.size()));
        BezierCurve decoded(reader, flags, time, value);
        ASSERT_FALSE(reader.failed()) << flags;
        EXPECT_TRUE(reader.atEnd());
        // 0.25 * 255 = 63.75 becomes code 64, which reads back as about 0.251. The error stays
        // within half a step, 0.5 / 255.
        EXPECT_NEAR(0.25f, decoded.getKey(0).getHandleRight().x, 0.5f / 255) << flags;
        EXPECT_NEAR(1.0f, decoded.getKey(0).getHandleRight().y, 1e-6f) << flags;
        EXPECT_NEAR(curve.evaluate(0.3f), decoded.evaluate(0.3f), 1.0f / 255) << flags;
    }
    Bytes body = Bytes().body(curve, 5, time, value);
    CurveDataReader reader(body.str().data(), static_cast<uint32_t>(body.size()));
    BezierCurve pointsOnly(reader, 5, time, value);
    EXPECT_EQ(Vector2(1, 1), pointsOnly.getKey(1).getHandleLeft()) << "handles rest on the key";
    // With both handles on their keys, x and y follow the same cubic from 0 to 1, so the curve is
    // the straight line y = x.
    EXPECT_NEAR(0.5f, pointsOnly.evaluate(0.5f), 1e-6f);
}

TEST(CurveBodyTest, TweenedBodiesCarryTheirEasings) {
    std::unique_ptr<TweenedLinearCurve> curve = tweenedCurve();
    const CompressionRecord time = range(0, 3);
    const CompressionRecord value = range(0, 5);
    Bytes body = Bytes().body(*curve, 1, time, value);
    CurveDataReader reader(body.str().data(), static_cast<uint32_t>(body.size()));
    TweenedLinearCurve decoded(reader, 1, time, value);
    ASSERT_FALSE(reader.failed());
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(Tweens::cubicEaseInOut, decoded.getEasingFunction(0));
    EXPECT_EQ(Tweens::quadraticEaseOut, decoded.getEasingFunction(1));
    ASSERT_EQ(3u, decoded.getDurationCount());
    // Flag 1 stores no durations, so this one has to come from the decoded keys: values 4 and 5 of
    // 0 to 5 are codes 204 and 255, and their difference is 1.
    EXPECT_NEAR(1.0f, decoded.getDuration(1).valueDelta, 0.05f);
    EXPECT_EQ(1.0f, decoded.getDuration(2).duration);

    // The version 1 body has no duration count before its pairs, and its easing ids are four bytes
    // wide instead of one. That is why it needs a constructor of its own, picked by the
    // VersionOneBody tag.
    Bytes versionOne;
    versionOne.u32(2).key(0, 0).key(2, 8).i32(0).i32(0).f32(2).f32(0.5f);
    versionOne.f32(8).f32(2).f32(0).f32(1).u32(Tweens::QUADRATIC_EASE_IN).u32(400);
    CurveDataReader oldReader(versionOne.str().data(), static_cast<uint32_t>(versionOne.size()));
    TweenedLinearCurve old(oldReader, TweenedLinearCurve::VersionOneBody());
    ASSERT_FALSE(oldReader.failed());
    EXPECT_TRUE(oldReader.atEnd());
    // Halfway through the segment quadratic ease-in gives 0.5 * 0.5 = 0.25, and 0.25 * 8 = 2.
    EXPECT_EQ(2.0f, old.evaluate(1.0f));
    EXPECT_EQ(Tweens::linearTween, old.getEasingFunction(1)) << "an unknown id is linear";
}

TEST(CurveBodyTest, BodiesThatDoNotFitFailTheReader) {
    std::unique_ptr<TweenedLinearCurve> curve = tweenedCurve();
    Bytes body = Bytes().body(*curve);
    // Cuts the body at each length short of the whole, 0 included.
    for (uint32_t length = 0; length < body.size(); ++length) {
        CurveDataReader reader(body.str().data(), length);
        TweenedLinearCurve partial(reader);
        EXPECT_TRUE(reader.failed()) << length;
        EXPECT_LE(reader.offset(), length);
        // No value is expected here. The call checks that a curve left half read can still be
        // evaluated.
        partial.evaluate(0.5f);
    }
    Bytes huge;
    // 0x10000000 keys of 24 bytes come to 6442450944 bytes, more than 32 bits can hold, while one
    // key follows. The count has to be refused without leaving any keys.
    huge.u32(0x10000000).key(0, 0);
    CurveDataReader reader(huge.str().data(), static_cast<uint32_t>(huge.size()));
    LinearCurve none(reader);
    EXPECT_TRUE(reader.failed());
    EXPECT_EQ(0u, none.getKeyCount());

    Bytes mismatch;
    // Both declared durations are present in full, so the failure must come from comparing the
    // counts and not from running out of bytes.
    mismatch.u32(1).key(0, 0).i32(0).i32(0).f32(0).f32(0).u32(2).f32(0).f32(1).f32(0).f32(1).u8(0);
    CurveDataReader counted(mismatch.str().data(), static_cast<uint32_t>(mismatch.size()));
    TweenedLinearCurve wrongCount(counted);
    EXPECT_TRUE(counted.failed());
    EXPECT_EQ("2 durations for 1 keys", counted.failure());

    CurveDataReader noLayout(body.str().data(), static_cast<uint32_t>(body.size()));
    LinearCurve unknownFlags(noLayout, 8, CompressionRecord(), CompressionRecord());
    EXPECT_TRUE(noLayout.failed());
}

}  // namespace
