#pragma once

#include "Runtime/Serialize/TransferFunctions/StreamReadTransferBase.h"

// Reads streamed data of the machine's own byte order.
class StreamReadTransfer : public StreamReadTransferBase<StreamReadTransfer, false> {
public:
    explicit StreamReadTransfer(int options = 0) : StreamReadTransferBase(options) {}
};
