#include "ContentCopy.h"

#include "ContentFolderListing.h"

#include "Utilities/Logger.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

using namespace Vorlane;

namespace Cascadoria {

namespace ContentCopy {

namespace {

const std::string kContentPrefix = "Content/";

bool insideStore(const std::string& userStore, const std::string& source) {
    const std::string prefix = userStore + "/";
    std::vector<std::string> steps;
    return !userStore.empty() && source.compare(0, prefix.size(), prefix) == 0 &&
           ContentFolderListing::plainSteps(source.substr(prefix.size()), steps);
}

bool readAll(const std::string& path, std::vector<char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeAll(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

}  // namespace

std::string overlayFolder(const std::string& userStore) { return userStore + "/Content"; }

bool copy(const std::string& userStore, const std::string& source, const std::string& destination) {
    std::vector<std::string> steps;
    if (!insideStore(userStore, source)) {
        Logger::printf("KDR", Logger::ERROR, "File copy: %s is not a file of the user store; not copied\n",
                       source.c_str());
        return false;
    }
    if (destination.compare(0, kContentPrefix.size(), kContentPrefix) != 0 ||
        !ContentFolderListing::plainSteps(destination.substr(kContentPrefix.size()), steps)) {
        Logger::printf("KDR", Logger::ERROR, "File copy: %s is not a content path; %s not copied\n",
                       destination.c_str(), source.c_str());
        return false;
    }
    std::filesystem::path target(overlayFolder(userStore));
    for (const std::string& step : steps) {
        target /= step;
    }
    std::vector<char> bytes;
    if (!readAll(source, bytes)) {
        Logger::printf("KDR", Logger::ERROR, "File copy: %s could not be read; not copied\n", source.c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    const std::string partial = target.string() + ".part";
    if (error || !writeAll(partial, bytes)) {
        Logger::printf("KDR", Logger::ERROR, "File copy: %s could not be written; %s not copied\n", partial.c_str(),
                       source.c_str());
        std::remove(partial.c_str());
        return false;
    }
    std::filesystem::rename(partial, target, error);
    if (error) {
        Logger::printf("KDR", Logger::ERROR, "File copy: %s could not replace %s (%s); not copied\n", partial.c_str(),
                       target.string().c_str(), error.message().c_str());
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

void answer(const Message& request, const std::string& userStore) {
    const Property* source = request.mProperties.getValueForKey("src");
    const Property* destination = request.mProperties.getValueForKey("dest");
    if (!source || !destination) {
        Logger::printf("KDR", Logger::ERROR, "File copy: the request names no \"src\" or no \"dest\"; nothing copied\n");
        return;
    }
    copy(userStore, source->asString(), destination->asString());
}

}  // namespace ContentCopy

}  // namespace Cascadoria
