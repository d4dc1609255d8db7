#include "IO/ZipArchiveReader.h"

#include "Utilities/Logger.h"

#include <climits>
#include <filesystem>
#include <system_error>
#include <zlib.h>

namespace Vorlane {

namespace {

// Names are cut to 255 bytes, as the index's name buffer is 256 bytes.
const uLong kNameBufferSize = 256;

// An entry is read whole into memory: none of the game's files comes near this, and a
// claimed size above it would have a small archive make the game allocate gigabytes.
const uint64_t kLargestEntry = 256u * 1024u * 1024u;
// Deflate reaches at most about 1032 to 1; real files stay far below this.
const uint64_t kMostInflatedPerByte = 1000;

// Why the directory's sizes of an entry cannot be true or are not to be believed, or null.
// A reader allocates the uncompressed size before reading, so such an entry is refused
// up front.
const char* impossibleSizes(const unz_file_info64& info, uint64_t archiveSize) {
    if (info.compressed_size > archiveSize) {
        return "its compressed size exceeds the archive";
    }
    if (info.uncompressed_size > kLargestEntry) {
        return "it is too large";
    }
    if (info.compression_method == 0 && info.uncompressed_size != info.compressed_size) {
        return "it is stored but its sizes differ";
    }
    if (info.compression_method == Z_DEFLATED && info.uncompressed_size > info.compressed_size * kMostInflatedPerByte) {
        return "its size exceeds what its compressed bytes can inflate to";
    }
    return nullptr;
}

}  // namespace

ZipArchiveReader::ZipArchiveReader(const std::string& path)
    : mZipFile(nullptr), mCurrentFileInfo(), mArchiveSize(0) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    mArchiveSize = error ? 0 : static_cast<uint64_t>(size);
    mZipFile = unzOpen64(path.c_str());
    if (!mZipFile) {
        Logger::printf("Vorlane", Logger::ERROR, "ZipArchiveReader: cannot open the archive '%s'\n", path.c_str());
        return;
    }
    _index();
}

ZipArchiveReader::~ZipArchiveReader() {
    if (mZipFile) {
        unzCloseCurrentFile(mZipFile);
        unzClose(mZipFile);
    }
}

void ZipArchiveReader::_index() {
    unz_global_info64 global;
    if (unzGetGlobalInfo64(mZipFile, &global) != UNZ_OK || global.number_entry == 0) {
        return;
    }
    int result = unzGoToFirstFile(mZipFile);
    while (result == UNZ_OK) {
        FileLocation location;
        char name[kNameBufferSize];
        result = unzGetCurrentFileInfo64(mZipFile, &location.entryInfo, name, kNameBufferSize - 1, nullptr, 0,
                                         nullptr, 0);
        if (result != UNZ_OK) {
            break;
        }
        uLong nameLength = location.entryInfo.size_filename;
        name[nameLength < kNameBufferSize - 1 ? nameLength : kNameBufferSize - 1] = '\0';
        unz64_file_pos position;
        result = unzGetFilePos64(mZipFile, &position);
        if (result != UNZ_OK) {
            break;
        }
        location.entryNumber = position.num_of_file;
        location.centralDirectoryPosition = position.pos_in_zip_directory;
        mFileLocations[name] = location;
        result = unzGoToNextFile(mZipFile);
    }
    if (result == UNZ_END_OF_LIST_OF_FILE) {
        return;
    }
    Logger::printf("Vorlane", Logger::ERROR, "ZipArchiveReader: damaged directory after %d entries (%d)\n",
                   static_cast<int>(mFileLocations.size()), result);
    // The entries indexed so far stay readable: locating needs a valid current entry.
    if (mFileLocations.empty() || unzGoToFirstFile(mZipFile) != UNZ_OK) {
        mFileLocations.clear();
    }
}

std::vector<std::string> ZipArchiveReader::getFilenames() const {
    std::vector<std::string> names;
    names.reserve(mFileLocations.size());
    for (const auto& entry : mFileLocations) {
        names.push_back(entry.first);
    }
    return names;
}

bool ZipArchiveReader::openFile(const std::string& name) {
    if (!mZipFile) {
        return false;
    }
    std::map<std::string, FileLocation>::const_iterator found = mFileLocations.find(name);
    if (found == mFileLocations.end()) {
        Logger::printf("Vorlane", Logger::ERROR, "openFile(%s) ERROR! File not found in archive!\n", name.c_str());
        return false;
    }
    const FileLocation& location = found->second;
    unzCloseCurrentFile(mZipFile);
    mCurrentFileInfo = unz_file_info64();
    if (location.entryInfo.flag & 1) {
        Logger::printf("Vorlane", Logger::ERROR, "openFile(%s) ERROR! The entry is encrypted\n", name.c_str());
        return false;
    }
    if (const char* reason = impossibleSizes(location.entryInfo, mArchiveSize)) {
        Logger::printf("Vorlane", Logger::ERROR, "openFile(%s) ERROR! The entry's sizes cannot be true: %s\n",
                       name.c_str(), reason);
        return false;
    }
    int result = wUnzLocateFileImmediate(mZipFile, location);
    if (result == UNZ_OK) {
        result = unzOpenCurrentFile(mZipFile);
    }
    if (result != UNZ_OK) {
        Logger::printf("Vorlane", Logger::ERROR, "openFile(%s) ERROR! Cannot open the entry (%d)\n", name.c_str(),
                       result);
        return false;
    }
    mCurrentFileInfo = location.entryInfo;
    return true;
}

uint32_t ZipArchiveReader::getCurrentFileSize() const {
    return static_cast<uint32_t>(mCurrentFileInfo.uncompressed_size);
}

int ZipArchiveReader::readCurrentFile(char* buffer) {
    uint32_t size = getCurrentFileSize();
    if (size > static_cast<uint32_t>(INT_MAX)) {
        Logger::printf("Vorlane", Logger::ERROR, "ZipArchiveReader: an entry of %u bytes is too large\n", size);
        return UNZ_PARAMERROR;
    }
    int result = unzReadCurrentFile(mZipFile, buffer, size);
    // minizip checks the checksum only when the entry is closed; a damaged stored entry
    // would otherwise pass as good data.
    if (result == static_cast<int>(size) &&
        crc32(0L, reinterpret_cast<const Bytef*>(buffer), size) != mCurrentFileInfo.crc) {
        Logger::printf("Vorlane", Logger::ERROR, "ZipArchiveReader: checksum mismatch in the current entry\n");
        return UNZ_CRCERROR;
    }
    return result;
}

}  // namespace Vorlane

extern "C" int wUnzLocateFileImmediate(unzFile file, Vorlane::ZipArchiveReader::FileLocation location) {
    if (!file) {
        return UNZ_PARAMERROR;
    }
    unz64_file_pos current;
    if (unzGetFilePos64(file, &current) != UNZ_OK) {
        return UNZ_END_OF_LIST_OF_FILE;
    }
    unz64_file_pos target;
    target.pos_in_zip_directory = location.centralDirectoryPosition;
    target.num_of_file = location.entryNumber;
    return unzGoToFilePos64(file, &target);
}
