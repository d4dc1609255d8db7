#pragma once

// What one client may make the server hold. The defaults fit the messages an honest game
// sends; a game that buffers more or allocates ids faster raises them on its server.

#include <cstddef>
#include <cstdint>

struct NetworkLimits {
    // Buffered calls kept for one sender, replayed to every later joiner. A player who leaves
    // leaves its calls to the next one from its host, so rejoining gives no fresh room.
    int bufferedCallsPerPlayer = 1024;
    size_t bufferedBytesPerPlayer = 1024 * 1024;
    // The whole buffer, everybody's calls together (the server's own are never refused).
    int bufferedCallsTotal = 8192;
    size_t bufferedBytesTotal = 8 * 1024 * 1024;
    // View-id batches a player may hold, none of whose ids the server has seen in use, beyond
    // those the minimum of allocatable ids asks for.
    int spareViewIDBatchesPerPlayer = 4;
    // A link that does not join in this time is closed. Links that have not joined share this
    // many places beside the players' (taken when the server starts); when a hello finds them
    // full the oldest gives way, and one host holds at most unjoinedLinksPerHost of them.
    uint64_t joinTimeoutMs = 5000;
    int unjoinedLinkPlaces = 8;
    int unjoinedLinksPerHost = 2;
    // Relayed calls reach the players as the server's: with this on, a client's call on a view
    // it does not own runs on the server only and is neither relayed nor buffered.
    bool relayOnlyOwnViews = false;
};
