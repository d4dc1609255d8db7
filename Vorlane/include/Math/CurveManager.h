#pragma once

#include "Containers/SharedPtr.h"
#include "IO/FileManager.h"
#include "Math/Curve.h"
#include "Utilities/Callback.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vorlane {

// The process-wide registry of curves by name: the path of a curve's XML file. A name not
// yet registered is read as an XML curve file through the file manager; a binary curve
// collection registers all its curves at once under their stored names.
class CurveManager {
public:
    // Curve kinds as collections store them.
    enum CurveKind : uint32_t { CK_HERMITE = 0, CK_BEZIER = 1, CK_LINEAR = 2, CK_TWEENED_LINEAR = 3 };

    static const uint32_t COLLECTION_MAGIC_VERSION_1 = 0xC081EC54;
    static const uint32_t COLLECTION_MAGIC_VERSION_2 = 0xC081EC55;

    struct CurveMapEntry {
        SharedPtr<Curve> curve;
        // -1 for a curve read from its own XML file.
        int32_t collectionIndex;
    };

    struct CurveCollection {
        std::string path;
        // False until the whole file has been read.
        bool loaded;
    };

    struct PtrCurvePtrCallback {
        SharedPtr<Curve>* target;
        CallbackPtr callback;
    };

    // What a getCurve callback receives.
    struct CurveLoadedCallbackParameters {
        std::string name;
        SharedPtr<Curve> curve;
    };

    // What a loadCurveCollection callback receives.
    struct CurveCollectionLoadedCallbackParameters {
        std::string path;
        bool loaded;
    };

    static CurveManager* getManager();

    // The game never destroys the manager; tests do, and the next getManager() builds a fresh one.
    ~CurveManager();
    CurveManager(const CurveManager&) = delete;
    CurveManager& operator=(const CurveManager&) = delete;

    // Makes *target share the named curve and then tells the callback (which may be empty).
    // Until the curve is there, *target holds the default curve (value 0 everywhere) and the
    // request waits; it may be served inside this call.
    void getCurve(SharedPtr<Curve>* target, const std::string& name, CallbackPtr callback);
    // Forgets every waiting request of that target: a requester calls it before the target goes.
    void cancelCurveRequests(SharedPtr<Curve>* target);

    // Reads a collection file and tells the callback (which may be empty) whether it loaded.
    void loadCurveCollection(const std::string& path, CallbackPtr callback);
    // Forgets the curves of the first loaded collection of that path.
    void unloadCurveCollection(const std::string& path);
    // Forgets every curve that nobody else holds.
    void optimize();
    void printMappedCurves() const;

    const SharedPtr<Curve>& getDefaultCurve() const { return mDefaultCurve; }
    // Null when the name is not registered.
    const CurveMapEntry* findCurve(const std::string& name) const;
    const std::vector<CurveCollection>& getCurveCollections() const { return mCollections; }
    size_t getWaitingCurveRequestCount(const std::string& name) const { return mWaitingCurveRequests.count(name); }
    size_t getWaitingCurveRequestCount() const { return mWaitingCurveRequests.size(); }

private:
    class FileReadCallback;

    CurveManager();

    void _curveFileRead(const std::string& name, FileManager::ReadFileCallbackParameters& parameters);
    void _collectionFileRead(const std::string& path, FileManager::ReadFileCallbackParameters& parameters);
    // Parses and registers a collection; false leaves nothing registered.
    bool _loadCollection(const std::string& path, const char* buffer, uint32_t length);
    // Hands the curve to every waiting request of the name, first come first served.
    void _serveWaitingRequests(const std::string& name, const SharedPtr<Curve>& curve, int32_t collectionIndex);

    static CurveManager* sInstance;

    SharedPtr<Curve> mDefaultCurve;
    std::map<std::string, CurveMapEntry> mCurveMap;
    std::vector<CurveCollection> mCollections;
    std::multimap<std::string, PtrCurvePtrCallback> mWaitingCurveRequests;
    std::multimap<std::string, CallbackPtr> mWaitingCollectionRequests;
};

}  // namespace Vorlane
