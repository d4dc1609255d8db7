/*
 * Finds control ids by searching forward from a per-list cursor for a matching hint, and appends
 * an entry with a fresh process-wide id when none matches.
 */
#include "Runtime/GUI/IDList.h"

namespace {
int gNextControlID = 1;
}

int IDList::PeekNextControlID() { return gNextControlID; }

int IDList::GetNext(int hint) {
    for (size_t i = m_Index; i < m_IDs.size(); ++i) {
        if (m_IDs[i].hint != hint) continue;
        m_Index = static_cast<uint32_t>(i + 1);
        if (m_IDs[i].controlID != 0) return m_IDs[i].controlID;
        break;
    }
    const int id = gNextControlID++;
    m_IDs.push_back(HintAndID{hint, id});
    // A miss moves the cursor to the end, so until ResetIdx later requests get new ids too.
    m_Index = static_cast<uint32_t>(m_IDs.size());
    return id;
}

void IDList::SkipToControlID(int controlID) {
    for (size_t i = m_Index; i < m_IDs.size(); ++i) {
        if (m_IDs[i].controlID == controlID) {
            m_Index = static_cast<uint32_t>(i);
            return;
        }
    }
}
