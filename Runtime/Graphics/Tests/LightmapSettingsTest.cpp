/*
 * Exercises the lightmap settings manager through its public calls: defaults, the dual lightmap
 * flag, slots, the append limit and the stored form. The test framework builds a new fixture
 * object for each test, so each starts with its own manager and nothing carries over. Slots hold
 * bare instance ids, which is enough to follow which references were kept, dropped or stored.
 */
#include "Runtime/Graphics/LightmapSettings.h"

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LightmapSettingsTest : public ::testing::Test {
protected:
    LightmapSettingsTest() : settings(kLightmapSettings) {}

    // Slots whose lightmap references carry the given ids, unresolvable ones included.
    static std::vector<LightmapData> Slots(int count, InstanceID firstID) {
        std::vector<LightmapData> slots(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) slots[static_cast<size_t>(i)].m_Lightmap.SetInstanceID(firstID + i);
        return slots;
    }

    ScopedGlobalManager<LightmapSettings> settings;
};

TEST_F(LightmapSettingsTest, AFreshManagerHasTheDefaults) {
    EXPECT_EQ(settings.get(), &GetLightmapSettings());
    EXPECT_EQ(1, settings->GetLightmapsMode());
    EXPECT_EQ(0, settings->GetBakedColorSpace());
    EXPECT_EQ(nullptr, settings->GetLightProbes());
    EXPECT_TRUE(settings->GetLightmaps().empty());
    EXPECT_FALSE(settings->GetUseDualLightmapsInForward());
    LightmapSettings::TextureIDs none = settings->GetLightmapTextureIds(0);
    EXPECT_EQ(0u, none.lightmap + none.indirect + none.third);
}

TEST_F(LightmapSettingsTest, DualLightmapsInForwardNeedMode1) {
    settings->SetUseDualLightmapsInForward(true);
    const struct {
        int mode;
        bool dual;
    } cases[] = {{0, false}, {1, true}, {2, false}};
    for (const auto& c : cases) {
        // The flag is set once, before the loop. Mode 0 hides it and mode 1 shows it again, so the
        // getter has to combine the stored flag with the current mode.
        settings->SetLightmapsMode(c.mode);
        EXPECT_EQ(c.dual, settings->GetUseDualLightmapsInForward()) << c.mode;
    }
}

TEST_F(LightmapSettingsTest, SlotsOfTexturesThatCannotBeHadGiveNoTextureIDs) {
    settings->SetLightmaps(Slots(3, 1000));
    ASSERT_EQ(3u, settings->GetLightmaps().size());
    // Slot 2 exists, but its id 1002 leads to no texture; slot 3 is one past the end. Both must
    // give 0.
    EXPECT_EQ(0u, settings->GetLightmapTextureIds(2).lightmap);
    EXPECT_EQ(0u, settings->GetLightmapTextureIds(3).lightmap);
    settings->ClearLightmaps();
    EXPECT_TRUE(settings->GetLightmaps().empty());
}

TEST_F(LightmapSettingsTest, AppendingPastTheLimitIsReportedAndLeavesEmptySlots) {
    // With a limit of 254 and 250 slots present, four of ten fit and the other six stay empty.
    // From 258, already past the limit, the room left must count as 0 and not as -4.
    const struct {
        int present, added, taken;
        bool reported;
    } cases[] = {
        {0, 3, 3, false}, {250, 4, 4, false}, {250, 10, 4, true}, {254, 2, 0, true}, {258, 3, 0, true},
    };
    for (const auto& c : cases) {
        settings->SetLightmaps(std::vector<LightmapData>(static_cast<size_t>(c.present)));
        // Created after SetLightmaps, so the messages compared below come from the append alone.
        ReportRecorder reports;
        settings->AppendLightmaps(Slots(c.added, 5000));
        const std::vector<LightmapData>& slots = settings->GetLightmaps();
        // The list grows by the full number added, even past the limit; the refused slots exist
        // with id 0.
        ASSERT_EQ(static_cast<size_t>(c.present + c.added), slots.size()) << c.present << "+" << c.added;
        for (int i = 0; i < c.added; ++i) {
            const InstanceID expected = i < c.taken ? 5000 + i : 0;
            EXPECT_EQ(expected, slots[static_cast<size_t>(c.present + i)].m_Lightmap.GetInstanceID())
                << c.present << "+" << c.added << " slot " << i;
        }
        std::vector<std::string> expected;
        if (c.reported) {
            expected.push_back("Can't append " + std::to_string(c.added) +
                               " lightmaps, since that would exceed the 254 lightmaps limit. Appending only " +
                               std::to_string(c.taken) +
                               " lightmaps. Objects that use lightmaps past that limit won't get proper lightmaps.");
        }
        EXPECT_EQ(expected, reports.messages()) << c.present << "+" << c.added;
    }
}

TEST_F(LightmapSettingsTest, TheStoredFormDropsTheThirdLightmap) {
    std::vector<LightmapData> slots = Slots(2, 0);
    for (LightmapData& slot : slots) slot.m_ThirdLightmap.SetInstanceID(77);
    settings->SetLightmaps(slots);
    settings->SetLightmapsMode(2);
    settings->SetUseDualLightmapsInForward(true);
    dynamic_array<uint8_t> bytes = WriteToBytes(*settings);

    // A second manager starts from the defaults, so the two slots and mode 2 found in it must come
    // from the bytes. The read also has to use up the whole buffer.
    ScopedGlobalManager<LightmapSettings> read(kLightmapSettings);
    EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadTransfer>(*read, bytes));
    ASSERT_EQ(2u, read->GetLightmaps().size());
    EXPECT_EQ(0, read->GetLightmaps()[1].m_ThirdLightmap.GetInstanceID());
    EXPECT_EQ(2, read->GetLightmapsMode());
    // The stored bytes end on a four-byte boundary after the flag.
    EXPECT_EQ(0u, bytes.size() % 4);
}

}  // namespace
