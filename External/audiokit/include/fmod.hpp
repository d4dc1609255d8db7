#pragma once

// The audio kit: a float mixer of sounds on channels, channels in a tree of channel groups,
// a DSP chain per group, mixed in blocks on a sample-exact DSP clock. Every call answers a
// result code (fmod_errors.h gives its text).

#include <cstddef>

typedef int FMOD_RESULT;
enum : int {
    FMOD_OK = 0,
    FMOD_ERR_ALREADYLOCKED = 1,
    FMOD_ERR_BADCOMMAND = 2,
    FMOD_ERR_CHANNEL_ALLOC = 10,
    FMOD_ERR_CHANNEL_STOLEN = 11,
    FMOD_ERR_DSP_CONNECTION = 14,
    FMOD_ERR_DSP_FORMAT = 15,
    FMOD_ERR_DSP_NOTFOUND = 16,
    FMOD_ERR_FILE_BAD = 19,
    FMOD_ERR_FILE_COULDNOTSEEK = 20,
    FMOD_ERR_FILE_EOF = 22,
    FMOD_ERR_FILE_NOTFOUND = 23,
    FMOD_ERR_FORMAT = 25,
    FMOD_ERR_INITIALIZATION = 31,
    FMOD_ERR_INITIALIZED = 32,
    FMOD_ERR_INTERNAL = 33,
    FMOD_ERR_INVALID_FLOAT = 35,
    FMOD_ERR_INVALID_HANDLE = 36,
    FMOD_ERR_INVALID_PARAM = 37,
    FMOD_ERR_INVALID_POSITION = 38,
    FMOD_ERR_INVALID_SPEAKER = 39,
    FMOD_ERR_MEMORY = 43,
    FMOD_ERR_NEEDS3D = 47,
    FMOD_ERR_NOTREADY = 54,
    FMOD_ERR_OUTPUT_DRIVERCALL = 57,
    FMOD_ERR_OUTPUT_ENUMERATION = 58,
    FMOD_ERR_OUTPUT_FORMAT = 59,
    FMOD_ERR_OUTPUT_INIT = 60,
    FMOD_ERR_TOOMANYCHANNELS = 77,
    FMOD_ERR_UNIMPLEMENTED = 78,
    FMOD_ERR_UNINITIALIZED = 79,
    FMOD_ERR_UNSUPPORTED = 80,
    FMOD_RESULT_COUNT = 96,
};

typedef unsigned int FMOD_MODE;
enum : unsigned int {
    FMOD_DEFAULT = 0x00000000,
    FMOD_LOOP_OFF = 0x00000001,
    FMOD_LOOP_NORMAL = 0x00000002,
    FMOD_LOOP_BIDI = 0x00000004,
    FMOD_2D = 0x00000008,
    FMOD_3D = 0x00000010,
    FMOD_HARDWARE = 0x00000020,
    FMOD_SOFTWARE = 0x00000040,
    FMOD_CREATESTREAM = 0x00000080,
    FMOD_CREATESAMPLE = 0x00000100,
    FMOD_CREATECOMPRESSEDSAMPLE = 0x00000200,
    FMOD_OPENUSER = 0x00000400,
    FMOD_OPENMEMORY = 0x00000800,
    FMOD_OPENRAW = 0x00001000,
    FMOD_OPENONLY = 0x00002000,
    FMOD_ACCURATETIME = 0x00004000,
    FMOD_MPEGSEARCH = 0x00008000,
    FMOD_NONBLOCKING = 0x00010000,
    FMOD_UNIQUE = 0x00020000,
    FMOD_3D_HEADRELATIVE = 0x00040000,
    FMOD_3D_WORLDRELATIVE = 0x00080000,
    FMOD_3D_LOGROLLOFF = 0x00100000,
    FMOD_3D_LINEARROLLOFF = 0x00200000,
    FMOD_3D_CUSTOMROLLOFF = 0x04000000,
    FMOD_OPENMEMORY_POINT = 0x10000000,
};

typedef int FMOD_OUTPUTTYPE;
enum : int {
    // The sound device when there is one, else no sound.
    FMOD_OUTPUTTYPE_AUTODETECT = 0,
    FMOD_OUTPUTTYPE_UNKNOWN = 1,
    // Mixed in real time by the mixer thread and dropped.
    FMOD_OUTPUTTYPE_NOSOUND = 2,
    // Mixed in real time by the mixer thread into a WAV file.
    FMOD_OUTPUTTYPE_WAVWRITER = 3,
    // Mixed only when pulled (System::update or System::mixBlocks), dropped.
    FMOD_OUTPUTTYPE_NOSOUND_NRT = 4,
    // Mixed only when pulled, into a WAV file.
    FMOD_OUTPUTTYPE_WAVWRITER_NRT = 5,
    // The sound device, fed by the mixer thread.
    FMOD_OUTPUTTYPE_OPENAL = 6,
};

typedef int FMOD_SPEAKERMODE;
enum : int {
    FMOD_SPEAKERMODE_RAW = 0,
    FMOD_SPEAKERMODE_MONO = 1,
    FMOD_SPEAKERMODE_STEREO = 2,
    FMOD_SPEAKERMODE_QUAD = 3,
    FMOD_SPEAKERMODE_SURROUND = 4,
    FMOD_SPEAKERMODE_5POINT1 = 5,
    FMOD_SPEAKERMODE_7POINT1 = 6,
    // Surround encoded into two channels, whatever the device has.
    FMOD_SPEAKERMODE_SRS5_1_MATRIX = 7,
    FMOD_SPEAKERMODE_MYEARS = 8,
    FMOD_SPEAKERMODE_MAX = 9,
};

typedef int FMOD_SOUND_FORMAT;
enum : int {
    FMOD_SOUND_FORMAT_NONE = 0,
    FMOD_SOUND_FORMAT_PCM8 = 1,
    FMOD_SOUND_FORMAT_PCM16 = 2,
    FMOD_SOUND_FORMAT_PCM24 = 3,
    FMOD_SOUND_FORMAT_PCM32 = 4,
    FMOD_SOUND_FORMAT_PCMFLOAT = 5,
};

typedef int FMOD_SOUND_TYPE;
enum : int {
    FMOD_SOUND_TYPE_UNKNOWN = 0,
    FMOD_SOUND_TYPE_AIFF = 1,
    FMOD_SOUND_TYPE_FLAC = 6,
    FMOD_SOUND_TYPE_IT = 9,
    FMOD_SOUND_TYPE_MOD = 11,
    FMOD_SOUND_TYPE_MPEG = 12,
    FMOD_SOUND_TYPE_OGGVORBIS = 13,
    FMOD_SOUND_TYPE_RAW = 15,
    FMOD_SOUND_TYPE_S3M = 16,
    FMOD_SOUND_TYPE_USER = 18,
    FMOD_SOUND_TYPE_WAV = 19,
    FMOD_SOUND_TYPE_XM = 20,
};

typedef int FMOD_DSP_RESAMPLER;
enum : int {
    FMOD_DSP_RESAMPLER_NOINTERP = 0,
    FMOD_DSP_RESAMPLER_LINEAR = 1,
    FMOD_DSP_RESAMPLER_CUBIC = 2,
    FMOD_DSP_RESAMPLER_SPLINE = 3,
};

typedef unsigned int FMOD_CAPS;
enum : unsigned int {
    FMOD_CAPS_NONE = 0x00000000,
    FMOD_CAPS_HARDWARE = 0x00000001,
    FMOD_CAPS_HARDWARE_EMULATED = 0x00000002,
    FMOD_CAPS_OUTPUT_MULTICHANNEL = 0x00000004,
    FMOD_CAPS_OUTPUT_FORMAT_PCM16 = 0x00000010,
    FMOD_CAPS_OUTPUT_FORMAT_PCMFLOAT = 0x00000080,
};

typedef unsigned int FMOD_INITFLAGS;
enum : unsigned int {
    FMOD_INIT_NORMAL = 0x00000000,
};

typedef unsigned int FMOD_DEBUGLEVEL;
enum : unsigned int {
    FMOD_DEBUG_LEVEL_NONE = 0x00000000,
    FMOD_DEBUG_LEVEL_LOG = 0x00000001,
    FMOD_DEBUG_LEVEL_ERROR = 0x00000002,
    FMOD_DEBUG_LEVEL_WARNING = 0x00000004,
};

typedef unsigned int FMOD_TIMEUNIT;
enum : unsigned int {
    FMOD_TIMEUNIT_MS = 0x00000001,
    FMOD_TIMEUNIT_PCM = 0x00000002,
    FMOD_TIMEUNIT_PCMBYTES = 0x00000004,
    FMOD_TIMEUNIT_RAWBYTES = 0x00000008,
};

typedef int FMOD_CHANNELINDEX;
enum : int {
    FMOD_CHANNEL_FREE = -1,
    FMOD_CHANNEL_REUSE = -2,
};

typedef int FMOD_DELAYTYPE;
enum : int {
    FMOD_DELAYTYPE_END_MS = 0,
    FMOD_DELAYTYPE_DSPCLOCK_START = 1,
    FMOD_DELAYTYPE_DSPCLOCK_END = 2,
    FMOD_DELAYTYPE_DSPCLOCK_PAUSE = 3,
};

typedef int FMOD_SYSTEM_CALLBACKTYPE;
enum : int {
    FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED = 0,
    FMOD_SYSTEM_CALLBACKTYPE_DEVICELOST = 1,
    FMOD_SYSTEM_CALLBACKTYPE_MEMORYALLOCATIONFAILED = 2,
    FMOD_SYSTEM_CALLBACKTYPE_THREADCREATED = 3,
    FMOD_SYSTEM_CALLBACKTYPE_BADDSPCONNECTION = 4,
    FMOD_SYSTEM_CALLBACKTYPE_BADDSPLEVEL = 5,
};

struct FMOD_VECTOR {
    float x;
    float y;
    float z;
};

typedef int FMOD_DSP_FFT_WINDOW;
enum : int {
    FMOD_DSP_FFT_WINDOW_RECT = 0,
    FMOD_DSP_FFT_WINDOW_TRIANGLE = 1,
    FMOD_DSP_FFT_WINDOW_HAMMING = 2,
    FMOD_DSP_FFT_WINDOW_HANNING = 3,
    FMOD_DSP_FFT_WINDOW_BLACKMAN = 4,
    FMOD_DSP_FFT_WINDOW_BLACKMANHARRIS = 5,
};

typedef struct FMOD_SYSTEM FMOD_SYSTEM;
typedef struct FMOD_SOUND FMOD_SOUND;
typedef struct FMOD_CHANNEL FMOD_CHANNEL;
typedef struct FMOD_DSP FMOD_DSP;

typedef FMOD_RESULT (*FMOD_SYSTEM_CALLBACK)(FMOD_SYSTEM* system, FMOD_SYSTEM_CALLBACKTYPE type,
                                             void* commanddata1, void* commanddata2);
typedef float (*FMOD_3D_ROLLOFFCALLBACK)(FMOD_CHANNEL* channel, float distance);
typedef FMOD_RESULT (*FMOD_SOUND_PCMREADCALLBACK)(FMOD_SOUND* sound, void* data, unsigned int datalen);
typedef FMOD_RESULT (*FMOD_SOUND_PCMSETPOSCALLBACK)(FMOD_SOUND* sound, int subsound, unsigned int position,
                                                    FMOD_TIMEUNIT postype);
typedef FMOD_RESULT (*FMOD_SOUND_NONBLOCKCALLBACK)(FMOD_SOUND* sound, FMOD_RESULT result);
typedef FMOD_RESULT (*FMOD_FILE_OPENCALLBACK)(const char* name, int unicode, unsigned int* filesize, void** handle,
                                              void** userdata);
typedef FMOD_RESULT (*FMOD_FILE_CLOSECALLBACK)(void* handle, void* userdata);
typedef FMOD_RESULT (*FMOD_FILE_READCALLBACK)(void* handle, void* buffer, unsigned int sizebytes,
                                              unsigned int* bytesread, void* userdata);
typedef FMOD_RESULT (*FMOD_FILE_SEEKCALLBACK)(void* handle, unsigned int pos, void* userdata);

// Extended creation info: the fields a caller does not use stay zero.
struct FMOD_CREATESOUNDEXINFO {
    int cbsize;
    unsigned int length;
    unsigned int fileoffset;
    int numchannels;
    int defaultfrequency;
    FMOD_SOUND_FORMAT format;
    unsigned int decodebuffersize;
    int initialsubsound;
    int numsubsounds;
    int* inclusionlist;
    int inclusionlistnum;
    FMOD_SOUND_PCMREADCALLBACK pcmreadcallback;
    FMOD_SOUND_PCMSETPOSCALLBACK pcmsetposcallback;
    FMOD_SOUND_NONBLOCKCALLBACK nonblockcallback;
    const char* dlsname;
    const char* encryptionkey;
    int maxpolyphony;
    void* userdata;
    FMOD_SOUND_TYPE suggestedsoundtype;
    FMOD_FILE_OPENCALLBACK useropen;
    FMOD_FILE_CLOSECALLBACK userclose;
    FMOD_FILE_READCALLBACK userread;
    FMOD_FILE_SEEKCALLBACK userseek;
    unsigned int speakermap;
    void* initialsoundgroup;
    unsigned int initialseekposition;
    FMOD_TIMEUNIT initialseekpostype;
    int ignoresetfilesystem;
    int cddaforceaspi;
    unsigned int audioqueuepolicy;
    unsigned int minmidigranularity;
    int nonblockthreadid;
};

// Built-in DSP types (System::createDSPByType) and their parameter indices.
typedef int FMOD_DSP_TYPE;
enum : int {
    FMOD_DSP_TYPE_UNKNOWN = 0,
    FMOD_DSP_TYPE_MIXER = 1,
    FMOD_DSP_TYPE_OSCILLATOR = 2,
    FMOD_DSP_TYPE_LOWPASS = 3,
    FMOD_DSP_TYPE_ITLOWPASS = 4,
    FMOD_DSP_TYPE_HIGHPASS = 5,
    FMOD_DSP_TYPE_ECHO = 6,
    FMOD_DSP_TYPE_FLANGE = 7,
    FMOD_DSP_TYPE_DISTORTION = 8,
    FMOD_DSP_TYPE_NORMALIZE = 9,
    FMOD_DSP_TYPE_PARAMEQ = 10,
    FMOD_DSP_TYPE_PITCHSHIFT = 11,
    FMOD_DSP_TYPE_CHORUS = 12,
    FMOD_DSP_TYPE_SFXREVERB = 17,
};
// Low-pass and high-pass: 0 cutoff (Hz, 10 to 22000), 1 resonance (Q, 1 to 10).
// Echo: 0 delay (ms, 10 to 5000), 1 decay ratio of each repeat, 2 unused, 3 dry, 4 wet.
// Distortion: 0 level (0 to 1).
// Chorus: 0 dry, 1-3 wet of the three taps, 4 delay (ms), 5 rate (Hz), 6 depth, 7 feedback.
// SFX reverb: 0 dry (mB), 1 room, 2 room HF, 3 decay time (s), 4 decay HF ratio,
// 5 reflections, 6 reflections delay (s), 7 reverb, 8 reverb delay (s), 9 diffusion (%),
// 10 density (%), 11 HF reference (Hz), 12 room LF, 13 LF reference (Hz).

struct FMOD_DSP_STATE;
typedef FMOD_RESULT (*FMOD_DSP_CREATECALLBACK)(FMOD_DSP_STATE* state);
typedef FMOD_RESULT (*FMOD_DSP_RELEASECALLBACK)(FMOD_DSP_STATE* state);
typedef FMOD_RESULT (*FMOD_DSP_RESETCALLBACK)(FMOD_DSP_STATE* state);
// in and out hold length frames of inchannels and outchannels interleaved floats.
typedef FMOD_RESULT (*FMOD_DSP_READCALLBACK)(FMOD_DSP_STATE* state, float* inbuffer, float* outbuffer,
                                             unsigned int length, int inchannels, int outchannels);

struct FMOD_DSP_DESCRIPTION {
    char name[32];
    unsigned int version;
    int channels;
    FMOD_DSP_CREATECALLBACK create;
    FMOD_DSP_RELEASECALLBACK release;
    FMOD_DSP_RESETCALLBACK reset;
    FMOD_DSP_READCALLBACK read;
    void* setposition;
    int numparameters;
    void* paramdesc;
    void* setparameter;
    void* getparameter;
    void* config;
    int configwidth;
    int configheight;
    void* userdata;
};

struct FMOD_DSP_STATE {
    FMOD_DSP* instance;
    void* plugindata;
    unsigned short speakermask;
};

// Environmental reverb; used by reverb zones and the reverb filter.
struct FMOD_REVERB_PROPERTIES {
    int Instance;
    int Environment;
    float EnvSize;
    float EnvDiffusion;
    int Room;
    int RoomHF;
    int RoomLF;
    float DecayTime;
    float DecayHFRatio;
    float DecayLFRatio;
    int Reflections;
    float ReflectionsDelay;
    int Reverb;
    float ReverbDelay;
    float ModulationTime;
    float ModulationDepth;
    float HFReference;
    float LFReference;
    float Diffusion;
    float Density;
    unsigned int Flags;
};

FMOD_RESULT FMOD_Debug_SetLevel(FMOD_DEBUGLEVEL level);

namespace FMOD {

class System;
class Sound;
class Channel;
class ChannelGroup;
class DSP;
class Reverb;
class SystemImpl;
class SoundImpl;
class ChannelGroupImpl;
class DSPImpl;
class ReverbImpl;

FMOD_RESULT System_Create(System** system);

class System {
public:
    FMOD_RESULT release();

    FMOD_RESULT setOutput(FMOD_OUTPUTTYPE output);
    FMOD_RESULT getOutput(FMOD_OUTPUTTYPE* output);
    FMOD_RESULT getNumDrivers(int* numdrivers);
    FMOD_RESULT getDriverInfo(int id, char* name, int namelen, void* guid);
    FMOD_RESULT getDriverCaps(int id, FMOD_CAPS* caps, int* controlpaneloutputrate,
                              FMOD_SPEAKERMODE* controlpanelspeakermode);
    FMOD_RESULT setDriver(int driver);
    FMOD_RESULT getDriver(int* driver);
    FMOD_RESULT setSoftwareFormat(int samplerate, FMOD_SOUND_FORMAT format, int numoutputchannels,
                                  int maxinputchannels, FMOD_DSP_RESAMPLER resamplemethod);
    FMOD_RESULT getSoftwareFormat(int* samplerate, FMOD_SOUND_FORMAT* format, int* numoutputchannels,
                                  int* maxinputchannels, FMOD_DSP_RESAMPLER* resamplemethod, int* bits);
    FMOD_RESULT setDSPBufferSize(unsigned int bufferlength, int numbuffers);
    FMOD_RESULT getDSPBufferSize(unsigned int* bufferlength, int* numbuffers);
    FMOD_RESULT setStreamBufferSize(unsigned int filebuffersize, FMOD_TIMEUNIT filebuffersizetype);
    FMOD_RESULT getStreamBufferSize(unsigned int* filebuffersize, FMOD_TIMEUNIT* filebuffersizetype);
    FMOD_RESULT setSpeakerMode(FMOD_SPEAKERMODE speakermode);
    FMOD_RESULT getSpeakerMode(FMOD_SPEAKERMODE* speakermode);
    FMOD_RESULT setCallback(FMOD_SYSTEM_CALLBACK callback);
    // The WAV output's file; before init.
    FMOD_RESULT setOutputFileName(const char* path);

    FMOD_RESULT init(int maxchannels, FMOD_INITFLAGS flags, void* extradriverdata);
    FMOD_RESULT close();
    FMOD_RESULT update();

    FMOD_RESULT set3DSettings(float dopplerscale, float distancefactor, float rolloffscale);
    FMOD_RESULT get3DSettings(float* dopplerscale, float* distancefactor, float* rolloffscale);
    FMOD_RESULT set3DRolloffCallback(FMOD_3D_ROLLOFFCALLBACK callback);
    FMOD_RESULT set3DListenerAttributes(int listener, const FMOD_VECTOR* pos, const FMOD_VECTOR* vel,
                                        const FMOD_VECTOR* forward, const FMOD_VECTOR* up);
    FMOD_RESULT get3DListenerAttributes(int listener, FMOD_VECTOR* pos, FMOD_VECTOR* vel, FMOD_VECTOR* forward,
                                        FMOD_VECTOR* up);

    FMOD_RESULT createSound(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                            Sound** sound);
    FMOD_RESULT createDSP(FMOD_DSP_DESCRIPTION* description, DSP** dsp);
    FMOD_RESULT createDSPByType(FMOD_DSP_TYPE type, DSP** dsp);
    // A 3D reverb; the active ones are heard at the listener, each weighed by the listener's
    // distance (whole inside its minimum distance, none beyond its maximum).
    FMOD_RESULT createReverb(Reverb** reverb);
    // Plays a DSP as a channel's sound: its read callback fills each block from silence; the
    // channel is placed, attenuated and grouped as any other. While it plays, the DSP acts
    // in no group's chain.
    FMOD_RESULT playDSP(FMOD_CHANNELINDEX channelid, DSP* dsp, bool paused, Channel** channel);
    FMOD_RESULT createChannelGroup(const char* name, ChannelGroup** channelgroup);
    FMOD_RESULT playSound(FMOD_CHANNELINDEX channelid, Sound* sound, bool paused, Channel** channel);
    FMOD_RESULT getChannel(int channelid, Channel** channel);
    FMOD_RESULT getMasterChannelGroup(ChannelGroup** channelgroup);
    FMOD_RESULT getChannelsPlaying(int* channels);

    FMOD_RESULT getDSPClock(unsigned int* hi, unsigned int* lo);
    FMOD_RESULT lockDSP();
    FMOD_RESULT unlockDSP();

    // The TV port: a non-zero argument suspends the output, 0 resumes it.
    FMOD_RESULT setOutputSuspended(int suspend);
    // The last argument of setOutputSuspended (0 while never suspended).
    FMOD_RESULT getOutputSuspended(int* suspend);
    // Pulled outputs only: mixes count blocks of the DSP buffer length into out (count x
    // length x output channels interleaved floats; null drops them).
    FMOD_RESULT mixBlocks(int count, float* out);

    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);

private:
    friend class SystemImpl;
    System() = default;
    ~System() = default;
};

class Sound {
public:
    FMOD_RESULT release();
    FMOD_RESULT getSystemObject(System** system);
    FMOD_RESULT setMode(FMOD_MODE mode);
    FMOD_RESULT getMode(FMOD_MODE* mode);
    FMOD_RESULT getLength(unsigned int* length, FMOD_TIMEUNIT lengthtype);
    FMOD_RESULT getFormat(FMOD_SOUND_TYPE* type, FMOD_SOUND_FORMAT* format, int* channels, int* bits);
    FMOD_RESULT setDefaults(float frequency, float volume, float pan, int priority);
    FMOD_RESULT getDefaults(float* frequency, float* volume, float* pan, int* priority);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);
    // The sample data in the sound's own format from a byte offset; a range past the end
    // wraps to the start in the second part. Unlock writes what was changed back.
    FMOD_RESULT lock(unsigned int offset, unsigned int length, void** ptr1, void** ptr2, unsigned int* len1,
                     unsigned int* len2);
    FMOD_RESULT unlock(void* ptr1, void* ptr2, unsigned int len1, unsigned int len2);
    // Bytes the kit holds for the sound; the bits choose nothing here.
    FMOD_RESULT getMemoryInfo(unsigned int memorybits, unsigned int event_memorybits, unsigned int* memoryused,
                              void* memoryused_details);

private:
    friend class SoundImpl;
    Sound() = default;
    ~Sound() = default;
};

// A handle of one playback: calls on a channel whose playback ended answer
// FMOD_ERR_INVALID_HANDLE.
class Channel {
public:
    FMOD_RESULT getSystemObject(System** system);
    FMOD_RESULT stop();
    FMOD_RESULT setPaused(bool paused);
    FMOD_RESULT getPaused(bool* paused);
    FMOD_RESULT setVolume(float volume);
    FMOD_RESULT getVolume(float* volume);
    FMOD_RESULT setFrequency(float frequency);
    FMOD_RESULT getFrequency(float* frequency);
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT getMute(bool* mute);
    FMOD_RESULT setPriority(int priority);
    FMOD_RESULT getPriority(int* priority);
    FMOD_RESULT setPosition(unsigned int position, FMOD_TIMEUNIT postype);
    FMOD_RESULT getPosition(unsigned int* position, FMOD_TIMEUNIT postype);
    FMOD_RESULT setDelay(FMOD_DELAYTYPE delaytype, unsigned int delayhi, unsigned int delaylo);
    FMOD_RESULT getDelay(FMOD_DELAYTYPE delaytype, unsigned int* delayhi, unsigned int* delaylo);
    FMOD_RESULT setChannelGroup(ChannelGroup* channelgroup);
    FMOD_RESULT getChannelGroup(ChannelGroup** channelgroup);
    FMOD_RESULT getCurrentSound(Sound** sound);
    FMOD_RESULT isPlaying(bool* isplaying);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);
    // Loop and dimension bits, as Sound::setMode.
    FMOD_RESULT setMode(FMOD_MODE mode);
    FMOD_RESULT getMode(FMOD_MODE* mode);
    // -1 left, 0 centre, 1 right.
    FMOD_RESULT setPan(float pan);
    FMOD_RESULT getPan(float* pan);

    // 3D: a channel of a 3D sound is attenuated by distance (inverse, linear or through the
    // roll-off callback once per block), by its cone, panned by its direction and pitched
    // by doppler.
    FMOD_RESULT set3DAttributes(const FMOD_VECTOR* pos, const FMOD_VECTOR* vel);
    FMOD_RESULT get3DAttributes(FMOD_VECTOR* pos, FMOD_VECTOR* vel);
    FMOD_RESULT set3DMinMaxDistance(float mindistance, float maxdistance);
    FMOD_RESULT get3DMinMaxDistance(float* mindistance, float* maxdistance);
    FMOD_RESULT set3DConeSettings(float insideconeangle, float outsideconeangle, float outsidevolume);
    FMOD_RESULT get3DConeSettings(float* insideconeangle, float* outsideconeangle, float* outsidevolume);
    FMOD_RESULT set3DConeOrientation(FMOD_VECTOR* orientation);
    FMOD_RESULT set3DDopplerLevel(float level);
    FMOD_RESULT get3DDopplerLevel(float* level);
    // 0 pans as 2D, 1 fully by direction.
    FMOD_RESULT set3DPanLevel(float level);
    FMOD_RESULT get3DPanLevel(float* level);
    // Degrees, 0 to 360: how far the sound spreads over the speakers.
    FMOD_RESULT set3DSpread(float angle);
    FMOD_RESULT get3DSpread(float* angle);
    // The gain of distance, cone and volume applied in the last block.
    FMOD_RESULT getAudibility(float* audibility);

private:
    Channel() = delete;
};

class ChannelGroup {
public:
    FMOD_RESULT release();
    FMOD_RESULT getSystemObject(System** system);
    FMOD_RESULT setVolume(float volume);
    FMOD_RESULT getVolume(float* volume);
    FMOD_RESULT setPaused(bool paused);
    FMOD_RESULT getPaused(bool* paused);
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT getMute(bool* mute);
    FMOD_RESULT stop();
    FMOD_RESULT addGroup(ChannelGroup* group);
    FMOD_RESULT getParentGroup(ChannelGroup** group);
    FMOD_RESULT getNumGroups(int* numgroups);
    FMOD_RESULT getNumChannels(int* numchannels);
    // Appends the DSP to the group's chain (the last added acts last); connection is unused.
    FMOD_RESULT addDSP(DSP* dsp, void** connection);
    FMOD_RESULT getName(char* name, int namelen);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);
    // The group's latest output: numvalues samples of one channel, the newest last.
    FMOD_RESULT getWaveData(float* wavearray, int numvalues, int channeloffset);
    // Magnitudes of numvalues bands (a power of two, 64 to 8192) from 0 to half the rate,
    // over the latest 2 x numvalues samples of one channel.
    FMOD_RESULT getSpectrum(float* spectrumarray, int numvalues, int channeloffset, FMOD_DSP_FFT_WINDOW windowtype);

private:
    friend class ChannelGroupImpl;
    ChannelGroup() = default;
    ~ChannelGroup() = default;
};

class DSP {
public:
    FMOD_RESULT release();
    FMOD_RESULT getSystemObject(System** system);
    // Takes the DSP out of the chain it sits in.
    FMOD_RESULT remove();
    FMOD_RESULT setBypass(bool bypass);
    FMOD_RESULT getBypass(bool* bypass);
    FMOD_RESULT setActive(bool active);
    FMOD_RESULT getActive(bool* active);
    // Built-in DSPs only: the value is kept as given; processing limits it to what works.
    FMOD_RESULT setParameter(int index, float value);
    FMOD_RESULT getParameter(int index, float* value, char* valuestr, int valuestrlen);
    FMOD_RESULT getNumParameters(int* numparams);
    FMOD_RESULT getType(FMOD_DSP_TYPE* type);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);

private:
    friend class DSPImpl;
    DSP() = default;
    ~DSP() = default;
};

class Reverb {
public:
    FMOD_RESULT release();
    FMOD_RESULT set3DAttributes(const FMOD_VECTOR* position, float mindistance, float maxdistance);
    FMOD_RESULT get3DAttributes(FMOD_VECTOR* position, float* mindistance, float* maxdistance);
    FMOD_RESULT setProperties(const FMOD_REVERB_PROPERTIES* properties);
    FMOD_RESULT getProperties(FMOD_REVERB_PROPERTIES* properties);
    FMOD_RESULT setActive(bool active);
    FMOD_RESULT getActive(bool* active);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);

private:
    friend class ReverbImpl;
    Reverb() = default;
    ~Reverb() = default;
};

}  // namespace FMOD
