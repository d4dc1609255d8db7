#include "Runtime/Utilities/StandardFolders.h"

#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <cctype>

namespace {

std::string gApplicationPath;
StandardFolderSources gSources;

std::string Ask(std::string (*source)()) {
    return source != nullptr ? source() : std::string();
}

bool IsValidPathByte(char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) || std::isspace(byte);
}

}  // namespace

void SetApplicationPath(const std::string& path) {
    gApplicationPath = path;
}

std::string GetApplicationPath() {
    return gApplicationPath;
}

std::string GetApplicationFolder() {
    return GetFolderFromPath(gApplicationPath);
}

void SetStandardFolderSources(const StandardFolderSources& sources) {
    gSources = sources;
}

std::string GetProductName() {
    return Ask(gSources.productName);
}

void ReplaceInvalidPathChars(std::string& name) {
    for (char& c : name) {
        if (!IsValidPathByte(c)) {
            c = '_';
        }
    }
}

void ReplaceInvalidPathCharsCompat(std::string& name) {
    // From the end down, so that every test sees the byte before it unchanged.
    for (size_t p = name.size(); p-- > 1;) {
        if (!IsValidPathByte(name[p - 1])) {
            name[p] = '_';
        }
    }
}

std::string GetCompanyProductFolder(bool compat) {
    std::string company = Ask(gSources.companyName);
    std::string product = Ask(gSources.productName);
    void (*sanitise)(std::string&) = compat ? ReplaceInvalidPathCharsCompat : ReplaceInvalidPathChars;
    sanitise(company);
    sanitise(product);
    return JoinPath(company, product);
}

std::string GetDataPath() {
    return JoinPath(GetApplicationFolder(), "Data");
}

std::string GetStreamingAssetsPath() {
    return JoinPath(GetDataPath(), "StreamingAssets");
}

std::string GetPersistentDataPath() {
    return Ask(gSources.persistentDataFolder);
}

std::string GetApplicationTemporaryCachePath() {
    std::string base = Ask(gSources.temporaryCachePath);
    if (base.empty()) {
        return std::string();
    }
    std::string folder = JoinPath(base, GetCompanyProductFolder(true));
    if (!IsDirectory(folder)) {
        folder = JoinPath(base, GetCompanyProductFolder(false));
    }
    return CreateFolderRecursive(folder) ? folder : std::string();
}
