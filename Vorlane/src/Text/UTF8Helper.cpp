#include "Text/UTF8Helper.h"

namespace Vorlane {

int UTF8Helper::getNumCodeBytes(unsigned char firstByte) {
    if ((firstByte & 0x80) == 0x00) return 1;
    if ((firstByte & 0xE0) == 0xC0) return 2;
    if ((firstByte & 0xF0) == 0xE0) return 3;
    if ((firstByte & 0xF8) == 0xF0) return 4;
    return 0;
}

unsigned int UTF8Helper::decimalForUTF8Bytes(const unsigned char* bytes, int count) {
    switch (count) {
        case 1:
            return bytes[0];
        case 2:
            return (static_cast<unsigned int>(bytes[0] & 0x1F) << 6) | (bytes[1] & 0x3F);
        case 3:
            return (static_cast<unsigned int>(bytes[0] & 0x0F) << 12) |
                   (static_cast<unsigned int>(bytes[1] & 0x3F) << 6) | (bytes[2] & 0x3F);
        case 4:
            return (static_cast<unsigned int>(bytes[0] & 0x07) << 18) |
                   (static_cast<unsigned int>(bytes[1] & 0x3F) << 12) |
                   (static_cast<unsigned int>(bytes[2] & 0x3F) << 6) | (bytes[3] & 0x3F);
        default:
            return 0;
    }
}

unsigned int UTF8Helper::shiftBits(unsigned int value, unsigned int count, int key) {
    if (key == SHIFT_LEFT) return _shiftLeft(value, count);
    if (key == SHIFT_RIGHT) return _shiftRight(value, count);
    return value;
}

unsigned int UTF8Helper::shiftBytes(unsigned int value, unsigned int count, int key) {
    return shiftBits(value, count * 8, key);
}

}  // namespace Vorlane
