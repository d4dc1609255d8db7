#pragma once

#include <string>

namespace TestSupport {

// Redirects a file descriptor (1 for standard output, 2 for standard error) into a
// temporary file for as long as it lives; text() returns what was written so far.
class CapturedOutput {
public:
    explicit CapturedOutput(int fd = 1);
    ~CapturedOutput();
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    std::string text();

private:
    int mFd;
    int mSavedFd;
    std::string mPath;
};

}  // namespace TestSupport
