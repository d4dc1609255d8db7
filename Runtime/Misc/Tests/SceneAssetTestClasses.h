/*
 * Provides two small serializable classes for tests, a component and a named asset, whose
 * references a transfer can visit. RegisterSceneAssetTestClasses has to run before the object
 * model starts, since MakeAsset creates its object through the class id. Each NamedAsset that is
 * destroyed adds its name to one shared list, which lets a test check what was deleted and in
 * which order.
 */
#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <string>
#include <vector>

// The transfer entry points defined in the class, for classes of a header.
#define INLINE_OBJECT_SERIALIZE()                                                                 \
    void VirtualRedirectTransfer(StreamWriteTransfer& transfer) override { Transfer(transfer); }    \
    void VirtualRedirectTransfer(StreamReadTransfer& transfer) override { Transfer(transfer); }     \
    void VirtualRedirectTransfer(ReferenceRemapTransfer& transfer) override { Transfer(transfer); } \
    void VirtualRedirectTransfer(TypeTreeTransfer& transfer) override { Transfer(transfer); }       \
    void VirtualRedirectTransfer(StreamReadSwapTransfer& transfer) override { Transfer(transfer); }

// Deletions of the test assets, by name, as they happen.
inline std::vector<std::string>& DeletedAssets() {
    // One list for the whole program, even when several source files include this header. Nothing
    // here empties it, so names from an earlier test stay until a caller clears them.
    static std::vector<std::string> deleted;
    return deleted;
}

// A component with references, one to a component and one to an asset.
class LinkComponent : public Component {
public:
    LinkComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 210; }
    static void RegisterClass() { RegisterClassOf<LinkComponent>(Component::GetClassIDStatic(), "LinkComponent", false); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        // The base part goes first. Every transfer type runs through this same sequence, so
        // changing the order of the calls changes the order of the stored fields.
        Component::Transfer(transfer);
        transfer.Transfer(target, "m_Target");
        transfer.Transfer(material, "m_Material");
    }
    // A virtual function cannot be a template, so the macro adds one override per transfer type,
    // each instantiating the Transfer above.
    INLINE_OBJECT_SERIALIZE()

    PPtr<Component> target;
    PPtr<NamedObject> material;
};

// A named asset whose name is its stored data; it may reference another asset.
class NamedAsset : public NamedObject {
public:
    NamedAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    // The NamedObject part is still intact at this point, so the name can be read.
    ~NamedAsset() override { DeletedAssets().push_back(GetName()); }
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 211; }
    static void RegisterClass() { RegisterClassOf<NamedAsset>(NamedObject::GetClassIDStatic(), "NamedAsset", false); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        NamedObject::Transfer(transfer);
        transfer.Transfer(dependency, "m_Dependency");
    }
    INLINE_OBJECT_SERIALIZE()

    PPtr<NamedObject> dependency;
};

// Before the object model starts, once per program.
inline bool RegisterSceneAssetTestClasses() {
    // Makes a repeated call add no second registration. The result is true either way, so it can
    // initialize a static.
    static bool registered = false;
    if (!registered) {
        registered = true;
        Object::AddClassRegistration(LinkComponent::GetClassIDStatic(), LinkComponent::RegisterClass, nullptr, nullptr);
        Object::AddClassRegistration(NamedAsset::GetClassIDStatic(), NamedAsset::RegisterClass, nullptr, nullptr);
    }
    return registered;
}

inline NamedAsset* MakeAsset(const char* name) {
    NamedAsset* asset = static_cast<NamedAsset*>(
        Object::CreateByClassID(NamedAsset::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    asset->SetName(name);
    return asset;
}
