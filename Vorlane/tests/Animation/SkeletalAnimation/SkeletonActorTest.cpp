/*
 * Plays animations on a loaded SkeletonActor and checks what follows: cross fades, random picks
 * from groups, chaining to a next group, event actions, scenes and props, and changes of skeleton.
 * Most tests load the same small list and look at the armature animation that is current
 * afterwards. Random choices go through std::rand, so a test seeds it, repeats the expected draws
 * itself, seeds it again and lets the actor draw the same numbers. This ties the tests to the
 * number and order of the actor's rand() calls.
 */
#include "Animation/SkeletalAnimation/SkeletonActor.h"

#include "Animation/SkeletalAnimation/Bone.h"
#include "Graphics/Particles/ParticleEmitter.h"
#include "Graphics/SpriteBatch.h"
#include "Sound/SoundManager.h"

#include "SkeletonFixture.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace Vorlane;

namespace {

// Menu and Level get scene bits 1 and 2; Idle, Touch, Win, Lonely and Hidden get group bits 1, 2,
// 4, 8 and 16. Touch is the only group with followers: Idle with the default weight 1 and Win with
// weight 3.
const char* const kScenesAndGroups =
    "<Scenes><Scene name=\"Menu\"/><Scene name=\"Level\"/></Scenes>"
    "<Groups><Group name=\"Idle\"/>"
    "<Group name=\"Touch\"><NextAnimationGroup name=\"Idle\"/>"
    "<NextAnimationGroup name=\"Win\" probability=\"3\" loops=\"2\"/></Group>"
    "<Group name=\"Win\"/><Group name=\"Lonely\"/><Group name=\"Hidden\"/></Groups>";

// Animation of the list: name, armature, its groups and scenes, and anything inside it.
std::string animation(const std::string& name, const std::string& armature, const std::vector<std::string>& groups,
                      const std::vector<std::string>& scenes = {}, const std::string& body = "",
                      const std::string& attributes = "") {
    std::string xml = "<Animation name=\"" + name + "\" armatureName=\"" + armature + "\" " + attributes + ">";
    // The element is left out when no scene is given, because an animation without it belongs to
    // all scenes.
    if (!scenes.empty()) {
        xml += "<Scenes>";
        for (const std::string& scene : scenes) xml += "<Scene name=\"" + scene + "\"/>";
        xml += "</Scenes>";
    }
    xml += "<Groups>";
    for (const std::string& group : groups) xml += "<Group name=\"" + group + "\"/>";
    return xml + "</Groups>" + body + "</Animation>";
}

// Idle: IdleA (wave), IdleB (bow); Touch: Poke (jump); Win and Lonely: Cheer (spin, Menu
// only); Hidden: Shy1 and Shy2 (nod, Level only).
std::string standardAnimations(const std::string& pokeBody = "", const std::string& extra = "") {
    // The order matters: IdleA is first and so is what an undeclared name plays, and Shy2 is last
    // when nothing extra is given, which the browsing test relies on. The extra animations go to
    // the end to leave the first place alone.
    return animation("IdleA", "wave", {"Idle"}) + animation("IdleB", "bow", {"Idle"}) +
           animation("Poke", "jump", {"Touch"}, {}, pokeBody) + animation("Cheer", "spin", {"Win", "Lonely"}, {"Menu"}) +
           animation("Shy1", "nod", {"Hidden"}, {"Level"}) + animation("Shy2", "nod", {"Hidden"}, {"Level"}) + extra;
}

class SkeletonActorTest : public SkeletonTest::ActorFixture {
protected:
    void TearDown() override {
        // The sound manager goes first, while what the base fixture has set up still stands.
        SoundManager::teardown();
        SkeletonTest::ActorFixture::TearDown();
    }

    // The first text goes inside Poke, the second after the standard animations, and the last
    // behind the Animations element, where props and emitters belong.
    std::unique_ptr<SkeletonActor> loadStandard(const std::string& pokeBody = "", const std::string& extra = "",
                                                const std::string& more = "") {
        return load(std::string(kScenesAndGroups) + "<Animations>" + standardAnimations(pokeBody, extra) +
                    "</Animations>" + more);
    }

    // Times a file was asked for under exactly this name.
    int asked(const std::string& name) const {
        // A sound action is observed through the request for its file, so no sound needs to be
        // heard or decoded.
        return static_cast<int>(std::count(memory.asked.begin(), memory.asked.end(), name));
    }
};

// The last argument asks for a cross fade, and the animation can refuse it through canCrossFade.
// The manager has a fade source only when a fade was really started.
TEST_F(SkeletonActorTest, PlayingByNameCrossFadesOnlyWhenBothAllow) {
    std::unique_ptr<SkeletonActor> actor =
        loadStandard("", animation("Stiff", "nod", {}, {}, "", "canCrossFade=\"0\""));
    AnimationManager* manager = actor->getSkeleton()->getAnimationManager();
    actor->playAnimation("IdleA", 0.0f, APM_LOOP, -1, true);
    EXPECT_EQ("wave", current(*actor));
    EXPECT_EQ("IdleA", actor->getCurrentAnimationName());
    EXPECT_TRUE(actor->isCurrentAnimationMemberOfGroup("Idle"));
    EXPECT_FALSE(actor->isCurrentAnimationMemberOfGroup("Touch"));

    actor->playAnimation("IdleB", 0.0f, APM_LOOP, -1, true);
    EXPECT_EQ("bow", current(*actor));
    // Both idle animations allow fading, so IdleA is kept as the source of a half-second fade.
    EXPECT_NE(nullptr, manager->getFadeSource());
    EXPECT_FLOAT_EQ(0.5f, manager->getFadeDuration());

    // The caller asks for a fade, but Stiff forbids it, so the switch is immediate.
    actor->playAnimation("Stiff", 0.0f, APM_ONCE, 0, true);
    EXPECT_EQ(nullptr, manager->getFadeSource());
    // Here the fade is not asked for. The second argument is the time to start at.
    actor->playAnimation("IdleB", 0.25f, APM_ONCE, 0, false);
    EXPECT_EQ(nullptr, manager->getFadeSource());
    EXPECT_FLOAT_EQ(0.25f, manager->getCurrentAnimation()->getTime());

    // An undeclared name plays the first animation of the list.
    actor->playAnimation("Nobody", 0.0f, APM_ONCE, 0, false);
    EXPECT_EQ("wave", current(*actor));
    EXPECT_EQ("IdleA", actor->getCurrentAnimationName());
}

// An actor without a list has no animation to fall back on either, so each way of playing has to
// do nothing and leave the name empty.
TEST_F(SkeletonActorTest, NothingPlaysBeforeTheListIsRead) {
    SkeletonActor actor;
    actor.playAnimation("IdleA", 0.0f, APM_ONCE, 0, false);
    actor.playAnimationFromGroup("Idle", APM_ONCE, 0, false);
    EXPECT_EQ("", actor.getCurrentAnimationName());
    EXPECT_FALSE(actor.isLoaded());
    EXPECT_EQ("", actor.playNextAnimation(true, APM_ONCE, false));
}

TEST_F(SkeletonActorTest, AGroupPickIsASeededDrawAmongItsAnimations) {
    std::unique_ptr<SkeletonActor> actor = loadStandard();
    std::vector<std::string> seen;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::srand(seed);
        // The index is rand() modulo the size of the group: Idle lists IdleA (wave) at 0 and IdleB
        // (bow) at 1.
        const std::string expected = std::rand() % 2 == 0 ? "wave" : "bow";
        // Seeded again so that the actor's draw gives the number used just above.
        std::srand(seed);
        actor->playAnimationFromGroup("Idle", APM_ONCE, 0, false);
        EXPECT_EQ(expected, current(*actor)) << seed;
        seen.push_back(current(*actor));
    }
    // Both results must turn up among the seeds, or the loop would prove nothing about the choice.
    EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), "wave"));
    EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), "bow"));
}

// A pick whose animation is not in the current scene is drawn again a limited number of times.
// After that the actor replays what it was playing, so a group with nothing for the scene cannot
// hang the caller.
TEST_F(SkeletonActorTest, AGroupOutsideTheSceneGivesUpAndReplaysTheCurrentAnimation) {
    std::unique_ptr<SkeletonActor> actor = loadStandard();
    actor->init(Vector2(), "Menu", Vector2::One, false);
    // Before anything has played, giving up plays nothing.
    actor->playAnimationFromGroup("Hidden", APM_ONCE, 0, false);
    EXPECT_EQ("", current(*actor));

    actor->playAnimation("IdleB", 0.0f, APM_LOOP, -1, false);
    // Lonely's one animation is in the menu scene: it plays.
    actor->playAnimationFromGroup("Lonely", APM_ONCE, 0, false);
    EXPECT_EQ("spin", current(*actor));

    // Cheer belongs to Menu only, so in Level the group Lonely has nothing to offer.
    actor->init(Vector2(), "Level", Vector2::One, false);
    actor->playAnimation("IdleB", 0.0f, APM_LOOP, -1, false);
    // One animation outside the scene: no other draw, so one rand() only.
    std::srand(7);
    std::rand();
    const int afterOne = std::rand();
    std::srand(7);
    actor->playAnimationFromGroup("Lonely", APM_ONCE, 0, false);
    // The next number matches the second of the seeded series, which shows that the actor drew
    // exactly once.
    EXPECT_EQ(afterOne, std::rand());
    // Giving up falls back to IdleB, the animation played before.
    EXPECT_EQ("bow", current(*actor));
    EXPECT_EQ("IdleB", actor->getCurrentAnimationName());

    // Two animations, both outside: 11 candidates are tested (each redraw differs from the last).
    for (unsigned seed : {3u, 11u, 42u}) {
        // The same draws are made here by hand: one first pick and eleven redraws. A redraw
        // repeats rand() while it hits the index it already had, so the number of calls depends on
        // the seed.
        std::srand(seed);
        unsigned pick = static_cast<unsigned>(std::rand()) % 2;
        for (int candidate = 1; candidate <= 11; ++candidate) {
            unsigned next = pick;
            while (next == pick) {
                next = static_cast<unsigned>(std::rand()) % 2;
            }
            pick = next;
        }
        // The number after the whole series. If the actor drew once more or once less, its next
        // rand() would differ from this.
        const int following = std::rand();
        actor->init(Vector2(), "Menu", Vector2::One, false);
        // Seeded only after init, so the series starts with the pick itself.
        std::srand(seed);
        actor->playAnimationFromGroup("Hidden", APM_ONCE, 0, false);
        EXPECT_EQ(following, std::rand()) << seed;
        EXPECT_EQ("bow", current(*actor));
    }
}

TEST_F(SkeletonActorTest, AGroupWithoutAListIsLoggedAndPlaysNothing) {
    std::unique_ptr<SkeletonActor> actor = loadStandard();
    actor->playAnimation("IdleA", 0.0f, APM_ONCE, 0, false);
    VorlaneTest::LogCapture logs;
    // Undeclared: bit 0, under which no animation is listed.
    actor->playAnimationFromGroup("Undeclared", APM_ONCE, 0, false);
    EXPECT_EQ(1u, logs.errorCount());
    // Unlike a group whose animations are all outside the scene, this is an error, and the current
    // animation is left as it is.
    EXPECT_EQ("wave", current(*actor));
}

// When Poke ends, a follower of its group Touch is drawn by weight, and then an animation from
// that follower. The loop count of the choice decides how the new animation plays.
TEST_F(SkeletonActorTest, AFinishedAnimationChainsToASeededNextGroup) {
    std::unique_ptr<SkeletonActor> actor = loadStandard();
    int toIdle = 0;
    int toWin = 0;
    for (unsigned seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        // Touch chains to Idle (weight 1) or Win (weight 3, looping twice).
        std::srand(seed);
        // The weights add up to 4, so the draw runs from 1 to 4: 1 falls to Idle, and 2, 3 and 4
        // fall to Win.
        const int draw = std::rand() % 4 + 1;
        std::string expected = "spin";
        if (draw == 1) {
            // Idle needs a second draw between its two animations. Win has just one, Cheer, whose
            // armature animation is spin.
            expected = std::rand() % 2 == 0 ? "wave" : "bow";
        }
        actor->playAnimation("Poke", 0.0f, APM_ONCE, 0, false);
        // Seeded right before the update that ends Poke, so the draw for the next group is the
        // first one taken.
        std::srand(seed);
        actor->update(1.5f);
        ASSERT_EQ(expected, current(*actor));
        Animation* playing = actor->getSkeleton()->getAnimationManager()->getCurrentAnimation();
        if (expected == "spin") {
            ++toWin;
            EXPECT_EQ(APM_LOOP, playing->getPlaybackMode());
            // loops="2" on the choice for Win gives loop mode with two loops left; Idle has no
            // loops attribute and plays once.
            EXPECT_EQ(2, playing->getLoopsLeft());
        } else {
            ++toIdle;
            EXPECT_EQ(APM_ONCE, playing->getPlaybackMode());
        }
    }
    EXPECT_GT(toIdle, 0);
    EXPECT_GT(toWin, 0);
}

// An animation action at the end of the finished list has already chosen what comes next, so the
// draw for a next group is left out. Only the last action counts: with a prop action after it the
// chain goes on and replaces what the animation action started.
TEST_F(SkeletonActorTest, AFinishedListEndingInAnAnimationActionDoesNotChain) {
    struct Case {
        const char* name;
        const char* actions;
        bool chains;
    };
    // With isSpecific the action names one animation, without it a group. The prop "x" is not
    // declared; its action does nothing here but hold its place in the list.
    const std::vector<Case> cases = {
        {"animation last", "<PropAction propName=\"x\"/><AnimationAction animation=\"IdleB\" isSpecific=\"1\"/>",
         false},
        {"animation before a prop", "<AnimationAction animation=\"IdleB\" isSpecific=\"1\"/><PropAction propName=\"x\"/>",
         true},
        {"group action", "<AnimationAction animation=\"Win\" loops=\"1\"/>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SkeletonActor> actor =
            loadStandard(std::string("<Events><Event type=\"finished\">") + c.actions + "</Event></Events>");
        actor->playAnimation("Poke", 0.0f, APM_ONCE, 0, false);
        // Draws that chain to Idle, then to IdleA: visible against the action's IdleB.
        unsigned seed = 1;
        // The first condition is a draw of 1, which leads to Idle, the second picks index 0, which
        // is IdleA. The chain then ends in wave, while the action alone would leave bow.
        for (;; ++seed) {
            std::srand(seed);
            if (std::rand() % 4 == 0 && std::rand() % 2 == 0) {
                break;
            }
        }
        std::srand(seed);
        actor->update(1.5f);
        // Win contains only Cheer, so the group action ends in spin whatever is drawn.
        const std::string expected = c.chains ? "wave" : (std::string(c.name) == "group action" ? "spin" : "bow");
        EXPECT_EQ(expected, current(*actor));
    }
}

// A marker that is reached runs every marker action with its id, whichever Events element it came
// from. Ids start again in each element, so actions of different elements can go off together.
TEST_F(SkeletonActorTest, MarkerActionsRunByIdAcrossEventsElements) {
    const std::string props =
        "<Props><Prop name=\"hatA\" sprite=\"/a.xml\" visible=\"0\"/><Prop name=\"hatB\" sprite=\"/a.xml\" "
        "visible=\"0\"/><Prop name=\"hatD\" sprite=\"/a.xml\" visible=\"0\"/></Props>";
    // hatD: id 0 without a time; hatA: id 1 at 0.25; hatB: id 0 (second Events) at 0.5.
    const std::string events =
        "<Events><Event type=\"marker\"><PropAction propName=\"hatD\" visible=\"1\"/></Event>"
        "<Event type=\"marker\" time=\"0.25\"><PropAction propName=\"hatA\" visible=\"1\"/></Event></Events>"
        "<Events><Event type=\"marker\" time=\"0.5\"><PropAction propName=\"hatB\" visible=\"1\"/></Event></Events>";
    std::unique_ptr<SkeletonActor> actor = loadStandard(events, "", props);
    auto visible = [&](const char* name) { return actor->getProps().at(name)->sprite->isVisible(); };
    actor->playAnimation("Poke", 0.0f, APM_ONCE, 0, false);
    // At 0.3 the marker at 0.25 has been passed. Its id is 1, which only hatA carries.
    actor->update(0.3f);
    EXPECT_TRUE(visible("hatA"));
    EXPECT_FALSE(visible("hatB"));
    EXPECT_FALSE(visible("hatD"));
    // A prop action makes its prop active until the next animation plays.
    EXPECT_EQ(1u, actor->getActiveProps().count("hatA"));
    // At 0.6 the marker at 0.5 has been passed. It has id 0, so it shows hatB and also hatD, whose
    // own event has no time and could not go off by itself.
    actor->update(0.3f);
    EXPECT_TRUE(visible("hatB"));
    EXPECT_TRUE(visible("hatD"));
    // Playing another animation clears the set of active props.
    actor->playAnimation("IdleA", 0.0f, APM_ONCE, 0, false);
    EXPECT_TRUE(actor->getActiveProps().empty());
}

TEST_F(SkeletonActorTest, SoundStatesDecideWhichSoundActionsPlay) {
    struct Case {
        SkeletonActor::AnimationSoundState state;
        int began;
        int markers;
    };
    // Each: the start, the first pass's marker, a loop, and the second pass's marker.
    const std::vector<Case> cases = {
        {SkeletonActor::ASS_SOUNDS_ON, 1, 2},
        {SkeletonActor::ASS_SOUNDS_OFF, 0, 0},
        {SkeletonActor::ASS_SOUNDS_FIRST_PASS, 1, 1},
    };
    const std::string events =
        "<Events><Event type=\"began\"><SoundAction soundFile=\"/Audio/began.wav\"/></Event>"
        "<Event type=\"marker\" time=\"0.25\"><SoundAction soundFile=\"/Audio/marker.wav\"/></Event></Events>";
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        std::unique_ptr<SkeletonActor> actor = loadStandard(events);
        // Drops the requests made while loading, so that only those caused by playing are counted.
        memory.asked.clear();
        actor->playAnimation("Poke", c.state, 0.0f, APM_LOOP, -1, false);
        // The first update passes the marker at 0.25, the second wraps the loop, and the third
        // lets the marker of the second pass go off. With sounds for the first pass only, that
        // last one stays silent.
        actor->update(0.3f);
        actor->update(1.0f);
        EXPECT_EQ(AET_LOOPED, actor->getLastEvent());
        actor->update(0.1f);
        EXPECT_EQ(c.began, asked("/Audio/began.wav"));
        EXPECT_EQ(c.markers, asked("/Audio/marker.wav"));
        EXPECT_EQ(c.state, actor->getSoundState());
    }
}

// Actions find emitters by index and props by name. Index 7 and the prop "ghost" do not exist, and
// their actions must be passed over without stopping the others in the same event.
TEST_F(SkeletonActorTest, EmitterAndPropActionsDriveTheirTargets) {
    writeFile("/Particles/puff.xml", "<Emitter maxParticles=\"4\"/>");
    const std::string events =
        "<Events><Event type=\"began\"><EmitterAction emitterIndex=\"1\" active=\"1\" numParticles=\"5\"/>"
        "<EmitterAction emitterIndex=\"7\" active=\"1\"/>"
        "<PropAction propName=\"flag\" animationName=\"wave\" playbackMode=\"loop\" numLoops=\"2\" "
        "relativeLayer=\"6\"/><PropAction propName=\"ghost\" visible=\"0\"/></Event></Events>";
    const std::string more =
        "<Props><Prop name=\"flag\" sprite=\"/a.xml\"/></Props>"
        "<Emitters><Emitter path=\"/Particles/puff.xml\"/><Emitter path=\"/Particles/puff.xml\"/></Emitters>";
    std::unique_ptr<SkeletonActor> actor = loadStandard(events, "", more);
    // The sprite needs an animation called "wave" before Poke starts, because the began event asks
    // for it at once.
    SkeletonTest::SkeletonFixture::giveAnimations(actor->getProps().at("flag")->sprite, {"still", "wave"});
    actor->playAnimation("Poke", 0.0f, APM_ONCE, 0, false);
    ParticleEmitter* emitter = actor->getEmitters()[1];
    EXPECT_TRUE(emitter->isActive());
    // numParticles limits the emitter to five more particles.
    EXPECT_EQ(5, emitter->getNumEmissionsLeft());
    // Only the emitter at the given index is switched on; its neighbour stays off.
    EXPECT_FALSE(actor->getEmitters()[0]->isActive());
    const SkeletonActor::Prop& flag = *actor->getProps().at("flag");
    EXPECT_EQ("wave", flag.sprite->getCurrentAnimation()->getName());
    EXPECT_EQ(SpriteAnimation::PLAYBACK_LOOP, flag.sprite->getCurrentAnimation()->getPlaybackMode());
    EXPECT_EQ(2, flag.sprite->getCurrentAnimation()->getLoopsLeft());
    EXPECT_EQ(6, flag.relativeLayer);
    // The next animation switches every emitter off.
    actor->playAnimation("IdleA", 0.0f, APM_ONCE, 0, false);
    EXPECT_FALSE(emitter->isActive());
}

// Events follow the armature animation and not the actor animation that was asked for. When two
// entries share an armature animation, the first in the list provides the actions for both.
TEST_F(SkeletonActorTest, TwoActorAnimationsOfOneArmatureShareTheFirstsEvents) {
    // The standard names are written again along with the new one, since the other animations of
    // the list still need them.
    writeAnimations({"wave", "bow", "jump", "spin", "nod", "shared"});
    const std::string extra =
        animation("First", "shared", {}, {},
                  "<Events><Event type=\"finished\"><PropAction propName=\"a\" visible=\"1\"/></Event></Events>") +
        animation("Second", "shared", {}, {},
                  "<Events><Event type=\"finished\"><PropAction propName=\"b\" visible=\"1\"/></Event></Events>");
    std::unique_ptr<SkeletonActor> actor = loadStandard(
        "", extra, "<Props><Prop name=\"a\" sprite=\"/a.xml\" visible=\"0\"/><Prop name=\"b\" sprite=\"/a.xml\" "
                   "visible=\"0\"/></Props>");
    actor->playAnimation("Second", 0.0f, APM_ONCE, 0, false);
    actor->update(1.5f);
    // Second was played, yet the action of First ran: prop a appears and b stays hidden.
    EXPECT_TRUE(actor->getProps().at("a")->sprite->isVisible());
    EXPECT_FALSE(actor->getProps().at("b")->sprite->isVisible());
}

TEST_F(SkeletonActorTest, InitShowsTheScenesPropsAndPlacesTheSkeleton) {
    const std::string more =
        "<Props><Prop name=\"menuSign\" sprite=\"/a.xml\" type=\"scene\" scenes=\"Menu\" startAnimation=\"glow\"/>"
        "<Prop name=\"levelSign\" sprite=\"/a.xml\" type=\"scene\" scenes=\"Level\"/>"
        "<Prop name=\"plain\" sprite=\"/a.xml\"/></Props>";
    std::unique_ptr<SkeletonActor> actor = loadStandard("", "", more);
    Sprite* menuSign = actor->getProps().at("menuSign")->sprite;
    // The start animation is played by init, so the sprite must have it before that call.
    SkeletonTest::SkeletonFixture::giveAnimations(menuSign, {"dull", "glow"});
    actor->init(Vector2(3.0f, 4.0f), "Menu", Vector2(2.0f, 2.0f), true);
    // Only props of the scene type that belong to the chosen scene become active. The plain prop
    // has no type and is not counted, but it still gets the screen-space flag below.
    EXPECT_EQ(1u, actor->getActiveProps().size());
    EXPECT_EQ("glow", menuSign->getCurrentAnimation()->getName());
    EXPECT_TRUE(menuSign->isScreenSpace());
    EXPECT_TRUE(actor->getProps().at("plain")->sprite->isScreenSpace());
    EXPECT_TRUE(actor->isPlaced());
    Skeleton* skeleton = actor->getSkeleton();
    EXPECT_FLOAT_EQ(3.0f, skeleton->getLocalPosition().x);
    EXPECT_FLOAT_EQ(2.0f, skeleton->getLocalScale().x);
    // Screen space flips the y scale once per placing.
    EXPECT_FLOAT_EQ(-2.0f, skeleton->getLocalScale().y);
    // The scale is set afresh before it is flipped, so a second call gives -2 again and not 2.
    actor->init(Vector2(3.0f, 4.0f), "Menu", Vector2(2.0f, 2.0f), true);
    EXPECT_FLOAT_EQ(-2.0f, skeleton->getLocalScale().y);

    // The empty name is every scene.
    actor->init(Vector2(), "", Vector2::One, false);
    // Both scene props are active now; the plain one is still left out.
    EXPECT_EQ(2u, actor->getActiveProps().size());
    EXPECT_EQ(SkeletonActor::ALL_SCENES, actor->getCurrentScenes());

    VorlaneTest::LogCapture logs;
    actor->init(Vector2(9.0f, 9.0f), "Attic", Vector2(5.0f, 5.0f), false);
    EXPECT_EQ(1u, logs.errorCount());
    // An unknown scene is logged and the whole call ignored: position, scale and active props stay
    // as the last good call left them.
    EXPECT_FLOAT_EQ(0.0f, skeleton->getLocalPosition().x);
    EXPECT_EQ(2u, actor->getActiveProps().size());
}

// init may come while the files are still loading. The actor keeps the arguments and applies them
// once the list has been read, because only then are the scene bits and the skeleton known.
TEST_F(SkeletonActorTest, AnInitBeforeTheListArrivesIsAppliedWhenItIsRead) {
    writeFile("/Animations/puppet.xml", std::string("<AnimationList>") + kScenesAndGroups +
                                            "<Props><Prop name=\"sign\" sprite=\"/a.xml\" type=\"scene\" "
                                            "scenes=\"Level\"/></Props></AnimationList>");
    CurveTest::DeferredHandler slow;
    // Placed ahead of the memory handler, so both files are held back until the test delivers
    // them.
    files->addFileHandler(FileManager::DEFAULT_HANDLER_PRIORITY - 10, &slow);
    struct Case {
        bool byName;
        size_t activeProps;
    };
    // The sign belongs to Level. By name it is shown once the name can be looked up; the mask 1 is
    // Menu's bit, so no prop becomes active.
    for (const Case& c : {Case{true, 1u}, Case{false, 0u}}) {
        SCOPED_TRACE(c.byName);
        SkeletonActor actor;
        actor.loadSkeletonWithAnimationDescriptions("P", "/Skeletons/puppet.skeleton", "/Animations/puppet.xml");
        ASSERT_EQ(2u, slow.requests.size());
        if (c.byName) {
            actor.init(Vector2(5.0f, 6.0f), "Level", Vector2(2.0f, 2.0f), false);
        } else {
            actor.init(Vector2(5.0f, 6.0f), 1u, Vector2(2.0f, 2.0f), false);
        }
        // Nothing has arrived yet, so the placing is only remembered.
        EXPECT_FALSE(actor.isPlaced());
        slow.deliver(memory.files["/Skeletons/puppet.skeleton"]);
        slow.deliver(memory.files["/Animations/puppet.xml"]);
        EXPECT_TRUE(actor.isLoaded());
        EXPECT_TRUE(actor.isPlaced());
        EXPECT_FLOAT_EQ(6.0f, actor.getSkeleton()->getLocalPosition().y);
        EXPECT_FLOAT_EQ(2.0f, actor.getSkeleton()->getLocalScale().x);
        EXPECT_EQ(c.activeProps, actor.getActiveProps().size());
        // The requests are counted anew for the second actor, which expects exactly two.
        slow.requests.clear();
    }
    files->removeFileHandler(&slow);
}

// Replacing the skeleton destroys the bones and sprites that props and emitters hang on, so they
// have to be taken off first. The list is not read again here, which is why they end up without a
// parent.
TEST_F(SkeletonActorTest, ReloadingTheSkeletonLetsGoOfWhatHungOnTheOldOne) {
    writeFile("/Particles/puff.xml", "<Emitter maxParticles=\"4\"/>");
    std::unique_ptr<SkeletonActor> actor = loadStandard(
        "", "",
        "<Props><Prop name=\"hat\" sprite=\"/a.xml\" type=\"skeleton\" bone=\"head\"/></Props>"
        "<Emitters><Emitter path=\"/Particles/puff.xml\" baseNode=\"hat\"/></Emitters>");
    Skeleton* old = actor->getSkeleton();
    EXPECT_EQ(old->getBone("head"), actor->getProps().at("hat")->sprite->getParent());
    // This marks the actor as placed. Screen space is passed on during placing, and loading
    // another skeleton does not repeat that.
    actor->init(Vector2(1.0f, 1.0f), "", Vector2::One, true);
    actor->loadSkeleton("PUPPET", "/Skeletons/puppet.skeleton");
    ASSERT_TRUE(actor->getSkeleton());
    EXPECT_EQ(nullptr, actor->getProps().at("hat")->sprite->getParent());
    EXPECT_EQ(nullptr, actor->getEmitters()[0]->getParent());
    // Placed before: the new skeleton does not get the screen-space flag.
    EXPECT_FALSE(actor->getSkeleton()->isScreenSpace());
    // The animations of the list are found again by name on the new skeleton.
    actor->playAnimation("IdleA", 0.0f, APM_ONCE, 0, false);
    actor->update(0.5f);
    EXPECT_EQ("wave", current(*actor));
}

// releaseSkeleton hands ownership to the caller. The actor stops listening to the animation
// manager and takes its props off the bones, so neither side keeps a pointer to the other.
TEST_F(SkeletonActorTest, AReleasedSkeletonServesAnotherActorAndComesBackWithoutWhatHungOnIt) {
    std::unique_ptr<SkeletonActor> first = loadStandard();
    Skeleton* skeleton = first->releaseSkeleton();
    ASSERT_TRUE(skeleton);
    EXPECT_EQ(nullptr, first->getSkeleton());
    EXPECT_EQ(0u, skeleton->getAnimationManager()->getListenerCount());
    // The first actor is gone before the skeleton is used again, so it must not have deleted it.
    first.reset();

    writeFile("/Animations/puppet.xml",
              std::string("<AnimationList>") + kScenesAndGroups + "<Animations>" + standardAnimations() +
                  "</Animations><Props><Prop name=\"hat\" sprite=\"/a.xml\" type=\"skeleton\" bone=\"head\"/>"
                  "</Props></AnimationList>");
    {
        SkeletonActor actor;
        // Adopted before the list is read: props look for their bones during reading and would
        // otherwise get no parent.
        actor.adoptSkeleton(skeleton);
        actor.loadAnimationDescriptions("/Animations/puppet.xml");
        EXPECT_TRUE(actor.isLoaded());
        EXPECT_EQ(skeleton, actor.getSkeleton());
        EXPECT_EQ(skeleton->getBone("head"), actor.getProps().at("hat")->sprite->getParent());
        actor.playAnimation("IdleA", 0.0f, APM_ONCE, 0, false);
        actor.update(0.5f);
        EXPECT_EQ("wave", current(actor));
        // One listener, the new actor; the first one left nothing behind.
        EXPECT_EQ(1u, skeleton->getAnimationManager()->getListenerCount());

        EXPECT_EQ(skeleton, actor.releaseSkeleton());
        EXPECT_EQ(nullptr, actor.getSkeleton());
        EXPECT_EQ(nullptr, actor.getProps().at("hat")->sprite->getParent());
        EXPECT_EQ(0u, skeleton->getAnimationManager()->getListenerCount());
        // There is nothing left to hand out, so a second call gives null and the skeleton cannot
        // get two owners.
        EXPECT_EQ(nullptr, actor.releaseSkeleton());
    }
    // Neither actor deleted it: the sanitizers see a second delete or a leak otherwise.
    delete skeleton;
}

// The layer of a prop is worked out when the actor draws with its props, not when the skeleton's
// layer is set.
TEST_F(SkeletonActorTest, DrawingPutsPropsOnTheSkeletonsLayerPlusTheirOwn) {
    std::unique_ptr<SkeletonActor> actor = loadStandard(
        "", "", "<Props><Prop name=\"hat\" sprite=\"/a.xml\" type=\"scene\" relativeLayer=\"2\" scenes=\"Menu\"/></Props>");
    // Makes the hat active, as it belongs to Menu.
    actor->init(Vector2(), "Menu", Vector2::One, false);
    actor->getSkeleton()->setLayer(10);
    Sprite* hat = actor->getProps().at("hat")->sprite;
    SpriteBatch batch;
    batch.start();
    actor->draw(&batch, false);
    // Drawn without props, so the hat still has its first layer.
    EXPECT_EQ(0, hat->getLayer());
    actor->draw(&batch, true);
    // The skeleton's layer 10 plus the relative layer 2.
    EXPECT_EQ(12, hat->getLayer());
    actor->getSkeleton()->setLayer(20);
    actor->drawProps(&batch);
    // drawProps uses the layer from the last full draw. The skeleton's move to 20 would make it 22
    // only after another draw with props.
    EXPECT_EQ(12, hat->getLayer());
}

// playNextAnimation returns the name of the armature animation, while getCurrentAnimationName
// gives the name from the list; the two are checked side by side.
TEST_F(SkeletonActorTest, BrowsingStepsThroughTheListBothWays) {
    std::unique_ptr<SkeletonActor> actor = loadStandard();
    actor->initTest();
    // After initTest the first step forward lands on the first animation and does not skip it.
    EXPECT_EQ("wave", actor->playNextAnimation(true, APM_LOOP, false));
    EXPECT_EQ("wave", current(*actor));
    // Browsing in loop mode repeats without end, which is a loop count of -1.
    EXPECT_EQ(-1, actor->getSkeleton()->getAnimationManager()->getCurrentAnimation()->getLoopsLeft());
    EXPECT_EQ("bow", actor->playNextAnimation(true, APM_ONCE, false));
    EXPECT_EQ("wave", actor->playNextAnimation(false, APM_ONCE, false));
    // A step back from the first animation wraps to the last one, Shy2, which uses nod.
    EXPECT_EQ("nod", actor->playNextAnimation(false, APM_ONCE, false));
    EXPECT_EQ("Shy2", actor->getCurrentAnimationName());
    actor->playCurrentAnimation(APM_ONCE, false);
    EXPECT_EQ("Shy2", actor->getCurrentAnimationName());
    // Forward from the last animation wraps to the first.
    EXPECT_EQ("wave", actor->playNextAnimation(true, APM_ONCE, false));
}

TEST_F(SkeletonActorTest, PositionAngleAndColourReachTheSkeleton) {
    std::unique_ptr<SkeletonActor> actor = loadStandard();
    actor->setPosition(Vector2(7.0f, 8.0f));
    actor->setAngle(0.5f);
    actor->setColor(Color::Blue);
    EXPECT_FLOAT_EQ(7.0f, actor->getPosition().x);
    EXPECT_FLOAT_EQ(0.5f, actor->getSkeleton()->getLocalAngle());
    // The colour is passed down to the sprites of the skeleton, so it is read from one of them.
    EXPECT_EQ(Color::Blue.b, actor->getSkeleton()->getSprite("body")->getColor().b);
    SkeletonActor empty;
    // Without a skeleton the actor keeps the position itself, and an update has nothing to move.
    empty.setPosition(Vector2(1.0f, 2.0f));
    empty.update(0.1f);
    EXPECT_FLOAT_EQ(2.0f, empty.getPosition().y);
}

}  // namespace
