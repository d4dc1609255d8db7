#pragma once

#include "Containers/SharedPtr.h"
#include "Math/AABB.h"
#include "Math/Color.h"
#include "Math/Vector2.h"
#include "SceneGraph/DrawableNode.h"
#include "Utilities/Callback.h"
#include "Utilities/PropertyList.h"

#include <map>
#include <string>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace Vorlane {
struct BaseParticle;
class SoundEffectInstance;
class Sprite;
class SpriteBatch;
class Texture;
}  // namespace Vorlane

namespace Cascadoria {

class Fluids;
class World;
struct ParticleDescription;

// The base of every level object, and a plain level object in its own right: a scene-graph
// node whose children are its sprites, driven by an object file "/Objects/<name>.hs" that
// gives its collision shapes, its sprites and its default properties. It collides with the
// fluid through its shapes, may carry a vacuum, moves under gravity, drags, pins, paths,
// motors and timers, and draws in three passes. The world owns its objects and deletes them
// through this base. Loop thread only.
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

    enum MoveEase : int { ME_Linear = 0, ME_In = 1, ME_Out = 2, ME_Both = 3 };

    // Bits of the runs in which the object exists: 1 normal runs, 2 platinum runs.
    enum PlatinumType : int { PLATINUM_TYPE_NORMAL = 1, PLATINUM_TYPE_PLATINUM = 2, PLATINUM_TYPE_BOTH = 3 };

    enum ConstraintType : int { CT_None = 0, CT_Path = 1, CT_Pin = 2 };

    // How the object answers its switches; 1 has no meaning.
    enum SwitchBehavior : int { SB_Plain = 0, SB_Pause = 2, SB_ReverseDirection = 3, SB_Gravity = 4 };

    // The index of a volume that was asked for and is built when loading finishes.
    static const int VACUUM_REQUESTED = 999;

    struct SpriteInfo {
        // Owned by the object.
        Vorlane::Sprite* sprite;
        // 1 once the sprite's file has loaded.
        int loaded;
        // Made current before the sprite is sized.
        std::string sizeRefAnim;
    };

    struct TimerSetting {
        bool on = true;
        float duration = 1.0f;
    };

    struct GotPropertyListCallbackParameters {
        std::string filename;
        Vorlane::PropertyList properties;
    };

    // What the init callback receives once loading is over, also when it failed.
    struct InitCallbackParameters {
        InteractiveObject* object;
    };

    InteractiveObject(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale, bool active,
                      bool interactive);
    ~InteractiveObject() override;

    InteractiveObject(const InteractiveObject&) = delete;
    InteractiveObject& operator=(const InteractiveObject&) = delete;

    // ---- Node transform: each marks the global shapes for rebuilding ---------------------

    void setLocalPosition(const Vorlane::Vector2& position) override;
    void setLocalScale(const Vorlane::Vector2& scale) override;
    void setLocalAngle(const float& angle) override;

    // ---- Loading (InteractiveObjectLoading.cpp) --------------------------------------------

    // Reads the object file, applies its defaults and then the level's properties, loads its
    // sprites and finishes (global shape, vacuum, the kind's finishing step) once the last
    // load is in; then `done` hears once with an InitCallbackParameters. A file that cannot
    // be read is logged, the object is flagged for removal and `done` still hears.
    void init(const std::string& filename, const Vorlane::PropertyList& levelProperties,
              const Vorlane::CallbackPtr& done);
    // Only the merged DefaultProperties of a file, handed to `callback` in a
    // GotPropertyListCallbackParameters; nothing is handed on for a file that does not read.
    static void getDefaultProperties(const std::string& filename, const Vorlane::CallbackPtr& callback);

    // Keys that are absent leave their members unchanged (the motor tables excepted).
    virtual void setProperties(const Vorlane::PropertyList& properties);
    Vorlane::PropertyList getProperties() const { return mProperties; }
    int getPendingLoads() const { return mPendingLoads; }
    bool hasLoadFailed() const { return mLoadFailed; }

    // ---- One step and touches (InteractiveObjectMotion.cpp) --------------------------------

    virtual void update(float dt);
    // True lets digging win near diggable ground.
    virtual bool isLowTouchPriority() { return false; }
    virtual void handleTouchDown(const Vorlane::Vector2& position);
    virtual void handleTouchMoved(const Vorlane::Vector2& position, const Vorlane::Vector2& previous);
    virtual void handleTouchUp(const Vorlane::Vector2& position);
    // Asked when the pressing finger leaves the object; true keeps the touch.
    virtual bool handleLostTouch() { return true; }
    // How far outside its shapes a touch still reaches the object.
    virtual float getTouchRadiusSlop();

    // ---- Drawing (InteractiveObjectDrawing.cpp) --------------------------------------------

    virtual void draw(Vorlane::SpriteBatch* batch);
    void drawBackground(Vorlane::SpriteBatch* batch);
    void drawForeground(Vorlane::SpriteBatch* batch);
    virtual void drawBackground(Vorlane::SpriteBatch* batch, bool debug, float lineWidth);
    virtual void draw(Vorlane::SpriteBatch* batch, bool debug, float lineWidth);
    virtual void drawForeground(Vorlane::SpriteBatch* batch, bool debug, float lineWidth);
    void debugDrawShapes(Vorlane::SpriteBatch* batch, const Vorlane::Color& color, float lineWidth);
    void debugDrawShape(unsigned int shapeIndex, Vorlane::SpriteBatch* batch, const Vorlane::Color& color,
                        float lineWidth);
    void debugDrawConstraints(Vorlane::SpriteBatch* batch, float lineWidth);
    void debugDrawAABB(Vorlane::SpriteBatch* batch, const Vorlane::Color& color, float lineWidth);

    // ---- Sprites (InteractiveObjectDrawing.cpp) --------------------------------------------

    // Takes the sprite; until it has loaded, its scale holds the wanted size in world units.
    void addSprite(Vorlane::Sprite* sprite, const Vorlane::Vector2& position, float angle,
                   const Vorlane::Vector2& size, bool front, const std::string& sizeRefAnim);
    // The background sprite `index` while there are more background sprites than that, else
    // the front sprite `index`; (0, 0) when that sprite does not exist.
    Vorlane::Vector2 getSpriteWorldSizeAt(int index) const;
    size_t getSpriteCount() const { return mSprites.size(); }
    size_t getBackgroundSpriteCount() const { return mBackgroundSprites.size(); }
    const SpriteInfo& getSpriteInfo(size_t index) const { return mSprites.at(index); }
    const SpriteInfo& getBackgroundSpriteInfo(size_t index) const { return mBackgroundSprites.at(index); }
    // The sprite-load callback; the record starts with the Sprite* that has loaded.
    void _spriteLoaded(void* parameters);

    // ---- Shapes and particle contact (InteractiveObjectShapes.cpp) ----------------------

    // An empty polygon is refused.
    void addShape(const std::vector<Vorlane::Vector2>& points);
    // After local shapes were edited.
    void updateShapes();
    // The first global shape (vacuum volume included) that holds p; -1 and false for none.
    bool contains(const Vorlane::Vector2& p, int& shapeIndex) const;
    bool shapeContains(const Vorlane::Vector2& p, int shapeIndex) const;
    // Distances; 1000 and the seeds (0, 0) when no edge is nearer.
    float getClosestPoint(const Vorlane::Vector2& p, Vorlane::Vector2& point, Vorlane::Vector2& normal) const;
    float getClosestPointOnShape(const Vorlane::Vector2& p, int shapeIndex, Vorlane::Vector2& point,
                                 Vorlane::Vector2& normal) const;
    float getClosestPointOnShape(const Vorlane::Vector2& p, int shapeIndex, Vorlane::Vector2& point,
                                 Vorlane::Vector2& normal, int& edgeIndex) const;
    float getClosestPointOnShape(const Vorlane::Vector2& p, int shapeIndex, Vorlane::Vector2& point,
                                 Vorlane::Vector2& normal, int& edgeIndex, float& t) const;
    float getClosestPointOnEdge(const Vorlane::Vector2& p, int shapeIndex, int edgeIndex, Vorlane::Vector2& point,
                                Vorlane::Vector2& normal, float& t) const;
    float getClosestPointOnEdge(const Vorlane::Vector2& p, const std::vector<Vorlane::Vector2>& points,
                                int edgeIndex, Vorlane::Vector2& point, Vorlane::Vector2& normal, float& t) const;
    float getClosestPointOnEdgeSquared(const Vorlane::Vector2& p, const std::vector<Vorlane::Vector2>& points,
                                       int edgeIndex, Vorlane::Vector2& point, Vorlane::Vector2& normal,
                                       float& t) const;
    int getShapePointCount(unsigned int shapeIndex) const;
    Vorlane::Vector2 getShapeGlobalPoint(unsigned int shapeIndex, unsigned int pointIndex) const;
    Vorlane::Vector2 getShapePointNormal(unsigned int shapeIndex, unsigned int pointIndex) const;
    // The first crossing of the segment with the object's edges, the vacuum volume excluded.
    bool rayIntersect(const Vorlane::Vector2& from, const Vorlane::Vector2& to, float& distance,
                      Vorlane::Vector2& point);
    // A corner of one object's shapes inside a shape of the other.
    bool intersects(InteractiveObject* other);
    // A live particle lies inside global shape `shapeIndex`; `remove` asks the world to
    // remove it. The base pushes it out and applies the vacuum.
    virtual void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                                     bool& remove);

    // ---- Vacuum (InteractiveObjectVacuum.cpp) -----------------------------------------------

    void applyVacuumForce(Vorlane::BaseParticle* particle);
    void setVacuumOnOff(bool on);
    // Receives a World::RaycastFilterParameters.
    void vacuumRaycastFilterCallback(void* parameters);

    // ---- Constraints, motor and timers (InteractiveObjectMotion.cpp) ------------------------

    void constrainToPath(const std::vector<Vorlane::Vector2>& points);
    // Radians.
    void constrainRotation(const Vorlane::Vector2& pivot, float minAngle, float maxAngle);
    void clearConstraints() { mConstraintType = CT_None; }
    // A connected switch turned on or off.
    void setMotorOn(bool on);
    void addTimeQueueEntry(bool on, float duration);
    bool isTimerEnabled() const { return !mTimers.empty(); }
    // The current entry's state; false without one.
    bool pollTimerOnOff() const;
    void stopSounds();

    // ---- Positioning -------------------------------------------------------------------------

    void setPosition(const Vorlane::Vector2& position);
    void setPositionForce(const Vorlane::Vector2& position);
    void setAngle(float angle);
    void setAngleForce(float angle);
    void setScale(const Vorlane::Vector2& scale);
    void setPositionAngle(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale);

    // ---- Accessors ---------------------------------------------------------------------------

    int getInteractiveType() const { return mInteractiveType; }
    static bool isFloater(const InteractiveObject* object);
    const std::string& getFilename() const { return mFilename; }
    void setParentName(const std::string& name) { mParentName = name; }
    const std::string& getParentName() const { return mParentName; }
    void setWorld(World* world) { mWorld = world; }
    World* getWorld() const { return mWorld; }
    bool getKill() const { return mKill; }
    void setKill(bool kill) { mKill = kill; }
    void setActive(bool active) { mActive = active; }
    bool isActive() const { return mActive; }
    bool isInteractive() const { return mInteractive; }
    bool isDraggable() const { return mDraggable; }
    bool isDragging() const { return mDragging; }
    bool shouldPulse() const { return mShouldPulse; }
    bool getFluidsCollide() const { return mFluidsCollide; }
    bool getPopsBalloons() const { return mPopsBalloons; }
    bool getClearMaterialGrid() const { return mClearMaterialGrid; }
    bool getIgnoreInEditorObjectSelect() const { return mIgnoreInEditorObjectSelect; }
    PlatinumType getPlatinumType() const { return mPlatinumType; }
    void setPlatinumType(PlatinumType type) { mPlatinumType = type; }
    const Vorlane::Vector2& getVelocity() const { return mVelocity; }
    float getAngularVelocity() const { return mAngularVelocity; }
    void setGravityDir(const Vorlane::Vector2& direction) { mGravityDir = direction; }
    const Vorlane::AABB& getAABB() const { return mAABB; }
    const std::vector<std::vector<Vorlane::Vector2>>& getLocalShapes() const { return mLocalShapes; }
    // For editing the shapes; updateShapes afterwards.
    std::vector<std::vector<Vorlane::Vector2>>& getLocalShapes() { return mLocalShapes; }
    const std::vector<std::vector<Vorlane::Vector2>>& getGlobalShapes() const { return mGlobalShapes; }
    int getShapeCount() const { return static_cast<int>(mLocalShapes.size()); }
    int getVolumeShapeIndex() const { return mVolumeShapeIndex; }
    bool hasVacuum() const { return mVolumeShapeIndex >= 0 && mVolumeShapeIndex != VACUUM_REQUESTED; }
    bool shapeIndexIsVacuumVolume(int shapeIndex) const { return hasVacuum() && shapeIndex == mVolumeShapeIndex; }
    bool getVacuumOn() const { return mVacuumOn; }
    float getVacuumForce() const { return mVacuumForce; }
    int getConstraintType() const { return mConstraintType; }
    const std::vector<Vorlane::Vector2>& getPath() const { return mPath; }
    bool getMotorOn() const { return mMotorOn; }

    // "in" 1, "out" 2, "both" 3 (exact), anything else 0.
    static MoveEase strToMoveEase(const std::string& text);
    // Lower-cased: "platinum" 2, "normal" 1, anything else 3.
    static PlatinumType strToPlatinumType(const std::string& text);
    static std::string platinumTypeToStr(PlatinumType type);

protected:
    // Kinds read further children of the file's root.
    virtual void _initFromXML(_xmlDoc* doc, _xmlNode* root);
    virtual void _initFinished() {}
    virtual void _spriteHasLoaded(Vorlane::Sprite*) {}
    virtual void _updateSpriteTransforms() {}
    // Rebuilds the global shapes and the box when the object moved, its shapes are dirty or
    // `force` is set.
    virtual void _updateGlobalShape(bool force);

    static void _transformVertices(const std::vector<Vorlane::Vector2>& points, const Vorlane::Vector2& position,
                                   float angle, const Vorlane::Vector2& scale, std::vector<Vorlane::Vector2>& out);
    void _handleCollision(Fluids* fluids, const ParticleDescription& particle, int shapeIndex);
    void _applyConstraints();
    void _updateMotor(float dt);
    void _goNextMotorCommand();
    void _applyCommand(int index, bool wait);
    void _inferMotorPosition();
    void _buildVaccuum();
    void _updateVacuum();
    // The wind strip's vertices for the vacuum's current state.
    void _buildWindStrip();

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

    // Loading steps.
    void _initFileLoaded(void* parameters);
    void _gotSE(void* parameters);
    static void _gotDefaultProperties(void* parameters);

    std::string mFilename;
    std::string mParentName;
    // Not owned.
    World* mWorld;
    Vorlane::PropertyList mProperties;
    int mInteractiveType;
    bool mKill;

    // Shapes: global shape i has as many corners as local shape i.
    std::vector<std::vector<Vorlane::Vector2>> mLocalShapes;
    std::vector<std::vector<Vorlane::Vector2>> mGlobalShapes;
    bool mShapesDirty;
    // The world transform the global shapes were last built with.
    Vorlane::Vector2 mShapePosition;
    float mShapeAngle;
    Vorlane::Vector2 mShapeScale;
    bool mShapesBuilt;

    // Touch and motion.
    bool mInteractive;
    bool mActive;
    bool mDraggable;
    Vorlane::Vector2 mGrabOffset;
    Vorlane::Vector2 mDragTarget;
    bool mDragging;
    bool mDragMoved;
    Vorlane::Vector2 mVelocity;
    // Radians per second.
    float mAngularVelocity;
    Vorlane::Vector2 mLastWorldPos;
    float mLastAngle;
    float mGravityScale;
    Vorlane::Vector2 mGravityDir;
    Vorlane::AABB mAABB;
    float mVelDamping;
    float mOmegaDamping;

    std::vector<SpriteInfo> mBackgroundSprites;
    std::vector<SpriteInfo> mSprites;
    bool mIgnoreInEditorObjectSelect;

    // Constraints and motor. The five tables hold one entry more than the path has points.
    int mConstraintType;
    int mSwitchOnCount;
    bool mMotorOn;
    bool mMotorPingPong;
    int mMotorCommand;
    std::vector<float> mMotorMoveSpeeds;
    std::vector<MoveEase> mMotorEases;
    std::vector<float> mMotorWaitTimes;
    std::vector<float> mMotorTurnSpeeds;
    std::vector<float> mMotorWaitTurns;
    bool mMotorWaiting;
    float mMotorProgress;
    float mMotorRate;
    int mMotorEase;
    Vorlane::Vector2 mMotorStartPos;
    Vorlane::Vector2 mMotorEndPos;
    float mMotorStartAngle;
    float mMotorEndAngle;
    int mMotorDirection;
    int mGearIndex;
    // World positions.
    std::vector<Vorlane::Vector2> mPath;
    bool mPathIsClosed;
    bool mShouldPulse;
    Vorlane::Vector2 mPinPoint;
    Vorlane::Vector2 mPinOffset;
    float mPinStartAngle;
    float mPinAngle;
    float mPinMinAngle;
    float mPinMaxAngle;
    float mMaxDragVelocity;

    // Vacuum; the angles in degrees.
    int mVolumeShapeIndex;
    float mVacuumMinAngle;
    float mVacuumMaxAngle;
    float mVacuumMaxD;
    float mVacuumForce;
    float mVacuumMaxForce;
    float mVacuumBaseAngle;
    bool mVacuumOn;
    bool mVacuumBlows;
    Vorlane::Vector2 mVacuumCenterOffsetA;
    Vorlane::Vector2 mVacuumCenterOffsetB;
    float mVacuumFriction;
    float mVacuumRaycastOffset;
    int mVacuumCountdown;
    int mVacuumNumRaycasts;
    // Two entries per ray: the source end, then the tip.
    std::vector<Vorlane::Vector2> mWindPositions;
    std::vector<Vorlane::Vector2> mWindTexCoords;
    std::vector<Vorlane::Color> mWindColors;
    int mVacuumRayCount;
    int mVacuumCenterCount;
    float mVacuumTimer;
    float mWindTime;
    float mWindSpeedMin;
    float mWindSpeedMax;
    Vorlane::Vector2 mWindTexScale;
    Vorlane::SharedPtr<Vorlane::Texture> mWindTexture;
    // Made once the volume is built, so that occlusion passes allocate nothing.
    Vorlane::CallbackPtr mVacuumFilter;

    std::vector<TimerSetting> mTimers;
    int mTimerIndex;
    float mTimerElapsed;

    int mPendingLoads;
    bool mLoadFailed;
    Vorlane::CallbackPtr mInitCallback;
    Vorlane::SharedPtr<FileRequest> mFileRequest;

    // Rotation motor, radians per second.
    float mDegreesPerSecond;
    float mSwitchMultiplier;
    float mBaseAngle;
    float mMaxRelativeAngle;
    int mSwitchBehavior;
    bool mClearMaterialGrid;
    Vorlane::SharedPtr<Vorlane::SoundEffectInstance> mMotorSound;
    bool mMute;
    bool mFluidsCollide;
    bool mPopsBalloons;
    PlatinumType mPlatinumType;

private:
    void _finishLoading();
    void _failLoading(const char* reason);
    void _reportLoaded();
    void _readShapes(_xmlNode* shapes);
    void _readSprites(_xmlNode* sprites);
    void _readPath(const Vorlane::PropertyList& properties);
    void _readMotorTables(const Vorlane::PropertyList& properties);
    void _readSwitchBehavior(const Vorlane::PropertyList& properties);
    void _readVacuum(const Vorlane::PropertyList& properties);
    void _readTimers(const Vorlane::PropertyList& properties);
    void _removeVacuumVolume();
    void _sizeSprite(SpriteInfo& info, bool useSizeRefAnim);
    // Runs the occlusion rays of the vacuum over the global volume.
    void _occludeVacuum();
    int _pathSegmentCount() const;
    void _turnGearAndSound(bool moving, float dt);

    // Path of an object file to the callback waiting for its default properties.
    static std::map<std::string, Vorlane::CallbackPtr> mPropertiesCallbacks;
    // Staggers the occlusion passes of successive vacuums.
    static int sCounterOffset;
};

}  // namespace Cascadoria
