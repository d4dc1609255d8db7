/*
 * Walks the graph of owned references by recursion: a newly met object is run through a remap
 * transfer that calls back into this same functor. The answer is always the id received, so no
 * reference changes.
 */
#include "Runtime/Serialize/IDCollectorFunctor.h"

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/TransferFunctions/ReferenceRemapTransfer.h"

InstanceID IDCollectorFunctor::RemapInstanceID(InstanceID oldID, int metaFlags) {
    if ((metaFlags & kOwnedReference) == 0) {
        return oldID;
    }
    Object* object = Object::LookupObjectById(oldID);
    if (object == nullptr) {
        object = LoadObjectByInstanceID(oldID);
    }
    if (object == nullptr) {
        return oldID;
    }
    // Recorded before the transfer below, so a reference back to this id stops here.
    if (!m_Collected.insert(oldID).second) {
        return oldID;
    }
    ReferenceRemapTransfer transfer(0, false);
    transfer.SetGenerateIDFunctor(this);
    object->VirtualRedirectTransfer(transfer);
    return oldID;
}
