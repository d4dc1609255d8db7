/*
 * Checks the game's real curve content instead of curves made up for the test. One test reads the
 * XML sources and the GameCurves manifest to see that each curve of a fixed list exists and is
 * named there. The other walks the manifest folder, loads each manifest's built collection through
 * the curve manager and compares it with the XML by sampling. The fixture drops the global
 * managers around each test, so nothing loaded by one reaches the next.
 */
#include "CurveTools/CurveManifest.h"

#include "IO/FileManager.h"
#include "Math/CurveManager.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <string>
#include <vector>

using namespace Vorlane;

namespace {

// The curve files the game's screens, levels and objects ask the curve manager for.
const char* const kRequestedCurves[] = {
    "/Curves/ease_in_out.xml",     "/Curves/ease_out.xml",    "/Curves/one_to_one_bounce_fade.xml",
    "/Curves/zero_to_one_with_bounce.xml", "/Curves/rocking_curve.xml", "/Curves/StarScaleCurve.xml",
    "/Curves/test_curve_1.xml",    "/Curves/Notifications/SlideInBottomPosY.xml",
};

// Returns the manifest names without extension, in whatever order readdir gives them:
// GameCurves.txt becomes GameCurves. The size test comes first so that size() - 4 cannot wrap
// around on a short name. A folder that cannot be opened gives an empty list.
std::vector<std::string> manifests() {
    std::vector<std::string> names;
    if (DIR* folder = opendir(CURVE_MANIFEST_DIR)) {
        while (dirent* entry = readdir(folder)) {
            std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) {
                names.push_back(name.substr(0, name.size() - 4));
            }
        }
        closedir(folder);
    }
    return names;
}

class ContentCurvesTest : public ::testing::Test {
protected:
    void SetUp() override {
        delete CurveManager::getManager();
        delete FileManager::getInstancePtr();
        FileManager::getInstancePtr()->addBasePath(CONTENT_BUILD_DIR, 0);
    }

    void TearDown() override {
        delete CurveManager::getManager();
        delete FileManager::getInstancePtr();
    }
};

TEST_F(ContentCurvesTest, EveryRequestedCurveHasItsFileAndIsInTheGameCollection) {
    CurveTools::CurveManifest game;
    std::string error;
    ASSERT_TRUE(CurveTools::CurveManifest::parse(TestSupport::readFile(CURVE_MANIFEST_DIR "/GameCurves.txt"), game,
                                                 error))
        << error;
    for (const char* name : kRequestedCurves) {
        std::unique_ptr<Curve> curve(Curve::loadFromXml(std::string(CONTENT_SOURCE_DIR) + name));
        ASSERT_TRUE(curve) << name;
        EXPECT_GE(curve->getKeyCount(), 2u) << name;
        EXPECT_NE(game.curveNames.end(), std::find(game.curveNames.begin(), game.curveNames.end(), name)) << name;
    }
}

TEST_F(ContentCurvesTest, BuiltCollectionsHoldTheCurvesOfTheirXmlFiles) {
    std::vector<std::string> collections = manifests();
    // With an empty list the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(collections.empty());
    for (const std::string& collection : collections) {
        SCOPED_TRACE(collection);
        CurveTools::CurveManifest manifest;
        std::string error;
        ASSERT_TRUE(CurveTools::CurveManifest::parse(
            TestSupport::readFile(std::string(CURVE_MANIFEST_DIR) + "/" + collection + ".txt"), manifest, error));
        // Stays false unless the callback runs before loadCurveCollection returns, because the
        // assertion follows directly on the call.
        bool loaded = false;
        struct Result {
            bool* loaded;
            void told(void* parameters) {
                *loaded = static_cast<CurveManager::CurveCollectionLoadedCallbackParameters*>(parameters)->loaded;
            }
        } result{&loaded};
        CurveManager::getManager()->loadCurveCollection("/Curves/" + collection + ".bin",
                                                        makeMemberCallback(&result, &Result::told));
        ASSERT_TRUE(loaded);
        for (const std::string& name : manifest.curveNames) {
            const CurveManager::CurveMapEntry* entry = CurveManager::getManager()->findCurve(name);
            ASSERT_TRUE(entry) << name;
            std::unique_ptr<Curve> source(Curve::loadFromXml(std::string(CONTENT_SOURCE_DIR) + name));
            ASSERT_TRUE(source) << name;
            // Takes about 141 samples. For a curve whose keys start at 0, the negative ones also
            // compare what it does ahead of its first key.
            for (float x = -1.0f; x <= 6.0f; x += 0.05f) {
                EXPECT_NEAR(source->evaluate(x), entry->curve->evaluate(x), 1e-6f) << name << " at " << x;
            }
        }
    }
}

}  // namespace
