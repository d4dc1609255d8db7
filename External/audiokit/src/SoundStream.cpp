#include "SoundStream.h"

#include <algorithm>

namespace FMOD {

SoundStream::SoundStream(std::unique_ptr<StreamDecoder> decoder, int channels, unsigned int blockFrames,
                         int blockCount)
    : m_Decoder(std::move(decoder)),
      m_Channels(channels),
      m_BlockFrames(blockFrames),
      m_Capacity(static_cast<uint64_t>(blockFrames) * static_cast<uint64_t>(blockCount)),
      m_Ring(static_cast<size_t>(m_Capacity) * static_cast<size_t>(channels), 0.0f),
      m_Scratch(static_cast<size_t>(blockFrames) * static_cast<size_t>(channels), 0.0f) {
    m_Segments.push_back({0, 0});
}

bool SoundStream::DecodeAhead() {
    uint64_t generation = 0;
    bool seek = false;
    unsigned int frame = 0;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        generation = m_Generation;
        seek = m_SeekPending;
        frame = m_SeekFrame;
        if (!seek && (m_Finish != UINT64_MAX || m_Capacity - (m_End - m_Begin) < m_BlockFrames)) {
            return false;
        }
    }
    if (seek) {
        m_Decoder->Seek(frame);
        Restart(frame, generation);
        return true;
    }
    unsigned int read = std::min(m_Decoder->Read(m_Scratch.data(), m_BlockFrames), m_BlockFrames);
    std::lock_guard<std::mutex> guard(m_Lock);
    // A seek asked for meanwhile makes this block stale; the seek runs next.
    if (generation != m_Generation) {
        return true;
    }
    const size_t channels = static_cast<size_t>(m_Channels);
    for (unsigned int i = 0; i < read; ++i) {
        size_t at = static_cast<size_t>((m_End + i) % m_Capacity) * channels;
        std::copy(&m_Scratch[i * channels], &m_Scratch[i * channels] + channels, &m_Ring[at]);
    }
    m_End += read;
    m_DecodedSinceRestart += read;
    if (read < m_BlockFrames) {
        // A sound that gives nothing after a restart ends even when it loops.
        if (!m_Loop || m_DecodedSinceRestart == 0) {
            m_Finish = m_End;
        } else {
            m_SeekPending = true;
            m_SeekFrame = 0;
        }
    }
    return true;
}

void SoundStream::Restart(unsigned int frame, uint64_t generation) {
    std::lock_guard<std::mutex> guard(m_Lock);
    if (generation != m_Generation) {
        return;
    }
    m_SeekPending = false;
    m_DecodedSinceRestart = 0;
    m_Segments.push_back({m_End, frame});
}

uint64_t SoundStream::RequestSeek(unsigned int frame) {
    std::lock_guard<std::mutex> guard(m_Lock);
    ++m_Generation;
    m_SeekPending = true;
    m_SeekFrame = frame;
    m_Begin = m_End;
    m_Finish = UINT64_MAX;
    m_Segments.clear();
    return m_End;
}

bool SoundStream::Settled() {
    std::lock_guard<std::mutex> guard(m_Lock);
    return !m_SeekPending && (m_Finish != UINT64_MAX || m_Capacity - (m_End - m_Begin) < m_BlockFrames);
}

std::unique_lock<std::mutex> SoundStream::Lock(View& view) {
    std::unique_lock<std::mutex> guard(m_Lock);
    view = {m_Ring.data(), m_Capacity, m_Begin, m_End, m_Finish};
    return guard;
}

double SoundStream::SoundFrameAt(double timeline) {
    while (m_Segments.size() > 1 && static_cast<double>(m_Segments[1].timeline) <= timeline) {
        m_Segments.pop_front();
    }
    if (m_Segments.empty() || static_cast<double>(m_Segments.front().timeline) > timeline) {
        return m_SeekFrame;
    }
    return m_Segments.front().frame + (timeline - static_cast<double>(m_Segments.front().timeline));
}

void SoundStream::Release(uint64_t before) { m_Begin = std::max(m_Begin, std::min(before, m_End)); }

}  // namespace FMOD
