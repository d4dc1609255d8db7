/*
 * Runs a table of single setter calls made through managed script and compares the resulting time
 * settings and recorded reports with the expected ones. Each row first gets the same baseline, set
 * natively, so a clamped or refused value shows as a difference from it.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"

#include <array>

namespace {

struct TimeCase {
    const char* setter;
    float value;
    std::array<float, 3> settings;  // fixed delta, maximum delta, time scale
    const char* report;
};

}  // namespace

TEST_F(BindingTest, TimeSettersClampAndRefuseAsTheTimeManagerDoes) {
    const float third = 1.0f / 3.0f;
    const TimeCase cases[] = {
        {"SetFixedDeltaTime", 0.0f, {0.0001f, third, 1.0f}, ""},
        {"SetFixedDeltaTime", 20.0f, {10.0f, 10.0f, 1.0f}, ""},
        {"SetMaximumDeltaTime", 0.001f, {0.02f, 0.02f, 1.0f}, ""},
        {"SetTimeScale", 0.0f, {0.02f, third, 0.0f}, ""},
        {"SetTimeScale", -2.0f, {0.02f, third, -2.0f}, ""},
        {"SetTimeScale", 100.0f, {0.02f, third, 1.0f},
         "Time.timeScale is out of range. Needs to be between 0.01 and 100."},
    };
    for (const TimeCase& c : cases) {
        // The fixed delta goes first: the row with 20 leaves both deltas at 10, and a maximum set
        // while the fixed delta is still 10 would be held at 10, as the 0.001 row shows with 0.02.
        time->SetFixedDeltaTime(0.02f);
        time->SetMaximumDeltaTime(third);
        time->SetTimeScale(1.0f);
        ReportRecorder reports;
        float value = c.value;
        ManagedOutcome outcome = Script(c.setter, {&value});
        EXPECT_FALSE(outcome.raised) << c.setter << ": " << outcome.Exception();
        MonoArray* settings = reinterpret_cast<MonoArray*>(Script("TimeSettings").result);
        ASSERT_EQ(3, ManagedArrayLengthOrZero(settings));
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(c.settings[i], mono_array_get(settings, float, i)) << c.setter << " " << c.value << " #" << i;
        }
        std::vector<std::string> expected;
        // An empty report text means that no message at all is expected.
        if (*c.report) expected.push_back(c.report);
        EXPECT_EQ(expected, reports.messages()) << c.setter << " " << c.value;
    }
}
