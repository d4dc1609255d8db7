// Cooked triangle meshes and hulls as the physics kit reads them back from the cooking's
// memory stream; a mesh that loads is also put in a scene and hit by a ray.

#include "External/physicskit/NxPhysics.h"
#include "Runtime/Dynamics/MemoryStream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION);
    static NxScene* scene = sdk->createScene(NxSceneDesc());
    MemoryStream stream;
    stream.storeBuffer(data, static_cast<NxU32>(size));
    if (NxTriangleMesh* mesh = sdk->createTriangleMesh(stream)) {
        NxTriangleMeshShapeDesc shape;
        shape.meshData = mesh;
        NxActorDesc actor;
        actor.shapes.push_back(&shape);
        if (NxActor* created = scene->createActor(actor)) {
            NxRaycastHit hit;
            scene->raycastClosestShape(NxRay(NxVec3(0.1f, 10, 0.2f), NxVec3(0, -1, 0)), NX_ALL_SHAPES, hit);
            scene->releaseActor(*created);
        }
        sdk->releaseTriangleMesh(*mesh);
    }
    stream.ResetReadPosition();
    if (NxConvexMesh* hull = sdk->createConvexMesh(stream)) sdk->releaseConvexMesh(*hull);
    return 0;
}
