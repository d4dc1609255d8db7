/*
 * Supplies the frames of a streamed sound as interleaved floats from one of several sources: PCM
 * bytes held in memory, a caller's read callback, or an encoded file handed to a container or
 * tracker reader. The two decoders defined here keep a frame position that Read advances and Seek
 * moves, and both convert through SoundImpl::ToFloats. Nothing here locks, so one thread at a time
 * has to drive a decoder.
 */
#include "StreamDecoder.h"

#include "SndfileDecoder.h"
#include "SoundImpl.h"
#include "TrackerDecoder.h"

#include <algorithm>

namespace FMOD {

namespace {

class PCMStream : public StreamDecoder {
public:
    // The frame count is taken from m_Bytes and m_FrameBytes, so those two must stay declared
    // before m_Frames: members are initialized in declaration order. A format or channel count
    // that gives zero bytes per frame would divide by zero.
    PCMStream(std::vector<unsigned char> bytes, FMOD_SOUND_FORMAT format, int channels)
        : m_Bytes(std::move(bytes)),
          m_Format(format),
          m_Channels(channels),
          m_FrameBytes(static_cast<unsigned int>(channels * SoundImpl::BitsOf(format) / 8)),
          m_Frames(static_cast<unsigned int>(m_Bytes.size() / m_FrameBytes)) {}

    unsigned int Read(float* out, unsigned int frames) override {
        // m_Position never passes m_Frames, as Seek clamps it, so this unsigned subtraction cannot
        // wrap; at the end it gives 0.
        unsigned int count = std::min(frames, m_Frames - m_Position);
        SoundImpl::ToFloats(&m_Bytes[static_cast<size_t>(m_Position) * m_FrameBytes],
                            static_cast<size_t>(count) * m_Channels, m_Format, out);
        m_Position += count;
        return count;
    }
    bool Seek(unsigned int frame) override {
        m_Position = std::min(frame, m_Frames);
        return true;
    }

private:
    std::vector<unsigned char> m_Bytes;
    FMOD_SOUND_FORMAT m_Format;
    int m_Channels;
    unsigned int m_FrameBytes;
    unsigned int m_Frames;
    unsigned int m_Position = 0;
};

class UserStream : public StreamDecoder {
public:
    // The callbacks are copied out of info, so info need not outlive the call. The sound is kept
    // as a raw pointer and must outlive the decoder.
    UserStream(SoundImpl* sound, const FMOD_CREATESOUNDEXINFO& info, FMOD_SOUND_FORMAT format, int channels,
               unsigned int frames)
        : m_Sound(reinterpret_cast<FMOD_SOUND*>(static_cast<Sound*>(sound))),
          m_ReadCallback(info.pcmreadcallback),
          m_SetPositionCallback(info.pcmsetposcallback),
          m_Format(format),
          m_Channels(channels),
          m_FrameBytes(static_cast<unsigned int>(channels * SoundImpl::BitsOf(format) / 8)),
          m_Frames(frames) {}

    // The reader's block starts silent, so a reader that fails leaves silence.
    unsigned int Read(float* out, unsigned int frames) override {
        unsigned int count = std::min(frames, m_Frames - m_Position);
        if (count == 0) {
            return 0;
        }
        // Reassigned on every read, so bytes from the previous block cannot show through. For 100
        // frames of stereo PCM16 the callback is asked for 400 bytes.
        m_Block.assign(static_cast<size_t>(count) * m_FrameBytes, 0);
        if (m_ReadCallback != nullptr) {
            m_ReadCallback(m_Sound, m_Block.data(), static_cast<unsigned int>(m_Block.size()));
        }
        SoundImpl::ToFloats(m_Block.data(), static_cast<size_t>(count) * m_Channels, m_Format, out);
        m_Position += count;
        return count;
    }
    bool Seek(unsigned int frame) override {
        m_Position = std::min(frame, m_Frames);
        if (m_SetPositionCallback != nullptr) {
            m_SetPositionCallback(m_Sound, 0, frame, FMOD_TIMEUNIT_PCM);
        }
        return true;
    }

private:
    FMOD_SOUND* m_Sound;
    FMOD_SOUND_PCMREADCALLBACK m_ReadCallback;
    FMOD_SOUND_PCMSETPOSCALLBACK m_SetPositionCallback;
    FMOD_SOUND_FORMAT m_Format;
    int m_Channels;
    unsigned int m_FrameBytes;
    unsigned int m_Frames;
    unsigned int m_Position = 0;
    std::vector<unsigned char> m_Block;
};

}  // namespace

std::unique_ptr<StreamDecoder> OpenPCMStream(std::vector<unsigned char> bytes, FMOD_SOUND_FORMAT format,
                                             int channels) {
    return std::unique_ptr<StreamDecoder>(new PCMStream(std::move(bytes), format, channels));
}

std::unique_ptr<StreamDecoder> OpenUserStream(SoundImpl* sound, const FMOD_CREATESOUNDEXINFO& info,
                                              FMOD_SOUND_FORMAT format, int channels, unsigned int frames) {
    return std::unique_ptr<StreamDecoder>(new UserStream(sound, info, format, channels, frames));
}

// The container reader has the first try, and the tracker reader runs only if that answers null.
// The sample rate matters to the tracker reader alone.
std::unique_ptr<StreamDecoder> OpenEncodedStream(std::vector<unsigned char> bytes, int sampleRate,
                                                 StreamFacts& facts) {
    std::unique_ptr<StreamDecoder> decoder = OpenContainerStream(bytes, facts);
    if (decoder == nullptr) {
        decoder = OpenTrackerStream(bytes, sampleRate, facts);
    }
    return decoder;
}

}  // namespace FMOD
