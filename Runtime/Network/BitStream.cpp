/*
 * Moves values between variables and a kit bit stream, in either direction, through one shared
 * routine that takes the type's own load, append, compare, write and read steps. In delta mode a
 * cursor walks the previous state while records are appended to the new state, and both advance
 * once per value. Sender and receiver must therefore serialize the same values in the same order
 * and with the same types, or the cursor and the wire both go out of step. A failed read is only
 * noted in m_ReadOK, so callers have to check it afterwards.
 */
#include "Runtime/Network/BitStream.h"

#include "External/netkit/StringCompressor.h"

#include <cmath>
#include <cstring>

namespace {

// One value's four modes: the caller gives how to load the previous record, append a
// record, compare, and move the value over the wire.
template <typename T, typename LoadPrevious, typename AppendValue, typename Equal, typename Write, typename Read>
void SerializeValue(T& value, bool reading, bool delta, bool& changed, bool& readOK, NetKit::BitStream& stream,
                    LoadPrevious loadPrevious, AppendValue append, Equal equal, Write write, Read read) {
    // Without delta there is no changed bit and no state record, and a write always counts as a
    // change.
    if (!delta) {
        if (reading) {
            if (!read(value)) readOK = false;
        } else {
            write(value);
            changed = true;
        }
        return;
    }
    // Loaded even when the wire turns out to carry a full value, because loading also moves the
    // cursor on to the next record.
    T previous = loadPrevious();
    if (reading) {
        bool differs = false;
        if (!stream.ReadBit(differs)) {
            readOK = false;
        } else if (!differs) {
            value = previous;
        } else if (!read(value)) {
            readOK = false;
        }
        // Appended after a failed read too, so the new state keeps its layout and later records
        // stay at their expected offsets.
        append(value);
        return;
    }
    if (equal(value, previous)) {
        stream.WriteBit(false);
        // Records the old value, which is what the receiver keeps, and not the slightly different
        // current one. With a tolerance of 0.1 and a previous 1.0, the value 1.06 is held back,
        // but 1.12 is then compared with 1.0 and sent; recording 1.06 would let slow drift go
        // unsent.
        append(previous);
        return;
    }
    stream.WriteBit(true);
    write(value);
    append(value);
    changed = true;
}

}  // namespace

BitStream::BitStream(NetKit::BitStream& stream, bool reading) : m_Stream(stream), m_Reading(reading) {}

// Delta mode hangs on newState and not on previous, so a first state without a predecessor is
// still encoded as delta, against zeros. Records are added to the end of newState, and both
// buffers are used by reference and must outlive this object.
BitStream::BitStream(NetKit::BitStream& stream, const uint8_t* previous, size_t previousCount,
                     std::vector<uint8_t>& newState, bool reading)
    : m_Stream(stream),
      m_Reading(reading),
      m_Previous(previous),
      m_PreviousCount(previous != nullptr ? previousCount : 0),
      m_NewState(&newState) {}

// Copies the next record, or zeros when it does not fit. The cursor advances either way, so after
// one miss the later records miss as well: with 6 bytes stored, a second 4-byte read needs 8,
// gives zero and leaves the cursor at 8.
bool BitStream::ReadPrevious(void* out, size_t size) {
    bool inside = m_PreviousPosition + size <= m_PreviousCount;
    if (inside) {
        std::memcpy(out, m_Previous + m_PreviousPosition, size);
    } else {
        std::memset(out, 0, size);
    }
    m_PreviousPosition += size;
    return inside;
}

std::string BitStream::ReadPreviousString() {
    uint32_t length = 0;
    if (!ReadPrevious(&length, sizeof(length))) {
        return std::string();
    }
    // Cannot wrap below zero, because the successful read of the length left the cursor within the
    // buffer.
    size_t left = m_PreviousCount - m_PreviousPosition;
    if (length > left) {
        // A length beyond the remaining bytes makes the rest of the state unusable, so the cursor
        // goes to the end and the following values compare with zero or empty.
        m_PreviousPosition = m_PreviousCount;
        return std::string();
    }
    std::string text(reinterpret_cast<const char*>(m_Previous + m_PreviousPosition), length);
    m_PreviousPosition += length;
    return text;
}

void BitStream::Append(const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_NewState->insert(m_NewState->end(), bytes, bytes + size);
}

// Stores a 4-byte length and then the characters without a terminator, the layout
// ReadPreviousString expects: "abc" takes 7 bytes.
void BitStream::AppendString(const std::string& text) {
    uint32_t length = static_cast<uint32_t>(text.size());
    Append(&length, sizeof(length));
    Append(text.data(), text.size());
}

// For plain numbers the record is the value's own bytes, so T must be trivially copyable and have
// the same size and byte order on both ends.
template <typename T, typename Write, typename Read>
void BitStream::SerializeNumber(T& value, Write write, Read read) {
    SerializeValue(
        value, m_Reading, IsDelta(), m_Changed, m_ReadOK, m_Stream,
        [this] {
            T previous{};
            ReadPrevious(&previous, sizeof(previous));
            return previous;
        },
        [this](const T& record) { Append(&record, sizeof(record)); },
        [](const T& a, const T& b) { return a == b; }, write, read);
}

// Sends the value itself as one bit in both modes, since a changed bit would cost as much as the
// value. The previous record is still read to keep the cursor in step and to detect a change.
void BitStream::SerializeBool(bool& value) {
    uint8_t previous = 0;
    if (IsDelta()) ReadPrevious(&previous, sizeof(previous));
    if (m_Reading) {
        bool bit = false;
        if (m_Stream.ReadBit(bit)) {
            value = bit;
        } else {
            m_ReadOK = false;
        }
    } else {
        m_Stream.WriteBit(value);
        if (!IsDelta() || value != (previous != 0)) m_Changed = true;
    }
    if (IsDelta()) {
        uint8_t record = value ? 1 : 0;
        Append(&record, sizeof(record));
    }
}

// The unsigned cast keeps the bit pattern, so -1 travels as 255 and comes back as -1; the short
// and int versions work the same way.
void BitStream::SerializeChar(char& value) {
    SerializeNumber(
        value, [this](char v) { m_Stream.WriteU8(static_cast<uint8_t>(v)); },
        [this](char& v) {
            uint8_t read = 0;
            if (!m_Stream.ReadU8(read)) return false;
            v = static_cast<char>(read);
            return true;
        });
}

void BitStream::SerializeShort(short& value) {
    SerializeNumber(
        value, [this](short v) { m_Stream.WriteU16(static_cast<uint16_t>(v)); },
        [this](short& v) {
            uint16_t read = 0;
            if (!m_Stream.ReadU16(read)) return false;
            v = static_cast<short>(read);
            return true;
        });
}

void BitStream::SerializeInt(int& value) {
    SerializeNumber(
        value, [this](int v) { m_Stream.WriteU32(static_cast<uint32_t>(v)); },
        [this](int& v) {
            uint32_t read = 0;
            if (!m_Stream.ReadU32(read)) return false;
            v = static_cast<int>(read);
            return true;
        });
}

// Compares with a tolerance instead of equality: a difference strictly below maximumDelta counts
// as unchanged.
void BitStream::SerializeFloat(float& value, float maximumDelta) {
    SerializeValue(
        value, m_Reading, IsDelta(), m_Changed, m_ReadOK, m_Stream,
        [this] {
            float previous = 0.0f;
            ReadPrevious(&previous, sizeof(previous));
            return previous;
        },
        [this](float record) { Append(&record, sizeof(record)); },
        [maximumDelta](float a, float b) { return std::fabs(a - b) < maximumDelta; },
        [this](float v) { m_Stream.WriteFloat(v); }, [this](float& v) { return m_Stream.ReadFloat(v); });
}

// Each component has its own changed bit and record, so a move along x alone sends three bits and
// one float.
void BitStream::SerializeVector3(Vector3f& value, float maximumDelta) {
    SerializeFloat(value.x, maximumDelta);
    SerializeFloat(value.y, maximumDelta);
    SerializeFloat(value.z, maximumDelta);
}

void BitStream::SerializeQuaternion(Quaternionf& value, float maximumDelta) {
    SerializeFloat(value.x, maximumDelta);
    SerializeFloat(value.y, maximumDelta);
    SerializeFloat(value.z, maximumDelta);
    SerializeFloat(value.w, maximumDelta);
}

// The state record holds three 32-bit fields, 12 bytes, in the order the constructor takes them;
// the wire format is left to the ID's own Write and Read.
void BitStream::SerializeNetworkViewID(NetworkViewID& value) {
    SerializeValue(
        value, m_Reading, IsDelta(), m_Changed, m_ReadOK, m_Stream,
        [this] {
            uint32_t fields[3] = {};
            ReadPrevious(fields, sizeof(fields));
            return NetworkViewID(fields[0], fields[1], fields[2]);
        },
        [this](const NetworkViewID& record) {
            uint32_t fields[3] = {record.GetLevelPrefix(), record.GetIndex(), record.GetType()};
            Append(fields, sizeof(fields));
        },
        [](const NetworkViewID& a, const NetworkViewID& b) { return a == b; },
        [this](const NetworkViewID& v) { v.Write(m_Stream); },
        [this](NetworkViewID& v) {
            NetworkViewID read;
            if (!read.Read(m_Stream)) return false;
            v = read;
            return true;
        });
}

void BitStream::SerializeString(std::string& value) {
    SerializeValue(
        value, m_Reading, IsDelta(), m_Changed, m_ReadOK, m_Stream, [this] { return ReadPreviousString(); },
        [this](const std::string& record) { AppendString(record); },
        [](const std::string& a, const std::string& b) { return a == b; },
        [this](const std::string& v) { NetKit::StringCompressor::EncodeString(v, kStringCharacterLimit, m_Stream); },
        [this](std::string& v) {
            // Decoded into a local first, so a failed read leaves the caller's string as it was.
            std::string read;
            if (!NetKit::StringCompressor::DecodeString(read, kStringCharacterLimit, m_Stream)) return false;
            v = std::move(read);
            return true;
        });
}

// The length is not sent, so the reader must already know it. Writing sets the changed flag even
// when the bytes equal those sent before.
void BitStream::SerializeByteArray(uint8_t* data, size_t length) {
    if (m_Reading) {
        if (!m_Stream.ReadBytes(data, length)) m_ReadOK = false;
        return;
    }
    m_Stream.WriteBytes(data, length);
    m_Changed = true;
}
