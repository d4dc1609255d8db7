#pragma once

#include "Runtime/Serialize/PersistentManager.h"

#include <map>
#include <string>
#include <vector>

// The persistent manager of the player: files are named by path names, compared without
// regard to ASCII case; each keeps the spelling it was first inserted with.
class PathNamePersistentManager : public PersistentManager {
public:
    PathNamePersistentManager(int options, int blockBudget) : PersistentManager(options, blockBudget) {}

    int InsertExternalFileRef(const ExternalFileRef& external, bool create) override {
        return InsertPathName(external.pathName, create);
    }
    int InsertPathName(const std::string& pathName, bool create) override;
    std::string FileIndexToPathName(int fileIndex) override;
    ExternalFileRef FileIndexToExternalFileRef(int fileIndex) override;

private:
    std::map<std::string, int> m_PathToIndex;
    std::vector<std::string> m_PathNames;
};
