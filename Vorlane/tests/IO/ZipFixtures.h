/*
 * Builds the zip archives that the tests read, from lists of entry names and contents. The writers
 * share one signature, so a parameterized test can run the same checks on archives from
 * ZipArchiveCreator and from the zip command. Contents are generated without randomness, and
 * entryDataOffset() locates an entry's bytes so that a test can damage them.
 */
#pragma once

#include "IO/ZipArchiveCreator.h"

#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace IOTest {

struct ZipEntry {
    std::string name;
    std::string contents;
};

// Text that deflates well but is not a single repeated byte.
inline std::string compressibleText(size_t size) {
    std::string text;
    for (size_t i = 0; text.size() < size; ++i) {
        text += "line " + std::to_string(i % 97) + " of the fixture\n";
    }
    text.resize(size);
    return text;
}

// Bytes that do not deflate, so that a damaged byte stays inside the entry's data.
inline std::string noisyBytes(size_t size) {
    std::string bytes(size, '\0');
    unsigned int state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        // The higher bits are taken because the lowest bits of such a generator repeat after a few
        // steps. The fixed seed makes equal sizes give equal bytes.
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

// Writes each entry as a file below `folder`; returns the source paths.
inline std::vector<std::string> writeSources(const TestSupport::TempDir& dir, const std::string& folder,
                                             const std::vector<ZipEntry>& entries) {
    std::vector<std::string> paths;
    for (const ZipEntry& entry : entries) {
        paths.push_back(dir.write(folder + "/" + entry.name, entry.contents));
    }
    return paths;
}

inline std::string zipWithCreator(const TestSupport::TempDir& dir, const std::string& archive,
                                  const std::vector<ZipEntry>& entries) {
    std::vector<std::string> sources = writeSources(dir, "creator-src", entries);
    std::string path = dir.file(archive);
    TestSupport::CapturedOutput quiet;
    // Declared after quiet, so it is destroyed first and whatever its destructor prints is still
    // captured.
    Vorlane::ZipArchiveCreator creator(path);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_TRUE(creator.addFileToZip(sources[i], entries[i].name)) << entries[i].name;
    }
    return path;
}

// Another zip tool's archive; the entries go in the order given. `options` such as "-0"
// (store only) are passed on.
inline std::string zipWithCommand(const TestSupport::TempDir& dir, const std::string& archive,
                                  const std::vector<ZipEntry>& entries, const std::string& options = "") {
    writeSources(dir, "command-src", entries);
    std::string path = dir.file(archive);
    // Changing into the source folder makes the stored names relative, such as "Data/d.txt". Paths
    // and names are quoted for the shell, so they must not contain a single quote.
    std::string command = "cd '" + dir.file("command-src") + "' && zip -q -X " + options + " '" + path + "'";
    for (const ZipEntry& entry : entries) {
        command += " '" + entry.name + "'";
    }
    EXPECT_EQ(0, std::system(command.c_str())) << command;
    return path;
}

typedef std::string (*ZipWriter)(const TestSupport::TempDir&, const std::string&, const std::vector<ZipEntry>&);

// Default arguments are not part of a function's type, so zipWithCommand itself does not fit
// ZipWriter.
inline std::string zipWithCommandDefaults(const TestSupport::TempDir& dir, const std::string& archive,
                                          const std::vector<ZipEntry>& entries) {
    return zipWithCommand(dir, archive, entries);
}

struct NamedZipWriter {
    // Becomes part of the test name through writerName(), so it must be unique and made of letters
    // and digits.
    const char* name;
    ZipWriter write;
};

inline std::string writerName(const ::testing::TestParamInfo<NamedZipWriter>& info) {
    return info.param.name;
}

const NamedZipWriter kZipWriters[] = {{"ZipArchiveCreator", &zipWithCreator},
                                      {"ZipCommand", &zipWithCommandDefaults}};

// Where the data of the named entry starts, found through its local header.
inline size_t entryDataOffset(const std::string& archive, const std::string& name) {
    size_t at = 0;
    while ((at = archive.find("PK\x03\x04", at)) != std::string::npos) {
        auto u16 = [&](size_t offset) {
            return static_cast<size_t>(static_cast<unsigned char>(archive[at + offset])) |
                   static_cast<size_t>(static_cast<unsigned char>(archive[at + offset + 1])) << 8;
        };
        // A local header has 30 fixed bytes, then the name, then the extra field. For "Data/e.txt"
        // at 0 with no extra field the data starts at 30 + 10 = 40.
        size_t nameLength = u16(26);
        size_t extraLength = u16(28);
        if (archive.compare(at + 30, nameLength, name) == 0) {
            return at + 30 + nameLength + extraLength;
        }
        at += 4;
    }
    ADD_FAILURE() << "no local header for " << name;
    return 0;
}

}  // namespace IOTest
