#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PlayerPlatform;

// The program entry of the player on the TV: start-up in a fixed order, the frame loop, the
// shutdown. Main thread, except HandleTVSystemMessage.

int PlayerMain(int argc, char** argv);
// What only the TV answers for the engine and the frame; PlayerMain sets it as the player's
// platform.
PlayerPlatform& GetTALOPlayerPlatform();

// The TV's system messages, on the TV's thread: 3 asks for the quit unless the home button
// is disabled. Always 0.
int HandleTVSystemMessage(unsigned int type, unsigned int parameter, unsigned char* data, unsigned short length);

// "<program without extension>_Data", else "<program folder>/Data", each only when it holds
// "mainData"; empty when neither does. Found once and kept.
std::string FindDataFolder();
// The same rule for a given program path, without keeping anything.
std::string FindDataFolderFor(const std::string& programPath);

// The application id from the arguments: "--auid" gives the text that follows it (empty at
// the end), "--shell" reads it as decimal, hexadecimal otherwise; 5001 without one, and
// with a message when the text is not one number in 64-bit range.
uint64_t ParseApplicationId(const std::vector<std::string>& arguments);

bool IsHomeButtonDisabled();
bool SetHomeButtonDisabled(bool disabled);

int GetTargetFrameRate();
void SetTargetFrameRate(int rate);

// OnApplicationFocus to every game object, only for data built by engines newer than 2.6.1f3.
void SendApplicationFocus(bool focused);

// The player settings' runInBackground; turning it on also ends a pause.
bool GetRunInBackground();
void SetRunInBackground(bool run);

// 0 running, 2 paused while a full-screen movie plays.
int GetPlayerPauseState();
void SetPlayerPauseState(int state);

// One pass of the frame loop's cap: sleeps in 1 ms steps until a frame of the target rate
// has passed since `frameStart` (seconds). Rates of 0 or less and 1000 or more do not cap.
void WaitForFrameEnd(int targetFrameRate, double frameStart);
