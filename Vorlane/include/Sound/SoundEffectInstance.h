#pragma once

#include "Containers/SharedPtr.h"
#include "Math/Vector2.h"
#include "Sound/SoundResource.h"

#include "koraopenapi/KoraMedia.h"

#include <cstdio>
#include <string>

namespace Vorlane {

// One playable use of a sound resource: it claims a free effect channel when it starts and
// pauses, resumes and stops that channel. Its state is always the channel table's view.
// The TV's channels have no volume, pitch, position or seek control; those operations do
// nothing.
class SoundEffectInstance {
public:
    enum PlayMode { PLAY_ONCE = 1, PLAY_LOOPING = 2 };
    enum State { PLAYING = 0, PAUSED = 1, STOPPED = 2 };

    SoundEffectInstance(SharedPtr<SoundResource> resource, float baseVolume, const std::string& subtitleName,
                        bool looping);
    // A looping instance stops its channel; a one-shot plays on to its end.
    virtual ~SoundEffectInstance();
    SoundEffectInstance(const SoundEffectInstance&) = delete;
    SoundEffectInstance& operator=(const SoundEffectInstance&) = delete;

    // A volume of exactly 0 stops a one-shot. An instance that is not playing starts from
    // its first byte.
    void play(float volume);
    void pause();
    // A paused instance continues; any other starts again.
    void resume();
    void stop();
    // PLAYING, PAUSED or STOPPED, read from the channel table.
    int getState();

    void setVolume(float) {}
    void setPitch(float) {}
    void setPosition(const Vector2&) {}
    void setPosition(float, float, float) {}
    void setPlaybackPosition(float) {}
    void setPlaybackPosition(unsigned int) {}
    unsigned int getPlaybackPosition() { return 0; }
    // Milliseconds.
    unsigned int getLength() { return 0; }
    // Seconds.
    float getDuration() { return getLength() / 1000.0f; }
    unsigned int getData(unsigned int, unsigned int, void*) { return 0; }
    void saveToWAV(const std::string&, int, int) {}

    // The channel last claimed; -1 when none is held.
    KORA_CHANNEL getChannel() const { return mChannel; }
    int getPlayMode() const { return mPlayMode; }
    const SharedPtr<SoundResource>& getResource() const { return mResource; }
    float getBaseVolume() const { return mBaseVolume; }
    const std::string& getSubtitleName() const { return mSubtitleName; }

private:
    void _initChannel();
    void _writeWavHeader(FILE*, int) {}

    SharedPtr<SoundResource> mResource;
    KORA_CHANNEL mChannel;
    int mPlayMode;
    float mBaseVolume;
    std::string mSubtitleName;
};

}  // namespace Vorlane
