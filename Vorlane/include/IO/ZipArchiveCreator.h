#pragma once

#include <minizip/zip.h>

#include <string>

namespace Vorlane {

// Writes a new zip archive file by file. The archive is complete only once the creator is
// destroyed: that writes the central directory.
class ZipArchiveCreator {
public:
    // Replaces an existing file at the path.
    explicit ZipArchiveCreator(const std::string& path);
    ~ZipArchiveCreator();
    ZipArchiveCreator(const ZipArchiveCreator&) = delete;
    ZipArchiveCreator& operator=(const ZipArchiveCreator&) = delete;

    // Adds the whole file as one deflated entry; each minizip result is printed on
    // standard output.
    bool addFileToZip(const std::string& sourcePath, const std::string& nameInZip);

private:
    zipFile mZipFile;
};

}  // namespace Vorlane
