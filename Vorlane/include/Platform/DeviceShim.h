#pragma once

#include <cstdint>
#include <cstdio>

// Device functions named after a mobile engine's C interface, through which game code reads
// and writes files and ends the program. Streams are C standard-library streams.

// 1 when the file can be opened for reading, else 0.
int s3eFileCheckExists(const char* path);
// 0 on success, 1 on failure.
int s3eFileDelete(const char* path);
// Creates the folder with permissions 0777 whatever the umask; 0 on success, 1 on failure.
int s3eFileMakeDirectory(const char* path);
// Size of the open file in bytes, the position left where it was; -1 when it cannot be told.
int32_t s3eFileGetSize(FILE* stream);
// At most `count` items, and never more items than bytes remain in the file; the number read.
uint32_t s3eFileRead(void* buffer, uint32_t itemSize, uint32_t count, FILE* stream);
// The number of items written.
uint32_t s3eFileWrite(const void* data, uint32_t itemSize, uint32_t count, FILE* stream);

// 1 once the TV asked the application to exit.
int s3eDeviceCheckQuitRequest();
// Ends the game loop after the frame in progress.
void s3eDeviceRequestQuit();

// Nothing to do on the TV: these return 0.
int s3ePointerRegister(int callbackId, void* callback, void* userData);
int s3ePointerUnRegister(int callbackId, void* callback);
int s3eSurfaceGetInt(int property);
int s3eKeyboardUpdate();
int s3ePointerUpdate();
int s3eDeviceYield(int milliseconds);
// Returns the key itself.
int s3eKeyboardGetState(int key);
