#pragma once

#include <cstdint>
#include <string>

// 128-bit random identifier; all zero stands for none.
struct GUID {
    uint32_t data[4];

    GUID() : data{0, 0, 0, 0} {}
    GUID(uint32_t a, uint32_t b, uint32_t c, uint32_t d) : data{a, b, c, d} {}

    bool IsValid() const { return (data[0] | data[1] | data[2] | data[3]) != 0; }
    bool operator==(const GUID& other) const {
        return data[0] == other.data[0] && data[1] == other.data[1] && data[2] == other.data[2] &&
               data[3] == other.data[3];
    }
    bool operator!=(const GUID& other) const { return !(*this == other); }
    // Word by word from data[0], so that a GUID can key an ordered map.
    bool operator<(const GUID& other) const {
        for (int i = 0; i < 4; ++i) {
            if (data[i] != other.data[i]) return data[i] < other.data[i];
        }
        return false;
    }

    static const char* GetTypeString() { return "GUID"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(data[0], "data[0]");
        transfer.Transfer(data[1], "data[1]");
        transfer.Transfer(data[2], "data[2]");
        transfer.Transfer(data[3], "data[3]");
    }
};

// A fresh random identifier from the system's random device, with the version and variant
// bits of a random identifier set.
void GenerateGUID(GUID& guid);
// The same from the given devices; the second is opened without blocking when the first
// cannot be opened. Without either, the bytes come from the C library generator alone.
void GenerateGUIDFromDevices(GUID& guid, const char* device, const char* fallbackDevice);

// 32 lower-case hexadecimal digits, each word least significant digit first.
std::string GUIDToString(const GUID& guid);
// The zero GUID for a text of another length or with any character outside 0-9 and a-f.
GUID StringToGUID(const std::string& text);
