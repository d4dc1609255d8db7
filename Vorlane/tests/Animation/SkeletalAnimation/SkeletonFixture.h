#pragma once

#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "SceneGraph/Sprite.h"
#include "SceneGraph/SpriteAnimation.h"

#include "../../Math/CurveManagerFixtures.h"
#include "../AnimationTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace SkeletonTest {

// Keeps the skeletons a load hands over, and owns them.
class SkeletonCatcher {
public:
    ~SkeletonCatcher() {
        for (Vorlane::Skeleton* skeleton : skeletons) {
            delete skeleton;
        }
    }

    Vorlane::CallbackPtr callback() { return Vorlane::makeMemberCallback(this, &SkeletonCatcher::onLoaded); }

    void onLoaded(void* parameters) {
        skeletons.push_back(static_cast<Vorlane::Skeleton::SkeletonLoadedCallbackParameters*>(parameters)->skeleton);
    }

    std::vector<Vorlane::Skeleton*> skeletons;
};

// Files served from memory by a fresh file manager, and a fresh curve manager.
class SkeletonFixture : public CurveTest::CurveManagerFixture {
protected:
    void SetUp() override {
        CurveTest::CurveManagerFixture::SetUp();
        // A sprite description without animations: sprites load it without a texture.
        writeFile("/a.xml", "<Sprite/>");
    }

    // A skeleton document of these root attributes and body.
    static std::string skeletonXml(const std::string& body, const std::string& rootAttributes = "name=\"puppet\"") {
        return "<Skeleton " + rootAttributes + ">" + body + "</Skeleton>";
    }

    std::unique_ptr<Vorlane::Skeleton> build(const std::string& xml) {
        writeFile("/Skeletons/test.skeleton", xml);
        SkeletonCatcher catcher;
        Vorlane::Skeleton::loadSkeletonWithCallback("/Skeletons/test.skeleton", catcher.callback(),
                                                    Vorlane::Vector2(0.0f, 0.0f), 0.0f, Vorlane::Vector2::One,
                                                    "puppet");
        EXPECT_EQ(1u, catcher.skeletons.size());
        if (catcher.skeletons.empty()) {
            return std::unique_ptr<Vorlane::Skeleton>();
        }
        std::unique_ptr<Vorlane::Skeleton> skeleton(catcher.skeletons[0]);
        catcher.skeletons.clear();
        return skeleton;
    }

    // One-frame sprite animations that need no texture (nothing is drawn).
    static void giveAnimations(Vorlane::Sprite* sprite, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            sprite->addAnimation(Vorlane::SharedPtr<Vorlane::SpriteAnimation>(new Vorlane::SpriteAnimation(
                name, Vorlane::SharedPtr<Vorlane::Texture>(), Vorlane::Vector2(), Vorlane::Vector2(),
                Vorlane::Vector2::One)));
        }
    }
};

// The puppet every actor test uses: a root bone with a body, an arm and a head with a hat
// bone, one sprite each; curves for the armature animations.
class ActorFixture : public SkeletonFixture {
protected:
    void SetUp() override {
        SkeletonFixture::SetUp();
        writeFile("/Curves/one.xml", AnimationTest::curveXml({{0.0f, 1.0f}, {1.0f, 1.0f}}));
        writeFile("/Curves/two.xml", AnimationTest::curveXml({{0.0f, 2.0f}, {2.0f, 2.0f}}));
        writeFile("/Skeletons/puppet.skeleton",
                  skeletonXml("<Bone name=\"root\"><Sprite name=\"body\" relativePath=\"/a.xml\" "
                              "localLayer=\"1\"/>"
                              "<Bone name=\"arm\" localPos=\"2 0\"><Sprite name=\"armSprite\" "
                              "relativePath=\"/a.xml\" localLayer=\"0\"/></Bone>"
                              "<Bone name=\"head\" localPos=\"0 3\"><Sprite name=\"headSprite\" "
                              "relativePath=\"/a.xml\" localLayer=\"2\"/><Bone name=\"hat\"/></Bone>"
                              "</Bone>",
                              "name=\"puppet\" animations=\"/Skeletons/puppet_animations.xml\""));
        writeAnimations({"wave", "bow", "jump", "spin", "nod"});
    }

    // Armature animations of these names, each one second long, the first moving the arm.
    void writeAnimations(const std::vector<std::string>& names) {
        std::string xml = "<Animations>";
        for (const std::string& name : names) {
            xml += "<Animation name=\"" + name + "\"><NodeAnimationTrack node=\"arm\" "
                   "angleRelCurvePath=\"/Curves/one.xml\"/></Animation>";
        }
        writeFile("/Skeletons/puppet_animations.xml", xml + "</Animations>");
    }

    // Loads the puppet with an animation list of this body.
    std::unique_ptr<Vorlane::SkeletonActor> load(const std::string& listBody) {
        writeFile("/Animations/puppet.xml", "<AnimationList>" + listBody + "</AnimationList>");
        std::unique_ptr<Vorlane::SkeletonActor> actor(new Vorlane::SkeletonActor());
        actor->loadSkeletonWithAnimationDescriptions("PUPPET", "/Skeletons/puppet.skeleton", "/Animations/puppet.xml");
        EXPECT_TRUE(actor->isLoaded());
        EXPECT_TRUE(actor->getSkeleton());
        return actor;
    }

    static std::string current(const Vorlane::SkeletonActor& actor) {
        Vorlane::Animation* animation =
            actor.getSkeleton() ? actor.getSkeleton()->getAnimationManager()->getCurrentAnimation() : nullptr;
        return animation ? animation->getName() : "";
    }
};

}  // namespace SkeletonTest
