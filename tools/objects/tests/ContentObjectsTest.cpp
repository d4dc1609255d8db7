#include "ContentFixture.h"

#include "Interactive/AlgaeHider.h"
#include "Interactive/Floater.h"
#include "Interactive/FluidConverter.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Spout.h"
#include "Interactive/YSwitch.h"

#include "Graphics/Textures/Texture.h"
#include "Graphics/Textures/TextureManager.h"
#include "SceneGraph/Sprite.h"
#include "SceneGraph/SpriteAnimation.h"
#include "Utilities/PropertyList.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Cascadoria::Floater;
using Cascadoria::InteractiveObject;
using Cascadoria::RodurBalloon;
using ContentTest::Reports;

namespace {

std::vector<std::string> objectFiles() {
    std::vector<std::string> names;
    DIR* folder = opendir((std::string(STAGED_CONTENT) + "/Objects").c_str());
    if (!folder) {
        return names;
    }
    while (dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".hs") == 0) {
            names.push_back(name);
        }
    }
    closedir(folder);
    std::sort(names.begin(), names.end());
    return names;
}

class ContentObjects : public ContentTest::ContentFixture {};

// The level editor makes a palette pick by its file's "Type" and saves it with it; without one
// a duck would be a plain object that the level never counts. Only the track pieces and the
// vacuum tube are plain objects.
TEST_F(ContentObjects, EveryObjectFileNamesTheKindALevelMakesOfIt) {
    const std::vector<std::string> kinds = {"spout",  "star",        "bomb",         "switch",
                                            "collectible", "fluidconverter", "icyhot", "dirtywall",
                                            "floater", "waterballoon", "algaehider", "fan",
                                            "yswitch", "mysterycave"};
    const std::vector<std::string> plain = {"fan_vacuum_tube.hs", "path_locking_mid.hs", "path_smooth_mid.hs"};
    for (const std::string& name : objectFiles()) {
        SCOPED_TRACE(name);
        InteractiveObject object(Vorlane::Vector2(0.0f, 0.0f), 0.0f, Vorlane::Vector2(1.0f, 1.0f), true, false);
        Reports reports;
        object.init("/Objects/" + name, Vorlane::PropertyList(),
                    Vorlane::makeMemberCallback(&reports, &Reports::onLoaded));
        const Vorlane::PropertyList properties = object.getProperties();
        const Vorlane::Property* type = properties.getValueForKey("Type");
        if (std::find(plain.begin(), plain.end(), name) != plain.end()) {
            EXPECT_EQ(nullptr, type);
            continue;
        }
        ASSERT_NE(nullptr, type);
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), type->asString()), kinds.end()) << type->asString();
        if (name.rfind("star", 0) == 0) {
            EXPECT_EQ("star", type->asString());
        }
    }
}

TEST_F(ContentObjects, EveryObjectFileLoadsWithItsShapesAndDefaults) {
    const std::vector<std::string> names = objectFiles();
    // The files the sample levels name, among others.
    for (const char* needed : {"basic_drain.hs", "star.hs", "tobble_shower_head.hs", "food_drumstick.hs"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        VorlaneTest::LogCapture log;
        InteractiveObject object(Vorlane::Vector2(0.0f, 0.0f), 0.0f, Vorlane::Vector2(1.0f, 1.0f), true, false);
        Reports reports;
        object.init("/Objects/" + name, Vorlane::PropertyList(),
                    Vorlane::makeMemberCallback(&reports, &Reports::onLoaded));
        EXPECT_EQ(reports.objects, std::vector<InteractiveObject*>{&object});
        EXPECT_FALSE(object.hasLoadFailed());
        EXPECT_GE(object.getShapeCount(), 1);
        EXPECT_GT(object.getProperties().size(), 0u);
        // Something to see: the mystery levels' cave and dirt pieces alone draw themselves
        // without sprites.
        if (name.rfind("mystery_cave_", 0) != 0 && name.rfind("mystery_dirt_", 0) != 0) {
            EXPECT_GE(object.getSpriteCount() + object.getBackgroundSpriteCount(), 1u);
        }
        for (bool front : {true, false}) {
            const size_t count = front ? object.getSpriteCount() : object.getBackgroundSpriteCount();
            for (size_t i = 0; i < count; ++i) {
                SCOPED_TRACE(testing::Message() << (front ? "front " : "background ") << i);
                const InteractiveObject::SpriteInfo& info =
                    front ? object.getSpriteInfo(i) : object.getBackgroundSpriteInfo(i);
                if (!info.sizeRefAnim.empty()) {
                    EXPECT_TRUE(info.sprite->getAnimation(info.sizeRefAnim)) << info.sizeRefAnim;
                }
                EXPECT_GT(info.sprite->getCurrentSize().x, 0.0f);
            }
        }
        // No warning either: a sprite whose frames are missing only warns.
        for (const VorlaneTest::LogCapture::Entry& entry : log.entries()) {
            EXPECT_LT(entry.severity, Vorlane::Logger::WARN) << entry.message;
        }
    }
}

// The soft bodies draw their pictures from named sprites and animations, which the plain
// load above cannot see: loaded as their own kinds, every sprite they read must be there.
TEST_F(ContentObjects, ThePlankAndTheBalloonLoadAsTheirKindsWithEverySpriteTheyDraw) {
    const struct {
        const char* file;
        bool balloon;
        // Per front sprite: the animations the kind plays on it, and whether the plain
        // sprite pass shows it.
        std::vector<std::vector<std::string>> animations;
        std::vector<bool> visible;
    } cases[] = {
        {"/Objects/floater_plank.hs", false, {{"show"}}, {false}},
        // Body, mouth, then the steam, contaminated and mud overlays at the indices the file names.
        {"/Objects/rodur_balloon.hs",
         true,
         {{"show"}, {"bind", "spout"}, {"show"}, {"show"}, {"show"}},
         {false, true, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        VorlaneTest::LogCapture log;
        const Vorlane::Vector2 unit(1.0f, 1.0f);
        std::unique_ptr<Floater> object(c.balloon ? new RodurBalloon(Vorlane::Vector2(0.0f, 0.0f), 0.0f, unit)
                                                  : new Floater(Vorlane::Vector2(0.0f, 0.0f), 0.0f, unit));
        Reports reports;
        object->init(c.file, Vorlane::PropertyList(), Vorlane::makeMemberCallback(&reports, &Reports::onLoaded));
        ASSERT_EQ(reports.objects, std::vector<InteractiveObject*>{object.get()});
        EXPECT_FALSE(object->hasLoadFailed());
        EXPECT_TRUE(object->getPointParticles());
        ASSERT_EQ(object->getSpriteCount(), c.animations.size());
        for (size_t i = 0; i < c.animations.size(); ++i) {
            SCOPED_TRACE(i);
            const Vorlane::Sprite* sprite = object->getSpriteInfo(i).sprite;
            EXPECT_EQ(sprite->isVisible(), c.visible[i]);
            for (const std::string& name : c.animations[i]) {
                EXPECT_TRUE(sprite->getAnimation(name)) << name;
            }
            EXPECT_GT(object->getSpriteWorldSizeAt(static_cast<int>(i)).x, 0.0f);
        }
        // No warning either: a missing mouth or frame only warns.
        for (const VorlaneTest::LogCapture::Entry& entry : log.entries()) {
            EXPECT_LT(entry.severity, Vorlane::Logger::WARN) << entry.message;
        }
    }
}

// The spouts, drains, pipes, the Y-switch, the converter, the foods and the tube, loaded as
// the world makes them: each names the pictures its kind reads, at the indices it reads
// them, and its first picture covers its shape.
TEST_F(ContentObjects, ThePipesSwitchesConverterFoodsAndTubeLoadAsTheirKindsWithTheirPictures) {
    using Make = std::function<InteractiveObject*()>;
    const Vorlane::Vector2 origin(0.0f, 0.0f), unit(1.0f, 1.0f);
    const Make spout = [&] { return new Cascadoria::Spout(origin, 0.0f, unit, nullptr, Cascadoria::Spout::ST_OpenSpout); };
    const Make junction = [&] { return new Cascadoria::YSwitch(origin, 0.0f, unit); };
    const Make converter = [&] { return new Cascadoria::FluidConverter(origin, 0.0f, unit); };
    const Make food = [&] { return new Cascadoria::AlgaeHider(origin, 0.0f, unit); };
    const Make plain = [&] { return new InteractiveObject(origin, 0.0f, unit, true, false); };
    const struct {
        const char* file;
        Make make;
        // Per front sprite, whether it shows.
        std::vector<bool> visible;
    } cases[] = {
        // The goal pipes: the pipe and the first character's badge, which the second's hides.
        {"basic_drain.hs", spout, {true, true}},
        {"broken_pipe.hs", spout, {true, true}},
        {"broken_pipe_bartle.hs", spout, {true, false}},
        {"drain.hs", spout, {true}},
        {"mystery_drain.hs", spout, {true}},
        // The spouts and pipe ends, each with the mouth it pours from; the touch spout's valve.
        {"water_spout.hs", spout, {true, true}},
        {"touch_spout.hs", spout, {true, true, true}},
        {"sprinkler.hs", spout, {true, true}},
        {"shower_head_bartle.hs", spout, {true, true}},
        {"tobble_shower_head.hs", spout, {true, true}},
        {"pipe_inlet.hs", spout, {true}},
        {"pipe_outlet.hs", spout, {true, true}},
        // The body, the toggle that turns to the open branch, the plug and the window.
        {"yswitch.hs", junction, {true, true, true, true}},
        // The body, and the icon of the fluid it makes.
        {"converter_mud_to_rodur.hs", converter, {true, true}},
        {"food_broccoli.hs", food, {true}},
        {"food_carrot.hs", food, {true}},
        {"food_corn.hs", food, {true}},
        {"food_drumstick.hs", food, {true}},
        {"food_egg.hs", food, {true}},
        {"food_fish.hs", food, {true}},
        {"fan_vacuum_tube.hs", plain, {true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        VorlaneTest::LogCapture log;
        std::unique_ptr<InteractiveObject> object(c.make());
        Reports reports;
        object->init(std::string("/Objects/") + c.file, Vorlane::PropertyList(),
                     Vorlane::makeMemberCallback(&reports, &Reports::onLoaded));
        ASSERT_EQ(reports.objects, std::vector<InteractiveObject*>{object.get()});
        EXPECT_FALSE(object->hasLoadFailed());
        EXPECT_EQ(object->getBackgroundSpriteCount(), 0u);
        ASSERT_EQ(object->getSpriteCount(), c.visible.size());
        for (size_t i = 0; i < c.visible.size(); ++i) {
            EXPECT_EQ(object->getSpriteInfo(i).sprite->isVisible(), c.visible[i]) << i;
        }
        const Vorlane::AABB& box = object->getAABB();
        const Vorlane::Vector2 size = object->getSpriteWorldSizeAt(0);
        const Vorlane::Vector2 centre = object->getSpriteInfo(0).sprite->getLocalPosition();
        EXPECT_NEAR(size.x, box.getSize().x, 1e-3f);
        EXPECT_NEAR(size.y, box.getSize().y, 1e-3f);
        EXPECT_NEAR(centre.x, box.getCenter().x, 1e-3f);
        EXPECT_NEAR(centre.y, box.getCenter().y, 1e-3f);
        // A sprite index that names no sprite, or an icon that is not there, only logs.
        for (const VorlaneTest::LogCapture::Entry& entry : log.entries()) {
            EXPECT_LT(entry.severity, Vorlane::Logger::WARN) << entry.message;
        }
    }
}

// The converters' fluid icons, which every converter loads, and the fans' wind strip are
// pictures of their own, outside the atlas.
TEST_F(ContentObjects, TheConverterIconsAndTheWindArePictures) {
    for (const char* path :
         {"/Textures/Convert_Icon_Standalone_Steam.png", "/Textures/Convert_Icon_Standalone_Rodur.png",
          "/Textures/Convert_Icon_Standalone_MudWet.png", "/Textures/Convert_Icon_Standalone_MudDry.png",
          "/Textures/Convert_Icon_Standalone_Poison.png", "/Textures/Convert_Icon_Standalone_Ooze.png",
          "/Textures/pattern_wind_zone.png"}) {
        SCOPED_TRACE(path);
        VorlaneTest::LogCapture log;
        const Vorlane::SharedPtr<Vorlane::Texture> texture = Vorlane::TextureManager::getManager()->getTexture(
            path, Vorlane::CallbackPtr(), Vorlane::FileManager::PP_TAGGED, false);
        ASSERT_TRUE(texture);
        EXPECT_TRUE(texture->isValid());
        // A missing picture quietly becomes the placeholder, under its own name.
        EXPECT_FALSE(log.contains("FAILED TO FIND TEXTURE"));
        EXPECT_EQ(log.errorCount(), 0u);
    }
}

}  // namespace
