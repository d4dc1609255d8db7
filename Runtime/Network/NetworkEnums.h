#pragma once

// The multiplayer layer's message ids, peer types and the codes scripts receive.

#include <cstdint>

// Engine messages; the kit's own notices use the ids below 127.
namespace NetMsg {
enum : uint8_t {
    StateUpdate = 127,
    StateInitial = 128,
    ClientInit = 129,
    RemoveRPCs = 130,
    ClientHello = 131,
    ProxyClientHello = 132,
    ProxyToServer = 133,
    ProxyToClient = 134,
    ProxyDelivery = 135,
    ProxyServerHello = 136,
    // Server to a relayed client through the proxy: its join is refused, with the reason
    // ("NetworkConnectionError", 8 bits), as a direct client hears the kit's refusal.
    ProxiedRefusal = 137,
    MasterRowId = 200,
    MasterRedirect = 201,
    MasterText = 202,
    TesterProbe = 253,
    TesterPortBlocked = 254,
};
}  // namespace NetMsg

// The version the join handshake carries.
constexpr uint32_t kNetworkProtocolVersion = 1;

enum NetworkPeerType { kDisconnected = 0, kServer = 1, kClient = 2 };

// A player index; 0 is the server, clients count up from 1.
typedef int NetworkPlayer;
constexpr NetworkPlayer kUndefinedPlayerIndex = -1;
// The server as a proxied server's clients reach it.
constexpr NetworkPlayer kProxiedServerPlayer = -2;

// "NetworkDisconnection" of "OnDisconnectedFromServer".
enum NetworkDisconnection { kDisconnectedByNotice = 19, kConnectionLost = 20 };

// "NetworkConnectionError" of "OnFailedToConnect" and of the connect calls' results.
enum NetworkConnectionError {
    kNoError = 0,
    kAlreadyConnectedToAnotherServer = -1,
    kCreateSocketOrThreadFailure = -2,
    kIncorrectParameters = -3,
    kEmptyConnectTarget = -4,
    kInternalDirectConnectFailed = -5,
    kConnectionFailed = 15,
    kAlreadyConnectedToServer = 16,
    kTooManyConnectedPlayers = 18,
    kRSAPublicKeyMismatch = 21,
    kConnectionBanned = 22,
    kInvalidPassword = 23,
    kNATTargetNotConnected = 69,
    kNATTargetConnectionLost = 71,
    kNATPunchthroughFailed = 73,
};

// The three log levels scripts can choose.
enum NetworkLogLevel { kNetworkLogOff = 0, kNetworkLogInformational = 1, kNetworkLogFull = 2 };

// Ports of the outside services when nothing else is set.
constexpr uint16_t kDefaultFacilitatorPort = 50005;
constexpr uint16_t kDefaultConnectionTesterPort = 10737;
constexpr uint16_t kDefaultProxyPort = 10746;
