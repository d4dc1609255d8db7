/*
 * Converts a view id to and from a compact wire form whose leading flag bits tell the reader its
 * width and kind. GetWireBitCount picks the smallest form that holds the id, Write emits that
 * form, and Read follows the same flags back. Flag order and field widths must therefore stay
 * identical in Write and Read.
 */
#include "Runtime/Network/NetworkViewID.h"

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include "External/netkit/BitStream.h"

namespace {

// Each limit is the largest value of its wire field: 10 bits hold 1023, 4 hold 15, 14 hold 16383,
// 15 hold 32767 and 29 hold 536870911. Change a width and its limit together.
constexpr uint32_t kShortSceneMaxID = 1023;
constexpr uint32_t kShortSceneMaxPrefix = 15;
constexpr uint32_t kLongSceneMaxID = 16383;
constexpr uint32_t kLongSceneMaxPrefix = 32767;
constexpr uint32_t kShortAllocatedMaxID = 16383;
constexpr uint32_t kLongAllocatedMaxID = 536870911;

}  // namespace

std::string NetworkViewID::GetString() const {
    if (IsSceneID()) {
        return FormatString("SceneID: %lu Level Prefix: %lu", static_cast<unsigned long>(m_ID),
                            static_cast<unsigned long>(m_LevelPrefix));
    }
    return FormatString("AllocatedID: %ld", static_cast<long>(m_ID));
}

// Both parts of a scene id must fit: id 5 with prefix 15 takes 16 bits, with prefix 16 it takes
// 32. Zero means neither form can hold it.
int NetworkViewID::GetWireBitCount() const {
    if (IsSceneID()) {
        if (m_ID <= kShortSceneMaxID && m_LevelPrefix <= kShortSceneMaxPrefix) return 16;
        if (m_ID <= kLongSceneMaxID && m_LevelPrefix <= kLongSceneMaxPrefix) return 32;
        return 0;
    }
    if (m_ID <= kShortAllocatedMaxID) return 16;
    if (m_ID <= kLongAllocatedMaxID) return 32;
    return 0;
}

// On false the stream is untouched, so the caller must not go on to write what follows the id.
bool NetworkViewID::Write(NetKit::BitStream& stream) const {
    const int bits = GetWireBitCount();
    if (bits == 0) {
        // Writing nothing would leave every reader of the rest out of step.
        ErrorString(FormatString("View ID %s cannot be sent: it is outside the range the wire can hold",
                                 GetString().c_str()));
        return false;
    }
    const bool scene = IsSceneID();
    if (bits == 16) {
        stream.WriteBit(false);
        stream.WriteBit(!scene);
        if (scene) {
            stream.WriteField(m_LevelPrefix, 4);
            stream.WriteField(m_ID, 10);
        } else {
            stream.WriteField(m_ID, 14);
        }
        return true;
    }
    // Three flag bits plus 29 bits of fields make 32.
    stream.WriteBit(true);
    stream.WriteBit(false);
    stream.WriteBit(!scene);
    if (scene) {
        stream.WriteField(m_LevelPrefix, 15);
        stream.WriteField(m_ID, 14);
    } else {
        stream.WriteField(m_ID, 29);
    }
    return true;
}

bool NetworkViewID::Read(NetKit::BitStream& stream) {
    *this = NetworkViewID();
    // The shortest form is 16 bits, so the narrow branch needs no further length check.
    if (stream.GetNumberOfUnreadBits() < 16) return false;
    bool wide = false;
    bool allocated = false;
    stream.ReadBit(wide);
    if (!wide) {
        stream.ReadBit(allocated);
        uint32_t prefix = 0;
        uint32_t id = 0;
        if (allocated) {
            stream.ReadField(id, 14);
        } else {
            stream.ReadField(prefix, 4);
            stream.ReadField(id, 10);
        }
        *this = NetworkViewID(prefix, id, allocated ? kAllocatedID : kSceneID);
        return true;
    }
    bool sixtyFour = false;
    stream.ReadBit(sixtyFour);
    // Two flag bits are already consumed, leaving 30 of 32 or 62 of 64.
    if (stream.GetNumberOfUnreadBits() < (sixtyFour ? 62u : 30u)) return false;
    stream.ReadBit(allocated);
    if (sixtyFour) {
        // No writer of this player makes the 64-bit form; its fields are not read.
        m_Type = allocated ? kAllocatedID : kSceneID;
        return true;
    }
    uint32_t prefix = 0;
    uint32_t id = 0;
    if (allocated) {
        stream.ReadField(id, 29);
    } else {
        stream.ReadField(prefix, 15);
        stream.ReadField(id, 14);
    }
    *this = NetworkViewID(prefix, id, allocated ? kAllocatedID : kSceneID);
    return true;
}
