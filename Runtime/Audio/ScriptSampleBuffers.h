#pragma once

#include "Runtime/Mono/MonoIncludes.h"

#include <cstdint>

// The two managed float arrays that the kit's read callbacks hand to scripts, made once and
// pinned, so that a callback on a mixer thread allocates nothing. A request shows the array
// with its length set to the request; releasing restores the full lengths.
class ScriptSampleBuffers {
public:
    // Without a managed runtime both arrays stay null.
    ScriptSampleBuffers(int readerCapacity, int filterCapacity);
    ~ScriptSampleBuffers();
    ScriptSampleBuffers(const ScriptSampleBuffers&) = delete;
    ScriptSampleBuffers& operator=(const ScriptSampleBuffers&) = delete;

    // Null when the request exceeds the capacity or there is no array.
    MonoArray* GetReaderBuffer(int length);
    MonoArray* GetFilterBuffer(int length);
    int GetReaderCapacity() const { return m_ReaderCapacity; }
    int GetFilterCapacity() const { return m_FilterCapacity; }

private:
    MonoArray* m_ReaderArray = nullptr;
    uint32_t m_ReaderHandle = 0;
    int m_ReaderCapacity;
    MonoArray* m_FilterArray = nullptr;
    uint32_t m_FilterHandle = 0;
    int m_FilterCapacity;
};
