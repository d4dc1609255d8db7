#pragma once

#include "koraopenapi/KoraSystem.h"

// The TV's system, key and pointer callbacks, turned into the screen stack's input: the
// pointer's select button is finger 0 (positions normalised to the screen), the wheel
// scrolls, the back key goes back, and the exit message ends the game loop.

struct Touch {
    int x;
    int y;
    bool pressed;
    int id;
};

const int kTouchCount = 10;
// Only slot 0 is used: the remote has one pointer.
extern Touch g_Touches[kTouchCount];

int MsgEventHandler(KORA_MSG_TYPE_T type, unsigned int param, unsigned char* data, unsigned short length);
int KeyEventCallback(unsigned int key, KORA_KEY_COND_T condition, KORA_ADDITIONAL_INPUT_INFO_T* info);
int MouseEventCallback(int x, int y, unsigned int key, KORA_KEY_COND_T condition, KORA_ADDITIONAL_INPUT_INFO_T* info);

// The slot with this id, else the last free slot (which takes the id), else null.
Touch* GetTouch(int id);
void UnregisterTouch();
