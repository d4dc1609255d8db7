/*
 * Checks how a Skeleton is loaded from XML, assembled in code, posed, animated and torn down.
 * Tests that use the fixture's build write a document to the in-memory files, load it and take
 * ownership of the one skeleton the callback delivers. Others call loadSkeletonWithCallback with
 * their own SkeletonCatcher, or add bones and sprites by hand, to see pending requests and
 * refusals directly. Pending loads are reached through static functions and not through a
 * skeleton, so a request that never completes must be cancelled before its catcher goes away.
 */
#include "Animation/SkeletalAnimation/Skeleton.h"

#include "Animation/NodeAnimationTrack.h"
#include "Animation/SkeletalAnimation/Bone.h"
#include "Animation/SpriteAnimationTrack.h"
#include "Math/LinearCurve.h"
#include "Math/MathHelpers.h"

#include "SkeletonFixture.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

using namespace Vorlane;
using SkeletonTest::SkeletonCatcher;

namespace {

class SkeletonLoadTest : public SkeletonTest::SkeletonFixture {};

// Puts the same attribute text on a bone and on the sprite below it, so both element kinds must
// parse transforms alike and fall back to position 0 0, scale 1 1 and angle 0 when an attribute is
// absent.
TEST_F(SkeletonLoadTest, TransformAttributesInEveryForm) {
    struct Case {
        const char* attributes;
        Vector2 position;
        Vector2 scale;
        float angle;
    };
    // Angles are expected in radians whichever attribute gave them: 90 degrees becomes HALF_PI,
    // and -45 degrees becomes -0.25 * PI even though 0.25 radians stands beside it.
    const std::vector<Case> cases = {
        {"", Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), 0.0f},
        {"localPos=\"1.5 -2\"", Vector2(1.5f, -2.0f), Vector2(1.0f, 1.0f), 0.0f},
        {"localScale=\"2 0.5\"", Vector2(0.0f, 0.0f), Vector2(2.0f, 0.5f), 0.0f},
        {"localAngleDeg=\"90\"", Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), HALF_PI},
        {"localAngleRad=\"0.25\"", Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), 0.25f},
        // Degrees win over radians.
        {"localAngleRad=\"0.25\" localAngleDeg=\"-45\"", Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), -0.25f * PI},
    };
    for (const Case& c : cases) {
        // Names the failing row by its attributes, since all rows share the assertions below.
        SCOPED_TRACE(c.attributes);
        std::unique_ptr<Skeleton> skeleton =
            build(skeletonXml(std::string("<Bone name=\"b\" ") + c.attributes +
                              "><Sprite name=\"s\" relativePath=\"/a.xml\" localLayer=\"0\" " + c.attributes +
                              "/></Bone>"));
        // build returns an empty pointer when no skeleton arrives, so stop here rather than
        // dereference it.
        ASSERT_TRUE(skeleton);
        // The casts give the braced list a single element type; Bone* and Sprite* would not deduce
        // to one.
        for (Node* node : {static_cast<Node*>(skeleton->getBone("b")), static_cast<Node*>(skeleton->getSprite("s"))}) {
            ASSERT_TRUE(node);
            EXPECT_FLOAT_EQ(c.position.x, node->getLocalPosition().x);
            EXPECT_FLOAT_EQ(c.position.y, node->getLocalPosition().y);
            EXPECT_FLOAT_EQ(c.scale.x, node->getLocalScale().x);
            EXPECT_FLOAT_EQ(c.scale.y, node->getLocalScale().y);
            EXPECT_NEAR(c.angle, node->getLocalAngle(), 1e-6f);
        }
    }
}

// The sprite named root shares its name with a bone on purpose: bones and sprites are looked up in
// separate sets, and only getNode has to choose between them.
TEST_F(SkeletonLoadTest, BonesAndSpritesFormTheTree) {
    std::unique_ptr<Skeleton> skeleton = build(skeletonXml(
        "<Bone name=\"root\"><Sprite name=\"body\" relativePath=\"/a.xml\" localLayer=\"3\"/>"
        "<Bone name=\"arm\"><Sprite name=\"root\" relativePath=\"/b.xml\" localLayer=\"1\"/></Bone></Bone>"
        "<Text>ignored</Text><Bone name=\"tail\"/>"));
    ASSERT_TRUE(skeleton);
    EXPECT_EQ(Skeleton::GROUP_ID, skeleton->getGroupID());
    // root, arm and tail. The Text element between the bones is passed over without stopping the
    // siblings after it.
    EXPECT_EQ(3u, skeleton->getBones().size());
    EXPECT_EQ(2u, skeleton->getSprites().size());
    Bone* root = skeleton->getBone("root");
    Bone* arm = skeleton->getBone("arm");
    ASSERT_TRUE(root && arm);
    // A top-level bone hangs directly from the skeleton, which is itself a node; tail below shows
    // that there may be more than one such bone.
    EXPECT_EQ(skeleton.get(), root->getParent());
    EXPECT_EQ(root, arm->getParent());
    EXPECT_EQ(skeleton.get(), arm->getSkeleton());
    EXPECT_EQ(Bone::GROUP_ID, arm->getGroupID());
    EXPECT_EQ(skeleton.get(), skeleton->getBone("tail")->getParent());
    Sprite* body = skeleton->getSprite("body");
    ASSERT_TRUE(body);
    EXPECT_EQ(root, body->getParent());
    EXPECT_EQ(0, body->getGroupID());
    // A bone goes before a sprite of the same name.
    EXPECT_EQ(static_cast<Node*>(root), skeleton->getNode("root"));
    EXPECT_EQ(static_cast<Node*>(body), skeleton->getNode("body"));
    EXPECT_EQ(nullptr, skeleton->getNode("nothing"));
    // Draw order: ascending local layers.
    ASSERT_EQ(2u, skeleton->getSpritesByLayer().size());
    // The sprite on layer 1 comes before body on layer 3, although body stands first in the
    // document.
    EXPECT_EQ(skeleton->getSprite("root"), skeleton->getSpritesByLayer().begin()->second);
    EXPECT_EQ(body, skeleton->getSpritesByLayer().rbegin()->second);
}

// Mixes good and bad elements in one document to show that a bad one costs only itself and its
// subtree, and that loading carries on with the next sibling.
TEST_F(SkeletonLoadTest, BrokenElementsAreLoggedAndSkipped) {
    VorlaneTest::LogCapture logs;
    std::unique_ptr<Skeleton> skeleton = build(skeletonXml(
        "<Bone name=\"root\"><Sprite name=\"s\" relativePath=\"/a.xml\" localLayer=\"0\"/></Bone>"
        // A repeated bone goes with its subtree.
        "<Bone name=\"root\"><Bone name=\"lost\"/></Bone>"
        "<Sprite name=\"outside\" relativePath=\"/a.xml\" localLayer=\"5\"/>"
        "<Bone><Bone name=\"orphan\"/></Bone>"
        "<Bone name=\"" + std::string(60, 'x') + "\"/>"
        "<Bone name=\"second\">"
        "<Sprite name=\"s\" relativePath=\"/a.xml\" localLayer=\"1\"/>"
        "<Sprite name=\"sameLayer\" relativePath=\"/a.xml\" localLayer=\"0\"/>"
        "<Sprite name=\"noPath\" localLayer=\"2\"/>"
        "<Sprite name=\"noLayer\" relativePath=\"/a.xml\"/>"
        "<Sprite relativePath=\"/a.xml\" localLayer=\"3\"/>"
        "<Sprite name=\"kept\" relativePath=\"/a.xml\" localLayer=\"4\"/>"
        "</Bone>"));
    ASSERT_TRUE(skeleton);
    // Neither lost nor orphan appears: children of a refused bone are not attached elsewhere.
    EXPECT_EQ((std::vector<std::string>{"root", "second"}), [&] {
        std::vector<std::string> names;
        for (const auto& bone : skeleton->getBones()) names.push_back(bone.first);
        return names;
    }());
    // Only the first s and kept survive. Layers are unique across the whole skeleton, so sameLayer
    // is refused for layer 0 although the sprite holding it belongs to another bone.
    EXPECT_EQ(2u, skeleton->getSprites().size());
    EXPECT_TRUE(skeleton->getSprite("kept"));
    // The first sprite with a name keeps it; the later s under second does not replace or move it.
    EXPECT_EQ(skeleton->getBone("root"), skeleton->getSprite("s")->getParent());
    // One error each for the repeated root, the sprite outside a bone, the nameless bone, the
    // 60-character name, the repeated s, the taken layer, the missing path, the missing layer and
    // the nameless sprite. The skipped subtrees add none.
    EXPECT_EQ(9u, logs.errorCount());
}

TEST_F(SkeletonLoadTest, BindPoseRecordsAndRestoresBones) {
    std::unique_ptr<Skeleton> skeleton = build(
        skeletonXml("<Bone name=\"root\" localPos=\"1 2\"><Bone name=\"arm\" localAngleDeg=\"30\"/></Bone>"));
    ASSERT_TRUE(skeleton);
    Bone* root = skeleton->getBone("root");
    Bone* arm = skeleton->getBone("arm");
    // Recorded when added, before the file's transforms were applied.
    Skeleton::BoneLocalData data(Vector2(9.0f, 9.0f), Vector2(9.0f, 9.0f), 9.0f);
    // The nines in data can't pass for a recorded pose, so the zeros and ones read below must have
    // been written by this call.
    ASSERT_TRUE(skeleton->getBindPoseDataForBone(root, data));
    EXPECT_FLOAT_EQ(0.0f, data.localPosition.x);
    EXPECT_FLOAT_EQ(1.0f, data.localScale.y);

    // Records the pose again, now with the file's transforms. Without this call the restore below
    // would bring root back to 0 0 and not to 1 2.
    skeleton->setBindPose();
    root->setLocalPosition(Vector2(5.0f, 5.0f));
    arm->setLocalAngle(2.0f);
    arm->setLocalScale(Vector2(3.0f, 3.0f));
    // Restores position, angle and scale on every recorded bone: root returns from 5 5 to 1 2, arm
    // from 2 radians to 30 degrees and from scale 3 to 1.
    skeleton->setSkeletonToBindPose();
    EXPECT_FLOAT_EQ(1.0f, root->getLocalPosition().x);
    EXPECT_FLOAT_EQ(2.0f, root->getLocalPosition().y);
    EXPECT_NEAR(degToRad(30.0f), arm->getLocalAngle(), 1e-6f);
    EXPECT_FLOAT_EQ(1.0f, arm->getLocalScale().x);

    Bone stranger("stranger");
    // A bone that was never added has no bind pose, which is reported by the return value.
    EXPECT_FALSE(skeleton->getBindPoseDataForBone(&stranger, data));
}

// Accepted nodes are created with new and left to the skeleton, while those expected to be refused
// live on the stack. A refused add must therefore neither keep nor delete the node it was given.
TEST_F(SkeletonLoadTest, BuildingInCodeRefusesTakenNamesAndLayers) {
    VorlaneTest::LogCapture logs;
    Skeleton skeleton("made");
    Bone* root = new Bone("root");
    ASSERT_TRUE(skeleton.addRootBone(root));
    Bone twin("root");
    EXPECT_FALSE(skeleton.addRootBone(&twin));
    Bone* child = new Bone("child");
    EXPECT_TRUE(skeleton.addChildBone(root, child));
    Bone outsider("outsider");
    Bone lost("lost");
    // The parent has to belong to this skeleton already; a valid child does not make up for an
    // unknown parent.
    EXPECT_FALSE(skeleton.addChildBone(&outsider, &lost));
    Sprite* sprite = new Sprite("s", Vector2(), 0.0f, Vector2::One, 0);
    EXPECT_TRUE(skeleton.addSpriteAsChildToBone(child, sprite, 1));
    Sprite sameLayer("other", Vector2(), 0.0f, Vector2::One, 0);
    // The name other is free, so layer 1, already held by s, is the sole reason for the refusal.
    EXPECT_FALSE(skeleton.addSpriteAsChildToBone(child, &sameLayer, 1));
    // The check comes before attaching, so a refused sprite is left without a parent.
    EXPECT_EQ(nullptr, sameLayer.getParent());
    // One error for each refusal: the twin name, the unknown parent and the taken layer.
    EXPECT_EQ(3u, logs.errorCount());
    EXPECT_EQ(2u, skeleton.getBones().size());
}

TEST_F(SkeletonLoadTest, ALoadNamesAndPlacesTheSkeletonAndErasesItsEntry) {
    writeFile("/Skeletons/a.skeleton", skeletonXml("<Bone name=\"root\"/>", "name=\"fromFile\""));
    SkeletonCatcher catcher;
    Skeleton::loadSkeletonWithCallback("/Skeletons/a.skeleton", catcher.callback(), Vector2(3.0f, 4.0f), 0.5f,
                                       Vector2(2.0f, 2.0f), "requested");
    ASSERT_EQ(1u, catcher.skeletons.size());
    Skeleton* skeleton = catcher.skeletons[0];
    // The name passed with the request wins over the name attribute in the file.
    EXPECT_EQ("requested", skeleton->getName());
    EXPECT_FLOAT_EQ(3.0f, skeleton->getLocalPosition().x);
    EXPECT_FLOAT_EQ(0.5f, skeleton->getLocalAngle());
    EXPECT_FLOAT_EQ(2.0f, skeleton->getLocalScale().y);
    // The request's entry is gone once its callback has run, so a finished load leaves nothing to
    // cancel.
    EXPECT_TRUE(Skeleton::getPendingLoads().empty());
}

TEST_F(SkeletonLoadTest, FailedLoadsGiveNoCallback) {
    VorlaneTest::LogCapture logs;
    SkeletonCatcher catcher;
    // Kept in a variable because the same callback must be handed to cancelPendingLoads at the
    // end.
    const CallbackPtr callback = catcher.callback();
    // Unreadable: the request waits.
    Skeleton::loadSkeletonWithCallback("/Skeletons/missing.skeleton", callback, Vector2(), 0.0f, Vector2::One, "m");
    EXPECT_EQ(1u, Skeleton::getPendingLoads().count("/Skeletons/missing.skeleton"));
    // Another root: the request goes.
    writeFile("/Skeletons/wrong.skeleton", "<Animations/>");
    Skeleton::loadSkeletonWithCallback("/Skeletons/wrong.skeleton", callback, Vector2(), 0.0f, Vector2::One, "w");
    EXPECT_EQ(0u, Skeleton::getPendingLoads().count("/Skeletons/wrong.skeleton"));
    EXPECT_TRUE(catcher.skeletons.empty());
    // The missing file's request is still waiting with a callback bound to the local catcher;
    // cancelling by callback removes it before the catcher is destroyed.
    Skeleton::cancelPendingLoads(callback);
    EXPECT_TRUE(Skeleton::getPendingLoads().empty());
}

TEST_F(SkeletonLoadTest, LoadsOfOnePathInFlightAreNumberedAndCompleteInOrder) {
    CurveTest::DeferredHandler slow;
    // Swaps the immediate in-memory handler for one that holds requests until told to deliver, so
    // that three loads of one path are open together.
    files->removeFileHandler(&memory);
    files->addFileHandler(FileManager::DEFAULT_HANDLER_PRIORITY, &slow);
    SkeletonCatcher catcher;
    const std::string path = "/Skeletons/slow.skeleton";
    for (const char* name : {"first", "second", "third"}) {
        Skeleton::loadSkeletonWithCallback(path, catcher.callback(), Vector2(), 0.0f, Vector2::One, name);
    }
    // Only entries under the bare path are counted: the third is numbered 1 again.
    EXPECT_EQ(1u, Skeleton::getPendingLoads().count(path));
    // The second load finds one entry under the bare path and is stored under path + "1". The
    // third still finds one there and gets the same key, so the table must allow duplicate keys.
    EXPECT_EQ(2u, Skeleton::getPendingLoads().count(path + "1"));
    ASSERT_EQ(3u, slow.requests.size());
    // The first request carries no number at all; a request has file_num only when its key has the
    // suffix.
    EXPECT_FALSE(slow.requests[0].userData.keyExists("file_num"));
    EXPECT_EQ(1, slow.requests[1].userData["file_num"].asInt());
    EXPECT_EQ(1, slow.requests[2].userData["file_num"].asInt());
    // Every answer holds the same document, so only the name stored with each request can tell the
    // results apart. Entries two and three share a key and must still complete in the order they
    // were asked for.
    for (int i = 0; i < 3; ++i) {
        slow.deliver(skeletonXml("<Bone name=\"root\"/>"));
    }
    ASSERT_EQ(3u, catcher.skeletons.size());
    EXPECT_EQ("first", catcher.skeletons[0]->getName());
    EXPECT_EQ("second", catcher.skeletons[1]->getName());
    EXPECT_EQ("third", catcher.skeletons[2]->getName());
    EXPECT_TRUE(Skeleton::getPendingLoads().empty());
    // The handler is a local, so the file manager must let go of it before the test returns.
    files->removeFileHandler(&slow);
}

TEST_F(SkeletonLoadTest, ScreenSpaceFlipsTheYScaleOnce) {
    struct Case {
        float startY;
        int calls;
        float endY;
    };
    // Screen space makes the y scale negative rather than toggling its sign: 2 becomes -2, a
    // second call leaves -2, and a scale that starts at -3 stays there.
    const std::vector<Case> cases = {{2.0f, 1, -2.0f}, {2.0f, 2, -2.0f}, {-3.0f, 1, -3.0f}};
    for (const Case& c : cases) {
        Skeleton skeleton("flip");
        Bone* bone = new Bone("b");
        skeleton.addRootBone(bone);
        Sprite* sprite = new Sprite("s", Vector2(), 0.0f, Vector2::One, 0);
        skeleton.addSpriteAsChildToBone(bone, sprite, 0);
        skeleton.setLocalScale(Vector2(1.0f, c.startY));
        for (int i = 0; i < c.calls; ++i) {
            skeleton.setScreenSpace(true);
        }
        EXPECT_FLOAT_EQ(c.endY, skeleton.getLocalScale().y);
        EXPECT_TRUE(skeleton.getAnimationManager()->isScreenSpace());
        EXPECT_TRUE(sprite->isScreenSpace());
        // Leaving screen space clears the flag on the sprites but does not flip the scale back, so
        // a caller who wants the old y scale must set it again.
        skeleton.setScreenSpace(false);
        EXPECT_FLOAT_EQ(c.endY, skeleton.getLocalScale().y);
        EXPECT_FALSE(sprite->isScreenSpace());
    }
}

// The local layers 7 and -1 order the sprites within the skeleton; setLayer gives both the same
// layer regardless of them.
TEST_F(SkeletonLoadTest, LayerColourAndSpriteScaleReachEverySprite) {
    std::unique_ptr<Skeleton> skeleton = build(skeletonXml(
        "<Bone name=\"b\"><Sprite name=\"s1\" relativePath=\"/a.xml\" localLayer=\"7\" localScale=\"2 2\"/>"
        "<Sprite name=\"s2\" relativePath=\"/a.xml\" localLayer=\"-1\"/></Bone>"));
    ASSERT_TRUE(skeleton);
    skeleton->setLayer(5);
    skeleton->setColor(Color::Red);
    skeleton->scaleSpriteScale(Vector2(0.5f, 3.0f));
    EXPECT_EQ(5, skeleton->getLayer());
    for (const auto& entry : skeleton->getSprites()) {
        EXPECT_EQ(5, entry.second->getLayer());
        EXPECT_EQ(Color::Red.r, entry.second->getColor().r);
        EXPECT_EQ(Color::Red.g, entry.second->getColor().g);
    }
    // The factor multiplies each sprite's own scale and does not replace it: s1 goes from 2 2 to 1
    // 6, and s2, which starts at 1 1, reaches 3 in y.
    EXPECT_FLOAT_EQ(1.0f, skeleton->getSprite("s1")->getLocalScale().x);
    EXPECT_FLOAT_EQ(6.0f, skeleton->getSprite("s1")->getLocalScale().y);
    EXPECT_FLOAT_EQ(3.0f, skeleton->getSprite("s2")->getLocalScale().y);
}

TEST_F(SkeletonLoadTest, TheCurveCollectionIsLoadedForTheSkeletonAndUnloadedWithIt) {
    CurveTest::Bytes collection;
    collection.u32(CurveManager::COLLECTION_MAGIC_VERSION_1).u32(1);
    collection.name("/Curves/packed.xml").u32(CurveManager::CK_LINEAR).body(*AnimationTest::constant(1.0f, 1.0f));
    writeFile("/Curves/Pack.bin", collection.str());
    {
        // The inner scope destroys this skeleton before the next is built, so the collection count
        // further down reflects only the second one.
        std::unique_ptr<Skeleton> bare = build(skeletonXml("<Bone name=\"b\"/>"));
        ASSERT_TRUE(bare);
        EXPECT_TRUE(bare->getCurveCollectionName().empty());
    }
    std::unique_ptr<Skeleton> skeleton =
        build(skeletonXml("<Bone name=\"b\"/>", "name=\"p\" curveCollection=\"/Curves/Pack.bin\""));
    ASSERT_TRUE(skeleton);
    EXPECT_EQ("/Curves/Pack.bin", skeleton->getCurveCollectionName());
    EXPECT_EQ(1u, curves->getCurveCollections().size());
    EXPECT_TRUE(curves->findCurve("/Curves/packed.xml"));
    // Destroying the skeleton unloads its collection, and the curve that came with it can no
    // longer be found.
    skeleton.reset();
    EXPECT_TRUE(curves->getCurveCollections().empty());
    EXPECT_FALSE(curves->findCurve("/Curves/packed.xml"));
}

TEST_F(SkeletonLoadTest, TheAnimationsFileFillsTheManagerWithBoneAndSpriteTracks) {
    writeFile("/Curves/turn.xml", AnimationTest::curveXml({{0.0f, 0.0f}, {2.0f, 1.0f}}));
    writeFile("/Skeletons/anims.xml",
              "<Animations><Animation name=\"wave\">"
              "<NodeAnimationTrack node=\"arm\" angleRelCurvePath=\"/Curves/turn.xml\"/>"
              "<NodeAnimationTrack node=\"face\" angleRelCurvePath=\"/Curves/turn.xml\"/>"
              "<NodeAnimationTrack node=\"ghost\" angleRelCurvePath=\"/Curves/turn.xml\"/>"
              "<SpriteAnimationTrack sprite=\"face\">"
              "<SpriteAnimationEvent time=\"0.5\" animationName=\"blink\" loops=\"1\" singleFrame=\"0\"/>"
              "<SpriteAnimationEvent time=\"0.25\" animationName=\"open\" playOffset=\"0.1\" singleFrame=\"1\"/>"
              "</SpriteAnimationTrack>"
              "<SpriteAnimationTrack sprite=\"nobody\"/>"
              "</Animation><Other/><Animation name=\"rest\"/></Animations>");
    // Capture starts before the load because the messages about unknown nodes and sprites are
    // logged while the animations file is read.
    VorlaneTest::LogCapture logs;
    std::unique_ptr<Skeleton> skeleton = build(
        skeletonXml("<Bone name=\"arm\"><Sprite name=\"face\" relativePath=\"/a.xml\" localLayer=\"0\"/></Bone>",
                    "name=\"p\" animations=\"/Skeletons/anims.xml\""));
    ASSERT_TRUE(skeleton);
    AnimationManager* manager = skeleton->getAnimationManager();
    // wave and rest count, even though rest has no tracks; the Other element between them is
    // passed over.
    EXPECT_EQ(2u, manager->getAnimations().size());
    Animation* wave = manager->getAnimation("wave");
    ASSERT_TRUE(wave);
    EXPECT_EQ(manager, wave->getAnimationManager());
    // Three node tracks are listed, but the one for ghost is dropped because no bone or sprite has
    // that name. The rest of the animation is kept.
    ASSERT_EQ(2u, wave->getNodeTracks().size());
    EXPECT_EQ(static_cast<Node*>(skeleton->getBone("arm")), wave->getNodeTracks()[0]->getNode());
    // A sprite is found by its name too.
    EXPECT_EQ(static_cast<Node*>(skeleton->getSprite("face")), wave->getNodeTracks()[1]->getNode());
    ASSERT_EQ(1u, wave->getSpriteTracks().size());
    const SpriteAnimationTrack& track = *wave->getSpriteTracks()[0];
    ASSERT_EQ(2u, track.getEvents().size());
    // Events are ordered by time, not by their place in the file: open at 0.25 comes before blink
    // at 0.5, which is written first.
    EXPECT_EQ("open", track.getEvents()[0].animationName);
    EXPECT_FLOAT_EQ(0.1f, track.getEvents()[0].playOffset);
    EXPECT_TRUE(track.getEvents()[0].singleFrame);
    EXPECT_TRUE(track.getEvents()[1].loops);
    EXPECT_FLOAT_EQ(0.0f, track.getEvents()[1].playOffset);
    // The length comes from the turn curve, whose last key is at 2 seconds; the last sprite event
    // is at 0.5.
    EXPECT_FLOAT_EQ(2.0f, wave->getLength());
    EXPECT_TRUE(logs.contains("ghost"));
    EXPECT_TRUE(logs.contains("nobody"));

    // /a.xml defines no animations, so the names used by the events must exist on the sprite
    // before the wave is played.
    giveAnimations(skeleton->getSprite("face"), {"open", "blink"});
    manager->playAnimation("wave", APM_ONCE, 0);
    // One step to 1 second passes both events, so the later one, blink, is left playing. The arm
    // is halfway along a curve from 0 to 1 over 2 seconds, which gives 0.5.
    skeleton->update(1.0f);
    EXPECT_NEAR(0.5f, skeleton->getBone("arm")->getLocalAngle(), 1e-5f);
    EXPECT_EQ("blink", skeleton->getSprite("face")->getCurrentAnimation()->getName());
}

}  // namespace
