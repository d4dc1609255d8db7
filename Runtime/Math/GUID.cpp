/*
 * Builds 128-bit identifiers from sixteen bytes that mix device randomness with the C library
 * generator, and converts them to and from text. The two sources are combined by XOR, so a device
 * that cannot be opened or delivers too little still leaves generator bytes in place. Writing and
 * parsing walk words and nibbles in the same order, so each undoes the other for 32 lower-case
 * digits.
 */
#include "Runtime/Math/GUID.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>

namespace {

const int kGUIDBytes = 16;
const int kMaxConsecutiveReadFailures = 16;
const char kHexDigits[] = "0123456789abcdef";

int OpenRandomDevice(const char* device, const char* fallbackDevice) {
    int file = device ? open(device, O_RDONLY) : -1;
    if (file == -1 && fallbackDevice) file = open(fallbackDevice, O_RDONLY | O_NONBLOCK);
    return file;
}

// Reads up to the buffer's size; gives up after too many reads in a row deliver nothing.
void ReadRandomBytes(int file, unsigned char* buffer, int size) {
    int filled = 0;
    int failures = 0;
    // Progress resets the failure count, so short reads can continue until the buffer is full.
    // Bytes never reached keep what the caller put there, here zeros.
    while (filled < size) {
        ssize_t got = read(file, buffer + filled, static_cast<size_t>(size - filled));
        if (got > 0) {
            filled += static_cast<int>(got);
            failures = 0;
        } else if (++failures > kMaxConsecutiveReadFailures) {
            return;
        }
    }
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

void GenerateGUIDFromDevices(GUID& guid, const char* device, const char* fallbackDevice) {
    timeval now;
    gettimeofday(&now, nullptr);
    int file = OpenRandomDevice(device, fallbackDevice);
    std::srand(static_cast<unsigned>(now.tv_sec ^ now.tv_usec ^ getuid() ^ (static_cast<unsigned>(getpid()) << 16)));

    // A varying number of draws so that two calls in one second do not share a sequence.
    gettimeofday(&now, nullptr);
    for (long i = (now.tv_sec ^ now.tv_usec) & 31; i > 0; --i) std::rand();

    unsigned char bytes[kGUIDBytes] = {};
    if (file != -1) {
        ReadRandomBytes(file, bytes, kGUIDBytes);
        close(file);
    }
    // The cast keeps bits 7 to 14 of each draw.
    for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(byte ^ (std::rand() >> 7));

    // The high nibble of byte 6 becomes 4 and the top two bits of byte 8 become binary 10, so 0xFF
    // turns into 0x4F and 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);

    // Shifts make the result independent of host byte order: bytes 01 02 03 04 give 0x04030201.
    for (int word = 0; word < 4; ++word) {
        const unsigned char* b = bytes + word * 4;
        guid.data[word] = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                          (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    }
}

void GenerateGUID(GUID& guid) {
    GenerateGUIDFromDevices(guid, "/dev/urandom", "/dev/random");
}

std::string GUIDToString(const GUID& guid) {
    std::string text(32, '0');
    for (int word = 0; word < 4; ++word) {
        for (int digit = 0; digit < 8; ++digit) {
            // Low nibble first, so the word 0x0000001A is written as "a1000000".
            text[word * 8 + digit] = kHexDigits[(guid.data[word] >> (digit * 4)) & 0xF];
        }
    }
    return text;
}

GUID StringToGUID(const std::string& text) {
    if (text.size() != 32) return GUID();
    GUID guid;
    for (int word = 0; word < 4; ++word) {
        uint32_t value = 0;
        for (int digit = 0; digit < 8; ++digit) {
            int nibble = HexDigitValue(text[word * 8 + digit]);
            if (nibble < 0) return GUID();
            value |= static_cast<uint32_t>(nibble) << (digit * 4);
        }
        guid.data[word] = value;
    }
    return guid;
}
