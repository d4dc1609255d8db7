#pragma once

// The engine's two-way serializer over a kit bit stream: one call per value writes it when
// writing and reads it back into the same variable when reading. With a new-state buffer it
// runs in delta mode: every value carries a changed bit against the previous state, and both
// ends keep the state as bytes (host order, one record after the other) to decode against.

#include "External/netkit/BitStream.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/NetworkViewID.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>


class BitStream {
public:
    static constexpr size_t kStringCharacterLimit = 4096;

    BitStream(NetKit::BitStream& stream, bool reading);
    // Delta mode; previous may be null with a count of 0 (every value compares with zero).
    BitStream(NetKit::BitStream& stream, const uint8_t* previous, size_t previousCount,
              std::vector<uint8_t>& newState, bool reading);

    void SerializeBool(bool& value);
    void SerializeChar(char& value);
    void SerializeShort(short& value);
    void SerializeInt(int& value);
    void SerializeFloat(float& value, float maximumDelta = 0.0f);
    void SerializeVector3(Vector3f& value, float maximumDelta = 0.0f);
    void SerializeQuaternion(Quaternionf& value, float maximumDelta = 0.0f);
    void SerializeNetworkViewID(NetworkViewID& value);
    void SerializeString(std::string& value);
    // Never delta: the bytes go as they are and stay out of the state buffers.
    void SerializeByteArray(uint8_t* data, size_t length);

    bool IsReading() const { return m_Reading; }
    bool IsWriting() const { return !m_Reading; }
    bool IsDelta() const { return m_NewState != nullptr; }
    bool HasChanged() const { return m_Changed; }
    bool IsReadOK() const { return m_ReadOK; }
    NetKit::BitStream& GetStream() { return m_Stream; }

private:
    template <typename T, typename Write, typename Read>
    void SerializeNumber(T& value, Write write, Read read);

    bool ReadPrevious(void* out, size_t size);
    std::string ReadPreviousString();
    void Append(const void* data, size_t size);
    void AppendString(const std::string& text);

    NetKit::BitStream& m_Stream;
    bool m_Reading;
    const uint8_t* m_Previous = nullptr;
    size_t m_PreviousCount = 0;
    size_t m_PreviousPosition = 0;
    std::vector<uint8_t>* m_NewState = nullptr;
    bool m_Changed = false;
    bool m_ReadOK = true;
};
