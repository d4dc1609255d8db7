#include "Runtime/Export/WWW.h"

#include "Runtime/Export/WWWCurl.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <chrono>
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

constexpr double kFrameWaitStep = 0.001;

// Every download alive, in the order made, and a count of its changes. Main thread only:
// scripts make and drop downloads there, and releases from other threads are handed to it.
// The lock keeps the list whole should one be touched elsewhere all the same. Never freed:
// a download may outlive the statics at exit.
Mutex& AliveMutex() {
    static Mutex* mutex = new Mutex();
    return *mutex;
}

std::vector<WWW*>& Alive() {
    static std::vector<WWW*>* downloads = new std::vector<WWW*>();
    return *downloads;
}

unsigned gAliveChanges = 0;

double RealSeconds() {
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

WWW::WWW(bool cacheData, int version)
    : m_CacheData(cacheData), m_Version(version), m_ThreadPriority(kNormalPriority), m_BundleInstanceID(0),
      m_ReferenceCount(0), m_FrameWaitStart(-1.0), m_FrameWaitGivenUp(false) {
    AssertMsg(CurrentThreadIsMainThread(), "Downloads are made on the main thread");
    Mutex::AutoLock lock(AliveMutex());
    Alive().push_back(this);
    ++gAliveChanges;
}

WWW::~WWW() {
    AssertMsg(CurrentThreadIsMainThread(), "Downloads are destroyed on the main thread");
    Mutex::AutoLock lock(AliveMutex());
    Alive().erase(std::remove(Alive().begin(), Alive().end(), this), Alive().end());
    ++gAliveChanges;
}

// Asking a download may make or drop another (a cached one's inner download): the visit stops
// there, since the list moved under it, and the caller asks again.
template <class Visit>
bool WWW::VisitAlive(Visit visit) {
    AssertMsg(CurrentThreadIsMainThread(), "Downloads are asked on the main thread");
    AliveMutex().Lock();
    const unsigned changes = gAliveChanges;
    for (size_t i = 0; i < Alive().size(); ++i) {
        WWW* www = Alive()[i];
        // Asked outside the lock, which making or dropping another download takes.
        AliveMutex().Unlock();
        visit(*www);
        AliveMutex().Lock();
        if (gAliveChanges != changes) {
            AliveMutex().Unlock();
            return false;
        }
    }
    AliveMutex().Unlock();
    return true;
}

bool WWW::AreAllDone() {
    for (;;) {
        bool done = true;
        if (VisitAlive([&done](WWW& www) { done = (www.m_FrameWaitGivenUp || www.IsDone()) && done; })) {
            return done;
        }
    }
}

void WWW::WaitForAll(double limitSeconds, bool (*stop)()) {
    for (;;) {
        if (stop != nullptr && stop()) {
            return;
        }
        bool waiting = false;
        const bool settled = VisitAlive([&waiting, limitSeconds](WWW& www) {
            if (www.m_FrameWaitGivenUp || www.IsDone() || !www.AdvanceAlone()) {
                return;
            }
            const double now = RealSeconds();
            if (www.m_FrameWaitStart < 0.0) {
                www.m_FrameWaitStart = now;
            }
            if (now - www.m_FrameWaitStart > limitSeconds) {
                // Marked first: whoever hears the report may drop the download.
                www.m_FrameWaitGivenUp = true;
                ErrorString(FormatString("The download of %s is still running after %g s of real time; frames "
                                         "no longer wait for it",
                                         www.GetUrl().c_str(), limitSeconds));
                return;
            }
            waiting = true;
        });
        if (settled && !waiting) {
            return;
        }
        Thread::Sleep(kFrameWaitStep);
    }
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
