#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"

#include "ContentTools/PngFile.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Math/CurveManager.h"
#include "SceneGraph/Sprite.h"
#include "Utilities/PlatformManager.h"

#include "../Animation/AnimationTestSupport.h"
#include "../Graphics/GLTest.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vorlane;

namespace {

void freshManagers() {
    delete CurveManager::getManager();
    delete FileManager::getInstancePtr();
    delete PlatformManager::getInstancePtr();
    TextureManager::getManager()->clearCache();
}

// Kept in a program of its own, away from the actor tests that reach the sound stand-in: a GL
// context and those in one process made the leak checker's stop of the threads at exit fail.
//
// A skeleton actor drawn through a real batch into the headless context, in the batch's
// pixel projection (origin top left, y down), and read back. Files live in a folder of the
// test and are named by their full paths.
class SkeletonRenderTest : public VorlaneTest::GLTest {
protected:
    typedef TestSupport::HeadlessGLContext::Pixel Pixel;

    void SetUp() override {
        VorlaneTest::GLTest::SetUp();
        freshManagers();
        PlatformManager::getInstancePtr()->setPlatform(PlatformManager::PLATFORM_TV, PlatformManager::DISPLAY_HD,
                                                       PlatformManager::FORM_FACTOR_HANDSET,
                                                       PlatformManager::CPU_QUALITY_HIGH,
                                                       PlatformManager::GPU_QUALITY_MEDIUM);
        FileManager::getInstancePtr()->updatePlatformTags();
        savedResolution = ScreenCoord::getScreenResolution();
        ScreenCoord::setScreenResolution(Vector2(kSize, kSize));
        GraphicsGL::setViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        SpriteBatch::setDefaultProjectionMatrix();
        GraphicsGL::translate(0.0f, 0.0f, -0.11f);
        GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        writeArt();
    }

    void TearDown() override {
        ScreenCoord::setScreenResolution(savedResolution);
        freshManagers();
    }

    // An atlas of two 16 x 16 pictures, red and green, and a sprite file for each.
    void writeArt() {
        ContentTools::RgbaImage image(32, 16);
        for (unsigned y = 0; y < 16; ++y) {
            for (unsigned x = 0; x < 32; ++x) {
                image.set(x, y, x < 16 ? 255 : 0, x < 16 ? 0 : 255, 0, 255);
            }
        }
        std::vector<unsigned char> png;
        ASSERT_TRUE(ContentTools::encodePng(image, png));
        const std::string picture = dir.write("parts.png", std::string(png.begin(), png.end()));
        const std::string atlas = dir.write(
            "parts.imagelist", "<ImageList file=\"" + picture + "\" imgSize=\"32 16\" textureBasePath=\"parts/\">"
                               "<Image name=\"red.png\" rect=\"0 0 16 16\"/><Image name=\"green.png\" "
                               "rect=\"16 0 16 16\"/></ImageList>");
        for (const char* colour : {"red", "green"}) {
            dir.write(std::string(colour) + ".xml",
                      "<Sprite><Animation name=\"show\" playbackMode=\"loop\" fps=\"1\" textureBasePath=\"parts/\" "
                      "atlas=\"" + atlas + "\"><Frame name=\"" + colour + ".png\"/></Animation></Sprite>");
        }
        dir.write("turn.xml", AnimationTest::curveXml({{0.0f, 0.0f}, {1.0f, 0.0f}}));
    }

    Pixel at(int x, int y) { return context().pixel(x, kSize - 1 - y); }

    void draw(SkeletonActor& actor) {
        glClear(GL_COLOR_BUFFER_BIT);
        SpriteBatch batch;
        batch.start();
        actor.draw(&batch, true);
        batch.flush();
    }

    TestSupport::TempDir dir;
    Vector2 savedResolution;
};

const TestSupport::HeadlessGLContext::Pixel kRed = {255, 0, 0, 255};
const TestSupport::HeadlessGLContext::Pixel kGreen = {0, 255, 0, 255};
const TestSupport::HeadlessGLContext::Pixel kClear = {0, 0, 0, 0};

TEST_F(SkeletonRenderTest, AnActorIsDrawnWhereItsBonesPutIt) {
    // The body hangs on the root at (16, 16), turned a quarter; the hand hangs on the arm,
    // 24 along the root's x axis, which the turn points down the screen.
    const std::string skeleton = dir.write(
        "puppet.skeleton",
        "<Skeleton name=\"puppet\" animations=\"" + dir.file("puppet_animations.xml") + "\">"
        "<Bone name=\"root\" localPos=\"16 16\" localAngleDeg=\"90\">"
        "<Sprite name=\"body\" relativePath=\"" + dir.file("red.xml") + "\" localLayer=\"0\" localAngleDeg=\"-90\"/>"
        "<Bone name=\"arm\" localPos=\"24 0\"><Sprite name=\"hand\" relativePath=\"" + dir.file("green.xml") +
        "\" localLayer=\"1\" localAngleDeg=\"-90\"/></Bone></Bone></Skeleton>");
    dir.write("puppet_animations.xml",
              "<Animations><Animation name=\"straighten\"><NodeAnimationTrack node=\"root\" angleRelCurvePath=\"" +
                  dir.file("turn.xml") + "\"/></Animation></Animations>");
    const std::string list = dir.write(
        "puppet_list.xml",
        "<AnimationList><Animations><Animation name=\"Straighten\" armatureName=\"straighten\"/></Animations>"
        "</AnimationList>");
    SkeletonActor actor;
    actor.loadSkeletonWithAnimationDescriptions("PUPPET", skeleton, list);
    ASSERT_TRUE(actor.getSkeleton());
    actor.init(Vector2(0.0f, 0.0f), "", Vector2::One, false);
    for (const auto& sprite : actor.getSkeleton()->getSprites()) {
        sprite.second->playAnimation("show");
    }

    draw(actor);
    EXPECT_EQ(kRed, at(16, 16));
    EXPECT_EQ(kRed, at(9, 23));
    EXPECT_EQ(kGreen, at(16, 40));
    EXPECT_EQ(kGreen, at(23, 47));
    EXPECT_EQ(kClear, at(40, 16));
    EXPECT_EQ(kClear, at(16, 49));

    // Straightened by the animation, the hand moves to (40, 16); moving the actor moves both.
    actor.playAnimation("Straighten", 0.0f, APM_ONCE, 0, false);
    actor.setPosition(Vector2(4.0f, 8.0f));
    actor.update(0.5f);
    draw(actor);
    EXPECT_EQ(kRed, at(20, 24));
    EXPECT_EQ(kGreen, at(44, 24));
    EXPECT_EQ(kClear, at(20, 48));
}

}  // namespace
