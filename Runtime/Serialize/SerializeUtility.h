/*
 * Two macros connect a class's single Transfer template to the virtual entry points, with one
 * override per transfer type because a virtual function cannot itself be a template. The first
 * belongs in the class body and the second in a source file; a new transfer type needs a line in
 * both.
 */
#pragma once

#include "Runtime/Serialize/TransferFunctions/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

// A class's transfer entry points, each running its one Transfer template; the tolerant
// reader starts at the stored root "Base".
#define DECLARE_OBJECT_SERIALIZE()                                           \
    void VirtualRedirectTransfer(StreamWriteTransfer& transfer) override;    \
    void VirtualRedirectTransfer(StreamReadTransfer& transfer) override;     \
    void VirtualRedirectTransfer(ReferenceRemapTransfer& transfer) override; \
    void VirtualRedirectTransfer(TypeTreeTransfer& transfer) override;       \
    void VirtualRedirectTransfer(StreamReadSwapTransfer& transfer) override; \
    void VirtualRedirectTransfer(SafeBinaryRead& transfer) override;

// Transfer must be defined where this is expanded, since the bodies instantiate it for their
// transfer types. The SafeBinaryRead body is the exception: it passes the object to TransferRoot
// and does not call Transfer directly.
#define IMPLEMENT_OBJECT_SERIALIZE(ClassName)                                                                    \
    void ClassName::VirtualRedirectTransfer(StreamWriteTransfer& transfer) { Transfer(transfer); }               \
    void ClassName::VirtualRedirectTransfer(StreamReadTransfer& transfer) { Transfer(transfer); }                \
    void ClassName::VirtualRedirectTransfer(ReferenceRemapTransfer& transfer) { Transfer(transfer); }            \
    void ClassName::VirtualRedirectTransfer(TypeTreeTransfer& transfer) { Transfer(transfer); }                  \
    void ClassName::VirtualRedirectTransfer(StreamReadSwapTransfer& transfer) { Transfer(transfer); }            \
    void ClassName::VirtualRedirectTransfer(SafeBinaryRead& transfer) { transfer.TransferRoot(*this); }
