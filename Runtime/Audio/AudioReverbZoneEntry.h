#pragma once

#include "Runtime/Audio/AudioKitUser.h"
#include "Runtime/Audio/AudioListNode.h"

// What the audio manager keeps of a reverb zone and calls on it. Its restore re-creates
// its reverb.
class AudioReverbZoneEntry : public AudioKitUser {
public:
    AudioReverbZoneEntry() : m_Node(this) {}

    virtual void Update() = 0;

    AudioListNode<AudioReverbZoneEntry> m_Node;
};
