/*
 * Turns the body of a version 1 or version 2 curve collection into named curves. Both readers loop
 * over the entries, build a curve by its kind and hand it to keep(), then end in _finish(), which
 * empties the output unless the data was used up exactly. Errors travel through the shared
 * CurveDataReader: the first failure makes later reads give zeros and ends the loops. The records
 * that quantised curves decode with have to be read before the first entry.
 */
#include "CurveCollectionReader.h"

#include "Math/BezierCurve.h"
#include "Math/CurveManager.h"
#include "Math/HermiteCurve.h"
#include "Math/LinearCurve.h"
#include "Math/TweenedLinearCurve.h"
#include "Utilities/Logger.h"

#include <cstdio>
#include <map>

namespace Vorlane {

namespace {

// Id of the record that scales key times; ids 0 to 2 are the ones a curve's selector can reach.
const uint8_t kTimeRecordId = 3;
// One byte of id plus two 4-byte floats, min and max.
const uint32_t kCompressionRecordBytes = 9;
const uint32_t kKnownFlags = CompressionRecord::FLAG_8BIT_CODES | CompressionRecord::FLAG_16BIT_CODES |
                             CompressionRecord::FLAG_POSITION_VALUE;

// Names come from the data at any length, so the message is cut at 159 characters instead of
// overrunning the buffer.
std::string describe(const char* format, uint32_t a, const std::string& name) {
    char text[160];
    std::snprintf(text, sizeof(text), format, a, name.c_str());
    return text;
}

// The constructors take the body from the reader and report trouble through it, so a non-null
// result may still be a broken curve until keep() has checked the reader. An unknown kind reads
// nothing and gives null.
Curve* readRawCurve(CurveDataReader& reader, uint32_t kind, bool versionOne) {
    switch (kind) {
        case CurveManager::CK_HERMITE:
            return new HermiteCurve(reader);
        case CurveManager::CK_BEZIER:
            return new BezierCurve(reader);
        case CurveManager::CK_LINEAR:
            return new LinearCurve(reader);
        case CurveManager::CK_TWEENED_LINEAR:
            return versionOne ? new TweenedLinearCurve(reader, TweenedLinearCurve::VersionOneBody())
                              : new TweenedLinearCurve(reader);
        default:
            return nullptr;
    }
}

Curve* readQuantisedCurve(CurveDataReader& reader, uint32_t kind, uint32_t flags, const CompressionRecord& timeRecord,
                          const CompressionRecord& valueRecord) {
    switch (kind) {
        case CurveManager::CK_HERMITE:
            return new HermiteCurve(reader, flags, timeRecord, valueRecord);
        case CurveManager::CK_BEZIER:
            return new BezierCurve(reader, flags, timeRecord, valueRecord);
        case CurveManager::CK_LINEAR:
            return new LinearCurve(reader, flags, timeRecord, valueRecord);
        case CurveManager::CK_TWEENED_LINEAR:
            return new TweenedLinearCurve(reader, flags, timeRecord, valueRecord);
        default:
            return nullptr;
    }
}

// Keeps a curve only while the reader is sound; a failed one goes at once.
bool keep(CurveDataReader& reader, const std::string& name, uint32_t kind, Curve* curve,
          std::vector<CurveCollectionReader::Entry>& curves) {
    if (!curve) {
        reader.fail(describe("curve kind %u of [%s] is not 0-3", kind, name));
        return false;
    }
    // Owning the raw pointer before the check means the early return releases the curve.
    SharedPtr<Curve> shared(curve);
    if (reader.failed()) {
        return false;
    }
    curves.push_back(CurveCollectionReader::Entry{name, shared});
    return true;
}

// The table of a collection with flag 4. Two records with one id fail the collection.
bool readRecordTable(CurveDataReader& reader, std::map<uint8_t, CompressionRecord>& records) {
    uint32_t count = reader.readU32();
    // The product is formed in 64 bits: 477218589 records need 4294967301 bytes, which would wrap
    // to 5 in 32 bits and pass. With the whole table checked first, the reads in the loop cannot
    // run short.
    if (!reader.require(static_cast<uint64_t>(count) * kCompressionRecordBytes, "compression records")) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t id = reader.readU8();
        CompressionRecord record;
        record.min = reader.readF32();
        record.max = reader.readF32();
        if (!records.insert(std::make_pair(id, record)).second) {
            Logger::printf("Vorlane", Logger::ERROR, "ERROR: Two compression records have the same id: [%d]\n",
                           static_cast<int>(id));
            reader.fail("two compression records have the same id");
            return false;
        }
    }
    return true;
}

// An id the table lacks gives a default-constructed record, not a failure.
CompressionRecord recordWithId(const std::map<uint8_t, CompressionRecord>& records, uint8_t id) {
    std::map<uint8_t, CompressionRecord>::const_iterator found = records.find(id);
    return found == records.end() ? CompressionRecord() : found->second;
}

}  // namespace

bool CurveCollectionReader::readVersion1(CurveDataReader& reader, std::vector<Entry>& curves) {
    uint32_t count = reader.readU32();
    // The count is not checked in advance: one that is too large fails at the first field that
    // does not fit, and that ends the loop.
    for (uint32_t i = 0; i < count && !reader.failed(); ++i) {
        std::string name = reader.readName();
        uint32_t kind = reader.readU32();
        // A failed read returns kind 0, which is a valid kind, so stop before a curve is built
        // from it.
        if (reader.failed()) {
            break;
        }
        // The result can be ignored: whenever keep() returns false the reader has failed, and the
        // loop condition sees that.
        keep(reader, name, kind, readRawCurve(reader, kind, true), curves);
    }
    return _finish(reader, count, curves);
}

bool CurveCollectionReader::readVersion2(CurveDataReader& reader, std::vector<Entry>& curves) {
    // Read only to step over the field; the value is not used.
    reader.readU32();
    uint32_t count = reader.readU32();
    uint32_t flags = reader.readU32();
    // Flags of 0 mean raw bodies and are accepted. Any other value needs at least one known bit,
    // so 8 alone fails here.
    if (!reader.failed() && flags != 0 && (flags & kKnownFlags) == 0) {
        char reason[64];
        std::snprintf(reason, sizeof(reason), "flags %u name no key layout", flags);
        reader.fail(reason);
    }
    bool recordTable = (flags & CompressionRecord::FLAG_POSITION_VALUE) != 0;
    std::map<uint8_t, CompressionRecord> records;
    CompressionRecord valueRecord;
    CompressionRecord timeRecord;
    if (recordTable) {
        // A failed table needs no check of its own, since the entry loop does not start on a
        // failed reader.
        readRecordTable(reader, records);
        timeRecord = recordWithId(records, kTimeRecordId);
    } else if (flags != 0) {
        // Without a table, one value range and one time range serve the whole collection, with the
        // value range stored first.
        valueRecord.min = reader.readF32();
        valueRecord.max = reader.readF32();
        timeRecord.min = reader.readF32();
        timeRecord.max = reader.readF32();
    }
    for (uint32_t i = 0; i < count && !reader.failed(); ++i) {
        std::string name = reader.readName();
        // Version 1 stores the kind in four bytes, this version in one. The selector byte is
        // present even without a record table and is then ignored.
        uint32_t kind = reader.readU8();
        uint32_t selector = reader.readU8();
        if (reader.failed()) {
            break;
        }
        if (recordTable) {
            if (selector < 1 || selector > 3) {
                reader.fail(describe("value record selector %u of [%s] is not 1-3", selector, name));
                break;
            }
            // Selectors count from 1 and ids from 0: selector 3 takes record 2, so no curve can
            // pick the time record for its values.
            valueRecord = recordWithId(records, static_cast<uint8_t>(selector - 1));
        }
        Curve* curve = flags == 0 ? readRawCurve(reader, kind, false)
                                  : readQuantisedCurve(reader, kind, flags, timeRecord, valueRecord);
        keep(reader, name, kind, curve, curves);
    }
    return _finish(reader, count, curves);
}

// Both versions end here. A count of 0 with no bytes left succeeds and adds nothing. On failure
// the vector is emptied, including anything the caller had put in it before.
bool CurveCollectionReader::_finish(CurveDataReader& reader, uint32_t count, std::vector<Entry>& curves) {
    if (!reader.failed() && !reader.atEnd()) {
        char reason[128];
        std::snprintf(reason, sizeof(reason), "%u curves end at offset %u of %u", count, reader.offset(),
                      reader.length());
        reader.fail(reason);
    }
    if (reader.failed()) {
        curves.clear();
        return false;
    }
    return true;
}

}  // namespace Vorlane
