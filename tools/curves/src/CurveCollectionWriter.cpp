/*
 * Turns a list of named curves into the bytes of one collection file, built in memory as a string.
 * The version picks the layout, and both layouts put a header first and then the curves. Version 2
 * fits a time range and a value range over the whole list before it writes a body, because
 * quantised bodies are coded against them; a curve added later can therefore change the bytes of
 * the others. An error part way through leaves a partial string, which write drops.
 */
#include "CurveTools/CurveCollectionWriter.h"

#include "Math/BezierCurve.h"
#include "Math/CurveManager.h"
#include "Math/HermiteCurve.h"
#include "Math/LinearCurve.h"
#include "Math/TweenedLinearCurve.h"

#include <cstring>

using Vorlane::CompressionRecord;
using Vorlane::Curve;
using Vorlane::CurveManager;

namespace CurveTools {

namespace {

// Position-and-value keys use the record with this id for their values (selector id + 1).
const uint8_t kValueRecordId = 0;
const uint8_t kTimeRecordId = 3;

void putU8(std::string& out, uint32_t value) { out += static_cast<char>(value & 0xFF); }

// Lowest byte first, whatever the host's own order: 0x01020304 goes out as 04 03 02 01.
void putU32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        putU8(out, value >> (8 * i));
    }
}

// Stores the bits of the float, not a converted number: 1.0 becomes 0x3F800000.
void putF32(std::string& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    putU32(out, bits);
}

// The length counts the closing zero: the name ab is written as 3, a, b, 0.
void putName(std::string& out, const std::string& name) {
    putU32(out, static_cast<uint32_t>(name.size() + 1));
    out += name;
    putU8(out, 0);
}

void putRecord(std::string& out, const CompressionRecord& record) {
    putF32(out, record.min);
    putF32(out, record.max);
}

}  // namespace

uint32_t curveKindOf(const Curve& curve) {
    // The tweened class is tested before the linear one so that a curve matching both casts gets
    // the tweened kind. Whatever matches none of the three is taken as Hermite.
    if (dynamic_cast<const Vorlane::TweenedLinearCurve*>(&curve)) return CurveManager::CK_TWEENED_LINEAR;
    if (dynamic_cast<const Vorlane::LinearCurve*>(&curve)) return CurveManager::CK_LINEAR;
    if (dynamic_cast<const Vorlane::BezierCurve*>(&curve)) return CurveManager::CK_BEZIER;
    return CurveManager::CK_HERMITE;
}

CurveCollectionWriter::CurveCollectionWriter(uint32_t version, uint32_t flags) : mVersion(version), mFlags(flags) {}

void CurveCollectionWriter::addCurve(const std::string& name, const Vorlane::SharedPtr<Curve>& curve) {
    mEntries.push_back(Entry{name, curve});
}

// The first curve with keys sets both bounds, so the record's initial values do not widen the
// range: 2 to 5 and 3 to 9 give 2 to 9. If no curve has keys, the record comes back as
// constructed.
template <typename Range>
CompressionRecord CurveCollectionWriter::_fit(Range range) const {
    CompressionRecord record;
    bool first = true;
    for (const Entry& entry : mEntries) {
        // Curves without keys have no range.
        if (entry.curve->getKeyCount() == 0) {
            continue;
        }
        Curve::MinMax minMax = range(*entry.curve);
        if (first || minMax.first < record.min) record.min = minMax.first;
        if (first || minMax.second > record.max) record.max = minMax.second;
        first = false;
    }
    return record;
}

CompressionRecord CurveCollectionWriter::timeRecord() const {
    return _fit([](const Curve& curve) { return curve.getMinMaxKeyPosition(); });
}

CompressionRecord CurveCollectionWriter::valueRecord() const {
    // Position-and-value keys store no tangents, so only the values set their range.
    if (mFlags & CompressionRecord::FLAG_POSITION_VALUE) {
        return _fit([](const Curve& curve) { return curve.getMinMaxKeyValue(); });
    }
    return _fit([](const Curve& curve) { return curve.getMinMaxNonTimeValue(); });
}

std::string CurveCollectionWriter::write(std::string& error) const {
    std::string out;
    bool written = false;
    if (mVersion == 1) {
        written = _writeVersion1(out, error);
    } else if (mVersion == 2) {
        written = _writeVersion2(out, error);
    } else {
        error = "collections are version 1 or 2, not " + std::to_string(mVersion);
    }
    // A written collection starts with its magic number, so an empty string can only mean failure.
    return written ? out : std::string();
}

bool CurveCollectionWriter::_writeVersion1(std::string& out, std::string& error) const {
    if (mFlags != 0) {
        error = "version 1 collections have no flags";
        return false;
    }
    putU32(out, CurveManager::COLLECTION_MAGIC_VERSION_1);
    putU32(out, static_cast<uint32_t>(mEntries.size()));
    for (const Entry& entry : mEntries) {
        const Curve& curve = *entry.curve;
        uint32_t kind = curveKindOf(curve);
        putName(out, entry.name);
        putU32(out, kind);
        // The plain raw body; version 1 lays out the tweened additions on its own.
        std::string body(curve.Curve::getWriteSize(0), '\0');
        curve.Curve::writeToBuffer(&body[0]);
        out += body;
        if (kind != CurveManager::CK_TWEENED_LINEAR) {
            continue;
        }
        const auto& tweened = static_cast<const Vorlane::TweenedLinearCurve&>(curve);
        // The loops below read one duration per key, so a different count would run past the
        // durations or leave some out.
        if (tweened.getDurationCount() != curve.getKeyCount()) {
            error = "curve " + entry.name + " has no durations for its keys";
            return false;
        }
        // The delta and duration pairs of all keys come first, then the easing types: two keys
        // give d0 t0 d1 t1 e0 e1, 24 bytes.
        for (uint32_t i = 0; i < curve.getKeyCount(); ++i) {
            putF32(out, tweened.getDuration(i).valueDelta);
            putF32(out, tweened.getDuration(i).duration);
        }
        for (uint32_t i = 0; i < curve.getKeyCount(); ++i) {
            putU32(out, static_cast<uint32_t>(
                            Vorlane::Tweens::getTweenTypeForEasingFunction(tweened.getEasingFunction(i))));
        }
    }
    return true;
}

bool CurveCollectionWriter::_writeVersion2(std::string& out, std::string& error) const {
    const uint32_t known = CompressionRecord::FLAG_8BIT_CODES | CompressionRecord::FLAG_16BIT_CODES |
                           CompressionRecord::FLAG_POSITION_VALUE;
    // Clearing the known bits leaves any other: flags 12 leaves 8 and is refused.
    if ((mFlags & ~known) != 0) {
        error = "flags " + std::to_string(mFlags) + " are not made of 1, 2 and 4";
        return false;
    }
    CompressionRecord time = timeRecord();
    CompressionRecord value = valueRecord();
    putU32(out, CurveManager::COLLECTION_MAGIC_VERSION_2);
    putU32(out, 0);
    putU32(out, static_cast<uint32_t>(mEntries.size()));
    putU32(out, mFlags);
    bool recordTable = (mFlags & CompressionRecord::FLAG_POSITION_VALUE) != 0;
    // With a table, the count 2 is followed by an id and two floats per record, 22 bytes in all.
    if (recordTable) {
        putU32(out, 2);
        putU8(out, kTimeRecordId);
        putRecord(out, time);
        putU8(out, kValueRecordId);
        putRecord(out, value);
    } else if (mFlags != 0) {
        // No ids are written here, so order alone tells the records apart: value, then time, the
        // reverse of the table above. With flags 0 neither is written.
        putRecord(out, value);
        putRecord(out, time);
    }
    for (const Entry& entry : mEntries) {
        const Curve& curve = *entry.curve;
        if (curveKindOf(curve) == CurveManager::CK_TWEENED_LINEAR && mFlags == 0 &&
            static_cast<const Vorlane::TweenedLinearCurve&>(curve).getDurationCount() != curve.getKeyCount()) {
            error = "curve " + entry.name + " has no durations for its keys";
            return false;
        }
        putName(out, entry.name);
        putU8(out, curveKindOf(curve));
        // Zero stands for no table, which is why the id, itself 0, is shifted by one.
        putU8(out, recordTable ? kValueRecordId + 1 : 0);
        // The size is asked for with the same flags as the write below, so that the buffer fits
        // the body.
        std::string body(curve.getWriteSize(mFlags), '\0');
        curve.writeToBuffer(&body[0], mFlags, time, value);
        out += body;
    }
    return true;
}

}  // namespace CurveTools
