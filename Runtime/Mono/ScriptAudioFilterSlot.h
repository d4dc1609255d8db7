#pragma once

// What a script component owns for the audio module: its script filter, made there on
// demand. The component switches it with its own enabled state and ends it first when it
// goes, before the managed instance is released.
class ScriptAudioFilterSlot {
public:
    virtual ~ScriptAudioFilterSlot() = default;
    virtual void SetBehaviourEnabled(bool enabled) = 0;
};
