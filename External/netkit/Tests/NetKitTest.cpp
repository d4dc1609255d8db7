/*
 * Tests the free functions of the kit and the start of real peers, without the harness or its
 * stepped clock. Times and sleeps here are real, and the ports are real ones on this machine.
 */
#include "External/netkit/NetKit.h"

#include <gtest/gtest.h>

TEST(NetKitTest, HostNamesResolveToDottedAddresses) {
    EXPECT_EQ(NetKit::LookupHostAddress("localhost"), "127.0.0.1");
    EXPECT_EQ(NetKit::LookupHostAddress("10.1.2.3"), "10.1.2.3");
    EXPECT_EQ(NetKit::LookupHostAddress(""), "");
}

TEST(NetKitTest, TimeNeverRunsBackwardsAndSleepAdvancesIt) {
    // The comparison below is "at least", since a sleep may last longer than asked. Sleep(0) has
    // to be accepted and return.
    const uint64_t before = NetKit::GetTime();
    NetKit::Sleep(0);
    NetKit::Sleep(2);
    EXPECT_GE(NetKit::GetTime(), before + 2);
}

TEST(NetKitTest, APeerStartsOnAFreePortAndRefusesAStartOnATakenOne) {
    auto first = NetKit::CreatePeer();
    ASSERT_TRUE(first->Startup(1, 1, 0));
    // Starting on port 0 lets the system choose, so the number must be read back. The first peer
    // stays alive to the end of the test, which keeps the port taken for the second.
    const uint16_t port = first->GetInternalID().port;
    EXPECT_NE(port, 0);
    EXPECT_FALSE(first->GetMyGUID().IsUnassigned());
    auto second = NetKit::CreatePeer();
    EXPECT_FALSE(second->Startup(1, 1, port));
    EXPECT_FALSE(second->IsActive());
    // A ping of -1 stands for an address without a connection, and asking a peer that failed to
    // start has to give it too.
    EXPECT_EQ(second->GetAveragePing(first->GetInternalID()), -1);
}

TEST(NetKitTest, SettingsChangeSafelyWhileTheKitThreadChecksAConnect) {
    auto server = NetKit::CreatePeer();
    auto client = NetKit::CreatePeer();
    ASSERT_TRUE(server->Startup(2, 0, 0));
    ASSERT_TRUE(client->Startup(1, 0, 0));
    ASSERT_TRUE(client->Connect("127.0.0.1", server->GetInternalID().port, "tide", 4));
    bool answered = false;
    const uint64_t giveUp = NetKit::GetTime() + 5000;
    for (int i = 0; !answered && NetKit::GetTime() < giveUp; ++i) {
        // Even rounds set the right password but no room, odd rounds a wrong password with room.
        // Between the two calls of an even round both can fit, so the client may be accepted or
        // refused for either reason. The test takes whichever answer comes first and demands only
        // that one comes within 5 seconds.
        server->SetIncomingPassword(i % 2 == 0 ? "tide" : "ebb", i % 2 == 0 ? 4 : 3);
        server->SetMaximumIncomingConnections(static_cast<unsigned>(i % 2));
        while (NetKit::Packet* packet = client->Receive()) {
            answered = answered || packet->data[0] == NetKit::ConnectionRequestAccepted ||
                       packet->data[0] == NetKit::InvalidPassword ||
                       packet->data[0] == NetKit::NoFreeIncomingConnections;
            client->DeallocatePacket(packet);
        }
        NetKit::Sleep(0);
    }
    EXPECT_TRUE(answered);
}
