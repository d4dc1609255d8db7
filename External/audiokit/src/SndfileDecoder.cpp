#include "SndfileDecoder.h"

#include "VorbisHeaderCheck.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace FMOD {

namespace {

struct MemoryFile {
    const unsigned char* data;
    sf_count_t size;
    sf_count_t position;
};

sf_count_t FileLength(void* user) { return static_cast<MemoryFile*>(user)->size; }

sf_count_t FileSeek(sf_count_t offset, int whence, void* user) {
    MemoryFile* file = static_cast<MemoryFile*>(user);
    sf_count_t base = whence == SEEK_CUR ? file->position : (whence == SEEK_END ? file->size : 0);
    sf_count_t target = base + offset;
    if (target < 0 || target > file->size) {
        return -1;
    }
    file->position = target;
    return target;
}

sf_count_t FileRead(void* buffer, sf_count_t count, void* user) {
    MemoryFile* file = static_cast<MemoryFile*>(user);
    sf_count_t available = std::max<sf_count_t>(0, std::min(count, file->size - file->position));
    if (available > 0) {
        std::memcpy(buffer, file->data + file->position, static_cast<size_t>(available));
    }
    file->position += available;
    return available;
}

sf_count_t FileWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t FileTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

FMOD_SOUND_TYPE TypeOf(int format) {
    switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
        return FMOD_SOUND_TYPE_WAV;
    case SF_FORMAT_OGG:
        return FMOD_SOUND_TYPE_OGGVORBIS;
    case SF_FORMAT_MPEG:
        return FMOD_SOUND_TYPE_MPEG;
    case SF_FORMAT_AIFF:
        return FMOD_SOUND_TYPE_AIFF;
    case SF_FORMAT_FLAC:
        return FMOD_SOUND_TYPE_FLAC;
    default:
        return FMOD_SOUND_TYPE_UNKNOWN;
    }
}

// Compressed encodings decode to 16-bit, as the kit reports them.
FMOD_SOUND_FORMAT FormatOf(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return FMOD_SOUND_FORMAT_PCM8;
    case SF_FORMAT_PCM_24:
        return FMOD_SOUND_FORMAT_PCM24;
    case SF_FORMAT_PCM_32:
        return FMOD_SOUND_FORMAT_PCM32;
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
        return FMOD_SOUND_FORMAT_PCMFLOAT;
    default:
        return FMOD_SOUND_FORMAT_PCM16;
    }
}

constexpr sf_count_t kMaximumFrames = sf_count_t(1) << 30;

bool Readable(const SF_INFO& info) {
    return info.channels > 0 && info.channels <= 16 && info.samplerate > 0 && info.frames >= 0 &&
           info.frames < kMaximumFrames / info.channels;
}

SNDFILE* OpenMemoryFile(MemoryFile& file, SF_VIRTUAL_IO& io, SF_INFO& info) {
    if (HasBrokenVorbisHeaders(file.data, static_cast<size_t>(file.size))) {
        return nullptr;
    }
    return sf_open_virtual(&io, SFM_READ, &info, &file);
}

class ContainerStream : public StreamDecoder {
public:
    explicit ContainerStream(std::vector<unsigned char>& bytes) {
        m_Bytes.swap(bytes);
        m_File = {m_Bytes.data(), static_cast<sf_count_t>(m_Bytes.size()), 0};
        m_Sound = OpenMemoryFile(m_File, m_IO, m_Info);
        if (m_Sound != nullptr && !Readable(m_Info)) {
            sf_close(m_Sound);
            m_Sound = nullptr;
        }
        if (m_Sound == nullptr) {
            bytes.swap(m_Bytes);
        }
    }
    ~ContainerStream() override {
        if (m_Sound != nullptr) {
            sf_close(m_Sound);
        }
    }
    bool IsOpen() const { return m_Sound != nullptr; }
    const SF_INFO& Info() const { return m_Info; }

    unsigned int Read(float* out, unsigned int frames) override {
        sf_count_t read = sf_readf_float(m_Sound, out, frames);
        return read > 0 ? static_cast<unsigned int>(read) : 0;
    }
    // A frame past what the file really holds (its length was an estimate) is its end.
    bool Seek(unsigned int frame) override {
        if (sf_seek(m_Sound, frame, SEEK_SET) >= 0) {
            return true;
        }
        sf_seek(m_Sound, 0, SEEK_END);
        return false;
    }

private:
    std::vector<unsigned char> m_Bytes;
    MemoryFile m_File = {nullptr, 0, 0};
    SF_VIRTUAL_IO m_IO = {FileLength, FileSeek, FileRead, FileWrite, FileTell};
    SF_INFO m_Info = {};
    SNDFILE* m_Sound = nullptr;
};

}  // namespace

std::unique_ptr<StreamDecoder> OpenContainerStream(std::vector<unsigned char>& bytes, StreamFacts& facts) {
    std::unique_ptr<ContainerStream> stream(new ContainerStream(bytes));
    if (!stream->IsOpen()) {
        return nullptr;
    }
    const SF_INFO& info = stream->Info();
    facts.type = TypeOf(info.format);
    facts.format = FormatOf(info.format);
    facts.channels = info.channels;
    facts.frequency = info.samplerate;
    facts.frames = static_cast<unsigned int>(info.frames);
    return std::unique_ptr<StreamDecoder>(stream.release());
}

bool DecodeContainer(const unsigned char* data, size_t size, DecodedSound& out) {
    MemoryFile file = {data, static_cast<sf_count_t>(size), 0};
    SF_VIRTUAL_IO io = {FileLength, FileSeek, FileRead, FileWrite, FileTell};
    SF_INFO info = {};
    SNDFILE* sound = OpenMemoryFile(file, io, info);
    if (sound == nullptr) {
        return false;
    }
    bool readable = Readable(info);
    if (readable) {
        out.type = TypeOf(info.format);
        out.format = FormatOf(info.format);
        out.channels = info.channels;
        out.frequency = info.samplerate;
        // Frame counts of compressed streams are estimates: read until the end instead.
        std::vector<float> block(4096 * static_cast<size_t>(info.channels));
        out.samples.clear();
        sf_count_t frames = 0;
        while ((frames = sf_readf_float(sound, block.data(), 4096)) > 0) {
            out.samples.insert(out.samples.end(), block.begin(), block.begin() + frames * info.channels);
            if (static_cast<sf_count_t>(out.samples.size()) > kMaximumFrames) {
                readable = false;
                break;
            }
        }
    }
    sf_close(sound);
    return readable;
}

}  // namespace FMOD
