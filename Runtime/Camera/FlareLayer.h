#pragma once

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Serialize/SerializeUtility.h"

class Camera;

// Makes the camera of its game object draw lens flares.
class FlareLayer : public Behaviour {
public:
    FlareLayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~FlareLayer() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 124; }
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        Behaviour::Transfer(transfer);
    }

    void AddToManager() override;
    void RemoveFromManager() override;

private:
    const Camera* FindCamera();
    const Camera* m_Registered = nullptr;
};
