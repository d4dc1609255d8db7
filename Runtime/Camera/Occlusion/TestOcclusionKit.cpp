/*
 * Implements the occlusion kit with a small binary format and plain plane tests in place of real
 * occlusion. Write produces the bytes, and LoadOcclusionData parses them back and refuses anything
 * malformed. A query then lists the objects whose gates are all open, culled to the planes if the
 * data's flag asks for it. It leaves its planes in the attached buffer, where IsBoxVisible reads
 * them, so a query has to run before boxes are tested. Queries and buffers live in the caller's
 * storage, while loaded data is on the heap.
 */
#include "Runtime/Camera/Occlusion/TestOcclusionKit.h"

#include "Runtime/Geometry/Intersection.h"

#include <cmath>
#include <cstring>
#include <new>

// The parsed form next to an exact copy of the input, so the size and byte getters return what was
// loaded without writing it out again.
class OcclusionData {
public:
    uint32_t flags = 0;
    std::vector<TestOcclusionKit::Object> objects;
    std::vector<TestOcclusionKit::Gate> gates;
    std::vector<uint8_t> bytes;
};

// Six frustum planes followed by up to four extra ones; planeCount says how many are in use.
class OcclusionBuffer {
public:
    Plane planes[6 + 4];
    int planeCount = 0;
};

// Borrows everything it points to: the data, the gate states and the buffer must stay alive while
// the query uses them. Gate states are not copied, so later changes to the array show in the next
// query.
class OcclusionQuery {
public:
    explicit OcclusionQuery(const OcclusionData& inData) : data(inData) {}
    const OcclusionData& data;
    const uint32_t* gateStates = nullptr;
    OcclusionBuffer* buffer = nullptr;
};

static_assert(sizeof(OcclusionQuery) <= kOcclusionQueryStorageSize, "the query fits its storage");
static_assert(sizeof(OcclusionBuffer) <= kOcclusionBufferStorageSize, "the buffer fits its storage");

namespace {

class Reader {
public:
    Reader(const uint8_t* bytes, size_t size) : m_Bytes(bytes), m_Size(size) {}
    // Reads little-endian whatever the machine's byte order: 01 02 00 00 gives 1 + 2 * 256 = 513.
    // The offset never passes the size, so the subtraction cannot wrap.
    bool U32(uint32_t& out) {
        if (m_Size - m_Offset < 4) return false;
        out = static_cast<uint32_t>(m_Bytes[m_Offset]) | static_cast<uint32_t>(m_Bytes[m_Offset + 1]) << 8 |
              static_cast<uint32_t>(m_Bytes[m_Offset + 2]) << 16 | static_cast<uint32_t>(m_Bytes[m_Offset + 3]) << 24;
        m_Offset += 4;
        return true;
    }
    bool Float(float& out) {
        uint32_t bits;
        if (!U32(bits)) return false;
        std::memcpy(&out, &bits, 4);
        // NaN and infinity count as read failures, which makes the whole load fail before such a
        // value reaches the plane tests.
        return std::isfinite(out);
    }
    bool Box(AABB& box) {
        return Float(box.m_Center.x) && Float(box.m_Center.y) && Float(box.m_Center.z) && Float(box.m_Extent.x) &&
               Float(box.m_Extent.y) && Float(box.m_Extent.z);
    }
    size_t Remaining() const { return m_Size - m_Offset; }

private:
    const uint8_t* m_Bytes;
    size_t m_Size;
    size_t m_Offset = 0;
};

// The reverse of Reader::U32, lowest byte first: 513 becomes 01 02 00 00.
void PutU32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutFloat(std::string& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutU32(out, bits);
}

void PutBox(std::string& out, const AABB& box) {
    for (float v : {box.m_Center.x, box.m_Center.y, box.m_Center.z, box.m_Extent.x, box.m_Extent.y, box.m_Extent.z}) {
        PutFloat(out, v);
    }
}

// Gates come before objects, so each object's gate indices can be checked against a known count.
// On failure the data may be partly filled, and the caller deletes it.
bool ReadData(Reader& reader, OcclusionData& data) {
    uint32_t objectCount, gateCount;
    if (!reader.U32(data.flags) || !reader.U32(objectCount) || !reader.U32(gateCount)) return false;
    if (objectCount > TestOcclusionKit::kMaxCount || gateCount > TestOcclusionKit::kMaxCount) return false;
    // Every gate takes 28 bytes and every object at least 32: counts beyond the bytes are lies.
    if (gateCount * 28ull + objectCount * 32ull > reader.Remaining()) return false;
    data.gates.resize(gateCount);
    for (TestOcclusionKit::Gate& gate : data.gates) {
        if (!reader.U32(gate.userID) || !reader.Box(gate.box)) return false;
    }
    data.objects.resize(objectCount);
    for (TestOcclusionKit::Object& object : data.objects) {
        uint32_t count;
        if (!reader.U32(object.userID) || !reader.Box(object.box) || !reader.U32(count)) return false;
        // The list length is held to the gate count and to the bytes left, again before memory is
        // taken for it.
        if (count > gateCount || count * 4ull > reader.Remaining()) return false;
        object.gates.resize(count);
        for (uint32_t& gate : object.gates) {
            if (!reader.U32(gate) || gate >= gateCount) return false;
        }
    }
    // Leftover bytes are refused too, so the input has to match its counts exactly.
    return reader.Remaining() == 0;
}

// Gate 37 is bit 5 of word 1. Without a state array every gate is open.
bool GateOpen(const uint32_t* states, uint32_t gate) { return states == nullptr || (states[gate / 32] >> (gate % 32) & 1u) != 0; }

}  // namespace

// The field order must match ReadData. Nothing is checked here: a gate index out of range is
// written and refused on loading. Without objects and gates the result is 16 bytes, the tag and
// three words.
std::string TestOcclusionKit::Write(uint32_t flags, const std::vector<Object>& objects, const std::vector<Gate>& gates) {
    std::string out("OCK1");
    PutU32(out, flags);
    PutU32(out, static_cast<uint32_t>(objects.size()));
    PutU32(out, static_cast<uint32_t>(gates.size()));
    for (const Gate& gate : gates) {
        PutU32(out, gate.userID);
        PutBox(out, gate.box);
    }
    for (const Object& object : objects) {
        PutU32(out, object.userID);
        PutBox(out, object.box);
        PutU32(out, static_cast<uint32_t>(object.gates.size()));
        for (uint32_t gate : object.gates) PutU32(out, gate);
    }
    return out;
}

OcclusionData* TestOcclusionKit::LoadOcclusionData(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size < 4 || std::memcmp(bytes, "OCK1", 4) != 0) return nullptr;
    OcclusionData* data = new OcclusionData();
    Reader reader(bytes + 4, size - 4);
    if (!ReadData(reader, *data)) {
        delete data;
        return nullptr;
    }
    data->bytes.assign(bytes, bytes + size);
    return data;
}

void TestOcclusionKit::DestroyOcclusionData(OcclusionData* data) { delete data; }

size_t TestOcclusionKit::OcclusionDataSize(const OcclusionData& data) const { return data.bytes.size(); }

const uint8_t* TestOcclusionKit::OcclusionDataBytes(const OcclusionData& data) const { return data.bytes.data(); }

int TestOcclusionKit::GetObjectCount(const OcclusionData& data) const { return static_cast<int>(data.objects.size()); }

int TestOcclusionKit::GetGateCount(const OcclusionData& data) const { return static_cast<int>(data.gates.size()); }

uint32_t TestOcclusionKit::GetObjectUserID(const OcclusionData& data, int object) const {
    return data.objects[static_cast<size_t>(object)].userID;
}

uint32_t TestOcclusionKit::GetGateUserID(const OcclusionData& data, int gate) const {
    return data.gates[static_cast<size_t>(gate)].userID;
}

OcclusionQuery* TestOcclusionKit::CreateQuery(void* storage, const OcclusionData& data) {
    // Placement new builds the query in the caller's storage, which must be suitably aligned.
    // DestroyQuery therefore runs the destructor and frees nothing.
    return new (storage) OcclusionQuery(data);
}

void TestOcclusionKit::DestroyQuery(OcclusionQuery* query) {
    if (query != nullptr) query->~OcclusionQuery();
}

void TestOcclusionKit::SetGateStates(OcclusionQuery& query, const uint32_t* states) { query.gateStates = states; }

OcclusionBuffer* TestOcclusionKit::CreateBuffer(void* storage) { return new (storage) OcclusionBuffer(); }

void TestOcclusionKit::AttachBuffer(OcclusionQuery& query, OcclusionBuffer* buffer) { query.buffer = buffer; }

// Records the call's arguments, then fills the list in ascending object order. The mode is stored
// but does not affect the result.
bool TestOcclusionKit::QueryVisibility(OcclusionQuery& query, uint32_t mode, OcclusionIndexList& out,
                                       const OcclusionCamera& camera) {
    ++queries;
    lastMode = mode;
    lastExtraPlaneCount = camera.extraPlaneCount;
    OcclusionBuffer local;
    // Without an attached buffer the planes go to a local one and are gone after the call; an
    // attached one is overwritten by each query.
    OcclusionBuffer& buffer = query.buffer != nullptr ? *query.buffer : local;
    ExtractFrustumPlanesFromMatrix(camera.worldToClip, buffer.planes);
    // Held to the four spare slots: 7 extra planes become 4 and planeCount is 10, while -1 becomes
    // 0 and planeCount is 6. lastExtraPlaneCount keeps the number as passed.
    const int extra = camera.extraPlaneCount < 0 ? 0 : (camera.extraPlaneCount > 4 ? 4 : camera.extraPlaneCount);
    for (int i = 0; i < extra; ++i) buffer.planes[6 + i] = camera.extraPlanes[i];
    buffer.planeCount = 6 + extra;

    const bool final = (query.data.flags & kFlagFinalList) != 0;
    out.count = 0;
    // A full list ends the loop silently, so a count equal to the capacity may mean that objects
    // were left out.
    for (size_t i = 0; i < query.data.objects.size() && out.count < out.capacity; ++i) {
        const Object& object = query.data.objects[i];
        bool open = true;
        // One closed gate is enough to drop the object; an object without gates stays open.
        for (uint32_t gate : object.gates) open = open && GateOpen(query.gateStates, gate);
        if (!open) continue;
        if (final && !object.box.IntersectsPlanes(buffer.planes, buffer.planeCount)) continue;
        out.indices[out.count++] = static_cast<int>(i);
    }
    // True tells the caller that the plane test has been applied; without the flag, objects
    // outside the frustum are listed too.
    return final;
}

bool TestOcclusionKit::IsBoxVisible(const OcclusionBuffer& buffer, const Vector3f& min, const Vector3f& max) const {
    // The plane test takes centre and half size: 0 to 4 on an axis becomes centre 2, extent 2.
    const AABB box((min + max) * 0.5f, (max - min) * 0.5f);
    return box.IntersectsPlanes(buffer.planes, buffer.planeCount);
}
