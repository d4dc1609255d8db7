#pragma once

#include "Runtime/Network/NetworkEnums.h"
#include "Runtime/Network/NetworkViewID.h"

#include <cstdint>
#include <string>
#include <vector>

// A buffered remote procedure call, replayed to every player that joins later.
struct RPCBufferEntry {
    std::string name;
    NetworkViewID viewID;
    NetworkPlayer sender = kUndefinedPlayerIndex;
    int group = 0;
    // The whole parameter stream, its bit count rounded up to whole bytes.
    std::vector<uint8_t> stream;
};
