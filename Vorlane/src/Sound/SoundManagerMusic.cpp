// The sound manager's music: one track at a time on channel 0, which the TV streams from
// the file.
#include "Sound/SoundManager.h"

#include "Math/MathHelpers.h"
#include "Sound/MediaChannels.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include <algorithm>
#include <cstdlib>

namespace Vorlane {

namespace {

// Whether the track's file name (after its last '/') holds the needle.
bool trackMatches(const std::string& track, const std::string& needle) {
    // The search starts at the last slash, so folder names do not count: the needle "theme" is not
    // found in "theme/intro.ogg". A track without a slash is searched from its start.
    size_t slash = track.rfind('/');
    return track.find(needle, slash == std::string::npos ? 0 : slash) != std::string::npos;
}

}  // namespace

// The play methods all end here. The play state, the current group and the group's track are
// written only once the channel has accepted the file, so a failed start returns false with no
// track marked as playing.
bool SoundManager::_streamMusicAtPath(const std::string& path, int groupId, int trackIndex) {
    if (mMusicPlaying) {
        stopMusic();
    }
    // Covers a channel that is still marked busy although no music is flagged, as after a stop in
    // stopMusic that did not return 0. The stop is tried again before the new file is given to the
    // channel.
    if (_getChannelStatus(kMusicChannel) != CHANNEL_IDLE && KORA_MEDIA_Stop(kMusicChannel) == 0) {
        _setChannelStatus(kMusicChannel, CHANNEL_IDLE);
    }
    if (KORA_MEDIA_PlayFile(kMusicChannel, path.c_str(), 0) != 0) {
        Logger::printf("Vorlane", Logger::ERROR, "SoundManager - the music file %s cannot be played\n", path.c_str());
        return false;
    }
    mMusicPlaying = true;
    mMusicPaused = false;
    mCurrentMusicGroup = groupId;
    // The callers have already found this group, so the lookup does not add a new entry.
    mMusicGroups[static_cast<unsigned int>(groupId)].currentTrack = trackIndex;
    _setChannelStatus(kMusicChannel, CHANNEL_PLAYING);
    _setCurrentMusicTrack(path.c_str());
    return true;
}

// Picks a track at random, and the same one may come up twice running. Without restart, a group
// that is already current is left alone and the call reports success; a paused track counts as
// playing here.
bool SoundManager::playMusicFromGroup(int groupId, bool restart) {
    if (!_checkMusicPlayability()) {
        return false;
    }
    if (mMusicPlaying && mCurrentMusicGroup == groupId && !restart) {
        return true;
    }
    auto group = mMusicGroups.find(static_cast<unsigned int>(groupId));
    if (group == mMusicGroups.end() || group->second.tracks.empty()) {
        return false;
    }
    MusicGroup& music = group->second;
    // The empty list was turned away above, so the remainder has a divisor of at least 1. With
    // three tracks the index falls in 0 to 2.
    music.currentTrack = std::rand() % static_cast<int>(music.tracks.size());
    return _streamMusicAtPath(music.tracks[static_cast<size_t>(music.currentTrack)], groupId, music.currentTrack);
}

bool SoundManager::playNextTrackInGroup(int groupId) {
    if (!_checkMusicPlayability()) {
        return false;
    }
    auto group = mMusicGroups.find(static_cast<unsigned int>(groupId));
    if (group == mMusicGroups.end() || group->second.tracks.empty()) {
        return false;
    }
    MusicGroup& music = group->second;
    // Wraps round at the end: with three tracks, index 2 is followed by (2 + 1) % 3 = 0. The index
    // moves before the start is tried, so after a failed start the next call goes on to the
    // following track.
    music.currentTrack = (music.currentTrack + 1) % static_cast<int>(music.tracks.size());
    return _streamMusicAtPath(music.tracks[static_cast<size_t>(music.currentTrack)], groupId, music.currentTrack);
}

bool SoundManager::playCurrentTrackInGroup(int groupId) {
    if (!_checkMusicPlayability()) {
        return false;
    }
    auto group = mMusicGroups.find(static_cast<unsigned int>(groupId));
    if (group == mMusicGroups.end() || group->second.tracks.empty()) {
        return false;
    }
    const MusicGroup& music = group->second;
    // A group that never played has no current track to start again.
    if (music.currentTrack < 0 || music.currentTrack >= static_cast<int>(music.tracks.size())) {
        return false;
    }
    return _streamMusicAtPath(music.tracks[static_cast<size_t>(music.currentTrack)], groupId, music.currentTrack);
}

// Unlike the other play methods this one logs why it refuses, and it leaves the group's current
// track alone unless the file starts.
bool SoundManager::playSpecificMusicFromGroup(int groupId, int trackIndex) {
    if (!_checkMusicPlayability()) {
        return false;
    }
    auto group = mMusicGroups.find(static_cast<unsigned int>(groupId));
    if (group == mMusicGroups.end()) {
        Logger::printf("Vorlane", Logger::INFO, "Muisc group does not exist group: %i\n", groupId);
        return false;
    }
    const std::vector<std::string>& tracks = group->second.tracks;
    // The cast lets one comparison reject both ends: -1 becomes a huge unsigned value, which is
    // past any list size.
    if (static_cast<unsigned int>(trackIndex) >= tracks.size()) {
        Logger::printf("Vorlane", Logger::INFO, "not in live music group: %i  track id: %i\n", groupId, trackIndex);
        return false;
    }
    const std::string path = tracks[static_cast<size_t>(trackIndex)];
    Logger::printf("Vorlane", Logger::INFO, "music track: %s\n", path.c_str());
    return _streamMusicAtPath(path, groupId, trackIndex);
}

// The playing flag is cleared even if the channel refuses to stop. The channel status then stays
// as it was, which is how _streamMusicAtPath knows to try again. The current group is kept.
void SoundManager::stopMusic() {
    if (mMusicPlaying && KORA_MEDIA_Stop(kMusicChannel) == 0) {
        _setChannelStatus(kMusicChannel, CHANNEL_IDLE);
    }
    mMusicPlaying = false;
}

void SoundManager::pauseMusic() {
    // The flag and the status change only when the channel reports 0, so a pause that failed can
    // simply be asked for again. resumeMusic works the same way in reverse.
    if (mMusicPlaying && !mMusicPaused && KORA_MEDIA_Pause(kMusicChannel) == 0) {
        mMusicPaused = true;
        _setChannelStatus(kMusicChannel, CHANNEL_PAUSED);
    }
}

void SoundManager::resumeMusic() {
    if (mMusicPlaying && mMusicPaused && KORA_MEDIA_Resume(kMusicChannel) == 0) {
        mMusicPaused = false;
        _setChannelStatus(kMusicChannel, CHANNEL_PLAYING);
    }
}

// Gives the index last set for the current group, also after stopMusic, since stopping does not
// reset the group. The result is -1 when no group is current or the group is gone.
int SoundManager::getCurrentMusicTrack() const {
    if (mCurrentMusicGroup == -1) {
        return -1;
    }
    auto group = mMusicGroups.find(static_cast<unsigned int>(mCurrentMusicGroup));
    return group == mMusicGroups.end() ? -1 : group->second.currentTrack;
}

// Counts only playable tracks; those in missingTracks are left out, and an unknown group counts as
// 0.
int SoundManager::getLiveTracksInGroup(int groupId) const {
    auto group = mMusicGroups.find(static_cast<unsigned int>(groupId));
    return group == mMusicGroups.end() ? 0 : static_cast<int>(group->second.tracks.size());
}

// Switching off stops the current track at once. Switching on only sets the flag; a play method
// must be called to hear music again.
void SoundManager::setMusicOn(bool on) {
    mMusicOn = on;
    if (!on && mMusicPlaying) {
        stopMusic();
    }
}

void SoundManager::setMusicVolume(float volume) {
    mMusicVolume = clampf(volume, 0.0f, 1.0f);
    // Volume 0 ends the track instead of playing it silently, so raising the volume later does not
    // bring it back. The exact comparison works because clampf yields 0.0f for anything below the
    // range.
    if (mMusicPlaying && mMusicVolume == 0.0f) {
        stopMusic();
    }
}

// Puts a newly available file into the group that lists it by file name. Group -1 searches all
// groups, and the first match ends the search, so at most one entry changes.
void SoundManager::refreshStreamedTrack(const std::string& path, int groupId) {
    std::string needle = StringHelper::removePath(path);
    for (auto& entry : mMusicGroups) {
        if (groupId != -1 && entry.first != static_cast<unsigned int>(groupId)) {
            continue;
        }
        MusicGroup& music = entry.second;
        auto matches = [&needle](const std::string& track) { return trackMatches(track, needle); };
        auto missing = std::find_if(music.missingTracks.begin(), music.missingTracks.end(), matches);
        // A track that was missing becomes playable: it moves from one list to the other, under
        // its new path.
        if (missing != music.missingTracks.end()) {
            music.missingTracks.erase(missing);
            music.tracks.push_back(path);
            return;
        }
        auto listed = std::find_if(music.tracks.begin(), music.tracks.end(), matches);
        if (listed != music.tracks.end()) {
            // The new path goes to the end, so later tracks move down one index: refreshing b in
            // a, b, c gives a, c, b.
            music.tracks.erase(listed);
            music.tracks.push_back(path);
            return;
        }
    }
}

}  // namespace Vorlane
