#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"

TEST_F(BindingTest, ScriptLogLevelsBecomeLogWarningAndError) {
    struct Case {
        int level;
        LogType type;
    } cases[] = {{0, LogType_Log}, {1, LogType_Warning}, {2, LogType_Error}, {7, LogType_Error}};
    for (const Case& c : cases) {
        TypedReports reports;
        int level = c.level;
        ManagedOutcome outcome = Script("Log", {&level, NewManagedString("said"), nullptr});
        EXPECT_FALSE(outcome.raised) << outcome.Exception();
        EXPECT_EQ(std::vector<std::string>{std::to_string(c.type) + " said"}, reports.lines()) << c.level;
    }
}

TEST_F(BindingTest, ADestroyedContextStillLogs) {
    GameObject* gameObject = Make("gone");
    MonoObject* context = GetScriptingObject(gameObject);
    uint32_t handle = mono_gchandle_new(context, true);
    DestroyObjectWithChecks(gameObject);
    TypedReports reports;
    int level = 0;
    ManagedOutcome outcome = Script("Log", {&level, NewManagedString("after"), context});
    EXPECT_FALSE(outcome.raised) << outcome.Exception();
    EXPECT_EQ(std::vector<std::string>{std::to_string(LogType_Log) + " after"}, reports.lines());
    mono_gchandle_free(handle);
}
