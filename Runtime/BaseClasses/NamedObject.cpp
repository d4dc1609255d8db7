/*
 * Stores an object's name, with null taken as the empty string, and registers the class.
 */
#include "Runtime/BaseClasses/NamedObject.h"

#include <cstring>

void NamedObject::SetName(const char* name) {
    if (!name) {
        name = "";
    }
    // Unchanged names leave the storage alone.
    if (std::strcmp(m_Name.c_str(), name) != 0) {
        m_Name = name;
    }
}

void NamedObject::RegisterClass() { RegisterClassOf<NamedObject>(18, "NamedObject", true); }
