#pragma once

#include <cstdint>

// The outcome of every operation of the navigation library: one high bit says failure,
// success or in progress, the low 24 bits carry the details.
typedef uint32_t NavStatus;

enum : uint32_t {
    kNavFailure = 0x80000000u,
    kNavSuccess = 0x40000000u,
    kNavInProgress = 0x20000000u,

    kNavStatusDetailMask = 0x00FFFFFFu,
    kNavWrongMagic = 0x1u,
    kNavWrongVersion = 0x2u,
    kNavOutOfMemory = 0x4u,
    kNavInvalidParam = 0x8u,
    kNavBufferTooSmall = 0x10u,
    kNavOutOfNodes = 0x20u,
    kNavPartialResult = 0x40u,
    kNavValueNotSet = 0x80u,
};

// Callers test failure by bit 31 alone: the word read as a signed number is negative.
inline bool NavStatusFailed(NavStatus status) { return (status & kNavFailure) != 0; }
inline bool NavStatusSucceed(NavStatus status) { return (status & kNavSuccess) != 0; }
inline bool NavStatusInProgress(NavStatus status) { return (status & kNavInProgress) != 0; }
inline bool NavStatusDetail(NavStatus status, uint32_t detail) { return (status & detail) != 0; }
