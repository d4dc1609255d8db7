/*
 * Checks that addresses and guids survive the trip to text and back, and that malformed texts are
 * refused and leave the value unassigned.
 */
#include "External/netkit/NetTypes.h"

#include <gtest/gtest.h>

using namespace NetKit;

TEST(NetTypesTest, AddressTextsRoundTrip) {
    const SystemAddress address = MakeAddress("192.168.1.20", 25000);
    ASSERT_FALSE(address.IsUnassigned());
    EXPECT_EQ(address.ToString(), "192.168.1.20:25000");
    EXPECT_EQ(address.ToString(false), "192.168.1.20");
    // The address is held in network byte order, as stored.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&address.binaryAddress)[0], 192);

    SystemAddress read;
    ASSERT_TRUE(read.FromString("192.168.1.20:25000"));
    EXPECT_EQ(read, address);
    EXPECT_EQ(UNASSIGNED_SYSTEM_ADDRESS.ToString(), "UNASSIGNED_SYSTEM_ADDRESS");
    EXPECT_EQ(UNASSIGNED_SYSTEM_ADDRESS.ToString(false), "UNASSIGNED_SYSTEM_ADDRESS");
}

TEST(NetTypesTest, MalformedAddressTextsDoNotRead) {
    // The texts include a part above 255, a port above 65535, an empty port, an empty part and
    // trailing characters. The whole text has to match, not just its beginning.
    for (const char* text : {"", "1.2.3", "1.2.3.256", "1.2.3.4:", "1.2.3.4:70000", "a.b.c.d", "1.2.3.4x",
                             "1..2.3", "1.2.3.4:80:80"}) {
        SystemAddress read;
        EXPECT_FALSE(read.FromString(text)) << text;
        EXPECT_TRUE(read.IsUnassigned()) << text;
    }
    EXPECT_TRUE(MakeAddress("nowhere", 80).IsUnassigned());
}

TEST(NetTypesTest, GuidTextsRoundTrip) {
    NetGuid guid;
    // This is 2^64 - 2, above the signed 64-bit range, so the text has to be read as unsigned.
    guid.g = 18446744073709551614ull;
    NetGuid read;
    ASSERT_TRUE(read.FromString(guid.ToString()));
    EXPECT_EQ(read, guid);
    EXPECT_EQ(UNASSIGNED_NET_GUID.ToString(), "UNASSIGNED_NET_GUID");
    // The fourth text is 2^64, one more than fits. The name written for the unassigned guid does
    // not read back either. As read still holds a good guid from above, a failed read must also
    // clear it.
    for (const char* text : {"", "-1", "12a", "18446744073709551616", "UNASSIGNED_NET_GUID"}) {
        EXPECT_FALSE(read.FromString(text)) << text;
        EXPECT_TRUE(read.IsUnassigned()) << text;
    }
}
