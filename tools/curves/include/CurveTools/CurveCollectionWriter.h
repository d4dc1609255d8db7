#pragma once

#include "Containers/SharedPtr.h"
#include "Math/CompressionRecord.h"
#include "Math/Curve.h"

#include <cstdint>
#include <string>
#include <vector>

namespace CurveTools {

// Writes binary curve collections: the header, the compression records the flags call for
// and one entry per curve (name, kind, body). Version 1 stores raw bodies; version 2 raw
// bodies with flags 0, else quantised ones against records fitted to all its curves.
class CurveCollectionWriter {
public:
    CurveCollectionWriter(uint32_t version, uint32_t flags);

    // Curves are written in the order they are added.
    void addCurve(const std::string& name, const Vorlane::SharedPtr<Vorlane::Curve>& curve);

    // The whole file; empty, with the reason in `error`, when it cannot be written.
    std::string write(std::string& error) const;

    // The ranges version 2 codes positions and the other quantities against.
    Vorlane::CompressionRecord timeRecord() const;
    Vorlane::CompressionRecord valueRecord() const;

private:
    struct Entry {
        std::string name;
        Vorlane::SharedPtr<Vorlane::Curve> curve;
    };

    // The smallest record that holds range(curve) of every curve with keys.
    template <typename Range>
    Vorlane::CompressionRecord _fit(Range range) const;
    bool _writeVersion1(std::string& out, std::string& error) const;
    bool _writeVersion2(std::string& out, std::string& error) const;

    uint32_t mVersion;
    uint32_t mFlags;
    std::vector<Entry> mEntries;
};

// The collection kind of a curve (CurveManager::CurveKind).
uint32_t curveKindOf(const Vorlane::Curve& curve);

}  // namespace CurveTools
