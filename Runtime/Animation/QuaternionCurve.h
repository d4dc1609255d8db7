#pragma once

#include "Runtime/Animation/AnimationCurve.h"

#include <string>

// The rotation curve of the transform at a path below the animated root. The binding hash
// is the animation component's cache and is never stored.
struct QuaternionCurve {
    std::string path;
    AnimationCurve<Quaternionf> curve;
    int hash = 0;

    QuaternionCurve() {}
    explicit QuaternionCurve(const std::string& curvePath) : path(curvePath) {}

    static const char* GetTypeString() { return "QuaternionCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};
