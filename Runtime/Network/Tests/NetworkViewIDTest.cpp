/*
 * Checks the wire and text forms of view ids. Ids are written to a bit stream in the shortest form
 * that holds them and read back, and the streams are also built bit by bit to show what the reader
 * does with short or unusual input. The leading bits choose the form, so writer and reader must
 * agree on them and on the field widths.
 */
#include "Runtime/Network/NetworkViewID.h"

#include "External/netkit/BitStream.h"

#include <gtest/gtest.h>

namespace {

struct WireCase {
    NetworkViewID id;
    int bits;
};

}  // namespace

TEST(NetworkViewIDTest, EachIdTakesTheNarrowestFormAndReadsBackEqual) {
    // The values sit at the field limits. A short scene id has 2 leading bits, a 4-bit prefix and
    // a 10-bit id, so id 1024 or prefix 16 needs 32 bits. A short allocated id has 14 bits, up to
    // 16383.
    const WireCase cases[] = {
        {NetworkViewID::SceneID(1023, 15), 16},  {NetworkViewID::SceneID(1, 0), 16},
        {NetworkViewID::SceneID(1024, 0), 32},   {NetworkViewID::SceneID(5, 16), 32},
        {NetworkViewID::SceneID(16383, 32767), 32}, {NetworkViewID::AllocatedID(1), 16},
        {NetworkViewID::AllocatedID(16383), 16}, {NetworkViewID::AllocatedID(16384), 32},
        {NetworkViewID::AllocatedID(536870911), 32},
    };
    for (const WireCase& c : cases) {
        NetKit::BitStream stream;
        ASSERT_TRUE(c.id.Write(stream)) << c.id.GetString();
        EXPECT_EQ(static_cast<size_t>(c.bits), stream.GetNumberOfBitsUsed()) << c.id.GetString();
        // A trailing bit shows the reader stops exactly at the end of the form.
        stream.WriteBit(true);
        NetworkViewID read;
        ASSERT_TRUE(read.Read(stream)) << c.id.GetString();
        EXPECT_EQ(c.id, read) << c.id.GetString();
        EXPECT_EQ(1u, stream.GetNumberOfUnreadBits());
    }
}

TEST(NetworkViewIDTest, ShortFormsHaveTheirLeadingBitsAndFieldsInOrder) {
    NetKit::BitStream scene;
    NetworkViewID::SceneID(1023, 15).Write(scene);
    // 0, 0, prefix 1111, id 1111111111.
    EXPECT_EQ(0x3F, scene.GetData()[0]);
    EXPECT_EQ(0xFF, scene.GetData()[1]);
    NetKit::BitStream allocated;
    NetworkViewID::AllocatedID(1).Write(allocated);
    // Both start with the opposite of the expected bit, so a read that stored nothing would fail
    // the checks.
    bool a = true, b = false;
    allocated.ReadBit(a);
    allocated.ReadBit(b);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
}

TEST(NetworkViewIDTest, IdsNoFormCanHoldAreNotWritten) {
    // Each id is one past a limit of the long forms: 14 bits of scene id, 15 of prefix, 29 of
    // allocated id. A refused write must leave the stream empty, or the reader would lose its
    // place.
    for (const NetworkViewID& id : {NetworkViewID::SceneID(16384, 0), NetworkViewID::SceneID(1, 32768),
                                    NetworkViewID::AllocatedID(536870912)}) {
        NetKit::BitStream stream;
        EXPECT_FALSE(id.Write(stream)) << id.GetString();
        EXPECT_EQ(0u, stream.GetNumberOfBitsUsed());
    }
}

TEST(NetworkViewIDTest, ShortStreamsFailAndLeaveTheIdUnassigned) {
    NetKit::BitStream fifteen;
    for (int i = 0; i < 15; ++i) fifteen.WriteBit(false);
    // The id starts out assigned to show that a failed read resets it rather than keeping the old
    // value.
    NetworkViewID id = NetworkViewID::AllocatedID(7);
    EXPECT_FALSE(id.Read(fifteen));
    EXPECT_TRUE(id.IsUnassigned());

    // A 32-bit form cut to 16 bits.
    NetKit::BitStream cut;
    cut.WriteBit(true);
    cut.WriteBit(false);
    for (int i = 0; i < 14; ++i) cut.WriteBit(false);
    EXPECT_FALSE(id.Read(cut));
    EXPECT_TRUE(id.IsUnassigned());
}

TEST(NetworkViewIDTest, TheSixtyFourBitFormReadsAsIdZero) {
    NetKit::BitStream stream;
    stream.WriteBit(true);
    stream.WriteBit(true);
    stream.WriteBit(true);
    // Three bits are already written, so 61 more make up the 64.
    for (int i = 0; i < 61; ++i) stream.WriteBit(true);
    NetworkViewID id;
    ASSERT_TRUE(id.Read(stream));
    EXPECT_EQ(0u, id.GetIndex());
    EXPECT_EQ(0u, id.GetLevelPrefix());
    EXPECT_FALSE(id.IsSceneID());

    NetKit::BitStream tooShort;
    for (int i = 0; i < 40; ++i) tooShort.WriteBit(true);
    EXPECT_FALSE(id.Read(tooShort));
}

TEST(NetworkViewIDTest, TextFormsNameTheKind) {
    EXPECT_EQ("SceneID: 12 Level Prefix: 3", NetworkViewID::SceneID(12, 3).GetString());
    EXPECT_EQ("AllocatedID: 51", NetworkViewID::AllocatedID(51).GetString());
    EXPECT_EQ("AllocatedID: 0", NetworkViewID().GetString());
}
