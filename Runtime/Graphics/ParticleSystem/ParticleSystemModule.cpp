/*
 * Finds the matrix that takes a module's directions into the simulation space, or reports that
 * both spaces already agree.
 */
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"

bool GetModuleSpaceTransform(bool inWorldSpace, const ParticleModuleContext& context, Matrix4x4f& out) {
    const bool worldSimulation = !context.localSimulation;
    if (inWorldSpace == worldSimulation) return false;
    if (worldSimulation) {
        out = RotationAndScale(context.localToWorld);
        return true;
    }
    // World-space values in a local simulation need the opposite direction, hence the inverse.
    Matrix4x4f inverse;
    context.localToWorld.InvertGeneral3D(inverse);
    out = RotationAndScale(inverse);
    return true;
}
