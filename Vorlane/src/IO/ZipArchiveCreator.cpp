#include "IO/ZipArchiveCreator.h"

#include "Utilities/Logger.h"

#include "IO/WholeFile.h"

#include <memory>

namespace Vorlane {

ZipArchiveCreator::ZipArchiveCreator(const std::string& path) : mZipFile(zipOpen64(path.c_str(), APPEND_STATUS_CREATE)) {
    if (!mZipFile) {
        Logger::printf("Vorlane", Logger::ERROR, "ZipArchiveCreator: cannot create '%s'\n", path.c_str());
    }
}

ZipArchiveCreator::~ZipArchiveCreator() {
    if (mZipFile) {
        zipClose(mZipFile, "created by ZipArchiveCreator");
    }
}

bool ZipArchiveCreator::addFileToZip(const std::string& sourcePath, const std::string& nameInZip) {
    if (!mZipFile) {
        return false;
    }
    // Read before the entry starts, so that a source that cannot be read adds nothing.
    char* data = nullptr;
    uint32_t length = 0;
    if (readWholeFile(sourcePath, data, length) != WholeFileStatus::Read) {
        return false;
    }
    std::unique_ptr<char[]> owned(data);
    int ret = zipOpenNewFileInZip(mZipFile, nameInZip.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION);
    Logger::printf("Vorlane", Logger::DEBUG, "openNewFileInZip... ret[%d]\n", ret);
    if (ret != ZIP_OK) {
        return false;
    }
    ret = zipWriteInFileInZip(mZipFile, data, length);
    Logger::printf("Vorlane", Logger::DEBUG, "WriteInFileInZip... ret[%d]\n", ret);
    if (ret != ZIP_OK) {
        return false;
    }
    ret = zipCloseFileInZip(mZipFile);
    Logger::printf("Vorlane", Logger::DEBUG, "CloseFileInZip... ret[%d]\n", ret);
    return ret == ZIP_OK;
}

}  // namespace Vorlane
