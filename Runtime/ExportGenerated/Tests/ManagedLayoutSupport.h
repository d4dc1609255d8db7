#pragma once

#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

// A field of a managed value type and where its native mirror keeps it.
struct ManagedField {
    const char* name;
    size_t offset;
};

// The offset of a field after the object header: for a value type, its place in the value.
inline int ManagedFieldOffset(MonoClass* klass, const char* name) {
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    return field != nullptr ? static_cast<int>(mono_field_get_offset(field)) - static_cast<int>(sizeof(MonoObject))
                            : -1;
}

// The managed value type of the engine assembly lies in memory as its native mirror does.
inline void ExpectManagedValueLayout(const char* className, size_t size, const std::vector<ManagedField>& fields) {
    MonoClass* klass = EngineClass(className);
    ASSERT_NE(nullptr, klass) << className;
    uint32_t alignment = 0;
    EXPECT_EQ(static_cast<int>(size), mono_class_value_size(klass, &alignment)) << className;
    EXPECT_EQ(static_cast<int>(size), mono_class_array_element_size(klass)) << className;
    for (const ManagedField& field : fields) {
        EXPECT_EQ(static_cast<int>(field.offset), ManagedFieldOffset(klass, field.name))
            << className << "." << field.name;
    }
}
