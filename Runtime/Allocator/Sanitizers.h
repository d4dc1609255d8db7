#pragma once

#include <cstddef>

// GCC names the sanitizers with macros, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define ORVEX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVEX_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define ORVEX_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORVEX_THREAD_SANITIZER 1
#endif
#endif

// Under either sanitizer every heap block must be one the sanitizer hands out and takes back
// itself: a block kept and handed out again by us would skip its quarantine (a read through
// a dangling pointer goes unseen) and its history (a race on the new owner's data would be
// laid at the old owner's door).
#if defined(ORVEX_ADDRESS_SANITIZER) || defined(ORVEX_THREAD_SANITIZER)
#define ORVEX_SANITIZED_HEAP 1
#endif

#if defined(ORVEX_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

// Memory that we hand out and take back inside a block of our own: unaddressable while no
// caller holds it, under AddressSanitizer; nothing otherwise.
inline void PoisonMemory(const void* begin, size_t size) {
#if defined(ORVEX_ADDRESS_SANITIZER)
    ASAN_POISON_MEMORY_REGION(begin, size);
#else
    (void)begin;
    (void)size;
#endif
}

inline void UnpoisonMemory(const void* begin, size_t size) {
#if defined(ORVEX_ADDRESS_SANITIZER)
    ASAN_UNPOISON_MEMORY_REGION(begin, size);
#else
    (void)begin;
    (void)size;
#endif
}

// Our own bookkeeping inside memory that callers must not touch (block headers, free-list
// links) is read and written past the address checker, so that those bytes can stay
// unaddressable: a caller's read or write there is then reported at once. The checker
// never inlines such a function into a checked one; elsewhere these are plain accesses.
#if defined(ORVEX_ADDRESS_SANITIZER)
#define ORVEX_UNCHECKED_ADDRESS __attribute__((no_sanitize_address))
#else
#define ORVEX_UNCHECKED_ADDRESS
#endif

template <class T>
ORVEX_UNCHECKED_ADDRESS inline T LoadUnchecked(const T* where) {
    return *where;
}

template <class T>
ORVEX_UNCHECKED_ADDRESS inline void StoreUnchecked(T* where, T value) {
    *where = value;
}

template <class T>
ORVEX_UNCHECKED_ADDRESS inline T LoadRelaxedUnchecked(const T* where) {
    return __atomic_load_n(where, __ATOMIC_RELAXED);
}

template <class T>
ORVEX_UNCHECKED_ADDRESS inline void StoreRelaxedUnchecked(T* where, T value) {
    __atomic_store_n(where, value, __ATOMIC_RELAXED);
}

// For a value at any address; a packed load, since a copy would go through the checker's
// own memcpy, which checks.
template <class T>
ORVEX_UNCHECKED_ADDRESS inline T LoadUnalignedUnchecked(const void* where) {
    struct __attribute__((packed)) Unaligned {
        T value;
    };
    return static_cast<const Unaligned*>(where)->value;
}

template <class T>
ORVEX_UNCHECKED_ADDRESS inline void StoreUnalignedUnchecked(void* where, T value) {
    struct __attribute__((packed)) Unaligned {
        T value;
    };
    static_cast<Unaligned*>(where)->value = value;
}
