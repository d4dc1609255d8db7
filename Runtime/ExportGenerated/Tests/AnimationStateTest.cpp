/*
 * Checks how scripts see animation states: wrapper identity, what a wrapper does after its state
 * is gone, and the exceptions for null arguments. The fixture builds a game object with an
 * Animation and one clip; the tests pass their wrappers to managed scripts and compare results or
 * exception texts.
 */
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"

namespace {

// An animation component with one clip, "walk", on a game object of its own.
class AnimationStateBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        clip = CreateObjectAtRuntime<AnimationClip>();
        clip->SetName("walk");
        gameObject = Make("Animated");
        std::string error;
        animation = static_cast<Animation*>(AddComponent(*gameObject, Animation::GetClassIDStatic(), nullptr, &error));
        ASSERT_EQ("", error);
        // The clip is put into the list directly, without a script call, so the tests start from
        // exactly one clip.
        animation->GetClips().push_back(PPtr<AnimationClip>(clip));
    }
    void TearDown() override {
        if (Object* live = Object::LookupObjectById(gameObject->GetInstanceID())) DestroyObjectWithChecks(live);
        // The clip goes after the game object whose Animation refers to it.
        DeleteObjectNow(clip);
        BindingTest::TearDown();
    }
    ManagedOutcome Call(const char* method, std::vector<void*> arguments) {
        return InvokeManaged(GameMethod("AnimationStateScripts", method), nullptr, arguments.data());
    }

    AnimationClip* clip = nullptr;
    GameObject* gameObject = nullptr;
    Animation* animation = nullptr;
};

}  // namespace

TEST_F(AnimationStateBindingTest, OneStateGivesOneWrapperWhileItLives) {
    ManagedOutcome outcome = Call("SameWrapper", {GetScriptingObject(animation)});
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    EXPECT_EQ("True True 3", ManagedText(outcome.result));
}

TEST_F(AnimationStateBindingTest, AWrapperWhoseStateIsGoneRaisesWithoutMessage) {
    ManagedOutcome walk = Call("Walk", {GetScriptingObject(animation)});
    ASSERT_FALSE(walk.raised) << walk.Exception();
    ASSERT_NE(nullptr, walk.result);
    // The handle keeps the wrapper alive without pinning it. The collector may move it, so it is
    // fetched again through the handle after the clip is removed.
    uint32_t handle = mono_gchandle_new(walk.result, false);
    EXPECT_FALSE(Call("Weight", {walk.result}).raised);
    animation->RemoveClip(*clip);
    EXPECT_EQ("System.NullReferenceException: ", Call("Weight", {mono_gchandle_get_target(handle)}).Exception());
    mono_gchandle_free(handle);
}

TEST_F(AnimationStateBindingTest, SetCurveWithoutATypeRaisesNull) {
    ReportRecorder reports;
    EXPECT_EQ("System.NullReferenceException: (null)",
              Call("CurveWithoutType", {GetScriptingObject(clip)}).Exception());
    // The null type must surface only as an exception, with nothing logged besides.
    EXPECT_TRUE(reports.messages().empty());
}

TEST_F(AnimationStateBindingTest, RemovingANullClipRaisesWithoutMessageAndKeepsTheClips) {
    EXPECT_EQ("System.NullReferenceException: ", Call("RemoveNoClip", {GetScriptingObject(animation)}).Exception());
    EXPECT_EQ(1u, animation->GetClips().size());
}
