#pragma once

#include "Utilities/MessageReceiver.h"

// Hears every category and answers the game's own start-up messages (the database reset and
// the localisation reload) through messageRx_game. Registered before any screen, so those
// two stop here.
class KDRMessageForwarder : public Vorlane::MessageReceiver {
public:
    KDRMessageForwarder();
    ~KDRMessageForwarder() override;

    int messageRx(const Vorlane::Message& message) override;
};
