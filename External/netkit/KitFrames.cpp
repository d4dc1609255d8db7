/*
 * Turns handshake frames and procedure calls into bytes and back through BitStream, in pairs where
 * the reader takes fields in exactly the order the writer put them. The hello and accept readers
 * demand that the data end with the last field, while the call reader tolerates bits left over. A
 * reader fills its output as it goes, so after a false result the structure may be half written
 * and must not be used.
 */
#include "External/netkit/KitFrames.h"

#include "External/netkit/StringCompressor.h"

namespace NetKit {

void WriteHello(const HelloFrame& hello, BitStream& out) {
    out.WriteU8(FrameHello);
    out.WriteU8(kHelloVersion);
    out.WriteU64(hello.guid.g);
    out.WriteU64(hello.senderTime);
    out.WriteU8(hello.security ? 1 : 0);
    WriteAddress(hello.seenAddress, out);
    // The length travels in one byte, so a password past 255 bytes is cut rather than letting the
    // count wrap.
    const size_t length = hello.password.size() < kMaxPasswordLength ? hello.password.size() : kMaxPasswordLength;
    out.WriteU8(static_cast<uint8_t>(length));
    out.WriteBytes(hello.password.data(), length);
}

bool ReadHello(const uint8_t* data, size_t size, HelloFrame& hello) {
    BitStream in(data, size * 8);
    uint8_t id = 0;
    uint8_t version = 0;
    uint8_t security = 0;
    uint8_t length = 0;
    if (!in.ReadU8(id) || id != FrameHello || !in.ReadU8(version) || version != kHelloVersion ||
        !in.ReadU64(hello.guid.g) || !in.ReadU64(hello.senderTime) || !in.ReadU8(security) || security > 1 ||
        !ReadAddress(in, hello.seenAddress) || !in.ReadU8(length)) {
        return false;
    }
    // An exact match refuses both a short password and trailing bytes, before the length sizes the
    // buffer.
    if (in.GetNumberOfUnreadBits() != static_cast<size_t>(length) * 8) {
        return false;
    }
    hello.security = security != 0;
    hello.password.resize(length);
    return in.ReadBytes(hello.password.data(), length);
}

void WriteAccept(const AcceptFrame& accept, BitStream& out) {
    out.WriteU8(FrameAccept);
    out.WriteU64(accept.guid.g);
    out.WriteU64(accept.senderTime);
    WriteAddress(accept.seenAddress, out);
}

bool ReadAccept(const uint8_t* data, size_t size, AcceptFrame& accept) {
    BitStream in(data, size * 8);
    uint8_t id = 0;
    return in.ReadU8(id) && id == FrameAccept && in.ReadU64(accept.guid.g) && in.ReadU64(accept.senderTime) &&
           ReadAddress(in, accept.seenAddress) && in.GetNumberOfUnreadBits() == 0;
}

void WriteAddress(const SystemAddress& address, BitStream& out) {
    const uint32_t complement = ~address.binaryAddress;
    out.WriteBytes(&complement, 4);
    out.WriteU16(address.port);
}

bool ReadAddress(BitStream& in, SystemAddress& address) {
    // 32 address bits and 16 port bits: with both known to be there, the result of ReadBytes below
    // needs no check.
    if (in.GetNumberOfUnreadBits() < 48) {
        return false;
    }
    uint32_t complement = 0;
    in.ReadBytes(&complement, 4);
    address.binaryAddress = ~complement;
    return in.ReadU16(address.port);
}

void WriteRpcMessage(const std::string& name, const uint8_t* bits, uint32_t bitCount, const uint64_t* timestamp,
                     BitStream& out) {
    if (timestamp != nullptr) {
        out.WriteU8(Timestamp);
        out.WriteU64(*timestamp);
    }
    out.WriteU8(RpcCall);
    StringCompressor::EncodeString(name, kMaxRpcNameLength, out);
    out.WriteU32(bitCount);
    out.WriteBits(bits, bitCount);
}

bool ReadRpcMessage(const uint8_t* data, size_t bitLength, RpcMessage& message) {
    BitStream in(data, bitLength);
    uint8_t id = 0;
    if (!in.ReadU8(id)) {
        return false;
    }
    // The first byte is either the timestamp mark, with the call's id after the time, or that id
    // itself; message.timestamp is set only in the first case.
    message.hasTimestamp = id == Timestamp;
    if (message.hasTimestamp && (!in.ReadU64(message.timestamp) || !in.ReadU8(id))) {
        return false;
    }
    if (id != RpcCall || !StringCompressor::DecodeString(message.name, kMaxRpcNameLength, in) ||
        !in.ReadU32(message.bitCount)) {
        return false;
    }
    // Checked before the allocation, so a forged count cannot demand more memory than the data it
    // came with.
    if (message.bitCount > in.GetNumberOfUnreadBits()) {
        return false;
    }
    // Rounds up to whole bytes: 13 bits take (13 + 7) / 8 = 2, the unused bits staying zero.
    message.bits.assign((message.bitCount + 7) / 8, 0);
    return in.ReadBits(message.bits.data(), message.bitCount);
}

}  // namespace NetKit
