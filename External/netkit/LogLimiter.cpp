#include "External/netkit/LogLimiter.h"

namespace NetKit {

std::string LogLimiter::WithCount(const std::string& text, uint64_t suppressed) {
    if (suppressed == 0) {
        return text;
    }
    return text + " (" + std::to_string(suppressed) + " more like it suppressed)";
}

void LogLimiter::Told(const Entry& entry, std::vector<Line>& out) {
    if (entry.suppressed != 0) {
        out.push_back({entry.style, WithCount(entry.lastText, entry.suppressed)});
    }
}

void LogLimiter::Note(const SystemAddress& peer, const std::string& kind, const std::string& text, int style,
                      uint64_t nowMs, std::vector<Line>& out) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    Key key(peer, kind);
    const auto found = m_Index.find(key);
    if (found != m_Index.end()) {
        m_Entries.splice(m_Entries.begin(), m_Entries, found->second);
        Entry& entry = *found->second;
        if (nowMs < entry.loggedAt + kRepeatAfterMs) {
            ++entry.suppressed;
            return;
        }
        out.push_back({style, WithCount(text, entry.suppressed)});
        entry.lastText = text;
        entry.style = style;
        entry.loggedAt = nowMs;
        entry.suppressed = 0;
        return;
    }
    if (m_Entries.size() >= m_Capacity) {
        const Entry& oldest = m_Entries.back();
        Told(oldest, out);
        m_Index.erase(oldest.key);
        m_Entries.pop_back();
    }
    m_Entries.push_front({key, text, style, nowMs, 0});
    m_Index.emplace(std::move(key), m_Entries.begin());
    out.push_back({style, text});
}

void LogLimiter::Forget(const SystemAddress& peer, std::vector<Line>& out) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Index.lower_bound(Key(peer, std::string()));
    while (it != m_Index.end() && it->first.first == peer) {
        Told(*it->second, out);
        m_Entries.erase(it->second);
        it = m_Index.erase(it);
    }
}

void LogLimiter::ForgetAll(std::vector<Line>& out) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (const Entry& entry : m_Entries) {
        Told(entry, out);
    }
    m_Entries.clear();
    m_Index.clear();
}

size_t LogLimiter::GetEntryCount() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Entries.size();
}

uint64_t LogLimiter::GetSuppressedCount(const SystemAddress& peer, const std::string& kind) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Index.find(Key(peer, kind));
    return found == m_Index.end() ? 0 : found->second->suppressed;
}

}  // namespace NetKit
