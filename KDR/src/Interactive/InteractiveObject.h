#pragma once

#include "Math/AABB.h"
#include "Math/Vector2.h"
#include "SceneGraph/DrawableNode.h"
#include "Utilities/Callback.h"
#include "Utilities/PropertyList.h"

#include <string>

namespace Cascadoria {

class World;

// The base of every level object, and a plain level object in its own right: a scene-graph
// node placed in the level, whose local transform is its placement. The world owns its
// objects and deletes them through this base.
class InteractiveObject : public Vorlane::DrawableNode {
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

    enum MoveEase : int { ME_Linear = 0, ME_In = 1, ME_Out = 2, ME_Both = 3 };

    InteractiveObject(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale, bool active,
                      bool interactive);
    // Leaves the node tree, so that neither a parent nor a child points at a deleted object.
    ~InteractiveObject() override;

    InteractiveObject(const InteractiveObject&) = delete;
    InteractiveObject& operator=(const InteractiveObject&) = delete;

    // Reads the object file, applies its default properties and then the level's, and invokes
    // `done` with the address of a pointer to this object, also when the file is unusable.
    void init(const std::string& filename, const Vorlane::PropertyList& levelProperties,
              const Vorlane::CallbackPtr& done);

    // Keys that are absent leave their members unchanged.
    virtual void setProperties(const Vorlane::PropertyList& properties);
    // One fixed world step.
    virtual void update(float dt);

    int getInteractiveType() const { return mInteractiveType; }
    PlatinumType getPlatinumType() const { return mPlatinumType; }
    void setPlatinumType(PlatinumType type) { mPlatinumType = type; }
    // Lower-cased: "platinum" 2, "normal" 1, anything else 3.
    static PlatinumType strToPlatinumType(const std::string& text);
    // Exact: "in" 1, "out" 2, "both" 3, anything else 0.
    static MoveEase strToMoveEase(const std::string& text);

    void setWorld(World* world) { mWorld = world; }
    bool getKill() const { return mKill; }
    void setKill(bool kill) { mKill = kill; }
    void setActive(bool active) { mActive = active; }
    bool isInteractive() const { return mInteractive; }

    const std::string& getFilename() const { return mFilename; }
    // The node name of the object this one rides on; empty for none.
    const std::string& getParentName() const { return mParentName; }
    void setParentName(const std::string& name) { mParentName = name; }
    // The world makes the ground under the object solid.
    bool getClearMaterialGrid() const { return mClearMaterialGrid; }
    const Vorlane::AABB& getAABB() const { return mAABB; }
    // Every property received, the file's defaults overridden by the level's values.
    Vorlane::PropertyList getProperties() const { return mProperties; }

protected:
    // Answers the object file's read while the object lives; a late answer for an object
    // that is gone only frees the bytes.
    class FileRequest : public Vorlane::Callback {
    public:
        explicit FileRequest(InteractiveObject* object) : mObject(object) {}
        void invoke(void* parameters) override;
        void forget() { mObject = nullptr; }

    private:
        InteractiveObject* mObject;
    };

    // The file's answer: its shapes and default properties, then the level's, then the report.
    void _initFileLoaded(void* parameters);
    // The box of one world scale around the world position, for an object without shapes.
    void _resetAABB();

    std::string mFilename;
    std::string mParentName;
    World* mWorld;
    Vorlane::PropertyList mProperties;
    int mInteractiveType;
    bool mKill;
    bool mInteractive;
    bool mActive;
    bool mClearMaterialGrid;
    Vorlane::AABB mAABB;
    PlatinumType mPlatinumType;
    Vorlane::CallbackPtr mInitCallback;
    Vorlane::SharedPtr<FileRequest> mFileRequest;
};

}  // namespace Cascadoria
