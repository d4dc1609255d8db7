#include "Sound/MediaChannels.h"

void _MediaEventCallback(KORA_CHANNEL, KORA_CB_MSG) {}
