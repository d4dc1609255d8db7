#pragma once

#include "External/physicskit/NxFoundation.h"

// Which of the 32 collision groups collide with each other, symmetric; every pair collides
// at first. Groups past 31 are outside it: setting them does nothing, they never collide.
class NxGroupCollisionMatrix {
public:
    NxGroupCollisionMatrix() {
        for (NxU32& row : m_Rows) row = 0xFFFFFFFFu;
    }

    static bool IsGroup(NxCollisionGroup group) { return group < 32; }

    void Set(NxCollisionGroup a, NxCollisionGroup b, bool enable) {
        if (!IsGroup(a) || !IsGroup(b)) return;
        if (enable) {
            m_Rows[a] |= 1u << b;
            m_Rows[b] |= 1u << a;
        } else {
            m_Rows[a] &= ~(1u << b);
            m_Rows[b] &= ~(1u << a);
        }
    }
    bool Get(NxCollisionGroup a, NxCollisionGroup b) const {
        return IsGroup(a) && IsGroup(b) && ((m_Rows[a] >> b) & 1);
    }

private:
    NxU32 m_Rows[32];
};
