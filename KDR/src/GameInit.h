#pragma once

#include "Utilities/Message.h"

#include <string>

class KDRMessageForwarder;

namespace Cascadoria {
class ScreenLoader;
}

// Ids of the broadcasts the game answers itself (category 16); the file listing of the level
// editor's screens too (ContentFolderListing::RequestId) and their file copies
// (ContentCopy::RequestId).
enum GameMessageId : unsigned int {
    MSG_RESET_PLAYER_DATABASE = 29,
    MSG_RELOAD_LOCALISATION = 72,
};

// Made by initGame and kept for the whole run.
extern KDRMessageForwarder* _messageForwarder;
extern Cascadoria::ScreenLoader* _screenLoader;

// The game's one-time start-up, run by the frame loop after the window exists and before
// the first frame: screen geometry, platform facts, content folder, texts, the player
// database, texture settings, sounds, the screen and transition factories, and the main
// menu drawn once.
void initGame();

// A level file to play at start instead of the main menu ("" for the menu); the program's
// --level option. A level the player database lists is played as its pack's level.
void setStartLevel(const std::string& levelFile);

// A level file to open in the level editor at start ("" for none; it wins over a start
// level); the program's --editor option, the editor's only way in outside the test screens.
void setStartEditor(const std::string& levelFile);

// The TV's facts: HD display, handset form factor, high CPU and medium GPU quality.
void setPlatformConstants();

// The application id, the name of the user store.
std::string getUserStorePath();
// The user-data folder comes with the first database copy, so there is nothing to make here.
void createUserFolders();

// English, then its texts.
void initLocalization();
// Forgets every text and loads the current language's column of the table.
void loadLocalizationScript();

// 1 when the message was the game's to answer (and was answered), else 0.
int messageRx_game(const Vorlane::Message& message);
