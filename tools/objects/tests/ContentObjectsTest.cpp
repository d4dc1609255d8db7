#include "ContentFixture.h"

#include "Interactive/Floater.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/RodurBalloon.h"

#include "SceneGraph/Sprite.h"
#include "SceneGraph/SpriteAnimation.h"
#include "Utilities/PropertyList.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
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

}  // namespace
