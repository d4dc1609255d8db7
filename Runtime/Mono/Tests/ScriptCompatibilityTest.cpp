// A bundle's script records against the scripts the managed runtime has loaded.
#include "Runtime/Misc/AssetBundle.h"

#include "Runtime/Mono/Tests/ScriptSceneTest.h"

#include <gtest/gtest.h>

namespace {

class ScriptCompatibilityTest : public ScriptSceneTest {};

// NotLoaded has no script to compare with and Waits agrees at 0xAAAA, so the first check passes.
TEST_F(ScriptCompatibilityTest, UnloadedScriptsAreSkippedAndEveryChangedHashIsReported) {
    for (const char* name : {"Waits", "Instant"}) {
        Script(name)->SetPropertiesHash(0xAAAA);
    }
    AssetBundle bundle(kMemBaseObject, kCreateObjectDefault);
    bundle.GetScriptCompatibility() = {{"NotLoaded", "", "Assembly-CSharp.dll", 1},
                                       {"Waits", "", "Assembly-CSharp.dll", 0xAAAA}};
    EXPECT_TRUE(bundle.CheckScriptCompatibility());
    // Both new records differ from 0xAAAA and both must be reported, in record order. The first
    // mismatch may not end the check, and the matching record for Waits may not hide its later
    // one.
    bundle.GetScriptCompatibility().push_back({"Instant", "", "Assembly-CSharp.dll", 0xBBBB});
    bundle.GetScriptCompatibility().push_back({"Waits", "", "Assembly-CSharp.dll", 0xCCCC});
    ReportRecorder reports;
    EXPECT_FALSE(bundle.CheckScriptCompatibility());
    // A fatal check, because the lines below index both messages.
    ASSERT_EQ(2u, reports.messages().size());
    EXPECT_NE(std::string::npos, reports.messages()[0].find("Instant script serialization hash does not match. "
                                                            "Supported: 0000aaaa, loading: 0000bbbb"));
    EXPECT_NE(std::string::npos, reports.messages()[1].find("Waits script serialization hash"));
}

}  // namespace
