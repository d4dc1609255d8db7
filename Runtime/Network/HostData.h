#pragma once

// One published server as the master server lists it; scripts see it as HostData.

#include <string>
#include <vector>

struct HostData {
    bool useNat = false;
    std::string gameType;
    std::string gameName;
    int connectedPlayers = 0;
    int playerLimit = 0;
    std::vector<std::string> IP;
    int port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string guid;
};
