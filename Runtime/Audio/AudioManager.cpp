/*
 * Runs the audio kit: it starts and stops the FMOD system, keeps the lists of sources, listeners
 * and reverb zones, and drives them each frame. WakeAfterLoad starts the kit; Update then starts
 * scheduled sources, updates listeners, sources and zones, and last lets the kit mix. A source's
 * m_Node sits in the playing or the paused list and is unlinked while m_ScheduledNode waits in the
 * scheduled list. Changing the speaker mode stops the kit, releasing what the engine's objects
 * hold of it, and starts it again to restore them.
 */
#include "Runtime/Audio/AudioManager.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

#include <fmod_errors.h>

#include <cmath>
#include <cstdio>
#include <vector>

IMPLEMENT_OBJECT_SERIALIZE(AudioManager)

namespace {

const char* const kReportFile = "Runtime/Audio/AudioManager";
const char* const kCallbackReportFile = "Runtime/Audio/AudioManager.Callbacks";
constexpr int kKitChannels = 100;
constexpr unsigned int kStreamBufferBytes = 64000;
constexpr int kReaderCapacity = 4096;
constexpr int kSuspendOutput = 1000;
// Written out as numbers, these must equal the ids the classes register, such as 81 for
// AudioListener and 181 for AudioFilter; a mismatch would make ForEachKitUser search for the wrong
// class.
constexpr int kRigidbodyClassID = 54;
constexpr int kAudioSourceClassID = 82;
constexpr int kAudioListenerClassID = 81;
constexpr int kAudioReverbZoneClassID = 167;
constexpr int kAudioClipClassID = 83;
constexpr int kMonoBehaviourClassID = 114;

constexpr int kAudioFilterClassID = 181;

// Shared by all managers and read only in StartAudioKit, so a clock set while the kit runs counts
// from the next start.
double (*gOutputClock)() = nullptr;

template <class T>
T* OwnerOf(ListNode* node) {
    return static_cast<AudioListNode<T>*>(node)->GetOwner();
}

// Every live object of the class that holds kit objects.
template <class Action>
void ForEachKitUser(int classID, Action action) {
    std::vector<Object*> objects;
    Object::FindObjectsOfType(classID, &objects, false);
    for (Object* object : objects) {
        // AudioKitUser is not a base of Object, so the cast goes across and gives null for objects
        // that are none.
        if (AudioKitUser* user = dynamic_cast<AudioKitUser*>(object)) {
            action(*object, *user);
        }
    }
}

// Walks a list whose current element may move to another list.
template <class T, class Action>
void ForEachIn(List& list, Action action) {
    ListNode* node = list.First();
    while (node != list.End()) {
        // Read before the action, which may relink this node. The action must leave the next node
        // where it is, or the walk would go on in another list.
        ListNode* next = node->GetNext();
        action(*OwnerOf<T>(node));
        node = next;
    }
}

}  // namespace

AudioManager::AudioManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_Volume(1.0f),
      m_CurrentVolume(1.0f),
      m_RolloffScale(1.0f),
      m_IsPaused(false),
      m_SpeedOfSound(347.0f),
      m_DopplerFactor(1.0f),
      m_FMODSystem(nullptr),
      m_MasterGroup(nullptr),
      m_EngineGroup(nullptr),
      m_DefaultSpeakerMode(FMOD_SPEAKERMODE_STEREO),
      m_ActiveSpeakerMode(FMOD_SPEAKERMODE_STEREO),
      m_DriverCaps(0),
      m_DriverSpeakerMode(FMOD_SPEAKERMODE_STEREO),
      m_DSPBufferSize(0),
      m_LastErrorCode(0),
      m_OutputClock(nullptr),
      m_OutputClockStart(0.0),
      m_OutputRate(0) {}

AudioManager::~AudioManager() {
    // Stopping only closes the system so that it can be initialized again; the system object
    // itself is released here.
    StopAudioKit();
    if (m_FMODSystem != nullptr) {
        m_FMODSystem->release();
        m_FMODSystem = nullptr;
    }
    m_Sources.Clear();
    m_PausedSources.Clear();
    m_Listeners.Clear();
    m_ScheduledSources.Clear();
    m_ReverbZones.Clear();
}

void AudioManager::RegisterClass() {
    RegisterClassOf<AudioManager>(GlobalGameManager::GetClassIDStatic(), "AudioManager", false);
}

// Kept for callers that get only null or false back; a later success does not clear it.
void AudioManager::KeepError(FMOD_RESULT result) {
    m_LastErrorText = FMOD_ErrorString(result);
    m_LastErrorCode = result;
}

bool AudioManager::CheckKit(FMOD_RESULT result, const char* message, int line, int mode) {
    if (result == FMOD_OK) {
        return true;
    }
    KeepError(result);
    LogDebugMessage(std::string(message) + m_LastErrorText, 0, kReportFile, line, mode);
    return false;
}

// Output type and speaker mode are settled first and init comes last, because the kit takes its
// speaker mode only before it is initialized.
bool AudioManager::InitOutput() {
    // Sound on a clock of its own is pulled by Update; a device would play by the wall's.
    if (m_OutputClock != nullptr &&
        !CheckKit(m_FMODSystem->setOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT), "FMOD failed to initialize nosound device... ",
                  387)) {
        return false;
    }
    int drivers = 0;
    if (!CheckKit(m_FMODSystem->getNumDrivers(&drivers), "FMOD failed to getting number of drivers fails ... ", 376)) {
        return false;
    }
    if (drivers == 0 &&
        !CheckKit(m_FMODSystem->setOutput(FMOD_OUTPUTTYPE_NOSOUND), "FMOD failed to initialize nosound device... ",
                  387)) {
        return false;
    }
    int driver = 0;
    m_FMODSystem->getDriver(&driver);
    FMOD_CAPS caps = 0;
    FMOD_SPEAKERMODE driverMode = FMOD_SPEAKERMODE_STEREO;
    if (!CheckKit(m_FMODSystem->getDriverCaps(driver, &caps, nullptr, &driverMode),
                  "FMOD failed to get driver capabilities ... ", 404)) {
        return false;
    }
    m_DriverCaps = static_cast<int>(caps);
    m_DriverSpeakerMode = driverMode;
    // Matrix-encoded surround goes out on two channels whatever the driver has.
    m_ActiveSpeakerMode = m_DefaultSpeakerMode;
    // The comparison relies on the kit numbering wider layouts higher: 5.1 asked of a stereo
    // driver becomes stereo, while stereo on a 5.1 driver stays stereo.
    if (m_ActiveSpeakerMode != FMOD_SPEAKERMODE_SRS5_1_MATRIX && m_DriverSpeakerMode < m_ActiveSpeakerMode) {
        m_ActiveSpeakerMode = m_DriverSpeakerMode;
    }
    CheckKit(m_FMODSystem->setSpeakerMode(m_ActiveSpeakerMode), "FMOD failed to set speaker mode ... ", 423,
             kWarning);
    return CheckKit(m_FMODSystem->init(kKitChannels, FMOD_INIT_NORMAL, nullptr), "FMOD failed to initialize ... ",
                    504);
}

// The first failing step ends the start with false. After StopAudioKit the system object is still
// there, so a restart skips its creation and only initializes it again.
bool AudioManager::StartAudioKit() {
    FMOD_Debug_SetLevel(FMOD_DEBUG_LEVEL_NONE);
    if (m_FMODSystem == nullptr &&
        !CheckKit(FMOD::System_Create(&m_FMODSystem), "FMOD failed to initialize ... ", 144)) {
        m_FMODSystem = nullptr;
        return false;
    }
    // Taken before InitOutput, which picks the kit's output by whether there is a clock.
    m_OutputClock = gOutputClock;
    if (!InitOutput()) {
        return false;
    }
    if (!CheckKit(m_FMODSystem->setStreamBufferSize(kStreamBufferBytes, FMOD_TIMEUNIT_RAWBYTES),
                  "FMOD failed to initialize ... ", 190) ||
        !CheckKit(m_FMODSystem->setCallback(SystemCallback), "FMOD failed to setup system callbacks ... ", 201) ||
        !CheckKit(m_FMODSystem->set3DRolloffCallback(RolloffCallback), "FMOD failed to setup channel callbacks ... ",
                  215) ||
        !CheckKit(m_FMODSystem->getMasterChannelGroup(&m_MasterGroup), "FMOD failed to setup channel groups ... ",
                  226) ||
        !CheckKit(m_FMODSystem->createChannelGroup(nullptr, &m_EngineGroup),
                  "FMOD failed to setup channel groups ... ", 236)) {
        return false;
    }
    m_EngineGroup->setVolume(1.0f);
    // Records the mode that was asked for, not the one InitOutput may have lowered it to. With 5.1
    // asked and stereo in use, WakeAfterLoad would otherwise find a difference each time and
    // restart the kit.
    m_ActiveSpeakerMode = m_DefaultSpeakerMode;

    unsigned int bufferLength = 0;
    int outputChannels = 0;
    int inputChannels = 0;
    m_FMODSystem->getDSPBufferSize(&bufferLength, nullptr);
    m_FMODSystem->getSoftwareFormat(&m_OutputRate, nullptr, &outputChannels, &inputChannels, nullptr, nullptr);
    // Room for one mixer block at the wider of both sides: 1024 samples with 6 output and 2 input
    // channels make 6144.
    int widest = outputChannels > inputChannels ? outputChannels : inputChannels;
    m_ScriptBuffers.reset(new ScriptSampleBuffers(kReaderCapacity, static_cast<int>(bufferLength) * widest));
    m_OutputClockStart = m_OutputClock != nullptr ? m_OutputClock() : 0.0;
    return true;
}

void AudioManager::ReleaseScriptSampleBuffers() { m_ScriptBuffers.reset(); }

// Users are released before what they use: sources, listeners, zones and filters first, then the
// groups, then the clips' sounds, and the system is closed last. The system object is kept for
// StartAudioKit.
void AudioManager::StopAudioKit() {
    if (m_FMODSystem != nullptr) {
        ForEachKitUser(kAudioSourceClassID, [](Object&, AudioKitUser& user) { user.ReleaseKitObjects(); });
        ForEachKitUser(kAudioListenerClassID, [](Object&, AudioKitUser& user) { user.ReleaseKitObjects(); });
        ForEachKitUser(kAudioReverbZoneClassID, [](Object&, AudioKitUser& user) { user.ReleaseKitObjects(); });
        // Filters away from sources and listeners still hold DSPs of their own.
        ForEachKitUser(kAudioFilterClassID, [](Object&, AudioKitUser& user) { user.ReleaseKitObjects(); });
        std::vector<Object*> behaviours;
        // Script filters belong to script components, which are not searched as kit users, so they
        // are released through GetScriptFilter.
        Object::FindObjectsOfType(kMonoBehaviourClassID, &behaviours, false);
        for (Object* behaviour : behaviours) {
            if (AudioCustomFilter* filter = GetScriptFilter(static_cast<MonoBehaviour&>(*behaviour))) {
                filter->Release();
            }
        }
        // A start-up that failed part-way leaves either group unmade.
        if (m_EngineGroup != nullptr) {
            m_EngineGroup->release();
            m_EngineGroup = nullptr;
        }
        if (m_MasterGroup != nullptr) {
            m_MasterGroup->release();
            m_MasterGroup = nullptr;
        }
        ForEachKitUser(kAudioClipClassID, [](Object&, AudioKitUser& user) { user.ReleaseKitObjects(); });
        AudioClip::ReleaseDeferredSounds();
        m_FMODSystem->close();
    }
    ReleaseScriptSampleBuffers();
}

void AudioManager::RestartAudioKit() {
    StopAudioKit();
    ReloadAudioKit();
}

void AudioManager::ReloadAudioKit() {
    StartAudioKit();
    // Clips get their sounds back before the sources wake, since a source may want to play one at
    // once.
    ForEachKitUser(kAudioClipClassID, [](Object&, AudioKitUser& user) { user.RestoreKitObjects(); });
    std::vector<Object*> behaviours;
    Object::FindObjectsOfType(kMonoBehaviourClassID, &behaviours, false);
    for (Object* object : behaviours) {
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*object);
        if (FMOD::DSP* dsp = GetScriptFilterDSP(behaviour)) {
            dsp->setBypass(!behaviour.IsAddedToManager());
        }
    }
    ForEachKitUser(kAudioSourceClassID, [](Object& object, AudioKitUser&) { object.WakeAfterLoad(0); });
    // Only registered listeners are restored; another one places its filters when AddToManager
    // runs.
    ForEachIn<AudioListenerEntry>(m_Listeners, [](AudioListenerEntry& listener) { listener.RestoreKitObjects(); });
    ForEachIn<AudioReverbZoneEntry>(m_ReverbZones, [](AudioReverbZoneEntry& zone) { zone.RestoreKitObjects(); });
}

// The first wake starts the kit; later ones reapply the stored settings to the running one,
// restarting it only if the speaker mode changed.
void AudioManager::WakeAfterLoad(int mode) {
    GlobalGameManager::WakeAfterLoad(mode);
    if (m_FMODSystem == nullptr) {
        bool started = StartAudioKit();
        m_IsPaused = false;
        if (!started) {
            return;
        }
    }
    if (m_ActiveSpeakerMode != m_DefaultSpeakerMode) {
        RestartAudioKit();
        if (m_FMODSystem == nullptr) {
            return;
        }
    }
    // The stored volume wins over one set by SetVolume, which changes m_CurrentVolume alone.
    m_CurrentVolume = m_Volume;
    // After a failed restart the system stays but its groups are gone.
    if (m_MasterGroup != nullptr) {
        m_MasterGroup->setVolume(m_CurrentVolume);
    }
    // The middle argument is the kit's distance factor: one engine unit counts as one metre.
    m_FMODSystem->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
}

void AudioManager::SetSpeakerMode(int mode) {
    m_DefaultSpeakerMode = mode;
    // A restart gives up all kit objects, so asking for the mode already in force does nothing.
    if (m_DefaultSpeakerMode != m_ActiveSpeakerMode) {
        RestartAudioKit();
    }
}

void AudioManager::SetVolume(float volume) {
    if (m_FMODSystem == nullptr || m_MasterGroup == nullptr) {
        return;
    }
    m_MasterGroup->setVolume(volume);
    m_CurrentVolume = volume;
}

int AudioManager::SetPause(bool pause) {
    m_IsPaused = pause;
    if (pause) {
        ForEachIn<AudioSourceEntry>(m_Sources, [this](AudioSourceEntry& source) {
            // Only sources that answer as playing are moved, and the resume starts only the moved
            // ones.
            if (source.IsPlaying()) {
                source.Pause();
                // The same m_Node is relinked, so a paused source leaves m_Sources and gets no
                // Update while it is in the paused list.
                m_PausedSources.PushBack(source.m_Node);
            }
            source.SetOneShotsPaused(true);
        });
    } else {
        ForEachIn<AudioSourceEntry>(m_PausedSources, [](AudioSourceEntry& source) { source.PlayFromPause(); });
        ForEachIn<AudioSourceEntry>(m_Sources, [](AudioSourceEntry& source) { source.SetOneShotsPaused(false); });
    }
    if (m_FMODSystem == nullptr) {
        return FMOD_ERR_UNINITIALIZED;
    }
    return m_FMODSystem->setOutputSuspended(pause ? kSuspendOutput : 0);
}

void AudioManager::StartScheduledSources() {
    // With the mixer held, all sources of this batch count from the same clock reading, so equal
    // delays start on the same sample.
    m_FMODSystem->lockDSP();
    unsigned int high = 0;
    unsigned int low = 0;
    m_FMODSystem->getDSPClock(&high, &low);
    // The kit gives its 64-bit sample clock in two halves: high 1 and low 48000 make 4294967296 +
    // 48000 = 4295015296.
    uint64_t clock = (static_cast<uint64_t>(high) << 32) | low;
    ForEachIn<AudioSourceEntry>(m_ScheduledSources, [this, clock](AudioSourceEntry& source) {
        FMOD::Channel* channel = source.GetMainChannel();
        if (channel != nullptr) {
            if (source.m_ScheduledDelay != 0) {
                // A delay past the clock's end waits for ever instead of wrapping to now.
                const uint64_t delay = source.m_ScheduledDelay;
                const uint64_t start = delay > UINT64_MAX - clock ? UINT64_MAX : clock + delay;
                channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, static_cast<unsigned int>(start >> 32),
                                  static_cast<unsigned int>(start));
            }
            // Let go only once the start is set, or the sound could be heard too early. A source
            // paused by itself stays paused.
            channel->setPaused(source.IsPausedBySource());
        }
        m_Sources.PushBack(source.m_Node);
    });
    m_FMODSystem->unlockDSP();
    // Each source's scheduled link is its own; the list is emptied link by link.
    while (!m_ScheduledSources.empty()) {
        m_ScheduledSources.First()->Unlink();
    }
}

void AudioManager::Update() {
    if (m_FMODSystem == nullptr) {
        return;
    }
    AudioClip::ReleaseDeferredSounds();
    StartScheduledSources();
    // Listeners go before sources, which measure their distance to the listener's latest position;
    // the kit's own update follows last so that it works with this frame's values.
    ForEachIn<AudioListenerEntry>(m_Listeners, [](AudioListenerEntry& listener) { listener.Update(); });
    ForEachIn<AudioSourceEntry>(m_Sources, [](AudioSourceEntry& source) { source.Update(); });
    ForEachIn<AudioReverbZoneEntry>(m_ReverbZones, [](AudioReverbZoneEntry& zone) { zone.Update(); });
    if (m_OutputClock != nullptr) {
        MixToOutputClock();
    } else {
        m_FMODSystem->update();
    }
}

void AudioManager::SetOutputClock(double (*seconds)()) { gOutputClock = seconds; }

// Whole blocks until the kit's clock has reached the output clock: the sound lasts as long
// as that clock ran, on a fast machine or a slow one. Paused, or after a jump of more than a
// second, the kit starts again from the clock's reading without catching up, as a device does.
void AudioManager::MixToOutputClock() {
    // The rate divides below, and is 0 until the kit has started.
    if (m_OutputRate <= 0) {
        return;
    }
    unsigned int high = 0;
    unsigned int low = 0;
    m_FMODSystem->getDSPClock(&high, &low);
    uint64_t mixed = (static_cast<uint64_t>(high) << 32) | low;
    const double now = m_OutputClock();
    // In samples: 0.5 seconds at 48000 is 24000. From a kit clock of 0 with blocks of 1024, the
    // loop below runs 24 times and ends at 24576; the 576 extra count toward the next frame.
    const double elapsed = (now - m_OutputClockStart) * m_OutputRate;
    if (m_IsPaused || !(elapsed >= 0.0 && elapsed <= static_cast<double>(mixed) + m_OutputRate)) {
        // Moves the start so that the kit's clock is exactly due: with 96000 samples mixed at
        // 48000 and the clock at 10, the start becomes 8.
        m_OutputClockStart = now - static_cast<double>(mixed) / m_OutputRate;
        return;
    }
    const uint64_t due = static_cast<uint64_t>(std::llround(elapsed));
    while (mixed < due) {
        if (m_FMODSystem->update() != FMOD_OK) {
            return;
        }
        m_FMODSystem->getDSPClock(&high, &low);
        const uint64_t clock = (static_cast<uint64_t>(high) << 32) | low;
        // A kit that mixed nothing (its output not pulled) would hold the frame for ever.
        if (clock <= mixed) {
            return;
        }
        mixed = clock;
    }
}

void AudioManager::FixedUpdate() {
    if (m_FMODSystem == nullptr) {
        return;
    }
    ForEachIn<AudioListenerEntry>(m_Listeners, [](AudioListenerEntry& listener) { listener.FixedUpdate(); });
    ForEachIn<AudioSourceEntry>(m_Sources, [](AudioSourceEntry& source) { source.FixedUpdate(); });
}

void AudioManager::AddSource(AudioSourceEntry& source) { m_Sources.PushBack(source.m_Node); }

// Both links are taken out, since the source may be listed in m_Sources or m_PausedSources or be
// waiting in m_ScheduledSources.
void AudioManager::RemoveSource(AudioSourceEntry& source) {
    source.m_Node.Unlink();
    source.m_ScheduledNode.Unlink();
}

// The source gets no Update until StartScheduledSources puts it back. The delay counts samples
// from the clock at that moment, not from this call, and its low half comes first in the
// arguments.
void AudioManager::ScheduleSource(AudioSourceEntry& source, uint32_t delayLow, uint32_t delayHigh) {
    source.m_Node.Unlink();
    source.m_ScheduledDelay = (static_cast<uint64_t>(delayHigh) << 32) | delayLow;
    source.m_ScheduledExtra = 0;
    m_ScheduledSources.PushBack(source.m_ScheduledNode);
}

void AudioManager::AddListener(AudioListenerEntry& listener) { m_Listeners.PushBack(listener.m_Node); }
void AudioManager::RemoveListener(AudioListenerEntry& listener) { listener.m_Node.Unlink(); }

AudioListenerEntry* AudioManager::GetFirstListener() const {
    return m_Listeners.empty() ? nullptr : OwnerOf<AudioListenerEntry>(m_Listeners.First());
}

void AudioManager::AddReverbZone(AudioReverbZoneEntry& zone) { m_ReverbZones.PushBack(zone.m_Node); }
void AudioManager::RemoveReverbZone(AudioReverbZoneEntry& zone) { zone.m_Node.Unlink(); }

FMOD::Sound* AudioManager::CreateFMODSound(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* info) {
    if (m_FMODSystem == nullptr) {
        KeepError(FMOD_ERR_UNINITIALIZED);
        return nullptr;
    }
    FMOD::Sound* sound = nullptr;
    FMOD_RESULT result = m_FMODSystem->createSound(nameOrData, mode, info, &sound);
    if (result != FMOD_OK) {
        KeepError(result);
        return nullptr;
    }
    sound->setMode(FMOD_LOOP_OFF);
    return sound;
}

FMOD::Channel* AudioManager::PlaySound(FMOD::Sound* sound, bool paused) {
    if (m_FMODSystem == nullptr) {
        KeepError(FMOD_ERR_UNINITIALIZED);
        return nullptr;
    }
    FMOD::Channel* channel = nullptr;
    // Any free channel is taken; starting paused leaves the caller time to set it up before it is
    // heard.
    FMOD_RESULT result = m_FMODSystem->playSound(FMOD_CHANNEL_FREE, sound, paused, &channel);
    if (result != FMOD_OK) {
        KeepError(result);
        return nullptr;
    }
    return channel;
}

void AudioManager::SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& forward,
                                         const Vector3f& up) {
    if (m_FMODSystem == nullptr) {
        KeepError(FMOD_ERR_UNINITIALIZED);
        return;
    }
    FMOD_VECTOR vectors[4] = {{position.x, position.y, position.z},
                              {velocity.x, velocity.y, velocity.z},
                              {forward.x, forward.y, forward.z},
                              {up.x, up.y, up.z}};
    FMOD_RESULT result = m_FMODSystem->set3DListenerAttributes(0, &vectors[0], &vectors[1], &vectors[2], &vectors[3]);
    if (result != FMOD_OK) {
        KeepError(result);
    }
}

FMOD_RESULT AudioManager::SystemCallback(FMOD_SYSTEM* system, FMOD_SYSTEM_CALLBACKTYPE type, void*, void*) {
    if (type != FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED) {
        return FMOD_OK;
    }
    FMOD::System* kit = reinterpret_cast<FMOD::System*>(system);
    int drivers = 0;
    FMOD_RESULT result = kit->getNumDrivers(&drivers);
    // With no device left, the count's own FMOD_OK goes back and the output stays as it is.
    if (result != FMOD_OK || drivers == 0) {
        return result;
    }
    // Driver 0 is the kit's default device, so output moves to it whenever the device list
    // changes.
    result = kit->setDriver(0);
    if (result != FMOD_OK) {
        char message[256];
        std::snprintf(message, sizeof(message), "FMOD failed to initialize default device...(%s)",
                      FMOD_ErrorString(result));
        LogDebugMessage(message, 0, kCallbackReportFile, 27, kError);
    }
    return result;
}

float AudioManager::RolloffCallback(FMOD_CHANNEL* channel, float distance) {
    // The kit asks this for a channel's loudness at a distance; a channel that belongs to no
    // source is silent at 0.
    AudioSourceEntry* source = AudioSource::GetSourceFromChannel(reinterpret_cast<FMOD::Channel*>(channel));
    return source != nullptr ? source->GetRolloffAttenuation(distance) : 0.0f;
}

AudioManager* GetAudioManagerPtr() { return GetGlobalManagerTyped<AudioManager>(kAudioManager); }

AudioManager& GetAudioManager() {
    AudioManager* manager = GetAudioManagerPtr();
    AssertMsg(manager != nullptr, "The audio manager is used before the global managers are loaded");
    return *manager;
}

// Walks from the object up through its parents. A rigidbody on any of them means physics may move
// it, so 1, the fixed step, is answered; otherwise 2, the frame update. A listener on a child of a
// moving body thus gets 1.
int ResolveVelocityUpdateMode(GameObject& gameObject) {
    GameObject* at = &gameObject;
    int depth = 0;
    while (at != nullptr) {
        if (at->FindComponentDerivedFrom(kRigidbodyClassID) != nullptr) {
            return 1;
        }
        Transform* transform = static_cast<Transform*>(at->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
        Transform* parent = transform != nullptr ? transform->GetParentWithinWalk(depth) : nullptr;
        at = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }
    return 2;
}
