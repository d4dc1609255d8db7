/*
 * Checks how scripts read a TextAsset: as text, as bytes, and after the native object is gone.
 * Each test makes its own asset and calls static managed methods through the fixture.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/Mono/TextAsset.h"

namespace {

class TextAssetBindingTest : public BindingTest {
protected:
    ManagedOutcome Call(const char* method, std::vector<void*> arguments = {}) {
        return InvokeManaged(GameMethod("TextAssetScripts", method), nullptr,
                             arguments.empty() ? nullptr : arguments.data());
    }
};

}  // namespace

TEST_F(TextAssetBindingTest, TheTextEndsAtAZeroByteAndTheBytesKeepEverything) {
    TextAsset* asset = CreateObjectAtRuntime<TextAsset>();
    // The explicit length is needed: built from the literal alone, the string would stop at the
    // zero byte and hold two bytes instead of five.
    asset->SetScriptText(std::string("ab\0cd", 5), true);
    ManagedOutcome outcome = Call("Read", {GetScriptingObject(asset)});
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    EXPECT_EQ("'ab' 5: 97 98 0 99 100", ManagedText(outcome.result));

    asset->SetScriptText("", true);
    EXPECT_EQ("'' 0:", ManagedText(Call("Read", {GetScriptingObject(asset)}).result));
    DestroyObjectWithChecks(asset);
}

TEST_F(TextAssetBindingTest, ADestroyedAssetRaisesWithoutMessage) {
    TextAsset* asset = CreateObjectAtRuntime<TextAsset>();
    // The wrapper is fetched while the asset still exists, because afterwards there is no native
    // object to ask.
    MonoObject* wrapper = GetScriptingObject(asset);
    DestroyObjectWithChecks(asset);
    EXPECT_EQ("System.NullReferenceException: ", Call("ReadText", {wrapper}).Exception());
}

TEST_F(TextAssetBindingTest, StoppingRebuildsDoesNothing) { EXPECT_FALSE(Call("StopRebuilds").raised); }
