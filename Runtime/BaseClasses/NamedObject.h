#pragma once

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/EditorExtension.h"

#include <string>

typedef std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemSTL> > NamedObjectString;

// The base of named assets: one stored name.
class NamedObject : public EditorExtension {
public:
    NamedObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 130; }
    static void RegisterClass();

    // Derived classes transfer this field first, then their own. The six transfer entry
    // points come with the transfer kinds themselves.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_Name, "m_Name", kNameMetaFlags);
    }

    static constexpr int kNameMetaFlags = 1;

private:
    NamedObjectString m_Name;
};
