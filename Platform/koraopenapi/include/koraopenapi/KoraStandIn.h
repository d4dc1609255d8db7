#pragma once

#include "koraopenapi/KoraCommon.h"

#include <stdint.h>

// What this stand-in for the TV adds to the API so that the program runs on a desktop or
// without a screen. The TV delivers its callbacks on threads of its own; here they are
// delivered inside KORA_STANDIN_BeginFrame, on the thread that runs the frame loop.
//
// Environment, read by KORA_SYSTEM_Initialize:
//   KORA_INPUT=<file>         event script, one event a line (see InputScript.h)
//   KORA_CAPTURE=<folder>     frames written there as PNG
//   KORA_CAPTURE_EVERY=<n>    every n-th frame, from frame 0 (default 60)
//   KORA_FRAME_RATE=<hz>      pace of the loop, as a display would (default 60; 0 unpaced)
//   KORA_VIRTUAL_CLOCK=<0|1>  1: the clock advances one frame period (1/60 s when unpaced) per
//                             frame, from a fixed start, so that a run is the same on every
//                             machine (default 1 when KORA_FRAME_RATE=0, else 0)
//   KORA_SAVE_DIRECTORY=<dir> the save folder the set reports (default $HOME/.kora_save)
//   KORA_LANGUAGE=<code>      the menu language (default eng)
//   KORA_DEVICE_ID=<text>     the identifier in the system information (cut to its field)
//   KORA_MULTISAMPLE=<0|1>    0: the window is not multisampled whatever the program asks, for
//                             runs that check no edges; the software rasteriser spends most of
//                             a frame on the four samples (default 1)
//
// Sound goes to OpenAL Soft's default device, chosen by its own ALSOFT_DRIVERS (null: none;
// wave: a WAV file named in the file that ALSOFT_CONF names); without a device the media
// channels only keep time. Under the virtual clock they only keep time, by that clock. The
// media events are raised by KORA_STANDIN_UpdateMedia.

KORA_EXTERN_C_BEGIN

// 1 without a display: EGL runs on the surfaceless platform and the window is a pbuffer.
int KORA_STANDIN_IsHeadless(void);

// 1 when the window may be multisampled as the program asks (KORA_MULTISAMPLE); read by
// KORA_SYSTEM_Initialize, 1 before it.
int KORA_STANDIN_MultisampleAllowed(void);

// Start of a frame: delivers the window's events and the script's events for this frame.
void KORA_STANDIN_BeginFrame(void);

// Raises the media events that are due, on the calling thread; BeginFrame calls it after
// the frame's input events. Programs and tests without a frame loop call it themselves.
void KORA_STANDIN_UpdateMedia(void);

// "OpenAL" or "clock" while the media interface is up, "none" otherwise.
const char* KORA_STANDIN_MediaOutput(void);

// The set's mute button: 1 muted, 0 not; the volumes stay as they are. Kept across sessions.
void KORA_STANDIN_SetMute(int muted);

// End of a frame, before the buffer swap: captures the frame when asked and keeps the pace.
void KORA_STANDIN_EndFrame(void);

// The time, in microseconds since 1970: the wall clock, or, while the virtual clock runs,
// its fixed start plus one frame period per frame ended.
int64_t KORA_STANDIN_ClockMicroseconds(void);

// 1 while the virtual clock runs (between KORA_SYSTEM_Initialize and KORA_SYSTEM_Finalize).
int KORA_STANDIN_IsVirtualClock(void);

// The number of frames ended since KORA_SYSTEM_Initialize; 0 while the API is down.
long KORA_STANDIN_FrameNumber(void);

KORA_EXTERN_C_END
