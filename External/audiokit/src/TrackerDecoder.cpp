/*
 * Turns tracker modules held in memory into interleaved stereo floats through libopenmpt, either
 * whole or block by block. DecodeTracker renders in a loop into one growing buffer and destroys
 * the module itself. OpenTrackerStream fills in the facts first, then hands the open module to a
 * TrackerStream, which renders on demand and destroys it at its own end. Both paths share the
 * opening step, the type lookup and the limit in seconds.
 */
#include "TrackerDecoder.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace FMOD {

namespace {

constexpr size_t kMaximumSeconds = 600;
constexpr size_t kChunkFrames = 4096;

// The text from libopenmpt is copied before it is freed, as the comparisons come after that. A
// module of another type still plays and is reported as unknown.
FMOD_SOUND_TYPE TypeOfModule(openmpt_module* module) {
    const char* text = openmpt_module_get_metadata(module, "type");
    std::string type = text != nullptr ? text : "";
    openmpt_free_string(text);
    if (type == "it") {
        return FMOD_SOUND_TYPE_IT;
    }
    if (type == "s3m") {
        return FMOD_SOUND_TYPE_S3M;
    }
    if (type == "xm") {
        return FMOD_SOUND_TYPE_XM;
    }
    return type == "mod" ? FMOD_SOUND_TYPE_MOD : FMOD_SOUND_TYPE_UNKNOWN;
}

// Null for empty or unreadable data; otherwise the caller owns the module and must destroy it.
openmpt_module* OpenModule(const unsigned char* data, size_t size) {
    if (size == 0) {
        return nullptr;
    }
    int error = 0;
    return openmpt_module_create_from_memory2(data, size, openmpt_log_func_silent, nullptr, openmpt_error_func_ignore,
                                              nullptr, &error, nullptr, nullptr);
}

class TrackerStream : public StreamDecoder {
public:
    // A seek lands inside notes that started before it: they play on from there.
    TrackerStream(openmpt_module* module, int sampleRate)
        : m_Module(module), m_Rate(sampleRate), m_Limit(kMaximumSeconds * static_cast<size_t>(sampleRate)) {
        openmpt_module_ctl_set_boolean(m_Module, "seek.sync_samples", 1);
    }
    ~TrackerStream() override { openmpt_module_destroy(m_Module); }

    unsigned int Read(float* out, unsigned int frames) override {
        // The inner min keeps the unsigned subtraction from wrapping after a seek past the limit.
        // At 48000 Hz the limit is 28,800,000 frames: from position 28,799,000 a request for 4096
        // gives 1000, and from 30,000,000 it gives 0.
        size_t wanted = std::min<size_t>(frames, m_Limit - std::min(m_Limit, m_Position));
        size_t rendered = wanted > 0 ? openmpt_module_read_interleaved_float_stereo(m_Module, m_Rate, wanted, out) : 0;
        m_Position += rendered;
        return static_cast<unsigned int>(rendered);
    }
    bool Seek(unsigned int frame) override {
        openmpt_module_set_position_seconds(m_Module, static_cast<double>(frame) / m_Rate);
        m_Position = frame;
        return true;
    }

private:
    openmpt_module* m_Module;
    int m_Rate;
    size_t m_Limit;
    size_t m_Position = 0;
};

}  // namespace

std::unique_ptr<StreamDecoder> OpenTrackerStream(const std::vector<unsigned char>& bytes, int sampleRate,
                                                 StreamFacts& facts) {
    openmpt_module* module = OpenModule(bytes.data(), bytes.size());
    if (module == nullptr) {
        return nullptr;
    }
    facts.type = TypeOfModule(module);
    facts.format = FMOD_SOUND_FORMAT_PCM16;
    facts.channels = 2;
    facts.frequency = sampleRate;
    // The length is held between zero and the limit before the cast to unsigned: 90.5 seconds at
    // 48000 Hz become 4,344,000 frames.
    double seconds = std::min<double>(openmpt_module_get_duration_seconds(module), kMaximumSeconds);
    facts.frames = static_cast<unsigned int>(std::max(0.0, seconds) * sampleRate);
    return std::unique_ptr<StreamDecoder>(new TrackerStream(module, sampleRate));
}

bool DecodeTracker(const unsigned char* data, size_t size, int sampleRate, DecodedSound& out) {
    openmpt_module* module = OpenModule(data, size);
    if (module == nullptr) {
        return false;
    }
    out.type = TypeOfModule(module);
    out.format = FMOD_SOUND_FORMAT_PCM16;
    out.channels = 2;
    out.frequency = sampleRate;
    out.samples.clear();
    const size_t limit = kMaximumSeconds * static_cast<size_t>(sampleRate);
    size_t frames = 0;
    std::vector<float> chunk(kChunkFrames * 2);
    size_t rendered = 0;
    while (frames < limit &&
           (rendered = openmpt_module_read_interleaved_float_stereo(module, sampleRate, kChunkFrames, chunk.data())) > 0) {
        // Only the rendered part of the chunk is kept, two floats a frame: 1000 frames add 2000
        // floats.
        out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + static_cast<long>(rendered * 2));
        frames += rendered;
    }
    openmpt_module_destroy(module);
    return frames > 0;
}

}  // namespace FMOD
