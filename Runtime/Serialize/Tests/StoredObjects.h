/*
 * Supplies serializable test objects and builds in-memory files of them for loading tests.
 * StartStoredObjects registers both classes, MakeStoredAsset fills one asset from a number and a
 * text, and WriteAssets stores a run of such assets. One Transfer template names the fields for
 * the transfers, so reading and writing share one field order. Wake, reset and check hooks append
 * to a single process-wide event list, and static switches steer all instances at once; nothing
 * here resets either between tests.
 */
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "SerializedTools/SerializedFileWriter.h"
#include "TestSupport/TempDir.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// What stored test objects did, in order, across all of them.
inline std::vector<std::string>& StoredEvents() {
    // An inline function's static is one object across all files that include it. Entries stay
    // until a caller clears them, and the vector has no lock, so hooks that append must not run at
    // the same time on two threads.
    static std::vector<std::string> events;
    return events;
}

// A stored asset of its own class: numbers, a text, a reference and a list.
class StoredAsset : public Object {
public:
    StoredAsset(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    static int GetClassIDStatic() { return 210; }
    int GetClassID() const override { return GetClassIDStatic(); }
    void VirtualRedirectTransfer(StreamWriteTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(StreamReadTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(TypeTreeTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(StreamReadSwapTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(ReferenceRemapTransfer& transfer) override { Transfer(transfer); }
    // Unlike the other entries, this one hands over the whole object instead of calling Transfer
    // on it directly.
    void VirtualRedirectTransfer(SafeBinaryRead& transfer) override { transfer.TransferRoot(*this); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(number, "number");
        transfer.Transfer(small, "small");
        transfer.Transfer(flag, "flag");
        // number, small and flag take 4 + 2 + 1 = 7 bytes, so this brings the text's length to
        // offset 8.
        transfer.Align();
        transfer.Transfer(text, "text");
        transfer.Transfer(link, "link");
        transfer.Transfer(values, "values");
        transfer.Transfer(ratio, "ratio");
    }
    void Reset() override { StoredEvents().push_back("reset " + std::to_string(GetInstanceID())); }
    void CheckConsistency() override { StoredEvents().push_back("check " + std::to_string(GetInstanceID())); }
    void WakeAfterLoad(int mode) override {
        // Recorded before the link is resolved, so the wakes that resolving sets off come later in
        // the list. The entry reads like "wake 5 mode 1".
        StoredEvents().push_back("wake " + std::to_string(GetInstanceID()) + " mode " + std::to_string(mode));
        if (resolveLinkOnWake) {
            link.Resolve();
        }
    }
    // Only bumps an atomic counter and leaves the unlocked event list alone, so it can run on
    // another thread.
    void WakeAfterLoadThreaded() override { threadedWakes.fetch_add(1); }
    bool HasPerInstanceLayout() const override { return perInstanceLayout; }

    int32_t number = 0;
    int16_t small = 0;
    bool flag = false;
    std::string text;
    PPtr<Object> link;
    std::vector<int16_t> values;
    double ratio = 0;
    std::atomic<int> threadedWakes{0};
    // Static although the question is asked of an instance: setting it changes the answer for
    // StoredAsset and BlockingAsset objects alike.
    static bool perInstanceLayout;
    // Waking loads what the link points to, as a game object's wake reaches its components.
    static bool resolveLinkOnWake;
};

inline bool StoredAsset::perInstanceLayout = false;
inline bool StoredAsset::resolveLinkOnWake = false;

// A stored asset whose read waits until the test lets it go, so that a read can be caught
// half done.
class BlockingAsset : public StoredAsset {
public:
    BlockingAsset(MemoryLabel label, ObjectCreationMode mode) : StoredAsset(label, mode) {}
    static int GetClassIDStatic() { return 211; }
    int GetClassID() const override { return GetClassIDStatic(); }
    // Announces the read, then spins until released, and only then reads the fields. Other
    // transfer kinds, called through a base reference, still reach StoredAsset's entries and do
    // not wait.
    void VirtualRedirectTransfer(StreamReadTransfer& transfer) override {
        reading.store(true);
        while (!released.load()) std::this_thread::yield();
        StoredAsset::VirtualRedirectTransfer(transfer);
    }
    // Set when a read begins and not cleared here, so a test that waits for a second read has to
    // clear it first.
    static std::atomic<bool> reading;
    static std::atomic<bool> released;
};

inline std::atomic<bool> BlockingAsset::reading{false};
// Starts released, so reads pass straight through. A test that wants to hold one stores false
// before the load starts and must store true afterwards, or the reading thread spins forever.
inline std::atomic<bool> BlockingAsset::released{true};

inline void RegisterStoredAsset() {
    Object::RegisterClass(StoredAsset::GetClassIDStatic(), 0, "StoredAsset", sizeof(StoredAsset),
                          ProduceObject<StoredAsset>, false);
}

inline void RegisterBlockingAsset() {
    Object::RegisterClass(BlockingAsset::GetClassIDStatic(), StoredAsset::GetClassIDStatic(), "BlockingAsset",
                          sizeof(BlockingAsset), ProduceObject<BlockingAsset>, false);
}

// The object model with the stored asset class among the registered classes.
inline void StartStoredObjects() {
    StartObjectModel();
    // Keeps the registrations to one round per process, however many tests call this. A plain
    // bool, so first calls must not race.
    static bool registered = false;
    if (!registered) {
        registered = true;
        Object::AddClassRegistration(StoredAsset::GetClassIDStatic(), RegisterStoredAsset, nullptr, nullptr);
        Object::AddClassRegistration(BlockingAsset::GetClassIDStatic(), RegisterBlockingAsset, nullptr, nullptr);
        Object::RunClassRegistration();
    }
}

// A stored asset made at run time with recognisable contents; the caller deletes it.
inline StoredAsset* MakeStoredAsset(int32_t number, const std::string& text) {
    StoredAsset* asset = CreateObjectAtRuntime<StoredAsset>();
    asset->number = number;
    // For number 10 this gives small 30, flag false, values {1, -10, 300} and ratio 2.5. From
    // 10923 on, the product (32769) no longer fits in 16 bits.
    asset->small = static_cast<int16_t>(number * 3);
    asset->flag = (number % 2) != 0;
    asset->text = text;
    asset->values = {1, static_cast<int16_t>(-number), 300};
    asset->ratio = number / 4.0;
    return asset;
}

// A file of stored assets with path ids 1..count (number = path id x 10).
inline std::vector<uint8_t> WriteAssets(uint32_t version, bool bigEndian, int count, bool typeTrees = true) {
    SerializedFileWriter writer(version, bigEndian);
    for (int i = 1; i <= count; ++i) {
        StoredAsset* asset = MakeStoredAsset(i * 10, "asset " + std::to_string(i));
        // The last argument is true for the first asset at most; the others have the same class
        // and fields.
        writer.AddObject(i, *asset, 0, typeTrees && i == 1);
        // The asset is gone before Write runs, so the writer has to take what it needs during
        // AddObject.
        DeleteObjectNow(asset);
    }
    return writer.Write();
}

// Built from a range, not a C string, so zero bytes are kept.
inline std::string BytesAsString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
