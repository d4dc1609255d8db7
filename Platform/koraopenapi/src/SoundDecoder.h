#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sf_private_tag;

namespace KoraInternal {

struct MemorySource;

// Decoded sound: 16-bit samples, one or two interleaved channels.
struct PcmBlock {
    std::vector<int16_t> samples;
    int channels = 1;
    int rate = 44100;

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

// One sound file read through libsndfile, from bytes in memory or from a file on disk.
// Sounds of more than two channels keep their first two.
class SoundDecoder {
public:
    // Null when libsndfile cannot read the data; `error` then says why.
    static std::unique_ptr<SoundDecoder> fromMemory(std::vector<unsigned char> bytes, std::string& error);
    static std::unique_ptr<SoundDecoder> fromFile(const std::string& path, std::string& error);

    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    int channels() const { return mOutputChannels; }
    int rate() const { return mRate; }
    // Frames the header promises that have not been read yet.
    int64_t framesLeft() const { return mFramesTotal - mFramesRead; }
    double secondsLeft() const { return mRate > 0 ? static_cast<double>(framesLeft()) / mRate : 0.0; }

    // Reads up to `frames` frames into `block` (replacing its samples); 0 at the end.
    size_t read(size_t frames, PcmBlock& block);
    // The data ended before the frames its header promised (a file cut short or unreadable).
    bool brokeOff() const { return mBrokeOff; }

private:
    SoundDecoder();
    bool _open(std::string& error);

    std::unique_ptr<MemorySource> mMemory;
    sf_private_tag* mFile = nullptr;
    int mFileChannels = 0;
    int mOutputChannels = 0;
    int mRate = 0;
    int64_t mFramesTotal = 0;
    int64_t mFramesRead = 0;
    bool mBrokeOff = false;
    std::vector<int16_t> mScratch;
};

}  // namespace KoraInternal
