#pragma once

// The option word every transfer carries.
enum TransferOptions {
    kNoTransferOptions = 0,
    kTransferFileIDs = 0x1,
    kTypeTreeNoMarkedIndex = 0x20,
    kSwapEndianness = 0x200,
    kGeneratingForComparison = 0x2000,
    kCloningObject = 0x4000,
    kLoadingThreadObject = 0x800000,
    // Objects of the built-in resources file: every one gets all hide flags.
    kDefaultResourcesFile = 0x1000000,
};

// The meta flags handed with every field; the others are stored and not acted on.
enum TransferMetaFlags {
    kNoTransferFlags = 0,
    kOwnedReference = 0x40,
    kIndexlessField = 0x1000,
    kAlignAfter = 0x4000,
    kChildAligns = 0x8000,
    // A link between a game object and its components, or between transforms: registering
    // an object resolves these.
    kHierarchyLink = 0x10000,
    kSmallRecordFlag = 0x200000,
};

// What every transfer kind shares: the option word and the version of the record being
// transferred.
class TransferBase {
public:
    explicit TransferBase(int options) : m_Options(options) {}

    int GetFlags() const { return m_Options; }
    bool NeedsInstanceIDRemapping() const { return (m_Options & kTransferFileIDs) != 0; }

    // Streamed data is always of the layout the running class declares.
    void SetVersion(int version) { m_Version = version; }
    bool IsCurrentVersion() const { return true; }
    bool IsVersion(int version) const { return m_Version == version; }
    bool IsVersionAtMost(int version) const { return m_Version <= version; }

protected:
    // Each nested record starts at version 1 until its template declares another.
    int EnterRecordVersion() {
        int saved = m_Version;
        m_Version = 1;
        return saved;
    }
    void LeaveRecordVersion(int saved) { m_Version = saved; }

    int m_Options;
    int m_Version = 1;
};
