#pragma once

#include "Utilities/Message.h"

#include <vector>

namespace Vorlane {

class MessageReceiver;

// Synchronous publish and subscribe: messageTx hands a message to the matching receivers,
// in registration order, on the caller's stack. Loop thread only.
class BroadcastManager {
public:
    static BroadcastManager* getInstancePtr();

    ~BroadcastManager();
    BroadcastManager(const BroadcastManager&) = delete;
    BroadcastManager& operator=(const BroadcastManager&) = delete;

    // The first non-zero reply, or 0 when every matching receiver replied 0.
    int messageTx(const Message& message);

    // Called only by MessageReceiver's constructor and destructor.
    void _addReceiver(MessageReceiver* receiver);
    void _removeReceiver(MessageReceiver* receiver);

private:
    BroadcastManager();

    static BroadcastManager* mInstancePtr;

    // Not owned; duplicates are not checked.
    std::vector<MessageReceiver*> mReceivers;
};

}  // namespace Vorlane
