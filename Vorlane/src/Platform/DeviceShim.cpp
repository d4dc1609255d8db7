#include "Platform/DeviceShim.h"

#include "Platform/OpenGLES.h"
#include "Utilities/Logger.h"

#include <climits>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

bool validStream(FILE* stream, const char* function) {
    if (!stream) {
        Vorlane::Logger::printf("Vorlane", Vorlane::Logger::ERROR, "%s without a stream", function);
        return false;
    }
    return true;
}

}  // namespace

int s3eFileCheckExists(const char* path) {
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) {
        return 0;
    }
    std::fclose(file);
    return 1;
}

int s3eFileDelete(const char* path) { return (path && std::remove(path) == 0) ? 0 : 1; }

int s3eFileMakeDirectory(const char* path) {
    if (!path) {
        return 1;
    }
    mode_t previous = umask(0);
    int result = mkdir(path, 0777);
    umask(previous);
    return result == 0 ? 0 : 1;
}

int32_t s3eFileGetSize(FILE* stream) {
    if (!validStream(stream, "s3eFileGetSize")) {
        return -1;
    }
    long position = std::ftell(stream);
    if (position < 0 || std::fseek(stream, 0, SEEK_END) != 0) {
        return -1;
    }
    long size = std::ftell(stream);
    std::fseek(stream, position, SEEK_SET);
    if (size < 0 || size > INT32_MAX) {
        return -1;
    }
    return static_cast<int32_t>(size);
}

uint32_t s3eFileRead(void* buffer, uint32_t itemSize, uint32_t count, FILE* stream) {
    if (!validStream(stream, "s3eFileRead") || !buffer || itemSize == 0) {
        return 0;
    }
    long position = std::ftell(stream);
    int32_t size = s3eFileGetSize(stream);
    if (position < 0 || size < 0 || position >= size) {
        return 0;
    }
    uint32_t remaining = static_cast<uint32_t>(size - position);
    uint32_t items = count < remaining ? count : remaining;
    return static_cast<uint32_t>(std::fread(buffer, itemSize, items, stream));
}

uint32_t s3eFileWrite(const void* data, uint32_t itemSize, uint32_t count, FILE* stream) {
    if (!validStream(stream, "s3eFileWrite") || !data) {
        return 0;
    }
    return static_cast<uint32_t>(std::fwrite(data, itemSize, count, stream));
}

int s3eDeviceCheckQuitRequest() { return iDeviceExit != 0 ? 1 : 0; }

void s3eDeviceRequestQuit() { OpenGLES_Stop(); }

int s3ePointerRegister(int, void*, void*) { return 0; }
int s3ePointerUnRegister(int, void*) { return 0; }
int s3eSurfaceGetInt(int) { return 0; }
int s3eKeyboardUpdate() { return 0; }
int s3ePointerUpdate() { return 0; }
int s3eDeviceYield(int) { return 0; }
int s3eKeyboardGetState(int key) { return key; }
