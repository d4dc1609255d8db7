/*
 * Packs property values into one flat float array, with a record for each that holds its shape and
 * starting offset.
 */
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <cassert>

void MaterialPropertyBlock::AddProperty(int32_t id, const float* values, uint8_t rows, uint8_t columns,
                                        int32_t arraySize) {
    assert(arraySize >= 0 && "a property block record holds no negative count");
    // The offset is taken before the values are appended: after a single 4x4 matrix, the next
    // record starts at 16.
    m_Properties.push_back(Property{id, rows, columns, arraySize, static_cast<int32_t>(m_Values.size())});
    const size_t count = static_cast<size_t>(rows) * columns * static_cast<size_t>(arraySize);
    m_Values.insert(m_Values.end(), values, values + count);
}

void MaterialPropertyBlock::Clear() {
    m_Properties.clear();
    m_Values.clear();
}
