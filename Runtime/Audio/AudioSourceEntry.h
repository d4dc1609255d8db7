#pragma once

#include "Runtime/Audio/AudioKitUser.h"
#include "Runtime/Audio/AudioListNode.h"

#include <fmod.hpp>

#include <cstdint>

// What the audio manager keeps of an audio source and calls on it: two registry links (the
// active or paused list, and the scheduled list) and the delay of a scheduled start.
class AudioSourceEntry : public AudioKitUser {
public:
    AudioSourceEntry() : m_Node(this), m_ScheduledNode(this) {}

    virtual void Update() = 0;
    virtual void FixedUpdate() = 0;
    virtual bool IsPlaying() = 0;
    virtual void Pause() = 0;
    // Play with no delay: a paused main channel resumes and the source rejoins the active list.
    virtual void PlayFromPause() = 0;
    virtual void SetOneShotsPaused(bool paused) = 0;
    // The main channel, null when there is none.
    virtual FMOD::Channel* GetMainChannel() = 0;
    virtual bool IsPausedBySource() const = 0;
    // The gain of the roll-off at a distance, on the kit's mixer thread.
    virtual float GetRolloffAttenuation(float distance) = 0;

    AudioListNode<AudioSourceEntry> m_Node;
    AudioListNode<AudioSourceEntry> m_ScheduledNode;
    uint64_t m_ScheduledDelay = 0;
    uint32_t m_ScheduledExtra = 0;
};
