/*
 * Exercises the player settings manager on its own: how stored values are read in, repaired and
 * written back. The fixture installs one live settings object for each test, and its loading
 * helper feeds that object a hand-built tree of named nodes, then runs the consistency check and
 * the wake-up. Tests therefore see settled values, not the raw stored ones. The hook that reports
 * linear color support is static, so it is state shared between tests and has to be put back after
 * each one.
 */
#include "Runtime/Misc/PlayerSettings.h"

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/TransferHarness.h"
#include "Runtime/Serialize/TransferNameConversions.h"

#include <gtest/gtest.h>

using transfertest::StoredNode;

namespace {

class PlayerSettingsTest : public ::testing::Test {
protected:
    PlayerSettingsTest() : settings(kPlayerSettings) {}
    // The query belongs to the class and not to the settings object, so it would outlive this
    // test. Without the reset, DesiredColorSpaceNeedsLinearSupport could find an earlier answer
    // still installed and fail its first check.
    ~PlayerSettingsTest() override { PlayerSettings::SetLinearColorSpaceSupportQuery(nullptr); }

    // The order matters: the read fills the fields with whatever was stored, the consistency check
    // then works on those values, and the wake-up comes last so that it sees the settled ones.
    void Load(PlayerSettings& target, const StoredNode& stored) {
        transfertest::Read(target, stored);
        target.CheckConsistency();
        target.WakeAfterLoad(0);
    }

    ScopedGlobalManager<PlayerSettings> settings;
};

bool SupportsLinear() { return true; }

}  // namespace

TEST_F(PlayerSettingsTest, StoredRenderingPathAndColorSpaceAreClamped) {
    // Out-of-range values go to the nearest bound: a path of 5 becomes 2 and -1 becomes 0, while a
    // color space of -3 becomes 0 and 4 becomes 1. The last row is in range and has to pass
    // unchanged.
    const struct {
        int renderingPath, colorSpace, expectedPath, expectedSpace;
    } cases[] = {{5, -3, 2, 0}, {-1, 4, 0, 1}, {1, 1, 1, 1}};
    for (const auto& c : cases) {
        StoredNode stored("Base", "PlayerSettings");
        stored.children.push_back(StoredNode::Number("m_RenderingPath", "int", c.renderingPath));
        stored.children.push_back(StoredNode::Number("m_ActiveColorSpace", "int", c.colorSpace));
        Load(*settings, stored);
        EXPECT_EQ(c.expectedPath, settings->GetRenderingPath()) << c.renderingPath;
        EXPECT_EQ(c.expectedSpace, settings->GetActiveColorSpaceSetting()) << c.colorSpace;
    }
}

TEST_F(PlayerSettingsTest, DesiredColorSpaceNeedsLinearSupport) {
    // The field is set directly, without a load, so just the support query decides the outcome:
    // with no query installed the desired space falls back to 0 although the setting says 1.
    settings->m_ActiveColorSpace = 1;
    EXPECT_EQ(0, settings->GetDesiredColorSpace());
    PlayerSettings::SetLinearColorSpaceSupportQuery(SupportsLinear);
    EXPECT_EQ(1, settings->GetDesiredColorSpace());
}

TEST_F(PlayerSettingsTest, OlderWebScreenFieldNamesFillTheNewFields) {
    StartObjectModel();
    Object::InitializeAllClasses();
    StoredNode stored("Base", "PlayerSettings");
    stored.children.push_back(StoredNode::Number("defaultWebScreenWidth", "int", 800));
    stored.children.push_back(StoredNode::Number("defaultWebScreenHeight", "int", 450));
    Load(*settings, stored);
    EXPECT_EQ(800, settings->defaultScreenWidthWeb);
    EXPECT_EQ(450, settings->defaultScreenHeightWeb);
}

TEST_F(PlayerSettingsTest, RunningInTheBackgroundLeavesThePauseOnlyWhenSwitchedOn) {
    // The result tells whether this call switched the setting from off to on. Repeating true
    // changes nothing and gives false, and so does switching it off.
    EXPECT_TRUE(settings->SetRunInBackground(true));
    EXPECT_FALSE(settings->SetRunInBackground(true));
    EXPECT_FALSE(settings->SetRunInBackground(false));
    EXPECT_FALSE(settings->GetRunInBackground());
}

TEST_F(PlayerSettingsTest, DefaultsAndEmptyRunTimeStrings) {
    EXPECT_EQ(1024, settings->defaultScreenWidth);
    EXPECT_EQ(768, settings->defaultScreenHeight);
    EXPECT_EQ(1, settings->GetRenderingPath());
    EXPECT_EQ(ColorRGBAFloat(1, 1, 1, 1), settings->wiiLoadingScreenBackground);
    EXPECT_TRUE(settings->m_SupportedAspectRatios.others);
    EXPECT_EQ("", settings->GetAbsoluteURL());
    EXPECT_EQ("", settings->GetSrcValue());
}

TEST_F(PlayerSettingsTest, TransferRoundTripsEveryStoredField) {
    settings->companyName = "Harbour Lights";
    settings->productName = "Tide Well";
    settings->defaultScreenWidth = 1280;
    settings->runInBackground = true;
    settings->m_MTRendering = false;
    settings->overrideIPodMusic = true;
    settings->wiiLoadingScreenBackground = ColorRGBAFloat(0.25f, 0.5f, 0.75f, 1.0f);
    settings->wiiLoadingScreenRect = Rectf(1, 2, 3, 4);
    settings->m_SupportedAspectRatios.sixteenTen = false;
    settings->debugUnloadMode = 2;
    StoredNode stored = transfertest::Write(*settings, "PlayerSettings");
    EXPECT_EQ(2, stored.version);

    // The description holds one line per node, with children indented by two spaces and alignment
    // as an entry of its own. It shows layout and not values: overrideIPodMusic is true here, yet
    // its line ends in 0.
    std::vector<std::string> tree = transfertest::Describe(stored);
    const std::vector<std::string> head = {"AndroidProfiler bool 0", "align", "defaultScreenOrientation int 0"};
    EXPECT_EQ(head, std::vector<std::string>(tree.begin(), tree.begin() + 3));
    EXPECT_NE(tree.end(), std::find(tree.begin(), tree.end(), "Override IPod Music bool 0"));
    EXPECT_NE(tree.end(), std::find(tree.begin(), tree.end(), "wiiLoadingScreenBackground ColorRGBA 0"));
    EXPECT_NE(tree.end(), std::find(tree.begin(), tree.end(), "wiiLoadingScreenRect Rectf 0 v2"));
    EXPECT_NE(tree.end(), std::find(tree.begin(), tree.end(), "  16:10 bool 0"));
    EXPECT_EQ("debugUnloadMode int 0", tree.back());

    // This second scoped manager is for the slot the fixture's settings already use. It ends with
    // the test body, before the fixture's own member does, so the two nest.
    ScopedGlobalManager<PlayerSettings> copy(kPlayerSettings);
    Load(*copy, stored);
    EXPECT_EQ("Harbour Lights", copy->GetCompanyName());
    EXPECT_EQ("Tide Well", copy->GetProductName());
    EXPECT_EQ(1280, copy->defaultScreenWidth);
    EXPECT_TRUE(copy->GetRunInBackground());
    EXPECT_FALSE(copy->m_MTRendering);
    EXPECT_TRUE(copy->overrideIPodMusic);
    EXPECT_EQ(ColorRGBAFloat(0.25f, 0.5f, 0.75f, 1.0f), copy->wiiLoadingScreenBackground);
    EXPECT_EQ(Rectf(1, 2, 3, 4), copy->wiiLoadingScreenRect);
    EXPECT_FALSE(copy->m_SupportedAspectRatios.sixteenTen);
    // This field was never changed, so it shows that the false stored for its neighbour did not
    // land in the wrong ratio.
    EXPECT_TRUE(copy->m_SupportedAspectRatios.sixteenNine);
    EXPECT_EQ(2, copy->GetDebugUnloadMode());
    // Writing the copy again must give the same layout. Since the description leaves values out,
    // the field checks above are what prove the contents.
    EXPECT_EQ(tree, transfertest::Describe(transfertest::Write(*copy, "PlayerSettings")));
}
