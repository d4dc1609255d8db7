/*
 * Gives engine messages dense indices and delivers them to per-class callbacks. Initialize numbers
 * the identifiers by name, MergeBaseClassCallbacks lets classes inherit callbacks, and
 * ResolveCallbacks copies the merged tables and precomputes one bit per class and message. They
 * have to run in that order, because the tables and the bit matrix are addressed by message index.
 * HandleMessage then tests the bit before it calls anything, while WillHandleMessage can also ask
 * the individual receiver.
 */
#include "Runtime/BaseClasses/MessageHandler.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <cstring>

namespace {

// Two null texts are equal and a null differs from any string, even an empty one, so strcmp never
// sees null.
bool SameText(const char* a, const char* b) {
    if (!a || !b) {
        return a == b;
    }
    return std::strcmp(a, b) == 0;
}

void ReportConflicts(const MessageIdentifier& kept, const MessageIdentifier& other) {
    std::string definitions = std::string("There are conflicting definitions of the message: ") + kept.name +
                              ". The parameter of one message has to be the same across all definitions of that "
                              "message.";
    if (kept.parameterClassID != other.parameterClassID) {
        ErrorString(definitions);
    }
    if (!SameText(kept.scriptParameterName, other.scriptParameterName)) {
        ErrorString(definitions);
    }
    if (kept.options != other.options) {
        ErrorString(std::string("There are conflicting options of the message: ") + kept.name);
    }
}

}  // namespace

MessageHandler& MessageHandler::Get() {
    static MessageHandler handler;
    return handler;
}

// Definitions with the same name collapse into one message, the first one met, and the map's order
// gives the index: names B and A, registered in that order, get 1 and 0. Adding a message can
// therefore shift the others, so ResolveCallbacks has to run again after a new numbering.
void MessageHandler::Initialize(const std::vector<MessageIdentifier*>& identifiers) {
    std::map<std::string, const MessageIdentifier*> byName;
    for (const MessageIdentifier* identifier : identifiers) {
        if (identifier->options & MessageIdentifier::kUseNotificationManager) {
            continue;
        }
        auto found = byName.find(identifier->name);
        if (found != byName.end()) {
            ReportConflicts(*found->second, *identifier);
            continue;
        }
        byName[identifier->name] = identifier;
    }
    m_Messages.clear();
    m_NameToIndex.clear();
    m_Messages.reserve(byName.size());
    // std::string orders by bytes, as the names are compared.
    for (const auto& entry : byName) {
        int index = static_cast<int>(m_Messages.size());
        m_NameToIndex[entry.first] = index;
        // The copy shares the name pointer, so the text must outlive the handler's list.
        m_Messages.push_back(*entry.second);
        m_Messages.back().messageID = index;
    }
    m_MessageCount = static_cast<int>(m_Messages.size());
    // Goes over the full list again so that duplicates dropped above get the shared index too; an
    // identifier whose name was not numbered keeps the messageID it had.
    for (MessageIdentifier* identifier : identifiers) {
        auto found = m_NameToIndex.find(identifier->name);
        if (found != m_NameToIndex.end()) {
            identifier->messageID = found->second;
        }
    }
}

void MessageHandler::MergeBaseClassCallbacks(std::vector<ClassMessageTable>& classTables) {
    for (size_t classID = 0; classID < classTables.size(); ++classID) {
        if (!Object::ClassInfoForId(static_cast<int>(classID))) {
            continue;
        }
        // Walks from the nearest base to the root, so a nearer class's callback takes an empty
        // place before a farther one's.
        for (const ClassRecord* base = Object::ClassInfoForId(static_cast<int>(classID))->base; base;
             base = base->base) {
            // The cast turns a negative class id into a huge value, which the size test then
            // rejects.
            if (static_cast<size_t>(base->classID) < classTables.size() && base->classID != static_cast<int>(classID)) {
                classTables[classID].AddBaseClassCallbacks(classTables[base->classID]);
            }
        }
    }
}

void MessageHandler::ResolveCallbacks(const std::vector<ClassMessageTable>& classTables) {
    // A snapshot: later changes to the caller's tables have no effect until the next call, which
    // also discards what SetMessageEnabled switched.
    m_ClassTables = classTables;
    m_ClassCount = static_cast<int>(m_ClassTables.size());
    m_SupportedMessages = DynamicBitset();
    m_SupportedMessages.Resize(static_cast<size_t>(m_ClassCount) * m_MessageCount, false);
    for (int c = 0; c < m_ClassCount; ++c) {
        for (int m = 0; m < m_MessageCount; ++m) {
            // Bits are grouped by message: with 300 classes, class 4 and message 2 use bit 4 + 2 *
            // 300 = 604. SetMessageEnabled and HasMessageCallback repeat this formula and must
            // stay in step with it.
            m_SupportedMessages.set(static_cast<size_t>(c) + static_cast<size_t>(m) * m_ClassCount,
                                    ResolvesMessage(c, m, true));
        }
    }
}

bool MessageHandler::ResolvesMessage(int classID, int messageIndex, bool report) const {
    const ClassMessageTable& table = m_ClassTables[classID];
    const MessageIdentifier& message = m_Messages[messageIndex];
    const bool supported = table.GetCallback(messageIndex) != nullptr ||
                           (table.GetForwarder() && (message.options & MessageIdentifier::kSendToScripts));
    const int registered = table.GetParameterClassID(messageIndex);
    // A registered type of 0 is not compared. A callback registered with kIntParameter (100000)
    // for a kFloatParameter (100002) message is refused.
    if (supported && registered != 0 && registered != message.parameterClassID) {
        if (report) {
            ErrorString(FormatString("The message: %s in the class with classID: %d uses a parameter type that is "
                                     "different from the message's parameter type: %d != %d.",
                                     message.name, classID, registered, message.parameterClassID));
        }
        return false;
    }
    return supported;
}

void MessageHandler::SetMessageEnabled(int classID, int messageIndex, bool enabled) {
    if (classID < 0 || classID >= m_ClassCount || !IsMessageIndex(messageIndex)) return;
    // Enabling cannot add support the class's table lacks. A type mismatch is not reported again
    // here, as ResolveCallbacks has already done so.
    m_SupportedMessages.set(static_cast<size_t>(classID) + static_cast<size_t>(messageIndex) * m_ClassCount,
                            enabled && ResolvesMessage(classID, messageIndex, false));
}

bool MessageHandler::HasMessageCallback(int classID, int messageIndex) const {
    if (classID < 0 || classID >= m_ClassCount || !IsMessageIndex(messageIndex)) {
        return false;
    }
    return m_SupportedMessages.test(static_cast<size_t>(classID) + static_cast<size_t>(messageIndex) * m_ClassCount);
}

void MessageHandler::HandleMessage(Object* receiver, int classID, int messageIndex, MessageData& data) const {
    // The matrix also keeps out callbacks registered with the wrong parameter type.
    if (!HasMessageCallback(classID, messageIndex)) {
        return;
    }
    const ClassMessageTable& table = m_ClassTables[classID];
    MessageCallback callback = table.GetCallback(messageIndex);
    if (!callback) {
        // The set bit means that a class without its own callback has a forwarder and that the
        // message carries kSendToScripts.
        callback = table.GetForwarder();
    }
    if (callback) {
        callback(receiver, messageIndex, data);
    }
}

bool MessageHandler::WillHandleMessage(Object* receiver, int classID, int messageIndex) const {
    if (classID < 0 || classID >= m_ClassCount || !IsMessageIndex(messageIndex)) {
        return false;
    }
    const ClassMessageTable& table = m_ClassTables[classID];
    if (table.GetCallback(messageIndex)) {
        return true;
    }
    if (table.GetForwarder() && (m_Messages[messageIndex].options & MessageIdentifier::kSendToScripts)) {
        // Having a forwarder does not settle the answer for one object, so the receiver is asked;
        // without a can-handle function the answer is no.
        return table.GetCanHandle() ? table.GetCanHandle()(receiver, messageIndex) : false;
    }
    return false;
}

int MessageHandler::MessageNameToIndex(const std::string& name) const {
    auto found = m_NameToIndex.find(name);
    return found == m_NameToIndex.end() ? -1 : found->second;
}

const char* MessageHandler::GetMessageName(int messageIndex) const {
    return IsMessageIndex(messageIndex) ? m_Messages[messageIndex].name : "";
}

int MessageHandler::GetMessageParameterClassID(int messageIndex) const {
    return IsMessageIndex(messageIndex) ? m_Messages[messageIndex].parameterClassID : 0;
}

const MessageIdentifier& MessageHandler::GetMessageIdentifier(int messageIndex) const {
    // A copy: made straight from the constructor it would join the registered messages, and the
    // next numbering would put this empty name first.
    static const MessageIdentifier* const kNoMessage = [] {
        // This object joins the registered list and leaves it again when the lambda returns. The
        // copy is never deleted, so the returned reference stays valid until exit.
        MessageIdentifier unnamed("", 0);
        return new MessageIdentifier(unnamed);
    }();
    Assert(IsMessageIndex(messageIndex));
    return IsMessageIndex(messageIndex) ? m_Messages[messageIndex] : *kNoMessage;
}
