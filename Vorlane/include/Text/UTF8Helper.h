#pragma once

namespace Vorlane {

// Decoding of single UTF-8 sequences for the text layout.
class UTF8Helper {
public:
    enum Shift_Key { SHIFT_LEFT = 0, SHIFT_RIGHT = 1 };

    // 1 to 4 for a lead byte; 0 for continuation bytes and 0xF8 to 0xFF.
    static int getNumCodeBytes(unsigned char firstByte);
    // The code point of count bytes, unvalidated; 0 for counts outside 1..4.
    static unsigned int decimalForUTF8Bytes(const unsigned char* bytes, int count);
    static unsigned int shiftBits(unsigned int value, unsigned int count, int key);
    static unsigned int shiftBytes(unsigned int value, unsigned int count, int key);
    static unsigned int _shiftLeft(unsigned int value, unsigned int bits) { return bits >= 32 ? 0 : value << bits; }
    static unsigned int _shiftRight(unsigned int value, unsigned int bits) { return bits >= 32 ? 0 : value >> bits; }
};

}  // namespace Vorlane
