/*
 * Collects log messages for tests through a sink that writes into this object, and answers
 * questions by scanning what was kept.
 */
#include "VorlaneTest/LogCapture.h"

namespace VorlaneTest {

LogCapture::LogCapture() {
    Vorlane::Logger::setSink([this](const char* category, Vorlane::Logger::Severity severity,
                                    const std::string& message) {
        mEntries.push_back(Entry{category, severity, message});
    });
}

// The sink holds a pointer to this object and must go with it. An earlier sink is not put back, so
// captures should not overlap.
LogCapture::~LogCapture() {
    Vorlane::Logger::setSink(Vorlane::Logger::Sink());
}

size_t LogCapture::errorCount() const {
    size_t count = 0;
    for (const Entry& entry : mEntries) {
        if (entry.severity >= Vorlane::Logger::ERROR) {
            ++count;
        }
    }
    return count;
}

bool LogCapture::contains(const std::string& text) const {
    for (const Entry& entry : mEntries) {
        if (entry.message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace VorlaneTest
