#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"

namespace {

Matrix4x4f RotationAndScale(const Matrix4x4f& m) {
    Matrix4x4f r = m;
    r[12] = r[13] = r[14] = 0.0f;
    return r;
}

}  // namespace

bool GetModuleSpaceTransform(bool inWorldSpace, const ParticleModuleContext& context, Matrix4x4f& out) {
    const bool worldSimulation = !context.localSimulation;
    if (inWorldSpace == worldSimulation) return false;
    if (worldSimulation) {
        out = RotationAndScale(context.localToWorld);
        return true;
    }
    Matrix4x4f inverse;
    context.localToWorld.InvertGeneral3D(inverse);
    out = RotationAndScale(inverse);
    return true;
}
