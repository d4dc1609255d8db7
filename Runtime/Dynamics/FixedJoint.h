#pragma once

#include "Runtime/Dynamics/Joint.h"

// Holds the two bodies in the pose they had when the joint was made: all six degrees locked.
class FixedJoint : public Joint {
public:
    FixedJoint(MemoryLabel label, ObjectCreationMode mode) : Joint(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 138; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    void SetAxis(const Vector3f& axis) override;
    void SetAnchor(const Vector3f& anchor) override;
    void Create() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        TransferHead(transfer, false, false);
        TransferBreakLimits(transfer);
    }
};
