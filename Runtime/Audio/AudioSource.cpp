/*
 * Plays a clip or a script filter on one main channel, plus any number of one-shot clips on
 * channels of their own, and keeps them in step with the source's settings and position. Channels
 * go through one of two groups: the wet one carries the game object's filters, the dry one
 * bypasses them. Play prepares the main channel and leaves its start to the audio manager, while
 * PlayOneShot starts its channel itself. Update or FixedUpdate then moves the channels and drops
 * finished ones. Stop ends everything, and groups are released after the channels in them have
 * stopped.
 */
#include "Runtime/Audio/AudioSource.h"

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/LogAssert.h"

#include <fmod_errors.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

IMPLEMENT_OBJECT_SERIALIZE(AudioSource)

namespace {

const char* const kReportFile = "Runtime/Audio/AudioSource";
// Lets the rigidbody be looked up by number; Update3D casts what it finds to Rigidbody.
constexpr int kRigidbodyClassID = 54;


// Logs a failure and returns false, so a caller can either give up or ignore the result and go on.
bool CheckKit(FMOD_RESULT result, int line) {
    if (result == FMOD_OK) {
        return true;
    }
    LogDebugMessage(FMOD_ErrorString(result), 0, kReportFile, line, kError);
    return false;
}

FMOD_VECTOR ToKit(const Vector3f& v) { return FMOD_VECTOR{v.x, v.y, v.z}; }

void SetSingleKey(AnimationCurve<float>& curve, float value) {
    Keyframe<float> key(0.0f, value);
    curve.Assign(&key, &key + 1);
}

// An empty curve gets the default keys, and a single key is held to 0 to 1. Curves with two or
// more keys are left as they are.
void DefaultKeysWhenEmpty(AnimationCurve<float>& curve, const Keyframe<float>* first, const Keyframe<float>* last) {
    if (curve.GetKeyCount() == 0) {
        curve.Assign(first, last);
    } else if (curve.GetKeyCount() == 1) {
        curve.GetKey(0).value = Clamp(curve.GetKey(0).value, 0.0f, 1.0f);
        // The key was written in place, behind the curve's back, so anything cached from its old
        // value must go.
        curve.InvalidateCache();
    }
}

// The single key's value, else the curve at t; read without the curve's segment cache.
float CurveValue(const AnimationCurve<float>& curve, float t) {
    return curve.GetKeyCount() == 1 ? curve.GetKey(0).value : curve.EvaluateUncached(t);
}

Transform* TransformOf(GameObject* gameObject) {
    return gameObject != nullptr
               ? static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()))
               : nullptr;
}

// Runs when a component is added to the game object, so that a filter added later joins the wet
// group without a new Play.
void MessageAttachFilters(Object* receiver, int, MessageData&) { static_cast<AudioSource*>(receiver)->AttachFilters(); }

}  // namespace

AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode)
    : AudioBehaviour(label, mode),
      m_ConeInsideAngle(360.0f),
      m_ConeOutsideAngle(360.0f),
      m_ConeOutsideVolume(1.0f),
      m_Priority(128),
      m_DopplerLevel(1.0f),
      m_MinDistance(1.0f),
      m_MaxDistance(500.0f),
      m_Pan2D(0.0f),
      m_Pitch(1.0f),
      m_Volume(1.0f),
      m_RolloffMode(kRolloffLogarithmic),
      m_Loop(false),
      m_Mute(false),
      m_BypassEffects(false),
      m_Channel(nullptr),
      m_DryGroup(nullptr),
      m_WetGroup(nullptr),
      m_IgnoreListenerVolume(false),
      m_PlayOnAwake(true),
      m_VelocityUpdateMode(kVelocityAuto),
      m_LastPosition(0.0f, 0.0f, 0.0f),
      m_PendingPosition(0),
      m_Paused(true),
      m_PlayedFilterDSP(nullptr) {
    // One key makes the curve a constant: fully 3D panning and no spread at all distances.
    SetSingleKey(m_PanLevelCustomCurve, 1.0f);
    SetSingleKey(m_SpreadCustomCurve, 0.0f);
    // The default custom roll-off falls from 1 at the source to 0 at the maximum distance, since
    // its time axis is distance divided by that maximum.
    const Keyframe<float> rolloff[2] = {Keyframe<float>(0.0f, 1.0f), Keyframe<float>(1.0f, 0.0f)};
    m_RolloffCustomCurve.Assign(rolloff, rolloff + 2);
}

AudioSource::~AudioSource() {
    // The mixer thread may be asking a channel for this source's roll-off: stopping the
    // channels ends those calls before the source goes.
    if (m_Channel != nullptr) {
        m_Channel->stop();
        m_Channel = nullptr;
    }
    ForgetPlayedFilter();
    // The one-shots have channels too, and these must also have stopped before the groups are
    // released.
    FreeOneShots();
    ReleaseGroups();
    m_Node.Unlink();
    m_ScheduledNode.Unlink();
}

void AudioSource::RegisterClass() {
    RegisterClassOf<AudioSource>(AudioBehaviour::GetClassIDStatic(), "AudioSource", false);
}

void AudioSource::InitializeClass() {
    RegisterMessageCallback(GetClassIDStatic(), kDidAddComponent, MessageAttachFilters, 0);
}


// A channel's user data is one of two things, told apart by the lowest bit. Set, it is a OneShot
// record, so 0x1001 means the record at 0x1000; clear, it is the source itself. The bit is free
// because both types are aligned to more than one byte.
AudioSourceEntry* AudioSource::GetSourceFromChannel(FMOD::Channel* channel) {
    void* userData = nullptr;
    if (channel == nullptr || channel->getUserData(&userData) != FMOD_OK || userData == nullptr) {
        return nullptr;
    }
    uintptr_t bits = reinterpret_cast<uintptr_t>(userData);
    if ((bits & 1u) != 0) {
        OneShot* record = reinterpret_cast<OneShot*>(bits & ~static_cast<uintptr_t>(1));
        return record->source;
    }
    // The cast is right because Play stored the pointer as AudioSourceEntry. Storing a plain this
    // could give another address, as a base class need not lie at the start of the object.
    return static_cast<AudioSourceEntry*>(userData);
}

// Visits the main channel first, then the one-shots. The call must not add or remove one-shots,
// since the list is being walked.
template <class Call>
void AudioSource::ForAllChannels(Call call) {
    if (m_Channel != nullptr) {
        call(m_Channel);
    }
    for (OneShot* oneShot : m_OneShots) {
        call(oneShot->channel);
    }
}

void AudioSource::WakeAfterLoad(int mode) {
    if (IsActive()) {
        // Before ApplyParameters, because AssignGroup does nothing while the groups are missing.
        EnsureGroups();
    }
    ApplyParameters();
    if (IsActive() && (mode & (0x1 | 0x4 | 0x8)) != 0) {
        Transform* transform = TransformOf(GetGameObjectPtr());
        if (transform != nullptr) {
            // Gives the first velocity a true starting point. From the origin, a source at x = 100
            // would seem to move at 5000 units a second in a frame of 0.02 s.
            m_LastPosition = transform->GetPosition();
        }
    }
    AudioBehaviour::WakeAfterLoad(mode);
}

void AudioSource::CheckConsistency() {
    AudioBehaviour::CheckConsistency();
    m_Volume = Clamp(m_Volume, 0.0f, 1.0f);
    m_Priority = std::min(std::max(m_Priority, 0), 255);
    m_Pitch = Clamp(m_Pitch, -3.0f, 3.0f);
    m_DopplerLevel = Clamp(m_DopplerLevel, 0.0f, 5.0f);
    m_MinDistance = std::max(m_MinDistance, 0.0f);
    // With a minimum of 0 the maximum is still at least 1e-6, which keeps distance / m_MaxDistance
    // from dividing by zero.
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance + 1e-6f);
    const Keyframe<float> rolloff[2] = {Keyframe<float>(0.0f, 1.0f), Keyframe<float>(1.0f, 0.0f)};
    DefaultKeysWhenEmpty(m_RolloffCustomCurve, rolloff, rolloff + 2);
    const Keyframe<float> pan(0.0f, 1.0f);
    DefaultKeysWhenEmpty(m_PanLevelCustomCurve, &pan, &pan + 1);
    const Keyframe<float> spread(0.0f, 0.0f);
    DefaultKeysWhenEmpty(m_SpreadCustomCurve, &spread, &spread + 1);
}

void AudioSource::Reset() {
    AudioBehaviour::Reset();
    m_Priority = 128;
    m_Pan2D = 0.0f;
    m_Pitch = 1.0f;
    m_Volume = 1.0f;
    m_MaxDistance = 500.0f;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_ConeOutsideVolume = 1.0f;
    m_ConeInsideAngle = 360.0f;
    m_ConeOutsideAngle = 360.0f;
    m_PlayOnAwake = true;
    m_RolloffMode = kRolloffLogarithmic;
    m_Loop = false;
    m_Mute = false;
    m_BypassEffects = false;
    // The curves are emptied on purpose: CheckConsistency below fills empty ones with their
    // default keys.
    m_RolloffCustomCurve.Assign(nullptr, nullptr);
    m_PanLevelCustomCurve.Assign(nullptr, nullptr);
    m_SpreadCustomCurve.Assign(nullptr, nullptr);
    CheckConsistency();
}

void AudioSource::Deactivate(int mode) {
    // In this mode the source keeps its groups and the base class is not told.
    if (mode == 1) {
        return;
    }
    AudioBehaviour::Deactivate(mode);
    ReleaseGroups();
}

void AudioSource::AddToManager() {
    // A source that is already playing is left alone, so being added again does not restart it.
    if (m_PlayOnAwake && IsPlayerRunning() && !IsPlaying() && IsActive() && GetEnabled()) {
        Play(0);
    }
}

void AudioSource::RemoveFromManager() { Stop(); }

// Makes what is missing and hangs both groups under the right parent; false means that there is
// nothing to play through. It can be called before each play, as existing groups are kept.
bool AudioSource::EnsureGroups() {
    AudioManager* manager = GetAudioManagerPtr();
    FMOD::System* system = manager != nullptr ? manager->GetFMODSystem() : nullptr;
    if (system == nullptr) {
        return false;
    }
    if (m_DryGroup == nullptr && !CheckKit(system->createChannelGroup("Dry Group", &m_DryGroup), 232)) {
        return false;
    }
    if (m_WetGroup == nullptr && !CheckKit(system->createChannelGroup("Wet Group", &m_WetGroup), 238)) {
        return false;
    }
    FMOD::ChannelGroup* parent = nullptr;
    m_DryGroup->getParentGroup(&parent);
    FMOD::ChannelGroup* target = m_IgnoreListenerVolume ? manager->GetEngineGroup() : manager->GetMasterGroup();
    int dryLine = m_IgnoreListenerVolume ? 252 : 262;
    // Both groups are moved together, so the dry group's parent stands for both. After a change of
    // m_IgnoreListenerVolume the target differs, and the pair moves between the master and the
    // engine group.
    if (parent != target && target != nullptr) {
        if (!CheckKit(target->addGroup(m_DryGroup), dryLine) || !CheckKit(target->addGroup(m_WetGroup), dryLine + 2)) {
            return false;
        }
    }
    return true;
}

void AudioSource::ReleaseGroups() {
    if (m_DryGroup != nullptr) {
        CheckKit(m_DryGroup->release(), 281);
        // The null pointer tells EnsureGroups to make the group again at the next play.
        m_DryGroup = nullptr;
    }
    if (m_WetGroup != nullptr) {
        CheckKit(m_WetGroup->release(), 287);
        m_WetGroup = nullptr;
    }
}

void AudioSource::AssignGroup(FMOD::Channel* channel) {
    // Filters are attached to the wet group alone, so choosing the dry one is what bypasses them.
    FMOD::ChannelGroup* target = m_BypassEffects ? m_DryGroup : m_WetGroup;
    FMOD::ChannelGroup* current = nullptr;
    if (channel == nullptr || target == nullptr) {
        return;
    }
    channel->getChannelGroup(&current);
    if (current != target) {
        CheckKit(channel->setChannelGroup(target), 309);
    }
}

void AudioSource::ApplyParameters() {
    ForAllChannels([this](FMOD::Channel* channel) {
        channel->set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume);
        AssignGroup(channel);
        channel->set3DDopplerLevel(m_DopplerLevel);
    });
    // The setters are called with their own stored values: each brings its value into its range
    // again where it has one, and sends it to the channels.
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    SetPan(m_Pan2D);
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
    AudioClip* clip = GetClip();
    // Without a clip the mode is left alone, so a channel playing a script filter keeps the 3D
    // mode it was started with.
    if (clip != nullptr && m_Channel != nullptr) {
        m_Channel->setMode(clip->Is3D() ? FMOD_3D : FMOD_2D);
    }
}

// Appends the DSPs in component order, which becomes the order in which AttachFilters adds them.
// Returns true when the list is not empty at the end.
bool AudioSource::CollectFilterDSPs(std::vector<FMOD::DSP*>& dsps, bool create) {
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr) {
        return false;
    }
    for (int i = 0; i < gameObject->GetComponentCount(); ++i) {
        Component* component = gameObject->GetComponentAtIndex(i);
        if (component == nullptr) {
            continue;
        }
        FMOD::DSP* dsp = GetFilterDSPOfComponent(*component, create);
        // A filter that could not make its DSP has nothing to add to the chain.
        if (dsp != nullptr) {
            dsps.push_back(dsp);
        }
    }
    return !dsps.empty();
}

void AudioSource::AttachFilters() {
    if (m_WetGroup == nullptr) {
        return;
    }
    std::vector<FMOD::DSP*> dsps;
    CollectFilterDSPs(dsps, true);
    for (FMOD::DSP* dsp : dsps) {
        // Taken out of its old place first, so repeated calls do not link the same DSP twice.
        // Play, PlayOneShot and the component message all come through here.
        CheckKit(dsp->remove(), 1212);
        CheckKit(m_WetGroup->addDSP(dsp, nullptr), 1214);
    }
}

// True means that a script filter was found, not that it plays. If playDSP fails, m_Channel stays
// null and Play ends quietly instead of asking for a filter. Just the first DSP is looked at, so a
// built-in filter in front of the script filter gives false.
bool AudioSource::PlayScriptFilter(AudioManager& manager) {
    std::vector<FMOD::DSP*> dsps;
    if (!CollectFilterDSPs(dsps, true)) {
        return false;
    }
    // Built-in filter DSPs carry no user data; a script filter's carries the filter.
    void* userData = nullptr;
    dsps.front()->getUserData(&userData);
    if (userData == nullptr) {
        return false;
    }
    AudioCustomFilter* filter = static_cast<AudioCustomFilter*>(userData);
    filter->SetPlayingSource(this);
    m_PlayedFilterDSP = dsps.front();
    CheckKit(m_PlayedFilterDSP->remove(), 362);
    FMOD::Channel* channel = nullptr;
    // Started paused, so that Play can set the channel up before it is heard.
    if (!CheckKit(manager.GetFMODSystem()->playDSP(FMOD_CHANNEL_FREE, m_PlayedFilterDSP, true, &channel), 366)) {
        return true;
    }
    m_Channel = channel;
    CheckKit(m_Channel->setMode(FMOD_3D), 368);
    return true;
}

void AudioSource::ForgetPlayedFilter() {
    if (m_PlayedFilterDSP == nullptr) {
        return;
    }
    void* userData = nullptr;
    m_PlayedFilterDSP->getUserData(&userData);
    AudioCustomFilter* filter = static_cast<AudioCustomFilter*>(userData);
    // Another source may have taken the filter over since; its claim must not be cleared.
    if (filter != nullptr && filter->GetPlayingSource() == this) {
        filter->SetPlayingSource(nullptr);
    }
    m_PlayedFilterDSP = nullptr;
}

// Gives a warning and nothing more; the caller carries on.
void AudioSource::WarnIfDisabled(int line) {
    if (!GetEnabled() || !IsActive()) {
        LogDebugMessage("Can not play a disabled audio source", 0, kReportFile, line, kWarning, GetInstanceID());
    }
}

// Resumes a paused channel where it stood, ignoring the delay; a channel that is not paused is
// stopped and the sound starts anew. A clip that is not ready ends the call before the current
// channel is touched.
void AudioSource::Play(uint64_t delay) {
    WarnIfDisabled(318);
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || !EnsureGroups()) {
        return;
    }
    AudioClip* clip = GetClip();
    if (clip != nullptr && !clip->IsReadyToPlay()) {
        return;
    }
    if (m_Channel != nullptr) {
        bool paused = false;
        if (m_Channel->getPaused(&paused) == FMOD_OK && paused) {
            ApplyParameters();
            m_Channel->setPaused(false);
            m_Paused = false;
            manager->AddSource(*this);
            return;
        }
        // Stop also ends the one-shots, so playing again over a running sound cuts them off.
        Stop();
    }
    if (clip != nullptr) {
        m_Channel = clip->CreateChannel();
    } else if (!PlayScriptFilter(*manager)) {
        GameObject* gameObject = GetGameObjectPtr();
        char message[512];
        std::snprintf(message, sizeof(message),
                      "Only custom filters can be played. Please add a custom filter or an audioclip to the "
                      "audiosource (%s).",
                      gameObject != nullptr ? gameObject->GetName() : "");
        LogDebugMessage(message, 0, kReportFile, 371, 0x200, GetInstanceID());
    }
    if (m_Channel == nullptr) {
        return;
    }
    AttachFilters();
    // GetSourceFromChannel finds the source through this pointer, whose lowest bit is clear.
    m_Channel->setUserData(static_cast<AudioSourceEntry*>(this));
    AssignGroup(m_Channel);
    ApplyParameters();
    Update3D(m_Channel);
    // Applies a start position that SetTime or SetTimeSamples stored while there was no channel.
    m_Channel->setPosition(m_PendingPosition, FMOD_TIMEUNIT_PCM);
    // The 64-bit delay is passed as its low and then its high half: 4294967301 becomes 5 and 1.
    manager->ScheduleSource(*this, static_cast<uint32_t>(delay), static_cast<uint32_t>(delay >> 32));
    // From here IsPlaying answers true, even while the channel still waits for its start.
    m_Paused = false;
}

// Leaves m_Channel and m_Paused alone, so IsPlaying does not count one-shots. The record keeps a
// plain pointer to the clip, which must outlive the sound because SetPitch reads its frequency.
void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale) {
    WarnIfDisabled(1248);
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || !EnsureGroups()) {
        return;
    }
    OneShot* record = new OneShot{clip.CreateChannel(), &clip, volumeScale, this};
    AttachFilters();
    if (record->channel == nullptr) {
        delete record;
        return;
    }
    // The set lowest bit marks the pointer as a OneShot record for GetSourceFromChannel.
    record->channel->setUserData(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(record) | 1u));
    Transform* transform = TransformOf(GetGameObjectPtr());
    FMOD_VECTOR position = ToKit(transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f));
    FMOD_VECTOR still = {0.0f, 0.0f, 0.0f};
    record->channel->set3DAttributes(&position, &still);
    // Listed before ApplyParameters, which reaches one-shots through this list. A source volume of
    // 0.5 and a scale of 0.8 then give the channel 0.4.
    m_OneShots.push_back(record);
    ApplyParameters();
    record->channel->setPaused(false);
    manager->AddSource(*this);
}

void AudioSource::FreeOneShots() {
    for (OneShot* oneShot : m_OneShots) {
        // Stopped before the record is deleted, since the channel's user data points to it.
        oneShot->channel->stop();
        delete oneShot;
    }
    m_OneShots.clear();
}

void AudioSource::Stop() {
    if (m_Channel != nullptr) {
        m_Channel->stop();
        m_Channel = nullptr;
    }
    ForgetPlayedFilter();
    FreeOneShots();
    std::vector<FMOD::DSP*> dsps;
    // Stop passes false here where the playing methods pass true. The DSPs are unlinked from the
    // chain but not released; that is left to CleanUp.
    CollectFilterDSPs(dsps, false);
    for (FMOD::DSP* dsp : dsps) {
        CheckKit(dsp->remove(), 505);
    }
    AudioManager* manager = GetAudioManagerPtr();
    if (manager != nullptr) {
        manager->RemoveSource(*this);
    }
}

void AudioSource::CleanUp() {
    Stop();
    // Released through their owners, which would otherwise keep the freed DSPs.
    GameObject* gameObject = GetGameObjectPtr();
    for (int i = 0; gameObject != nullptr && i < gameObject->GetComponentCount(); ++i) {
        if (Component* component = gameObject->GetComponentAtIndex(i)) {
            ReleaseFilterDSPOfComponent(*component);
        }
    }
    ReleaseGroups();
}

// Holds the main channel alone; one-shots are paused through SetOneShotsPaused.
void AudioSource::Pause() {
    m_Paused = true;
    if (m_Channel != nullptr) {
        m_Channel->setPaused(true);
    }
}

void AudioSource::SetOneShotsPaused(bool paused) {
    for (OneShot* oneShot : m_OneShots) {
        oneShot->channel->setPaused(paused);
    }
}

bool AudioSource::IsPlaying() {
    if (m_Channel == nullptr) {
        return false;
    }
    bool playing = false;
    bool paused = false;
    m_Channel->isPlaying(&playing);
    // A channel that can no longer answer counts as not playing, whatever m_Paused says.
    if (m_Channel->getPaused(&paused) != FMOD_OK) {
        return false;
    }
    // m_Paused is the source's own wish: after Play it is false, and a channel still waiting for
    // its scheduled start already counts as playing.
    if (!m_Paused) {
        return true;
    }
    return playing && !paused;
}

// False means that the channel's handle has gone and its owner should drop it. A missing transform
// gives true, as the channel lives on without being moved.
bool AudioSource::Update3D(FMOD::Channel* channel) {
    bool playing = false;
    if (channel->isPlaying(&playing) == FMOD_ERR_INVALID_HANDLE) {
        return false;
    }
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = TransformOf(gameObject);
    if (transform == nullptr) {
        return true;
    }
    Vector3f position = transform->GetPosition();
    Vector3f velocity(0.0f, 0.0f, 0.0f);
    Component* body = gameObject->FindComponentDerivedFrom(kRigidbodyClassID);
    // A rigidbody's own velocity goes first; otherwise it is the move since m_LastPosition over
    // the frame time, so 0.5 units in 0.02 s make 25 units a second.
    if (body != nullptr) {
        velocity = static_cast<Rigidbody*>(body)->GetVelocity();
    } else if (body == nullptr && GetDeltaTime() > 0.0f) {
        // A frame without time has no speed to tell.
        velocity = (position - m_LastPosition) * GetInvDeltaTime();
    }
    FMOD_VECTOR orientation = ToKit(NormalizeSafe(QuaternionToEuler(transform->GetRotation())));
    channel->set3DConeOrientation(&orientation);
    FMOD_VECTOR kitPosition = ToKit(position);
    FMOD_VECTOR kitVelocity = ToKit(velocity);
    channel->set3DAttributes(&kitPosition, &kitVelocity);

    AudioManager* manager = GetAudioManagerPtr();
    // Distance is measured to the first listener; without one, the curves are not applied.
    AudioListenerEntry* listener = manager != nullptr ? manager->GetFirstListener() : nullptr;
    if (listener != nullptr) {
        float distance = Magnitude(position - listener->GetLastPosition());
        // Nothing away from a source that reaches nowhere.
        float relative = distance == 0.0f && m_MaxDistance == 0.0f ? 0.0f : distance / m_MaxDistance;
        // Holds the curve position within the keys: at 250 units with a maximum of 500 it is 0.5,
        // and beyond the last key it stays at that key.
        auto at = [relative](const AnimationCurve<float>& curve) {
            std::pair<float, float> range = curve.GetRange();
            return curve.GetKeyCount() == 0 ? relative : Clamp(relative, range.first, range.second);
        };
        channel->set3DPanLevel(CurveValue(m_PanLevelCustomCurve, at(m_PanLevelCustomCurve)));
        if (GetClip() != nullptr) {
            // The curve holds a share of the full circle, so 0.25 is a spread of 90 degrees.
            channel->set3DSpread(CurveValue(m_SpreadCustomCurve, at(m_SpreadCustomCurve)) * 360.0f);
        }
        AudioLowPassFilter* lowPass = static_cast<AudioLowPassFilter*>(
            gameObject->FindComponentDerivedFrom(AudioLowPassFilter::GetClassIDStatic()));
        AnimationCurve<float>* curve = lowPass != nullptr ? &lowPass->GetCustomLowpassLevelCurve() : nullptr;
        // A curve with a single key leaves the filter's cutoff as it was set. With more, 0 gives
        // 22000 Hz, 0.5 gives 11005 Hz and 1 gives 10 Hz.
        if (curve != nullptr && curve->GetKeyCount() > 1) {
            lowPass->SetCutoffFrequency(22000.0f - curve->EvaluateUncached(at(*curve)) * 21990.0f);
        }
    }
    m_LastPosition = position;
    return true;
}

void AudioSource::ChannelUpdate() {
    if (!GetEnabled() || !IsActive()) {
        return;
    }
    // The index moves on only for a one-shot that stays; after an erase the next one has slid into
    // the same place.
    for (size_t i = 0; i < m_OneShots.size();) {
        OneShot* oneShot = m_OneShots[i];
        bool playing = false;
        if (oneShot->channel->isPlaying(&playing) == FMOD_OK && playing && Update3D(oneShot->channel)) {
            ++i;
            continue;
        }
        oneShot->channel->stop();
        delete oneShot;
        m_OneShots.erase(m_OneShots.begin() + static_cast<long>(i));
    }
    if (m_Channel == nullptr) {
        return;
    }
    bool paused = false;
    FMOD_RESULT result = m_Channel->getPaused(&paused);
    if (result == FMOD_ERR_INVALID_HANDLE) {
        // The channel ended by itself. Null makes IsPlaying false and lets the next Play start a
        // fresh one.
        m_Channel = nullptr;
    } else if (!paused) {
        Update3D(m_Channel);
    }
}

// Update and FixedUpdate share the work by mode: the automatic mode is resolved from the game
// object, and each acts just in its own mode, so the channels are not moved by both.
void AudioSource::Update() {
    if (m_VelocityUpdateMode == kVelocityAuto && GetGameObjectPtr() != nullptr) {
        m_VelocityUpdateMode = ResolveVelocityUpdateMode(GetGameObject());
    }
    if (m_VelocityUpdateMode == kVelocityDynamic) {
        ChannelUpdate();
    }
}

void AudioSource::FixedUpdate() {
    if (m_VelocityUpdateMode == kVelocityAuto && GetGameObjectPtr() != nullptr) {
        m_VelocityUpdateMode = ResolveVelocityUpdateMode(GetGameObject());
    }
    if (m_VelocityUpdateMode == kVelocityFixed) {
        ChannelUpdate();
    }
}

// Returns a gain from 0 to 1 for a distance. It can be asked from the mixer thread, so the curve
// is read without its cache.
float AudioSource::GetRolloffAttenuation(float distance) {
    float result = 1.0f;
    switch (m_RolloffMode) {
        case kRolloffLinear: {
            float range = m_MaxDistance - m_MinDistance;
            // With distances 1 and 500, a listener at 250.5 hears (500 - 250.5) / 499 = 0.5. Equal
            // distances leave no slope and give full volume.
            result = range <= 0.0f ? 1.0f : (m_MaxDistance - distance) / range;
            break;
        }
        case kRolloffCustom:
            result = m_MaxDistance > 0.0f ? m_RolloffCustomCurve.EvaluateUncached(distance / m_MaxDistance) : 1.0f;
            break;
        case kRolloffLogarithmic: {
            AudioManager* manager = GetAudioManagerPtr();
            float scale = manager != nullptr ? manager->GetRolloffScale() : 1.0f;
            if (distance > m_MinDistance && scale != 1.0f) {
                // The scale stretches just the part beyond the minimum distance. With minimum 1,
                // distance 4 and scale 2 the distance becomes 7, and the gain 1/7 instead of 1/4.
                distance = m_MinDistance + (distance - m_MinDistance) * scale;
            }
            // Inside the minimum distance this is above 1 and is clamped below; the small floor
            // avoids dividing by zero.
            result = m_MinDistance / std::max(distance, 1e-6f);
            break;
        }
        default:
            break;
    }
    return Clamp(result, 0.0f, 1.0f);
}

void AudioSource::SetVolume(float volume) {
    m_Volume = Clamp(volume, 0.0f, 1.0f);
    if (m_Channel != nullptr) {
        m_Channel->setVolume(m_Volume);
    }
    for (OneShot* oneShot : m_OneShots) {
        oneShot->channel->setVolume(m_Volume * oneShot->volumeScale);
    }
}

void AudioSource::SetPitch(float pitch) {
    m_Pitch = pitch;
    AudioClip* clip = GetClip();
    if (m_Channel != nullptr && clip != nullptr) {
        // A pitch of 1.5 on a 44100 Hz clip plays at 66150 Hz. A script filter has no clip
        // frequency to scale, so its channel is left alone.
        m_Channel->setFrequency(m_Pitch * static_cast<float>(clip->GetFrequency()));
    }
    for (OneShot* oneShot : m_OneShots) {
        oneShot->channel->setFrequency(m_Pitch * static_cast<float>(oneShot->clip->GetFrequency()));
    }
}

// With a channel this is its position; without one, the stored start position in seconds, so 22050
// samples at 44100 Hz give 0.5.
float AudioSource::GetTime() {
    if (m_Channel != nullptr) {
        unsigned int position = 0;
        m_Channel->getPosition(&position, FMOD_TIMEUNIT_MS);
        return static_cast<float>(position) / 1000.0f;
    }
    AudioClip* clip = GetClip();
    if (clip == nullptr || clip->GetFrequency() == 0) {
        return 0.0f;
    }
    return static_cast<float>(m_PendingPosition) / static_cast<float>(clip->GetFrequency());
}

void AudioSource::SetTime(float seconds) {
    if (m_Channel != nullptr) {
        m_Channel->setPosition(static_cast<unsigned int>(seconds * 1000.0f), FMOD_TIMEUNIT_MS);
        return;
    }
    AudioClip* clip = GetClip();
    // Kept in samples until Play applies it. Without a clip there is no frequency to convert with,
    // so the start falls back to 0.
    m_PendingPosition =
        clip != nullptr ? static_cast<unsigned int>(std::max(seconds, 0.0f) * static_cast<float>(clip->GetFrequency()))
                        : 0u;
}

unsigned int AudioSource::GetTimeSamples() {
    if (m_Channel != nullptr) {
        unsigned int position = 0;
        m_Channel->getPosition(&position, FMOD_TIMEUNIT_PCM);
        return position;
    }
    return m_PendingPosition;
}

void AudioSource::SetTimeSamples(unsigned int samples) {
    if (m_Channel != nullptr) {
        m_Channel->setPosition(samples, FMOD_TIMEUNIT_PCM);
        return;
    }
    m_PendingPosition = samples;
}

void AudioSource::SetClip(AudioClip* clip) {
    if (m_AudioClip == PPtr<AudioClip>(clip)) {
        return;
    }
    // The old channel ends before the clip changes, because SetPitch would otherwise scale it by
    // the new clip's frequency.
    Stop();
    m_AudioClip = PPtr<AudioClip>(clip);
}

void AudioSource::SetLoop(bool loop) {
    if (m_Channel != nullptr) {
        m_Channel->setMode(loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF);
    }
    for (OneShot* oneShot : m_OneShots) {
        // One-shots must not loop whatever the source does: ChannelUpdate frees them when they
        // finish, and a looping one would not.
        oneShot->channel->setMode(FMOD_LOOP_OFF);
    }
    m_Loop = loop;
}

void AudioSource::SetIgnoreListenerVolume(bool ignore) {
    if (ignore == m_IgnoreListenerVolume) {
        return;
    }
    m_IgnoreListenerVolume = ignore;
    // Moves both groups to the new parent, or makes them; the channels are then put in the group
    // they belong to.
    EnsureGroups();
    ForAllChannels([this](FMOD::Channel* channel) { AssignGroup(channel); });
}

float AudioSource::GetPanLevel() const {
    // The first key's value, which for a curve with several keys is the level close to the source.
    return m_PanLevelCustomCurve.GetKeyCount() > 0 ? m_PanLevelCustomCurve.GetKey(0).value : 0.0f;
}

// Replaces the whole curve by one key, so a curve that varied with distance is lost.
void AudioSource::SetPanLevel(float level) { SetSingleKey(m_PanLevelCustomCurve, Clamp(level, 0.0f, 1.0f)); }

float AudioSource::GetSpread() const {
    return m_SpreadCustomCurve.GetKeyCount() > 0 ? m_SpreadCustomCurve.GetKey(0).value * 360.0f : 0.0f;
}

// Stored as a share of the circle, 90 degrees as 0.25, because CheckConsistency holds single keys
// to 0 to 1.
void AudioSource::SetSpread(float spread) { SetSingleKey(m_SpreadCustomCurve, Clamp(spread, 0.0f, 360.0f) / 360.0f); }

void AudioSource::SetBypassEffects(bool bypass) {
    m_BypassEffects = bypass;
    ForAllChannels([this](FMOD::Channel* channel) { AssignGroup(channel); });
}

void AudioSource::SetDopplerLevel(float level) {
    m_DopplerLevel = Clamp(level, 0.0f, 5.0f);
    ForAllChannels([this](FMOD::Channel* channel) { channel->set3DDopplerLevel(m_DopplerLevel); });
}

void AudioSource::SetPriority(int priority) {
    m_Priority = std::min(std::max(priority, 0), 255);
    ForAllChannels([this](FMOD::Channel* channel) { channel->setPriority(m_Priority); });
}

void AudioSource::SetMute(bool mute) {
    m_Mute = mute;
    ForAllChannels([this](FMOD::Channel* channel) { channel->setMute(m_Mute); });
}

void AudioSource::SetMinDistance(float distance) {
    m_MinDistance = std::max(distance, 0.0f);
    ForAllChannels([this](FMOD::Channel* channel) { channel->set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetMaxDistance(float distance) {
    // A maximum below the minimum is raised to it: 5 with a minimum of 10 becomes 10.
    m_MaxDistance = std::max(distance, m_MinDistance);
    ForAllChannels([this](FMOD::Channel* channel) { channel->set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetPan(float pan) {
    m_Pan2D = Clamp(pan, -1.0f, 1.0f);
    ForAllChannels([this](FMOD::Channel* channel) { channel->setPan(m_Pan2D); });
}

// Reads the group rather than the channel, so one-shots in the same group are heard in the data.
// Without a main channel the buffer is left unwritten.
void AudioSource::GetOutputData(float* data, int count, int channel) {
    FMOD::ChannelGroup* group = m_BypassEffects ? m_DryGroup : m_WetGroup;
    if (m_Channel != nullptr && group != nullptr) {
        group->getWaveData(data, count, channel);
    }
}

void AudioSource::GetSpectrumData(float* data, int count, int channel, int window) {
    FMOD::ChannelGroup* group = m_BypassEffects ? m_DryGroup : m_WetGroup;
    if (m_Channel != nullptr && group != nullptr) {
        group->getSpectrum(data, count, channel, window);
    }
}

// Samples volume / (1 + rolloffFactor x (x - 1)), held between the two volumes, into keys whose
// times are real distances. With volume and factor 1 this is 1 / x, so 0.5 at distance 2.
void AudioSource::BuildLegacyRolloffCurve(AnimationCurve<float>& curve, float volume, float minVolume,
                                          float maxVolume, float rolloffFactor, float maxDistance) {
    auto f = [=](float x) {
        float denominator = 1.0f + rolloffFactor * (x - 1.0f);
        // Near the source the denominator can reach zero or less, as at x = 0 with factor 1; the
        // plain volume is used there.
        float value = volume * (denominator > 0.0f ? 1.0f / denominator : 1.0f);
        return Clamp(value, minVolume, std::max(minVolume, maxVolume));
    };
    std::vector<Keyframe<float>> keys;
    keys.push_back(Keyframe<float>(0.0f, f(0.0f)));
    // Doubling puts the keys close together where the curve is steep and keeps them few: a maximum
    // of 500 gives 13 here, from 0.1 to 409.6, and one at each end.
    for (float x = 0.1f; x < maxDistance; x *= 2.0f) {
        float step = x / 10.0f;
        // The slopes are measured separately a tenth of x to the left and to the right, so a bend
        // where the clamping begins is kept.
        keys.push_back(Keyframe<float>(x, f(x), (f(x) - f(x - step)) / step, (f(x + step) - f(x)) / step));
    }
    keys.push_back(Keyframe<float>(maxDistance, f(maxDistance)));
    curve.Assign(keys.data(), keys.data() + keys.size());
}
