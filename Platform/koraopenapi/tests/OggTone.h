#pragma once

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace KoraTest {

// An Ogg Vorbis file of a mono sine tone with a little noise (so that it does not shrink to
// almost nothing), written by libsndfile into memory.
inline std::string oggTone(double seconds, int rate = 22050, double frequency = 440.0) {
    struct Memory {
        std::string bytes;
        sf_count_t position = 0;
    } memory;
    SF_VIRTUAL_IO io = {};
    io.get_filelen = [](void* user) { return static_cast<sf_count_t>(static_cast<Memory*>(user)->bytes.size()); };
    io.seek = [](sf_count_t offset, int whence, void* user) {
        Memory& data = *static_cast<Memory*>(user);
        sf_count_t base = whence == SEEK_CUR ? data.position : whence == SEEK_END ? data.bytes.size() : 0;
        data.position = std::max<sf_count_t>(0, base + offset);
        return data.position;
    };
    io.read = [](void* destination, sf_count_t count, void* user) {
        Memory& data = *static_cast<Memory*>(user);
        sf_count_t available = std::max<sf_count_t>(0, std::min<sf_count_t>(count, data.bytes.size() - data.position));
        std::memcpy(destination, data.bytes.data() + data.position, static_cast<size_t>(available));
        data.position += available;
        return available;
    };
    io.write = [](const void* source, sf_count_t count, void* user) {
        Memory& data = *static_cast<Memory*>(user);
        size_t end = static_cast<size_t>(data.position + count);
        if (data.bytes.size() < end) {
            data.bytes.resize(end);
        }
        std::memcpy(&data.bytes[static_cast<size_t>(data.position)], source, static_cast<size_t>(count));
        data.position += count;
        return count;
    };
    io.tell = [](void* user) { return static_cast<Memory*>(user)->position; };
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
    if (!file) {
        return std::string();
    }
    std::vector<float> samples(static_cast<size_t>(seconds * rate));
    unsigned int noise = 12345;
    for (size_t frame = 0; frame < samples.size(); ++frame) {
        noise = noise * 1103515245u + 12345u;
        float hiss = 0.05f * (static_cast<float>(noise >> 16 & 0x7FFF) / 16384.0f - 1.0f);
        samples[frame] = hiss + 0.25f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * frequency * frame / rate));
    }
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    return memory.bytes;
}

}  // namespace KoraTest
