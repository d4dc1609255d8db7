/*
 * Decodes sound through libsndfile into 16-bit blocks, from memory or from disk. Both factories
 * open a handle and leave the checks to _open, which also fills in the format and frame total that
 * read() relies on. For memory input, the callbacks here serve libsndfile from a MemorySource the
 * decoder owns, so the bytes last as long as the handle. read() then moves forward until the
 * promised frames are used up or the data breaks off.
 */
#include "SoundDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace KoraInternal {

// The bytes libsndfile reads through its virtual I/O.
struct MemorySource {
    std::vector<unsigned char> bytes;
    sf_count_t position = 0;
};

namespace {

MemorySource& source(void* user) { return *static_cast<MemorySource*>(user); }

sf_count_t memoryLength(void* user) { return static_cast<sf_count_t>(source(user).bytes.size()); }

sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    MemorySource& data = source(user);
    sf_count_t size = static_cast<sf_count_t>(data.bytes.size());
    sf_count_t base = whence == SEEK_CUR ? data.position : whence == SEEK_END ? size : 0;
    // Clamped to the data: with 100 bytes, a seek of +20 from position 90 lands on 100.
    data.position = std::max<sf_count_t>(0, std::min(size, base + offset));
    return data.position;
}

sf_count_t memoryRead(void* destination, sf_count_t count, void* user) {
    MemorySource& data = source(user);
    sf_count_t size = static_cast<sf_count_t>(data.bytes.size());
    // Near the end the read is short: a request for 20 bytes at position 90 of 100 gives 10, and
    // the next gives 0.
    sf_count_t available = std::max<sf_count_t>(0, std::min(count, size - data.position));
    if (available > 0) {
        std::memcpy(destination, data.bytes.data() + data.position, static_cast<size_t>(available));
        data.position += available;
    }
    return available;
}

// Fills the write slot of the I/O table; the handle is opened with SFM_READ.
sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memoryTell(void* user) { return source(user).position; }

}  // namespace

SoundDecoder::SoundDecoder() {}

std::unique_ptr<SoundDecoder> SoundDecoder::fromMemory(std::vector<unsigned char> bytes, std::string& error) {
    std::unique_ptr<SoundDecoder> decoder(new SoundDecoder());
    decoder->mMemory.reset(new MemorySource());
    decoder->mMemory->bytes = std::move(bytes);
    static SF_VIRTUAL_IO io = {memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    SF_INFO info = {};
    decoder->mFile = sf_open_virtual(&io, SFM_READ, &info, decoder->mMemory.get());
    // On failure the local decoder is destroyed on return, and its destructor closes a handle that
    // did open.
    if (!decoder->_open(error)) {
        return nullptr;
    }
    return decoder;
}

std::unique_ptr<SoundDecoder> SoundDecoder::fromFile(const std::string& path, std::string& error) {
    std::unique_ptr<SoundDecoder> decoder(new SoundDecoder());
    SF_INFO info = {};
    decoder->mFile = sf_open(path.c_str(), SFM_READ, &info);
    if (!decoder->_open(error)) {
        return nullptr;
    }
    return decoder;
}

bool SoundDecoder::_open(std::string& error) {
    if (!mFile) {
        error = sf_strerror(nullptr);
        return false;
    }
    SF_INFO info = {};
    // The format is asked from the handle, so both factories share this check without passing
    // their SF_INFO.
    sf_command(mFile, SFC_GET_CURRENT_SF_INFO, &info, sizeof(info));
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
        error = "the sound has no channels or no sample rate";
        return false;
    }
    mFileChannels = info.channels;
    mOutputChannels = std::min(info.channels, 2);
    mRate = info.samplerate;
    mFramesTotal = info.frames;
    return true;
}

SoundDecoder::~SoundDecoder() {
    // This body runs before the members are destroyed, so mMemory still exists while libsndfile
    // closes the handle.
    if (mFile) {
        sf_close(mFile);
    }
}

size_t SoundDecoder::read(size_t frames, PcmBlock& block) {
    block.channels = mOutputChannels;
    block.rate = mRate;
    block.samples.clear();
    if (!mFile || frames == 0 || framesLeft() <= 0) {
        return 0;
    }
    frames = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(frames), framesLeft()));
    // sf_readf_short counts frames, not samples, so the buffer needs room for the file's own
    // channel count.
    mScratch.resize(frames * static_cast<size_t>(mFileChannels));
    sf_count_t got = sf_readf_short(mFile, mScratch.data(), static_cast<sf_count_t>(frames));
    if (got <= 0) {
        mBrokeOff = true;
        // Lowering the total makes framesLeft() 0, so later reads return at once. If 1000 frames
        // are promised and 600 decode, one read can return 600 and the next ends up here.
        mFramesTotal = mFramesRead;
        return 0;
    }
    size_t count = static_cast<size_t>(got);
    mFramesRead += got;
    block.samples.resize(count * static_cast<size_t>(mOutputChannels));
    for (size_t frame = 0; frame < count; ++frame) {
        for (int channel = 0; channel < mOutputChannels; ++channel) {
            // The strides differ when channels are dropped: in a six-channel file, frame 1,
            // channel 1 goes from mScratch[7] to samples[3].
            block.samples[frame * mOutputChannels + channel] = mScratch[frame * mFileChannels + channel];
        }
    }
    return count;
}

}  // namespace KoraInternal
