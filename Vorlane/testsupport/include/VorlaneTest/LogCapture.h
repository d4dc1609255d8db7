#pragma once

#include "Utilities/Logger.h"

#include <string>
#include <vector>

namespace VorlaneTest {

// Installs a Logger sink for as long as it lives and keeps every message.
class LogCapture {
public:
    struct Entry {
        std::string category;
        Vorlane::Logger::Severity severity;
        std::string message;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& entries() const { return mEntries; }
    // Messages at ERROR or above.
    size_t errorCount() const;
    // Whether some message contains the text.
    bool contains(const std::string& text) const;
    void clear() { mEntries.clear(); }

private:
    std::vector<Entry> mEntries;
};

}  // namespace VorlaneTest
