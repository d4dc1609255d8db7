/*
 * Checks how texture settings turn stored values into effective ones: the anisotropy level within
 * the user limits, and the clamping of filter and wrap modes. The limits are shared by the whole
 * process, so the tests that change them put 1 and 16 back at the end.
 */
#include "Runtime/Graphics/TextureSettings.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

TEST(TextureSettingsTest, EffectiveAnisotropyWithinTheUserLimits) {
    struct Case {
        int filter;
        int aniso;
        int minimum;
        int maximum;
        int effective;
    } cases[] = {
        {1, 4, 1, 16, 4}, {1, 0, 9, 16, 1}, {0, 8, 9, 16, 1}, {2, 1, 9, 16, 9},
        {1, 20, 1, 16, 16}, {2, 5, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SetUserAnisoLimits(c.minimum, c.maximum);
        TextureSettings settings;
        settings.m_FilterMode = c.filter;
        settings.m_Aniso = c.aniso;
        EXPECT_EQ(c.effective, settings.EffectiveAnisoLevel()) << c.filter << " " << c.aniso;
    }
    SetUserAnisoLimits(1, 16);
}

TEST(TextureSettingsTest, LimitsOutOfRangeAreReportedAndKept) {
    StartObjectModel();
    ReportRecorder reports;
    SetUserAnisoLimits(0, 17);
    int minimum = -1;
    int maximum = -1;
    GetUserAnisoLimits(minimum, maximum);
    EXPECT_EQ(0, minimum);
    EXPECT_EQ(17, maximum);
    EXPECT_EQ((std::vector<std::string>{"gUserMinAniso < 1", "gUserMaxAniso > 16"}), reports.messages());
    SetUserAnisoLimits(1, 16);
}

TEST(TextureSettingsTest, ConsistencyClampsFilterAndWrap) {
    TextureSettings settings;
    EXPECT_EQ(1, settings.m_FilterMode);
    EXPECT_EQ(1, settings.m_Aniso);
    settings.m_FilterMode = -3;
    settings.m_WrapMode = 7;
    settings.CheckConsistency();
    EXPECT_EQ(0, settings.m_FilterMode);
    EXPECT_EQ(1, settings.m_WrapMode);
    settings.m_FilterMode = 9;
    settings.CheckConsistency();
    EXPECT_EQ(2, settings.m_FilterMode);
}
