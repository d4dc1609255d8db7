#pragma once

// Lines that a remote peer can cause at its own pace: the first of each kind per peer is
// logged, the repeats are counted and told when the peer leaves. The oldest peer gives way
// when the log is full, so a peer on ever new ports never silences the next one.

#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RefusalLog {
public:
    static constexpr size_t kMaximumPeers = 4096;

    // True the first time this peer meets this kind; later times only count.
    bool Note(const std::string& peer, const std::string& kind);
    // The kinds met more than once since the peer came, with the count of unlogged repeats;
    // the peer is forgotten.
    std::vector<std::pair<std::string, int>> Forget(const std::string& peer);
    void Clear();
    size_t GetPeerCount() const { return m_Peers.size(); }

private:
    struct Peer {
        std::map<std::string, int> repeats;
        std::list<std::string>::iterator age;
    };
    std::map<std::string, Peer> m_Peers;
    // Oldest first.
    std::list<std::string> m_Ages;
};
