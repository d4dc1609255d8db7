/*
 * Converts UTF-8 bytes to UTF-16 units one sequence at a time. The lead byte gives the length, the
 * sequence is checked against the source end and for well-formedness, and only then is it decoded
 * and written as one unit or a surrogate pair. The two wrappers size the target by the byte count,
 * which is sufficient because no sequence yields more units than it has bytes.
 */
#include "Runtime/Utilities/UTF8ToUTF16.h"

namespace {

const uint32_t kReplacementCharacter = 0xFFFD;

// Stray continuation bytes 0x80 to 0xBF also give 0 here; IsWellFormed rejects them as leads. The
// results 4 and 5 belong to old long forms that the converter refuses.
int ContinuationCount(uint8_t lead) {
    if (lead < 0xC0) return 0;
    if (lead < 0xE0) return 1;
    if (lead < 0xF0) return 2;
    if (lead < 0xF8) return 3;
    if (lead < 0xFC) return 4;
    return 5;
}

bool IsWellFormed(const uint8_t* sequence, int length) {
    uint8_t lead = sequence[0];
    // C0 and C1 could only start overlong two-byte forms, and F5 upwards would pass U+10FFFF.
    if ((lead >= 0x80 && lead <= 0xC1) || lead >= 0xF5) {
        return false;
    }
    for (int i = 1; i < length; ++i) {
        if (sequence[i] < 0x80 || sequence[i] > 0xBF) {
            return false;
        }
    }
    if (length < 2) {
        return true;
    }
    uint8_t second = sequence[1];
    // These leads narrow the second byte further. E0 80 80, for example, would spell U+0000 in
    // three bytes, so E0 needs at least A0.
    switch (lead) {
        case 0xE0: return second >= 0xA0;
        case 0xED: return second <= 0x9F;
        case 0xF0: return second >= 0x90;
        case 0xF4: return second <= 0x8F;
        default: return true;
    }
}

uint32_t Decode(const uint8_t* sequence, int length) {
    static const uint8_t kLeadMask[] = {0x7F, 0x1F, 0x0F, 0x07};
    // The mask strips the length bits from the lead. E2 82 AC gives 2, then 0x82, then 0x20AC. The
    // table has four entries, so length must be 1 to 4.
    uint32_t codePoint = sequence[0] & kLeadMask[length - 1];
    for (int i = 1; i < length; ++i) {
        codePoint = (codePoint << 6) | (sequence[i] & 0x3F);
    }
    return codePoint;
}

}  // namespace

UTF8ConversionResult ConvertUTF8ToUTF16(const uint8_t** source, const uint8_t* sourceEnd, uint16_t** target,
                                        uint16_t* targetEnd, bool lenient) {
    const uint8_t* in = *source;
    uint16_t* out = *target;
    UTF8ConversionResult result = kConversionOK;
    while (in < sourceEnd) {
        int continuation = ContinuationCount(*in);
        // Tested before IsWellFormed, which reads the whole sequence and would otherwise run past
        // sourceEnd.
        if (continuation >= sourceEnd - in) {
            result = kSourceExhausted;
            break;
        }
        if (continuation > 3 || !IsWellFormed(in, continuation + 1)) {
            result = kSourceIllegal;
            break;
        }
        uint32_t codePoint = Decode(in, continuation + 1);
        bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        if (surrogate || codePoint > 0x10FFFF) {
            if (!lenient) {
                result = kSourceIllegal;
                break;
            }
            codePoint = kReplacementCharacter;
        }
        int units = codePoint >= 0x10000 ? 2 : 1;
        // Checked before anything is written, so a surrogate pair is never split and the source
        // stays at this sequence.
        if (units > targetEnd - out) {
            result = kTargetExhausted;
            break;
        }
        if (units == 1) {
            *out++ = static_cast<uint16_t>(codePoint);
        } else {
            // U+1F600 becomes 0xF600 here, whose top and low ten bits give D83D and DE00.
            codePoint -= 0x10000;
            *out++ = static_cast<uint16_t>(0xD800 + (codePoint >> 10));
            *out++ = static_cast<uint16_t>(0xDC00 + (codePoint & 0x3FF));
        }
        in += continuation + 1;
    }
    *source = in;
    *target = out;
    return result;
}

bool UTF8ToUTF16Buffer(const char* utf8, size_t byteCount, uint16_t* target, size_t& unitCount) {
    const uint8_t* source = reinterpret_cast<const uint8_t*>(utf8);
    uint16_t* out = target;
    UTF8ConversionResult result = ConvertUTF8ToUTF16(&source, source + byteCount, &out, target + byteCount, true);
    // Units converted before the bad sequence may already be in target, but the zero count disowns
    // them.
    if (result == kSourceIllegal) {
        unitCount = 0;
        return false;
    }
    unitCount = static_cast<size_t>(out - target);
    return true;
}

bool UTF8ToUTF16Array(const std::string& utf8, dynamic_array<uint16_t>& units) {
    if (!units.resize_uninitialized(utf8.size())) {
        units.clear();
        return false;
    }
    size_t count = 0;
    bool converted = UTF8ToUTF16Buffer(utf8.data(), utf8.size(), units.data(), count);
    // The count never exceeds the byte count reserved above, so this only shrinks the array and
    // cannot fail.
    units.resize_uninitialized(count);
    return converted;
}
