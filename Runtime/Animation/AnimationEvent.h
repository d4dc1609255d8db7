#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Mono/MonoIncludes.h"

#include <string>

class AnimationState;
class Component;

// A named script call placed at a time of a clip, with at most one argument from its
// fields.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::string data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
    int messageOptions = 0;
    // The state delivering the event, set only while a method taking the event runs.
    AnimationState* stateSender = nullptr;

    static const char* GetTypeString() { return "AnimationEvent"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Transfer(data, "data");
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};

// Calls the event's method on every script component of the animation component's game
// object that has it; 0 when the game object is inactive, else 1.
int FireAnimationEvent(const AnimationEvent& event, AnimationState* state, Component& animation);

// The script object of an animation state, for the event's animationState; installed by
// the animation state's code. Without one the property reads null.
typedef MonoObject* (*AnimationStateScriptingObjectFunction)(AnimationState* state);
void SetAnimationStateScriptingObjectFunction(AnimationStateScriptingObjectFunction function);
MonoObject* AnimationStateScriptingObject(AnimationState* state);
