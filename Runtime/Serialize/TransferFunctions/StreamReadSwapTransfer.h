#pragma once

#include "Runtime/Serialize/TransferFunctions/StreamReadTransferBase.h"

// Reads streamed data of the other byte order: every value of two or more bytes is
// swapped after reading.
class StreamReadSwapTransfer : public StreamReadTransferBase<StreamReadSwapTransfer, true> {
public:
    explicit StreamReadSwapTransfer(int options = kSwapEndianness) : StreamReadTransferBase(options) {}
};
