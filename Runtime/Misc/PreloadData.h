#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/BaseClasses/PPtr.h"

#include <vector>

// The objects a level's shared-assets file lists to be loaded before the level. Its list
// keeps nothing alive: the unused-asset collection does not follow it.
class PreloadData : public NamedObject {
public:
    PreloadData(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 150; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    bool SkipsReferenceScan() const override { return true; }

    std::vector<InstanceID> GetAssetIDs() const;
    void SetAssets(const std::vector<PPtr<Object> >& assets) { m_Assets = assets; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        NamedObject::Transfer(transfer);
        transfer.Transfer(m_Assets, "m_Assets");
    }

private:
    std::vector<PPtr<Object> > m_Assets;
};
