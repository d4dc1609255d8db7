#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"

class ParticleSystem;

enum SubEmitterIndex {
    kSubEmitterBirth = 0,
    kSubEmitterDeath = 1,
    kSubEmitterCollision = 2,
    kSubEmitterCount = 3,
};

// Up to three other systems that emit from each living, dying or colliding particle.
class SubModule : public ParticleSystemModule {
public:
    SubModule() : ParticleSystemModule(false) {}
    const char* GetName() const override { return "SubModule"; }
    static const char* GetTypeString() { return "SubModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(enabled, "enabled");
        transfer.Transfer(subEmitter[kSubEmitterBirth], "subEmitterBirth");
        transfer.Transfer(subEmitter[kSubEmitterDeath], "subEmitterDeath");
        transfer.Transfer(subEmitter[kSubEmitterCollision], "subEmitterCollision");
        transfer.Align();
    }

    // Null where a reference does not resolve.
    void GetSubEmitters(ParticleSystem* out[kSubEmitterCount]) const;
    // An entry equal to a later non-null one becomes null.
    static void RemoveRepeats(ParticleSystem* subs[kSubEmitterCount]);

    PPtr<ParticleSystem> subEmitter[kSubEmitterCount];
};
