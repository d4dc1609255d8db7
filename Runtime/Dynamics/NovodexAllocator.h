#pragma once

#include "External/physicskit/NxFoundation.h"

// Every physics kit allocation goes to the engine allocator under the "Physics" label.
class NovodexAllocator : public NxUserAllocator {
public:
    void* mallocDEBUG(size_t size, const char* fileName, int line) override;
    void* mallocDEBUG(size_t size, const char* fileName, int line, const char* className, int type) override;
    void* malloc(size_t size) override;
    void* malloc(size_t size, int type) override;
    void* realloc(void* memory, size_t size) override;
    void free(void* memory) override;
    void checkDEBUG() override {}
};
