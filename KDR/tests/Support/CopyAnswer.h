#pragma once

#include "ContentCopy.h"

#include "Utilities/Message.h"
#include "Utilities/MessageReceiver.h"

#include <string>

namespace KDRTest {

// The game's answer to the editors' copy request, as its start-up installs it.
class CopyAnswer : public Vorlane::MessageReceiver {
public:
    explicit CopyAnswer(const std::string& store) : MessageReceiver(Vorlane::MC_GAME), mStore(store) {}
    int messageRx(const Vorlane::Message& message) override {
        return message.mID == Cascadoria::ContentCopy::RequestId ? Cascadoria::ContentCopy::answer(message, mStore)
                                                                 : 0;
    }

private:
    std::string mStore;
};

}  // namespace KDRTest
