#pragma once

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioListenerEntry.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeUtility.h"

// The ear: every update it hands its game object's place, velocity and orientation to the
// kit as listener 0, and it puts the filters of its game object on the master group, where
// they act on everything heard.
class AudioListener : public AudioBehaviour, public AudioListenerEntry {
public:
    AudioListener(MemoryLabel label, ObjectCreationMode mode);
    ~AudioListener() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 81; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        AudioBehaviour::Transfer(transfer);
    }

    void AddToManager() override;
    void RemoveFromManager() override;

    // Called by the audio manager.
    void Update() override;
    void FixedUpdate() override;
    Vector3f GetLastPosition() const override { return m_LastPosition; }
    void ReleaseKitObjects() override { ReleaseFilterDSPs(); }
    void RestoreKitObjects() override { ApplyFilters(); }

    // Puts the DSPs of the game object's filters and script filters on the master group.
    void ApplyFilters();
    void ReleaseFilterDSPs();

    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    void SetVelocityUpdateMode(int mode) { m_VelocityUpdateMode = mode; }
    // The master group's latest output and its spectrum.
    static void GetOutputData(float* data, int count, int channel);
    static void GetSpectrumData(float* data, int count, int channel, int window);

private:
    void UpdateAttributes();
    int ResolvedVelocityUpdateMode();
    Vector3f CurrentPosition();

    Vector3f m_LastPosition;
    int m_VelocityUpdateMode;
};
