/*
 * Exposes the engine's audio classes to scripts as a table of named native functions. A call
 * arrives with the script object, which is turned into its engine object, and the arguments are
 * then forwarded. Plain properties go through the Get and Set templates, while handwritten
 * functions cover conversions, checks and calls with no object. AudioSettings and the listener's
 * volume, pause and output data work on the one AudioManager and must cope with it being absent.
 * Two parallel tables at the end pair script names with functions by position, so both have to
 * change together.
 */
#include "Runtime/ExportGenerated/TALO13Player/BaseClassBindingRuns.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Audio/AudioChorusFilter.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioDistortionFilter.h"
#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Audio/AudioHighPassFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Utilities/LogAssert.h"

#include <fmod_errors.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

// The audio classes' entries, in registration order; the BaseClass unit joins them between
// LayerMask's and the other classes'.

namespace {

// ---- Plain forwarding ---------------------------------------------------------------------

// Scripts see booleans as one byte; every other value passes as the engine keeps it.
template <class T>
struct ScriptValue {
    using Type = T;
};
// A bool returned by a getter becomes 0 or 1 here. In the other direction Set casts the byte back
// to bool, so a nonzero byte counts as true: 2 arrives in the engine as true, not as 2.
template <>
struct ScriptValue<bool> {
    using Type = MonoBoolean;
};

// Declared without a body on purpose of matching: a member pointer that fits none of the three
// shapes below stops the build instead of being bound with a wrong signature.
template <class>
struct AccessorOf;
// Const getters. The class and value type are read off the member pointer, so a table entry names
// the accessor and nothing else. For a member inherited from a base, the language gives the
// pointer the base's type, and Class is then that base.
template <class C, class R>
struct AccessorOf<R (C::*)() const> {
    using Class = C;
    using Value = R;
};
// Getters not marked const need their own shape, because constness is part of a member function's
// type and the pattern above would not match them.
template <class C, class R>
struct AccessorOf<R (C::*)()> {
    using Class = C;
    using Value = R;
};
// Setters must return void and take exactly one argument. Value is the type the engine method
// declares, which Set casts the script's value to. An overloaded setter cannot be named in
// Set<&C::Name>, since the compiler could not choose between the overloads; it needs a handwritten
// function.
template <class C, class A>
struct AccessorOf<void (C::*)(A)> {
    using Class = C;
    using Value = A;
};

// A getter of the engine class behind self.
template <auto Getter>
typename ScriptValue<typename AccessorOf<decltype(Getter)>::Value>::Type Get(MonoObject* self) {
    using Class = typename AccessorOf<decltype(Getter)>::Class;
    // The object is looked up afresh on each call and nothing is cached between calls. The result
    // converts to the script type on return, which matters for bool only.
    return (ScriptingObjectToNativeOrRaise<Class>(self).*Getter)();
}

// A setter of the engine class behind self.
template <auto Setter>
void Set(MonoObject* self, typename ScriptValue<typename AccessorOf<decltype(Setter)>::Value>::Type value) {
    using Class = typename AccessorOf<decltype(Setter)>::Class;
    using Value = typename AccessorOf<decltype(Setter)>::Value;
    (ScriptingObjectToNativeOrRaise<Class>(self).*Setter)(static_cast<Value>(value));
}

// Gives the address of the first element inside the managed array, not a copy, so engine calls
// that fill the buffer write straight into the script's array. Neither null nor the element type
// is checked here: callers run RaiseIfNullArgument first, and the array has to be one of floats.
float* FloatElements(MonoArray* array) {
    return reinterpret_cast<float*>(mono_array_addr_with_size(array, sizeof(float), 0));
}

// Kept as a double so that dividing an integer rate by it keeps the fraction. With integers, 22050
// / 44100 would be 0 and the delay would vanish.
constexpr double kScriptDelayRate = 44100.0;

// ---- AudioSettings ------------------------------------------------------------------------

FMOD::System* KitSystem() {
    // Two different absences, no manager and a manager without a system, are folded into one null
    // result, so callers need a single test.
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetFMODSystem() : nullptr;
}

// Shared by the script getter, by the setter's check for an unchanged rate and by OutputDelay. All
// three see 0 when no sound system exists, and each has to give that 0 a meaning.
int OutputSampleRate() {
    FMOD::System* system = KitSystem();
    int rate = 0;
    if (system != nullptr) {
        // Just the rate is wanted, so the other five outputs are passed as null.
        system->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    return rate;
}

// The format calls only take on a closed system: the kit is shut down around them and
// started again, also when the call failed.
template <class Change>
void ChangeClosedKit(Change change) {
    AudioManager* manager = GetAudioManagerPtr();
    // Checked before anything is stopped: with no system there is nothing to hand to the change,
    // so the caller gets an error and the change never runs.
    if (manager == nullptr || manager->GetFMODSystem() == nullptr) {
        ErrorString("The sound system is not running; its format cannot be changed");
        return;
    }
    // The order of these three steps is the point of the function. The change has to fall between
    // stop and reload, because the format is not taken while the system is open.
    manager->StopAudioKit();
    // The system is asked for again after the stop instead of reusing the pointer from the check
    // above. The change runs right here, before the function returns, and reports its own failure;
    // it has no result that could skip the reload.
    change(*manager->GetFMODSystem());
    // Reached after a refused change too, so a bad value from a script does not leave the sound
    // switched off.
    manager->ReloadAudioKit();
}

// The format may hold one or two %d. With one, the second number is passed to snprintf all the
// same and ignored, which C allows. For example, 96000 with the rate message gives "96000Hz is an
// invalid output samplerate for this platform". Text beyond 159 characters would be cut off.
void ReportFormat(const char* format, int first, int second = 0) {
    char message[160];
    std::snprintf(message, sizeof(message), format, first, second);
    ErrorString(message);
}

// The driver's own speaker mode is what scripts call its capabilities.
int AudioSettings_get_driverCaps() {
    // Answers 0 when there is no manager, so a script cannot tell that case from a mode whose
    // number is 0.
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetDriverSpeakerMode() : 0;
}

// Reads the mode the manager holds, as opposed to the driver's own mode returned by
// get_driverCaps.
int AudioSettings_get_speakerMode() {
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetSpeakerMode() : 0;
}

// Passes the number on without a range check and without ChangeClosedKit; the manager alone deals
// with the switch. With no manager the request is dropped silently, unlike the sample rate and
// buffer setters, which report an error.
void AudioSettings_set_speakerMode(int mode) {
    if (AudioManager* manager = GetAudioManagerPtr()) {
        manager->SetSpeakerMode(mode);
    }
}

int AudioSettings_get_outputSampleRate() { return OutputSampleRate(); }

void AudioSettings_set_outputSampleRate(int rate) {
    // Setting the current rate again would stop and restart all sound for nothing, so it returns
    // early. The test for a system is needed because OutputSampleRate gives 0 without one: a
    // script setting 0 would then look like no change, and the error from ChangeClosedKit would
    // never be shown.
    if (KitSystem() != nullptr && rate == OutputSampleRate()) {
        return;
    }
    // The call sets the whole software format, not just the rate, so each change of rate also sets
    // 16-bit PCM samples and linear resampling. The rate is captured by value, and the lambda is
    // finished before this setter returns.
    ChangeClosedKit([rate](FMOD::System& system) {
        FMOD_RESULT result =
            system.setSoftwareFormat(rate, FMOD_SOUND_FORMAT_PCM16, 0, 6, FMOD_DSP_RESAMPLER_LINEAR);
        // The refusal is reported while the kit is still stopped; the reload follows once the
        // lambda returns.
        if (result != FMOD_OK) {
            ReportFormat("%dHz is an invalid output samplerate for this platform", rate);
        }
    });
}

// Has no shortcut for unchanged values: setting the same size again still stops and restarts the
// kit.
void AudioSettings_SetDSPBufferSize(int bufferLength, int numBuffers) {
    ChangeClosedKit([bufferLength, numBuffers](FMOD::System& system) {
        // A negative length would wrap to a huge one; the kit refuses it as it stands.
        FMOD_RESULT result = system.setDSPBufferSize(static_cast<unsigned int>(bufferLength), numBuffers);
        // The message prints the signed numbers as the script gave them. A length of -1 reaches
        // the kit as 4294967295 with a 32-bit unsigned int, yet is shown as -1, which is what the
        // script's author can recognise.
        if (result != FMOD_OK) {
            ReportFormat("DSP ringbuffer of %d samples (x %d) is invalid for this platform", bufferLength,
                         numBuffers);
        }
    });
}

void AudioSettings_GetDSPBufferSize(int* bufferLength, int* numBuffers) {
    *bufferLength = 0;
    *numBuffers = 0;
    // Both outputs were cleared first, so without a sound system the script reads 0 and 0 and no
    // error is reported.
    FMOD::System* system = KitSystem();
    if (system == nullptr) {
        return;
    }
    // The kit writes the length as unsigned while the script's variable is signed, so it goes
    // through a local and is copied over on success only. After a failure the script's length is
    // still 0. The buffer count needs no such step and is written directly.
    unsigned int length = 0;
    FMOD_RESULT result = system->getDSPBufferSize(&length, numBuffers);
    // Unlike a missing system, a failed query is reported, with the kit's own text for the result
    // code.
    if (result != FMOD_OK) {
        ErrorString(FMOD_ErrorString(result));
        return;
    }
    *bufferLength = static_cast<int>(length);
}

// ---- AudioClip ----------------------------------------------------------------------------

AudioClip& ClipSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<AudioClip>(self); }

// Creates the engine clip and returns the script object that stands for it. The clip gets its
// name, length, channels and frequency later, through Init_Internal.
MonoObject* AudioClip_Construct_Internal() { return GetScriptingObject(CreateObjectAtRuntime<AudioClip>(0)); }

void AudioClip_Init_Internal(MonoObject* self, MonoString* name, int lengthSamples, int channels, int frequency,
                             MonoBoolean threeD, MonoBoolean stream) {
    // Resolved before the numbers are checked, because the error below is reported against this
    // clip.
    AudioClip& clip = ClipSelf(self);
    // The kit would refuse such a sound without a word; the clip stays empty.
    if (lengthSamples <= 0 || channels <= 0 || frequency <= 0) {
        // The text with three ints of full width still fits in the buffer, so the offending
        // numbers are never cut off.
        char message[160];
        std::snprintf(message, sizeof(message),
                      "An audio clip needs samples, channels and a frequency above 0 (%d samples, %d channels, %d Hz)",
                      lengthSamples, channels, frequency);
        ErrorStringObject(message, &clip);
        return;
    }
    // Reached with three positive numbers only. The managed name is converted here and not
    // earlier, so a refused call does no string work.
    clip.Init(ManagedStringToStdString(name), lengthSamples, channels, frequency, ManagedBool(threeD),
                        ManagedBool(stream));
}

// Sample frames of the array: its length over the clip's channels; 0 when the array cannot
// hold one frame or the clip has no channels (nothing loaded) yet.
int FramesOfArray(AudioClip& clip, MonoArray* data) {
    int channels = clip.GetChannelCount();
    // The channel test also keeps the division away from zero. Whole frames count, and a remainder
    // is dropped: 7 floats for a stereo clip give 3 frames, with the last float left over, and 1
    // float gives 0. The array must already be known not to be null.
    return channels > 0 ? ManagedArrayLength(data) / channels : 0;
}

void AudioClip_GetData(MonoObject* self, MonoArray* data, int offsetSamples) {
    AudioClip& clip = ClipSelf(self);
    // Must come before FramesOfArray and FloatElements, which both use the array without a check
    // of their own.
    RaiseIfNullArgument(data);
    int frames = FramesOfArray(clip, data);
    // Zero frames can have several causes, and the warning is meant for one: an array that has
    // elements but fewer than one frame, such as 1 float for a stereo clip. An empty array, a clip
    // without channels and a streamed clip skip it and go on to clip.GetData with 0 frames.
    if (frames == 0 && clip.GetChannelCount() > 0 && ManagedArrayLength(data) > 0 && !clip.IsStream()) {
        char message[96];
        std::snprintf(message, sizeof(message), "Array can not hold the number of samples (%d)",
                      clip.GetChannelCount());
        // A warning tied to the clip's instance, not an exception: the script carries on, and its
        // array keeps the contents it had.
        LogDebugMessage(message, 0, ORVEX_SOURCE_UNIT(), __LINE__, kWarning, clip.GetInstanceID());
        return;
    }
    // The length is passed in frames, not floats. For 1000 floats and 2 channels the clip is told
    // 500.
    clip.GetData(FloatElements(data), frames, offsetSamples);
}

// The same steps as GetData but without the warning: an array too short for one frame reaches
// clip.SetData with a count of 0. The clip is resolved first, so a bad clip is raised before a
// null array.
void AudioClip_SetData(MonoObject* self, MonoArray* data, int offsetSamples) {
    AudioClip& clip = ClipSelf(self);
    RaiseIfNullArgument(data);
    clip.SetData(FloatElements(data), FramesOfArray(clip, data), offsetSamples);
}

// ---- AudioListener ------------------------------------------------------------------------

float AudioListener_get_volume() {
    // Volume and pause take no object because they live in the AudioManager and not in a listener.
    // With no manager the volume reads as 0.
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetVolume() : 0.0f;
}

// Without a manager the value is lost, not remembered for later: the getter goes on returning 0.
// The number is passed on without clamping.
void AudioListener_set_volume(float volume) {
    if (AudioManager* manager = GetAudioManagerPtr()) {
        manager->SetVolume(volume);
    }
}

// No manager reads as not paused. The null test comes first in the && so that the manager is never
// used when absent.
MonoBoolean AudioListener_get_pause() {
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && manager->GetPause();
}

// Turns the script's byte into a real bool before the manager sees it; as with the volume, the
// request is dropped when there is no manager.
void AudioListener_set_pause(MonoBoolean pause) {
    if (AudioManager* manager = GetAudioManagerPtr()) {
        manager->SetPause(ManagedBool(pause));
    }
}

// Shared by the two data helpers below; null means there is no manager or it has no master group.
FMOD::ChannelGroup* MasterGroup() {
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetMasterGroup() : nullptr;
}

// The result code of the sound library goes back to the script as a plain int, and nothing is
// reported here.
int AudioListener_GetOutputDataHelper(MonoArray* samples, int channel) {
    FMOD::ChannelGroup* master = MasterGroup();
    // No master group counts as success: the script gets FMOD_OK and its array is left untouched,
    // so old contents stay in it. This exit comes before the null check, so a null array is raised
    // only while a master group exists.
    if (master == nullptr) {
        return FMOD_OK;
    }
    RaiseIfNullArgument(samples);
    // The array's own length decides how many values are asked for, which keeps the write inside
    // the managed buffer.
    return master->getWaveData(FloatElements(samples), ManagedArrayLength(samples), channel);
}

// Follows the same path as the output data above, including FMOD_OK without a master group. The
// window number is cast to the library's enum unchecked, so an unknown number is for the library
// to judge.
int AudioListener_GetSpectrumDataHelper(MonoArray* samples, int channel, int window) {
    FMOD::ChannelGroup* master = MasterGroup();
    if (master == nullptr) {
        return FMOD_OK;
    }
    RaiseIfNullArgument(samples);
    return master->getSpectrum(FloatElements(samples), ManagedArrayLength(samples), channel,
                               static_cast<FMOD_DSP_FFT_WINDOW>(window));
}

// ---- AudioSource --------------------------------------------------------------------------

AudioSource& SourceSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<AudioSource>(self); }

MonoObject* AudioSource_get_clip(MonoObject* self) { return GetScriptingObject(SourceSelf(self).GetClip()); }

// The source uses the raising lookup but the clip uses the plain one, whose result may be null, as
// PlayOneShot's test shows. That null is handed to SetClip as it is.
void AudioSource_set_clip(MonoObject* self, MonoObject* clip) {
    AudioSource& source = SourceSelf(self);
    source.SetClip(ScriptingObjectToNative<AudioClip>(clip));
}

// Scripts count the delay in samples at 44100 Hz; the source waits in output samples.
uint64_t OutputDelay(uint64_t scriptDelay) {
    // Zero stays zero at whatever rate, so the usual undelayed Play does not need to ask the sound
    // system for its rate.
    if (scriptDelay == 0) {
        return 0;
    }
    // At an output rate of 22050 the factor is 0.5, so a script delay of 44100 (one second)
    // becomes 22050 output samples, again one second. Without a sound system the rate is 0 and so
    // is the delay. A double holds whole numbers exactly up to 2^53, so larger delays are rounded.
    double scaled = static_cast<double>(scriptDelay) * (OutputSampleRate() / kScriptDelayRate);
    // Beyond the 64-bit range the conversion is undefined; such a delay never ends anyway.
    if (!(scaled < 18446744073709551616.0)) {
        // The limit is written as 2^64 because a double holds that exactly, while the largest
        // 64-bit value itself does not fit one and rounds up to it. Even at 44100 Hz, where the
        // factor is 1, a delay of 2^64 - 1 becomes 2^64 as a double and ends up here.
        return std::numeric_limits<uint64_t>::max();
    }
    // The fraction of a sample is dropped, so the wait is never rounded up.
    return static_cast<uint64_t>(scaled);
}

// The delay is converted with the output rate at the moment of the call; the source receives a
// finished number of samples.
void AudioSource_Play(MonoObject* self, uint64_t delay) {
    AudioSource& source = SourceSelf(self);
    source.Play(OutputDelay(delay));
}

void AudioSource_INTERNAL_CALL_Stop(MonoObject* self) { SourceSelf(self).Stop(); }
void AudioSource_INTERNAL_CALL_Pause(MonoObject* self) { SourceSelf(self).Pause(); }

MonoBoolean AudioSource_get_isPlaying(MonoObject* self) { return SourceSelf(self).IsPlaying(); }

// Without a clip there is nothing to play, so the source is not even looked at.
void AudioSource_PlayOneShot(MonoObject* self, MonoObject* clipWrapper, float volumeScale) {
    AudioClip* clip = ScriptingObjectToNative<AudioClip>(clipWrapper);
    // Returns without an error, and since self has not been resolved yet, an invalid source goes
    // unnoticed in this case as well.
    if (clip == nullptr) {
        return;
    }
    // PlayOneShot takes the clip by reference, which is why the null test has to stand before it.
    SourceSelf(self).PlayOneShot(*clip, volumeScale);
}

// Differs from the listener's helper in returning no result code. The source is resolved first and
// the array checked next, so with both invalid it is the source that is raised.
void AudioSource_GetOutputDataHelper(MonoObject* self, MonoArray* samples, int channel) {
    AudioSource& source = SourceSelf(self);
    RaiseIfNullArgument(samples);
    source.GetOutputData(FloatElements(samples), ManagedArrayLength(samples), channel);
}

// The window stays an int here and is passed to the source as such; the listener's version casts
// it itself because it calls the sound library directly.
void AudioSource_GetSpectrumDataHelper(MonoObject* self, MonoArray* samples, int channel, int window) {
    AudioSource& source = SourceSelf(self);
    RaiseIfNullArgument(samples);
    source.GetSpectrumData(FloatElements(samples), ManagedArrayLength(samples), channel, window);
}

// Makes a getter and a setter for a retired property. Both ignore the object, so not even an
// invalid one is raised, and only report the error; the getter then returns 0 and the setter
// discards its value. #property puts the name into the text, so minVolume gives "minVolume is not
// supported anymore." and so on.
#define ORVEX_OBSOLETE_VOLUME_PROPERTY(property)                                                              \
    float AudioSource_get_##property(MonoObject*) {                                                           \
        ErrorString(#property " is not supported anymore. Use min-, maxDistance and rolloffMode instead.");   \
        return 0.0f;                                                                                          \
    }                                                                                                         \
    void AudioSource_set_##property(MonoObject*, float) {                                                     \
        ErrorString(#property " is not supported anymore. Use min-, maxDistance and rolloffMode instead.");   \
    }

// These lines define functions such as AudioSource_get_minVolume, which a text search will not
// find but kFunctions refers to. Removing one means removing its two entries from each table.
ORVEX_OBSOLETE_VOLUME_PROPERTY(minVolume)
ORVEX_OBSOLETE_VOLUME_PROPERTY(maxVolume)
ORVEX_OBSOLETE_VOLUME_PROPERTY(rolloffFactor)

#undef ORVEX_OBSOLETE_VOLUME_PROPERTY

// ---- AudioReverbZone ----------------------------------------------------------------------

AudioReverbZone& ZoneSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<AudioReverbZone>(self); }

// The delays pass to scripts as whole numbers.
float AudioReverbZone_get_reflectionsDelay(MonoObject* self) {
    // Cuts toward zero, so 12.7 reads as 12 and -12.7 as -12. Only the returned number is cut, and
    // the zone's own value is not touched.
    return std::trunc(ZoneSelf(self).GetReflectionsDelay());
}
// The fraction is removed before the zone sees it, so setting 12.7 stores the same as setting 12.
void AudioReverbZone_set_reflectionsDelay(MonoObject* self, float delay) {
    ZoneSelf(self).SetReflectionsDelay(std::trunc(delay));
}
// Cut toward zero like the reflections delay, on the way out only.
float AudioReverbZone_get_reverbDelay(MonoObject* self) { return std::trunc(ZoneSelf(self).GetReverbDelay()); }

// ---- Filters ------------------------------------------------------------------------------

float AudioEchoFilter_get_delay(MonoObject* self) {
    // A float holds whole numbers exactly up to 16777216, so a delay beyond that many milliseconds
    // may read back slightly rounded.
    return static_cast<float>(ScriptingObjectToNativeOrRaise<AudioEchoFilter>(self).GetDelay());
}

// The delay is kept in whole milliseconds; what lies outside the unsigned range (negative,
// not a number, too large) would convert to anything, so it is held at the range's ends.
void AudioEchoFilter_set_delay(MonoObject* self, float delay) {
    AudioEchoFilter& filter = ScriptingObjectToNativeOrRaise<AudioEchoFilter>(self);
    // This start value is also the answer for 0, negative numbers and not-a-number, since both
    // comparisons below are false for them.
    unsigned int milliseconds = 0;
    // As a float this literal rounds up to 4294967296. The next smaller float is 4294967040, so
    // whatever passes this test and goes to the next branch fits in a 32-bit unsigned int.
    if (delay >= 4294967295.0f) {
        milliseconds = std::numeric_limits<unsigned int>::max();
    } else if (delay > 0.0f) {
        // Drops the fraction: 250.9 becomes 250, and 0.5 becomes 0.
        milliseconds = static_cast<unsigned int>(delay);
    }
    filter.SetDelay(milliseconds);
}

// Entry n here belongs to entry n of kFunctions, so an insertion, removal or move must be made at
// the same place in both. The spelling can differ from the engine's, as in lowpassResonaceQ beside
// GetLowpassResonanceQ, and is not to be tidied, since scripts are bound by these names. The list
// ends with a null entry, which kFunctions does not have.
const char* const kNames[] = {
    "OrvexEngine.AudioSettings::get_driverCaps",
    "OrvexEngine.AudioSettings::get_speakerMode",
    "OrvexEngine.AudioSettings::set_speakerMode",
    "OrvexEngine.AudioSettings::get_outputSampleRate",
    "OrvexEngine.AudioSettings::set_outputSampleRate",
    "OrvexEngine.AudioSettings::SetDSPBufferSize",
    "OrvexEngine.AudioSettings::GetDSPBufferSize",
    "OrvexEngine.AudioClip::Construct_Internal",
    "OrvexEngine.AudioClip::Init_Internal",
    "OrvexEngine.AudioClip::get_length",
    "OrvexEngine.AudioClip::get_samples",
    "OrvexEngine.AudioClip::get_channels",
    "OrvexEngine.AudioClip::get_frequency",
    "OrvexEngine.AudioClip::get_isReadyToPlay",
    "OrvexEngine.AudioClip::GetData",
    "OrvexEngine.AudioClip::SetData",
    "OrvexEngine.AudioListener::get_volume",
    "OrvexEngine.AudioListener::set_volume",
    "OrvexEngine.AudioListener::get_pause",
    "OrvexEngine.AudioListener::set_pause",
    "OrvexEngine.AudioListener::get_velocityUpdateMode",
    "OrvexEngine.AudioListener::set_velocityUpdateMode",
    "OrvexEngine.AudioListener::GetOutputDataHelper",
    "OrvexEngine.AudioListener::GetSpectrumDataHelper",
    "OrvexEngine.AudioSource::get_volume",
    "OrvexEngine.AudioSource::set_volume",
    "OrvexEngine.AudioSource::get_pitch",
    "OrvexEngine.AudioSource::set_pitch",
    "OrvexEngine.AudioSource::get_time",
    "OrvexEngine.AudioSource::set_time",
    "OrvexEngine.AudioSource::get_timeSamples",
    "OrvexEngine.AudioSource::set_timeSamples",
    "OrvexEngine.AudioSource::get_loop",
    "OrvexEngine.AudioSource::set_loop",
    "OrvexEngine.AudioSource::get_mute",
    "OrvexEngine.AudioSource::set_mute",
    "OrvexEngine.AudioSource::get_priority",
    "OrvexEngine.AudioSource::set_priority",
    "OrvexEngine.AudioSource::get_minDistance",
    "OrvexEngine.AudioSource::set_minDistance",
    "OrvexEngine.AudioSource::get_maxDistance",
    "OrvexEngine.AudioSource::set_maxDistance",
    "OrvexEngine.AudioSource::get_pan",
    "OrvexEngine.AudioSource::set_pan",
    "OrvexEngine.AudioSource::get_panLevel",
    "OrvexEngine.AudioSource::set_panLevel",
    "OrvexEngine.AudioSource::get_dopplerLevel",
    "OrvexEngine.AudioSource::set_dopplerLevel",
    "OrvexEngine.AudioSource::get_bypassEffects",
    "OrvexEngine.AudioSource::set_bypassEffects",
    "OrvexEngine.AudioSource::get_rolloffMode",
    "OrvexEngine.AudioSource::set_rolloffMode",
    "OrvexEngine.AudioSource::get_playOnAwake",
    "OrvexEngine.AudioSource::set_playOnAwake",
    "OrvexEngine.AudioSource::get_ignoreListenerVolume",
    "OrvexEngine.AudioSource::set_ignoreListenerVolume",
    "OrvexEngine.AudioSource::get_velocityUpdateMode",
    "OrvexEngine.AudioSource::set_velocityUpdateMode",
    "OrvexEngine.AudioSource::get_spread",
    "OrvexEngine.AudioSource::set_spread",
    "OrvexEngine.AudioSource::get_clip",
    "OrvexEngine.AudioSource::set_clip",
    "OrvexEngine.AudioSource::Play",
    "OrvexEngine.AudioSource::INTERNAL_CALL_Stop",
    "OrvexEngine.AudioSource::INTERNAL_CALL_Pause",
    "OrvexEngine.AudioSource::get_isPlaying",
    "OrvexEngine.AudioSource::PlayOneShot",
    "OrvexEngine.AudioSource::GetOutputDataHelper",
    "OrvexEngine.AudioSource::GetSpectrumDataHelper",
    "OrvexEngine.AudioSource::get_minVolume",
    "OrvexEngine.AudioSource::set_minVolume",
    "OrvexEngine.AudioSource::get_maxVolume",
    "OrvexEngine.AudioSource::set_maxVolume",
    "OrvexEngine.AudioSource::get_rolloffFactor",
    "OrvexEngine.AudioSource::set_rolloffFactor",
    "OrvexEngine.AudioReverbZone::get_minDistance",
    "OrvexEngine.AudioReverbZone::set_minDistance",
    "OrvexEngine.AudioReverbZone::get_maxDistance",
    "OrvexEngine.AudioReverbZone::set_maxDistance",
    "OrvexEngine.AudioReverbZone::get_reverbPreset",
    "OrvexEngine.AudioReverbZone::set_reverbPreset",
    "OrvexEngine.AudioReverbZone::get_room",
    "OrvexEngine.AudioReverbZone::set_room",
    "OrvexEngine.AudioReverbZone::get_roomHF",
    "OrvexEngine.AudioReverbZone::set_roomHF",
    "OrvexEngine.AudioReverbZone::get_roomLF",
    "OrvexEngine.AudioReverbZone::set_roomLF",
    "OrvexEngine.AudioReverbZone::get_decayTime",
    "OrvexEngine.AudioReverbZone::set_decayTime",
    "OrvexEngine.AudioReverbZone::get_decayHFRatio",
    "OrvexEngine.AudioReverbZone::set_decayHFRatio",
    "OrvexEngine.AudioReverbZone::get_reflections",
    "OrvexEngine.AudioReverbZone::set_reflections",
    "OrvexEngine.AudioReverbZone::get_reflectionsDelay",
    "OrvexEngine.AudioReverbZone::set_reflectionsDelay",
    "OrvexEngine.AudioReverbZone::get_reverb",
    "OrvexEngine.AudioReverbZone::set_reverb",
    "OrvexEngine.AudioReverbZone::get_reverbDelay",
    "OrvexEngine.AudioReverbZone::set_reverbDelay",
    "OrvexEngine.AudioReverbZone::get_HFReference",
    "OrvexEngine.AudioReverbZone::set_HFReference",
    "OrvexEngine.AudioReverbZone::get_LFReference",
    "OrvexEngine.AudioReverbZone::set_LFReference",
    "OrvexEngine.AudioReverbZone::get_roomRolloffFactor",
    "OrvexEngine.AudioReverbZone::set_roomRolloffFactor",
    "OrvexEngine.AudioReverbZone::get_diffusion",
    "OrvexEngine.AudioReverbZone::set_diffusion",
    "OrvexEngine.AudioReverbZone::get_density",
    "OrvexEngine.AudioReverbZone::set_density",
    "OrvexEngine.AudioLowPassFilter::get_cutoffFrequency",
    "OrvexEngine.AudioLowPassFilter::set_cutoffFrequency",
    "OrvexEngine.AudioLowPassFilter::get_lowpassResonaceQ",
    "OrvexEngine.AudioLowPassFilter::set_lowpassResonaceQ",
    "OrvexEngine.AudioHighPassFilter::get_cutoffFrequency",
    "OrvexEngine.AudioHighPassFilter::set_cutoffFrequency",
    "OrvexEngine.AudioHighPassFilter::get_highpassResonaceQ",
    "OrvexEngine.AudioHighPassFilter::set_highpassResonaceQ",
    "OrvexEngine.AudioDistortionFilter::get_distortionLevel",
    "OrvexEngine.AudioDistortionFilter::set_distortionLevel",
    "OrvexEngine.AudioEchoFilter::get_delay",
    "OrvexEngine.AudioEchoFilter::set_delay",
    "OrvexEngine.AudioEchoFilter::get_decayRatio",
    "OrvexEngine.AudioEchoFilter::set_decayRatio",
    "OrvexEngine.AudioEchoFilter::get_dryMix",
    "OrvexEngine.AudioEchoFilter::set_dryMix",
    "OrvexEngine.AudioEchoFilter::get_wetMix",
    "OrvexEngine.AudioEchoFilter::set_wetMix",
    "OrvexEngine.AudioChorusFilter::get_dryMix",
    "OrvexEngine.AudioChorusFilter::set_dryMix",
    "OrvexEngine.AudioChorusFilter::get_wetMix1",
    "OrvexEngine.AudioChorusFilter::set_wetMix1",
    "OrvexEngine.AudioChorusFilter::get_wetMix2",
    "OrvexEngine.AudioChorusFilter::set_wetMix2",
    "OrvexEngine.AudioChorusFilter::get_wetMix3",
    "OrvexEngine.AudioChorusFilter::set_wetMix3",
    "OrvexEngine.AudioChorusFilter::get_delay",
    "OrvexEngine.AudioChorusFilter::set_delay",
    "OrvexEngine.AudioChorusFilter::get_rate",
    "OrvexEngine.AudioChorusFilter::set_rate",
    "OrvexEngine.AudioChorusFilter::get_depth",
    "OrvexEngine.AudioChorusFilter::set_depth",
    "OrvexEngine.AudioChorusFilter::get_feedback",
    "OrvexEngine.AudioChorusFilter::set_feedback",
    "OrvexEngine.AudioReverbFilter::get_reverbPreset",
    "OrvexEngine.AudioReverbFilter::set_reverbPreset",
    "OrvexEngine.AudioReverbFilter::get_dryLevel",
    "OrvexEngine.AudioReverbFilter::set_dryLevel",
    "OrvexEngine.AudioReverbFilter::get_room",
    "OrvexEngine.AudioReverbFilter::set_room",
    "OrvexEngine.AudioReverbFilter::get_roomHF",
    "OrvexEngine.AudioReverbFilter::set_roomHF",
    "OrvexEngine.AudioReverbFilter::get_roomRolloff",
    "OrvexEngine.AudioReverbFilter::set_roomRolloff",
    "OrvexEngine.AudioReverbFilter::get_decayTime",
    "OrvexEngine.AudioReverbFilter::set_decayTime",
    "OrvexEngine.AudioReverbFilter::get_decayHFRatio",
    "OrvexEngine.AudioReverbFilter::set_decayHFRatio",
    "OrvexEngine.AudioReverbFilter::get_reflectionsLevel",
    "OrvexEngine.AudioReverbFilter::set_reflectionsLevel",
    "OrvexEngine.AudioReverbFilter::get_reflectionsDelay",
    "OrvexEngine.AudioReverbFilter::set_reflectionsDelay",
    "OrvexEngine.AudioReverbFilter::get_reverbLevel",
    "OrvexEngine.AudioReverbFilter::set_reverbLevel",
    "OrvexEngine.AudioReverbFilter::get_reverbDelay",
    "OrvexEngine.AudioReverbFilter::set_reverbDelay",
    "OrvexEngine.AudioReverbFilter::get_diffusion",
    "OrvexEngine.AudioReverbFilter::set_diffusion",
    "OrvexEngine.AudioReverbFilter::get_density",
    "OrvexEngine.AudioReverbFilter::set_density",
    "OrvexEngine.AudioReverbFilter::get_hfReference",
    "OrvexEngine.AudioReverbFilter::set_hfReference",
    "OrvexEngine.AudioReverbFilter::get_roomLF",
    "OrvexEngine.AudioReverbFilter::set_roomLF",
    "OrvexEngine.AudioReverbFilter::get_lFReference",
    "OrvexEngine.AudioReverbFilter::set_lFReference",
    nullptr,
};

// Same order as kNames, without the closing null. The elements are plain void pointers, so the
// compiler cannot notice a function placed beside the wrong name or one whose parameters differ
// from the script's declaration; such a slip shows up only when a script makes the call. Get and
// Set entries create their function from the template right here.
const void* const kFunctions[] = {
    ORVEX_BINDING(AudioSettings_get_driverCaps),
    ORVEX_BINDING(AudioSettings_get_speakerMode),
    ORVEX_BINDING(AudioSettings_set_speakerMode),
    ORVEX_BINDING(AudioSettings_get_outputSampleRate),
    ORVEX_BINDING(AudioSettings_set_outputSampleRate),
    ORVEX_BINDING(AudioSettings_SetDSPBufferSize),
    ORVEX_BINDING(AudioSettings_GetDSPBufferSize),
    ORVEX_BINDING(AudioClip_Construct_Internal),
    ORVEX_BINDING(AudioClip_Init_Internal),
    ORVEX_BINDING(Get<&AudioClip::GetLengthSeconds>),
    ORVEX_BINDING(Get<&AudioClip::GetSampleCount>),
    ORVEX_BINDING(Get<&AudioClip::GetChannelCount>),
    ORVEX_BINDING(Get<&AudioClip::GetFrequency>),
    ORVEX_BINDING(Get<&AudioClip::IsReadyToPlay>),
    ORVEX_BINDING(AudioClip_GetData),
    ORVEX_BINDING(AudioClip_SetData),
    ORVEX_BINDING(AudioListener_get_volume),
    ORVEX_BINDING(AudioListener_set_volume),
    ORVEX_BINDING(AudioListener_get_pause),
    ORVEX_BINDING(AudioListener_set_pause),
    ORVEX_BINDING(Get<&AudioListener::GetVelocityUpdateMode>),
    ORVEX_BINDING(Set<&AudioListener::SetVelocityUpdateMode>),
    ORVEX_BINDING(AudioListener_GetOutputDataHelper),
    ORVEX_BINDING(AudioListener_GetSpectrumDataHelper),
    ORVEX_BINDING(Get<&AudioSource::GetVolume>),
    ORVEX_BINDING(Set<&AudioSource::SetVolume>),
    ORVEX_BINDING(Get<&AudioSource::GetPitch>),
    ORVEX_BINDING(Set<&AudioSource::SetPitch>),
    ORVEX_BINDING(Get<&AudioSource::GetTime>),
    ORVEX_BINDING(Set<&AudioSource::SetTime>),
    ORVEX_BINDING(Get<&AudioSource::GetTimeSamples>),
    ORVEX_BINDING(Set<&AudioSource::SetTimeSamples>),
    ORVEX_BINDING(Get<&AudioSource::GetLoop>),
    ORVEX_BINDING(Set<&AudioSource::SetLoop>),
    ORVEX_BINDING(Get<&AudioSource::GetMute>),
    ORVEX_BINDING(Set<&AudioSource::SetMute>),
    ORVEX_BINDING(Get<&AudioSource::GetPriority>),
    ORVEX_BINDING(Set<&AudioSource::SetPriority>),
    ORVEX_BINDING(Get<&AudioSource::GetMinDistance>),
    ORVEX_BINDING(Set<&AudioSource::SetMinDistance>),
    ORVEX_BINDING(Get<&AudioSource::GetMaxDistance>),
    ORVEX_BINDING(Set<&AudioSource::SetMaxDistance>),
    ORVEX_BINDING(Get<&AudioSource::GetPan>),
    ORVEX_BINDING(Set<&AudioSource::SetPan>),
    ORVEX_BINDING(Get<&AudioSource::GetPanLevel>),
    ORVEX_BINDING(Set<&AudioSource::SetPanLevel>),
    ORVEX_BINDING(Get<&AudioSource::GetDopplerLevel>),
    ORVEX_BINDING(Set<&AudioSource::SetDopplerLevel>),
    ORVEX_BINDING(Get<&AudioSource::GetBypassEffects>),
    ORVEX_BINDING(Set<&AudioSource::SetBypassEffects>),
    ORVEX_BINDING(Get<&AudioSource::GetRolloffMode>),
    ORVEX_BINDING(Set<&AudioSource::SetRolloffMode>),
    ORVEX_BINDING(Get<&AudioSource::GetPlayOnAwake>),
    ORVEX_BINDING(Set<&AudioSource::SetPlayOnAwake>),
    ORVEX_BINDING(Get<&AudioSource::GetIgnoreListenerVolume>),
    ORVEX_BINDING(Set<&AudioSource::SetIgnoreListenerVolume>),
    ORVEX_BINDING(Get<&AudioSource::GetVelocityUpdateMode>),
    ORVEX_BINDING(Set<&AudioSource::SetVelocityUpdateMode>),
    ORVEX_BINDING(Get<&AudioSource::GetSpread>),
    ORVEX_BINDING(Set<&AudioSource::SetSpread>),
    ORVEX_BINDING(AudioSource_get_clip),
    ORVEX_BINDING(AudioSource_set_clip),
    ORVEX_BINDING(AudioSource_Play),
    ORVEX_BINDING(AudioSource_INTERNAL_CALL_Stop),
    ORVEX_BINDING(AudioSource_INTERNAL_CALL_Pause),
    ORVEX_BINDING(AudioSource_get_isPlaying),
    ORVEX_BINDING(AudioSource_PlayOneShot),
    ORVEX_BINDING(AudioSource_GetOutputDataHelper),
    ORVEX_BINDING(AudioSource_GetSpectrumDataHelper),
    ORVEX_BINDING(AudioSource_get_minVolume),
    ORVEX_BINDING(AudioSource_set_minVolume),
    ORVEX_BINDING(AudioSource_get_maxVolume),
    ORVEX_BINDING(AudioSource_set_maxVolume),
    ORVEX_BINDING(AudioSource_get_rolloffFactor),
    ORVEX_BINDING(AudioSource_set_rolloffFactor),
    ORVEX_BINDING(Get<&AudioReverbZone::GetMinDistance>),
    ORVEX_BINDING(Set<&AudioReverbZone::SetMinDistance>),
    ORVEX_BINDING(Get<&AudioReverbZone::GetMaxDistance>),
    ORVEX_BINDING(Set<&AudioReverbZone::SetMaxDistance>),
    ORVEX_BINDING(Get<&AudioReverbZone::GetReverbPreset>),
    ORVEX_BINDING(Set<&AudioReverbZone::SetReverbPreset>),
    ORVEX_BINDING(Get<&AudioReverbZone::GetRoom>),
    ORVEX_BINDING(Set<&AudioReverbZone::SetRoom>),
    ORVEX_BINDING(Get<&AudioReverbZone::GetRoomHF>),
    ORVEX_BINDING(Set<&AudioReverbZone::SetRoomHF>),
    ORVEX_BINDING(Get<&AudioReverbZone::GetRoomLF>),
    ORVEX_BINDING(Set<&AudioReverbZone::SetRoomLF>),
    ORVEX_BINDING(Get<&AudioReverbZone::GetDecayTime>),
    ORVEX_BINDING(Set<&AudioReverbZone::SetDecayTime>),
    ORVEX_BINDING(Get<&AudioReverbZone::GetDecayHFRatio>),
    ORVEX_BINDING(Set<&AudioReverbZone::SetDecayHFRatio>),
    ORVEX_BINDING(Get<&AudioReverbZone::GetReflections>),
    ORVEX_BINDING(Set<&AudioReverbZone::SetReflections>),
    ORVEX_BINDING(AudioReverbZone_get_reflectionsDelay),
    ORVEX_BINDING(AudioReverbZone_set_reflectionsDelay),
    ORVEX_BINDING(Get<&AudioReverbZone::GetReverbLevel>),
    ORVEX_BINDING(Set<&AudioReverbZone::SetReverbLevel>),
    ORVEX_BINDING(AudioReverbZone_get_reverbDelay),
    ORVEX_BINDING(Set<&AudioReverbZone::SetReverbDelay>),
    ORVEX_BINDING(Get<&AudioReverbZone::GetHFReference>),
    ORVEX_BINDING(Set<&AudioReverbZone::SetHFReference>),
    ORVEX_BINDING(Get<&AudioReverbZone::GetLFReference>),
    ORVEX_BINDING(Set<&AudioReverbZone::SetLFReference>),
    ORVEX_BINDING(Get<&AudioReverbZone::GetRoomRolloffFactor>),
    ORVEX_BINDING(Set<&AudioReverbZone::SetRoomRolloffFactor>),
    ORVEX_BINDING(Get<&AudioReverbZone::GetDiffusion>),
    ORVEX_BINDING(Set<&AudioReverbZone::SetDiffusion>),
    ORVEX_BINDING(Get<&AudioReverbZone::GetDensity>),
    ORVEX_BINDING(Set<&AudioReverbZone::SetDensity>),
    ORVEX_BINDING(Get<&AudioLowPassFilter::GetCutoffFrequency>),
    ORVEX_BINDING(Set<&AudioLowPassFilter::SetCutoffFrequency>),
    ORVEX_BINDING(Get<&AudioLowPassFilter::GetLowpassResonanceQ>),
    ORVEX_BINDING(Set<&AudioLowPassFilter::SetLowpassResonanceQ>),
    ORVEX_BINDING(Get<&AudioHighPassFilter::GetCutoffFrequency>),
    ORVEX_BINDING(Set<&AudioHighPassFilter::SetCutoffFrequency>),
    ORVEX_BINDING(Get<&AudioHighPassFilter::GetHighpassResonanceQ>),
    ORVEX_BINDING(Set<&AudioHighPassFilter::SetHighpassResonanceQ>),
    ORVEX_BINDING(Get<&AudioDistortionFilter::GetDistortionLevel>),
    ORVEX_BINDING(Set<&AudioDistortionFilter::SetDistortionLevel>),
    ORVEX_BINDING(AudioEchoFilter_get_delay),
    ORVEX_BINDING(AudioEchoFilter_set_delay),
    ORVEX_BINDING(Get<&AudioEchoFilter::GetDecayRatio>),
    ORVEX_BINDING(Set<&AudioEchoFilter::SetDecayRatio>),
    ORVEX_BINDING(Get<&AudioEchoFilter::GetDryMix>),
    ORVEX_BINDING(Set<&AudioEchoFilter::SetDryMix>),
    ORVEX_BINDING(Get<&AudioEchoFilter::GetWetMix>),
    ORVEX_BINDING(Set<&AudioEchoFilter::SetWetMix>),
    ORVEX_BINDING(Get<&AudioChorusFilter::GetDryMix>),
    ORVEX_BINDING(Set<&AudioChorusFilter::SetDryMix>),
    ORVEX_BINDING(Get<&AudioChorusFilter::GetWetMix1>),
    ORVEX_BINDING(Set<&AudioChorusFilter::SetWetMix1>),
    ORVEX_BINDING(Get<&AudioChorusFilter::GetWetMix2>),
    ORVEX_BINDING(Set<&AudioChorusFilter::SetWetMix2>),
    ORVEX_BINDING(Get<&AudioChorusFilter::GetWetMix3>),
    ORVEX_BINDING(Set<&AudioChorusFilter::SetWetMix3>),
    ORVEX_BINDING(Get<&AudioChorusFilter::GetDelay>),
    ORVEX_BINDING(Set<&AudioChorusFilter::SetDelay>),
    ORVEX_BINDING(Get<&AudioChorusFilter::GetRate>),
    ORVEX_BINDING(Set<&AudioChorusFilter::SetRate>),
    ORVEX_BINDING(Get<&AudioChorusFilter::GetDepth>),
    ORVEX_BINDING(Set<&AudioChorusFilter::SetDepth>),
    ORVEX_BINDING(Get<&AudioChorusFilter::GetFeedBack>),
    ORVEX_BINDING(Set<&AudioChorusFilter::SetFeedBack>),
    ORVEX_BINDING(Get<&AudioReverbFilter::GetReverbPreset>),
    ORVEX_BINDING(Set<&AudioReverbFilter::SetReverbPreset>),
    ORVEX_BINDING(Get<&AudioReverbFilter::GetDryLevel>),
    ORVEX_BINDING(Set<&AudioReverbFilter::SetDryLevel>),
    ORVEX_BINDING(Get<&AudioReverbFilter::GetRoom>),
    ORVEX_BINDING(Set<&AudioReverbFilter::SetRoom>),
    ORVEX_BINDING(Get<&AudioReverbFilter::GetRoomHF>),
    ORVEX_BINDING(Set<&AudioReverbFilter::SetRoomHF>),
    ORVEX_BINDING(Get<&AudioReverbFilter::GetRoomRolloff>),
    ORVEX_BINDING(Set<&AudioReverbFilter::SetRoomRolloff>),
    ORVEX_BINDING(Get<&AudioReverbFilter::GetDecayTime>),
    ORVEX_BINDING(Set<&AudioReverbFilter::SetDecayTime>),
    ORVEX_BINDING(Get<&AudioReverbFilter::GetDecayHFRatio>),
    ORVEX_BINDING(Set<&AudioReverbFilter::SetDecayHFRatio>),
    ORVEX_BINDING(Get<&AudioReverbFilter::GetReflectionsLevel>),
    ORVEX_BINDING(Set<&AudioReverbFilter::SetReflectionsLevel>),
    ORVEX_BINDING(Get<&AudioReverbFilter::GetReflectionsDelay>),
    ORVEX_BINDING(Set<&AudioReverbFilter::SetReflectionsDelay>),
    ORVEX_BINDING(Get<&AudioReverbFilter::GetReverbLevel>),
    ORVEX_BINDING(Set<&AudioReverbFilter::SetReverbLevel>),
    ORVEX_BINDING(Get<&AudioReverbFilter::GetReverbDelay>),
    ORVEX_BINDING(Set<&AudioReverbFilter::SetReverbDelay>),
    ORVEX_BINDING(Get<&AudioReverbFilter::GetDiffusion>),
    ORVEX_BINDING(Set<&AudioReverbFilter::SetDiffusion>),
    ORVEX_BINDING(Get<&AudioReverbFilter::GetDensity>),
    ORVEX_BINDING(Set<&AudioReverbFilter::SetDensity>),
    ORVEX_BINDING(Get<&AudioReverbFilter::GetHFReference>),
    ORVEX_BINDING(Set<&AudioReverbFilter::SetHFReference>),
    ORVEX_BINDING(Get<&AudioReverbFilter::GetRoomLF>),
    ORVEX_BINDING(Set<&AudioReverbFilter::SetRoomLF>),
    ORVEX_BINDING(Get<&AudioReverbFilter::GetLFReference>),
    ORVEX_BINDING(Set<&AudioReverbFilter::SetLFReference>),
};

}  // namespace

// Joins the two tables into one unit named BaseClassAudioBindings. The tables and functions sit in
// an unnamed namespace and cannot be named from other units, so this line, placed outside it, is
// their way out.
ORVEX_BINDING_UNIT(BaseClassAudioBindings, "BaseClass", kNames, kFunctions)
