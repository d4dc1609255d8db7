/*
 * Gives duck tests a temporary set of curves, textures, sprites and object files, and loads ducks
 * from it with their reports recorded. SetUp writes the shared files, loadDuck writes the object
 * file and starts a duck, and the static helpers then step it, offer it particles and read its
 * sprites. The texture and curve managers are shared by the whole process, so they are emptied
 * before and after each test.
 */
#pragma once

#include "InteractiveFixture.h"

#include "Fluids.h"
#include "Interactive/StarSeed.h"

#include "ContentTools/PngFile.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/CurveManager.h"
#include "SceneGraph/Sprite.h"
#include "TestSupport/HeadlessGLContext.h"
#include "Utilities/Callback.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KDRTest {

// Keeps every report a duck sent, to its world and to its game state.
struct DuckReports {
    // The callback keeps a plain pointer to this object, so the reports have to outlive the ducks
    // that send to them.
    Vorlane::CallbackPtr world() { return Vorlane::makeMemberCallback(this, &DuckReports::onWorld); }
    Vorlane::CallbackPtr gameState() { return Vorlane::makeMemberCallback(this, &DuckReports::onGameState); }
    // The cast has to match what the duck sends. The two callbacks carry different structs, so
    // swapping them in loadDuck would misread the memory. The struct is copied, so it can be read
    // after the call has returned.
    void onWorld(void* parameters) {
        seen.push_back(*static_cast<Cascadoria::StarSeed::SeedCallbackParameters*>(parameters));
    }
    void onGameState(void* parameters) {
        changes.push_back(*static_cast<Cascadoria::StarSeed::StarChangeCallbackParameters*>(parameters));
    }
    // Returns copies in the order they were sent, and an empty list if there are none.
    std::vector<Cascadoria::StarSeed::SeedCallbackParameters> withReason(int reason) const {
        std::vector<Cascadoria::StarSeed::SeedCallbackParameters> found;
        for (const auto& report : seen) {
            if (report.reason == reason) {
                found.push_back(report);
            }
        }
        return found;
    }
    size_t count(int reason) const { return withReason(reason).size(); }
    void clear() {
        seen.clear();
        changes.clear();
    }

    std::vector<Cascadoria::StarSeed::SeedCallbackParameters> seen;
    std::vector<Cascadoria::StarSeed::StarChangeCallbackParameters> changes;
};

// Ducks loaded from an object file of four sprites over a one-picture atlas, with flat bob
// and pulse curves so that the sprites stay where the file puts them. Every sprite file
// holds the duck's animations: "appear" and "disappear" last 0.25 s.
class DuckFixture : public InteractiveFixture {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override {
        InteractiveFixture::SetUp();
        // Comes before the files are used, since loading textures needs a GL context. If it is not
        // valid, the assertion ends SetUp and the test body does not run.
        TestSupport::HeadlessGLContext& gl = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(gl.valid()) << gl.error();
        Vorlane::TextureManager::getManager()->clearCache();
        // Drops curves that an earlier test loaded, so that the flat ones written next are the
        // ones read.
        delete Vorlane::CurveManager::getManager();
        dir.write("Curves/test_curve_1.xml", flatCurve(0.0f));
        dir.write("Curves/StarScaleCurve.xml", flatCurve(1.0f));
        // Has to run before duck.xml is written, because animation puts the path stored in
        // mAtlasList into each element.
        writeAtlas();
        dir.write("Sprites/duck.xml", "<?xml version=\"1.0\"?>\n<Sprite>\n" + animation("test", "once", 1, 1) +
                                          animation("DUCK_EMPTY", "loop", 8, 2) + animation("DUCK_FULL", "once", 8, 2) +
                                          animation("IDLE", "loop", 8, 2) + animation("appear", "once", 8, 2) +
                                          animation("disappear", "once", 8, 2) + "</Sprite>\n");
    }

    void TearDown() override {
        // The ducks go first, while the managers and the files they were loaded from still exist.
        ducks.clear();
        delete Vorlane::CurveManager::getManager();
        Vorlane::TextureManager::getManager()->clearCache();
        InteractiveFixture::TearDown();
    }

    // An object file "/Objects/<name>.hs" with a 2 x 2 square and `sprites` sprites.
    std::string duckFile(const std::string& name, int sprites) {
        std::string body = "  <Shapes>\n" + shapeElement({Vorlane::Vector2(-1.0f, -1.0f), Vorlane::Vector2(1.0f, -1.0f),
                                                          Vorlane::Vector2(1.0f, 1.0f), Vorlane::Vector2(-1.0f, 1.0f)}) +
                           "  </Shapes>\n  <Sprites>\n";
        // The sprites are all the same file at the same place, so a test can tell them apart only
        // by index.
        for (int i = 0; i < sprites; ++i) {
            body += "    <Sprite filename=\"/Sprites/duck.xml\" pos=\"0 0.5\" angle=\"0\" gridSize=\"2 2\"/>\n";
        }
        return writeObject(name, body + "  </Sprites>\n");
    }

    // A loaded duck that reports to `reports`; the fixture owns it.
    Cascadoria::StarSeed* loadDuck(const Vorlane::PropertyList& properties,
                                   const Vorlane::Vector2& position = Vorlane::Vector2(10.0f, 20.0f), int sprites = 4) {
        // The vector holds pointers, so a duck stays at its address when more are loaded and the
        // returned pointer remains good until TearDown.
        ducks.emplace_back(new Cascadoria::StarSeed(position, 0.0f, Vorlane::Vector2(1.0f, 1.0f)));
        Cascadoria::StarSeed* duck = ducks.back().get();
        // Both callbacks are set before init, so reports sent while the duck loads are kept too.
        duck->setStateChangeCallback(reports.world());
        duck->setGameStateCallback(reports.gameState());
        // The file name is the same for every duck, so each call writes that object file anew with
        // its own number of sprites.
        duck->init(duckFile("duck", sprites), properties, recorder.callback());
        return duck;
    }

    static Vorlane::PropertyList props(std::initializer_list<std::pair<const char*, const char*>> entries) {
        Vorlane::PropertyList list;
        // If a key is given twice, the later entry wins.
        for (const auto& entry : entries) {
            list[entry.first] = entry.second;
        }
        return list;
    }

    // Offers one particle; true when the duck asked for its removal.
    static bool offer(Cascadoria::StarSeed* duck, int fluidType) {
        // Starts as false and is handed to the duck to change, so true can only mean that the duck
        // asked for removal.
        bool remove = false;
        duck->particleHasCollided(nullptr, Cascadoria::ParticleDescription(fluidType, 0, 1), 0, remove);
        return remove;
    }

    static void run(Cascadoria::StarSeed* duck, float seconds, float step = kStep) {
        // Adding 0.5 rounds to the nearest step. 1.1 s at 1/60 s is 66 steps, but the division may
        // come out just below that and would be cut to 65.
        const int steps = static_cast<int>(seconds / step + 0.5f);
        for (int i = 0; i < steps; ++i) {
            duck->update(step);
        }
    }

    static Vorlane::Sprite* sprite(Cascadoria::StarSeed* duck, size_t index) {
        return duck->getSpriteInfo(index).sprite;
    }
    static std::string animationOf(Cascadoria::StarSeed* duck, size_t index) {
        // A sprite without a current animation gives an empty name instead of a null access.
        const auto& current = sprite(duck, index)->getCurrentAnimation();
        return current ? current->getName() : std::string();
    }

    DuckReports reports;
    // Declared after reports, so the ducks are destroyed before the object their callbacks point
    // to.
    std::vector<std::unique_ptr<Cascadoria::StarSeed>> ducks;

private:
    // Two keys of equal value with constant loops on both sides give the same result at every
    // position, inside or outside 0 to 1.
    static std::string flatCurve(float value) {
        const std::string v = std::to_string(value);
        return "<?xml version=\"1.0\"?>\n<Curve type=\"linear\">\n  <PreLoop value=\"Constant\"/>\n"
               "  <PostLoop value=\"Constant\"/>\n  <Keys>\n    <Key position=\"0\" value=\"" +
               v + "\"/>\n    <Key position=\"1\" value=\"" + v + "\"/>\n  </Keys>\n</Curve>\n";
    }

    void writeAtlas() {
        ContentTools::RgbaImage image(16, 16);
        // Every pixel is fully opaque, so the area a sprite covers can be counted from its alpha.
        for (unsigned int y = 0; y < 16; ++y) {
            for (unsigned int x = 0; x < 16; ++x) {
                image.set(x, y, 255, 220, 0, 255);
            }
        }
        std::vector<unsigned char> png;
        ASSERT_TRUE(ContentTools::encodePng(image, png));
        // The path returned by the write goes into the image list, which ties the atlas to the
        // picture in this test's own folder.
        const std::string imagePath = dir.write("Textures/duck.png", std::string(png.begin(), png.end()));
        mAtlasList = dir.write("Textures/duck.imagelist",
                               "<?xml version=\"1.0\"?>\n<ImageList file=\"" + imagePath +
                                   "\" imgSize=\"16 16\" textureBasePath=\"duck/\">\n"
                                   "  <Image name=\"f0.png\" rect=\"0 0 16 16\" offset=\"0 0\"/>\n</ImageList>\n");
    }

    // A single run lasts frames / fps: 2 frames at 8 a second make 0.25 s. The frames all show the
    // same picture, so a test sees the change of animation by its name and not by its pixels.
    std::string animation(const std::string& name, const std::string& mode, int fps, int frames) const {
        std::string element = "  <Animation name=\"" + name + "\" playbackMode=\"" + mode + "\" fps=\"" +
                              std::to_string(fps) + "\" loopCount=\"1\" textureBasePath=\"duck/\" atlas=\"" +
                              mAtlasList + "\">\n";
        for (int i = 0; i < frames; ++i) {
            element += "    <Frame name=\"f0.png\"/>\n";
        }
        return element + "  </Animation>\n";
    }

    // Path of the image list, empty until writeAtlas has run.
    std::string mAtlasList;
};

}  // namespace KDRTest
