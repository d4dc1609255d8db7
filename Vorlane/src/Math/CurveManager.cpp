/*
 * Hands out curves by name, from the map of registered curves or by reading a file through the
 * file manager. getCurve() and loadCurveCollection() queue a request and start a read;
 * FileReadCallback passes the result to the matching handler, which answers the queue. Until then
 * a waiting target holds the shared default curve. A map entry's collectionIndex is a position in
 * mCollections, or -1 for a curve from its own file, and has to be kept in step when a collection
 * is removed.
 */
#include "Math/CurveManager.h"

#include "IO/XML.h"
#include "Math/CurveDataReader.h"
#include "Math/LinearCurve.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

#include "CurveCollectionReader.h"

namespace Vorlane {

CurveManager* CurveManager::sInstance = nullptr;

// Carries the requested name: the file manager reports the platform-tagged name it found.
class CurveManager::FileReadCallback : public Callback {
public:
    enum Kind { CURVE_FILE, COLLECTION_FILE };

    FileReadCallback(CurveManager* manager, const std::string& name, Kind kind)
        : mManager(manager), mName(name), mKind(kind) {}

    void invoke(void* parameters) override {
        auto* record = static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
        if (mKind == CURVE_FILE) {
            mManager->_curveFileRead(mName, *record);
        } else {
            mManager->_collectionFileRead(mName, *record);
        }
    }

private:
    // A plain pointer that does not keep the manager alive; it has to exist until the read reports
    // back.
    CurveManager* mManager;
    std::string mName;
    Kind mKind;
};

CurveManager* CurveManager::getManager() {
    if (!sInstance) {
        sInstance = new CurveManager();
    }
    return sInstance;
}

CurveManager::CurveManager() : mDefaultCurve(new LinearCurve()) {}

CurveManager::~CurveManager() {
    // Lets the next getManager() build a new manager instead of returning a deleted one.
    if (sInstance == this) {
        sInstance = nullptr;
    }
}

const CurveManager::CurveMapEntry* CurveManager::findCurve(const std::string& name) const {
    std::map<std::string, CurveMapEntry>::const_iterator found = mCurveMap.find(name);
    return found == mCurveMap.end() ? nullptr : &found->second;
}

// A registered curve is delivered, and its callback run, before this returns. Otherwise the target
// pointer is stored and written to later, so it has to stay valid until the request is served or
// cancelCurveRequests() is called for it.
void CurveManager::getCurve(SharedPtr<Curve>* target, const std::string& name, CallbackPtr callback) {
    VORLANE_ASSERT(target);
    std::map<std::string, CurveMapEntry>::iterator found = mCurveMap.find(name);
    if (found != mCurveMap.end()) {
        *target = found->second.curve;
        if (callback) {
            CurveLoadedCallbackParameters parameters{name, found->second.curve};
            callback->invoke(&parameters);
        }
        return;
    }
    // Taken before the insert below, which would make the count non-zero every time. A second
    // request for a name joins the read already started for the first.
    bool alreadyWaiting = mWaitingCurveRequests.count(name) > 0;
    mWaitingCurveRequests.insert(std::make_pair(name, PtrCurvePtrCallback{target, callback}));
    *target = mDefaultCurve;
    if (alreadyWaiting) {
        return;
    }
    // The request is queued by now, so the handler finds it even if the file manager calls back
    // before readFile() returns.
    CallbackPtr handler(new FileReadCallback(this, name, FileReadCallback::CURVE_FILE));
    FileManager::getInstancePtr()->readFile(name, handler, PropertyList(), FileManager::PP_TAGGED);
}

// Drops the target's requests under every name, callbacks included. A read already started goes
// on; if no request for its name is left when it ends, the curve from the file is not registered.
void CurveManager::cancelCurveRequests(SharedPtr<Curve>* target) {
    for (auto it = mWaitingCurveRequests.begin(); it != mWaitingCurveRequests.end();) {
        if (it->second.target == target) {
            it = mWaitingCurveRequests.erase(it);
        } else {
            ++it;
        }
    }
}

void CurveManager::_curveFileRead(const std::string& name, FileManager::ReadFileCallbackParameters& parameters) {
    // A missing file leaves the requests waiting on the default curve.
    if (!parameters.buffer) {
        return;
    }
    SharedPtr<Curve> curve;
    int32_t collectionIndex = -1;
    // A collection loaded while the read was running may have registered this name; its curve is
    // then used and the file is not parsed.
    if (const CurveMapEntry* registered = findCurve(name)) {
        curve = registered->curve;
        collectionIndex = registered->collectionIndex;
    } else {
        _xmlDoc* doc = nullptr;
        _xmlNode* root = XML::loadReadFile(parameters.path, parameters.buffer, parameters.length, doc);
        curve = SharedPtr<Curve>(Curve::loadFromXml(root));
        XML::cleanupDoc(doc);
    }
    // The handler frees the buffer, so it clears the pointer in the caller's struct as well. This
    // has to come after the XML parse, which reads from it.
    delete[] parameters.buffer;
    parameters.buffer = nullptr;
    if (!curve) {
        Logger::printf("Vorlane", Logger::ERROR,
                       "ERROR: curve file [%s] holds no curve; its requests keep the default curve\n", name.c_str());
        return;
    }
    _serveWaitingRequests(name, curve, collectionIndex);
}

void CurveManager::_serveWaitingRequests(const std::string& name, const SharedPtr<Curve>& curve,
                                         int32_t collectionIndex) {
    // One request at a time: a callback may make, cancel or serve other requests.
    for (;;) {
        auto request = mWaitingCurveRequests.lower_bound(name);
        if (request == mWaitingCurveRequests.end() || request->first != name) {
            return;
        }
        // Copied and erased before the callback runs, so a callback that changes the queue cannot
        // invalidate the request in hand.
        PtrCurvePtrCallback waiting = request->second;
        mWaitingCurveRequests.erase(request);
        // An entry already under the name is kept, such as the one _loadCollection() has just put
        // there.
        if (mCurveMap.find(name) == mCurveMap.end()) {
            mCurveMap[name] = CurveMapEntry{curve, collectionIndex};
        }
        *waiting.target = curve;
        if (waiting.callback) {
            CurveLoadedCallbackParameters parameters{name, curve};
            waiting.callback->invoke(&parameters);
        }
    }
}

void CurveManager::loadCurveCollection(const std::string& path, CallbackPtr callback) {
    // Requests for one path share a single read. Once they have been answered, a further call
    // reads the file again.
    bool alreadyWaiting = mWaitingCollectionRequests.count(path) > 0;
    mWaitingCollectionRequests.insert(std::make_pair(path, callback));
    if (alreadyWaiting) {
        return;
    }
    CallbackPtr handler(new FileReadCallback(this, path, FileReadCallback::COLLECTION_FILE));
    FileManager::getInstancePtr()->readFile(path, handler, PropertyList(), FileManager::PP_TAGGED);
}

// Unlike a missing curve file, a missing or unreadable collection still answers its requests, with
// loaded set to false.
void CurveManager::_collectionFileRead(const std::string& path, FileManager::ReadFileCallbackParameters& parameters) {
    bool loaded = false;
    if (parameters.buffer) {
        loaded = _loadCollection(path, parameters.buffer, parameters.length);
        delete[] parameters.buffer;
        parameters.buffer = nullptr;
    } else {
        Logger::printf("Vorlane", Logger::WARN, "curve collection [%s] not found\n", path.c_str());
    }
    for (;;) {
        auto request = mWaitingCollectionRequests.lower_bound(path);
        if (request == mWaitingCollectionRequests.end() || request->first != path) {
            return;
        }
        CallbackPtr callback = request->second;
        mWaitingCollectionRequests.erase(request);
        if (callback) {
            CurveCollectionLoadedCallbackParameters result{path, loaded};
            callback->invoke(&result);
        }
    }
}

bool CurveManager::_loadCollection(const std::string& path, const char* buffer, uint32_t length) {
    CurveDataReader reader(buffer, length);
    uint32_t magic = reader.readU32();
    // Checked before anything is stored, so a file with another magic leaves no entry in
    // mCollections.
    if (reader.failed() || (magic != COLLECTION_MAGIC_VERSION_1 && magic != COLLECTION_MAGIC_VERSION_2)) {
        Logger::printf("Vorlane", Logger::ERROR, "ERROR: [%s] is not a curve collection\n", path.c_str());
        return false;
    }
    // The entry goes in before parsing and stays, with loaded false, if parsing fails. It then
    // still takes up a position, but unloadCurveCollection() passes over it.
    mCollections.push_back(CurveCollection{path, false});
    int32_t index = static_cast<int32_t>(mCollections.size()) - 1;
    // Parsing into a local vector leaves mCurveMap untouched when the file fails halfway.
    std::vector<CurveCollectionReader::Entry> curves;
    bool parsed = magic == COLLECTION_MAGIC_VERSION_2 ? CurveCollectionReader::readVersion2(reader, curves)
                                                      : CurveCollectionReader::readVersion1(reader, curves);
    if (!parsed) {
        Logger::printf("Vorlane", Logger::ERROR, "ERROR: curve collection [%s] is not loaded: %s\n", path.c_str(),
                       reader.failure().c_str());
        return false;
    }
    for (const CurveCollectionReader::Entry& entry : curves) {
        // Replaces any curve registered under the same name; targets that hold the old one keep it
        // through their SharedPtr.
        mCurveMap[entry.name] = CurveMapEntry{entry.curve, index};
    }
    mCollections[index].loaded = true;
    // Requests still waiting for a name (its XML file was missing) take the collection's curve.
    for (const CurveCollectionReader::Entry& entry : curves) {
        _serveWaitingRequests(entry.name, entry.curve, index);
    }
    return true;
}

void CurveManager::unloadCurveCollection(const std::string& path) {
    size_t index = 0;
    // Finds the first loaded entry with this path; if there is none, nothing changes.
    while (index < mCollections.size() && !(mCollections[index].loaded && mCollections[index].path == path)) {
        ++index;
    }
    if (index == mCollections.size()) {
        return;
    }
    int32_t removed = static_cast<int32_t>(index);
    for (auto it = mCurveMap.begin(); it != mCurveMap.end();) {
        if (it->second.collectionIndex == removed) {
            it = mCurveMap.erase(it);
            continue;
        }
        // Later positions move down by one to match the erase() after the loop. With collections
        // 0, 1 and 2, removing 1 erases the curves marked 1 and turns 2 into 1, while curves
        // marked 0 or -1 stay as they are.
        if (it->second.collectionIndex > removed) {
            --it->second.collectionIndex;
        }
        ++it;
    }
    mCollections.erase(mCollections.begin() + removed);
}

// A use count of 1 means the map holds the last reference. Once an entry is gone, getCurve() for
// its name starts a file read, even if the curve came from a collection.
void CurveManager::optimize() {
    for (auto it = mCurveMap.begin(); it != mCurveMap.end();) {
        if (it->second.curve.use_count() <= 1) {
            it = mCurveMap.erase(it);
        } else {
            ++it;
        }
    }
}

void CurveManager::printMappedCurves() const {
    for (const auto& entry : mCurveMap) {
        Logger::printf("Vorlane", Logger::INFO, "Curve Name: [%s]\n", entry.first.c_str());
    }
}

}  // namespace Vorlane
