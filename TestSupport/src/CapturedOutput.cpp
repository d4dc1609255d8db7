/*
 * Points the descriptor at a temporary file with dup2 and puts the saved duplicate back at the
 * end. Stdio is flushed before each switch and each read, so that buffered text lands on the side
 * it was written for.
 */
#include "TestSupport/CapturedOutput.h"

#include "TestSupport/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace TestSupport {

CapturedOutput::CapturedOutput(int fd) : mFd(fd), mSavedFd(-1) {
    std::fflush(nullptr);
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/projout-XXXXXX";
    int file = mkstemp(pattern.data());
    if (file < 0) {
        throw std::runtime_error("cannot create a capture file");
    }
    mPath = pattern;
    mSavedFd = dup(mFd);
    dup2(file, mFd);
    // The file stays open through mFd.
    close(file);
}

CapturedOutput::~CapturedOutput() {
    std::fflush(nullptr);
    dup2(mSavedFd, mFd);
    close(mSavedFd);
    unlink(mPath.c_str());
}

std::string CapturedOutput::text() {
    std::fflush(nullptr);
    return readFile(mPath);
}

}  // namespace TestSupport
