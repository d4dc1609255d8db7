/*
 * Keeps one opaque byte array inside a named object and streams it through a single templated
 * Transfer, whichever direction the transfer runs.
 */
#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <cstdint>

// The bytes of a procedural material package, kept as stored; nothing here reads them.
class SubstanceArchive : public NamedObject {
public:
    SubstanceArchive(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 184; }
    static void RegisterClass();
    static void InitializeClass() {}
    static void CleanupClass() {}

    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int) override {}

    const dynamic_array<uint8_t>& GetPackageData() const { return m_PackageData; }
    // Returns the stored array itself, so changes made through it are what the next Transfer
    // writes.
    dynamic_array<uint8_t>& GetPackageData() { return m_PackageData; }

private:
    dynamic_array<uint8_t> m_PackageData;
};

template <class TransferFunction>
void SubstanceArchive::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_PackageData, "m_PackageData");
    // The byte count can be any number, so the stream is aligned again before whatever is
    // transferred next.
    transfer.Align();
}
