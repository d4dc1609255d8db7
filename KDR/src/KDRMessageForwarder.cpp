/*
 * Passes each message on unchanged to messageRx_game and returns that function's result as its
 * own.
 */
#include "KDRMessageForwarder.h"

#include "GameInit.h"

KDRMessageForwarder::KDRMessageForwarder() : Vorlane::MessageReceiver(Vorlane::MC_ALL) {}

KDRMessageForwarder::~KDRMessageForwarder() {}

int KDRMessageForwarder::messageRx(const Vorlane::Message& message) { return messageRx_game(message); }
