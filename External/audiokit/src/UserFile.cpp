/*
 * Collects a file of unknown length by calling the read callback for fixed chunks until it reports
 * the end or fails. The close callback is optional, and a failed open returns before it.
 */
#include "UserFile.h"

#include <algorithm>

namespace FMOD {

namespace {

const unsigned int kUserReadChunk = 16384;

}  // namespace

FMOD_RESULT ReadUserFile(const char* name, const FMOD_CREATESOUNDEXINFO& info, std::vector<unsigned char>& bytes) {
    void* userdata = info.userdata;
    void* handle = nullptr;
    unsigned int size = 0;
    FMOD_RESULT result = info.useropen(name, 0, &size, &handle, &userdata);
    if (result != FMOD_OK) {
        return result;
    }
    bytes.clear();
    unsigned char chunk[kUserReadChunk];
    for (;;) {
        unsigned int read = 0;
        result = info.userread(handle, chunk, kUserReadChunk, &read, userdata);
        // Bytes are kept before the result is looked at, since the last ones may come with the
        // end-of-file code: 20000 bytes can arrive as 16384, then 3616 with FMOD_ERR_FILE_EOF.
        bytes.insert(bytes.end(), chunk, chunk + std::min(read, kUserReadChunk));
        if (result == FMOD_ERR_FILE_EOF || (result == FMOD_OK && read == 0)) {
            result = FMOD_OK;
            break;
        }
        if (result != FMOD_OK) {
            break;
        }
    }
    if (info.userclose != nullptr) {
        info.userclose(handle, userdata);
    }
    return result;
}

}  // namespace FMOD
