#pragma once

#include "Math/Vector2.h"
#include "Utilities/PropertyList.h"

#include <string>

namespace Cascadoria {

class World;

// The base of every level object, and a plain level object in its own right. The world
// owns its objects and deletes them through this base.
class InteractiveObject {
public:
    enum InteractiveType : int {
        IT_Object = 0,
        IT_Spout = 1,
        IT_StarSeed = 2,
        IT_Bomb = 3,
        IT_Switch = 4,
        IT_Collectible = 5,
        IT_FluidConverter = 6,
        IT_IcyHot = 7,
        IT_Floater = 9,
        IT_RodurBalloon = 10,
        IT_AlgaeHider = 11,
        IT_Fan = 12,
        IT_YSwitch = 13,
        IT_MysteryCave = 14
    };

    // Bits of the runs in which the object exists: 1 normal runs, 2 platinum runs.
    enum PlatinumType : int { PLATINUM_TYPE_NORMAL = 1, PLATINUM_TYPE_PLATINUM = 2, PLATINUM_TYPE_BOTH = 3 };

    InteractiveObject(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale, bool active,
                      bool interactive);
    virtual ~InteractiveObject();

    InteractiveObject(const InteractiveObject&) = delete;
    InteractiveObject& operator=(const InteractiveObject&) = delete;

    // Keys that are absent leave their members unchanged.
    virtual void setProperties(const Vorlane::PropertyList& properties);
    // One fixed world step.
    virtual void update(float dt);

    int getInteractiveType() const { return mInteractiveType; }
    PlatinumType getPlatinumType() const { return mPlatinumType; }
    void setPlatinumType(PlatinumType type) { mPlatinumType = type; }
    // Lower-cased: "platinum" 2, "normal" 1, anything else 3.
    static PlatinumType strToPlatinumType(const std::string& text);

    void setWorld(World* world) { mWorld = world; }
    bool getKill() const { return mKill; }
    void setKill(bool kill) { mKill = kill; }
    void setActive(bool active) { mActive = active; }
    bool isInteractive() const { return mInteractive; }

    // The object's node name and placement in the level.
    void setName(const std::string& name) { mName = name; }
    const char* getName() const { return mName.c_str(); }
    const Vorlane::Vector2& getWorldPosition() const { return mPosition; }
    float getWorldAngle() const { return mAngle; }
    const Vorlane::Vector2& getWorldScale() const { return mScale; }

protected:
    std::string mName;
    Vorlane::Vector2 mPosition;
    float mAngle;
    Vorlane::Vector2 mScale;
    World* mWorld;
    int mInteractiveType;
    bool mKill;
    bool mInteractive;
    bool mActive;
    PlatinumType mPlatinumType;
};

}  // namespace Cascadoria
