#pragma once

#include <minizip/unzip.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vorlane {

// Reads entries of one zip archive whole. The archive's central directory is walked once,
// when the reader is built; afterwards an entry is found by a lookup in memory and made
// current without scanning the directory again.
class ZipArchiveReader {
public:
    // Where one entry lies. The local-header offset is not kept: minizip keeps it to itself,
    // and making an entry current through its position restores it.
    struct FileLocation {
        unz_file_info64 entryInfo;
        uint64_t entryNumber;
        uint64_t centralDirectoryPosition;
    };

    // A missing or unreadable archive gives a reader without entries.
    explicit ZipArchiveReader(const std::string& path);
    ~ZipArchiveReader();
    ZipArchiveReader(const ZipArchiveReader&) = delete;
    ZipArchiveReader& operator=(const ZipArchiveReader&) = delete;

    // In byte order of the names.
    std::vector<std::string> getFilenames() const;

    // Makes the entry current and opens it for reading. False, with a logged error, for an
    // unknown name (the previous entry stays current), an entry minizip cannot open, an
    // encrypted one, or one whose directory sizes cannot be true (more compressed bytes than
    // the archive holds, over 256 MB, or more than 1000 times its compressed bytes).
    bool openFile(const std::string& name);
    // The low 32 bits of the current entry's uncompressed size.
    uint32_t getCurrentFileSize() const;
    // Reads getCurrentFileSize() bytes in one call: the byte count, or a negative minizip
    // error (UNZ_CRCERROR when the bytes do not match the entry's checksum).
    int readCurrentFile(char* buffer);

private:
    void _index();

    unzFile mZipFile;
    std::map<std::string, FileLocation> mFileLocations;
    unz_file_info64 mCurrentFileInfo;
    uint64_t mArchiveSize;
};

}  // namespace Vorlane

// Makes the entry at `location` current: UNZ_PARAMERROR for a null handle,
// UNZ_END_OF_LIST_OF_FILE when the archive has no valid current entry, else the result of
// minizip's go-to-position call (which re-reads that one directory record).
extern "C" int wUnzLocateFileImmediate(unzFile file, Vorlane::ZipArchiveReader::FileLocation location);
