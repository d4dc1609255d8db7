/*
 * Feeds small XML lists to a SkeletonActor and checks the tables it builds from them: scene and
 * group bits, animations, next-group choices, events, props and emitters. Scenes and groups become
 * single bits of 32-bit masks, and the other tables refer to them through those bits, with 0
 * standing for no scene or group. Animations, props and emitters are then tied to the bones,
 * sprites and armature animations of the loaded skeleton. The last tests read a list that is
 * absent or has another root element, and a list whose skeleton could not be loaded.
 */
#include "Animation/SkeletalAnimation/SkeletonActor.h"

#include "Animation/SkeletalAnimation/Bone.h"
#include "Graphics/Particles/ParticleEmitter.h"

#include "SkeletonFixture.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

using namespace Vorlane;

namespace {

class AnimationListFileTest : public SkeletonTest::ActorFixture {};

// Builds an element with a name attribute and an optional body. The text is not escaped, so names
// must not hold XML special characters.
std::string named(const char* element, const std::string& name, const std::string& body = "") {
    return std::string("<") + element + " name=\"" + name + "\">" + body + "</" + element + ">";
}

TEST_F(AnimationListFileTest, ScenesAndGroupsTakeBitsInDeclarationOrder) {
    std::string scenes;
    // One scene more than a 32-bit mask can hold: s0 to s31 take bits 0 to 31 and s32 is left with
    // 0.
    for (int i = 0; i < 33; ++i) {
        scenes += named("Scene", "s" + std::to_string(i));
    }
    // Of these four only Idle and Win take a bit; the group without a name is passed over like
    // "NONE".
    std::string groups = named("Group", "Idle") + named("Group", "NONE", named("NextAnimationGroup", "Idle")) +
                         "<Group/>" + named("Group", "Win");
    // Idle and Win hold the two lowest bits, so group gN gets bit N + 2: g29 takes the last one,
    // bit 31, and g30 finds none free.
    for (int i = 0; i < 31; ++i) {
        groups += named("Group", "g" + std::to_string(i));
    }
    std::unique_ptr<SkeletonActor> actor = load("<Scenes>" + scenes + "</Scenes><Groups>" + groups + "</Groups>");
    const auto& sceneBits = actor->getSceneBits();
    EXPECT_EQ(1u, sceneBits.at("s0"));
    EXPECT_EQ(4u, sceneBits.at("s2"));
    EXPECT_EQ(0x80000000u, sceneBits.at("s31"));
    EXPECT_EQ(0u, sceneBits.at("s32"));
    const auto& groupBits = actor->getGroupBits();
    EXPECT_EQ(1, groupBits.at("Idle"));
    // "none" in any case takes no bit: the next group has bit 2, not 4.
    EXPECT_EQ(0, groupBits.at("NONE"));
    EXPECT_EQ(2, groupBits.at("Win"));
    // Group bits are kept signed, so the top bit is a negative number and the expected value needs
    // the cast.
    EXPECT_EQ(static_cast<int32_t>(0x80000000u), groupBits.at("g29"));
    EXPECT_EQ(0, groupBits.at("g30"));
    // A group past the 32nd has bit 0 like "none", with a list under that bit.
    EXPECT_EQ(1u, actor->getGroupAnimations().count(0));
    // NONE has a NextAnimationGroup inside it, but a group without a bit cannot start a chain, so
    // no entry is made.
    EXPECT_TRUE(actor->getNextGroups().empty());
}

TEST_F(AnimationListFileTest, AnimationsTakeScenesGroupsAndArmatures) {
    std::unique_ptr<SkeletonActor> actor = load(
        "<Scenes>" + named("Scene", "Menu") + named("Scene", "Level") + "</Scenes>"
        "<Groups>" + named("Group", "Idle") + named("Group", "Touch") + "</Groups>"
        "<Animations>"
        "<Animation name=\"Everywhere\" armatureName=\"wave\"/>"
        "<Animation name=\"NoArmature\"/>"
        "<Animation armatureName=\"bow\"/>"
        "<Animation name=\"Both\" armatureName=\"bow\" canCrossFade=\"2\"><Scenes>" + named("Scene", "Level") +
        named("Scene", "Menu") + "</Scenes><Groups>" + named("Group", "Idle") + named("Group", "Touch") +
        "</Groups></Animation>"
        "<Animation name=\"Nowhere\" armatureName=\"jump\" canCrossFade=\"1\"><Scenes>" + named("Scene", "Attic") +
        "</Scenes><Groups>" + named("Group", "Secret") + "</Groups></Animation>"
        "</Animations>");
    // An entry needs both a name and an armature name to be taken. The order of the list is kept.
    EXPECT_EQ((std::vector<std::string>{"Everywhere", "Both", "Nowhere"}), actor->getAnimationNames());
    const auto& data = actor->getAnimationData();
    // Without a Scenes element an animation belongs to every scene, while without a Groups element
    // it belongs to no group. Cross fading is allowed unless the attribute says otherwise.
    EXPECT_EQ(SkeletonActor::ALL_SCENES, data.at("Everywhere").scenes);
    EXPECT_EQ(0, data.at("Everywhere").groups);
    EXPECT_TRUE(data.at("Everywhere").canCrossFade);
    // Menu is 1 and Level is 2, so both together give 3 whatever order they are named in.
    EXPECT_EQ(3u, data.at("Both").scenes);
    EXPECT_EQ(3, data.at("Both").groups);
    // The attribute value "2" does not count as true.
    EXPECT_FALSE(data.at("Both").canCrossFade);
    // Undeclared names are entered with bit 0.
    EXPECT_EQ(0u, data.at("Nowhere").scenes);
    EXPECT_EQ(0u, actor->getSceneBits().at("Attic"));
    EXPECT_EQ(0, actor->getGroupBits().at("Secret"));
    // Everywhere has no groups at all and is not listed under 0; Nowhere is, because it names a
    // group whose bit is 0.
    EXPECT_EQ((std::vector<std::string>{"Nowhere"}), actor->getGroupAnimations().at(0));
    EXPECT_EQ((std::vector<std::string>{"Both"}), actor->getGroupAnimations().at(2));

    EXPECT_EQ("bow", actor->getArmatureNameForAnimation("Both"));
    // Unknown animations give fixed fallbacks instead of failing: an empty armature name, "ERR" as
    // the armature animation and a length of 0.
    EXPECT_EQ("", actor->getArmatureNameForAnimation("Missing"));
    EXPECT_EQ("ERR", actor->getArmatureAnimationForActorAnimation("Missing"));
    EXPECT_FLOAT_EQ(1.0f, actor->getAnimationLength("Everywhere"));
    EXPECT_FLOAT_EQ(0.0f, actor->getAnimationLength("Missing"));
    EXPECT_TRUE(actor->isAnimationMemberOfGroup("Both", "Touch"));
    EXPECT_FALSE(actor->isAnimationMemberOfGroup("Everywhere", "Touch"));
    // An unknown group has no bit to match, so the answer is false.
    EXPECT_FALSE(actor->isAnimationMemberOfGroup("Both", "Unknown"));
}

// Touch names Idle as its follower before Idle is declared. The names can therefore be turned into
// bits only once all groups have been read.
TEST_F(AnimationListFileTest, NextGroupChoicesResolveAfterAllGroups) {
    std::unique_ptr<SkeletonActor> actor = load(
        "<Groups>" +
        named("Group", "Touch",
              "<NextAnimationGroup name=\"Idle\" loops=\"2\" probability=\"3\" crossFade=\"0\"/>"
              "<NextAnimationGroup name=\"Nowhere\"/><NextAnimationGroup name=\"none\"/>") +
        named("Group", "Idle", "<Other/>") + named("Group", "none") + "</Groups>");
    const auto& next = actor->getNextGroups();
    // Only Touch, with bit 1, gets an entry; Idle contains just an element of another kind.
    ASSERT_EQ(1u, next.size());
    const std::vector<SkeletonActor::AnimationGroupData>& choices = next.at(1);
    // The undeclared group is dropped; "none" stops the chain.
    ASSERT_EQ(2u, choices.size());
    // Idle was declared second, so its bit is 2.
    EXPECT_EQ(2, choices[0].nextGroup);
    EXPECT_EQ(2, choices[0].loops);
    EXPECT_EQ(3, choices[0].probability);
    EXPECT_FALSE(choices[0].crossFade);
    // "none" is kept as a choice with group 0 because it takes part in the weighted draw: here the
    // chain ends with weight 1 against 3 for Idle.
    EXPECT_EQ(0, choices[1].nextGroup);
    EXPECT_EQ(1, choices[1].probability);
    EXPECT_TRUE(choices[1].crossFade);
}

// Marker ids start from 0 in each Events element, so the two elements here both have a marker 0.
// An event may name several types joined by "|", and its actions are then entered under each of
// them.
TEST_F(AnimationListFileTest, EventsCollectActionsByTypeAndMarkersByIdPerEventsElement) {
    std::unique_ptr<SkeletonActor> actor = load(
        "<Animations><Animation name=\"Wave\" armatureName=\"wave\">"
        "<Events>"
        "<Event type=\"marker|finished\" time=\"0.25\"><SoundAction sound=\"1\" soundSpecific=\"2\"/></Event>"
        "<Event type=\"marker\"><PropAction propName=\"hat\" visible=\"0\"/></Event>"
        "<Event type=\"MARKER\" time=\"0.5\"><AnimationAction animation=\"Idle\"/><Junk/>"
        "<PropAction/></Event>"
        "<Event type=\"began | looped\"><EmitterAction emitterIndex=\"0\"/></Event>"
        "<Event time=\"0.1\"><SoundAction sound=\"3\"/></Event>"
        "</Events>"
        "<Events><Event type=\"marker\" time=\"0.75\"><SoundAction soundFile=\"/Audio/a.wav\" isVO=\"1\"/>"
        "</Event><Event type=\"stopped|pause\"><PropAction propName=\"hat\" animationName=\"spin\" "
        "playbackMode=\"loop\" numLoops=\"3\" relativeLayer=\"4\"/></Event></Events>"
        "</Animation></Animations>");
    const SkeletonActor::AnimationData& data = actor->getAnimationData().at("Wave");
    const SkeletonActor::ActionList& markers = data.events.at(AET_MARKER);
    // Three markers of the first element and one of the second carry one usable action each. The
    // Junk element and the PropAction without a name are dropped.
    ASSERT_EQ(4u, markers.size());
    // Sorted by id; the marker without a time took id 1 all the same.
    EXPECT_EQ((std::vector<int>{0, 0, 1, 2}), [&] {
        std::vector<int> ids;
        for (const auto& action : markers) ids.push_back(action->id);
        return ids;
    }());
    // Both actions with id 0 are sounds, one from each Events element, followed by the prop with
    // id 1 and the animation with id 2. "MARKER" in capitals is accepted.
    EXPECT_EQ(SkeletonActor::EventActionData::EAT_SOUND, markers[0]->type);
    EXPECT_EQ(SkeletonActor::EventActionData::EAT_SOUND, markers[1]->type);
    EXPECT_EQ(SkeletonActor::EventActionData::EAT_PROP, markers[2]->type);
    EXPECT_EQ(SkeletonActor::EventActionData::EAT_ANIMATION, markers[3]->type);
    // One record in two lists.
    ASSERT_EQ(1u, data.events.at(AET_FINISHED).size());
    // Which of the two records with id 0 comes first is left open, so either may be the shared
    // one.
    EXPECT_TRUE(data.events.at(AET_FINISHED)[0].get() == markers[0].get() ||
                data.events.at(AET_FINISHED)[0].get() == markers[1].get());
    // Untrimmed pieces name no event.
    EXPECT_EQ(0u, data.events.count(AET_STARTED));
    EXPECT_EQ(0u, data.events.count(AET_LOOPED));
    EXPECT_EQ(1u, data.events.at(AET_STOPPED).size());
    EXPECT_EQ(1u, data.events.at(AET_PAUSED).size());

    // The cast is valid because the only action of the stopped event is a PropAction. Its flags
    // tell which attributes were given; visible was not, so it has no flag here.
    const auto& prop = static_cast<const SkeletonActor::PropActionData&>(*data.events.at(AET_STOPPED)[0]);
    EXPECT_EQ(SkeletonActor::PropActionData::FLAG_ANIMATION | SkeletonActor::PropActionData::FLAG_RELATIVE_LAYER,
              prop.flags);
    EXPECT_EQ(SpriteAnimation::PLAYBACK_LOOP, prop.playbackMode);
    EXPECT_EQ(3, prop.numLoops);
    EXPECT_EQ(4, prop.relativeLayer);
    // The two sounds can come in either order, so each is told apart by its source: a file path or
    // a pair of numbers.
    for (const auto& action : markers) {
        if (action->type == SkeletonActor::EventActionData::EAT_SOUND) {
            const auto& sound = static_cast<const SkeletonActor::SoundActionData&>(*action);
            if (sound.source == SkeletonActor::SoundActionData::SOURCE_FILE) {
                EXPECT_EQ("/Audio/a.wav", sound.soundFile);
                EXPECT_TRUE(sound.isVO);
            } else {
                EXPECT_EQ(1, sound.sound);
                EXPECT_EQ(2, sound.soundSpecific);
            }
        }
    }
    // The markers with times went to the armature animation, ids per Events element.
    Animation* wave = actor->getSkeleton()->getAnimationManager()->getAnimation("wave");
    // Times 0.25, 0.5 and 0.75 make three markers. The one with id 1 had no time and leaves a gap
    // in the ids, which run 0, 2, 0.
    ASSERT_EQ(3, wave->getMarkerCount());
    EXPECT_FLOAT_EQ(0.25f, wave->getMarkers()[0].time);
    EXPECT_EQ(0, wave->getMarkers()[0].id);
    EXPECT_EQ(2, wave->getMarkers()[1].id);
    EXPECT_EQ(0, wave->getMarkers()[2].id);
}

// The marker cannot be placed on an armature animation that the skeleton lacks. That is logged
// once, while the actor animation and its event actions are kept.
TEST_F(AnimationListFileTest, MarkersOfAnArmatureThatDoesNotExistAreLogged) {
    VorlaneTest::LogCapture logs;
    std::unique_ptr<SkeletonActor> actor = load(
        "<Animations><Animation name=\"Ghost\" armatureName=\"ghost\"><Events>"
        "<Event type=\"marker\" time=\"0.5\"><SoundAction sound=\"1\"/></Event>"
        "</Events></Animation></Animations>");
    EXPECT_EQ(1u, logs.errorCount());
    EXPECT_TRUE(logs.contains("ghost"));
    EXPECT_EQ(1u, actor->getAnimationData().at("Ghost").events.at(AET_MARKER).size());
}

// The parent of a prop follows from its type and bone: the bone when one is named, the skeleton
// when only the type is given, otherwise nothing. Props are hung or placed while the list is read.
TEST_F(AnimationListFileTest, PropsHangOnBonesOrTheSkeletonOrStandInTheWorld) {
    writeFile("/Skeletons/puppet.skeleton",
              skeletonXml("<Bone name=\"root\"/>", "name=\"p\" animations=\"/Skeletons/puppet_animations.xml\""));
    VorlaneTest::LogCapture logs;
    std::unique_ptr<SkeletonActor> actor = load(
        "<Scenes>" + named("Scene", "Menu") + named("Scene", "Level") + "</Scenes>"
        "<Props>"
        "<Prop sprite=\"/a.xml\" type=\"skeleton\" bone=\"root\" relativePos=\"1 2\" relativeScale=\"1 1\" "
        "relativeAngle=\"0.5\" visible=\"0\"/>"
        "<Prop/>"
        "<Prop sprite=\"/a.xml\" type=\"skeleton|scene\" scenes=\"Menu|Level|Attic\" relativeLayer=\"3\" "
        "startAnimation=\"shine\"/>"
        "<Prop name=\"free\" sprite=\"/a.xml\" relativePos=\"2 -1\"/>"
        "<Prop name=\"lost\" sprite=\"/a.xml\" type=\"skeleton\" bone=\"nope\"/>"
        "</Props>");
    // Read again once the skeleton stands at (10, 20) with scale (2, 3).
    actor->init(Vector2(10.0f, 20.0f), "", Vector2(2.0f, 3.0f), false);
    actor->loadSkeletonWithAnimationDescriptions("PUPPET", "/Skeletons/puppet.skeleton", "/Animations/puppet.xml");
    const auto& props = actor->getProps();
    // Five elements leave three props: the one without a sprite and the one on an unknown bone are
    // dropped. The one without a sprite still uses up a number, so the next default name is prop2.
    ASSERT_EQ(3u, props.size());
    // Default names count every Prop element.
    const SkeletonActor::Prop& onBone = *props.at("prop0");
    EXPECT_EQ(static_cast<uint32_t>(SkeletonActor::PT_SKELETON), onBone.types);
    EXPECT_EQ(actor->getSkeleton()->getBone("root"), onBone.sprite->getParent());
    EXPECT_FLOAT_EQ(1.0f, onBone.sprite->getLocalPosition().x);
    // A prop on a bone has its y scale turned over, so a relative scale of 1 becomes -1. The prop
    // hung on the skeleton itself keeps 1, as checked below.
    EXPECT_FLOAT_EQ(-1.0f, onBone.sprite->getLocalScale().y);
    EXPECT_FLOAT_EQ(0.5f, onBone.sprite->getLocalAngle());
    EXPECT_FALSE(onBone.sprite->isVisible());
    const SkeletonActor::Prop& onSkeleton = *props.at("prop2");
    EXPECT_EQ(actor->getSkeleton(), onSkeleton.sprite->getParent());
    // Menu is 1, Level is 2 and the undeclared Attic adds 0, which makes 3.
    EXPECT_EQ(3u, onSkeleton.scenes);
    EXPECT_EQ(3, onSkeleton.relativeLayer);
    EXPECT_EQ("shine", onSkeleton.startAnimation);
    EXPECT_FLOAT_EQ(1.0f, onSkeleton.sprite->getLocalScale().y);
    EXPECT_TRUE(onSkeleton.sprite->isVisible());
    // Placed once from where the skeleton stood: (10, 20) + (2, 3) x (2, -1).
    const SkeletonActor::Prop& free = *props.at("free");
    EXPECT_EQ(nullptr, free.sprite->getParent());
    EXPECT_FLOAT_EQ(14.0f, free.sprite->getLocalPosition().x);
    EXPECT_FLOAT_EQ(17.0f, free.sprite->getLocalPosition().y);
    // A prop without a type attribute has no type bits, so it is neither hung on the skeleton nor
    // tied to a scene.
    EXPECT_EQ(0u, free.types);
    EXPECT_TRUE(logs.contains("nope"));
}

// The map holds one prop per name, and the later element wins with its own layer and parent.
TEST_F(AnimationListFileTest, ARepeatedPropNameReplacesTheOldProp) {
    std::unique_ptr<SkeletonActor> actor =
        load("<Props><Prop name=\"hat\" sprite=\"/a.xml\" relativeLayer=\"1\"/>"
             "<Prop name=\"hat\" sprite=\"/a.xml\" relativeLayer=\"2\" type=\"skeleton\"/></Props>");
    ASSERT_EQ(1u, actor->getProps().size());
    EXPECT_EQ(2, actor->getProps().at("hat")->relativeLayer);
    EXPECT_EQ(actor->getSkeleton(), actor->getProps().at("hat")->sprite->getParent());
}

TEST_F(AnimationListFileTest, EmittersCountOnlyThoseWithAPath) {
    writeFile("/Particles/puff.xml", "<Emitter maxParticles=\"4\"/>");
    std::unique_ptr<SkeletonActor> actor = load(
        "<Emitters><Emitter baseNode=\"head\"/>"
        "<Emitter path=\"/Particles/puff.xml\" baseNode=\"head\"><EmitterZone radius=\"5\"/>"
        "<EmitterZone position=\"1 2\" radius=\"3\" rect=\"4 5\" ringparticles=\"6\" ringradius=\"7\"/>"
        "</Emitter><Emitter path=\"/Particles/puff.xml\" baseNode=\"headSprite\"/>"
        "<Emitter path=\"/Particles/puff.xml\"/></Emitters>");
    const std::vector<ParticleEmitter*>& emitters = actor->getEmitters();
    // The first element has no path and takes no index. EmitterAction refers to emitters by index,
    // so such an element does not shift the numbers of those that follow.
    ASSERT_EQ(3u, emitters.size());
    // A base node may be a bone or a sprite of the skeleton. Without one the emitter has no
    // parent.
    EXPECT_EQ(actor->getSkeleton()->getBone("head"), emitters[0]->getParent());
    EXPECT_EQ(actor->getSkeleton()->getSprite("headSprite"), emitters[1]->getParent());
    EXPECT_EQ(nullptr, emitters[2]->getParent());
    // The zone that gives nothing but a radius is dropped; the complete one is kept.
    ASSERT_EQ(1u, emitters[0]->getEmitterZones().size());
    const ParticleEmitter::EmitterZone& zone = emitters[0]->getEmitterZones()[0];
    EXPECT_FLOAT_EQ(2.0f, zone.position.y);
    EXPECT_FLOAT_EQ(3.0f, zone.radius);
    EXPECT_FLOAT_EQ(5.0f, zone.rectSize.y);
    EXPECT_EQ(6, zone.ringParticles);
    EXPECT_FLOAT_EQ(7.0f, zone.ringRadius);
}

TEST_F(AnimationListFileTest, AnUnreadableOrForeignListLeavesALoadedActorThatPlaysNothing) {
    VorlaneTest::LogCapture logs;
    // The empty string stands for a file that is never written, the other for a readable file with
    // the wrong root element.
    for (const char* contents : {"", "<Skeleton/>"}) {
        SCOPED_TRACE(contents);
        SkeletonActor actor;
        if (*contents) {
            writeFile("/Animations/foreign.xml", contents);
        }
        actor.loadSkeletonWithAnimationDescriptions("P", "/Skeletons/puppet.skeleton",
                                                    *contents ? "/Animations/foreign.xml" : "/Animations/none.xml");
        // The actor still counts as loaded, so code waiting for it does not wait forever; it just
        // has no animations to play.
        EXPECT_TRUE(actor.isLoaded());
        EXPECT_TRUE(actor.getAnimationNames().empty());
        actor.playAnimation("Anything", 0.0f, APM_ONCE, 0, false);
        EXPECT_EQ("", current(actor));
    }
}

// The list is still read when the skeleton cannot be loaded. Markers, bones and base nodes are
// skipped, and the data that does not depend on them is kept.
TEST_F(AnimationListFileTest, AListReadWithoutItsSkeletonSkipsWhatNeedsTheSkeleton) {
    VorlaneTest::LogCapture logs;
    writeFile("/Particles/puff.xml", "<Emitter maxParticles=\"4\"/>");
    writeFile("/Animations/puppet.xml",
              "<AnimationList><Animations><Animation name=\"Wave\" armatureName=\"wave\"><Events>"
              "<Event type=\"marker\" time=\"0.5\"/></Events></Animation></Animations>"
              "<Props><Prop name=\"hat\" sprite=\"/a.xml\" type=\"skeleton\" bone=\"head\" relativePos=\"1 1\"/>"
              "<Prop name=\"free\" sprite=\"/a.xml\" relativePos=\"2 2\"/></Props>"
              "<Emitters><Emitter path=\"/Particles/puff.xml\" baseNode=\"head\"/></Emitters></AnimationList>");
    SkeletonActor actor;
    actor.loadSkeletonWithAnimationDescriptions("P", "/Skeletons/missing.skeleton", "/Animations/puppet.xml");
    EXPECT_TRUE(actor.isLoaded());
    EXPECT_EQ(nullptr, actor.getSkeleton());
    EXPECT_EQ(1u, actor.getAnimationNames().size());
    ASSERT_EQ(2u, actor.getProps().size());
    // With a skeleton present, a prop on an unknown bone is dropped; without any skeleton the prop
    // stays and has no parent.
    EXPECT_EQ(nullptr, actor.getProps().at("hat")->sprite->getParent());
    // There is no skeleton position to add, so the relative position is used as it is.
    EXPECT_FLOAT_EQ(2.0f, actor.getProps().at("free")->sprite->getLocalPosition().x);
    ASSERT_EQ(1u, actor.getEmitters().size());
    EXPECT_EQ(nullptr, actor.getEmitters()[0]->getParent());
    EXPECT_TRUE(logs.contains("without a skeleton"));
    // Playing and updating must cope without an animation manager. The name of the current
    // animation is recorded all the same.
    actor.playAnimation("Wave", 0.0f, APM_ONCE, 0, false);
    actor.update(0.1f);
    EXPECT_EQ("Wave", actor.getCurrentAnimationName());
}

}  // namespace
