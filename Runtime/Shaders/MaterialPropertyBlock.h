#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

#include <cstdint>
#include <vector>

// Per-draw property overrides: records naming a property and where its floats start in
// one value array. 1 x 1 is a float, 1 x 4 a vector (colours too), 4 x 4 a matrix.
class MaterialPropertyBlock {
public:
    struct Property {
        int32_t nameID;
        uint8_t rows;
        uint8_t columns;
        int32_t arraySize;
        int32_t offset;  // in floats
    };

    void AddProperty(int32_t id, const float* values, uint8_t rows, uint8_t columns, int32_t arraySize);
    void AddPropertyFloat(int32_t id, float value) { AddProperty(id, &value, 1, 1, 1); }
    void AddPropertyVector(int32_t id, const Vector4f& value) { AddProperty(id, &value.x, 1, 4, 1); }
    void AddPropertyMatrix(int32_t id, const Matrix4x4f& value) { AddProperty(id, value.GetPtr(), 4, 4, 1); }
    // Capacity is kept for the next draw.
    void Clear();

    const std::vector<Property>& GetProperties() const { return m_Properties; }
    const std::vector<float>& GetValues() const { return m_Values; }
    const float* GetValue(const Property& property) const { return m_Values.data() + property.offset; }

private:
    std::vector<Property> m_Properties;
    std::vector<float> m_Values;
};
