#pragma once

#include "koraopenapi/KoraMedia.h"

// The TV's media events for the sound channels. The channel table that they drive comes with
// the sound layer; until then the events are accepted and change nothing.
void _MediaEventCallback(KORA_CHANNEL channel, KORA_CB_MSG message);
