#include "Runtime/Network/RefusalLog.h"

bool RefusalLog::Note(const std::string& peer, const std::string& kind) {
    auto found = m_Peers.find(peer);
    if (found == m_Peers.end()) {
        if (m_Peers.size() >= kMaximumPeers) {
            m_Peers.erase(m_Ages.front());
            m_Ages.pop_front();
        }
        found = m_Peers.emplace(peer, Peer()).first;
        found->second.age = m_Ages.insert(m_Ages.end(), peer);
    }
    const auto inserted = found->second.repeats.emplace(kind, 0);
    if (inserted.second) return true;
    ++inserted.first->second;
    return false;
}

std::vector<std::pair<std::string, int>> RefusalLog::Forget(const std::string& peer) {
    std::vector<std::pair<std::string, int>> repeated;
    const auto found = m_Peers.find(peer);
    if (found == m_Peers.end()) return repeated;
    for (const auto& kind : found->second.repeats) {
        if (kind.second > 0) repeated.emplace_back(kind.first, kind.second);
    }
    m_Ages.erase(found->second.age);
    m_Peers.erase(found);
    return repeated;
}

void RefusalLog::Clear() {
    m_Peers.clear();
    m_Ages.clear();
}
