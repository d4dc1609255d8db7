#pragma once

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/Tests/EventMeddling.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/Tests/ScriptSceneTest.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// What the stand-in sampler saw of one state in one sampling.
struct SampledState {
    std::string name;
    float wrappedTime;
    float weight;
};

// Animation components on game objects that carry the event test scripts, an animation
// manager in its slot, clips made on the spot and a sampler that records what it would
// sample (the enabled states, in sampling order).
class AnimationTestScene : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        RegisterEventMeddling();
        manager = CreateObjectAtRuntime<AnimationManager>();
        SetManagerInContext(kAnimationManager, manager);
        AnimationClip::SetUsersCallback(AnimationState::OnClipUsersChanged);
        Samplings().clear();
        Animation::SetSampler(RecordSampling);
        ClearEventLog();
    }
    void TearDown() override {
        EventMeddling() = nullptr;
        SetPlayerRunning(false);
        for (InstanceID id : animatedObjects) {
            if (Object* live = Object::LookupObjectById(id)) DestroyObjectWithChecks(live);
        }
        for (InstanceID id : clips) {
            if (Object* clip = Object::LookupObjectById(id)) DeleteObjectNow(clip);
        }
        Animation::SetSampler(nullptr);
        DeleteObjectNow(manager);
        SetManagerInContext(kAnimationManager, nullptr);
        ScriptSceneTest::TearDown();
    }

    static std::vector<std::vector<SampledState> >& Samplings() {
        static std::vector<std::vector<SampledState> > samplings;
        return samplings;
    }
    static void RecordSampling(Animation& animation) {
        std::vector<SampledState> sampled;
        for (const AnimationState* state : animation.GetStates()) {
            if (state->IsEnabled()) sampled.push_back({state->GetName(), state->GetWrappedTime(), state->GetWeight()});
        }
        Samplings().push_back(sampled);
    }

    void ClearEventLog() {
        MonoObject* exception = nullptr;
        mono_runtime_invoke(GameMethod("EventLog", "Clear"), nullptr, nullptr, &exception);
    }
    // The data of the fired events in order, from the recorder's log.
    std::vector<std::string> Fired() {
        std::vector<std::string> names;
        std::string log = StaticStringField(GameClass("EventLog"), "calls");
        for (size_t at = log.find("event Fire "); at != std::string::npos; at = log.find("event Fire ", at + 1)) {
            size_t begin = at + 11;
            names.push_back(log.substr(begin, log.find(' ', begin) - begin));
        }
        return names;
    }

    // A clip over [start, end] (one float curve), with events named by their data.
    AnimationClip* Clip(const char* name, float start, float end,
                        std::initializer_list<std::pair<float, const char*> > events = {}, int wrapMode = 0) {
        AnimationClip* clip = CreateObjectAtRuntime<AnimationClip>();
        clip->SetName(name);
        clips.push_back(clip->GetInstanceID());
        AnimationCurve<float> curve;
        curve.AddKey(Keyframe<float>(start, 0));
        if (end != start) curve.AddKey(Keyframe<float>(end, 1));
        clip->SetCurve("", 108, PPtr<MonoScript>(), "m_Intensity", &curve);
        for (const auto& entry : events) {
            AnimationEvent event;
            event.time = entry.first;
            event.functionName = "Fire";
            event.data = entry.second;
            clip->AddEvent(event);
        }
        clip->SetWrapMode(wrapMode);
        return clip;
    }
    // An animation component with the clips attached, on a game object with the event
    // recorder and meddler scripts.
    Animation& Animated(std::initializer_list<AnimationClip*> attached, const char* name = "Animated") {
        GameObject& gameObject = *MakeGameObject(name);
        animatedObjects.push_back(gameObject.GetInstanceID());
        AddScript(gameObject, "EventRecord");
        AddScript(gameObject, "EventMeddler");
        std::string error;
        Animation& animation = *static_cast<Animation*>(AddComponent(gameObject, 111, nullptr, &error));
        EXPECT_EQ("", error);
        for (AnimationClip* clip : attached) animation.GetClips().push_back(PPtr<AnimationClip>(clip));
        return animation;
    }
    // Moves the game time on and runs the frame update.
    void Frame(double dt) {
        now += dt;
        time->SetTime(now);
        manager->Update();
    }
    std::vector<std::string> StateNames(Animation& animation) {
        std::vector<std::string> names;
        for (const AnimationState* state : animation.GetStates()) names.push_back(state->GetName());
        return names;
    }

    AnimationManager* manager = nullptr;
    double now = 0.0;
    std::vector<InstanceID> clips;
    std::vector<InstanceID> animatedObjects;
};
