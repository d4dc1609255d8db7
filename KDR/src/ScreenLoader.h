#pragma once

namespace Cascadoria {

// The game's screen factory, asked by the screen manager for a screen of an id. It holds
// no data.
class ScreenLoader {
public:
    // Puts a new screen of the requested id in the record's slot; ids it does not know
    // leave the slot empty, for the next loader.
    void screenFromName(void* parameters);
};

}  // namespace Cascadoria
