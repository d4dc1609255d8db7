/*
 * Cuts incoming chunks of bytes into separate sound files. append() gathers bytes in mPartial
 * until _decideKind can tell how the end is found: from a size in the header, by walking Ogg
 * pages, or not at all. _completeLength then gives the file's length, or 0 for not yet, and a
 * finished file is moved out and the state reset for the next. A file of unknown length is taken
 * to end with the append() call that recognises it.
 */
#include "SoundFileJoiner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace KoraInternal {

namespace {

// Covers a RIFF or FORM tag, its 4-byte size and the 4-byte type after it.
const size_t kHeaderBytes = 12;
// Fixed part of an Ogg page; its last byte, at offset 26, counts the segment sizes that follow.
const size_t kOggPageHeader = 27;
const unsigned char kOggLastPage = 0x04;

// Compares the bytes that are there, so a short prefix matches too: "RI" may still become "RIFF"
// and has to wait.
bool startsWith(const std::vector<unsigned char>& bytes, const char* magic) {
    size_t length = std::strlen(magic);
    size_t compared = std::min(length, bytes.size());
    return std::memcmp(bytes.data(), magic, compared) == 0;
}

uint32_t littleEndian32(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

uint32_t bigEndian32(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[3]) | static_cast<uint32_t>(bytes[2]) << 8 |
           static_cast<uint32_t>(bytes[1]) << 16 | static_cast<uint32_t>(bytes[0]) << 24;
}

}  // namespace

void SoundFileJoiner::append(const unsigned char* data, size_t length, std::vector<std::vector<unsigned char> >& files,
                             std::vector<std::string>& problems) {
    // Bytes past the end of an Ogg file are taken with it and handed back here.
    std::vector<unsigned char> carried;
    while (length > 0) {
        size_t take = length;
        // The take is limited so that the kind is decided on at most 12 bytes and a sized file
        // does not swallow the start of the next one.
        if (mKind == Undecided && mPartial.size() < kHeaderBytes) {
            take = std::min(take, kHeaderBytes - mPartial.size());
        } else if (mKind == Sized) {
            take = std::min(take, mSizedLength - mPartial.size());
        }
        mPartial.insert(mPartial.end(), data, data + take);
        data += take;
        length -= take;
        if (mKind == Undecided) {
            _decideKind();
            if (mKind == Undecided) {
                continue;
            }
            if (mKind == Whole) {
                // Once a file has been handed out, bytes with no known tag are reported and
                // dropped with the rest of the chunk. mAfterFile stays set, so later untagged
                // chunks are dropped too until clear() is called.
                if (mAfterFile) {
                    problems.push_back(std::to_string(mPartial.size() + length) +
                                       " bytes after a whole sound file belong to no file");
                    clear();
                    mAfterFile = true;
                    return;
                }
                mPartial.insert(mPartial.end(), data, data + length);
                length = 0;
            }
        }
        size_t complete = _completeLength();
        // Bounds an Ogg file whose last page does not come; mPartial would otherwise keep growing.
        if (complete == 0 && mPartial.size() >= kLargestFile) {
            problems.push_back("a sound file larger than " + std::to_string(kLargestFile) + " bytes is cut there");
            complete = mPartial.size();
        }
        if (complete == 0) {
            continue;
        }
        // An Ogg take is not limited, so mPartial may reach past the file's end; those bytes are
        // saved before resize() cuts them off.
        std::vector<unsigned char> rest(mPartial.begin() + static_cast<std::ptrdiff_t>(complete), mPartial.end());
        mPartial.resize(complete);
        files.push_back(std::move(mPartial));
        clear();
        // Set after clear(), which resets it.
        mAfterFile = true;
        if (!rest.empty()) {
            // data may already point into carried, so what remains is copied before the swap
            // replaces it.
            rest.insert(rest.end(), data, data + length);
            carried.swap(rest);
            data = carried.data();
            length = carried.size();
        }
    }
}

void SoundFileJoiner::_decideKind() {
    bool riff = startsWith(mPartial, "RIFF") || startsWith(mPartial, "RIFX");
    bool form = startsWith(mPartial, "FORM");
    bool ogg = startsWith(mPartial, "OggS");
    // A possible tag waits for 12 bytes; a mismatch makes the file Whole at once.
    if (mPartial.size() < kHeaderBytes && (riff || form || ogg)) {
        return;
    }
    if (ogg) {
        mKind = Ogg;
        mOggScanned = 0;
        return;
    }
    if (riff || form) {
        uint32_t size = startsWith(mPartial, "RIFX") || form ? bigEndian32(&mPartial[4]) : littleEndian32(&mPartial[4]);
        // The stored size leaves out the tag and the size field: 36 means a file of 44 bytes.
        // Adding in 64 bits keeps a size near the 32-bit limit from wrapping.
        uint64_t total = static_cast<uint64_t>(size) + 8;
        // A total below 12 would not cover the header already gathered, so such a file counts as
        // Whole.
        if (total >= kHeaderBytes) {
            mKind = Sized;
            mSizedLength = static_cast<size_t>(std::min<uint64_t>(total, kLargestFile));
            return;
        }
    }
    mKind = Whole;
}

size_t SoundFileJoiner::_completeLength() {
    switch (mKind) {
        case Sized:
            return mPartial.size() >= mSizedLength ? mSizedLength : 0;
        case Whole:
            return mPartial.size();
        case Ogg:
            // mOggScanned marks the end of the last full page, so a later call resumes there
            // instead of walking the file again.
            while (mPartial.size() >= mOggScanned + kOggPageHeader) {
                const unsigned char* page = &mPartial[mOggScanned];
                if (std::memcmp(page, "OggS", 4) != 0) {
                    // Not a page where one must start: the file ends with the last good page.
                    return mOggScanned > 0 ? mOggScanned : mPartial.size();
                }
                size_t segments = page[26];
                if (mPartial.size() < mOggScanned + kOggPageHeader + segments) {
                    return 0;
                }
                size_t body = 0;
                for (size_t segment = 0; segment < segments; ++segment) {
                    body += page[kOggPageHeader + segment];
                }
                // Two segments of 255 and 10 bytes make a body of 265, so that page ends 27 + 2 +
                // 265 = 294 bytes after its start.
                size_t end = mOggScanned + kOggPageHeader + segments + body;
                if (mPartial.size() < end) {
                    return 0;
                }
                bool last = (page[5] & kOggLastPage) != 0;
                mOggScanned = end;
                if (last) {
                    return end;
                }
            }
            return 0;
        case Undecided:
            return 0;
    }
    return 0;
}

std::vector<unsigned char> SoundFileJoiner::takePartialFile() {
    std::vector<unsigned char> partial;
    partial.swap(mPartial);
    clear();
    // Untagged bytes that follow the partial file are then treated like bytes after a finished
    // one.
    mAfterFile = true;
    return partial;
}

void SoundFileJoiner::clear() {
    mPartial.clear();
    mKind = Undecided;
    mSizedLength = 0;
    mOggScanned = 0;
    mAfterFile = false;
}

}  // namespace KoraInternal
