#pragma once

#include "Runtime/Audio/AudioKitUser.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <fmod.hpp>

// The common base of the filter components: each puts one built-in kit DSP into the signal
// path of the audio source or listener on its game object.
class AudioFilter : public Behaviour, public AudioKitUser {
public:
    AudioFilter(MemoryLabel label, ObjectCreationMode mode);
    ~AudioFilter() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 181; }
    static void RegisterClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        Behaviour::Transfer(transfer);
    }

    void WakeAfterLoad(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Filters join no update list; this runs only where the filter is driven.
    void Update() override { UpdateParameters(); }

    // The DSP, made bypassed (unless enabled) on first need; null when the kit refused it.
    FMOD::DSP* GetOrCreateDSP();
    FMOD::DSP* GetDSP() const { return m_DSP; }
    // Pushes every parameter of the kind to the DSP, in index order.
    void UpdateParameters();
    void ReleaseDSP();
    void ReleaseKitObjects() override { ReleaseDSP(); }

    // No built-in DSP: creation is suppressed.
    static constexpr int kNoBuiltInDSP = 0x10000;

protected:
    struct Parameter {
        int index;
        float value;
    };
    static constexpr int kMostParameters = 16;
    // The kind's parameters; answers how many.
    virtual int CollectParameters(Parameter* out) const = 0;
    // Runs before the parameters are sent (the reverb filter applies its preset).
    virtual void PrepareParameters() {}

    int m_Type;

private:
    FMOD::DSP* m_DSP;
};

// The filter DSP of a filter component, or the script filter DSP of a script component,
// made on demand; null for other components and for a filter whose DSP the kit refused.
FMOD::DSP* GetFilterDSPOfComponent(Component& component, bool createScriptFilter);
// Releases the DSP of a filter component or of a script component's script filter.
void ReleaseFilterDSPOfComponent(Component& component);
