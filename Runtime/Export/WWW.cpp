#include "Runtime/Export/WWW.h"

#include "Runtime/Export/WWWCurl.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <vector>

bool IsBundleLive(int instanceID) {
    // A bundle object not read from its file yet still counts.
    Object* object = instanceID != 0 ? PPtr<Object>(instanceID).Resolve() : nullptr;
    return object != nullptr && object->GetClassID() == AssetBundle::GetClassIDStatic();
}

WWW* WWW::Create(const char* url, const void* postData, int postLength, const Headers& headers, bool cacheData,
                 int version) {
    return new WWWCurl(url, postData, postLength, headers, cacheData, version);
}

namespace {

// Every download alive. Never freed: a download may outlive the statics at exit.
Mutex& AliveMutex() {
    static Mutex* mutex = new Mutex();
    return *mutex;
}

std::vector<WWW*>& Alive() {
    static std::vector<WWW*>* downloads = new std::vector<WWW*>();
    return *downloads;
}

bool IsAlive(WWW* www) {
    Mutex::AutoLock lock(AliveMutex());
    return std::find(Alive().begin(), Alive().end(), www) != Alive().end();
}

}  // namespace

WWW::WWW(bool cacheData, int version)
    : m_CacheData(cacheData), m_Version(version), m_ThreadPriority(kNormalPriority), m_BundleInstanceID(0),
      m_ReferenceCount(0) {
    Mutex::AutoLock lock(AliveMutex());
    Alive().push_back(this);
}

WWW::~WWW() {
    Mutex::AutoLock lock(AliveMutex());
    Alive().erase(std::remove(Alive().begin(), Alive().end(), this), Alive().end());
}

bool WWW::AreAllDone() {
    // Asked outside the lock: a cached download's answer may start or drop an inner one.
    static std::vector<WWW*> asked;
    {
        Mutex::AutoLock lock(AliveMutex());
        asked = Alive();
    }
    bool done = true;
    for (WWW* www : asked) {
        // One asked before may have dropped another.
        if (IsAlive(www) && !www->IsDone()) {
            done = false;
        }
    }
    return done;
}

int WWW::Retain() {
    Mutex::AutoLock lock(m_ReferenceMutex);
    return ++m_ReferenceCount;
}

void WWW::Release() {
    bool destroy = false;
    {
        Mutex::AutoLock lock(m_ReferenceMutex);
        destroy = --m_ReferenceCount < 1;
    }
    if (destroy) {
        delete this;
    }
}

void WWW::ReportDownloadError(const std::string& error) {
    ErrorString(FormatString(
        "You are trying to load data from a www stream which had the following error when downloading.\n%s",
        error.c_str()));
}

int WWW::GetAssetBundle() {
    if (!IsReadyForDataAccess()) {
        return 0;
    }
    WaitUntilDone();
    if (IsBundleLive(m_BundleInstanceID)) {
        return m_BundleInstanceID;
    }
    OrvexWebStream* stream = GetWebStream();
    m_BundleInstanceID = AssetBundleLoader::ExtractFromWebStream(stream, GetUrl());
    return m_BundleInstanceID;
}
