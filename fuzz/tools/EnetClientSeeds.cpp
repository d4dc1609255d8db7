// Records what a real kit server sends a kit client that connects to it (through a relay on
// loopback), and writes it as inputs of the net_enet_client fuzz target:
//   enet_client_seeds <folder>
// The server's challenge is kept whole (flag 1 puts the replaying client's connect id in it),
// its verify-connect becomes flag 16 (rebuilt for the replaying client's connect), each kit
// frame it sends reliably on channel 0 a flag 4 record of the frame, and a disconnect a flag 2
// record of the command as the server wrote it.

#include "External/netkit/Enet/EnetPeer.h"
#include "External/netkit/NetKit.h"

#include <enet/enet.h>
#include <enet/protocol.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace NetKit;

namespace {

using Bytes = std::vector<uint8_t>;

// Binding with port 0 lets the system pick a free loopback port, and getsockname then reads back
// which one it was. The result is -1 on failure, with `port` left as it was; on success `port` is
// in host byte order, which is what SendTo expects.
int OpenSocket(uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

void SendTo(int fd, uint16_t port, const Bytes& bytes) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
}

// A record is the flags byte, the size as two bytes with the high one first, then the bytes: a
// size of 300 is written as 1, 44. The size must therefore fit in 16 bits, which holds here
// because Capture reads at most 2048 bytes per datagram. A null pointer is fine with size 0 and
// gives a record of three bytes.
void Record(Bytes& input, uint8_t flags, const uint8_t* bytes, size_t size) {
    input.push_back(flags);
    input.push_back(static_cast<uint8_t>(size >> 8));
    input.push_back(static_cast<uint8_t>(size));
    input.insert(input.end(), bytes, bytes + size);
}

// One of the server's datagrams as records; false for what the target cannot replay.
bool Translate(const Bytes& datagram, Bytes& input) {
    const size_t size = datagram.size();
    // The challenge is not an ENet datagram, so it has to be recognised before the header is
    // parsed: "NK" read as a header is 0x4E4B, which has the compressed bit 0x4000 set, and the
    // challenge would be refused below.
    if (size == 12 && std::memcmp(datagram.data(), "NKCH", 4) == 0) {
        Record(input, 1, datagram.data(), size);
        return true;
    }
    if (size < 2) {
        return false;
    }
    const uint16_t header = static_cast<uint16_t>(datagram[0] << 8 | datagram[1]);
    if ((header & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) {
        return false;
    }
    // The sent time, when its flag is set, takes two bytes after the peer id, so the first command
    // starts at 4 instead of 2.
    size_t at = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? 4 : 2;
    // Holds 16 from a verify-connect until the next record can carry it. A reliable frame later in
    // the same datagram gets flags 4 | 16 = 20; with no such frame the 16 is written as an empty
    // record of its own.
    uint8_t verify = 0;
    while (at + sizeof(ENetProtocolCommandHeader) <= size) {
        const uint8_t command = datagram[at] & ENET_PROTOCOL_COMMAND_MASK;
        const size_t commandSize = enet_protocol_command_size(command);
        // An unknown command has size 0, which would leave the loop standing still. The second
        // test keeps the reads of the command's fields inside the datagram.
        if (commandSize == 0 || at + commandSize > size) {
            return false;
        }
        if (command == ENET_PROTOCOL_COMMAND_VERIFY_CONNECT) {
            verify = 16;
        } else if (command == ENET_PROTOCOL_COMMAND_SEND_RELIABLE) {
            // The length of the payload follows the four-byte command header. The payload lies
            // behind the command and is not part of commandSize, so it needs its own bounds check
            // and its own step of `at`.
            const size_t length = static_cast<size_t>(datagram[at + 4] << 8 | datagram[at + 5]);
            if (at + commandSize + length > size || datagram[at + 1] != 0) {
                return false;
            }
            Record(input, static_cast<uint8_t>(4 | verify), datagram.data() + at + commandSize, length);
            verify = 0;
            at += length;
        } else if (command == ENET_PROTOCOL_COMMAND_DISCONNECT) {
            // A waiting verify-connect is written first, so that the replay sees the connection
            // confirmed before it is ended.
            if (verify != 0) {
                Record(input, verify, nullptr, 0);
                verify = 0;
            }
            Bytes raw = {datagram[0], datagram[1]};
            if (at == 4) raw.insert(raw.end(), datagram.begin() + 2, datagram.begin() + 4);
            raw.insert(raw.end(), datagram.begin() + static_cast<long>(at),
                       datagram.begin() + static_cast<long>(at + commandSize));
            Record(input, 2, raw.data(), raw.size());
        } else if (command != ENET_PROTOCOL_COMMAND_ACKNOWLEDGE && command != ENET_PROTOCOL_COMMAND_PING &&
                   command != ENET_PROTOCOL_COMMAND_BANDWIDTH_LIMIT &&
                   command != ENET_PROTOCOL_COMMAND_THROTTLE_CONFIGURE) {
            // Acknowledgements, pings, bandwidth limits and throttle settings are stepped over
            // without a record; any other command rejects the datagram. Records already added for
            // its earlier commands stay in `input`.
            return false;
        }
        at += commandSize;
    }
    if (verify != 0) {
        Record(input, verify, nullptr, 0);
    }
    return true;
}

// One connection attempt: `name` is both the output file's name and the label in messages, and
// `players` is the number of incoming connections the server accepts.
struct Case {
    const char* name;
    const char* password;
    unsigned players;
};

// The client connects to the relay, which passes each datagram on and keeps the server's.
bool Capture(const Case& test, Bytes& input) {
    EnetPeer server;
    EnetPeer client;
    if (!server.Startup(2, 1, 0) || !client.Startup(2, 1, 0)) {
        return false;
    }
    // The server's password is the same in each case, so the case decides the answer: "no" gets a
    // refusal for the password, and 0 players a refusal for lack of room.
    server.SetMaximumIncomingConnections(test.players);
    server.SetIncomingPassword("pw", 2);
    uint16_t front = 0;
    uint16_t back = 0;
    // To the client the relay's first socket is the server; to the server the second socket is the
    // client.
    const int toClient = OpenSocket(front);
    const int toServer = OpenSocket(back);
    const uint16_t serverPort = server.GetInternalID().port;
    uint16_t clientPort = 0;
    if (toClient < 0 || toServer < 0 ||
        !client.Connect("127.0.0.1", front, test.password, static_cast<int>(std::strlen(test.password)), 3, 500)) {
        return false;
    }
    bool answered = false;
    bool translated = true;
    const uint64_t until = GetTime() + 3000;
    uint64_t settle = 0;
    // Ends 3000 after the start at the latest, or 300 after the last answer the client received.
    while (GetTime() < until && (settle == 0 || GetTime() < settle)) {
        pollfd wanted[2] = {{toClient, POLLIN, 0}, {toServer, POLLIN, 0}};
        ::poll(wanted, 2, 5);
        uint8_t buffer[2048];
        sockaddr_in from{};
        socklen_t fromLength = sizeof(from);
        ssize_t got = ::recvfrom(toClient, buffer, sizeof(buffer), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from),
                                 &fromLength);
        if (got > 0) {
            // The client's port is learnt from its first datagram. Until then there is nowhere to
            // send the server's datagrams, and they are neither recorded nor passed on.
            clientPort = ntohs(from.sin_port);
            SendTo(toServer, serverPort, Bytes(buffer, buffer + got));
        }
        got = ::recv(toServer, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (got > 0 && clientPort != 0) {
            const Bytes datagram(buffer, buffer + got);
            // Translate stands on the left of && so that it still runs after an earlier datagram
            // has failed; the other way round, the later records would be lost.
            translated = Translate(datagram, input) && translated;
            SendTo(toClient, clientPort, datagram);
        }
        while (Packet* packet = client.Receive()) {
            const uint8_t id = packet->length > 0 ? packet->data[0] : 0;
            if (id == ConnectionRequestAccepted || id == InvalidPassword || id == NoFreeIncomingConnections) {
                answered = true;
                // What follows the answer (a refusal's disconnect) is kept too.
                settle = GetTime() + 300;
            }
            client.DeallocatePacket(packet);
        }
    }
    client.Shutdown(0);
    server.Shutdown(0);
    ::close(toClient);
    ::close(toServer);
    // A datagram that cannot be replayed only causes a message. The records that were made are
    // still used, since the result depends on the answer alone.
    if (!translated) {
        std::fprintf(stderr, "enet_client_seeds: %s: a datagram the target cannot replay\n", test.name);
    }
    return answered;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: enet_client_seeds <folder>\n");
        return 2;
    }
    const Case cases[] = {
        {"captured_accept", "pw", 1},
        {"captured_wrong_password", "no", 1},
        {"captured_server_full", "pw", 0},
    };
    int status = 0;
    for (const Case& test : cases) {
        Bytes input;
        // A failed case writes no file and makes the exit status 1, but the remaining cases still
        // run.
        if (!Capture(test, input) || input.empty()) {
            std::fprintf(stderr, "enet_client_seeds: %s: the server gave no answer\n", test.name);
            status = 1;
            continue;
        }
        std::ofstream(std::string(argv[1]) + "/" + test.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    }
    return status;
}
