#pragma once

// Lines that a remote system can cause at its own pace. Each peer and kind logs its first line;
// the repeats are counted and the count is told when the entry logs again (a while after its
// last line) or is forgotten. Each kind logs only a few new lines a while: past that, a new
// peer is counted apart without a line, and what such peers and the entries that made room
// leave untold is told once for the kind ("N more from other addresses"). A flood from ever
// new (possibly forged) addresses thus leaves a few lines a kind, and memory stays bounded.
// The text is made only when a line is written, so a counted line costs no formatting.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "External/netkit/NetTypes.h"

namespace NetKit {

// printf into a string, for the text callables handed to the limiter.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Remote text made safe for one log line: control bytes escaped, a trailing newline dropped.
std::string EscapeRemoteText(const std::string& text);

// Kinds that tell a byte apart ("unhandled message 27"), made once so a line makes no string.
class ByteKinds {
public:
    explicit ByteKinds(const char* prefix);
    const char* operator[](uint8_t value) const { return m_Names[value].c_str(); }

private:
    std::array<std::string, 256> m_Names;
};

class LogLimiter {
public:
    static constexpr size_t kDefaultCapacity = 4096;
    // A peer that keeps causing a line is heard again this long after its last logged line.
    static constexpr uint64_t kRepeatAfterMs = 60000;
    // Lines a kind may log for peers it has not logged lately, each kRepeatAfterMs.
    static constexpr unsigned kLinesPerKind = 4;

    // A line to write; `style` is the caller's (an error or a plain log, say).
    struct Line {
        int style = 0;
        std::string text;
    };

    explicit LogLimiter(size_t capacity = kDefaultCapacity) : m_Capacity(capacity == 0 ? 1 : capacity) {}

    // Appends to `out` what to write for one line that `peer` caused. `makeText()` gives the
    // line and is called only when the line is written.
    template <typename MakeText>
    void Note(const SystemAddress& peer, const char* kind, int style, uint64_t nowMs, std::vector<Line>& out,
              MakeText&& makeText) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        Entry* entry = Admit(peer, kind, style, nowMs, out);
        if (entry != nullptr) Write(*entry, makeText(), style, nowMs, out);
    }
    void Note(const SystemAddress& peer, const char* kind, const std::string& text, int style, uint64_t nowMs,
              std::vector<Line>& out) {
        Note(peer, kind, style, nowMs, out, [&] { return text; });
    }
    // Forgets the peer's entries; the counts of lines it logged are told, the others go to
    // their kind's count.
    void Forget(const SystemAddress& peer, std::vector<Line>& out);
    // Forgets the entries of a host on every port, the host's own entry (port 0) included.
    void ForgetHost(uint32_t host, std::vector<Line>& out);
    void ForgetAll(std::vector<Line>& out);

    size_t GetEntryCount() const;
    // The lines of this peer and kind counted and not yet told.
    uint64_t GetSuppressedCount(const SystemAddress& peer, const char* kind) const;
    // The lines of this kind counted for peers whose own entry is gone or never logged.
    uint64_t GetOtherAddressCount(const char* kind) const;
    // "<line> (N more like it suppressed)".
    static std::string WithCount(const std::string& text, uint64_t suppressed);

private:
    struct Key {
        SystemAddress peer;
        std::string kind;
    };
    struct KeyView {
        const SystemAddress& peer;
        const char* kind;
    };
    // Lookups by a literal kind make no string.
    struct KeyLess {
        using is_transparent = void;
        static int Compare(const SystemAddress& a, const char* aKind, const SystemAddress& b, const char* bKind) {
            if (a < b) return -1;
            if (b < a) return 1;
            return std::strcmp(aKind, bKind);
        }
        bool operator()(const Key& a, const Key& b) const {
            return Compare(a.peer, a.kind.c_str(), b.peer, b.kind.c_str()) < 0;
        }
        bool operator()(const Key& a, const KeyView& b) const {
            return Compare(a.peer, a.kind.c_str(), b.peer, b.kind) < 0;
        }
        bool operator()(const KeyView& a, const Key& b) const {
            return Compare(a.peer, a.kind, b.peer, b.kind.c_str()) < 0;
        }
    };
    struct KindLess {
        using is_transparent = void;
        bool operator()(const std::string& a, const std::string& b) const { return a < b; }
        bool operator()(const std::string& a, const char* b) const { return std::strcmp(a.c_str(), b) < 0; }
        bool operator()(const char* a, const std::string& b) const { return std::strcmp(a, b.c_str()) < 0; }
    };
    struct Entry {
        Key key;
        std::string lastText;  // empty while it has logged nothing
        int style = 0;
        uint64_t loggedAt = 0;
        uint64_t suppressed = 0;
    };
    struct KindState {
        uint64_t windowStart = 0;
        unsigned written = 0;
        uint64_t others = 0;  // counted for peers with no logged entry
        int style = 0;
    };
    using Entries = std::list<Entry>;

    // The entry to write a line for, or null when the line is only counted.
    Entry* Admit(const SystemAddress& peer, const char* kind, int style, uint64_t nowMs, std::vector<Line>& out);
    void Write(Entry& entry, const std::string& text, int style, uint64_t nowMs, std::vector<Line>& out);
    KindState& StateOf(const char* kind);
    // True when the kind may write a line now; tells the kind's count when its while has passed.
    bool TakeKindLine(const char* kind, KindState& state, uint64_t nowMs, std::vector<Line>& out);
    // Told as a line when `tell` and it logged; otherwise its count goes to its kind.
    void Drop(Entries::iterator entry, bool tell, std::vector<Line>& out);
    static void TellOthers(const std::string& kind, KindState& state, std::vector<Line>& out);

    const size_t m_Capacity;
    mutable std::mutex m_Mutex;
    // Most recently heard first.
    Entries m_Entries;
    std::map<Key, Entries::iterator, KeyLess> m_Index;
    std::map<std::string, KindState, KindLess> m_Kinds;
};

}  // namespace NetKit
