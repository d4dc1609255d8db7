#pragma once

#include "Runtime/Audio/AudioKitUser.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <fmod.hpp>

class AudioManager;

#include <cstdint>
#include <string>
#include <vector>

// The sound asset: encoded or raw audio bytes loaded from a serialized file, turned into a
// kit sound in the creation mode its load type asks for, and the kit channels handed to the
// audio sources that play it.
class WWW;

class AudioClip : public NamedObject, public AudioKitUser {
public:
    AudioClip(MemoryLabel label, ObjectCreationMode mode);
    ~AudioClip() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 83; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;
    void WakeAfterLoadThreaded() override { LoadSound(); }
    int GetRuntimeMemorySize() const override;
    void ReleaseKitObjects() override { ReleaseSounds(); }
    void RestoreKitObjects() override { ReloadSound(); }

    enum LoadType { kDecompressOnLoad = 0, kCompressedInMemory = 1, kStreamFromDisc = 2 };

    bool LoadSound();
    // A clip whose data went to the kit reads itself from its file again first.
    bool ReloadSound();
    void ReleaseSounds();
    // A paused channel of the clip's sound (a sound of its own for each playback of a
    // stream); null without a sound.
    FMOD::Channel* CreateChannel();
    bool IsStream() const { return (GetCreationMode() & FMOD_CREATESTREAM) != 0; }
    // A download clip retries its sound until enough is downloaded.
    bool IsReadyToPlay();
    FMOD_MODE GetCreationMode() const;

    // Samples as floats from a frame offset; frames = array length / channels.
    void GetData(float* data, int frames, int offset);
    void SetData(const float* data, int frames, int offset);

    // Script members.
    float GetLengthSeconds() const;
    unsigned int GetSampleCount() const;
    int GetChannelCount() const { return m_Channels; }
    int GetFrequency() const { return m_Frequency; }
    int GetSoundType() const { return m_Type; }
    int GetSoundFormat() const { return m_Format; }
    int GetBitsPerSample() const { return m_BitsPerSample; }
    bool Is3D() const { return m_3D; }
    void Set3D(bool is3D) { m_3D = is3D; }
    int GetLoadType() const { return m_Stream; }
    FMOD::Sound* GetSound() const { return m_Sound; }
    const std::vector<uint8_t>& GetAudioData() const { return m_AudioData; }

    // Stored data and the stream file region, as loading sets them.
    void SetAudioData(const std::vector<uint8_t>& data, int type, int format, int loadType, bool is3D);
    void SetStreamFile(const std::string& path, int offset, int size);
    // Download clips. The type 0 is taken from the URL's extension; a URL without a known one
    // is reported and the clip stays without download. The download is retained.
    bool InitFromDownload(WWW* download, bool stream, int type);
    bool InitFromData(const uint8_t* data, int size, bool is3D, bool hardware, int loadType, bool downloadMade,
                      int type, int format);
    // A clip whose samples come from its managed object's reader and set-position methods,
    // called on kit threads; float samples, streamed when asked.
    bool Init(const std::string& name, int sampleCount, int channels, int frequency, bool is3D, bool stream);
    bool IsScriptMade() const { return m_ScriptMade; }
    // The kit's PCM callbacks of script-made clips (the clip is the sound's user data).
    static FMOD_RESULT PCMReadCallback(FMOD_SOUND* sound, void* data, unsigned int length);
    static FMOD_RESULT PCMSetPositionCallback(FMOD_SOUND* sound, int subSound, unsigned int position,
                                              FMOD_TIMEUNIT type);
    // True on a thread inside one of those callbacks: no sound is made there, and a sound
    // released there waits for ReleaseDeferredSounds on the main thread.
    static bool IsInsidePCMCallback();
    static void ReleaseDeferredSounds();
    WWW* GetDownload() const { return m_Download; }
    bool PlaysWhileDownloading() const { return m_PlayWhileDownloading; }
    // The kit type of a URL's extension, compared in lower case; 0 for none known.
    static int AudioTypeFromURL(const std::string& url);
    // The kit's file callbacks over a download clip's bytes (the clip is the user data).
    static FMOD_RESULT DownloadFileOpen(const char* name, int unicode, unsigned int* fileSize, void** handle,
                                        void** userData);
    static FMOD_RESULT DownloadFileClose(void* handle, void* userData);
    static FMOD_RESULT DownloadFileRead(void* handle, void* buffer, unsigned int size, unsigned int* read,
                                        void* userData);
    static FMOD_RESULT DownloadFileSeek(void* handle, unsigned int position, void* userData);

    // The first bytes of a legacy clip that hold an Ogg Vorbis identification header:
    // its channel count, else 0.
    static int VorbisChannelCount(const std::vector<uint8_t>& data);
    // Raw PCM of a legacy clip wrapped in a WAV file in memory.
    static std::vector<uint8_t> WrapInWav(const std::vector<uint8_t>& pcm, int channels, int frequency, int bits);

private:
    struct StreamInstance {
        FMOD::Sound* sound;
        FMOD::Channel* channel;
    };

    FMOD::Sound* CreateSound();
    static void ReleaseSound(FMOD::Sound* sound);
    FMOD::Sound* CreateDownloadSound(AudioManager& manager);
    template <class TransferFunction>
    void TransferLegacy(TransferFunction& transfer);
    // Locks frames from the offset; false (reported at the line given) when it fails.
    bool LockFrames(int frames, int offset, int failureLine, void** first, void** second, unsigned int* firstLength,
                    unsigned int* secondLength);

    int m_Frequency;
    int m_Type;
    int m_Format;
    int m_Channels;
    bool m_3D;
    bool m_UseHardware;
    int m_BitsPerSample;
    std::vector<uint8_t> m_AudioData;
    int m_Stream;
    int m_StreamFileOffset;
    int m_StreamFileSize;
    std::string m_StreamFilePath;
    FMOD::Sound* m_Sound;
    int m_LoadState;
    std::vector<StreamInstance> m_StreamInstances;
    WWW* m_Download;
    bool m_DownloadMade;
    bool m_PlayWhileDownloading;
    bool m_ScriptMade;
    int m_ScriptSampleCount;
    bool m_ScriptStreams;
    MonoDomain* m_Domain;
    MonoMethod* m_ReaderMethod;
    MonoMethod* m_SetPositionMethod;
};

template <class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.SetVersion(4);
    if (transfer.IsReading() && transfer.IsVersionAtMost(2)) {
        TransferLegacy(transfer);
        return;
    }
    if (transfer.IsReading() && transfer.IsVersion(3)) {
        transfer.Transfer(m_Type, "m_Type", 0x10);
        transfer.Transfer(m_3D, "m_3D", 0x10);
        transfer.Align();
        transfer.Transfer(m_AudioData, "m_AudioData");
        bool decompressOnLoad = true;
        transfer.Transfer(decompressOnLoad, "m_DecompressOnLoad");
        m_Stream = decompressOnLoad ? kDecompressOnLoad : kCompressedInMemory;
        return;
    }
    transfer.Transfer(m_Format, "m_Format", 0x10);
    transfer.Transfer(m_Type, "m_Type", 0x10);
    transfer.Transfer(m_3D, "m_3D", 0x10);
    transfer.Transfer(m_UseHardware, "m_UseHardware", 0x10);
    transfer.Align();
    transfer.Transfer(m_Stream, "m_Stream", 0x10);
    transfer.Transfer(m_AudioData, "m_AudioData");
}

template <class TransferFunction>
void AudioClip::TransferLegacy(TransferFunction& transfer) {
    // (format, type) of each legacy index.
    static const int kLegacy[6][2] = {{0, 0}, {1, 15}, {2, 15}, {1, 15}, {2, 15}, {2, 13}};
    int index = 0;
    transfer.Transfer(index, "m_Format");
    if (transfer.IsVersion(2)) {
        transfer.Transfer(m_Frequency, "m_Frequency");
    } else {
        transfer.Transfer(m_Frequency, "m_Freq");
    }
    unsigned int size = 0;
    transfer.Transfer(size, "m_Size");
    bool decompressOnLoad = true;
    transfer.Transfer(decompressOnLoad, "m_DecompressOnLoad");
    transfer.Align();
    transfer.Transfer(m_AudioData, "audio data");
    if (m_AudioData.size() > size) {
        m_AudioData.resize(size);
    }
    m_Stream = decompressOnLoad ? kDecompressOnLoad : kCompressedInMemory;
    if (index < 0 || index > 5) {
        index = 0;
    }
    m_Format = kLegacy[index][0];
    m_Type = kLegacy[index][1];
    m_Channels = index == 1 || index == 2 ? 1 : 2;
    if (index == 5) {
        int vorbisChannels = VorbisChannelCount(m_AudioData);
        m_Channels = vorbisChannels > 0 ? vorbisChannels : m_Channels;
    }
    m_3D = m_Channels == 1;
    if (index == 5) {
        return;
    }
    bool sixteenBit = m_Format == 2;
    if (sixteenBit && (transfer.GetFlags() & kSwapEndianness) != 0) {
        for (size_t i = 0; i + 1 < m_AudioData.size(); i += 2) {
            std::swap(m_AudioData[i], m_AudioData[i + 1]);
        }
    }
    m_AudioData = WrapInWav(m_AudioData, m_Channels, m_Frequency, sixteenBit ? 16 : 8);
    m_Format = sixteenBit ? 2 : 1;
    m_Type = 19;
}
