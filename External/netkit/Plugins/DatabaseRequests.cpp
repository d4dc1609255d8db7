#include "External/netkit/Plugins/DatabaseRequests.h"

#include "External/netkit/NetTypes.h"
#include "External/netkit/StringCompressor.h"

#include <algorithm>

namespace NetKit {

namespace {

constexpr size_t kMaxListCount = 255;

void WriteName(const std::string& text, BitStream& out) {
    StringCompressor::EncodeString(text, TableSerializer::kMaxNameLength, out);
}

bool ReadName(BitStream& in, std::string& text) {
    return StringCompressor::DecodeString(text, TableSerializer::kMaxNameLength, in);
}

}  // namespace

void WriteDatabaseRequest(const DatabaseRequest& request, BitStream& out) {
    out.WriteU8(request.id);
    if (request.id != DatabaseRemoveRow) {
        out.WriteBytes(request.version, kDatabaseVersionBytes);
    }
    WriteName(request.tableName, out);
    WriteName(request.password, out);
    switch (request.id) {
        case DatabaseQuery: {
            const size_t columns = std::min(request.columnNames.size(), kMaxListCount);
            out.WriteU8(static_cast<uint8_t>(columns));
            for (size_t i = 0; i < columns; ++i) {
                WriteName(request.columnNames[i], out);
            }
            const size_t rows = std::min(request.rowIds.size(), kMaxListCount);
            out.WriteU8(static_cast<uint8_t>(rows));
            for (size_t i = 0; i < rows; ++i) {
                out.WriteU32(request.rowIds[i]);
            }
            return;
        }
        case DatabaseUpdateRow: {
            out.WriteU8(request.updateMode);
            out.WriteU8(request.hasRowId ? 1 : 0);
            if (request.hasRowId) {
                out.WriteU32(request.rowId);
            }
            const size_t cells = std::min(request.cells.size(), kMaxListCount);
            out.WriteU8(static_cast<uint8_t>(cells));
            for (size_t i = 0; i < cells; ++i) {
                WriteName(request.cells[i].columnName, out);
                TableSerializer::SerializeCell(request.cells[i].cell, out);
            }
            return;
        }
        case DatabaseRemoveRow:
            out.WriteU32(request.rowId);
            return;
        default:
            return;
    }
}

bool ReadDatabaseRequest(const uint8_t* data, size_t size, DatabaseRequest& request) {
    BitStream in(data, size * 8);
    DatabaseRequest result;
    if (!in.ReadU8(result.id) ||
        (result.id != DatabaseQuery && result.id != DatabaseUpdateRow && result.id != DatabaseRemoveRow)) {
        return false;
    }
    if (result.id != DatabaseRemoveRow && !in.ReadBytes(result.version, kDatabaseVersionBytes)) {
        return false;
    }
    if (!ReadName(in, result.tableName) || !ReadName(in, result.password)) {
        return false;
    }
    uint8_t count = 0;
    switch (result.id) {
        case DatabaseQuery:
            if (!in.ReadU8(count) || static_cast<size_t>(count) * 2 > in.GetNumberOfUnreadBits() / 8) {
                return false;
            }
            result.columnNames.resize(count);
            for (std::string& name : result.columnNames) {
                if (!ReadName(in, name)) {
                    return false;
                }
            }
            if (!in.ReadU8(count) || static_cast<size_t>(count) * 4 > in.GetNumberOfUnreadBits() / 8) {
                return false;
            }
            result.rowIds.resize(count);
            for (uint32_t& rowId : result.rowIds) {
                in.ReadU32(rowId);
            }
            break;
        case DatabaseUpdateRow: {
            uint8_t hasRowId = 0;
            if (!in.ReadU8(result.updateMode) || !in.ReadU8(hasRowId) || hasRowId > 1) {
                return false;
            }
            result.hasRowId = hasRowId != 0;
            if (result.hasRowId && !in.ReadU32(result.rowId)) {
                return false;
            }
            // A cell update takes at least an empty name's count and the cell's type byte.
            if (!in.ReadU8(count) || static_cast<size_t>(count) * 3 > in.GetNumberOfUnreadBits() / 8) {
                return false;
            }
            result.cells.resize(count);
            for (DatabaseCellUpdate& update : result.cells) {
                if (!ReadName(in, update.columnName) || !TableSerializer::DeserializeCell(in, update.cell)) {
                    return false;
                }
            }
            break;
        }
        default:
            if (!in.ReadU32(result.rowId)) {
                return false;
            }
            break;
    }
    if (in.GetNumberOfUnreadBits() >= 8) {
        return false;
    }
    request = std::move(result);
    return true;
}

}  // namespace NetKit
