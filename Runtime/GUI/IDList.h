#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The control ids of one script's GUI calls: controls ask by a hint, in call order, and get
// the same id in every pass as long as they ask in the same order. Ids are unique for the
// whole process.
class IDList {
public:
    int GetNext(int hint);
    void SkipToControlID(int controlID);
    void ResetIdx() { m_Index = 0; }

    uint32_t GetIndex() const { return m_Index; }
    size_t GetCount() const { return m_IDs.size(); }

    // The id the next new control gets; starts at 1 and only grows.
    static int PeekNextControlID();

private:
    struct HintAndID {
        int hint;
        int controlID;
    };
    uint32_t m_Index = 0;
    std::vector<HintAndID> m_IDs;
};
