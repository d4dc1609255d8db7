// What the outside services send: the master server's host tables and its 200 to 202, the
// relay proxy's 132 to 136 and the connection tester's 253, 254 and NAT type. Every reader
// stays inside the bytes it is given; what reads writes back and reads again the same.

#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/MasterServerMessages.h"
#include "Runtime/Network/ProxyMessages.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Aborting makes a broken expectation a crash for the fuzzer, with the message on stderr to tell
// which one it was.
void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "net services: %s\n", what);
        std::abort();
    }
}

// The same bytes go to every master server reader, whatever message they resemble. Where no check
// follows, the test is only that the read stays within bounds.
void ReadMasterServerMessages(const uint8_t* data, size_t size) {
    std::vector<HostData> hosts;
    HostListFaults faults;
    if (!ReadHostList(data, size, "fuzz", hosts, faults)) {
        // A failed read must leave the list empty, so the loop below has nothing to visit in that
        // case.
        Check(hosts.empty(), "an unreadable table left hosts behind");
    }
    for (const HostData& host : hosts) {
        Check(host.port != 0, "a host without a port was listed");
        Check(host.port > 0 && host.port <= 0xFFFF, "a host with a port out of range was listed");
        for (const std::string& address : host.IP) {
            Check(address.size() <= kHostAddressSlotSize, "an address read past its slot");
        }
    }
    std::vector<std::string> addresses;
    ReadHostAddresses(std::vector<uint8_t>(data, data + size), addresses);
    uint32_t rowId = 0;
    ReadMasterRowId(data, size, rowId);
    NetKit::SystemAddress master, facilitator;
    ReadMasterRedirect(data, size, master, facilitator);
    std::string text;
    if (ReadMasterText(data, size, text)) {
        // At least five bytes of the packet lie outside the text: a packet of 12 bytes can yield a
        // text of 7 at most. Adding on the left avoids the wrap that size - 5 would have for short
        // packets.
        Check(text.size() + 5 <= size, "a text longer than its packet");
    }
}

void ReadProxyMessages(const uint8_t* data, size_t size) {
    ProxyDelivery delivery;
    if (ReadProxyDelivery(data, size, delivery)) {
        // Comes before the next check because that one indexes the packet with idOffset. A bad
        // offset aborts here instead of being read through.
        Check(delivery.idOffset < size && delivery.messageOffset <= delivery.idOffset, "a relayed id past the packet");
        Check(data[delivery.idOffset] == delivery.id, "the relayed id is not at its offset");
    }
    uint32_t version = 0;
    uint16_t relayPort = 0;
    ReadProxyServerHello(data, size, version, relayPort);
    NetKit::SystemAddress server;
    std::string password;
    bool useNat = false;
    if (ReadProxyClientInit(data, size, server, password, useNat)) {
        NetKit::BitStream out;
        WriteProxyClientInit(server, password, useNat, out);
        NetKit::SystemAddress againServer;
        std::string againPassword;
        // Starts as the opposite of the expected value, so a reader that never sets the flag fails
        // the comparison.
        bool againNat = !useNat;
        // The read is the first operand, so the values are compared only if it succeeded.
        Check(ReadProxyClientInit(out.GetData(), out.GetNumberOfBytesUsed(), againServer, againPassword, againNat) &&
                  againServer == server && againPassword == password && againNat == useNat,
              "a client init does not read back");
    }
}

void ReadTesterMessages(const uint8_t* data, size_t size) {
    uint32_t port = 0;
    if (ReadTesterProbe(data, size, port)) {
        Check(port <= 0xFFFF, "a probe port out of range");
    }
    if (size >= 2) {
        // The second byte is used directly, so all 256 values can occur. Each must map to the
        // error status or to one from 2 to 8.
        const int status = ConnectionTester::StatusFromNATType(data[1]);
        Check(status == kTesterError || (status >= 2 && status <= 8), "a NAT type gave an unknown status");
    }
}

}  // namespace

// There is no lower limit on size: the readers also get empty input, and only the NAT type lookup
// needs its own length test.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadMasterServerMessages(data, size);
    ReadProxyMessages(data, size);
    ReadTesterMessages(data, size);
    return 0;
}
