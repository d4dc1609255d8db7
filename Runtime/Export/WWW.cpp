#include "Runtime/Export/WWW.h"

#include "Runtime/Export/WWWCurl.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

bool IsBundleLive(int instanceID) {
    // A bundle object not read from its file yet still counts.
    Object* object = instanceID != 0 ? PPtr<Object>(instanceID).Resolve() : nullptr;
    return object != nullptr && object->GetClassID() == AssetBundle::GetClassIDStatic();
}

WWW* WWW::Create(const char* url, const void* postData, int postLength, const Headers& headers, bool cacheData,
                 int version) {
    return new WWWCurl(url, postData, postLength, headers, cacheData, version);
}

WWW::WWW(bool cacheData, int version)
    : m_CacheData(cacheData), m_Version(version), m_ThreadPriority(kNormalPriority), m_BundleInstanceID(0),
      m_ReferenceCount(0) {}

WWW::~WWW() {}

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
