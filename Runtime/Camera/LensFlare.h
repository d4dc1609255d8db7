/*
 * Declares a component that stores the look of a flare together with the handle of its entry in
 * the flare manager. The serialized fields are the authored state; the handle is runtime state and
 * is not transferred. SetupFlare is the path by which that state reaches the manager, and
 * AddToManager and the setters defined out of line lead into it.
 */
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/BitField.h"

// A flare source at its game object, or for a directional one along its forward axis,
// registered with the flare manager while enabled on an active game object.
class LensFlare : public Behaviour {
public:
    LensFlare(MemoryLabel label, ObjectCreationMode mode);
    ~LensFlare() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 123; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        // Base fields go first. A field added to the class must be listed here too, or it is not
        // saved and loaded.
        Behaviour::Transfer(transfer);
        transfer.Transfer(m_Flare, "m_Flare", 0x800);
        transfer.Transfer(m_Color, "m_Color", 0x800);
        transfer.Transfer(m_Brightness, "m_Brightness");
        transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
        transfer.Transfer(m_Directional, "m_Directional");
        transfer.Align();
    }

    void Reset() override;
    void WakeAfterLoad(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void SetupFlare();

    void SetFlare(Flare* flare);
    Flare* GetFlare() { return m_Flare.Resolve(); }
    void SetColor(const ColorRGBAFloat& color);
    const ColorRGBAFloat& GetColor() const { return m_Color; }
    void SetBrightness(float brightness);
    float GetBrightness() const { return m_Brightness; }
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers.m_Bits; }
    void SetIgnoreLayers(uint32_t layers) { m_IgnoreLayers.m_Bits = layers; }
    bool GetDirectional() const { return m_Directional; }
    void SetDirectional(bool directional) { m_Directional = directional; }
    int GetHandle() const { return m_Handle; }

private:
    PPtr<Flare> m_Flare;
    // Alpha starts at 0, as in Reset; keep the two sets of defaults equal.
    ColorRGBAFloat m_Color = ColorRGBAFloat(1, 1, 1, 0);
    float m_Brightness = 1.0f;
    // Has no initializer here: the constructor body sets its bits.
    BitField m_IgnoreLayers;
    // -1 means not registered, and SetupFlare then returns at once.
    int m_Handle = -1;
    bool m_Directional = false;
};
