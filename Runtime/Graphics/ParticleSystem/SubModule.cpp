/*
 * Resolves the sub-emitter references into a plain array and strikes out repeats in such an array.
 */
#include "Runtime/Graphics/ParticleSystem/SubModule.h"

#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"

void SubModule::GetSubEmitters(ParticleSystem* out[kSubEmitterCount]) const {
    for (int i = 0; i < kSubEmitterCount; ++i) out[i] = subEmitter[i].Resolve();
}

// The last occurrence survives: {A, B, A} becomes {null, B, A}.
void SubModule::RemoveRepeats(ParticleSystem* subs[kSubEmitterCount]) {
    for (int i = 0; i < kSubEmitterCount; ++i) {
        for (int j = i + 1; j < kSubEmitterCount; ++j) {
            if (subs[j] && subs[i] == subs[j]) subs[i] = nullptr;
        }
    }
}
