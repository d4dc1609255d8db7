#include "koraopenapi/KoraMedia.h"
#include "StandIn.h"

// The media interface records what it is asked and accepts it; nothing is played and no
// event is raised yet.

using namespace KoraInternal;

namespace {

bool validChannel(KORA_CHANNEL channel) {
    if (channel < 0 || channel >= KORA_MEDIA_CHANNEL_COUNT) {
        reportError("media channel %d does not exist", channel);
        return false;
    }
    return true;
}

int channelCall(const char* function, KORA_CHANNEL channel) {
    int status = KORA_OK;
    if (journalCall(function, formatText("%d", channel), status)) {
        return status;
    }
    return validChannel(channel) ? KORA_OK : KORA_ERROR;
}

}  // namespace

int KORA_MEDIA_Initialize(KORA_MEDIA_CALLBACK_T callback, KORA_MEDIA_OPTION_T* options) {
    int status = KORA_OK;
    std::string arguments = options ? formatText("callback, %d, %d, %d, %d", options->values[0], options->values[1],
                                                 options->values[2], options->values[3])
                                    : std::string("callback, null");
    if (journalCall("KORA_MEDIA_Initialize", arguments, status)) {
        return status;
    }
    if (!callback) {
        reportError("KORA_MEDIA_Initialize without a callback");
        return KORA_ERROR;
    }
    standIn().mediaCallback = callback;
    return KORA_OK;
}

int KORA_MEDIA_Finalize(void) {
    int status = KORA_OK;
    if (journalCall("KORA_MEDIA_Finalize", "", status)) {
        return status;
    }
    standIn().mediaCallback = nullptr;
    return KORA_OK;
}

int KORA_MEDIA_PlayBuffer(KORA_CHANNEL channel, const unsigned char* data, unsigned int length) {
    int status = KORA_OK;
    if (journalCall("KORA_MEDIA_PlayBuffer", formatText("%d, %u", channel, length), status)) {
        return status;
    }
    if (!validChannel(channel) || (!data && length > 0)) {
        return KORA_ERROR;
    }
    return KORA_OK;
}

int KORA_MEDIA_PlayFile(KORA_CHANNEL channel, const char* path, int option) {
    int status = KORA_OK;
    if (journalCall("KORA_MEDIA_PlayFile", formatText("%d, %s, %d", channel, path ? path : "null", option), status)) {
        return status;
    }
    if (!validChannel(channel) || !path) {
        return KORA_ERROR;
    }
    return KORA_OK;
}

int KORA_MEDIA_Pause(KORA_CHANNEL channel) { return channelCall("KORA_MEDIA_Pause", channel); }

int KORA_MEDIA_Resume(KORA_CHANNEL channel) { return channelCall("KORA_MEDIA_Resume", channel); }

int KORA_MEDIA_Stop(KORA_CHANNEL channel) { return channelCall("KORA_MEDIA_Stop", channel); }
