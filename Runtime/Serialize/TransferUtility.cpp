/*
 * Moves an object's fields through memory: writing runs its transfer template into a byte array,
 * reading runs it over such bytes, and copying does one after the other. Both directions need the
 * same options, since these decide how references are stored.
 */
#include "Runtime/Serialize/TransferUtility.h"

#include "Runtime/Serialize/IDCollectorFunctor.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamWriteTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

void CollectOwnedObjects(Object& object, std::set<InstanceID>& collected) {
    IDCollectorFunctor collector(collected);
    // The object's own id is handed in as if an owner referred to it, which starts the walk.
    collector.RemapInstanceID(object.GetInstanceID(), kOwnedReference);
}

void WriteObjectToBytes(Object& object, dynamic_array<uint8_t>& bytes, int options) {
    bytes.clear();
    MemoryCacheWriter sink(bytes);
    StreamWriteTransfer transfer(options);
    transfer.GetCachedWriter().InitWrite(sink);
    object.VirtualRedirectTransfer(transfer);
    size_t written = transfer.GetCachedWriter().GetPosition();
    // The array's size is looked at only after CompleteWriting has succeeded, and must then equal
    // the position.
    if (!transfer.GetCachedWriter().CompleteWriting() || written != bytes.size()) {
        ErrorString("Error while writing serialized data.");
    }
}

void ReadObjectFromBytes(Object& object, const dynamic_array<uint8_t>& bytes, int options) {
    MemoryCacheReader source(bytes);
    StreamReadTransfer transfer(options);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    object.VirtualRedirectTransfer(transfer);
    // Only an overrun is reported; a read that stops short passes.
    if (transfer.GetCachedReader().End() > bytes.size()) {
        ErrorString("Error while reading serialized data.");
    }
}

void CopyObjectData(Object& source, Object& destination) {
    dynamic_array<uint8_t> bytes(kMemSerializationTemp);
    WriteObjectToBytes(source, bytes, 0);
    ReadObjectFromBytes(destination, bytes, 0);
    destination.ClearAfterCopy();
    destination.WakeAfterLoad(4);
}
