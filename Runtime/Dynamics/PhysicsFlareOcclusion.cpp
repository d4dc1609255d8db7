/*
 * Bridges lens flare occlusion to physics rays; the manager is looked up anew for each test.
 */
#include "Runtime/Dynamics/PhysicsFlareOcclusion.h"

#include "Runtime/Camera/FlareOcclusion.h"
#include "Runtime/Dynamics/PhysicsManager.h"

namespace {

// Without a physics manager nothing is hit, so flares stay visible.
class PhysicsFlareOcclusion : public FlareOcclusion {
public:
    bool RaycastTest(const Vector3f& origin, const Vector3f& direction, float distance,
                     uint32_t layerMask) override {
        PhysicsManager* manager = GetPhysicsManagerPtr();
        return manager != nullptr && manager->RaycastTest(origin, direction, distance, static_cast<int>(layerMask));
    }
};

}  // namespace

void InstallPhysicsFlareOcclusion() {
    // Static because its address is handed out and has to stay valid after this call; installing
    // twice passes the same object.
    static PhysicsFlareOcclusion occlusion;
    SetFlareOcclusion(&occlusion);
}
