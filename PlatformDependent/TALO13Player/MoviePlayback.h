#pragma once

#include <atomic>
#include <string>

// What a full-screen movie needs of the player around it.
class MoviePlaybackHost {
public:
    virtual ~MoviePlaybackHost() {}
    // The frame loop's pause state: 2 while a movie plays, 0 when the player runs.
    virtual void SetPauseState(int state) = 0;
    virtual bool IsStereoscopicEnabled() = 0;
    virtual void SetStereoscopicEnabled(bool enabled) = 0;
    virtual void UnpauseAudio() = 0;
    virtual bool IsQuitRequested() = 0;
};

// Full-screen movies through the TV's media player while the player pauses:
// idle -> requested (waiting for the movie to start) -> playing -> stop request -> idle.
// The media callback runs on the TV's media thread and only sets two atomic flags.
class MoviePlayback {
public:
    explicit MoviePlayback(MoviePlaybackHost& host);
    ~MoviePlayback();
    MoviePlayback(const MoviePlayback&) = delete;
    MoviePlayback& operator=(const MoviePlayback&) = delete;

    // The file is relative to the streaming-assets folder. The TV's volume is lowered to
    // the factor of itself for the movie and restored afterwards.
    void PlayFullScreen(const std::string& file, int keyMode, float volumeFactor);
    // Back to the player: media released, volume, pause state and stereoscopic output restored.
    void Stop();
    // While playing: clears both buffers to transparent black so that the video shows.
    void Update();

    // Between a successful play call and the stop.
    bool IsActive() const { return m_Active; }
    bool IsPlaying() const { return m_Playing.load(std::memory_order_acquire); }
    bool IsStopRequested() const { return m_StopRequested.load(std::memory_order_acquire); }
    void RequestStop() { m_StopRequested.store(true, std::memory_order_release); }
    int GetKeyMode() const { return m_KeyMode; }

    // Factor times volume, held to a signed byte's non-negative range instead of wrapping.
    static signed char ScaledVolume(signed char volume, float factor);

    // The media callback.
    static void OnMediaEvent(int channel, unsigned int event);

private:
    void RestoreVolume();

    MoviePlaybackHost& m_Host;
    bool m_Active = false;
    std::atomic<bool> m_Playing{false};
    std::atomic<bool> m_StopRequested{false};
    int m_KeyMode = 0;
    bool m_Muted = false;
    signed char m_SavedVolume = 0;
    bool m_StereoscopicWasOn = false;
};
