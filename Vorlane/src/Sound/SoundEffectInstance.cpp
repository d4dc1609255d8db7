/*
 * Represents one playable use of a sound resource and ties it to a channel of the shared table
 * while it plays. Playing claims a free channel and hands over the data; the playing state is then
 * read back from the table, so an end event shows up here without the instance being told. A
 * channel number of -1 means that no channel is claimed.
 */
#include "Sound/SoundEffectInstance.h"

#include "Sound/MediaChannels.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"

namespace Vorlane {

SoundEffectInstance::SoundEffectInstance(SharedPtr<SoundResource> resource, float baseVolume,
                                         const std::string& subtitleName, bool looping)
    : mResource(resource),
      mChannel(-1),
      mPlayMode(looping ? PLAY_LOOPING : PLAY_ONCE),
      mBaseVolume(baseVolume),
      mSubtitleName(subtitleName) {}

SoundEffectInstance::~SoundEffectInstance() {
    // A sound that plays once is left to finish on its channel, which has its own reference to the
    // resource.
    if (mChannel != -1 && mPlayMode == PLAY_LOOPING) {
        mPlayMode = PLAY_ONCE;
        stop();
    }
}

void SoundEffectInstance::play(float volume) {
    // Zero volume stops a one-time sound and skips its subtitle, while a looping sound still
    // starts.
    if (volume == 0.0f && mPlayMode != PLAY_LOOPING) {
        stop();
        return;
    }
    if (getState() != PLAYING) {
        _initChannel();
    }
    // Only a manager that exists is told: building one would reset the channel table.
    if (!mSubtitleName.empty() && SoundManager::hasInstance()) {
        SoundManager::getInstancePtr()->subtitlePlayed(mSubtitleName, getDuration());
    }
}

void SoundEffectInstance::pause() {
    if (mChannel != -1 && getState() == PLAYING) {
        _changeChannelStatus(mChannel, CHANNEL_PAUSED, KORA_MEDIA_Pause);
    }
}

void SoundEffectInstance::resume() {
    if (getState() == PAUSED) {
        _changeChannelStatus(mChannel, CHANNEL_PLAYING, KORA_MEDIA_Resume);
        return;
    }
    play(1.0f);
}

void SoundEffectInstance::stop() {
    int state = getState();
    if (mChannel == -1 || state == STOPPED) {
        return;
    }
    _changeChannelStatus(mChannel, CHANNEL_IDLE, KORA_MEDIA_Stop);
    mChannel = -1;
}

int SoundEffectInstance::getState() {
    if (mChannel == -1) {
        return STOPPED;
    }
    switch (_getChannelStatus(mChannel)) {
        case CHANNEL_PLAYING:
            return PLAYING;
        case CHANNEL_PAUSED:
            return PAUSED;
        // Idle channels and numbers outside the table both count as stopped.
        default:
            return STOPPED;
    }
}

void SoundEffectInstance::_initChannel() {
    if (mChannel == -1) {
        mChannel = _getFreeChannel();
        if (mChannel == -1) {
            return;
        }
    }
    // Resets the buffer size and read offset, so a chunked sound begins at its first byte and a
    // whole one is not taken for looping.
    _clearChannelSoundResource(mChannel);
    // Must precede the play call, because the event callback ignores requests for data on an idle
    // channel.
    _setChannelStatus(mChannel, CHANNEL_PLAYING);
    _holdChannelSoundResource(mChannel, mResource);
    char* data = mResource ? mResource->getData() : nullptr;
    uint32_t length = mResource ? mResource->getLength() : 0;
    bool failed = false;
    if (mResource && mResource->isChunked()) {
        // Registering the buffer is what makes later events feed the following chunks and wrap to
        // the start.
        _setChannelSoundBuffer(mChannel, data, length);
        failed = playBufferOnChannel(mChannel) == -1;
    } else {
        failed = KORA_MEDIA_PlayBuffer(mChannel, reinterpret_cast<const unsigned char*>(data), length) != 0;
    }
    if (failed) {
        Logger::printf("Vorlane", Logger::ERROR, "SoundEffectInstance - channel %d refused %u bytes of sound\n",
                       mChannel, length);
        // Undoes the claim: the buffer is forgotten, and going idle drops the resource and frees
        // the channel for others.
        _clearChannelSoundResource(mChannel);
        _setChannelStatus(mChannel, CHANNEL_IDLE);
        mChannel = -1;
    }
}

}  // namespace Vorlane
