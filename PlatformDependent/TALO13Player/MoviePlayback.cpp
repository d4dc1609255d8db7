/*
 * Plays a movie file over the whole screen through the TV's media player while the frame loop is
 * held in pause state 2. Starting records the stereoscopic setting, mute state and volume, makes
 * this object the callback's target and starts the file; stopping puts them back. The end of a
 * movie only raises the stop request, so the main thread has to notice it and call Stop.
 */
#include "PlatformDependent/TALO13Player/MoviePlayback.h"

#include "PlatformDependent/TALO13Player/DisplayTALO.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StandardFolders.h"

#include <koraopenapi/KoraMedia.h>
#include <koraopenapi/KoraSystem.h>

#include <GLES2/gl2.h>

#include <cmath>

namespace {

const int kMovieChannel = 0;
const unsigned int kMovieEnded = 1;
const unsigned int kMovieStarted = 2;

// The callback has no user data: the playback whose movie runs.
std::atomic<MoviePlayback*> gCurrent{nullptr};

void MediaCallback(KORA_CHANNEL channel, KORA_CB_MSG message) {
    MoviePlayback::OnMediaEvent(channel, message);
}

}  // namespace

MoviePlayback::MoviePlayback(MoviePlaybackHost& host) : m_Host(host) {}

MoviePlayback::~MoviePlayback() {
    // Stop calls the host, which must therefore outlive this object.
    if (m_Active) {
        Stop();
    }
    MoviePlayback* self = this;
    // Cleared only if it still names this object, so another playback that started later keeps its
    // events.
    gCurrent.compare_exchange_strong(self, nullptr);
}

signed char MoviePlayback::ScaledVolume(signed char volume, float factor) {
    double scaled = static_cast<double>(factor) * volume;
    // Negated so that a NaN factor also gives 0.
    if (!(scaled > 0.0)) {
        return 0;
    }
    // The limit is tested before the narrowing cast: volume 100 at factor 1.5 is 150 and becomes
    // 127, while 50 at 0.5 becomes 25.
    return scaled >= 127.0 ? 127 : static_cast<signed char>(scaled);
}

void MoviePlayback::OnMediaEvent(int, unsigned int event) {
    MoviePlayback* current = gCurrent.load(std::memory_order_acquire);
    if (current == nullptr) {
        return;
    }
    if (event == kMovieEnded) {
        current->m_StopRequested.store(true, std::memory_order_release);
    } else if (event == kMovieStarted) {
        current->m_Playing.store(true, std::memory_order_release);
    }
}

void MoviePlayback::RestoreVolume() {
    // A TV that was muted at the start never had its volume changed.
    if (!m_Muted) {
        signed char applied = 0;
        KORA_SYSTEM_SetVolume(0, KORA_VOLUME_OUTPUT_MAIN, 0, m_SavedVolume, &applied);
    }
}

void MoviePlayback::PlayFullScreen(const std::string& file, int keyMode, float volumeFactor) {
    // Stopping first restores volume and stereoscopic output, so the values saved below are not
    // those of the previous movie.
    if (m_Active) {
        Stop();
    }
    m_StereoscopicWasOn = m_Host.IsStereoscopicEnabled();
    std::string path = JoinPath(GetStreamingAssetsPath(), file);
    m_KeyMode = keyMode;
    if (!IsRegularFile(path)) {
        ConsolePrintf("PlayMovie: The file does not exist (%s).\n", file.c_str());
        return;
    }
    m_Host.SetPauseState(2);
    int muted = 0;
    m_Muted = KORA_SYSTEM_GetMute(&muted) == 0 && muted != 0;
    if (!m_Muted) {
        m_SavedVolume = 0;
        KORA_SYSTEM_GetVolume(KORA_VOLUME_OUTPUT_MAIN, &m_SavedVolume);
        signed char applied = 0;
        KORA_SYSTEM_SetVolume(0, KORA_VOLUME_OUTPUT_MAIN, 0, ScaledVolume(m_SavedVolume, volumeFactor), &applied);
    }
    // Flags and target are set before the media player starts; clearing them later could erase an
    // early start event.
    m_Playing.store(false, std::memory_order_release);
    m_StopRequested.store(false, std::memory_order_release);
    gCurrent.store(this, std::memory_order_release);
    int handle = 0;
    int status = KORA_MEDIA_Initialize(MediaCallback, &handle);
    bool mediaUp = status == 0;
    if (mediaUp) {
        status = KORA_MEDIA_PlayFile(kMovieChannel, path.c_str(), 1);
    }
    if (status != 0) {
        ConsolePrintf("Failed KORA_MEDIA_PlayClipFile for Movie Playback.  Code: %d\n", status);
        // Nothing plays: give the TV its volume and its media player back.
        if (mediaUp) {
            KORA_MEDIA_Finalize();
        }
        RestoreVolume();
        m_Host.UnpauseAudio();
        m_Host.SetPauseState(0);
        return;
    }
    // Set only on success, since the failure path has already undone its own changes.
    m_Active = true;
    m_Host.SetStereoscopicEnabled(false);
}

void MoviePlayback::Update() {
    if (!IsPlaying()) {
        return;
    }
    // Each pass clears the back buffer and swaps it, so two passes reach both.
    for (int buffer = 0; buffer < 2; ++buffer) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SwapEGLBuffers();
    }
}

void MoviePlayback::Stop() {
    if (!m_Active) {
        return;
    }
    KORA_MEDIA_Stop(kMovieChannel);
    KORA_MEDIA_Finalize();
    RestoreVolume();
    // On a quit the pause state stays, so audio is not resumed on the way out.
    if (!m_Host.IsQuitRequested()) {
        m_Host.SetPauseState(0);
    }
    m_Host.SetStereoscopicEnabled(m_StereoscopicWasOn);
    m_Active = false;
    // Cleared after the media player is finalised, so an event raised while it closes leaves no
    // stale flag.
    m_Playing.store(false, std::memory_order_release);
    m_StopRequested.store(false, std::memory_order_release);
}
