/*
 * Supplies components with animatable fields and a scene fixture for tests that bind and sample
 * curves. AnimatedFields and AnimatedSibling share a base but lay out their fields differently, so
 * a binding that mixes up their type trees shows at once. RegisterAnimatedTargets has to make the
 * classes known before AnimatedTargetScene::Add can create them. The scene then builds hierarchies
 * with Child, clips with EmptyClip and the curve helpers, and switches states on with Enable.
 */
#pragma once

#include "Runtime/Animation/Tests/AnimationTestScene.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Misc/NotificationManager.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <cstdint>

// A virtual function cannot be a template, so each overload forwards one transfer type to the
// class's own Transfer template. A class that uses this must define that template.
#define ANIMATED_TARGET_SERIALIZE()                                                               \
    void VirtualRedirectTransfer(StreamWriteTransfer& transfer) override { Transfer(transfer); }    \
    void VirtualRedirectTransfer(StreamReadTransfer& transfer) override { Transfer(transfer); }     \
    void VirtualRedirectTransfer(ReferenceRemapTransfer& transfer) override { Transfer(transfer); } \
    void VirtualRedirectTransfer(TypeTreeTransfer& transfer) override { Transfer(transfer); }       \
    void VirtualRedirectTransfer(StreamReadSwapTransfer& transfer) override { Transfer(transfer); }

// The base of two sibling components whose float "m_Speed" lies at different offsets.
class AnimatedBase : public Component {
public:
    AnimatedBase(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    // Each derived class overrides this with its own ID. CurveBinder keys its cached type trees on
    // it, so 218 and 219 get separate trees although both derive from 217.
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 217; }
    static void RegisterClass() { RegisterClassOf<AnimatedBase>(Component::GetClassIDStatic(), "AnimatedBase", true); }
    void WakeAfterLoad(int mode) override {
        Component::WakeAfterLoad(mode);
        // Counts calls so that a test can tell how often the component was woken.
        ++wakes;
    }
    int wakes = 0;
};

// Fields of every kind the binder looks at.
class AnimatedFields : public AnimatedBase {
public:
    AnimatedFields(MemoryLabel label, ObjectCreationMode mode) : AnimatedBase(label, mode) {}
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 218; }
    static void RegisterClass() {
        RegisterClassOf<AnimatedFields>(AnimatedBase::GetClassIDStatic(), "AnimatedFields", false);
    }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        // The base fields go first, so they precede the animated ones in the stream and in the
        // type tree.
        Component::Transfer(transfer);
        transfer.Transfer(speed, "m_Speed");
        transfer.Transfer(on, "m_On");
        // The flag equals CurveBinder::kBoolByteMetaFlag and lets this byte bind as a bool. The
        // next field has the same C++ type without the flag, so the pair shows that the flag
        // decides.
        transfer.Transfer(checkBox, "m_CheckBox", 0x100);
        transfer.Transfer(plainByte, "m_PlainByte");
        // Pads the stream after the small fields so that the int that follows starts aligned.
        transfer.Align();
        // An int is none of the types BindField takes, so a curve on this field does not bind.
        transfer.Transfer(count, "m_Count");
    }
    ANIMATED_TARGET_SERIALIZE()

    float speed = 0.0f;
    bool on = false;
    uint8_t checkBox = 0;
    uint8_t plainByte = 0;
    int count = 0;
};

// A sibling of AnimatedFields with its speed further in.
class AnimatedSibling : public AnimatedBase {
public:
    AnimatedSibling(MemoryLabel label, ObjectCreationMode mode) : AnimatedBase(label, mode) {}
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 219; }
    static void RegisterClass() {
        RegisterClassOf<AnimatedSibling>(AnimatedBase::GetClassIDStatic(), "AnimatedSibling", false);
    }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        Component::Transfer(transfer);
        // Comes before the speed to push it to a higher offset than in AnimatedFields; moving it
        // behind would defeat the purpose of the class.
        transfer.Transfer(padding, "m_Padding");
        transfer.Transfer(speed, "m_Speed");
    }
    ANIMATED_TARGET_SERIALIZE()

    double padding = 0.0;
    float speed = 0.0f;
};

// The flag makes repeated calls harmless, so each fixture may call this without knowing whether
// another did. The result is always true.
inline bool RegisterAnimatedTargets() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        Object::AddClassRegistration(AnimatedBase::GetClassIDStatic(), AnimatedBase::RegisterClass, nullptr, nullptr);
        Object::AddClassRegistration(AnimatedFields::GetClassIDStatic(), AnimatedFields::RegisterClass, nullptr,
                                     nullptr);
        Object::AddClassRegistration(AnimatedSibling::GetClassIDStatic(), AnimatedSibling::RegisterClass, nullptr,
                                     nullptr);
    }
    return registered;
}

// The animation test scene with the blending sampler, a notification manager and helpers
// for hierarchies and clips of transform and field curves.
class AnimatedTargetScene : public AnimationTestScene {
protected:
    void SetUp() override {
        AnimationTestScene::SetUp();
        // Set after the base SetUp so that null is the last sampler chosen before the test body
        // runs.
        Animation::SetSampler(nullptr);
        notifications = CreateObjectAtRuntime<NotificationManager>();
        SetManagerInContext(kNotificationManager, notifications);
    }
    // The base is torn down while the notification manager is still in the context. The context
    // entry is then cleared before the delete, so it never points at a destroyed object.
    void TearDown() override {
        AnimationTestScene::TearDown();
        SetManagerInContext(kNotificationManager, nullptr);
        DeleteObjectNow(notifications);
    }

    // Returns the new transform so that calls can nest: Child(Child(root, "Hips"), "Head") makes
    // the target that curves name "Hips/Head".
    Transform& Child(Transform& parent, const char* name) {
        GameObject* child = Make(name);
        Transform& transform = TransformOf(*child);
        transform.SetParent(&parent);
        return transform;
    }
    // The cast is unchecked, so the class registered under T's static ID must be T itself.
    template <class T>
    T& Add(Transform& transform) {
        std::string error;
        Component* component = AddComponent(transform.GetGameObject(), T::GetClassIDStatic(), nullptr, &error);
        EXPECT_EQ("", error);
        return *static_cast<T*>(component);
    }
    AnimationClip* EmptyClip(const char* name) {
        AnimationClip* clip = CreateObjectAtRuntime<AnimationClip>();
        clip->SetName(name);
        // Records the instance ID and not the pointer.
        clips.push_back(clip->GetInstanceID());
        return clip;
    }
    // A constant curve over [0, 1].
    template <class T>
    static AnimationCurve<T> Constant(const T& value) {
        // Two equal keys with the zero slopes of the short Keyframe constructor keep the curve
        // flat between them, so a sample at any time in the range gives the value.
        AnimationCurve<T> curve;
        curve.AddKey(Keyframe<T>(0, value));
        curve.AddKey(Keyframe<T>(1, value));
        return curve;
    }
    static void AddPosition(AnimationClip& clip, const char* path, const Vector3f& value) {
        clip.GetPositionCurves().push_back(Vector3Curve(path));
        clip.GetPositionCurves().back().curve = Constant(value);
    }
    static void AddRotation(AnimationClip& clip, const char* path, const Quaternionf& value) {
        clip.GetRotationCurves().push_back(QuaternionCurve(path));
        clip.GetRotationCurves().back().curve = Constant(value);
    }
    // The script reference is left at its default, so this suits curves on native classes; a
    // script curve also needs its script to be found.
    static void AddFloat(AnimationClip& clip, const char* path, int classID, const char* attribute, float value) {
        FloatCurve record;
        record.path = path;
        record.classID = classID;
        record.attribute = attribute;
        record.curve = Constant(value);
        clip.GetFloatCurves().push_back(record);
    }
    // Enables a state at a weight and layer.
    static AnimationState& Enable(Animation& animation, const char* name, float weight, int layer = 0) {
        AnimationState* state = animation.GetState(name);
        EXPECT_NE(nullptr, state);
        state->SetEnabled(true);
        state->SetWeight(weight);
        state->SetLayer(layer);
        return *state;
    }

    // Created in SetUp and deleted in TearDown; it must not be deleted by a test.
    NotificationManager* notifications = nullptr;
};
