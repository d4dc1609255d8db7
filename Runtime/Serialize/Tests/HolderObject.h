/*
 * Supplies the object graph for collection tests: Holder sends its fields through one Transfer
 * template whether it is being written, read or remapped, and Objects makes holders and deletes
 * them when the test's scope ends.
 */
#pragma once

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <string>
#include <vector>

// An object that owns some objects and merely refers to another.
class Holder : public Object {
public:
    Holder(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    void VirtualRedirectTransfer(StreamWriteTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(StreamReadTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(ReferenceRemapTransfer& transfer) override { Transfer(transfer); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        // The flag is what tells owning from referring. `other` goes without it, so a walk along
        // owned references must stop there.
        transfer.Transfer(owned, "owned", kOwnedReference);
        transfer.Transfer(parts, "parts", kOwnedReference);
        transfer.Transfer(other, "other");
        transfer.Transfer(label, "label");
    }
    void WakeAfterLoad(int mode) override { wakeModes.push_back(mode); }

    PPtr<Object> owned;
    std::vector<PPtr<Object> > parts;
    PPtr<Object> other;
    std::string label;
    std::vector<int> wakeModes;
};

// Objects made for one test and deleted with it.
class Objects {
public:
    ~Objects() {
        for (Holder* holder : m_Made) DeleteObjectNow(holder);
    }
    Holder* Make() {
        m_Made.push_back(CreateObjectAtRuntime<Holder>());
        // Creation may already have woken the holder; emptying the list leaves a test only the
        // wakes that come later.
        m_Made.back()->wakeModes.clear();
        return m_Made.back();
    }

private:
    std::vector<Holder*> m_Made;
};
