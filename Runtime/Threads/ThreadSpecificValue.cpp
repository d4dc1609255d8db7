/*
 * Holds one POSIX thread-specific key per object; if creating it fails, the error is reported
 * once, later sets are ignored and reads give null.
 */
#include "Runtime/Threads/ThreadSpecificValue.h"

#include "Runtime/Utilities/LogAssert.h"

ThreadSpecificValue::ThreadSpecificValue() : m_Key(), m_Valid(pthread_key_create(&m_Key, nullptr) == 0) {
    if (!m_Valid) {
        ErrorString("Could not create a thread-specific key");
    }
}

ThreadSpecificValue::~ThreadSpecificValue() {
    if (m_Valid) {
        pthread_key_delete(m_Key);
    }
}

void ThreadSpecificValue::SetValue(void* value) {
    if (m_Valid) {
        pthread_setspecific(m_Key, value);
    }
}
