#pragma once

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/SerializeUtility.h"

// A soft glowing disc of its own colour and size at its game object, drawn by the level's
// halo manager while the behaviour is enabled on an active game object.
class Halo : public Behaviour {
public:
    Halo(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~Halo() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 122; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        Behaviour::Transfer(transfer);
        transfer.Transfer(m_Color, "m_Color", 0x800);
        transfer.Transfer(m_Size, "m_Size", 0x800);
    }

    void Reset() override;
    void WakeAfterLoad(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Sends position, colour, size and layer to the manager while the halo has a handle.
    void UpdateHalo();

    ColorRGBAByte GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAByte& color) { m_Color = color; }
    float GetSize() const { return m_Size; }
    void SetSize(float size) { m_Size = size; }
    int GetHandle() const { return m_Handle; }

private:
    ColorRGBAByte m_Color = ColorRGBAByte(128, 128, 128, 255);
    float m_Size = 5.0f;
    int m_Handle = 0;
};
