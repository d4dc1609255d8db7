#pragma once

#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Reverses every value of the stream written for the tree: what a machine of the other byte
// order would have written.
class StreamSwapper {
public:
    explicit StreamSwapper(dynamic_array<uint8_t>& bytes) : m_Bytes(bytes) {}
    void Swap(const TypeTree& node) {
        if (node.m_IsArray) {
            uint32_t count = 0;
            std::memcpy(&count, &m_Bytes[m_Position], 4);
            SwapAt(4);
            for (uint32_t i = 0; i < count; ++i) Swap(node.m_Children.back());
        } else if (node.m_Children.empty()) {
            // A packed colour is four bytes in stored order on either machine.
            if (node.m_Name == "rgba") m_Position += 4;
            else SwapAt(static_cast<size_t>(node.m_ByteSize));
        } else {
            for (const TypeTree& child : node.m_Children) Swap(child);
        }
        if (node.m_MetaFlag & kAlignAfter) m_Position = (m_Position + 3) & ~size_t(3);
    }

private:
    void SwapAt(size_t size) {
        std::reverse(m_Bytes.begin() + m_Position, m_Bytes.begin() + m_Position + size);
        m_Position += size;
    }
    dynamic_array<uint8_t>& m_Bytes;
    size_t m_Position = 0;
};
