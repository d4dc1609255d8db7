/*
 * Installs malloc-backed hooks for its lifetime, so a test can check that a stretch of code
 * allocates nothing. The counts are shared by all instances, start at zero with each new one and
 * do not fall when a block is freed.
 */
#pragma once

#include "Runtime/Navigation/NavAllocator.h"

#include <cstdlib>

// While it lives, the navigation hooks count the blocks they hand out.
struct NavAllocationCounter {
    static int& Blocks() {
        static int blocks = 0;
        return blocks;
    }
    static int& TemporaryBlocks() {
        static int blocks = 0;
        return blocks;
    }
    static void* Allocate(size_t size, NavAllocHint hint) {
        ++Blocks();
        if (hint == kNavAllocTemporary) ++TemporaryBlocks();
        return std::malloc(size);
    }

    NavAllocationCounter() {
        Blocks() = 0;
        TemporaryBlocks() = 0;
        SetNavAllocator(Allocate, std::free);
    }
    ~NavAllocationCounter() { SetNavAllocator(nullptr, nullptr); }
    NavAllocationCounter(const NavAllocationCounter&) = delete;
    NavAllocationCounter& operator=(const NavAllocationCounter&) = delete;
};
