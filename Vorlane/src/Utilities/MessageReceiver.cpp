/*
 * Ties a receiver's registration to its lifetime: construction with categories adds it to the
 * BroadcastManager, and destruction removes it.
 */
#include "Utilities/MessageReceiver.h"

#include "Utilities/BroadcastManager.h"
#include "Utilities/Logger.h"

namespace Vorlane {

MessageReceiver::MessageReceiver(MessageCategory categories) : mCategories(categories) {
    BroadcastManager::getInstancePtr()->_addReceiver(this);
}

MessageReceiver::MessageReceiver(const MessageReceiver& other) : mCategories(other.mCategories) {}

MessageReceiver::~MessageReceiver() {
    Logger::printf("Vorlane", Logger::DEBUG, "MessageReceiver::~MessageReceiver()\n");
    BroadcastManager::getInstancePtr()->_removeReceiver(this);
}

int MessageReceiver::messageRx(const Message&) {
    // Zero lets the broadcast go on to the next receiver.
    return 0;
}

}  // namespace Vorlane
