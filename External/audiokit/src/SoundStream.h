#pragma once

#include "StreamDecoder.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace FMOD {

// A streamed sound's frames, decoded ahead by the system's stream thread into a bounded ring
// of blocks and taken from it by the mixer. Frames are counted on a timeline that only grows;
// each seek or loop starts a segment of it at a frame of the sound.
class SoundStream {
public:
    SoundStream(std::unique_ptr<StreamDecoder> decoder, int channels, unsigned int blockFrames, int blockCount);

    // Stream thread: seeks when asked, else decodes one block when there is room. False when
    // there was nothing to do.
    bool DecodeAhead();
    // Every later frame comes from the sound's frame; answers the timeline frame where they begin.
    uint64_t RequestSeek(unsigned int frame);
    void SetLoop(bool loop) { m_Loop = loop; }
    // Nothing asked for is missing: no seek waits, and the ring is full or the sound ended.
    bool Settled();

    // The mixer's view, under the stream's lock.
    struct View {
        const float* ring;
        uint64_t capacity;
        uint64_t begin;
        uint64_t end;
        uint64_t finish;
    };
    std::unique_lock<std::mutex> Lock(View& view);
    // The sound's frame at a timeline frame; drops what the mixer has passed.
    double SoundFrameAt(double timeline);
    void Release(uint64_t before);
    unsigned int BlockFrames() const { return m_BlockFrames; }
    size_t Bytes() const { return m_Ring.capacity() * sizeof(float) + m_Scratch.capacity() * sizeof(float); }

private:
    struct Segment {
        uint64_t timeline;
        unsigned int frame;
    };
    void Restart(unsigned int frame, uint64_t generation);

    std::unique_ptr<StreamDecoder> m_Decoder;
    const int m_Channels;
    const unsigned int m_BlockFrames;
    const uint64_t m_Capacity;
    std::vector<float> m_Ring;
    std::vector<float> m_Scratch;
    std::atomic<bool> m_Loop{false};

    // Guards everything below; the decoder is only touched by the stream thread.
    std::mutex m_Lock;
    uint64_t m_Begin = 0;
    uint64_t m_End = 0;
    uint64_t m_Finish = UINT64_MAX;
    uint64_t m_Generation = 0;
    bool m_SeekPending = false;
    unsigned int m_SeekFrame = 0;
    unsigned int m_DecodedSinceRestart = 0;
    std::deque<Segment> m_Segments;
};

}  // namespace FMOD
