#include "KitOutput.h"

#include <chrono>
#include <thread>

namespace FMOD {

namespace {

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

bool NullOutput::Open(int sampleRate, int, int blockFrames, int) {
    m_BlockSeconds = static_cast<double>(blockFrames) / sampleRate;
    m_NextBlockTime = -1.0;
    return true;
}

bool NullOutput::WaitForRoom() {
    if (!m_RealTime) {
        return true;
    }
    double now = Now();
    // After a stall (a suspend, a slow machine) time restarts instead of catching up.
    if (m_NextBlockTime < 0.0 || now - m_NextBlockTime > 4 * m_BlockSeconds) {
        m_NextBlockTime = now;
    }
    if (m_NextBlockTime > now) {
        std::this_thread::sleep_for(std::chrono::duration<double>(m_NextBlockTime - now));
    }
    m_NextBlockTime += m_BlockSeconds;
    return true;
}

}  // namespace FMOD
