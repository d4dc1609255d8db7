/*
 * Keeps the stack of meta flags for nested fields: each entry includes the flags below it, and
 * m_CurrentFlags mirrors the top.
 */
#include "Runtime/Serialize/TransferFunctions/ReferenceRemapTransfer.h"

#include "Runtime/Utilities/LogAssert.h"

ReferenceRemapTransfer::ReferenceRemapTransfer(int options, bool writeBack)
    : TransferBase(options), m_WriteBack(writeBack) {
    m_MetaFlagStack.reserve(4);
    // This bottom entry is never popped, so back() has something to return outside any field.
    m_MetaFlagStack.push_back(0);
}

void ReferenceRemapTransfer::PushMetaFlag(int flags) {
    m_MetaFlagStack.push_back(flags | m_MetaFlagStack.back());
    m_CurrentFlags = m_MetaFlagStack.back();
}

void ReferenceRemapTransfer::PopMetaFlag() {
    Assert(m_MetaFlagStack.size() > 1);
    m_MetaFlagStack.pop_back();
    m_CurrentFlags = m_MetaFlagStack.back();
}

void ReferenceRemapTransfer::AddMetaFlag(int flags) {
    m_MetaFlagStack.back() |= flags;
    m_CurrentFlags = m_MetaFlagStack.back();
}
