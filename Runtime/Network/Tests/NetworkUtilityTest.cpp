/*
 * Checks how addresses are classed as public, how local addresses are listed and how the machine's
 * own IP is chosen. Tests that need interfaces or failures set them up in a FakeNetworkSockets,
 * pass it to the function, then look at the result, the text caught from standard error or the
 * calls the fake recorded. One test uses the system's own sockets and needs no more than loopback.
 */
#include "Runtime/Network/NetworkUtility.h"

#include "Runtime/Network/Tests/FakeNetworkSockets.h"
#include "TestSupport/CapturedOutput.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// inet_pton stores the bytes in network order and they are returned unswapped, so IsPublicAddress
// is tested with network order values.
uint32_t Address(const char* text) {
    in_addr address{};
    inet_pton(AF_INET, text, &address);
    return address.s_addr;
}

// Slots lie at a fixed stride whatever the text length. The limit of 16 is the longest dotted IPv4
// text, 15 characters, plus its terminator.
std::vector<std::string> Slots(const char* buffer, int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        texts.emplace_back(buffer + i * kLocalAddressSlotSize, strnlen(buffer + i * kLocalAddressSlotSize, 16));
    }
    return texts;
}

TEST(NetworkUtility, PrivateLoopbackAndLinkLocalAddressesAreNotPublic) {
    // The cases sit on both sides of the range edges: 172.16 to 172.31 is private while 172.15 and
    // 172.32 are public, and 192.169 lies just past 192.168.
    const struct {
        const char* address;
        bool isPublic;
    } cases[] = {
        {"127.0.0.1", false},      {"10.0.0.1", false},    {"10.255.255.254", false}, {"172.16.0.1", false},
        {"172.31.255.254", false}, {"172.32.0.1", true},   {"172.15.255.255", true},  {"192.168.1.1", false},
        {"169.254.0.1", false},    {"203.0.113.5", true},  {"192.169.0.1", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPublicAddress(Address(c.address)), c.isPublic) << c.address;
    }
}

TEST(NetworkUtility, OnlyLoopbackGivesAnEmptyListAndNoPublicAddress) {
    FakeNetworkSockets sockets;
    sockets.AddInterface("lo", "127.0.0.1");
    char buffer[kLocalAddressBufferSize];
    // The buffer starts out non-zero, so the loop below proves that the call clears all of it even
    // when it lists nothing.
    std::memset(buffer, 0x7F, sizeof(buffer));
    EXPECT_EQ(GetLocalIPAddresses(buffer, sockets), 0);
    for (char byte : buffer) {
        ASSERT_EQ(byte, 0);
    }
    EXPECT_FALSE(HavePublicAddress(sockets));
}

TEST(NetworkUtility, ListKeepsUpIPv4InterfacesInOrderAndStopsAtTen) {
    FakeNetworkSockets sockets;
    sockets.AddInterface("lo", "127.0.0.1");
    sockets.AddInterface("eth0", "192.168.1.20");
    sockets.AddInterface("down0", "10.1.1.1", false);
    InterfaceAddress noIPv4;
    // This entry has the name of a listed interface and is up, so only its lack of an IPv4 address
    // can keep it out.
    noIPv4.name = "eth0";
    noIPv4.up = true;
    sockets.interfaces.push_back(noIPv4);
    for (int i = 0; i < 12; ++i) {
        sockets.AddInterface("tun", ("10.0.0." + std::to_string(10 + i)).c_str());
    }
    char buffer[kLocalAddressBufferSize];
    const int count = GetLocalIPAddresses(buffer, sockets);
    ASSERT_EQ(count, 10);
    const std::vector<std::string> texts = Slots(buffer, count);
    EXPECT_EQ(texts.front(), "192.168.1.20");
    EXPECT_EQ(texts[1], "10.0.0.10");
    EXPECT_EQ(texts.back(), "10.0.0.18");
}

TEST(NetworkUtility, AnyPublicLocalAddressCounts) {
    // Both orders are tried, so a scan that looked at just the first or just the last interface
    // would fail.
    for (bool publicFirst : {true, false}) {
        FakeNetworkSockets sockets;
        sockets.AddInterface("a", publicFirst ? "203.0.113.5" : "10.0.0.5");
        sockets.AddInterface("b", publicFirst ? "10.0.0.5" : "203.0.113.5");
        EXPECT_TRUE(HavePublicAddress(sockets)) << publicFirst;
    }
}

TEST(NetworkUtility, FailedInterfaceListingIsReportedAndEmpty) {
    FakeNetworkSockets sockets;
    sockets.listFails = true;
    char buffer[kLocalAddressBufferSize];
    TestSupport::CapturedOutput errors(2);
    EXPECT_EQ(GetLocalIPAddresses(buffer, sockets), 0);
    EXPECT_NE(errors.text().find("Error getting interface addresses"), std::string::npos);
}

TEST(NetworkUtility, LocalIPFallsBackOnEachFailure) {
    const struct {
        bool openFails, connectFails, nameFails, hasInterface;
        const char* expected;
        const char* message;
    } cases[] = {
        {false, false, false, true, "192.0.2.7", nullptr},
        {true, false, false, true, "0.0.0.0", "GetLocalIP: Error setting socket"},
        {false, true, false, true, "10.0.0.9", "GetLocalIP: Error during connect"},
        {false, true, false, false, "0.0.0.0", "GetLocalIP: Error during connect"},
        {false, false, true, true, "10.0.0.9", "GetLocalIP: Error using getsockname"},
    };
    for (const auto& c : cases) {
        FakeNetworkSockets sockets;
        sockets.openError = c.openFails ? EMFILE : 0;
        sockets.connectFails = c.connectFails;
        sockets.nameFails = c.nameFails;
        inet_pton(AF_INET, "192.0.2.7", &sockets.ownAddress.sin_addr);
        if (c.hasInterface) {
            sockets.AddInterface("eth0", "10.0.0.9");
        }
        TestSupport::CapturedOutput errors(2);
        EXPECT_EQ(GetLocalIP("127.0.0.1", sockets), c.expected);
        if (c.message != nullptr) {
            EXPECT_NE(errors.text().find(c.message), std::string::npos) << c.message;
        }
        EXPECT_EQ(sockets.openSockets.load(), 0) << "socket left open";
        if (!c.openFails) {
            // The connect is recorded even when it fails. The address comes from connecting and
            // asking for the socket's name, so no data may be sent.
            ASSERT_EQ(sockets.connected.size(), 1u);
            EXPECT_EQ(ntohs(sockets.connected[0].sin_port), 80);
            EXPECT_TRUE(sockets.sent.empty());
        }
    }
}

TEST(NetworkUtility, LocalIPThroughTheSystemRouteToLoopback) {
    EXPECT_EQ(GetLocalIP("127.0.0.1"), "127.0.0.1");
}

TEST(NetworkUtility, InternetIsAlwaysReachable) {
    EXPECT_EQ(GetInternetReachability(), 2);
}

}  // namespace
