#pragma once

#include <pthread.h>

// One pointer per thread, none until the thread sets it. The key has no destructor:
// whoever sets a value also takes it away.
class ThreadSpecificValue {
public:
    ThreadSpecificValue();
    ~ThreadSpecificValue();
    ThreadSpecificValue(const ThreadSpecificValue&) = delete;
    ThreadSpecificValue& operator=(const ThreadSpecificValue&) = delete;

    void* GetValue() const { return m_Valid ? pthread_getspecific(m_Key) : nullptr; }
    void SetValue(void* value);

private:
    pthread_key_t m_Key;
    bool m_Valid;
};
