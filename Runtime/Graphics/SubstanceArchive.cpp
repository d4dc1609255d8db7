/*
 * Constructs the archive with an empty byte array and binds the class to the object registry and
 * serializer.
 */
#include "Runtime/Graphics/SubstanceArchive.h"

SubstanceArchive::SubstanceArchive(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_PackageData(kMemDynamicArray) {}

void SubstanceArchive::RegisterClass() {
    RegisterClassOf<SubstanceArchive>(NamedObject::GetClassIDStatic(), "SubstanceArchive", false);
}

IMPLEMENT_OBJECT_SERIALIZE(SubstanceArchive)
