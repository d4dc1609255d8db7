#pragma once

#include "Runtime/Network/NetworkEnums.h"
#include "Runtime/Network/NetworkViewID.h"

// What a script's serialization or RPC callback learns of the message: laid out as the
// managed struct (timestamp, sender, view id: level prefix, id, type).
struct NetworkMessageInfo {
    double timestamp = -1.0;
    NetworkPlayer sender = kUndefinedPlayerIndex;
    NetworkViewID viewID;
};
