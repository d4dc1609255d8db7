#pragma once

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/SerializeUtility.h"

// A screen-space GUI element placed by its transform in viewport units (z orders the
// drawing). Enabled elements are listed in the GUI layer's registry and drawn by it.
class GUIElement : public Behaviour {
public:
    GUIElement(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 133; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        Behaviour::Transfer(transfer);
    }

    void AddToManager() override;
    void RemoveFromManager() override;
    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;

    // The right and top edges of the screen rectangle are outside.
    bool HitTest(const Vector2f& screenPoint, const Rectf& cameraRect);
};
