// curve_collection_writer <manifest> <content folder> <output file>
// Builds the binary curve collection that a manifest describes from the XML curve files in
// the content folder. Exits with 1, writing nothing, when a curve cannot be made.

#include "CurveTools/CurveCollectionWriter.h"
#include "CurveTools/CurveManifest.h"

#include "Utilities/Logger.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

// An empty file still returns true: copying its empty buffer only sets a fail flag on contents,
// and the manifest parser then refuses the text.
bool readText(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    return true;
}

// Makes the folders above the last slash: for out/curves/a.bin first out, then out/curves. The
// results of mkdir are ignored because a folder may exist already; a real failure shows when the
// output file does not open.
void makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0755);
    }
}

int fail(const std::string& message) {
    std::fprintf(stderr, "curve_collection_writer: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return fail("usage: curve_collection_writer <manifest> <content folder> <output file>");
    }
    const std::string manifestPath = argv[1];
    const std::string contentFolder = argv[2];
    const std::string outputPath = argv[3];
    Vorlane::Logger::logToStandardError(Vorlane::Logger::WARN);

    std::string text;
    if (!readText(manifestPath, text)) {
        return fail("cannot read " + manifestPath);
    }
    CurveTools::CurveManifest manifest;
    std::string error;
    if (!CurveTools::CurveManifest::parse(text, manifest, error)) {
        return fail(manifestPath + ": " + error);
    }

    CurveTools::CurveCollectionWriter writer(manifest.version, manifest.flags);
    for (const std::string& name : manifest.curveNames) {
        // The manifest's names start with a slash, so plain joining gives content/Curves/a.xml for
        // the folder content.
        Vorlane::SharedPtr<Vorlane::Curve> curve(Vorlane::Curve::loadFromXml(contentFolder + name));
        if (!curve) {
            return fail(contentFolder + name + " holds no curve");
        }
        writer.addCurve(name, curve);
    }
    std::string collection = writer.write(error);
    if (collection.empty()) {
        return fail(manifestPath + ": " + error);
    }

    // The disk is touched only now that the whole collection is in memory, so a bad curve leaves
    // no folder or file behind.
    makeFolders(outputPath);
    std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
    out.write(collection.data(), static_cast<std::streamsize>(collection.size()));
    out.close();
    // Closing first flushes the buffered bytes, so this one test covers a failed open, write or
    // flush.
    if (!out) {
        std::remove(outputPath.c_str());
        return fail("cannot write " + outputPath);
    }
    return 0;
}
