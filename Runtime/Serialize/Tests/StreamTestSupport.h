/*
 * Runs values and objects through the real stream transfers over memory buffers, so that tests can
 * inspect the stored bytes and the position where reading stopped. Writing opens the sink,
 * transfers and completes before the buffer is returned; reading opens the whole buffer, transfers
 * and ends. Plain values go through Transfer under one root name, objects through their virtual
 * entry.
 */
#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamWriteTransfer.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

// Moves one value through a memory stream with the real transfers.
template <class T>
dynamic_array<uint8_t> WriteToBytes(T& value, int options = 0) {
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamWriteTransfer writer(options);
    writer.GetCachedWriter().InitWrite(sink);
    writer.Transfer(value, "Base");
    // The writer works through a cache, so the buffer is complete only after this call.
    writer.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Reads the value and answers the position where reading ended.
template <class Reader, class T>
size_t ReadFromBytes(T& value, const dynamic_array<uint8_t>& bytes, int options = 0) {
    // Callers may pass a temporary buffer: it lives until the full call expression ends, longer
    // than this source and reader.
    MemoryCacheReader source(bytes);
    Reader reader(options);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    reader.Transfer(value, "Base");
    return reader.GetCachedReader().End();
}

// An object through the virtual transfer entries, as files store and load it.
inline dynamic_array<uint8_t> WriteObjectToBytes(Object& object) {
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamWriteTransfer writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    object.VirtualRedirectTransfer(writer);
    writer.GetCachedWriter().CompleteWriting();
    return bytes;
}

inline void ReadObjectFromBytes(Object& object, const dynamic_array<uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamReadTransfer reader(0);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    object.VirtualRedirectTransfer(reader);
    // The end position is dropped here; a test that checks how much was consumed needs
    // ReadFromBytes.
    reader.GetCachedReader().End();
}

inline dynamic_array<uint8_t> Bytes(std::initializer_list<uint8_t> values) {
    dynamic_array<uint8_t> bytes;
    bytes.assign(values.begin(), values.end());
    return bytes;
}

inline dynamic_array<uint8_t> Bytes(const std::vector<uint8_t>& values) {
    dynamic_array<uint8_t> bytes;
    bytes.assign(values.data(), values.data() + values.size());
    return bytes;
}

// Gives gtest a type it can compare and print element by element.
inline std::vector<uint8_t> ToVector(const dynamic_array<uint8_t>& bytes) {
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
