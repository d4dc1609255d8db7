#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Writes uncompressed bundle containers for tests: header, level blocks, directory, files.
struct OrvexRawWriter {
    std::vector<std::pair<std::string, std::string>> files;
    uint32_t levelCount = 1;
    std::string signature = "OrvexRaw";

    static void PutNumber(std::vector<unsigned char>& out, uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(static_cast<unsigned char>(value >> shift));
        }
    }
    static void PutString(std::vector<unsigned char>& out, const std::string& text) {
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
    }
    static void SetNumber(std::vector<unsigned char>& out, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            out[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
        }
    }

    // Byte positions of the fixed fields, for tests that corrupt them.
    static constexpr size_t kHeaderSizeAt = 31;
    static constexpr size_t kLevelCountAt = 39;

    std::vector<unsigned char> Write() const {
        std::vector<unsigned char> directory;
        PutNumber(directory, static_cast<uint32_t>(files.size()));
        for (const auto& file : files) {
            PutString(directory, file.first);
            PutNumber(directory, 0);  // the offset, set below
            PutNumber(directory, static_cast<uint32_t>(file.second.size()));
        }
        // Files follow the directory; offsets are from the end of the header.
        uint32_t position = static_cast<uint32_t>(directory.size());
        size_t cursor = 4;
        for (const auto& file : files) {
            cursor += file.first.size() + 1;
            SetNumber(directory, cursor, position);
            cursor += 8;
            position += static_cast<uint32_t>(file.second.size());
        }

        std::vector<unsigned char> out;
        PutString(out, signature);           // 9 bytes
        PutNumber(out, 3);                   // format version
        PutString(out, "3.x.x");             // 6 bytes
        PutString(out, "3.5.5f2");           // 8 bytes
        const uint32_t headerSize = 43 + levelCount * 8 + 8;
        PutNumber(out, 0);
        PutNumber(out, headerSize);
        PutNumber(out, 1);
        PutNumber(out, levelCount);
        for (uint32_t i = 0; i < levelCount; ++i) {
            PutNumber(out, 0);
            PutNumber(out, 0);
        }
        PutNumber(out, 0);
        PutNumber(out, static_cast<uint32_t>(directory.size()));
        out.insert(out.end(), directory.begin(), directory.end());
        for (const auto& file : files) {
            out.insert(out.end(), file.second.begin(), file.second.end());
        }
        SetNumber(out, 27, static_cast<uint32_t>(out.size()));
        // The web-stream reader takes the complete size from the field after the level table.
        SetNumber(out, 43 + levelCount * 8, static_cast<uint32_t>(out.size()));
        return out;
    }
};
