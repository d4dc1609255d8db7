#include "Runtime/Serialize/PathNamePersistentManager.h"

#include "Runtime/Utilities/PathNameUtility.h"

namespace {

// Through the manager's own lock calls, not the raw mutex: a thread waiting here counts as a
// waiter, which a batch gives way to, and its holding is known to nested waits.
class ManagerLockScope {
public:
    explicit ManagerLockScope(PersistentManager& manager) : m_Manager(manager) { m_Manager.Lock(); }
    ~ManagerLockScope() { m_Manager.Unlock(); }
    ManagerLockScope(const ManagerLockScope&) = delete;
    ManagerLockScope& operator=(const ManagerLockScope&) = delete;

private:
    PersistentManager& m_Manager;
};

}  // namespace

int PathNamePersistentManager::InsertPathName(const std::string& pathName, bool create) {
    ManagerLockScope lock(*this);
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
    ManagerLockScope lock(*this);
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
