/*
 * Drives the bundle bindings from scripts: loading from memory, name lookup and loading without a
 * type.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/Misc/AssetBundle.h"

namespace {

class AssetBundleBindingTest : public BindingTest {
protected:
    ManagedOutcome Call(const char* method, std::vector<void*> arguments = {}) {
        return InvokeManaged(GameMethod("BundleScripts", method), nullptr,
                             arguments.empty() ? nullptr : arguments.data());
    }
};

}  // namespace

TEST_F(AssetBundleBindingTest, BundlesFromMemoryNeedBytesAndRefuseWhatIsNoContainer) {
    // Null bytes give a null result without an exception or a started load.
    ManagedOutcome none = Call("FromMemory", {nullptr});
    ASSERT_FALSE(none.raised) << none.Exception();
    EXPECT_EQ(nullptr, none.result);

    ReportRecorder reports;
    // Sixteen bytes that form no bundle: the script gets null and exactly one message is reported,
    // but nothing is raised.
    MonoArray* junk = NewManagedArray(mono_get_byte_class(), 16);
    ManagedOutcome refused = Call("BundleOfMemory", {junk});
    ASSERT_FALSE(refused.raised) << refused.Exception();
    EXPECT_EQ("True null", ManagedText(refused.result));
    ASSERT_EQ(1u, reports.messages().size());
}

TEST_F(AssetBundleBindingTest, ContainsLooksUpTheLowerCasedNameAndLoadNeedsAType) {
    AssetBundle* bundle = CreateObjectAtRuntime<AssetBundle>();
    bundle->AddAsset("tex/a", AssetInfo());
    MonoObject* wrapper = GetScriptingObject(bundle);
    ASSERT_NE(nullptr, wrapper);
    // The asset is stored as "tex/a" and asked for as "TEX/A", so the first True depends on the
    // lookup lowering the name.
    EXPECT_EQ("True False", ManagedText(Call("Contains", {wrapper, NewManagedString("TEX/A")}).result));
    EXPECT_EQ("System.NullReferenceException: (null)", Call("LoadWithoutType", {wrapper}).Exception());
    DestroyObjectWithChecks(bundle);
}
