#include "External/netkit/Plugins/DatabaseTable.h"

#include "External/netkit/LogLimiter.h"
#include "External/netkit/NetTypes.h"
#include "External/netkit/StringCompressor.h"

#include <algorithm>
#include <cstring>

namespace NetKit {

DatabaseCell DatabaseCell::Number(double value) {
    DatabaseCell cell;
    cell.isEmpty = false;
    cell.type = CellType::Numeric;
    cell.numeric = value;
    return cell;
}

DatabaseCell DatabaseCell::Text(const std::string& value) {
    DatabaseCell cell;
    cell.isEmpty = false;
    cell.type = CellType::String;
    cell.text = value;
    return cell;
}

DatabaseCell DatabaseCell::Bytes(const std::vector<uint8_t>& value) {
    DatabaseCell cell;
    cell.isEmpty = false;
    cell.type = CellType::Binary;
    cell.binary = value;
    return cell;
}

int DatabaseTable::ColumnIndex(const std::string& columnName) const {
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name == columnName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TableSerializer::SerializeCell(const DatabaseCell& cell, BitStream& out) {
    out.WriteU8(cell.isEmpty ? 0xFF : static_cast<uint8_t>(cell.type));
    if (cell.isEmpty) {
        return;
    }
    switch (cell.type) {
        case CellType::Numeric: {
            uint64_t bits = 0;
            std::memcpy(&bits, &cell.numeric, sizeof(bits));
            out.WriteU64(bits);
            return;
        }
        case CellType::String:
            StringCompressor::EncodeString(cell.text, kMaxTextLength, out);
            return;
        case CellType::Binary:
            out.WriteU32(static_cast<uint32_t>(cell.binary.size()));
            out.WriteBytes(cell.binary.data(), cell.binary.size());
            return;
    }
}

bool TableSerializer::DeserializeCell(BitStream& in, DatabaseCell& cell) {
    uint8_t type = 0;
    if (!in.ReadU8(type)) {
        return false;
    }
    DatabaseCell result;
    if (type == 0xFF) {
        cell = result;
        return true;
    }
    result.isEmpty = false;
    switch (type) {
        case static_cast<uint8_t>(CellType::Numeric): {
            uint64_t bits = 0;
            if (!in.ReadU64(bits)) {
                return false;
            }
            result.type = CellType::Numeric;
            std::memcpy(&result.numeric, &bits, sizeof(bits));
            break;
        }
        case static_cast<uint8_t>(CellType::String):
            result.type = CellType::String;
            if (!StringCompressor::DecodeString(result.text, kMaxTextLength, in)) {
                return false;
            }
            break;
        case static_cast<uint8_t>(CellType::Binary): {
            uint32_t length = 0;
            if (!in.ReadU32(length) || length > in.GetNumberOfUnreadBits() / 8) {
                return false;
            }
            result.type = CellType::Binary;
            result.binary.resize(length);
            in.ReadBytes(result.binary.data(), length);
            break;
        }
        default:
            return false;
    }
    cell = std::move(result);
    return true;
}

void TableSerializer::SerializeTable(const DatabaseTable& table, BitStream& out) {
    StringCompressor::EncodeString(table.name, kMaxNameLength, out);
    out.WriteU16(static_cast<uint16_t>(table.columns.size()));
    for (const DatabaseColumn& column : table.columns) {
        StringCompressor::EncodeString(column.name, kMaxNameLength, out);
        out.WriteU8(static_cast<uint8_t>(column.type));
    }
    out.WriteU32(static_cast<uint32_t>(table.rows.size()));
    for (const DatabaseRow& row : table.rows) {
        out.WriteU32(row.rowId);
        for (size_t i = 0; i < table.columns.size(); ++i) {
            SerializeCell(i < row.cells.size() ? row.cells[i] : DatabaseCell{}, out);
        }
    }
}

bool TableSerializer::DeserializeTable(BitStream& in, DatabaseTable& table, std::string* refusal) {
    // An empty cell costs one byte on the wire and a whole cell in memory: the table read from a
    // packet may cost only so many times the packet, whatever its counts claim.
    const uint64_t wireBytes = in.GetNumberOfUnreadBits() / 8;
    const uint64_t memoryBudget = std::max<uint64_t>(kMinMemoryBudget, wireBytes * kMemoryPerWireByte);
    DatabaseTable result;
    uint16_t columnCount = 0;
    if (!StringCompressor::DecodeString(result.name, kMaxNameLength, in) || !in.ReadU16(columnCount)) {
        return false;
    }
    // A column takes at least three bytes: an empty name's count and the type.
    if (columnCount > kMaxColumns || static_cast<size_t>(columnCount) * 3 > in.GetNumberOfUnreadBits() / 8) {
        return false;
    }
    result.columns.resize(columnCount);
    for (DatabaseColumn& column : result.columns) {
        uint8_t type = 0;
        if (!StringCompressor::DecodeString(column.name, kMaxNameLength, in) || !in.ReadU8(type) ||
            type > static_cast<uint8_t>(CellType::Binary)) {
            return false;
        }
        column.type = static_cast<CellType>(type);
    }
    uint32_t rowCount = 0;
    if (!in.ReadU32(rowCount)) {
        return false;
    }
    // A row takes its id and at least one byte a cell.
    const uint64_t leastRowBytes = 4 + static_cast<uint64_t>(columnCount);
    if (static_cast<uint64_t>(rowCount) * leastRowBytes > in.GetNumberOfUnreadBits() / 8) {
        return false;
    }
    const uint64_t rowMemory = sizeof(DatabaseRow) + static_cast<uint64_t>(columnCount) * sizeof(DatabaseCell);
    if (static_cast<uint64_t>(rowCount) * rowMemory > memoryBudget) {
        if (refusal != nullptr) {
            *refusal =
                FormatText("refused a table of %u rows of %u cells: more than a packet of %llu bytes may cost",
                           rowCount, static_cast<unsigned>(columnCount), static_cast<unsigned long long>(wireBytes));
        }
        return false;
    }
    // Row by row: a reply that breaks off costs only what it held so far.
    for (uint32_t r = 0; r < rowCount; ++r) {
        DatabaseRow row;
        if (!in.ReadU32(row.rowId)) {
            return false;
        }
        row.cells.resize(columnCount);
        for (DatabaseCell& cell : row.cells) {
            if (!DeserializeCell(in, cell)) {
                return false;
            }
        }
        result.rows.push_back(std::move(row));
    }
    table = std::move(result);
    return true;
}

}  // namespace NetKit
