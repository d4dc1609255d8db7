// The sound manager's files by path, preloading and refreshing, freeing, switches and
// subtitles.
#include "Sound/SoundManager.h"

#include "IO/FileManager.h"
#include "Sound/MediaChannels.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundResource.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include <algorithm>

namespace Vorlane {

void SoundManager::getSoundFile(const std::string& path, CallbackPtr callback, const PropertyList& userData,
                                bool isVoiceOver) {
    // The switches hold for sounds by path as for listed ones: a character's animation sounds
    // and a show's lines stay silent while the player has turned sound off.
    if (isVoiceOver ? !mVoicesOn : !mSoundsOn) {
        return;
    }
    PropertyList readData;
    readData["is_vo"] = isVoiceOver ? 1 : 0;
    readData["filename"] = path;
    std::string readPath = path;
    // The path being read may now differ from the path requested, which is why the original was
    // stored under "filename" first.
    if (_languagePath(path, readPath)) {
        readData["is_loc_test"] = 1;
    }
    // Requests are keyed by the path the caller gave, without the language folder, so callers
    // asking for the same file share one read.
    bool readUnderWay = mPendingFileRequests.count(path) > 0;
    mPendingFileRequests.insert(std::make_pair(path, GotSoundCallbackData{userData, callback}));
    if (readUnderWay) {
        return;
    }
    FileManager::getInstancePtr()->readFile(readPath, makeMemberCallback(this, &SoundManager::_loadSoundFileDirectRead),
                                            readData, FileManager::PP_TAGGED);
}

void SoundManager::playSoundFile(const std::string& path, float volume, float pitch, bool isVoiceOver) {
    PropertyList userData;
    userData["vol"] = volume;
    userData["pitch"] = pitch;
    getSoundFile(path, CallbackPtr(new Callback(&SoundManager::_oneShotCallbackDirectFile)), userData, isVoiceOver);
}

void SoundManager::_loadSoundFileDirectRead(void* parameters) {
    if (_retryWithoutLanguageFolder(parameters, &SoundManager::_loadSoundFileDirectRead)) {
        // A new read is on its way, and the requests stay pending for its answer.
        return;
    }
    auto* answer = static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    const PropertyList& userData = answer->userData;
    if (!answer->buffer) {
        Logger::printf("Vorlane", Logger::ERROR, "SoundManager - sound file %s cannot be read; it plays nothing\n",
                       answer->path.c_str());
    }
    SoundInfo sound;
    sound.filename = answer->path;
    // An unreadable file becomes an empty resource of length 0, so the waiting callbacks still
    // run.
    sound.resource = SharedPtr<SoundResource>(new SoundResource(answer->buffer, answer->buffer ? answer->length : 0,
                                                                false));
    sound.isVoiceOver = userData.keyExists("is_vo") && userData["is_vo"].asInt() == 1;
    if (sound.isVoiceOver) {
        // The subtitle key is the bare file name: "vo/fr/hello.wav" gives "hello", so a language
        // folder does not alter it.
        std::string name = StringHelper::removeExtension(StringHelper::removePath(answer->path));
        if (TextManager::subtitleExists(name)) {
            sound.subtitleName = name;
        }
    }
    // Keeps a reference in the manager until optimize finds that nothing else uses the sound. The
    // local copy serves the loop below, which therefore does not depend on this list staying
    // unchanged while callbacks run.
    mFileSounds.push_back(sound);
    std::string requested = userData["filename"].asString();
    // Looked up by the requested path, not by the path that was read, to match the key used in
    // getSoundFile.
    for (const GotSoundCallbackData& request : _takeFileRequests(requested)) {
        if (!request.callback) {
            continue;
        }
        SoundFileInstanceLoadedParameters loaded{
            requested,
            SharedPtr<SoundEffectInstance>(new SoundEffectInstance(sound.resource, 1.0f, sound.subtitleName, false)),
            request.userData};
        request.callback->invoke(&loaded);
    }
}

void SoundManager::preloadSoundGroup(int groupId) {
    // The count and the entry are looked up again on each turn, so no reference is carried across
    // a load that might change the group.
    for (int index = 0; index < soundCountForGroup(groupId); ++index) {
        const SoundInfo& sound = mSoundGroups[static_cast<unsigned int>(groupId)].sounds[static_cast<size_t>(index)];
        // A count of zero means that no data is loaded. Sounds already in memory are skipped.
        if (sound.resource.use_count() == 0) {
            _loadSound(groupId, index, CallbackPtr(), PropertyList());
        }
    }
}

// Reloads a listed sound, or moves a missing one into the playable list, and stops at the first
// match in the groups searched. The file is not checked for existence here, so the caller should
// know that it is there.
void SoundManager::refreshSound(const std::string& path, bool loadNow, int groupId) {
    for (unsigned int id : _searchedSoundGroups(groupId)) {
        SoundGroup& group = mSoundGroups[id];
        auto named = [&path](const SoundInfo& sound) { return sound.filename == path; };
        auto listed = std::find_if(group.sounds.begin(), group.sounds.end(), named);
        if (listed != group.sounds.end()) {
            // Reloads even if data is in memory and whatever loadNow says. The new resource
            // replaces the old one in the list, while instances already made keep the old one.
            _loadSound(static_cast<int>(id), static_cast<int>(listed - group.sounds.begin()), CallbackPtr(),
                       PropertyList());
            return;
        }
        auto missing = std::find_if(group.missingSounds.begin(), group.missingSounds.end(), named);
        if (missing != group.missingSounds.end()) {
            // Added at the end so that the indices of the sounds already listed do not shift. The
            // copy is made before the erase, which invalidates the iterator.
            group.sounds.push_back(*missing);
            group.missingSounds.erase(missing);
            if (loadNow) {
                _loadSound(static_cast<int>(id), static_cast<int>(group.sounds.size()) - 1, CallbackPtr(),
                           PropertyList());
            }
            return;
        }
    }
}

void SoundManager::optimize(bool force) {
    for (unsigned int id : _searchedSoundGroups(-1)) {
        freeGroup(static_cast<int>(id), force);
    }
    for (SoundInfo& sound : mFileSounds) {
        // True when this list holds the last reference. A file sound in use by an instance or a
        // channel is kept, even when force is set.
        if (sound.resource.unique()) {
            sound.resource.reset();
        }
    }
}

// Drops the data of a whole group but keeps its entries, so indices stay valid and the next
// request reads the file again. Force overrides both the stay-in-memory mark and the check for
// use.
void SoundManager::freeGroup(int groupId, bool force) {
    auto group = mSoundGroups.find(static_cast<unsigned int>(groupId));
    if (group == mSoundGroups.end()) {
        Logger::printf("Vorlane", Logger::DEBUG, "SoundManager::freeGroup( %d ) ERROR -> group does not exist.\n",
                       groupId);
        return;
    }
    if (!force && mAlwaysInMemoryGroups.count(group->first) > 0) {
        Logger::printf("Vorlane", Logger::DEBUG,
                       "SoundManager::freeGroup() -- sound group %d is set to always stay in memory, skipping it!\n",
                       groupId);
        return;
    }
    std::vector<SoundInfo>& sounds = group->second.sounds;
    // The list accounts for one reference, so a count above 1 means an instance or a channel has
    // the sound. One such sound keeps the whole group: counts of 1, 2 and 1 free nothing.
    bool inUse = std::any_of(sounds.begin(), sounds.end(),
                             [](const SoundInfo& sound) { return sound.resource.use_count() > 1; });
    if (!force && inUse) {
        return;
    }
    Logger::printf("Vorlane", Logger::DEBUG, "SoundManager::freeGroup() ==> removing group [%d] from memory...\n",
                   groupId);
    for (size_t index = 0; index < sounds.size(); ++index) {
        Logger::printf("Vorlane", Logger::DEBUG, "  -> sound index [%d] removed\n", static_cast<int>(index));
        // With force, a resource still in use lives on until its last outside reference is
        // dropped.
        sounds[index].resource.reset();
    }
}

void SoundManager::removeGroup(int groupId) {
    unsigned int id = static_cast<unsigned int>(groupId);
    // Unlike freeGroup, this removes the entries themselves. A read still under way for the group
    // then ends in the branch of _loadSoundFileRead that discards the buffer and the waiting
    // requests.
    mSoundGroups.erase(id);
    mAlwaysInMemoryGroups.erase(id);
}

void SoundManager::unloadAllSounds() {
    // Drops the lists, not the sounds being played: channels and instances keep their own
    // references. Music groups are left as they are.
    mSoundGroups.clear();
    mAlwaysInMemoryGroups.clear();
    mFileSounds.clear();
}

void SoundManager::setAllPaused(bool paused) {
    setSoundsPaused(paused);
    setVoicesPaused(paused);
    setMusicPaused(paused);
}

void SoundManager::setSoundsPaused(bool paused) {
    if (paused) {
        // Acts on effect channels. Voice-overs take their channels from the same pool, so they are
        // paused here as well.
        s3eSoundPauseAllChannels();
    } else {
        s3eSoundResumeAllChannels();
    }
}

void SoundManager::stopAllSoundChannels() { s3eSoundStopAllChannels(); }

void SoundManager::subtitlePlayed(const std::string& soundName, float duration) {
    if (!mSubtitleCallback) {
        return;
    }
    // Lives on the stack for the length of the call, so the receiver must copy what it wants to
    // keep.
    SubtitleCallbackData subtitle{soundName, duration};
    mSubtitleCallback->invoke(&subtitle);
}

// Gives listed voice-overs their subtitle names. Entries have to be in their groups by then, and
// an instance copies the name when it is made, so instances created earlier stay without one.
void SoundManager::initDefaultSubtitleText() {
    for (auto& group : mSoundGroups) {
        for (SoundInfo& sound : group.second.sounds) {
            if (!sound.isVoiceOver) {
                continue;
            }
            std::string name = StringHelper::removeExtension(StringHelper::removePath(sound.filename));
            if (TextManager::subtitleExists(name)) {
                // Set when a text exists under that name; otherwise the entry keeps the name it
                // had.
                sound.subtitleName = name;
            }
            Logger::printf("Vorlane", Logger::DEBUG, "Subtitle found for [%s] --> '%s'\n", name.c_str(),
                           TextManager::getString(name).c_str());
        }
    }
}

}  // namespace Vorlane
