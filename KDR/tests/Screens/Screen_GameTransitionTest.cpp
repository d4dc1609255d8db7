/*
 * Drives the transition screen through the screen manager and checks in which update it frees the
 * actors, replaces the sound manager and sends its message. Both tests push the screen with
 * pushTransition, which returns as soon as the screen can be looked up, and then step the frames
 * themselves, so the expected counts depend on the exact number of updates issued. The results are
 * read from the actor count, the messages recorded in the fixture's flow, the log and one pixel of
 * the headless context.
 */
#include "Screens/Screen_GameTransition.h"

#include "ScreenTypes.h"

#include "Support/PlayScreenFixture.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Platform/OESExtensions.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "VorlaneTest/LogCapture.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using Cascadoria::Screen_GameTransition;
using Vorlane::CharacterManager;
using Vorlane::ScreenManager;
using Vorlane::SoundManager;

class Screen_GameTransitionTest : public KDRTest::PlayScreenFixture {
protected:
    Screen_GameTransitionTest()
        : PlayScreenFixture({{Cascadoria::ST_GameTransition, [] { return new Screen_GameTransition(); }}}) {}

    // Pushed as the hub pushes it, behind the standard fade (kind 1, 0.5 s).
    Screen_GameTransition& pushTransition(bool unload) {
        // Without the request the key is left out altogether rather than set to 0, so the second
        // test covers an absent property.
        Vorlane::PropertyList properties;
        if (unload) {
            properties.setValueForKey("UnloadCharacters", Vorlane::Property(1));
        }
        ScreenManager::pushScreen(Cascadoria::ST_GameTransition, properties);
        ScreenManager::commitScreenChanges(1, 0.5f);
        // The push is applied by a later update, not by the commit, so frames run until the
        // manager knows the screen.
        while (!ScreenManager::getScreenWithName(Cascadoria::ST_GameTransition)) {
            ScreenManager::update(kFrame);
        }
        return *static_cast<Screen_GameTransition*>(ScreenManager::getScreenWithName(Cascadoria::ST_GameTransition));
    }

    // Counts over everything recorded so far; no test here clears the list, so 1 means once since
    // the start.
    int unloadedMessages() const {
        return static_cast<int>(std::count_if(flow.messages.begin(), flow.messages.end(), [](const auto& m) {
            return m.id == Screen_GameTransition::UnloadedMessage;
        }));
    }

    // The screen's picture at the middle of the context, over black.
    static bool drawsSomething(Screen_GameTransition& screen) {
        fetchOESEntryPoints();
        // Framebuffer 0 is the default one of the context; the entry points have to be fetched
        // before this extension call.
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        glDisable(GL_DEPTH_TEST);
        Vorlane::GraphicsGL::getState() = Vorlane::GraphicsGL::State();
        Vorlane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        Vorlane::GraphicsGL::setViewport(0, 0, 64, 64);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        screen.draw(1);
        const TestSupport::HeadlessGLContext::Pixel black = {0, 0, 0, 255};
        // Pixel (32, 32) is the centre of the 64 x 64 context. A picture that is opaque black
        // there would count as nothing drawn.
        return !(TestSupport::HeadlessGLContext::forProcess(1, 64, 64).pixel(32, 32) == black);
    }
};

TEST_F(Screen_GameTransitionTest, TheThirdUpdateAfterTheFadeFreesTheSharedResourcesOnce) {
    CharacterManager::getInstancePtr()->createSkeletonActorWithID(0);
    CharacterManager::getInstancePtr()->createSkeletonActorWithID(1);
    // Any volume other than 1.0 will do: the later check for 1.0 could not tell a new manager from
    // this one otherwise.
    SoundManager::getInstancePtr()->setSoundVolume(0.25f);
    // The screen's progress lines, which go to the log.
    VorlaneTest::LogCapture log;
    Screen_GameTransition& screen = pushTransition(true);
    int fadeFramesCounted = 0;
    while (ScreenManager::isTransitioning()) {
        // Summed over the fade, so one counted frame anywhere in it makes the total differ from 0.
        fadeFramesCounted += screen.getUpdateCount();
        ScreenManager::update(kFrame);
    }
    size_t actorsShown[2] = {};
    bool drawnShown[2] = {};
    // The first two updates must leave both actors and the picture in place; the values are stored
    // after each one, because the third update changes them.
    for (int update = 0; update < 2; ++update) {
        ScreenManager::update(kFrame);
        actorsShown[update] = CharacterManager::getInstancePtr()->getActorCount();
        drawnShown[update] = drawsSomething(screen);
    }
    // Taken just before the third update: 0 here and 1 afterwards pins the message to that single
    // update.
    const int messagesBefore = unloadedMessages();
    ScreenManager::update(kFrame);
    std::string out;
    for (const VorlaneTest::LogCapture::Entry& entry : log.entries()) {
        out += entry.message;
    }
    EXPECT_EQ(fadeFramesCounted, 0);
    for (int update = 0; update < 2; ++update) {
        EXPECT_EQ(actorsShown[update], 2u);
        EXPECT_TRUE(drawnShown[update]);
    }
    EXPECT_EQ(messagesBefore, 0);
    EXPECT_EQ(CharacterManager::getInstancePtr()->getActorCount(), 0u);
    EXPECT_EQ(unloadedMessages(), 1);
    // A fresh sound manager, with its own volume.
    EXPECT_FLOAT_EQ(SoundManager::getInstancePtr()->getSoundVolume(), 1.0f);
    EXPECT_FALSE(drawsSomething(screen));
    // Five further frames neither repeat the message nor raise the update count, which stops at 3.
    frames(5);
    EXPECT_EQ(unloadedMessages(), 1);
    EXPECT_EQ(screen.getUpdateCount(), 3);
    const char* lines[] = {"[Rodur_Screen_GameTransition] loadPropertyList.", "[Rodur_Screen_GameTransition] enter",
                           "[Rodur_Screen_GameTransition] finishedLoadingWidgets",
                           "[Rodur_Screen_GameTransition] unloading tobble.",
                           "[Rodur_Screen_GameTransition] unloading bartle."};
    // Each search starts where the last line was found, so the lines must come in this order.
    // After a miss the position is npos and the remaining searches fail as well.
    size_t at = 0;
    for (const char* line : lines) {
        at = out.find(line, at);
        EXPECT_NE(at, std::string::npos) << line;
    }
    EXPECT_EQ(ScreenManager::getScreenCount(), 1u);
}

TEST_F(Screen_GameTransitionTest, WithoutTheRequestNothingIsFreedAndTheBackKeyDoesNothing) {
    CharacterManager::getInstancePtr()->createSkeletonActorWithID(0);
    Screen_GameTransition& screen = pushTransition(false);
    ScreenManager::backButtonOnRemotePressed();
    frames(40);
    // The count reaches 3 without the request too, and the picture is gone by then; only the
    // freeing and the message depend on the property.
    EXPECT_EQ(screen.getUpdateCount(), 3);
    EXPECT_EQ(CharacterManager::getInstancePtr()->getActorCount(), 1u);
    EXPECT_EQ(unloadedMessages(), 0);
    EXPECT_EQ(flow.stack(), std::vector<unsigned int>{Cascadoria::ST_GameTransition});
    EXPECT_FALSE(drawsSomething(screen));
}

}  // namespace
