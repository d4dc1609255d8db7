#pragma once

// Lines that a remote system can cause at its own pace. Each peer and kind logs its first line;
// the repeats are counted and the count is told when the entry logs again (a while after its
// last line) or is forgotten (the peer left, or the oldest entry made room). The table forgets
// the least recently heard entry when full, so a new address is always counted apart and the
// memory stays bounded. Both the kit and the engine log remote-caused lines through one.

#include "External/netkit/NetTypes.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace NetKit {

class LogLimiter {
public:
    static constexpr size_t kDefaultCapacity = 4096;
    // A peer that keeps causing a line is heard again this long after its last logged line.
    static constexpr uint64_t kRepeatAfterMs = 60000;

    // A line to write; `style` is the caller's (an error or a plain log, say).
    struct Line {
        int style = 0;
        std::string text;
    };

    explicit LogLimiter(size_t capacity = kDefaultCapacity) : m_Capacity(capacity == 0 ? 1 : capacity) {}

    // Appends to `out` what to write for one line that `peer` caused: the line, unless the
    // entry logged within kRepeatAfterMs (then it is only counted), and the count an entry
    // forgotten to make room had left untold.
    void Note(const SystemAddress& peer, const std::string& kind, const std::string& text, int style, uint64_t nowMs,
              std::vector<Line>& out);
    // Forgets the peer's entries, appending the counts they had left untold.
    void Forget(const SystemAddress& peer, std::vector<Line>& out);
    void ForgetAll(std::vector<Line>& out);

    size_t GetEntryCount() const;
    // The lines of this peer and kind counted and not yet told.
    uint64_t GetSuppressedCount(const SystemAddress& peer, const std::string& kind) const;
    // "<line> (N more like it suppressed)".
    static std::string WithCount(const std::string& text, uint64_t suppressed);

private:
    using Key = std::pair<SystemAddress, std::string>;
    struct Entry {
        Key key;
        std::string lastText;
        int style = 0;
        uint64_t loggedAt = 0;
        uint64_t suppressed = 0;
    };
    using Entries = std::list<Entry>;

    static void Told(const Entry& entry, std::vector<Line>& out);

    const size_t m_Capacity;
    mutable std::mutex m_Mutex;
    // Most recently heard first.
    Entries m_Entries;
    std::map<Key, Entries::iterator> m_Index;
};

}  // namespace NetKit
