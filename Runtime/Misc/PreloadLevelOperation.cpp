/*
 * Carries a level, a bundle's preload objects or an unused-asset collection through its loading
 * steps. On the loading thread the preload list is read, the level file's objects are filtered and
 * the chosen ones are read, leaving their instance ids in members. The main thread then takes
 * those ids in CompleteOnMainThread and makes the level live according to the loading mode. No
 * lock guards the members: the loading thread stands still while the main thread completes. A load
 * with no level path has nothing to make live and finishes on the loading thread.
 */
#include "Runtime/Misc/PreloadLevelOperation.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/ThreadedLoadProgress.h"
#include "Runtime/Utilities/AtomicOps.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

namespace {

constexpr int kLightmapSettingsClassID = 157;
// Objects read, before the main thread makes the level live.
constexpr float kLoadedLevelProgress = 0.9f;

const PreloadManagerServices& Services() { return PreloadManager::GetServices(); }

// A main-thread completion nobody installed: told once per entry, the step is skipped.
void ReportUninstalled(bool& reported, const char* entry) {
    // The flag is a static at the call site, so the message appears once per process for that
    // entry, not once per operation.
    if (!reported) {
        reported = true;
        ConsolePrintf("PreloadManagerServices::%s is not installed; the step is skipped\n", entry);
    }
}

void WaitForThreadedIntegration() {
    if (Services().waitForThreadedIntegration) {
        Services().waitForThreadedIntegration();
    }
}

void DropCursorTextures() {
    static bool reported = false;
    if (Services().dropCursorTextures) {
        Services().dropCursorTextures();
    } else {
        ReportUninstalled(reported, "dropCursorTextures");
    }
}

}  // namespace

// Bundle loads keep the index -1 and the two empty paths; the empty level path is what keeps them
// off the main thread.
PreloadLevelOperation::PreloadLevelOperation()
    : m_LevelIndex(-1), m_LoadingMode(kReplaceLevel), m_ForceBlockingWait(false) {}

void PreloadLevelOperation::MarkFinished() {
    // Progress goes first: a thread that sees the done flag set also sees progress 1.
    SetProgress(1.0f);
    SetDone();
}

void PreloadLevelOperation::ReadPreloadList() {
    // Without an asset path the list stays as it was, which keeps the slice LoadBundleAssetsAsync
    // put there.
    if (m_AssetPath.empty() || Services().instanceIDForFileObject == nullptr) {
        return;
    }
    InstanceID id = Services().instanceIDForFileObject(m_AssetPath, 1);
    Object* object = Object::LookupObjectByIdLocked(id);
    if (object == nullptr && Services().readObjectThreaded != nullptr) {
        object = Services().readObjectThreaded(id);
    }
    // The class is checked before the cast, because identifier 1 may belong to another kind of
    // object; the list is then left unchanged.
    if (object != nullptr && object->IsDerivedFrom(PreloadData::GetClassIDStatic())) {
        m_PreloadObjects = static_cast<PreloadData*>(object)->GetAssetIDs();
    }
}

// Replacing a level whose table holds a global manager, a level manager, a plain object and
// another level manager chooses three objects, with manager positions 0 and 2. Adding the same
// level chooses just the plain object, unless one of the managers has the lightmap class.
bool PreloadLevelOperation::ChooseLevelObjects(std::vector<int>& chosen, std::vector<size_t>& managerPositions) {
    std::vector<SerializedFileObject> objects;
    if (m_LevelPath.empty() || Services().listFileObjects == nullptr) {
        return true;
    }
    if (!Services().listFileObjects(m_LevelPath, objects)) {
        return false;
    }
    for (const SerializedFileObject& object : objects) {
        if (Object::IsClassDerivedFrom(object.classID, GlobalGameManager::GetClassIDStatic())) {
            continue;
        }
        if (Object::IsClassDerivedFrom(object.classID, LevelGameManager::GetClassIDStatic())) {
            // An added level keeps the current level's managers, all but its lightmaps.
            if (m_LoadingMode == kAddLevel && object.classID != kLightmapSettingsClassID) {
                continue;
            }
            // Taken before the push, so the size is the index this object is about to get.
            managerPositions.push_back(chosen.size());
        }
        chosen.push_back(object.localIdentifier);
    }
    return true;
}

void PreloadLevelOperation::ExecuteOnLoadingThread() {
    ReadPreloadList();
    std::vector<int> chosen;
    std::vector<size_t> managerPositions;
    if (!ChooseLevelObjects(chosen, managerPositions)) {
        // An empty scene in place of the running one would be a load that loaded nothing.
        m_Unreadable = true;
        // The done flag stays clear. Failure needs a level path, so the main thread still gets the
        // operation, reports the error and finishes it.
        SetProgress(kLoadedLevelProgress);
        return;
    }

    // With 30 chosen and 10 preload objects the total starts at 40; the read of the whole asset
    // file adds its own objects to it.
    ThreadedLoadProgress progress(ProgressTarget(), kLoadedLevelProgress,
                                  static_cast<float>(chosen.size() + m_PreloadObjects.size()));
    if (!m_PreloadObjects.empty() && Services().readObjectsOnThisThread) {
        Services().readObjectsOnThisThread(m_PreloadObjects, &progress);
    }
    if (m_LevelPath.empty()) {
        // Nobody completes this load on the main thread, so the wait has to come before the done
        // flag is set.
        WaitForThreadedIntegration();
        MarkFinished();
        FullMemoryBarrier();
        return;
    }
    if (Services().readFileObjectsOnThisThread) {
        if (!m_AssetPath.empty()) {
            Services().readFileObjectsOnThisThread(m_AssetPath, nullptr, nullptr, false, &progress);
        }
        WaitForThreadedIntegration();
        // One slot per chosen object: slot i receives the id of chosen[i], which lets the manager
        // positions index both lists. Positions 0 and 2 over ids 501, 502, 503 give managers 501
        // and 503.
        m_LevelInstanceIDs.assign(chosen.size(), 0);
        Services().readFileObjectsOnThisThread(m_LevelPath, &chosen, &m_LevelInstanceIDs, true, &progress);
    }
    m_LevelManagerIDs.clear();
    for (size_t position : managerPositions) {
        m_LevelManagerIDs.push_back(position < m_LevelInstanceIDs.size() ? m_LevelInstanceIDs[position] : 0);
    }
    SetProgress(kLoadedLevelProgress);
}

void PreloadLevelOperation::CompleteOnMainThread() {
    if (m_Unreadable) {
        ErrorString(FormatString("The level file '%s' could not be read (missing, damaged or cut short); the "
                                 "current level stays loaded.",
                                 m_LevelPath.c_str()));
        MarkFinished();
        return;
    }
    if (Services().uploadPendingTextures) {
        Services().uploadPendingTextures();
    }
    switch (m_LoadingMode) {
        case kAddLevel: {
            static bool reported = false;
            if (Services().completeAdditiveLevel) {
                Services().completeAdditiveLevel(m_LevelPath, m_LevelInstanceIDs);
            } else {
                ReportUninstalled(reported, "completeAdditiveLevel");
            }
            break;
        }
        case kReplaceLevel: {
            static bool reported = false;
            DropCursorTextures();
            if (Services().completeLevel) {
                Services().completeLevel(m_LevelIndex, m_LevelPath, m_LevelManagerIDs, m_LevelInstanceIDs);
            } else {
                ReportUninstalled(reported, "completeLevel");
            }
            break;
        }
        case kFirstLevel: {
            static bool reported = false;
            if (Services().completeMainData) {
                Services().completeMainData(m_LevelManagerIDs);
            } else {
                ReportUninstalled(reported, "completeMainData");
            }
            break;
        }
        // A mode without a case of its own, kBundleAssets among them, makes nothing live and is
        // just marked finished.
        default:
            break;
    }
    MarkFinished();
}

void UnloadUnusedAssetsOperation::CompleteOnMainThread() {
    static bool reported = false;
    // The drop has to precede the collection, which looks for what is still reached at that
    // moment.
    DropCursorTextures();
    if (Services().garbageCollectSharedAssets) {
        Services().garbageCollectSharedAssets(true);
    } else {
        ReportUninstalled(reported, "garbageCollectSharedAssets");
    }
    SetProgress(1.0f);
    SetDone();
}
