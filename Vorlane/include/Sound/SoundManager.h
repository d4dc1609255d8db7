#pragma once

#include "Containers/SharedPtr.h"
#include "Text/TextManager.h"
#include "Utilities/Callback.h"
#include "Utilities/PropertyList.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct _xmlNode;

namespace Vorlane {

class SoundEffectInstance;
class SoundResource;

// What a request for a listed sound receives.
struct SoundEffectInstanceLoadedParameters {
    int groupId;
    int soundIndex;
    SharedPtr<SoundEffectInstance> instance;
    PropertyList userData;
};

// What a request for a sound file by path receives.
struct SoundFileInstanceLoadedParameters {
    std::string path;
    SharedPtr<SoundEffectInstance> instance;
    PropertyList userData;
};

struct SubtitleCallbackData {
    std::string soundName;
    float duration;
};

// Owner of every sound the game can play: the sound groups and music groups of the sound
// list, the sound data it loads on first use and caches, and the music on channel 0.
// Sounds are addressed by group id and index; instances arrive through callbacks, which
// may run before the request returns. Loop thread only.
class SoundManager {
public:
    struct SoundInfo {
        std::string filename;
        SharedPtr<SoundResource> resource;
        float baseVolume = 1.0f;
        bool loop = false;
        bool isMusic = false;
        bool isVoiceOver = false;
        std::string subtitleName;
    };

    struct SoundGroup {
        // A sound's index is its position here.
        std::vector<SoundInfo> sounds;
        // Listed files that did not exist; they have no index.
        std::vector<SoundInfo> missingSounds;
    };

    struct MusicGroup {
        std::vector<std::string> tracks;
        std::vector<std::string> missingTracks;
        int currentTrack = -1;
    };

    struct GotSoundCallbackData {
        PropertyList userData;
        CallbackPtr callback;
    };

    typedef std::map<unsigned int, SoundGroup> SoundGroupMap;
    typedef std::map<unsigned int, MusicGroup> MusicGroupMap;

    static SoundManager* getInstancePtr();
    static bool hasInstance() { return mInstancePtr != nullptr; }
    // Destroys the singleton, if there is one; the next getInstancePtr builds a new one.
    static void teardown();

    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Reads the sound list; adds to what is listed already. The number is not used.
    void init(const std::string& path, int unused);
    void addSound(int groupId, const std::string& filename, bool loop, float volume, bool alwaysInMemory,
                  bool isMusic, bool isVoiceOver);

    void newSoundFromGroup(int groupId, CallbackPtr callback, const PropertyList& userData);
    void newSoundSpecific(int groupId, int soundIndex, CallbackPtr callback, const PropertyList& userData);
    void playSoundFromGroup(int groupId, float volume, float pitch);
    void playSoundSpecific(int groupId, int soundIndex, float volume);
    void playSoundSpecific(int groupId, int soundIndex, float volume, float pitch);
    int soundCountForGroup(int groupId) const;
    int getLiveTracksInSoundGroup(int groupId) const { return soundCountForGroup(groupId); }

    // Sound files by path.
    void getSoundFile(const std::string& path, CallbackPtr callback, const PropertyList& userData, bool isVoiceOver);
    void playSoundFile(const std::string& path, float volume, float pitch, bool isVoiceOver);

    void preloadSoundGroup(int groupId);
    void refreshSound(const std::string& path, bool loadNow, int groupId);

    // Frees cached data that nothing else holds.
    void optimize(bool force);
    void freeGroup(int groupId, bool force);
    void removeGroup(int groupId);
    void unloadAllSounds();

    void setSoundsOn(bool on) { mSoundsOn = on; }
    void setVoicesOn(bool on) { mVoicesOn = on; }
    bool getSoundsOn() const { return mSoundsOn; }
    bool getVoicesOn() const { return mVoicesOn; }
    // Stored only: the channels have no volume control.
    void setSoundVolume(float volume) { mSoundVolume = volume; }
    float getSoundVolume() const { return mSoundVolume; }
    void setVoiceVolume(float) {}

    void setAllPaused(bool paused);
    void setSoundsPaused(bool paused);
    // Music goes on while the game is paused.
    void setVoicesPaused(bool) {}
    void setMusicPaused(bool) {}
    void stopAllSoundChannels();

    void subtitlePlayed(const std::string& soundName, float duration);
    // Receives a SubtitleCallbackData for every subtitle announced.
    void setSubtitleCallback(CallbackPtr callback) { mSubtitleCallback = callback; }
    void initDefaultSubtitleText();
    void update(float) {}
    void debugLogMemory() {}

    // The player's music switch: while it is off no music starts and what plays stops, whatever
    // the screens ask for. On after construction.
    void setMusicOn(bool on);
    bool getMusicOn() const { return mMusicOn; }

    // Music on channel 0.
    bool playMusicFromGroup(int groupId, bool restart);
    bool playNextTrackInGroup(int groupId);
    bool playCurrentTrackInGroup(int groupId);
    bool playSpecificMusicFromGroup(int groupId, int trackIndex);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const { return mMusicPlaying; }
    bool isMusicPaused() const { return mMusicPlaying && mMusicPaused; }
    int getCurrentMusicGroup() const { return mCurrentMusicGroup; }
    int getCurrentMusicTrack() const;
    int getLiveTracksInGroup(int groupId) const;
    void setMusicVolume(float volume);
    float getMusicVolume() const { return mMusicVolume; }
    void pushVolumeSettings() { setMusicVolume(mMusicVolume); }
    void setMusicBasePath(const std::string& path) { mMusicBasePath = path; }
    void modifyMusicFilePath(const std::string&, const std::string&) {}
    bool systemMusicIsPlaying() const { return false; }
    void updateMusicMuteStatus() {}
    void refreshStreamedTrack(const std::string& path, int groupId);

    // For tests and diagnostics.
    const SoundGroupMap& getSoundGroups() const { return mSoundGroups; }
    const MusicGroupMap& getMusicGroups() const { return mMusicGroups; }
    const std::set<unsigned int>& getAlwaysInMemoryGroups() const { return mAlwaysInMemoryGroups; }
    const std::vector<SoundInfo>& getFileSounds() const { return mFileSounds; }
    const std::map<Language, std::string>& getLanguageFolders() const { return mLanguageFolders; }

private:
    typedef std::pair<int, int> SoundKey;

    SoundManager();

    void _initConfigFileRead(void* parameters);
    void _readGroup(_xmlNode* node);
    void _readMusic(_xmlNode* node);
    void _readFolderMappings(_xmlNode* node);
    void _loadSoundFileExists(void* parameters);
    void _loadSound(int groupId, int soundIndex, CallbackPtr callback, const PropertyList& userData);
    void _loadSoundFileRead(void* parameters);
    void _loadSoundResource(int groupId, int soundIndex, char* buffer, uint32_t length, bool loop);
    void _loadSoundFileDirectRead(void* parameters);
    static void _oneShotCallback(void* parameters);
    static void _oneShotCallbackDirectFile(void* parameters);

    // The path with the current language's folder put before the file name; false when the
    // language has no folder.
    bool _languagePath(const std::string& path, std::string& localised) const;
    // The read again without the language folder, when the localised file was missing.
    bool _retryWithoutLanguageFolder(void* parameters, void (SoundManager::*answer)(void*));
    // Takes the waiting requests out of their list before they are served, so that a
    // callback may make requests of its own.
    std::vector<GotSoundCallbackData> _takeGroupRequests(const SoundKey& key);
    std::vector<GotSoundCallbackData> _takeFileRequests(const std::string& path);
    // The groups an operation for `groupId` searches: all of them for -1.
    std::vector<unsigned int> _searchedSoundGroups(int groupId) const;

    bool _checkMusicPlayability() const { return mMusicOn && !systemMusicIsPlaying() && !mMusicGroups.empty(); }
    bool _streamMusicAtPath(const std::string& path, int groupId, int trackIndex);

    static SoundManager* mInstancePtr;

    std::map<Language, std::string> mLanguageFolders;
    SoundGroupMap mSoundGroups;
    std::set<unsigned int> mAlwaysInMemoryGroups;
    std::vector<SoundInfo> mFileSounds;
    MusicGroupMap mMusicGroups;
    bool mSoundsOn;
    bool mVoicesOn;
    float mSoundVolume;
    bool mMusicOn = true;
    float mMusicVolume;
    bool mMusicPlaying;
    bool mMusicPaused;
    std::string mMusicBasePath;
    int mCurrentMusicGroup;
    std::multimap<SoundKey, GotSoundCallbackData> mPendingGroupRequests;
    std::multimap<std::string, GotSoundCallbackData> mPendingFileRequests;
    CallbackPtr mSubtitleCallback;
};

}  // namespace Vorlane
