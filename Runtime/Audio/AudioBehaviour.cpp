/*
 * Registers AudioBehaviour below Behaviour, which has to be registered first, with ProduceNothing
 * as its factory.
 */
#include "Runtime/Audio/AudioBehaviour.h"

void AudioBehaviour::RegisterClass() {
    Object::RegisterBaseClassFirst(Behaviour::GetClassIDStatic());
    Object::RegisterClass(GetClassIDStatic(), Behaviour::GetClassIDStatic(), "AudioBehaviour",
                          static_cast<int>(sizeof(AudioBehaviour)), ProduceNothing, true);
}
