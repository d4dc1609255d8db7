/*
 * Gathers the messages sent to the log callback into one static list, which a new log object
 * empties and which stays readable after that object is gone.
 */
#pragma once

#include "Runtime/Utilities/LogAssert.h"

#include <string>
#include <vector>

// The reporter's messages made while it lives.
class ReportLog {
public:
    ReportLog() {
        Messages().clear();
        SetLogMessageCallback(Record, true);
    }
    // Removes the callback without restoring an earlier one.
    ~ReportLog() { SetLogMessageCallback(nullptr); }
    ReportLog(const ReportLog&) = delete;
    ReportLog& operator=(const ReportLog&) = delete;

    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }

private:
    static void Record(const std::string& message, const std::string&, int) { Messages().push_back(message); }
};
