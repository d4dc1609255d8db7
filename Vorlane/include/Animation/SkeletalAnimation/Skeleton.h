#pragma once

#include "Animation/AnimationManager.h"
#include "Containers/SharedPtr.h"
#include "Math/Color.h"
#include "Math/Vector2.h"
#include "SceneGraph/DrawableNode.h"
#include "Utilities/Callback.h"

#include <map>
#include <string>

struct _xmlNode;

namespace Vorlane {

class Bone;
template <typename T>
class DetachableFileListener;
class Sprite;
class SpriteBatch;

// A drawable node that carries a tree of bones with sprites hung on them, and an animation
// manager whose animations move the bones and switch the sprites' frame animations. Built
// from skeleton files; it owns its bones and sprites, not other nodes its users attach.
class Skeleton : public DrawableNode {
public:
    static constexpr int GROUP_ID = 1;

    struct BoneLocalData {
        BoneLocalData() : localPosition(0.0f, 0.0f), localScale(1.0f, 1.0f), localAngle(0.0f) {}
        BoneLocalData(const Vector2& position, const Vector2& scale, float angle)
            : localPosition(position), localScale(scale), localAngle(angle) {}

        Vector2 localPosition;
        Vector2 localScale;
        float localAngle;
    };

    // What a load callback receives; the receiver owns the skeleton.
    struct SkeletonLoadedCallbackParameters {
        Skeleton* skeleton;
    };

    typedef std::multimap<std::string, SharedPtr<Callback> > CallbackMap;

    explicit Skeleton(const std::string& name);
    ~Skeleton() override;
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    // Reads the file through the file manager; the callback hears of the named and placed
    // skeleton once it is built (with the standard file system, before this returns). A file
    // that cannot be read leaves the request waiting.
    static void loadSkeletonWithCallback(const std::string& path, SharedPtr<Callback> callback,
                                         const Vector2& position, float angle, const Vector2& scale,
                                         const std::string& name);
    // Forgets the waiting requests of that callback: its owner goes before the file comes.
    static void cancelPendingLoads(const SharedPtr<Callback>& callback);
    // Straight from the file system; null when the document does not load.
    static Skeleton* createFromXml(const std::string& path);
    // Null for a null element. Elements that break the file's rules are logged and skipped.
    static Skeleton* createFromXmlNode(_xmlNode* root);

    // Each records the bind pose and registers the bone by name; false (logged, nothing
    // changed) when the name is taken or the parent is not a bone of this skeleton.
    bool addRootBone(Bone* bone);
    bool addChildBone(Bone* parent, Bone* child);
    // False (logged, nothing changed) for a taken name or local layer.
    bool addSpriteAsChildToBone(Bone* bone, Sprite* sprite, int localLayer);

    Bone* getBone(const std::string& name) const;
    Sprite* getSprite(const std::string& name) const;
    // A bone before a sprite of the same name.
    Node* getNode(const std::string& name) const;
    AnimationManager* getAnimationManager() { return &mAnimationManager; }
    const std::string& getCurveCollectionName() const { return mCurveCollectionName; }
    void setCurveCollectionName(const std::string& name) { mCurveCollectionName = name; }
    void printBoneNames();

    void setBindPose();
    void setSkeletonToBindPose();
    // False when the bone has no record.
    bool getBindPoseDataForBone(Bone* bone, BoneLocalData& out) const;

    void update(float dt);
    // The sprites in ascending local layer; bones draw nothing.
    virtual void draw(SpriteBatch* batch);
    void setLayer(int layer) override;
    void setColor(const Color& color);
    const Color& getColor() const { return mColor; }
    // On: the y scale is made negative once (screen y grows downwards); off flips nothing back.
    void setScreenSpace(bool screenSpace);
    bool isScreenSpace() const { return mScreenSpace; }
    void scaleSpriteScale(const Vector2& factor);

    // An "Animations" file whose animations go into this skeleton's manager.
    void loadAnimationsFromXml(const std::string& path);

    const std::map<std::string, Bone*>& getBones() const { return mBones; }
    const std::map<std::string, Sprite*>& getSprites() const { return mSprites; }
    const std::map<int, Sprite*>& getSpritesByLayer() const { return mSpritesByLayer; }
    static const CallbackMap& getPendingLoads() { return mCallbackMap; }

    // File manager completions.
    static void _skeletonHasLoaded(void* parameters);
    void _animationsHaveLoaded(void* parameters);

private:
    bool _registerBone(Bone* bone);
    void _recursiveBuildSkeleton(_xmlNode* element, Bone* parent);
    void _buildBone(_xmlNode* element, Bone* parent);
    void _buildSprite(_xmlNode* element, Bone* parent);
    static void _setNodeProperties(_xmlNode* element, Node* node);
    // Depth first below the skeleton node, a node's subtree before its later siblings.
    template <typename Visit>
    void _walkTree(Visit visit);

    std::map<Bone*, BoneLocalData> mBindPose;
    std::map<std::string, Bone*> mBones;
    std::map<std::string, Sprite*> mSprites;
    std::map<int, Sprite*> mSpritesByLayer;
    AnimationManager mAnimationManager;
    Color mColor;
    std::string mCurveCollectionName;
    bool mScreenSpace;
    // What the file manager holds while the animations file is read.
    SharedPtr<DetachableFileListener<Skeleton> > mAnimationsListener;

    static CallbackMap mCallbackMap;
};

}  // namespace Vorlane
