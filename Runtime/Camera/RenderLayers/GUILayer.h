#pragma once

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <vector>

class Camera;
class GUIElement;

// Sits on a camera's game object: draws the registered GUI elements the camera sees, back
// to front by z, once per stereo eye, and finds the element under a screen point.
class GUILayer : public Behaviour {
public:
    GUILayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 92; }
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        Behaviour::Transfer(transfer);
    }

    void AddToManager() override {}
    void RemoveFromManager() override {}

    void Render();
    GUIElement* HitTest(const Vector2f& screenPoint);

    // The registry of elements: changes wait until the next render.
    static void QueueElementChange(bool add, InstanceID element);
    static const std::vector<InstanceID>& GetRegisteredElements();
    // The camera frame's GUI-layer step: the enabled layer on the camera's game object.
    static void RenderCameraLayer(Camera& camera);

private:
    static void ApplyPendingChanges();
    Camera* GetCamera();
};
