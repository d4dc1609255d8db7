/*
 * Thins out log lines by two limits: one on how often a peer may repeat a kind, one on how many
 * lines a kind may write in a window over all peers. Admit decides and hands back an entry, which
 * Write then fills with the logged text; a refused line is only counted. Entries sit in a list
 * ordered by last use, with an index by peer and kind beside it, and both must change together.
 * Finished lines are appended to the caller's vector. Admit, Write and Drop take no lock
 * themselves, while the Forget functions and the getters hold m_Mutex.
 */
#include "External/netkit/LogLimiter.h"

#include <cstdarg>
#include <cstdio>

namespace NetKit {

std::string FormatText(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts the result at 1023 characters and still terminates it.
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

// Keeps remote text on one log line: a single final newline is dropped, and other control
// characters become visible escapes, so byte 0x1B is written as \x1b.
std::string EscapeRemoteText(const std::string& text) {
    size_t length = text.size();
    if (length > 0 && text[length - 1] == '\n') --length;
    std::string escaped;
    escaped.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        // Without the unsigned cast, bytes from 0x80 up could be negative and be taken for control
        // characters; they pass through unchanged.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (c == '\t') {
            escaped += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof(code), "\\x%02x", c);
            escaped += code;
        } else {
            escaped += static_cast<char>(c);
        }
    }
    return escaped;
}

ByteKinds::ByteKinds(const char* prefix) {
    for (size_t value = 0; value < m_Names.size(); ++value) {
        m_Names[value] = std::string(prefix) + " " + std::to_string(value);
    }
}

std::string LogLimiter::WithCount(const std::string& text, uint64_t suppressed) {
    if (suppressed == 0) {
        return text;
    }
    return text + " (" + std::to_string(suppressed) + " more like it suppressed)";
}

LogLimiter::KindState& LogLimiter::StateOf(const char* kind) {
    const auto found = m_Kinds.find(kind);
    if (found != m_Kinds.end()) return found->second;
    return m_Kinds.emplace(std::string(kind), KindState()).first->second;
}

// Reports the refusals that no entry can report any more, then zeroes them so they are not told
// twice.
void LogLimiter::TellOthers(const std::string& kind, KindState& state, std::vector<Line>& out) {
    if (state.others == 0) return;
    out.push_back({state.style, FormatText("%llu more lines of the kind \"%s\" from other addresses were not logged",
                                           static_cast<unsigned long long>(state.others), kind.c_str())});
    state.others = 0;
}

bool LogLimiter::TakeKindLine(const char* kind, KindState& state, uint64_t nowMs, std::vector<Line>& out) {
    // A window starts with the first line after the previous one ran out, not at fixed times.
    // written is 0 only before a kind's first window, when there is nothing to tell.
    if (state.written == 0 || nowMs >= state.windowStart + kRepeatAfterMs) {
        if (state.written != 0) TellOthers(kind, state, out);
        state.windowStart = nowMs;
        state.written = 0;
    }
    if (state.written >= kLinesPerKind) return false;
    ++state.written;
    return true;
}

// Returns the entry to pass to Write, or null when the line is refused and counted. If a line is
// logged and three repeats follow within kRepeatAfterMs, suppressed reaches 3, and the next
// admitted line ends in "(3 more like it suppressed)".
LogLimiter::Entry* LogLimiter::Admit(const SystemAddress& peer, const char* kind, int style, uint64_t nowMs,
                                     std::vector<Line>& out) {
    KindState& state = StateOf(kind);
    state.style = style;
    const auto found = m_Index.find(KeyView{peer, kind});
    if (found != m_Index.end()) {
        // Moves the entry to the front without invalidating the iterator held by the index, so the
        // back is always the least recently used.
        m_Entries.splice(m_Entries.begin(), m_Entries, found->second);
        Entry& entry = *found->second;
        const bool logged = !entry.lastText.empty();
        // The peer's own interval is tested first, so its repeats don't use up the kind's
        // allowance. An entry that never logged skips that test and waits only for the kind.
        if ((logged && nowMs < entry.loggedAt + kRepeatAfterMs) || !TakeKindLine(kind, state, nowMs, out)) {
            ++entry.suppressed;
            return nullptr;
        }
        return &entry;
    }
    if (m_Entries.size() >= m_Capacity) {
        Drop(std::prev(m_Entries.end()), false, out);
    }
    m_Entries.push_front(Entry{Key{peer, kind}, std::string(), style, 0, 0});
    m_Index.emplace(m_Entries.front().key, m_Entries.begin());
    if (!TakeKindLine(kind, state, nowMs, out)) {
        // The refused line itself is the first one counted.
        m_Entries.front().suppressed = 1;
        return nullptr;
    }
    return &m_Entries.front();
}

void LogLimiter::Write(Entry& entry, const std::string& text, int style, uint64_t nowMs, std::vector<Line>& out) {
    std::string escaped = EscapeRemoteText(text);
    if (escaped.empty()) escaped = "(empty line)";
    out.push_back({style, WithCount(escaped, entry.suppressed)});
    // Stored without its count, so that Drop can append a newer one.
    entry.lastText = std::move(escaped);
    entry.style = style;
    entry.loggedAt = nowMs;
    entry.suppressed = 0;
}

// Removes an entry without losing its count: it goes out with the entry's last text when tell is
// set and something was logged, otherwise into the kind's total for other addresses.
void LogLimiter::Drop(Entries::iterator entry, bool tell, std::vector<Line>& out) {
    if (tell && !entry->lastText.empty()) {
        if (entry->suppressed != 0) out.push_back({entry->style, WithCount(entry->lastText, entry->suppressed)});
    } else {
        StateOf(entry->key.kind.c_str()).others += entry->suppressed;
    }
    // The index goes first, because its key is read from the entry that the next line destroys.
    m_Index.erase(entry->key);
    m_Entries.erase(entry);
}

void LogLimiter::Forget(const SystemAddress& peer, std::vector<Line>& out) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The empty kind sorts before all others, so this finds the peer's first entry.
    auto it = m_Index.lower_bound(KeyView{peer, ""});
    while (it != m_Index.end() && it->first.peer == peer) {
        const Entries::iterator entry = it->second;
        // Step on before Drop erases the index element the iterator stands on.
        ++it;
        Drop(entry, true, out);
    }
}

void LogLimiter::ForgetHost(uint32_t host, std::vector<Line>& out) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Port 0 with the empty kind is the lowest key of a host, whose ports follow one another in
    // the index.
    const SystemAddress first{host, 0};
    auto it = m_Index.lower_bound(KeyView{first, ""});
    while (it != m_Index.end() && it->first.peer.binaryAddress == host) {
        const Entries::iterator entry = it->second;
        ++it;
        Drop(entry, true, out);
    }
}

void LogLimiter::ForgetAll(std::vector<Line>& out) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    while (!m_Entries.empty()) {
        Drop(m_Entries.begin(), true, out);
    }
    // Comes after the entries, since dropping those that never logged still adds to these totals.
    for (auto& kind : m_Kinds) {
        TellOthers(kind.first, kind.second, out);
    }
    m_Kinds.clear();
}

size_t LogLimiter::GetEntryCount() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Entries.size();
}

uint64_t LogLimiter::GetSuppressedCount(const SystemAddress& peer, const char* kind) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Index.find(KeyView{peer, kind});
    return found == m_Index.end() ? 0 : found->second->suppressed;
}

// Covers only refusals already handed over by dropped entries and not yet told; those still held
// in an entry are not included.
uint64_t LogLimiter::GetOtherAddressCount(const char* kind) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Kinds.find(kind);
    return found == m_Kinds.end() ? 0 : found->second.others;
}

}  // namespace NetKit
