/*
 * Turns a download, script callbacks, a region of a file or bytes in memory into an FMOD sound and
 * hands out channels that play it. LoadSound and Init drop the old sounds, make a new one through
 * CreateSound and keep it in m_Sound; streams can also be listed in m_StreamInstances, so that
 * overlapping playbacks each have a sound. FMOD calls back into the clip for download bytes and
 * script samples, partly on its own thread. Sounds dropped inside a script sample callback wait in
 * a shared list until ReleaseDeferredSounds runs.
 */
#include "Runtime/Audio/AudioClip.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/StringUtility.h"
#include "Runtime/Utilities/LogAssert.h"

#include <fmod_errors.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

IMPLEMENT_OBJECT_SERIALIZE(AudioClip)

namespace {

const char* const kReportFile = "Runtime/Audio/AudioClip";
const char* const kConversionReportFile = "Runtime/Audio/Utilities/Conversion";

// Stores the low byte first whatever the machine's own byte order is: 44100 (0xAC44) becomes 0x44,
// 0xAC. The vector must already reach past the last byte written.
void PutLE16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutLE32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// Puts a little-endian sample of 1 to 4 bytes together and extends its sign by shifting it to the
// top of the word and back. The three bytes 00 00 80 give 0x800000, shifted up 0x80000000, and
// shifted back -8388608.
int32_t ReadSigned(const uint8_t* at, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= static_cast<uint32_t>(at[i]) << (8 * i);
    }
    int shift = 32 - 8 * bytes;
    return static_cast<int32_t>(value << shift) >> shift;
}

// Samples of a locked part into floats; false for a format without a conversion.
bool ToFloats(const uint8_t* bytes, unsigned int length, int format, float* out, size_t room) {
    // Indexed by the format number, which for formats 1 to 4 is also the sample's size in bytes.
    // Each factor maps the lowest integer to -1, so the 24-bit value -8388608 becomes -1.0.
    static const float kScales[] = {0.0f, 1.0f / 128.0f, 1.0f / 32768.0f, 1.0f / 8388608.0f, 1.0f / 2147483648.0f};
    if (format == 5) {
        size_t count = std::min<size_t>(length / 4, room);
        std::memcpy(out, bytes, count * 4);
        return true;
    }
    if (format < 1 || format > 4) {
        LogDebugMessage("Conversion from this format NOT supported", 0, kConversionReportFile, 277, kError);
        return false;
    }
    // A trailing partial sample is dropped, and room keeps a long block from running past the
    // caller's array.
    size_t count = std::min<size_t>(length / static_cast<unsigned int>(format), room);
    for (size_t i = 0; i < count; ++i) {
        out[i] = static_cast<float>(ReadSigned(bytes + i * format, format)) * kScales[format];
    }
    return true;
}

// The way back from ToFloats, written low byte first: 0.5 in format 2 becomes 16384 (0x4000) and
// is stored as 00 40. The caller makes sure that the block holds count samples.
void FromFloats(const float* in, size_t count, int format, uint8_t* bytes) {
    for (size_t i = 0; i < count; ++i) {
        switch (format) {
        case 1:
            bytes[i] = static_cast<uint8_t>(static_cast<int8_t>(in[i] * 128.0f));
            break;
        case 2: {
            uint16_t value = static_cast<uint16_t>(static_cast<int16_t>(in[i] * 32768.0f));
            bytes[2 * i] = static_cast<uint8_t>(value);
            bytes[2 * i + 1] = static_cast<uint8_t>(value >> 8);
            break;
        }
        case 4: {
            uint32_t value = static_cast<uint32_t>(static_cast<int32_t>(static_cast<double>(in[i]) * 2147483648.0));
            for (int b = 0; b < 4; ++b) {
                bytes[4 * i + b] = static_cast<uint8_t>(value >> (8 * b));
            }
            break;
        }
        case 5:
            std::memcpy(bytes + 4 * i, &in[i], 4);
            break;
        default:
            // 24-bit samples are not written.
            break;
        }
    }
}

// Where a kit file callback is in a download's bytes; the size is an estimate of the whole.
struct DownloadFileHandle {
    // Borrowed, not retained: the clip's own reference keeps the download alive while FMOD has the
    // file open.
    WWW* download;
    // Offset of the next byte to read, moved on by reads and set by seeks.
    unsigned int position;
    unsigned int size;
};

const unsigned int kDownloadDecodeBuffer = 16384;
const FMOD_MODE kIgnoreTags = 0x02000000;

// Zero stands for a format whose samples have no known size; SetData then leaves the locked block
// alone and no division by zero can happen.
int BytesPerSample(int format) { return format >= 1 && format <= 4 ? format : (format == 5 ? 4 : 0); }

}  // namespace

AudioClip::AudioClip(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_Frequency(0),
      m_Type(0),
      m_Format(0),
      m_Channels(0),
      m_3D(true),
      m_UseHardware(false),
      m_BitsPerSample(0),
      m_Stream(kDecompressOnLoad),
      m_StreamFileOffset(0),
      m_StreamFileSize(0),
      m_Sound(nullptr),
      m_LoadState(3),
      m_Download(nullptr),
      m_DownloadMade(false),
      m_PlayWhileDownloading(false),
      m_ScriptMade(false),
      m_ScriptSampleCount(0),
      m_ScriptStreams(true),
      m_Domain(nullptr),
      m_ReaderMethod(nullptr),
      m_SetPositionMethod(nullptr) {}

// The sounds go first because FMOD may read the download through the file callbacks for as long as
// a sound on it exists.
AudioClip::~AudioClip() {
    ReleaseSounds();
    if (m_Download != nullptr) {
        m_Download->Release();
    }
}

void AudioClip::RegisterClass() { RegisterClassOf<AudioClip>(NamedObject::GetClassIDStatic(), "AudioClip", false); }

// Reading a clip from disk makes its sound here, which ReloadSound counts on when it checks
// m_Sound after the read.
void AudioClip::WakeAfterLoad(int mode) {
    NamedObject::WakeAfterLoad(mode);
    if ((mode & 0x2) == 0) {
        LoadSound();
    }
}

// The sources are tested in the same order as in CreateSound, so that the flags fit the source
// used there. Whether FMOD_CREATESTREAM is among them also decides if CreateSound may give up the
// stored bytes.
FMOD_MODE AudioClip::GetCreationMode() const {
    FMOD_MODE mode = FMOD_3D_CUSTOMROLLOFF | FMOD_LOOP_NORMAL | (m_3D ? FMOD_3D : FMOD_2D) | FMOD_SOFTWARE;
    if (m_DownloadMade && m_Download != nullptr) {
        return mode | FMOD_CREATESTREAM;
    }
    if (m_ScriptMade) {
        return mode | FMOD_OPENUSER | (m_ScriptStreams ? FMOD_MODE(FMOD_CREATESTREAM) : FMOD_MODE(0));
    }
    if (!m_StreamFilePath.empty()) {
        return mode | FMOD_CREATESTREAM;
    }
    if (m_Stream != kCompressedInMemory) {
        return mode | FMOD_OPENMEMORY;
    }
    // The listed types are kept in memory as compressed samples. Any other type is streamed from
    // the stored bytes instead.
    switch (m_Type) {
    case 1:
    case 8:
    case 9:
    case 11:
    case 12:
    case 16:
    case 19:
    case 20:
    case 21:
        return mode | FMOD_OPENMEMORY | FMOD_CREATECOMPRESSEDSAMPLE;
    default:
        return mode | FMOD_OPENMEMORY | FMOD_CREATESTREAM;
    }
}

// Returns null while a download that must be complete is still running. The caller treats that as
// a failed load, and IsReadyToPlay tries again later.
FMOD::Sound* AudioClip::CreateDownloadSound(AudioManager& manager) {
    // Without play-while-downloading the whole file is needed first.
    if (!m_PlayWhileDownloading && m_Download->GetProgress() != 1.0f) {
        return nullptr;
    }
    FMOD_MODE mode = FMOD_SOFTWARE | (m_PlayWhileDownloading ? FMOD_CREATESTREAM : FMOD_CREATESAMPLE) |
                     (m_3D ? FMOD_3D : FMOD_2D) | FMOD_3D_CUSTOMROLLOFF | FMOD_LOOP_NORMAL;
    mode |= m_Type == FMOD_SOUND_TYPE_MPEG ? FMOD_MPEGSEARCH : kIgnoreTags;
    if (m_Type == FMOD_SOUND_TYPE_RAW) {
        mode |= FMOD_OPENRAW;
    }
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.decodebuffersize = kDownloadDecodeBuffer;
    info.format = m_Format;
    info.defaultfrequency = m_Frequency;
    info.numchannels = m_Channels;
    info.suggestedsoundtype = m_Type;
    // The file callbacks get back to the clip through this pointer. FMOD does not open the URL
    // itself, since the four callbacks below supply the bytes.
    info.userdata = this;
    info.useropen = DownloadFileOpen;
    info.userclose = DownloadFileClose;
    info.userread = DownloadFileRead;
    info.userseek = DownloadFileSeek;
    return manager.CreateFMODSound(m_Download->GetUrl().c_str(), mode, &info);
}

namespace {

// Set while a script-made clip's PCM callback runs on this thread. The kit's stream thread
// holds its stream list then: making or releasing a sound from there would wait on itself.
thread_local int tPCMCallbackDepth = 0;

// The destructor lowers the count on each way out of a callback, early returns included. It is a
// count and not a flag, so an inner scope that ends does not clear the mark of an outer one.
struct PCMCallbackScope {
    PCMCallbackScope() { ++tPCMCallbackDepth; }
    ~PCMCallbackScope() { --tPCMCallbackDepth; }
};

std::mutex& DeferredSoundsLock() {
    static std::mutex lock;
    return lock;
}

std::vector<FMOD::Sound*>& DeferredSounds() {
    static std::vector<FMOD::Sound*> sounds;
    return sounds;
}

}  // namespace

bool AudioClip::IsInsidePCMCallback() { return tPCMCallbackDepth > 0; }

// Takes the whole list in one swap and releases the sounds after the lock is gone, so a callback
// thread that wants to add a sound does not wait for FMOD. It must not be called from inside a PCM
// callback.
void AudioClip::ReleaseDeferredSounds() {
    std::vector<FMOD::Sound*> sounds;
    {
        std::lock_guard<std::mutex> guard(DeferredSoundsLock());
        sounds.swap(DeferredSounds());
    }
    for (FMOD::Sound* sound : sounds) sound->release();
}

// Releases at once, or parks the sound when a PCM callback is running on this thread. Either way
// the caller has given up the sound and must drop its pointer.
void AudioClip::ReleaseSound(FMOD::Sound* sound) {
    if (!IsInsidePCMCallback()) {
        sound->release();
        return;
    }
    // No callback may reach this clip any more; the main thread releases the sound.
    sound->setUserData(nullptr);
    std::lock_guard<std::mutex> guard(DeferredSoundsLock());
    DeferredSounds().push_back(sound);
}

// Makes a new sound without storing it, so the caller owns the result and has to keep it in
// m_Sound or in the list of stream instances. The sources are tried in a fixed order: download,
// script, file region, stored bytes. Null means that there is no manager, no data yet or no
// permission to make one here.
FMOD::Sound* AudioClip::CreateSound() {
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr) {
        return nullptr;
    }
    if (IsInsidePCMCallback()) {
        ErrorStringObject("An audio clip cannot make its sound inside a PCM reader or set-position callback", this);
        return nullptr;
    }
    if (m_DownloadMade && m_Download != nullptr) {
        return CreateDownloadSound(*manager);
    }
    FMOD_MODE mode = GetCreationMode();
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.suggestedsoundtype = m_Type;
    info.format = m_Format;
    info.defaultfrequency = m_Frequency;
    info.numchannels = m_Channels;
    info.userdata = this;
    if (m_ScriptMade) {
        // Counted in bytes, with 4 for each float sample: 2 channels of 44100 frames give 352800.
        info.length = static_cast<unsigned int>(m_Channels) * static_cast<unsigned int>(m_ScriptSampleCount) * 4u;
        info.pcmreadcallback = PCMReadCallback;
        info.pcmsetposcallback = PCMSetPositionCallback;
        return manager->CreateFMODSound(GetName(), mode, &info);
    }
    // A file region wins over stored bytes. FMOD opens the file itself and reads only the given
    // stretch of it.
    if (!m_StreamFilePath.empty()) {
        info.length = static_cast<unsigned int>(m_StreamFileSize);
        info.fileoffset = static_cast<unsigned int>(m_StreamFileOffset);
        return manager->CreateFMODSound(m_StreamFilePath.c_str(), mode, &info);
    }
    // Also the case for a clip whose bytes were given up after an earlier load; ReloadSound reads
    // them from disk again.
    if (m_AudioData.empty()) {
        return nullptr;
    }
    info.length = static_cast<unsigned int>(m_AudioData.size());
    FMOD::Sound* sound = manager->CreateFMODSound(reinterpret_cast<const char*>(m_AudioData.data()), mode, &info);
    // A stream keeps its bytes because CreateChannel may need another sound made from them. The
    // swap with an empty vector frees the memory, which clear() would not promise.
    if (sound != nullptr && !(mode & FMOD_CREATESTREAM)) {
        // The kit keeps its own copy.
        std::vector<uint8_t>().swap(m_AudioData);
    }
    return sound;
}

// Replaces the current sounds with a fresh one and then reads the clip's properties back from it.
// The old sounds are gone even when the new one cannot be made; m_Sound is null then and the load
// state stays as it was.
bool AudioClip::LoadSound() {
    ReleaseSounds();
    FMOD::Sound* sound = CreateSound();
    if (sound == nullptr) {
        return false;
    }
    m_Sound = sound;
    m_LoadState = 0;
    // The first stream is listed with no channel, so the first playback can take it. A clip that
    // plays while downloading stays out of the list, because CreateChannel releases and replaces
    // its m_Sound for each playback and an entry would be left with a dead pointer.
    if (IsStream() && !m_UseHardware && !m_PlayWhileDownloading) {
        m_StreamInstances.push_back({sound, nullptr});
    }
    FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_NONE;
    sound->getFormat(&type, &format, &m_Channels, &m_BitsPerSample);
    // A type or format that was set beforehand is kept, and FMOD's answer fills in only a 0.
    // Channels, bits, frequency and the 3D flag are taken from the sound in any case.
    m_Type = m_Type == 0 ? type : m_Type;
    m_Format = m_Format == 0 ? format : m_Format;
    float frequency = 0.0f;
    sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
    m_Frequency = static_cast<int>(frequency);
    FMOD_MODE mode = 0;
    sound->getMode(&mode);
    m_3D = (mode & FMOD_3D) != 0;
    return true;
}

// Makes the sound again, reading the clip from disk first if its bytes were given up. If that read
// already produced a sound, a second LoadSound would only release it and find the bytes gone.
bool AudioClip::ReloadSound() {
    // Script-made, download and file-region clips make their sounds without stored data, and
    // a clip made at run time has no file to read.
    const bool needsData = !m_ScriptMade && !m_DownloadMade && m_StreamFilePath.empty();
    if (m_AudioData.empty() && needsData && IsPersistent()) {
        PersistentManager* persistent = GetPersistentManager();
        // The read's after-load hook already made the sound (and gave the data to the kit).
        if (persistent != nullptr && persistent->ReloadFromDisk(this) && m_Sound != nullptr) {
            return true;
        }
    }
    return LoadSound();
}

// With entries in the list, the sounds are released through them. m_Sound is then usually the same
// sound as one of the entries, so releasing it separately as well would release it twice. Each
// channel is stopped before its sound goes.
void AudioClip::ReleaseSounds() {
    if (m_StreamInstances.empty()) {
        if (m_Sound != nullptr) {
            ReleaseSound(m_Sound);
        }
    } else {
        for (StreamInstance& instance : m_StreamInstances) {
            if (instance.channel != nullptr) {
                instance.channel->stop();
            }
            ReleaseSound(instance.sound);
        }
        m_StreamInstances.clear();
    }
    m_Sound = nullptr;
}

// Only a clip with a download can be unready. While no sound has been made from it, each call
// tries a load, so polling this is what starts a clip once enough data has arrived. True for a
// clip without a download does not mean that it has a sound.
bool AudioClip::IsReadyToPlay() {
    if (m_Download == nullptr || m_LoadState == 0) {
        return true;
    }
    if (!LoadSound()) {
        m_LoadState = 3;
        return false;
    }
    return true;
}

// Uses the text after the last dot, in lower case, so "track.OGG" counts as ogg. In
// "music.v2/track" the last dot comes before the last slash and belongs to a folder, so the result
// is 0, as it is for an extension that is not in the table.
int AudioClip::AudioTypeFromURL(const std::string& url) {
    const size_t dot = url.rfind('.');
    const size_t slash = url.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return 0;
    }
    const std::string extension = ToLower(url.substr(dot + 1));
    static const std::pair<const char*, int> kTypes[] = {{"ogg", FMOD_SOUND_TYPE_OGGVORBIS}, {"wav", FMOD_SOUND_TYPE_WAV},
                                                          {"it", FMOD_SOUND_TYPE_IT},         {"xm", FMOD_SOUND_TYPE_XM},
                                                          {"s3m", FMOD_SOUND_TYPE_S3M},       {"mod", FMOD_SOUND_TYPE_MOD}};
    for (const auto& known : kTypes) {
        if (extension == known.first) {
            return known.second;
        }
    }
    return 0;
}

// An explicit type wins over the one guessed from the URL. A missing download or unknown type
// returns false before the clip is touched.
bool AudioClip::InitFromDownload(WWW* download, bool stream, int type) {
    if (download == nullptr) {
        return false;
    }
    const std::string url = download->GetUrl();
    if (type == 0) {
        type = AudioTypeFromURL(url);
    }
    if (type == 0) {
        LogDebugMessage(FormatString("Unable to determine the audio type from the URL (%s) . Please specify the type.",
                                     url.c_str()),
                        0, kReportFile, 107, kError, GetInstanceID());
        return false;
    }
    if (m_Download != nullptr) {
        m_Download->Release();
    }
    m_Download = download;
    m_Download->Retain();
    m_DownloadMade = true;
    m_PlayWhileDownloading = stream;
    m_Type = type;
    // The result is ignored on purpose of the return value's meaning: true says that the download
    // was taken on, and a sound that cannot be made yet is left to IsReadyToPlay.
    LoadSound();
    return true;
}

// Copies the bytes, so the caller may free its own afterwards. A null pointer or a size of 0 or
// less leaves no bytes, and the load then fails unless the clip has another source.
bool AudioClip::InitFromData(const uint8_t* data, int size, bool is3D, bool hardware, int loadType, bool downloadMade,
                             int type, int format) {
    m_3D = is3D;
    m_UseHardware = hardware;
    m_Stream = loadType;
    m_DownloadMade = downloadMade;
    m_Type = type;
    m_Format = format;
    m_AudioData.assign(data, data + (data != nullptr && size > 0 ? size : 0));
    return LoadSound();
}

// Starts a read of the download and allocates the handle that DownloadFileClose deletes. With no
// bytes received it reports not ready and makes no handle. The lock is held from the size to the
// progress, so both describe the same moment.
FMOD_RESULT AudioClip::DownloadFileOpen(const char*, int, unsigned int* fileSize, void** handle, void** userData) {
    AudioClip* clip = userData != nullptr ? static_cast<AudioClip*>(*userData) : nullptr;
    WWW* download = clip != nullptr ? clip->m_Download : nullptr;
    if (download == nullptr || fileSize == nullptr || handle == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    download->LockPartialData();
    const size_t received = download->GetPartialSize();
    if (received == 0) {
        download->UnlockPartialData();
        return FMOD_ERR_NOTREADY;
    }
    // The full size is estimated from the progress; while that is still 0, from what is here.
    const float progress = download->GetProgress();
    // 1000 bytes received at a progress of 0.25 give an estimate of 4000. A progress of 0 would
    // divide by zero, so the 1000 bytes are taken as the size.
    const double estimate = progress > 0.0f ? static_cast<double>(received) / progress : static_cast<double>(received);
    // A double too large for an unsigned int has no defined conversion, so the estimate is capped
    // first.
    const unsigned int size = estimate >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<unsigned int>(estimate);
    *handle = new DownloadFileHandle{download, 0, size};
    *fileSize = size;
    download->UnlockPartialData();
    return FMOD_OK;
}

FMOD_RESULT AudioClip::DownloadFileClose(void* handle, void*) {
    if (handle == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    delete static_cast<DownloadFileHandle*>(handle);
    return FMOD_OK;
}

// Copies what has arrived from the current position on and advances by that amount. A request for
// 4096 bytes at position 8000 with 10000 received delivers 2000 and returns end of file, which
// FMOD gets for any short read, even if the download is still running.
FMOD_RESULT AudioClip::DownloadFileRead(void* handle, void* buffer, unsigned int size, unsigned int* read, void*) {
    DownloadFileHandle* file = static_cast<DownloadFileHandle*>(handle);
    if (file == nullptr || file->download == nullptr || read == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *read = 0;
    file->download->LockPartialData();
    const size_t received = file->download->GetPartialSize();
    // A seek is checked against the estimated size and can land beyond the bytes received. The
    // subtraction below would wrap around in that case.
    if (received < file->position) {
        file->download->UnlockPartialData();
        return FMOD_ERR_NOTREADY;
    }
    const unsigned int count = static_cast<unsigned int>(std::min<size_t>(received - file->position, size));
    if (count > 0) {
        std::memcpy(buffer, file->download->GetPartialData() + file->position, count);
    }
    file->position += count;
    *read = count;
    file->download->UnlockPartialData();
    return count < size ? FMOD_ERR_FILE_EOF : FMOD_OK;
}

// A clip that plays while downloading refuses each seek, and other clips accept positions up to
// and including the estimated size. Nothing is read here; the next read starts from the new
// position.
FMOD_RESULT AudioClip::DownloadFileSeek(void* handle, unsigned int position, void* userData) {
    DownloadFileHandle* file = static_cast<DownloadFileHandle*>(handle);
    AudioClip* clip = static_cast<AudioClip*>(userData);
    if (file == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    if ((clip != nullptr && clip->m_PlayWhileDownloading) || position > file->size) {
        return FMOD_ERR_FILE_COULDNOTSEEK;
    }
    file->position = position;
    return FMOD_OK;
}

// Turns the clip into one whose samples come from a script, always as 32-bit floats. Stored bytes
// and the file path are dropped, and the script fields are set before CreateSound because it reads
// them. The result is true even if no sound could be made, so callers cannot take it as proof of
// one.
bool AudioClip::Init(const std::string& name, int sampleCount, int channels, int frequency, bool is3D, bool stream) {
    ReleaseSounds();
    std::vector<uint8_t>().swap(m_AudioData);
    m_StreamFilePath.clear();
    m_ScriptMade = true;
    m_ScriptSampleCount = sampleCount;
    m_Frequency = frequency;
    m_Channels = channels;
    m_3D = is3D;
    m_ScriptStreams = stream;
    m_Format = FMOD_SOUND_FORMAT_PCMFLOAT;
    m_BitsPerSample = 32;
    SetName(name.c_str());
    m_Domain = mono_domain_get();
    MonoObject* instance = GetScriptingObject(this);
    MonoClass* klass = instance != nullptr ? mono_object_get_class(instance) : nullptr;
    // Both methods are looked up before CreateSound, since FMOD can ask for samples while the
    // sound is being made. A method that is not found stays null, and its callback then does
    // nothing.
    m_ReaderMethod = klass != nullptr ? mono_class_get_method_from_name(klass, "InvokePCMReaderCallback_Internal", 1)
                                      : nullptr;
    m_SetPositionMethod =
        klass != nullptr ? mono_class_get_method_from_name(klass, "InvokePCMSetPositionCallback_Internal", 1) : nullptr;
    m_Sound = CreateSound();
    if (m_Sound != nullptr) {
        m_LoadState = 0;
        if (IsStream()) {
            m_StreamInstances.push_back({m_Sound, nullptr});
        }
    }
    KeepAcrossLevelLoadsIfPlaying(this);
    return true;
}

namespace {

// Null for a sound without a clip, which includes one parked by ReleaseSound, whose user data was
// cleared. The callbacks then return without touching a clip.
AudioClip* ClipOfSound(FMOD_SOUND* sound) {
    void* userData = nullptr;
    if (sound == nullptr || reinterpret_cast<FMOD::Sound*>(sound)->getUserData(&userData) != FMOD_OK) {
        return nullptr;
    }
    return static_cast<AudioClip*>(userData);
}

}  // namespace

// Fills FMOD's block with samples from the script's reader. The script writes into a shared
// managed array, which is copied to the block under the same lock, before another clip can reuse
// it. Each way out returns FMOD_OK, so a missing method or a script error does not stop the sound.
FMOD_RESULT AudioClip::PCMReadCallback(FMOD_SOUND* sound, void* data, unsigned int length) {
    AudioClip* clip = ClipOfSound(sound);
    if (clip == nullptr || clip->m_ReaderMethod == nullptr || data == nullptr) {
        return FMOD_OK;
    }
    // Marks the thread before any script code runs, so that a script which makes or drops a clip
    // sound in the callback is caught by CreateSound and ReleaseSound.
    PCMCallbackScope scope;
    // Managed code may only run on a thread that Mono knows, and FMOD's stream thread is not one
    // of Mono's own.
    ScopedThreadAttach attach(clip->m_Domain);
    // The reader buffer is shared: a streamed clip reads on the kit's stream thread while
    // another clip is made on the main thread.
    static std::mutex readerLock;
    std::lock_guard<std::mutex> guard(readerLock);
    AudioManager* manager = GetAudioManagerPtr();
    ScriptSampleBuffers* buffers = manager != nullptr ? manager->GetScriptSampleBuffers() : nullptr;
    MonoObject* instance = static_cast<MonoObject*>(clip->GetCachedScriptingObject());
    MonoArray* array =
        attach.attached() && buffers != nullptr ? buffers->GetReaderBuffer(static_cast<int>(length / 4)) : nullptr;
    if (array == nullptr || instance == nullptr) {
        return FMOD_OK;
    }
    void* arguments[1] = {array};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(clip->m_ReaderMethod, instance, arguments, &exception);
    if (exception != nullptr) {
        // The kit's block stays as it was.
        LogManagedException(exception, clip->GetInstanceID());
    } else {
        // Copies whole floats only: a length of 4098 bytes asks the script for 1024 samples and
        // copies 4096 bytes.
        std::memcpy(data, mono_array_addr(array, float, 0), length / 4 * 4);
    }
    return FMOD_OK;
}

// Tells the script where reading goes on after a seek or a loop. As in the read callback, an
// exception is logked and FMOD still gets FMOD_OK.
FMOD_RESULT AudioClip::PCMSetPositionCallback(FMOD_SOUND* sound, int, unsigned int position, FMOD_TIMEUNIT) {
    AudioClip* clip = ClipOfSound(sound);
    if (clip == nullptr || clip->m_SetPositionMethod == nullptr) {
        return FMOD_OK;
    }
    PCMCallbackScope scope;
    ScopedThreadAttach attach(clip->m_Domain);
    MonoObject* instance = static_cast<MonoObject*>(clip->GetCachedScriptingObject());
    if (!attach.attached() || instance == nullptr) {
        return FMOD_OK;
    }
    int samples = static_cast<int>(position);
    // Mono takes a value-type argument by address, so the local has to live until the invoke
    // returns.
    void* arguments[1] = {&samples};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(clip->m_SetPositionMethod, instance, arguments, &exception);
    if (exception != nullptr) {
        LogManagedException(exception, clip->GetInstanceID());
    }
    return FMOD_OK;
}

// Starts a playback in one of three ways: a download that plays while it arrives gets a new sound
// each time, a plain sample shares m_Sound between its channels, and a stream needs a sound that
// is not in use. Null means that there is no sound or that the manager gave no channel.
FMOD::Channel* AudioClip::CreateChannel() {
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr) {
        return nullptr;
    }
    FMOD::Channel* channel = nullptr;
    if (m_DownloadMade && m_Download != nullptr && m_PlayWhileDownloading) {
        // Each playback gets what has arrived by now.
        if (m_Sound != nullptr) {
            m_Sound->release();
        }
        m_Sound = CreateSound();
        channel = m_Sound != nullptr ? manager->PlaySound(m_Sound, true) : nullptr;
    } else if (m_Sound == nullptr) {
        return nullptr;
    } else if (!IsStream()) {
        channel = manager->PlaySound(m_Sound, true);
    } else {
        // FMOD can play a stream sound only once at a time, so the first entry that is neither
        // playing nor paused is used again. Both flags start as false, which makes an entry
        // without a channel count as free.
        for (StreamInstance& instance : m_StreamInstances) {
            bool playing = false;
            bool paused = false;
            if (instance.channel != nullptr) {
                instance.channel->isPlaying(&playing);
                instance.channel->getPaused(&paused);
            }
            if (!playing && !paused) {
                instance.channel = manager->PlaySound(instance.sound, true);
                channel = instance.channel;
                break;
            }
        }
        // Each entry is busy, so a further sound is made from the same source and listed. The list
        // grows to the largest number of simultaneous playbacks and shrinks only in ReleaseSounds.
        if (channel == nullptr) {
            FMOD::Sound* sound = CreateSound();
            if (sound == nullptr) {
                return nullptr;
            }
            channel = manager->PlaySound(sound, true);
            m_StreamInstances.push_back({sound, channel});
        }
    }
    if (channel != nullptr) {
        channel->setMode(m_3D ? FMOD_3D : FMOD_2D);
    }
    return channel;
}

// Converts frames to bytes and locks that range: 2 channels of 16 bits make 4 bytes a frame, so 50
// frames from offset 100 lock 200 bytes at 400. FMOD may return two parts, and after success the
// caller must unlock with the same pointers and lengths. m_Sound must not be null.
bool AudioClip::LockFrames(int frames, int offset, int failureLine, void** first, void** second,
                           unsigned int* firstLength, unsigned int* secondLength) {
    unsigned int frameBytes = static_cast<unsigned int>(m_Channels * m_BitsPerSample / 8);
    FMOD_RESULT result = m_Sound->lock(static_cast<unsigned int>(offset) * frameBytes,
                                       static_cast<unsigned int>(frames) * frameBytes, first, second, firstLength,
                                       secondLength);
    if (result != FMOD_OK) {
        LogDebugMessage(FMOD_ErrorString(result), 0, kReportFile, failureLine, kError, GetInstanceID());
        return false;
    }
    return true;
}

// The part after a wrap goes into the array at the first part's sample count, never past
// the array's end.
void AudioClip::GetData(float* data, int frames, int offset) {
    if (IsStream()) {
        LogDebugMessage("Cannot get data from streamed sample", 0, kReportFile, 362, kError, GetInstanceID());
        return;
    }
    if (m_Sound == nullptr || m_Channels <= 0 || frames <= 0 || offset < 0) {
        return;
    }
    void* first = nullptr;
    void* second = nullptr;
    unsigned int firstLength = 0;
    unsigned int secondLength = 0;
    if (!LockFrames(frames, offset, 393, &first, &second, &firstLength, &secondLength)) {
        return;
    }
    // Counted in samples over all channels, so data has to hold frames * channels floats.
    size_t room = static_cast<size_t>(frames) * m_Channels;
    int sampleBytes = BytesPerSample(m_Format);
    if (ToFloats(static_cast<const uint8_t*>(first), firstLength, m_Format, data, room) && second != nullptr &&
        sampleBytes > 0) {
        // If the first part has 120 bytes of 16-bit samples, it fills 60 floats and the second
        // part starts at index 60 with 60 less room.
        size_t placed = std::min<size_t>(firstLength / sampleBytes, room);
        ToFloats(static_cast<const uint8_t*>(second), secondLength, m_Format, data + placed, room - placed);
    }
    m_Sound->unlock(first, second, firstLength, secondLength);
}

// Writes frames * channels floats from data into the sound, in the sound's own format. Streams are
// refused because they have no complete sample buffer to lock.
void AudioClip::SetData(const float* data, int frames, int offset) {
    if (IsStream()) {
        LogDebugMessage("Cannot set data on streamed sample", 0, kReportFile, 312, kError, GetInstanceID());
        return;
    }
    if (m_Sound == nullptr || m_Channels <= 0 || frames <= 0 || offset < 0) {
        return;
    }
    void* first = nullptr;
    void* second = nullptr;
    unsigned int firstLength = 0;
    unsigned int secondLength = 0;
    if (!LockFrames(frames, offset, 338, &first, &second, &firstLength, &secondLength)) {
        return;
    }
    int sampleBytes = BytesPerSample(m_Format);
    size_t count = static_cast<size_t>(frames) * m_Channels;
    if (sampleBytes > 0) {
        // The second part goes on in data where the first one stopped, and neither count can run
        // past the samples that the caller passed.
        size_t firstCount = std::min<size_t>(firstLength / sampleBytes, count);
        FromFloats(data, firstCount, m_Format, static_cast<uint8_t*>(first));
        if (second != nullptr) {
            size_t secondCount = std::min<size_t>(secondLength / sampleBytes, count - firstCount);
            FromFloats(data + firstCount, secondCount, m_Format, static_cast<uint8_t*>(second));
        }
        // If 200 bytes are wanted and the two parts together hold 150, the warning reports 50
        // discarded. The part that fits has already been written.
        size_t wanted = count * static_cast<size_t>(sampleBytes);
        size_t locked = static_cast<size_t>(firstLength) + secondLength;
        if (locked < wanted) {
            char message[128];
            std::snprintf(message, sizeof(message), "Data too long to fit the audioclip. %i bytes discarded",
                          static_cast<int>(wanted - locked));
            LogDebugMessage(message, 0, kReportFile, 350, kWarning, GetInstanceID());
        }
    }
    m_Sound->unlock(first, second, firstLength, secondLength);
}

// A clip without a sound has length 0, as does one whose length FMOD cannot tell. FMOD's answer is
// in whole milliseconds, so 1500 becomes 1.5.
float AudioClip::GetLengthSeconds() const {
    unsigned int milliseconds = 0;
    if (m_Sound == nullptr || m_Sound->getLength(&milliseconds, FMOD_TIMEUNIT_MS) != FMOD_OK) {
        return 0.0f;
    }
    return static_cast<float>(milliseconds) / 1000.0f;
}

unsigned int AudioClip::GetSampleCount() const {
    unsigned int samples = 0;
    if (m_Sound == nullptr || m_Sound->getLength(&samples, FMOD_TIMEUNIT_PCM) != FMOD_OK) {
        return 0;
    }
    return samples;
}

// Adds up different things for each load type. The vector's capacity is used rather than its size,
// because that is what is allocated. For a clip streamed from disc it is FMOD's stream buffer
// setting, which belongs to the whole system and not to this clip.
int AudioClip::GetRuntimeMemorySize() const {
    unsigned int kit = 0;
    if (m_Sound != nullptr) {
        m_Sound->getMemoryInfo(0xFFFFFFFF, 0, &kit, nullptr);
    }
    int capacity = static_cast<int>(m_AudioData.capacity());
    switch (m_Stream) {
    case kDecompressOnLoad:
        return static_cast<int>(kit);
    case kCompressedInMemory:
        if (m_Type == 8 || m_Type == 21) {
            return capacity;
        }
        return m_Type == 13 ? static_cast<int>(kit) + capacity : static_cast<int>(kit);
    case kStreamFromDisc: {
        AudioManager* manager = GetAudioManagerPtr();
        unsigned int size = 0;
        if (manager != nullptr && manager->GetFMODSystem() != nullptr) {
            manager->GetFMODSystem()->getStreamBufferSize(&size, nullptr);
        }
        return static_cast<int>(size);
    }
    default:
        return 0;
    }
}

// Only stores the data and its description; a sound that already exists goes on unchanged until
// LoadSound replaces it.
void AudioClip::SetAudioData(const std::vector<uint8_t>& data, int type, int format, int loadType, bool is3D) {
    m_AudioData = data;
    m_Type = type;
    m_Format = format;
    m_Stream = loadType;
    m_3D = is3D;
}

// Like SetAudioData, this takes effect at the next load. From then on the file region is used even
// if the clip also holds bytes.
void AudioClip::SetStreamFile(const std::string& path, int offset, int size) {
    m_StreamFilePath = path;
    m_StreamFileOffset = offset;
    m_StreamFileSize = size;
}

// Reads the channel count from the first page of an Ogg Vorbis stream without decoding it. The
// page header with its single segment entry takes 28 bytes; the packet type, "vorbis" and a 4-byte
// version follow, which puts the channel count at byte 39. Anything else gives 0, including data
// too short to hold that byte.
int AudioClip::VorbisChannelCount(const std::vector<uint8_t>& data) {
    if (data.size() <= 39 || std::memcmp(data.data(), "OggS", 4) != 0 || data[4] != 0) {
        return 0;
    }
    uint8_t headerType = data[5];
    // The page must be marked as the start of a stream, and neither as a continued packet nor as
    // the last page.
    if ((headerType & 0x02) == 0 || (headerType & 0x05) != 0) {
        return 0;
    }
    // One lacing segment: the identification packet starts at 28.
    if (data[28] != 1 || std::memcmp(&data[29], "vorbis", 6) != 0) {
        return 0;
    }
    return data[39];
}

// Legacy 8-bit samples are signed; WAV's 8-bit samples are unsigned.
std::vector<uint8_t> AudioClip::WrapInWav(const std::vector<uint8_t>& pcm, int channels, int frequency, int bits) {
    // Bytes in one frame: 2 channels of 16 bits give 4, and at 44100 frames a second the byte rate
    // in the header is 176400.
    int blockAlign = channels * bits / 8;
    std::vector<uint8_t> wav(44 + pcm.size());
    std::memcpy(&wav[0], "RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes, so it is the 44-byte header less 8, plus
    // the samples.
    PutLE32(wav, 4, static_cast<uint32_t>(36 + pcm.size()));
    std::memcpy(&wav[8], "WAVEfmt ", 8);
    PutLE32(wav, 16, 16);
    PutLE16(wav, 20, 1);
    PutLE16(wav, 22, static_cast<uint32_t>(channels));
    PutLE32(wav, 24, static_cast<uint32_t>(frequency));
    PutLE32(wav, 28, static_cast<uint32_t>(frequency * blockAlign));
    PutLE16(wav, 32, static_cast<uint32_t>(blockAlign));
    PutLE16(wav, 34, static_cast<uint32_t>(bits));
    std::memcpy(&wav[36], "data", 4);
    PutLE32(wav, 40, static_cast<uint32_t>(pcm.size()));
    for (size_t i = 0; i < pcm.size(); ++i) {
        // Flipping the top bit moves signed values to the unsigned range: 0 becomes 128, -128
        // becomes 0 and 127 becomes 255. Wider samples are copied as they are and must already be
        // little-endian.
        wav[44 + i] = bits == 8 ? static_cast<uint8_t>(pcm[i] ^ 0x80) : pcm[i];
    }
    return wav;
}
