#include "Runtime/BaseClasses/ClassMessageTable.h"

#include "Runtime/Utilities/LogAssert.h"

void ClassMessageTable::RegisterCallback(int messageIndex, MessageCallback callback, int parameterClassID) {
    AssertMsg(messageIndex >= 0, "A message callback needs a numbered message");
    if (messageIndex < 0) {
        return;
    }
    if (m_Callbacks.size() < static_cast<size_t>(messageIndex) + 1) {
        m_Callbacks.resize(messageIndex + 1, nullptr);
        m_ParameterClassIDs.resize(messageIndex + 1, 0);
    }
    m_Callbacks[messageIndex] = callback;
    m_ParameterClassIDs[messageIndex] = parameterClassID;
}

void ClassMessageTable::SetForwarder(MessageCallback forwarder, CanHandleMessageCallback canHandle) {
    m_Forwarder = forwarder;
    m_CanHandle = canHandle;
}

void ClassMessageTable::AddBaseClassCallbacks(const ClassMessageTable& base) {
    if (m_Callbacks.size() < base.m_Callbacks.size()) {
        m_Callbacks.resize(base.m_Callbacks.size(), nullptr);
        m_ParameterClassIDs.resize(base.m_Callbacks.size(), 0);
    }
    for (size_t i = 0; i < base.m_Callbacks.size(); ++i) {
        if (!m_Callbacks[i]) {
            m_Callbacks[i] = base.m_Callbacks[i];
            m_ParameterClassIDs[i] = base.m_ParameterClassIDs[i];
        }
    }
    if (!m_Forwarder) {
        m_Forwarder = base.m_Forwarder;
    }
    if (!m_CanHandle) {
        m_CanHandle = base.m_CanHandle;
    }
}

MessageCallback ClassMessageTable::GetCallback(int messageIndex) const {
    if (messageIndex < 0 || static_cast<size_t>(messageIndex) >= m_Callbacks.size()) {
        return nullptr;
    }
    return m_Callbacks[messageIndex];
}

int ClassMessageTable::GetParameterClassID(int messageIndex) const {
    if (messageIndex < 0 || static_cast<size_t>(messageIndex) >= m_ParameterClassIDs.size()) {
        return 0;
    }
    return m_ParameterClassIDs[messageIndex];
}
