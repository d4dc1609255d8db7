#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Object;

// What a sender hands with a message: the message's parameter class id (0 for none), then
// the number itself for int, bool and float messages, else a pointer to the object or data.
struct MessageData {
    int type = 0;
    intptr_t data = 0;
};

typedef void (*MessageCallback)(Object* receiver, int messageIndex, MessageData& data);
typedef bool (*CanHandleMessageCallback)(Object* receiver, int messageIndex);

// One class's native message callbacks by message index, with the class-wide forwarder
// (script components) for messages it has no callback for.
class ClassMessageTable {
public:
    void RegisterCallback(int messageIndex, MessageCallback callback, int parameterClassID);
    void SetForwarder(MessageCallback forwarder, CanHandleMessageCallback canHandle);
    // Fills what this class leaves empty from its base class.
    void AddBaseClassCallbacks(const ClassMessageTable& base);

    // Empty and 0 beyond the table.
    MessageCallback GetCallback(int messageIndex) const;
    int GetParameterClassID(int messageIndex) const;
    MessageCallback GetForwarder() const { return m_Forwarder; }
    CanHandleMessageCallback GetCanHandle() const { return m_CanHandle; }
    size_t Size() const { return m_Callbacks.size(); }

private:
    std::vector<MessageCallback> m_Callbacks;
    std::vector<int> m_ParameterClassIDs;
    MessageCallback m_Forwarder = nullptr;
    CanHandleMessageCallback m_CanHandle = nullptr;
};
