#pragma once

#include "Runtime/Animation/QuaternionCurve.h"
#include "Runtime/Filters/Mesh/PackedBitVector.h"

#include <string>

// The stored form of a rotation curve in a compressed clip: key times in steps of 0.01 s,
// each rotation in 32 bits and the slopes at 6 bits.
class CompressedAnimationCurve {
public:
    std::string m_Path;
    PackedBitVectorInt m_Times;
    PackedBitVectorQuat m_Values;
    PackedBitVectorFloat m_Slopes;
    int m_PreInfinity = 0;
    int m_PostInfinity = 0;

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_Path, "m_Path");
        transfer.Transfer(m_Times, "m_Times");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Slopes, "m_Slopes");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    }

    void CompressQuatCurve(const QuaternionCurve& source);
    // False, with the curve left empty (path and infinity modes still copied), when the
    // record's vectors do not hold what its key count needs.
    bool DecompressQuatCurve(QuaternionCurve& destination) const;
    // Every vector holds its items at a bit size of at most 32, the values one rotation per
    // key and the slopes 4 or 8 per key.
    bool IsConsistent() const;
};
