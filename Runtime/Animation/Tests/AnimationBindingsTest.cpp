/*
 * Runs managed test scripts that drive clips, events and the animation component through their
 * script bindings. Each script condenses what it saw into one string, which the test compares as a
 * whole, and native state is then checked where the string alone would not prove the effect. A
 * managed exception is asserted to be absent before the result is used.
 */
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Tests/AnimationTestScene.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Mono/Tests/ScriptSceneTest.h"
#include "Runtime/Utilities/MainThreadReleases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class AnimationBindingsTest : public ScriptSceneTest {};

TEST_F(AnimationBindingsTest, ScriptsMakeClipsAndEventsThroughTheBindings) {
    // Must exist before the script runs, since the errors it provokes are compared at the end.
    ReportRecorder reports;
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(GameMethod("ClipScripting", "Run"), nullptr, nullptr, &exception);
    ASSERT_EQ(nullptr, exception) << ExceptionToString(exception);
    std::string text = ConvertManagedString(reinterpret_cast<MonoString*>(result));
    // The script appends the clip's instance ID after this fixed part. The prefix is asserted
    // first because stoi needs the rest to be a number.
    const std::string prefix = "text 4 3 Late 1 none|3 60 2 2|";
    ASSERT_EQ(prefix, text.substr(0, prefix.size()));

    AnimationClip* clip = static_cast<AnimationClip*>(
        ResolveInstanceIDAs(std::stoi(text.substr(prefix.size())), AnimationClip::GetClassIDStatic()));
    ASSERT_NE(nullptr, clip);
    // The event set from managed code must have reached the native clip, not just the managed
    // wrapper.
    ASSERT_EQ(1u, clip->GetEvents().size());
    EXPECT_EQ("text", clip->GetEvents()[0].data);
    EXPECT_EQ(3.0f, clip->GetEvents()[0].time);
    const std::vector<std::string> expected = {
        "Can't assign curve because the type does not inherit from Component.",
        "The script class couldn't be found",
        "Can't remove individual scale animation curve localScale.x you must remove the entire animation curve with "
        "m_LocalScale.",
    };
    // Compares the full list, so an extra message or a different order fails too.
    EXPECT_EQ(expected, reports.messages());
    DeleteObjectNow(clip);
    // The events the script made hold native data until their finalizers run and the main
    // thread lets it go: both happen here, not whenever a later test happens to collect
    // (after the last test nothing would).
    mono_runtime_invoke(GameMethod("ClipScripting", "ReleaseEvents"), nullptr, nullptr, &exception);
    EXPECT_EQ(nullptr, exception) << ExceptionToString(exception);
    RunMainThreadReleases();
}

namespace {

class AnimationComponentBindingsTest : public AnimationTestScene {};

}  // namespace

TEST_F(AnimationComponentBindingsTest, ScriptsPlayQueueAndStopThroughTheBindings) {
    // A looping clip of three seconds next to a plain one of one second; the names and counts in
    // the expected string depend on these two.
    AnimationClip* walk = Clip("walk", 0, 3, {}, kWrapModeLoop);
    Animation& animation = Animated({walk, Clip("run", 0, 1)});
    MonoObject* wrapper = GetScriptingObject(&animation);
    ASSERT_NE(nullptr, wrapper);
    // Mono takes reference arguments as the object pointers themselves, so the wrapper goes into
    // the array without another level of address.
    void* arguments[] = {wrapper};
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(GameMethod("AnimationScripting", "Run"), nullptr, arguments, &exception);
    ASSERT_EQ(nullptr, exception) << ExceptionToString(exception);
    EXPECT_EQ("2 2 True True True walk 2 2 3 walk - Queued Clone 3 True False Animation State out of bounds! "
              "Animation State out of bounds!",
              ConvertManagedString(reinterpret_cast<MonoString*>(result)));
}

TEST_F(AnimationComponentBindingsTest, CullingFollowsVisibilityAndScriptBounds) {
    Animation& animation = Animated({Clip("walk", 0, 1)});
    void* arguments[] = {GetScriptingObject(&animation)};
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(GameMethod("AnimationCulling", "Run"), nullptr, arguments, &exception);
    ASSERT_EQ(nullptr, exception) << ExceptionToString(exception);
    EXPECT_EQ("0 False 1 True 3 False 1 2 0", ConvertManagedString(reinterpret_cast<MonoString*>(result)));
    // The script changes the culling type along the way; this checks the value the native
    // component ends with.
    EXPECT_EQ(Animation::kCullingAlways, animation.GetCullingType());
}
