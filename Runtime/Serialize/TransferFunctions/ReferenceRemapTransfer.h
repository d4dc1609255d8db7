/*
 * Walks an object through its own Transfer method and passes each reference it meets to a functor.
 * Transfer drops types that cannot hold a reference at compile time and brackets the rest with
 * their meta flags; Visit then unpacks containers and pairs or descends into records, coming back
 * to Transfer for their parts. The functor must be set before the first reference is visited.
 */
#pragma once

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

#include <vector>

// Visits every object reference an object holds, with the meta flags of every enclosing
// field, and optionally stores what the functor answers. Fields without references are
// passed by untouched.
class ReferenceRemapTransfer : public TransferBase {
public:
    ReferenceRemapTransfer(int options, bool writeBack);

    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_Functor; }

    // Neither reading nor writing, so branches of a Transfer method that depend on either are
    // passed over.
    bool IsReading() const { return false; }
    bool IsWriting() const { return false; }
    bool IsRemapPPtrTransfer() const { return true; }
    bool WritesBack() const { return m_WriteBack; }
    void SetVersion(int) {}
    // Answers false for each version, which keeps upgrade steps for old data from running on a
    // live object.
    bool IsVersionAtMost(int) const { return false; }
    void Align() {}

    void PushMetaFlag(int flags);
    void PopMetaFlag();
    void AddMetaFlag(int flags);
    int GetMetaFlags() const { return m_CurrentFlags; }
    InstanceID CallIDFunctor(InstanceID id) { return m_Functor->RemapInstanceID(id, m_CurrentFlags); }

    template <class T>
    void Transfer(T& data, const char* name, int metaFlags = 0) {
        (void)name;
        if constexpr (MayHoldReference<T>()) {
            // Push and pop stay paired on the same condition. A field with 0x40 inside one with
            // 0x1 reaches the functor as 0x41.
            if (metaFlags != 0) PushMetaFlag(metaFlags);
            Visit(data);
            if (metaFlags != 0) PopMetaFlag();
        } else {
            (void)data;
            (void)metaFlags;
        }
    }

    void TransferTypeless(unsigned*, const char*, int = 0) {}
    void TransferTypelessData(unsigned, void*, int = 0) {}

private:
    template <class T>
    static constexpr bool MayHoldReference() {
        using namespace serialize;
        return !kIsBasic<T> && !IsString<T>::value && !IsByteSequence<T>::value;
    }

    template <class T>
    void Visit(T& data) {
        using namespace serialize;
        if constexpr (IsPPtr<T>::value) {
            InstanceID id = CallIDFunctor(data.GetInstanceID());
            if (m_WriteBack) data.SetInstanceID(id);
        } else if constexpr (IsAssociative<T>::value) {
            // Keys stay as they are: rewriting one would break the container's order.
            for (auto& element : data) VisitElement(element);
        } else if constexpr (IsSequence<T>::value) {
            for (auto& element : data) Transfer(element, "data");
        } else if constexpr (IsPair<T>::value) {
            Transfer(data.first, "first");
            Transfer(data.second, "second");
        } else {
            // Whatever is left must be a record with a Transfer method of its own.
            data.Transfer(*this);
        }
    }

    template <class Key, class Value>
    void VisitElement(std::pair<const Key, Value>& element) {
        // The functor still sees references in the key, but a written answer lands in this copy.
        Key key = element.first;
        Transfer(key, "first");
        Transfer(element.second, "second");
    }
    template <class Key>
    void VisitElement(const Key& element) {
        Key key = element;
        Transfer(key, "data");
    }

    GenerateIDFunctor* m_Functor = nullptr;
    std::vector<int, stl_allocator<int, kMemSerializationTemp> > m_MetaFlagStack;
    int m_CurrentFlags = 0;
    bool m_WriteBack;
};
