#include "Runtime/Network/BitStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct State {
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    Vector3f position;
    std::string name;
};

void Serialize(BitStream& stream, State& state) {
    stream.SerializeBool(state.flag);
    stream.SerializeInt(state.count);
    stream.SerializeFloat(state.speed, 0.01f);
    stream.SerializeVector3(state.position, 0.00001f);
    stream.SerializeString(state.name);
}

struct Packed {
    NetKit::BitStream wire;
    std::vector<uint8_t> newState;
    bool changed = false;
};

// Writes one value in delta mode against previous, returning the bits it cost.
Packed WriteDelta(const std::vector<uint8_t>& previous, const std::function<void(BitStream&)>& serialize) {
    Packed packed;
    BitStream stream(packed.wire, previous.empty() ? nullptr : previous.data(), previous.size(), packed.newState,
                     false);
    serialize(stream);
    packed.changed = stream.HasChanged();
    return packed;
}

std::vector<uint8_t> FloatRecord(float value) {
    std::vector<uint8_t> bytes(sizeof(value));
    std::memcpy(bytes.data(), &value, sizeof(value));
    return bytes;
}

}  // namespace

TEST(BitStreamTest, DeltaCostsOneBitPerUnchangedComponentAndThirtyThreePerChangedOne) {
    struct Case {
        const char* name;
        std::vector<uint8_t> previous;
        std::function<void(BitStream&)> serialize;
        size_t bits;
        bool changed;
    };
    std::vector<uint8_t> onePointFive = FloatRecord(1.5f);
    std::vector<uint8_t> vector;
    for (float f : {1.0f, 2.0f, 3.0f}) {
        std::vector<uint8_t> record = FloatRecord(f);
        vector.insert(vector.end(), record.begin(), record.end());
    }
    const Case cases[] = {
        {"unchanged float", onePointFive, [](BitStream& s) { float f = 1.5f; s.SerializeFloat(f, 0.01f); }, 1, false},
        {"float within its delta", onePointFive, [](BitStream& s) { float f = 1.505f; s.SerializeFloat(f, 0.01f); }, 1,
         false},
        {"changed float", onePointFive, [](BitStream& s) { float f = 2.0f; s.SerializeFloat(f, 0.01f); }, 33, true},
        {"zero delta counts every change", onePointFive,
         [](BitStream& s) { float f = 1.5000001f; s.SerializeFloat(f, 0.0f); }, 33, true},
        {"unchanged vector", vector, [](BitStream& s) { Vector3f v(1, 2, 3); s.SerializeVector3(v, 0.00001f); }, 3,
         false},
        {"one changed component", vector, [](BitStream& s) { Vector3f v(1, 5, 3); s.SerializeVector3(v, 0.00001f); },
         35, true},
        {"zero against an empty state", {}, [](BitStream& s) { int i = 0; s.SerializeInt(i); }, 1, false},
        {"zero vector against an empty state", {},
         [](BitStream& s) { Vector3f v; s.SerializeVector3(v, 0.00001f); }, 3, false},
        {"int against an empty state", {}, [](BitStream& s) { int i = 7; s.SerializeInt(i); }, 33, true},
        {"short against an empty state", {}, [](BitStream& s) { short i = 7; s.SerializeShort(i); }, 17, true},
        {"char against an empty state", {}, [](BitStream& s) { char c = 'x'; s.SerializeChar(c); }, 9, true},
        {"unchanged bool", {1}, [](BitStream& s) { bool b = true; s.SerializeBool(b); }, 1, false},
        {"changed bool", {0}, [](BitStream& s) { bool b = true; s.SerializeBool(b); }, 1, true},
        {"empty string against an empty state", {}, [](BitStream& s) { std::string t; s.SerializeString(t); }, 1,
         false},
    };
    for (const Case& c : cases) {
        Packed packed = WriteDelta(c.previous, c.serialize);
        EXPECT_EQ(packed.wire.GetNumberOfBitsUsed(), c.bits) << c.name;
        EXPECT_EQ(packed.changed, c.changed) << c.name;
    }
}

TEST(BitStreamTest, NewStateHoldsEveryRecordInHostOrderWhetherChangedOrNot) {
    State first;
    first.flag = true;
    first.count = 0x01020304;
    first.speed = 2.5f;
    first.position = Vector3f(1, 2, 3);
    first.name = "abc";
    Packed initial = WriteDelta({}, [&](BitStream& s) { Serialize(s, first); });

    std::vector<uint8_t> expected = {1};
    auto append = [&](const void* data, size_t size) {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        expected.insert(expected.end(), bytes, bytes + size);
    };
    append(&first.count, 4);
    append(&first.speed, 4);
    append(&first.position, 12);
    uint32_t length = 3;
    append(&length, 4);
    append("abc", 3);
    EXPECT_EQ(initial.newState, expected);

    // The unchanged state is stored again, the string once.
    Packed same = WriteDelta(initial.newState, [&](BitStream& s) { Serialize(s, first); });
    EXPECT_FALSE(same.changed);
    EXPECT_EQ(same.newState, expected);
    EXPECT_EQ(same.wire.GetNumberOfBitsUsed(), 1u + 1 + 1 + 3 + 1);
}

TEST(BitStreamTest, StateOfBoolsOnlyIsAlwaysSentInFull) {
    std::vector<uint8_t> previous = {1, 0, 1};
    Packed packed = WriteDelta(previous, [](BitStream& s) {
        bool a = true, b = false, c = true;
        s.SerializeBool(a);
        s.SerializeBool(b);
        s.SerializeBool(c);
    });
    EXPECT_FALSE(packed.changed);
    EXPECT_EQ(packed.wire.GetNumberOfBitsUsed(), 3u);
    EXPECT_EQ(packed.newState, previous);
}

TEST(BitStreamTest, DeltaRoundTripAppliesOnlyChangedValuesAndKeepsBothStatesEqual) {
    State sent;
    sent.count = 4;
    sent.position = Vector3f(1, 2, 3);
    sent.name = "first";
    Packed initial = WriteDelta({}, [&](BitStream& s) { Serialize(s, sent); });

    State received;
    std::vector<uint8_t> receivedState;
    {
        BitStream reader(initial.wire, nullptr, 0, receivedState, true);
        Serialize(reader, received);
        EXPECT_TRUE(reader.IsReadOK());
    }
    EXPECT_EQ(receivedState, initial.newState);

    sent.position.y = 7.0f;
    sent.name = "second";
    Packed update = WriteDelta(initial.newState, [&](BitStream& s) { Serialize(s, sent); });
    EXPECT_TRUE(update.changed);

    std::vector<uint8_t> nextState;
    BitStream reader(update.wire, receivedState.data(), receivedState.size(), nextState, true);
    Serialize(reader, received);
    EXPECT_TRUE(reader.IsReadOK());
    EXPECT_EQ(received.count, 4);
    EXPECT_EQ(received.position, Vector3f(1, 7, 3));
    EXPECT_EQ(received.name, "second");
    EXPECT_EQ(nextState, update.newState);
}

TEST(BitStreamTest, PlainModeRoundTripsEveryType) {
    NetKit::BitStream wire;
    bool flag = true;
    char letter = 'q';
    short small = -1234;
    int large = -123456789;
    float real = 3.25f;
    Vector3f vector(1, -2, 3);
    Quaternionf rotation(0.5f, 0.5f, 0.5f, 0.5f);
    std::string text = "hello";
    uint8_t bytes[3] = {9, 8, 7};
    {
        BitStream writer(wire, false);
        writer.SerializeBool(flag);
        writer.SerializeChar(letter);
        writer.SerializeShort(small);
        writer.SerializeInt(large);
        writer.SerializeFloat(real);
        writer.SerializeVector3(vector);
        writer.SerializeQuaternion(rotation);
        writer.SerializeString(text);
        writer.SerializeByteArray(bytes, 3);
        EXPECT_TRUE(writer.HasChanged());
    }
    bool flagRead = false;
    char letterRead = 0;
    short smallRead = 0;
    int largeRead = 0;
    float realRead = 0;
    Vector3f vectorRead;
    Quaternionf rotationRead;
    std::string textRead;
    uint8_t bytesRead[3] = {};
    BitStream reader(wire, true);
    reader.SerializeBool(flagRead);
    reader.SerializeChar(letterRead);
    reader.SerializeShort(smallRead);
    reader.SerializeInt(largeRead);
    reader.SerializeFloat(realRead);
    reader.SerializeVector3(vectorRead);
    reader.SerializeQuaternion(rotationRead);
    reader.SerializeString(textRead);
    reader.SerializeByteArray(bytesRead, 3);
    EXPECT_TRUE(reader.IsReadOK());
    EXPECT_EQ(flagRead, flag);
    EXPECT_EQ(letterRead, letter);
    EXPECT_EQ(smallRead, small);
    EXPECT_EQ(largeRead, large);
    EXPECT_EQ(realRead, real);
    EXPECT_EQ(vectorRead, vector);
    EXPECT_EQ(rotationRead, rotation);
    EXPECT_EQ(textRead, text);
    EXPECT_EQ(std::vector<uint8_t>(bytesRead, bytesRead + 3), std::vector<uint8_t>(bytes, bytes + 3));
}

TEST(BitStreamTest, ReadPastTheEndLeavesTheValueAndGoesOnReading) {
    NetKit::BitStream wire;
    wire.WriteU16(0x4142);  // too short for an int, enough for a short after the int fails
    int number = 99;
    short small = 0;
    BitStream reader(wire, true);
    reader.SerializeInt(number);
    EXPECT_EQ(number, 99);
    EXPECT_FALSE(reader.IsReadOK());
    reader.SerializeShort(small);
    EXPECT_EQ(small, 0x4142);
    EXPECT_FALSE(reader.IsReadOK());
}

TEST(BitStreamTest, TruncatedDeltaStateLeavesLaterValuesUnchanged) {
    State sent;
    sent.count = 5;
    sent.speed = 1.0f;
    sent.position = Vector3f(4, 5, 6);
    sent.name = "x";
    Packed packed = WriteDelta({}, [&](BitStream& s) { Serialize(s, sent); });
    // The bool, the int's bit and value, the float's bit and value, then nothing.
    NetKit::BitStream cut(packed.wire.GetData(), 1 + 33 + 33);

    State received;
    received.position = Vector3f(-1, -1, -1);
    received.name = "kept";
    std::vector<uint8_t> state;
    BitStream reader(cut, nullptr, 0, state, true);
    Serialize(reader, received);
    EXPECT_FALSE(reader.IsReadOK());
    EXPECT_EQ(received.count, 5);
    EXPECT_EQ(received.speed, 1.0f);
    EXPECT_EQ(received.position, Vector3f(-1, -1, -1));
    EXPECT_EQ(received.name, "kept");
}

TEST(BitStreamTest, ShortPreviousStateReadsAsZeros) {
    // A previous state holding only half an int: the int and everything after compare with 0.
    std::vector<uint8_t> previous = {7, 0};
    Packed packed = WriteDelta(previous, [](BitStream& s) {
        int i = 0;
        float f = 0.0f;
        std::string t;
        s.SerializeInt(i);
        s.SerializeFloat(f, 0.0001f);
        s.SerializeString(t);
    });
    EXPECT_FALSE(packed.changed);
    EXPECT_EQ(packed.wire.GetNumberOfBitsUsed(), 3u);
}
