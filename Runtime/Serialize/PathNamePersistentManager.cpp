#include "Runtime/Serialize/PathNamePersistentManager.h"

#include "Runtime/Utilities/PathNameUtility.h"

// The path tables are the manager's tables: the tables lock alone, so a path lookup never
// waits behind another thread's object read.
class PathNamePersistentManager::PathTablesScope {
public:
    explicit PathTablesScope(PathNamePersistentManager& manager) : m_Manager(manager) { m_Manager.LockTables(); }
    ~PathTablesScope() { m_Manager.UnlockTables(); }
    PathTablesScope(const PathTablesScope&) = delete;
    PathTablesScope& operator=(const PathTablesScope&) = delete;

private:
    PathNamePersistentManager& m_Manager;
};

int PathNamePersistentManager::InsertPathName(const std::string& pathName, bool create) {
    PathTablesScope lock(*this);
    const std::string key = FileNameKey(pathName);
    auto found = m_PathToIndex.find(key);
    if (found != m_PathToIndex.end()) {
        return found->second;
    }
    if (!create) {
        return -1;
    }
    const int index = static_cast<int>(m_PathNames.size());
    m_PathToIndex[key] = index;
    m_PathNames.push_back(pathName);
    AddFileSlot();
    return index;
}

std::string PathNamePersistentManager::FileIndexToPathName(int fileIndex) {
    PathTablesScope lock(*this);
    if (fileIndex < 0 || fileIndex >= static_cast<int>(m_PathNames.size())) {
        return std::string();
    }
    return m_PathNames[static_cast<size_t>(fileIndex)];
}

ExternalFileRef PathNamePersistentManager::FileIndexToExternalFileRef(int fileIndex) {
    ExternalFileRef external;
    external.pathName = FileIndexToPathName(fileIndex);
    return external;
}
