#pragma once

#include "Utilities/PropertyList.h"

namespace Vorlane {

// Bits of a message's category; a receiver hears a message when its mask shares a bit with it.
enum MessageCategory : int {
    MC_NONE = 0,
    MC_GAME = 16,
    MC_ALL = 63
};

// A broadcast message: category bit(s), an id the game defines, and named values that the
// sender fills before handing it to BroadcastManager::messageTx.
class Message {
public:
    Message(MessageCategory category, unsigned int id) : mCategory(category), mID(id) {}
    virtual ~Message() {}

    MessageCategory mCategory;
    unsigned int mID;
    PropertyList mProperties;
};

}  // namespace Vorlane
