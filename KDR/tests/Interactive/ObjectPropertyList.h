#pragma once

#include "Utilities/PropertyList.h"

#include <initializer_list>
#include <utility>

namespace ObjectTest {

// A property list from name and value pairs, as an object file's properties read.
inline Vorlane::PropertyList objectProperties(std::initializer_list<std::pair<const char*, const char*>> entries) {
    Vorlane::PropertyList list;
    for (const auto& entry : entries) {
        list[entry.first] = entry.second;
    }
    return list;
}

}  // namespace ObjectTest
