#pragma once

#include "Utilities/Message.h"

namespace Vorlane {

// Base of every object that hears broadcast messages. It is registered with the
// BroadcastManager for its whole life; a copy shares the mask but is not registered.
class MessageReceiver {
public:
    explicit MessageReceiver(MessageCategory categories);
    MessageReceiver(const MessageReceiver& other);
    MessageReceiver& operator=(const MessageReceiver& other) = default;
    virtual ~MessageReceiver();

    // Non-zero: handled, no later receiver gets the message.
    virtual int messageRx(const Message& message);

    MessageCategory mCategories;
};

}  // namespace Vorlane
