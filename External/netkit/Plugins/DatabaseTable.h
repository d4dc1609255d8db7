#pragma once

// The lightweight database's table: typed columns and rows of cells, and its serializer.

#include "External/netkit/BitStream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace NetKit {

enum class CellType : uint8_t { Numeric = 0, String = 1, Binary = 2 };

struct DatabaseCell {
    bool isEmpty = true;
    CellType type = CellType::Numeric;
    double numeric = 0;
    std::string text;
    std::vector<uint8_t> binary;

    static DatabaseCell Number(double value);
    static DatabaseCell Text(const std::string& value);
    static DatabaseCell Bytes(const std::vector<uint8_t>& value);
};

struct DatabaseColumn {
    std::string name;
    CellType type = CellType::Numeric;
};

struct DatabaseRow {
    uint32_t rowId = 0;
    std::vector<DatabaseCell> cells;
};

struct DatabaseTable {
    std::string name;
    std::vector<DatabaseColumn> columns;
    std::vector<DatabaseRow> rows;

    int ColumnIndex(const std::string& columnName) const;
};

class TableSerializer {
public:
    static constexpr size_t kMaxColumns = 256;
    static constexpr size_t kMaxNameLength = 256;
    static constexpr size_t kMaxTextLength = 4096;
    // What a table read from a packet may cost in memory: this many times the packet's bytes,
    // and never less than the floor, so small legitimate tables of empty cells still read.
    static constexpr uint64_t kMemoryPerWireByte = 16;
    static constexpr uint64_t kMinMemoryBudget = 64 * 1024;

    static void SerializeTable(const DatabaseTable& table, BitStream& out);
    // False, with table unchanged, when a count or length exceeds the bytes left or a limit.
    // A table too large for what its packet may cost is refused, and why is told in `refusal`
    // (when given) for the caller to log as the sender's.
    static bool DeserializeTable(BitStream& in, DatabaseTable& table, std::string* refusal = nullptr);

    static void SerializeCell(const DatabaseCell& cell, BitStream& out);
    static bool DeserializeCell(BitStream& in, DatabaseCell& cell);
};

}  // namespace NetKit
