#pragma once

#include "Runtime/Utilities/LinkedList.h"

// A link of the audio manager's registries that knows the object it belongs to.
template <class T>
class AudioListNode : public ListNode {
public:
    explicit AudioListNode(T* owner) : m_Owner(owner) {}
    T* GetOwner() const { return m_Owner; }

private:
    T* m_Owner;
};
