#pragma once

#include "Containers/SharedPtr.h"
#include "Math/Curve.h"
#include "Math/CurveDataReader.h"

#include <string>
#include <vector>

namespace Vorlane {

// Parses the curve entries of a binary curve collection after its magic. Nothing is kept
// from a file that does not parse whole: a count, name or body that does not fit, a kind
// outside 0-3, an unusable selector or flags, or bytes left after the last curve.
class CurveCollectionReader {
public:
    struct Entry {
        std::string name;
        SharedPtr<Curve> curve;
    };

    // The reader stands after the magic. False with the reader failed and its reason set.
    static bool readVersion1(CurveDataReader& reader, std::vector<Entry>& curves);
    static bool readVersion2(CurveDataReader& reader, std::vector<Entry>& curves);

private:
    static bool _finish(CurveDataReader& reader, uint32_t count, std::vector<Entry>& curves);
};

}  // namespace Vorlane
