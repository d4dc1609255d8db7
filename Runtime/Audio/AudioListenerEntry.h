#pragma once

#include "Runtime/Audio/AudioKitUser.h"
#include "Runtime/Audio/AudioListNode.h"

// What the audio manager keeps of a listener and calls on it. Its restore re-attaches the
// filters of its game object.
class AudioListenerEntry : public AudioKitUser {
public:
    AudioListenerEntry() : m_Node(this) {}

    virtual void Update() = 0;
    virtual void FixedUpdate() = 0;

    AudioListNode<AudioListenerEntry> m_Node;
};
