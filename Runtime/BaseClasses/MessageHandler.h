#pragma once

#include "Runtime/BaseClasses/ClassMessageTable.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Utilities/DynamicBitset.h"

#include <map>
#include <string>
#include <vector>

// Numbers the engine's messages and answers, with one bit test, whether objects of a
// class handle a message.
class MessageHandler {
public:
    // Numbers, in name order, the identifiers not delivered through the notification
    // manager, and writes each identifier's index back.
    void Initialize(const std::vector<MessageIdentifier*>& identifiers);
    void Initialize() { Initialize(MessageIdentifier::GetRegisteredMessages()); }
    // Takes the completed class tables (bases merged) and builds the class x message matrix.
    void ResolveCallbacks(const std::vector<ClassMessageTable>& classTables);

    // Switches delivery of a message to objects of a class (not to derived classes) off, or
    // back on as the class's callbacks resolve it.
    void SetMessageEnabled(int classID, int messageIndex, bool enabled);

    // False for class ids and message indices outside the tables: class ids come from files.
    bool HasMessageCallback(int classID, int messageIndex) const;
    // Calls the class's callback or, without one, its forwarder; nothing when the class does
    // not handle the message.
    void HandleMessage(Object* receiver, int classID, int messageIndex, MessageData& data) const;
    bool WillHandleMessage(Object* receiver, int classID, int messageIndex) const;

    int GetMessageCount() const { return m_MessageCount; }
    int GetClassCount() const { return m_ClassCount; }
    // Index -1 when the name is not a numbered message.
    int MessageNameToIndex(const std::string& name) const;
    const char* GetMessageName(int messageIndex) const;
    int GetMessageParameterClassID(int messageIndex) const;
    const MessageIdentifier& GetMessageIdentifier(int messageIndex) const;

    // Fills, for every registered class, what it leaves empty from its bases in turn.
    static void MergeBaseClassCallbacks(std::vector<ClassMessageTable>& classTables);

    static MessageHandler& Get();

private:
    bool IsMessageIndex(int messageIndex) const { return messageIndex >= 0 && messageIndex < m_MessageCount; }
    // Whether the class's table delivers the message; reports a callback of the wrong type.
    bool ResolvesMessage(int classID, int messageIndex, bool report) const;

    DynamicBitset m_SupportedMessages;
    std::vector<ClassMessageTable> m_ClassTables;
    int m_ClassCount = 0;
    int m_MessageCount = 0;
    std::vector<MessageIdentifier> m_Messages;
    std::map<std::string, int> m_NameToIndex;
};
