/*
 * Delivers each message to the registered receivers in the order they were added, until one of
 * them returns a non-zero reply. MessageReceiver's constructor and destructor maintain the list
 * through _addReceiver and _removeReceiver, so it holds plain pointers that it does not own. The
 * one shared instance is built on first use.
 */
#include "Utilities/BroadcastManager.h"

#include "Utilities/Logger.h"
#include "Utilities/MessageReceiver.h"

#include <algorithm>

namespace Vorlane {

BroadcastManager* BroadcastManager::mInstancePtr = nullptr;

BroadcastManager* BroadcastManager::getInstancePtr() {
    if (!mInstancePtr) {
        mInstancePtr = new BroadcastManager();
    }
    return mInstancePtr;
}

BroadcastManager::BroadcastManager() {
    Logger::printf("Vorlane", Logger::DEBUG, "BroadcastManager::BroadcastManager()\n");
}

BroadcastManager::~BroadcastManager() {
    // Clears the shared pointer so that the next getInstancePtr builds a new manager instead of
    // returning a deleted one.
    if (mInstancePtr == this) {
        mInstancePtr = nullptr;
    }
}

int BroadcastManager::messageTx(const Message& message) {
    Logger::printf("Vorlane", Logger::DEBUG, "BroadcastManager::messageTx( cat:%d, id:%d )...\n",
                   static_cast<int>(message.mCategory), static_cast<int>(message.mID));
    // By position, re-reading the length each step: receivers may come and go inside messageRx.
    for (size_t position = 0; position < mReceivers.size(); ++position) {
        MessageReceiver* receiver = mReceivers[position];
        // Categories are bit masks: a receiver with mask 6 gets messages of category 2 or 4, but
        // not 1.
        if ((receiver->mCategories & message.mCategory) == 0) {
            continue;
        }
        int reply = receiver->messageRx(message);
        // A non-zero reply ends the broadcast, so receivers further down the list do not see the
        // message.
        if (reply != 0) {
            return reply;
        }
    }
    return 0;
}

void BroadcastManager::_addReceiver(MessageReceiver* receiver) {
    Logger::printf("Vorlane", Logger::DEBUG, "BroadcastManager::_addReceiver( %p ) count %d\n",
                   static_cast<void*>(receiver), static_cast<int>(mReceivers.size()));
    mReceivers.push_back(receiver);
}

void BroadcastManager::_removeReceiver(MessageReceiver* receiver) {
    Logger::printf("Vorlane", Logger::DEBUG, "BroadcastManager::_removeReceiver( %p )...",
                   static_cast<void*>(receiver));
    std::vector<MessageReceiver*>::iterator found = std::find(mReceivers.begin(), mReceivers.end(), receiver);
    // An unknown receiver is logged and leaves the list as it was.
    if (found == mReceivers.end()) {
        Logger::printf("Vorlane", Logger::FATAL, "not found!  new count %d\n", static_cast<int>(mReceivers.size()));
        return;
    }
    mReceivers.erase(found);
    Logger::printf("Vorlane", Logger::DEBUG, "found.  new count %d\n", static_cast<int>(mReceivers.size()));
}

}  // namespace Vorlane
