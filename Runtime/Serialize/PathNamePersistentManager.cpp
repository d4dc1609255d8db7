/*
 * Maps path names to file indices and back under the manager's tables lock, which a thread may
 * take again while holding it.
 */
#include "Runtime/Serialize/PathNamePersistentManager.h"

#include "Runtime/Utilities/PathNameUtility.h"

int PathNamePersistentManager::InsertPathName(const std::string& pathName, bool create) {
    // The path tables are the manager's tables: a path lookup never waits behind a read.
    TablesScope lock(*this);
    const std::string key = FileNameKey(pathName);
    auto found = m_PathToIndex.find(key);
    if (found != m_PathToIndex.end()) {
        return found->second;
    }
    if (!create) {
        return -1;
    }
    // The index is the name's position in m_PathNames: the third new name gets 2. AddFileSlot must
    // follow in the same locked step, since m_Files is subscripted with this index.
    const int index = static_cast<int>(m_PathNames.size());
    m_PathToIndex[key] = index;
    m_PathNames.push_back(pathName);
    AddFileSlot();
    return index;
}

std::string PathNamePersistentManager::FileIndexToPathName(int fileIndex) {
    TablesScope lock(*this);
    if (fileIndex < 0 || fileIndex >= static_cast<int>(m_PathNames.size())) {
        return std::string();
    }
    return m_PathNames[static_cast<size_t>(fileIndex)];
}

ExternalFileRef PathNamePersistentManager::FileIndexToExternalFileRef(int fileIndex) {
    ExternalFileRef external;
    // An index out of range gives a reference with an empty path name.
    external.pathName = FileIndexToPathName(fileIndex);
    return external;
}
