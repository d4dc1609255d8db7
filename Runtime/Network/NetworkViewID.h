#pragma once

// The name under which every peer addresses a network view: a scene id, the same on every
// peer for views placed in a level, or an id allocated from a player's batches.

#include <cstdint>
#include <string>

namespace NetKit {
class BitStream;
}

class NetworkViewID {
public:
    enum Type : uint32_t { kAllocatedID = 0, kSceneID = 1 };

    NetworkViewID() = default;
    NetworkViewID(uint32_t levelPrefix, uint32_t id, uint32_t type) : m_LevelPrefix(levelPrefix), m_ID(id), m_Type(type) {}

    static NetworkViewID GetUnassigned() { return NetworkViewID(); }
    static NetworkViewID SceneID(uint32_t id, uint32_t levelPrefix = 0) { return NetworkViewID(levelPrefix, id, kSceneID); }
    static NetworkViewID AllocatedID(uint32_t id) { return NetworkViewID(0, id, kAllocatedID); }

    bool IsUnassigned() const { return m_LevelPrefix == 0 && m_ID == 0 && m_Type == 0; }
    bool IsSceneID() const { return m_Type == kSceneID; }
    uint32_t GetIndex() const { return m_ID; }
    uint32_t GetLevelPrefix() const { return m_LevelPrefix; }
    uint32_t GetType() const { return m_Type; }
    void SetLevelPrefix(uint32_t prefix) { m_LevelPrefix = prefix; }

    // "SceneID: %lu Level Prefix: %lu" or "AllocatedID: %ld".
    std::string GetString() const;

    // Bits the wire form takes: 16 or 32, or 0 when the id has no form.
    int GetWireBitCount() const;
    // False, with a report and nothing written, for an id no form can hold.
    bool Write(NetKit::BitStream& stream) const;
    // False (the id left unassigned) when the stream holds too few bits for the form.
    bool Read(NetKit::BitStream& stream);

    bool operator==(const NetworkViewID& other) const {
        return m_LevelPrefix == other.m_LevelPrefix && m_ID == other.m_ID && m_Type == other.m_Type;
    }
    bool operator!=(const NetworkViewID& other) const { return !(*this == other); }
    bool operator<(const NetworkViewID& other) const {
        if (m_Type != other.m_Type) return m_Type < other.m_Type;
        if (m_LevelPrefix != other.m_LevelPrefix) return m_LevelPrefix < other.m_LevelPrefix;
        return m_ID < other.m_ID;
    }

    static const char* GetTypeString() { return "NetworkViewID"; }
    // The level prefix is the loading peer's, so it is not stored.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_Type, "m_Type");
    }

private:
    uint32_t m_LevelPrefix = 0;
    uint32_t m_ID = 0;
    uint32_t m_Type = 0;
};
