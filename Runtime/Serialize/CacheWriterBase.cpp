/*
 * Supplies the default address query, which logs an error and returns null.
 */
#include "Runtime/Serialize/CacheWriterBase.h"

#include "Runtime/Utilities/LogAssert.h"

uint8_t* CacheWriterBase::GetAddressOfMemory() {
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}
