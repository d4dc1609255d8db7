#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/ResourceData.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

class Renderer;

// Three rows and four columns (the fourth the translation), stored column by column.
struct Matrix3x4f {
    float m_Data[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    float Get(int row, int column) const { return m_Data[row + column * 3]; }

    static const char* GetTypeString() { return "Matrix3x4f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        static const char* const names[12] = {"e00", "e01", "e02", "e03", "e10", "e11",
                                              "e12", "e13", "e20", "e21", "e22", "e23"};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column) transfer.Transfer(Get(row, column), names[row * 4 + column]);
        }
    }
};

// One cell of the probes' partition of space. Inner cells (indices[3] >= 0) are tetrahedra
// between four probes; outer cells lie beyond a hull face (indices 0..2) and open along the
// probes' hull rays. Neighbour k lies across the face opposite vertex k.
struct Tetrahedron {
    int32_t indices[4] = {0, 0, 0, 0};
    int32_t neighbors[4] = {0, 0, 0, 0};
    Matrix3x4f matrix;

    static const char* GetTypeString() { return "Tetrahedron"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        static const char* const indexNames[4] = {"indices[0]", "indices[1]", "indices[2]", "indices[3]"};
        static const char* const neighborNames[4] = {"neighbors[0]", "neighbors[1]", "neighbors[2]", "neighbors[3]"};
        for (int i = 0; i < 4; ++i) transfer.Transfer(indices[i], indexNames[i]);
        for (int i = 0; i < 4; ++i) transfer.Transfer(neighbors[i], neighborNames[i]);
        transfer.Transfer(matrix, "matrix");
    }
};

// The 27 SH floats of one probe, 9 coefficients each as r, g, b; stored as "LightmapData".
struct ProbeCoefficients {
    float sh[27] = {};

    static const char* GetTypeString() { return "LightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        static const char* const names[27] = {"sh[0]",  "sh[1]",  "sh[2]",  "sh[3]",  "sh[4]",  "sh[5]",  "sh[6]",
                                              "sh[7]",  "sh[8]",  "sh[9]",  "sh[10]", "sh[11]", "sh[12]", "sh[13]",
                                              "sh[14]", "sh[15]", "sh[16]", "sh[17]", "sh[18]", "sh[19]", "sh[20]",
                                              "sh[21]", "sh[22]", "sh[23]", "sh[24]", "sh[25]", "sh[26]"};
        for (int i = 0; i < 27; ++i) transfer.Transfer(sh[i], names[i]);
    }
};

// An array that either owns its elements or points into a loaded resource image, which
// then outlives it. Every element type here is a run of 4-byte words.
template <class T>
class ProbeArray {
public:
    const T* data() const { return m_External != nullptr ? m_External : m_Owned.data(); }
    size_t size() const { return m_External != nullptr ? m_ExternalCount : m_Owned.size(); }
    const T& operator[](size_t i) const { return data()[i]; }
    bool IsInImage() const { return m_External != nullptr; }
    // The owned elements, copied out of the image first when they lie there.
    std::vector<T>& Owned() {
        if (m_External != nullptr) {
            m_Owned.assign(m_External, m_External + m_ExternalCount);
            m_External = nullptr;
            m_ExternalCount = 0;
        }
        return m_Owned;
    }
    void PointInto(const T* elements, size_t count) {
        m_Owned.clear();
        m_External = elements;
        m_ExternalCount = count;
    }

private:
    std::vector<T> m_Owned;
    const T* m_External = nullptr;
    size_t m_ExternalCount = 0;
};

// The level's baked light probes: positions, SH coefficients per probe, and a tetrahedral
// partition of space walked from each renderer's last cell to blend the probes around it.
class LightProbes : public NamedObject {
public:
    LightProbes(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 197; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        NamedObject::Transfer(transfer);
        TransferArray(transfer, m_BakedPositions, "bakedPositions", 1);
        TransferArray(transfer, m_BakedCoefficients, "bakedCoefficients", 0);
        TransferArray(transfer, m_Tetrahedra, "tetrahedra", 1);
        TransferArray(transfer, m_HullRays, "hullRays", 1);
    }

    // 27 floats at the position, zeros when no cell holds it; the renderer's cached cell is
    // where the walk starts and where the cell found is kept.
    void GetInterpolatedLightProbe(const Vector3f& position, Renderer* renderer, float out[27]);
    // The same with the cached cell held by the caller; a valid hint overrides it. False
    // (zeros, cell unchanged) without a result.
    bool GetInterpolatedLightProbe(const Vector3f& position, int& cellIndex, float out[27], int hint = -1) const;
    // The cell holding the position, walked from cellIndex; false when the walk ends
    // without one.
    bool FindTetrahedron(const Vector3f& position, int& cellIndex, Vector4f& weights) const;
    Vector4f GetBarycentric(const Tetrahedron& cell, const Vector3f& position) const;
    Vector4f GetBarycentricOuterCell(const Tetrahedron& cell, const Vector3f& position) const;

    // count floats; refused with an error unless there are 27 per probe.
    void SetCoefficients(const float* data, int count);

    int GetPositionsSize() const { return static_cast<int>(m_BakedPositions.size()); }
    int GetCoefficientsSize() const { return static_cast<int>(m_BakedCoefficients.size()); }
    int GetTetrahedraSize() const { return static_cast<int>(m_Tetrahedra.size()); }
    const Vector3f* GetPositions() const { return m_BakedPositions.data(); }
    const ProbeCoefficients* GetCoefficients() const { return m_BakedCoefficients.data(); }
    const Tetrahedron* GetTetrahedra() const { return m_Tetrahedra.data(); }
    bool IsStoredInImage() const { return m_BakedPositions.IsInImage(); }

    // Sets the whole set at once (tests and tools).
    void SetData(const std::vector<Vector3f>& positions, const std::vector<ProbeCoefficients>& coefficients,
                 const std::vector<Tetrahedron>& tetrahedra, const std::vector<Vector3f>& hullRays);

private:
    bool IsCellValid(const Tetrahedron& cell) const;

    template <class TransferFunction, class T>
    static void TransferArray(TransferFunction& transfer, ProbeArray<T>& array, const char* name, int metaFlags) {
        if constexpr (std::is_same_v<TransferFunction, StreamReadTransfer> ||
                      std::is_same_v<TransferFunction, StreamReadSwapTransfer>) {
            StreamingInfo info;
            if (transfer.GetStreamingInfo(info)) {
                ReadFromImage(transfer, array, info);
                return;
            }
        }
        transfer.Transfer(array.Owned(), name, metaFlags);
    }

    template <class TransferFunction, class T>
    static void ReadFromImage(TransferFunction& transfer, ProbeArray<T>& array, const StreamingInfo& info) {
        static_assert(sizeof(T) % 4 == 0, "probe arrays are runs of 4-byte words");
        const size_t bytes = static_cast<size_t>(info.size) * sizeof(T);
        const uint8_t* source = transfer.GetCachedReader().FetchResourceData(info.offset, bytes);
        if (source == nullptr) {
            array.Owned().clear();
            return;
        }
        constexpr bool kSwapped = std::is_same_v<TransferFunction, StreamReadSwapTransfer>;
        if (!kSwapped && reinterpret_cast<uintptr_t>(source) % alignof(T) == 0) {
            array.PointInto(reinterpret_cast<const T*>(source), info.size);
            return;
        }
        // Swapped or unaligned data is copied word by word.
        std::vector<T>& owned = array.Owned();
        owned.resize(info.size);
        uint8_t* target = reinterpret_cast<uint8_t*>(owned.data());
        for (size_t word = 0; word < bytes; word += 4) {
            uint8_t b[4];
            std::memcpy(b, source + word, 4);
            if (kSwapped) {
                std::swap(b[0], b[3]);
                std::swap(b[1], b[2]);
            }
            std::memcpy(target + word, b, 4);
        }
    }

    ProbeArray<Vector3f> m_BakedPositions;
    ProbeArray<ProbeCoefficients> m_BakedCoefficients;
    ProbeArray<Tetrahedron> m_Tetrahedra;
    ProbeArray<Vector3f> m_HullRays;
};
