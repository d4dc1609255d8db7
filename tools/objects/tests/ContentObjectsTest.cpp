#include "Interactive/InteractiveObject.h"

#include "IO/FileManager.h"
#include "Utilities/PlatformManager.h"
#include "Utilities/PropertyList.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

using Cascadoria::InteractiveObject;
using Vorlane::FileManager;
using Vorlane::PlatformManager;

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

struct Reports {
    void onLoaded(void* parameters) {
        objects.push_back(static_cast<InteractiveObject::InitCallbackParameters*>(parameters)->object);
    }
    std::vector<InteractiveObject*> objects;
};

class ContentObjects : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformManager::getInstancePtr()->setPlatform(PlatformManager::PLATFORM_TV, PlatformManager::DISPLAY_HD,
                                                       PlatformManager::FORM_FACTOR_HANDSET,
                                                       PlatformManager::CPU_QUALITY_HIGH,
                                                       PlatformManager::GPU_QUALITY_MEDIUM);
        FileManager::getInstancePtr()->addBasePath(STAGED_CONTENT, 0);
        FileManager::getInstancePtr()->updatePlatformTags();
    }

    void TearDown() override {
        delete FileManager::getInstancePtr();
        delete PlatformManager::getInstancePtr();
    }
};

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
        EXPECT_EQ(log.errorCount(), 0);
    }
}

}  // namespace
