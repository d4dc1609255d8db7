#pragma once

#include "Runtime/Audio/AudioKitUser.h"
#include "Runtime/Audio/AudioListNode.h"
#include "Runtime/Math/Vector3.h"

// What the audio manager keeps of a listener and calls on it. Its restore re-attaches the
// filters of its game object.
class AudioListenerEntry : public AudioKitUser {
public:
    AudioListenerEntry() : m_Node(this) {}

    virtual void Update() = 0;
    virtual void FixedUpdate() = 0;
    // Where the listener was at its latest update; the sources measure their distance to it.
    virtual Vector3f GetLastPosition() const { return Vector3f(0.0f, 0.0f, 0.0f); }

    AudioListNode<AudioListenerEntry> m_Node;
};
