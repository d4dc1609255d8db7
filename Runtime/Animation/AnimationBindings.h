#pragma once

// The scripting bindings of OrvexEngine.AnimationClip and OrvexEngine.AnimationEvent.
void RegisterAnimationBindings();
