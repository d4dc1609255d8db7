// A stored axis list of the input manager. The first byte picks the byte order (bit 0) and
// the reader (bit 1: the tolerant reader over the current layout). The axes then run a frame
// with every key and joystick axis set, are read by name and written back.

#include "Runtime/Input/InputManager.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamWriteTransfer.h"

#include "StoredObjectFuzzing.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    StoredObjectFuzzing::StartObjectModelOnce();
    const bool swapped = (data[0] & 1) != 0;
    const int options = swapped ? 1 : 0;
    dynamic_array<uint8_t> bytes;
    bytes.assign(data + 1, data + size);
    InputManager* input = CreateObjectAtRuntime<InputManager>();
    if ((data[0] & 2) != 0) {
        StoredObjectFuzzing::ReadTolerantly(*input, bytes, options);
    } else if (swapped) {
        StoredObjectFuzzing::Read<StreamReadSwapTransfer>(*input, bytes, options);
    } else {
        StoredObjectFuzzing::Read<StreamReadTransfer>(*input, bytes, options);
    }
    input->CheckConsistency();
    for (int code = 0; code < 600; code += 7) input->SetKeyState(code, true);
    for (int row = 0; row < InputManager::kJoystickRowCount; ++row) {
        for (int axis = 0; axis < InputManager::kJoystickAxisCount; ++axis) input->SetJoystickAxis(row, axis, 0.75f);
    }
    input->ProcessInput(0.02f);
    for (const InputAxis& axis : input->GetAxes()) {
        (void)input->GetAxis(axis.name);
        (void)input->GetButtonDown(axis.name);
    }
    dynamic_array<uint8_t> written;
    MemoryCacheWriter sink(written);
    StreamWriteTransfer writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    input->VirtualRedirectTransfer(writer);
    writer.GetCachedWriter().CompleteWriting();
    DestroyObjectFromInstanceID(input->GetInstanceID());
    return 0;
}
