#pragma once

// What one client may make the server hold. The defaults fit the messages an honest game
// sends; a game that buffers more or allocates ids faster raises them on its server.

#include <cstddef>

struct NetworkLimits {
    // Buffered calls kept for one sender, replayed to every later joiner.
    int bufferedCallsPerPlayer = 1024;
    size_t bufferedBytesPerPlayer = 1024 * 1024;
    // View-id batches a player may hold, none of whose ids the server has seen in use, beyond
    // those the minimum of allocatable ids asks for.
    int spareViewIDBatchesPerPlayer = 4;
};
