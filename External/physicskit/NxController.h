#pragma once

#include "External/physicskit/NxScene.h"

// The character-controller module: upright capsules moved by sweeps that slide along
// obstacles, climb steps and respect a slope limit. Each controller owns a kinematic actor
// in its scene, which follows the controller when the manager updates its controllers.
class NxController;

enum NxControllerType { NX_CONTROLLER_BOX = 0, NX_CONTROLLER_CAPSULE = 1 };
enum NxHeightFieldAxis { NX_X = 0, NX_Y = 1, NX_Z = 2 };
enum NxCapsuleClimbingMode { CLIMB_EASY = 0, CLIMB_CONSTRAINED = 1 };
enum NxControllerFlag { NXCC_COLLISION_SIDES = 1, NXCC_COLLISION_UP = 2, NXCC_COLLISION_DOWN = 4 };
enum NxControllerAction { NX_ACTION_NONE = 0, NX_ACTION_PUSH = 1 };
enum NxCCTInteractionFlag {
    NXIF_INTERACTION_INCLUDE = 0,
    NXIF_INTERACTION_EXCLUDE = 1,
    NXIF_INTERACTION_USE_FILTER = 2,
};

struct NxExtendedVec3 {
    NxF64 x = 0, y = 0, z = 0;
    NxExtendedVec3() = default;
    NxExtendedVec3(NxF64 ax, NxF64 ay, NxF64 az) : x(ax), y(ay), z(az) {}
};

struct NxGroupsMask {
    NxU32 bits0 = 0, bits1 = 0, bits2 = 0, bits3 = 0;
};

struct NxControllerShapeHit {
    NxController* controller = nullptr;
    NxShape* shape = nullptr;
    NxExtendedVec3 worldPos;
    NxVec3 worldNormal;
    NxU32 id = 0;
    NxVec3 dir;  // of the whole move
    NxF32 length = 0;
};

struct NxControllersHit {
    NxController* controller = nullptr;
    NxController* other = nullptr;
};

class NxUserControllerHitReport {
public:
    virtual ~NxUserControllerHitReport() = default;
    virtual NxControllerAction onShapeHit(const NxControllerShapeHit& hit) = 0;
    virtual NxControllerAction onControllerHit(const NxControllersHit& hit) = 0;
};

class NxControllerDesc {
public:
    explicit NxControllerDesc(NxControllerType controllerType) : type(controllerType) {}
    virtual ~NxControllerDesc() = default;
    virtual bool isValid() const;

    const NxControllerType type;
    NxExtendedVec3 position;
    NxHeightFieldAxis upDirection = NX_Y;
    NxF32 slopeLimit = 0.707f;  // cosine of the steepest walkable slope; 0 walks everything
    NxF32 skinWidth = 0.1f;
    NxF32 stepOffset = 0.5f;
    NxUserControllerHitReport* callback = nullptr;
    NxCCTInteractionFlag interactionFlag = NXIF_INTERACTION_INCLUDE;
    void* userData = nullptr;
};

class NxCapsuleControllerDesc : public NxControllerDesc {
public:
    NxCapsuleControllerDesc() : NxControllerDesc(NX_CONTROLLER_CAPSULE) {}
    bool isValid() const override;
    NxF32 radius = 0;
    NxF32 height = 0;  // between the two cap centres
    NxCapsuleClimbingMode climbingMode = CLIMB_EASY;
};

class NxController {
public:
    virtual ~NxController() = default;
    // Sweeps by the displacement against the shapes of the active groups; collisionFlags
    // receives the NxControllerFlag bits of what was touched.
    virtual void move(const NxVec3& displacement, NxU32 activeGroups, NxF32 minDistance, NxU32& collisionFlags,
                      NxF32 sharpness = 1.0f, const NxGroupsMask* groupsMask = nullptr) = 0;
    // Teleports, without sweeping.
    virtual bool setPosition(const NxExtendedVec3& position) = 0;
    // The position smoothed by the moves' sharpness.
    virtual const NxExtendedVec3& getFilteredPosition() const = 0;
    virtual const NxExtendedVec3& getPosition() const = 0;
    // Where the last move actually left the controller.
    virtual const NxExtendedVec3& getDebugPosition() const = 0;
    virtual NxActor* getActor() const = 0;
    virtual void setStepOffset(NxF32 offset) = 0;
    // Off: other controllers and bodies pass through this one.
    virtual void setCollision(bool enabled) = 0;
    // Drops what the controller remembers of its surroundings.
    virtual void reportSceneChanged() = 0;
    virtual void* getUserData() const = 0;
    virtual NxControllerType getType() const = 0;
};

class NxCapsuleController : public NxController {
public:
    virtual bool setRadius(NxF32 radius) = 0;
    virtual NxF32 getRadius() const = 0;
    virtual bool setHeight(NxF32 height) = 0;
    virtual NxF32 getHeight() const = 0;
    virtual NxCapsuleClimbingMode getClimbingMode() const = 0;
    virtual NxF32 getSlopeLimit() const = 0;
    virtual NxF32 getSkinWidth() const = 0;
    virtual NxF32 getStepOffset() const = 0;
};

class NxControllerManager {
public:
    virtual ~NxControllerManager() = default;
    // Null for an invalid description or a scene that refuses the actor.
    virtual NxController* createController(NxScene* scene, const NxControllerDesc& desc) = 0;
    virtual void releaseController(NxController& controller) = 0;
    virtual void purgeControllers() = 0;
    virtual NxU32 getNbControllers() const = 0;
    virtual NxController* getController(NxU32 index) = 0;
    // Brings every controller's kinematic actor to the controller's position.
    virtual void updateControllers() = 0;
};

// The manager and its controllers live in memory of the given allocator.
NxControllerManager* NxCreateControllerManager(NxUserAllocator* allocator);
void NxReleaseControllerManager(NxControllerManager* manager);
