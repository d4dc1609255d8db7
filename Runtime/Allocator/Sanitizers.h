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
