/*
 * Wraps a POSIX semaphore that counts from zero, so a signal sent before the wait is kept;
 * failures are logged, not returned.
 */
#include "Runtime/Threads/Semaphore.h"

#include "Runtime/Utilities/LogAssert.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Call straight after the failed operation, while errno still holds its error.
void ReportFailure(const char* operation, int line) {
    char message[256];
    std::snprintf(message, sizeof(message), "Failed to %s a semaphore (%s)\n", operation, std::strerror(errno));
    LogDebugMessage(message, 0, ReportFileName(__FILE__), line, kError);
}

}  // namespace

Semaphore::Semaphore() {
    if (sem_init(&m_Semaphore, 0, 0) != 0) {
        ReportFailure("open", __LINE__);
    }
}

Semaphore::~Semaphore() {
    if (sem_destroy(&m_Semaphore) != 0) {
        ReportFailure("destroy", __LINE__);
    }
}

void Semaphore::WaitForSignal() {
    int status;
    // A signal handler can interrupt sem_wait before it takes a post; returning then would release
    // the caller without a Signal.
    do {
        status = sem_wait(&m_Semaphore);
    } while (status != 0 && errno == EINTR);
    if (status != 0) {
        ReportFailure("wait on", __LINE__);
    }
}

void Semaphore::Signal() {
    if (sem_post(&m_Semaphore) != 0) {
        ReportFailure("post to", __LINE__);
    }
}
