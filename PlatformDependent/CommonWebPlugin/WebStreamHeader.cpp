/*
 * Decodes the header at the start of a web-stream container from whatever bytes have arrived.
 * Parsing runs in two phases over one HeaderCursor: up to the header size a missing field means
 * more data is needed, after it the header is invalid. Nothing is kept between calls, so each
 * attempt starts again from the first byte.
 */
#include "PlatformDependent/CommonWebPlugin/WebStreamHeader.h"

#include <cstring>

namespace {

// Reads fields up to a limit; a field that passes it answers the result given for that
// limit (more data needed before the header size is known, invalid after).
class HeaderCursor {
public:
    HeaderCursor(const uint8_t* first, const uint8_t* limit, int pastLimit)
        : m_Cursor(first), m_Limit(limit), m_PastLimit(pastLimit) {}

    bool ReadString(std::string& text) {
        const void* zero = std::memchr(m_Cursor, 0, static_cast<size_t>(m_Limit - m_Cursor));
        if (zero == nullptr) {
            return false;
        }
        const uint8_t* stop = static_cast<const uint8_t*>(zero);
        text.assign(reinterpret_cast<const char*>(m_Cursor), static_cast<size_t>(stop - m_Cursor));
        m_Cursor = stop + 1;
        return true;
    }
    // The difference is signed, so a limit set behind the cursor also fails here. That is how a
    // header size smaller than the fields already read, such as 0, is refused.
    bool ReadNumber(uint32_t& value) {
        if (m_Limit - m_Cursor < 4) {
            return false;
        }
        value = (uint32_t(m_Cursor[0]) << 24) | (uint32_t(m_Cursor[1]) << 16) | (uint32_t(m_Cursor[2]) << 8) |
                uint32_t(m_Cursor[3]);
        m_Cursor += 4;
        return true;
    }
    // Meaningful only while the cursor is not past the limit, since a negative difference would
    // turn into a huge size.
    size_t BytesLeft() const { return static_cast<size_t>(m_Limit - m_Cursor); }
    void Limit(const uint8_t* limit, int pastLimit) {
        m_Limit = limit;
        m_PastLimit = pastLimit;
    }
    int PastLimit() const { return m_PastLimit; }

private:
    const uint8_t* m_Cursor;
    const uint8_t* m_Limit;
    int m_PastLimit;
};

}  // namespace

int ParseWebStreamHeader(WebStreamHeader& header, const uint8_t* first, const uint8_t* end) {
    // Cleared first, so a reused header does not stay marked as parsed after a failure; its other
    // fields may then be partly overwritten.
    header.parsed = false;
    HeaderCursor cursor(first, end, kWebStreamHeaderNeedsMoreData);
    std::string signature;
    if (!cursor.ReadString(signature)) {
        // Eight bytes without a terminator can no longer become either signature.
        return end - first > 8 ? kWebStreamHeaderInvalid : kWebStreamHeaderNeedsMoreData;
    }
    if (signature != "OrvexWeb" && signature != "OrvexRaw") {
        return kWebStreamHeaderInvalid;
    }
    header.compressed = signature == "OrvexWeb";
    if (!cursor.ReadNumber(header.formatVersion) || !cursor.ReadString(header.firstVersion) ||
        !cursor.ReadString(header.secondVersion) || !cursor.ReadNumber(header.reserved) ||
        !cursor.ReadNumber(header.headerSize)) {
        return cursor.PastLimit();
    }
    if (static_cast<uint64_t>(end - first) < header.headerSize) {
        return kWebStreamHeaderNeedsMoreData;
    }
    // Everything else lies inside the header size: a field past it means the size is wrong.
    cursor.Limit(first + header.headerSize, kWebStreamHeaderInvalid);
    uint32_t levelCount = 0;
    if (!cursor.ReadNumber(header.levelsBeforeFirstLoad) || !cursor.ReadNumber(levelCount)) {
        return kWebStreamHeaderInvalid;
    }
    // Each level takes 8 bytes, so 20 bytes left allow at most 2 levels. Checking before the
    // assign keeps a false count from causing a huge allocation, and dividing avoids overflow.
    if (levelCount < header.levelsBeforeFirstLoad || levelCount > cursor.BytesLeft() / 8) {
        return kWebStreamHeaderInvalid;
    }
    header.levels.assign(levelCount, WebStreamLevel());
    // The reads need no check: the count test has shown that the whole table fits.
    for (WebStreamLevel& level : header.levels) {
        cursor.ReadNumber(level.compressedEnd);
        cursor.ReadNumber(level.uncompressedEnd);
    }
    header.completeFileSize = 0;
    if (header.formatVersion >= 2 && !cursor.ReadNumber(header.completeFileSize)) {
        return kWebStreamHeaderInvalid;
    }
    uint32_t directorySize = 0;
    // The value is not kept; reading it only requires that the field fits in the header.
    if (header.formatVersion > 2 && !cursor.ReadNumber(directorySize)) {
        return kWebStreamHeaderInvalid;
    }
    // Keeps StoredWebStreamDataSize from going negative for these versions.
    if (!header.compressed && header.formatVersion >= 2 && header.completeFileSize < header.headerSize) {
        return kWebStreamHeaderInvalid;
    }
    header.parsed = true;
    return kWebStreamHeaderParsed;
}

int64_t StoredWebStreamDataSize(const WebStreamHeader& header) {
    if (header.formatVersion < 2) {
        return header.levels.empty() ? 0 : int64_t(header.levels.back().uncompressedEnd);
    }
    // Widened before subtracting, so the result is signed and cannot wrap.
    return int64_t(header.completeFileSize) - int64_t(header.headerSize);
}
