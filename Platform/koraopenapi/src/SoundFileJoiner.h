#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace KoraInternal {

// Puts whole sound files back together from the buffers handed to one channel. A looping
// sound arrives in pieces, and only the first piece of each pass holds the file's header,
// so the pieces are one stream of bytes in which files follow each other: a RIFF (WAV) or
// FORM (AIFF) file ends where its header's size says, an Ogg file with its last page. Bytes
// of any other kind are a file of their own when they start a stream, and are dropped when
// they follow a whole file.
class SoundFileJoiner {
public:
    // Files larger than this are cut there: no header may make the stand-in hold more.
    static constexpr size_t kLargestFile = 64u << 20;

    // Appends bytes; the files they complete are added to `files`. Dropped bytes are
    // described in `problems`.
    void append(const unsigned char* data, size_t length, std::vector<std::vector<unsigned char> >& files,
                std::vector<std::string>& problems);

    // A file has begun but not yet ended.
    bool holdsPartialFile() const { return !mPartial.empty(); }
    // The begun file as far as it came (its header promised more than arrived).
    std::vector<unsigned char> takePartialFile();
    void clear();

private:
    enum Kind { Undecided, Sized, Ogg, Whole };

    // Decides the kind of the begun file once enough of it is there.
    void _decideKind();
    // The length of the begun file when it is complete, 0 while it is not.
    size_t _completeLength();

    std::vector<unsigned char> mPartial;
    Kind mKind = Undecided;
    size_t mSizedLength = 0;
    size_t mOggScanned = 0;
    // Whether a whole file has come before: trailing bytes then belong to no file.
    bool mAfterFile = false;
};

}  // namespace KoraInternal
