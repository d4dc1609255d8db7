#include "TrackerDecoder.h"

#include <libopenmpt/libopenmpt.h>

#include <cstring>
#include <string>

namespace FMOD {

namespace {

constexpr size_t kMaximumSeconds = 600;
constexpr size_t kChunkFrames = 4096;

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

}  // namespace

bool DecodeTracker(const unsigned char* data, size_t size, int sampleRate, DecodedSound& out) {
    if (size == 0) {
        return false;
    }
    int error = 0;
    openmpt_module* module = openmpt_module_create_from_memory2(data, size, openmpt_log_func_silent, nullptr,
                                                                openmpt_error_func_ignore, nullptr, &error, nullptr,
                                                                nullptr);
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
        out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + static_cast<long>(rendered * 2));
        frames += rendered;
    }
    openmpt_module_destroy(module);
    return frames > 0;
}

}  // namespace FMOD
