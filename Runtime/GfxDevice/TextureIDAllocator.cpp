/*
 * Hands out ids by pre-incrementing one mutex-guarded counter, so concurrent callers get distinct
 * values; releasing an id changes nothing.
 */
#include "Runtime/GfxDevice/TextureIDAllocator.h"

#include "Runtime/Threads/Mutex.h"

namespace {

Mutex& TextureIDMutex() {
    static Mutex mutex;
    return mutex;
}

TextureID gLastTextureID = 0;

}  // namespace

TextureID TextureIDAllocator::Allocate() {
    Mutex::AutoLock lock(TextureIDMutex());
    return ++gLastTextureID;
}

void TextureIDAllocator::Release(TextureID id) { (void)id; }
