/*
 * Shares one heap-allocated count between pointers copied from one another, and deletes both the
 * object and the count when the last of them lets go. Copies, conversions and casts add a holder
 * through _retain; destruction and assignment drop one through _release. A null pointer has no
 * count, so mRefCount is followed only after a check of mResource.
 */
#pragma once

#include "Utilities/Assert.h"

#include <cstdint>

namespace Vorlane {

namespace detail {
struct static_cast_tag {};
}  // namespace detail

// Reference-counted owning pointer. The count is a plain integer: every holder lives
// on the loop thread.
template <typename T>
class SharedPtr {
public:
    SharedPtr() : mResource(nullptr), mRefCount(nullptr) {}

    // Starts a new count, so a raw pointer may be wrapped only once; further holders must be
    // copied from this one.
    explicit SharedPtr(T* resource) : mResource(resource), mRefCount(nullptr) {
        if (mResource) {
            mRefCount = new int32_t(1);
        }
    }

    SharedPtr(const SharedPtr& other) : mResource(other.mResource), mRefCount(other.mRefCount) {
        _retain();
    }

    // Compiles only where U* converts to T*. The last holder deletes through its own T, so a base
    // class held this way needs a virtual destructor.
    template <typename U>
    SharedPtr(const SharedPtr<U>& other) : mResource(other.mResource), mRefCount(other.mRefCount) {
        _retain();
    }

    template <typename U>
    SharedPtr(const SharedPtr<U>& other, detail::static_cast_tag)
        : mResource(static_cast<T*>(other.mResource)), mRefCount(other.mRefCount) {
        _retain();
    }

    ~SharedPtr() { _release(); }

    SharedPtr& operator=(const SharedPtr& other) {
        // Self-assignment stops here; going on could delete the object that is about to be
        // retained.
        if (mResource == other.mResource) {
            return *this;
        }
        _release();
        mResource = other.mResource;
        mRefCount = other.mRefCount;
        _retain();
        return *this;
    }

    T* operator->() const {
        VORLANE_ASSERT(mResource != 0);
        return mResource;
    }

    T& operator*() const {
        VORLANE_ASSERT(mResource != 0);
        return *mResource;
    }

    T* get() const { return mResource; }

    explicit operator bool() const { return mResource != nullptr; }
    bool operator!() const { return mResource == nullptr; }

    int use_count() const { return mResource ? static_cast<int>(*mRefCount) : 0; }
    // Also true for a null pointer, whose count reads 0.
    bool unique() const { return use_count() <= 1; }

    void swap(SharedPtr& other) {
        T* resource = mResource;
        int32_t* count = mRefCount;
        mResource = other.mResource;
        mRefCount = other.mRefCount;
        other.mResource = resource;
        other.mRefCount = count;
    }

    // The old hold is released when the local goes out of scope, by which time this pointer
    // already reads as null.
    void reset() {
        SharedPtr empty;
        swap(empty);
    }

private:
    template <typename U>
    friend class SharedPtr;

    void _retain() {
        if (mResource) {
            ++*mRefCount;
        }
    }

    void _release() {
        if (!mResource) {
            return;
        }
        if (--*mRefCount == 0) {
            delete mResource;
            delete mRefCount;
        }
    }

    T* mResource;
    int32_t* mRefCount;
};

template <typename T, typename U>
SharedPtr<T> static_pointer_cast(const SharedPtr<U>& other) {
    return SharedPtr<T>(other, detail::static_cast_tag());
}

}  // namespace Vorlane
