/*
 * Exposes downloads, the download cache and a log writer to managed scripts as native functions
 * bound by name. A script's WWW object holds a native pointer right behind its object header:
 * WWW_ctor and WWW_InitWWW fill it through Store, which takes a reference, and WWW_DestroyWWW
 * hands that reference to a main-thread release. The other WWW functions that take the object
 * reach the download through Self, and those handing out bytes, size, textures or audio first ask
 * RefusesData. Most Caching functions forward to the one caching manager. Two parallel tables at
 * the end pair each managed name with its function.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/Export/WWWCached.h"
#include "Runtime/Graphics/ImageFiles.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/DownloadCache.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MainThreadReleases.h"

#include <cstring>

namespace {

const int kAccessAllowed = 1;
const char kCachedDataMessage[] = "WWWCached data can only be accessed using the assetBundle property!";

// Yields the object's first field, which starts directly after the MonoObject header. The result
// is a reference, so Store can write the field and WWW_DestroyWWW can pass on its address. A null
// object must be ruled out by the caller.
WWW*& WWWField(MonoObject* self) {
    return *reinterpret_cast<WWW**>(reinterpret_cast<char*>(self) + sizeof(MonoObject));
}

// A null object and an empty field end in the same exception. The dereference at the end relies on
// RaiseNullException not returning.
WWW& Self(MonoObject* self) {
    WWW* www = self != nullptr ? WWWField(self) : nullptr;
    if (www == nullptr) {
        RaiseNullException("WWW class has already been disposed.");
    }
    return *www;
}

// The managed object owns one reference from here on; ReleaseWWW or CancelAndReleaseWWW gives it
// back. A null object raises before the field is touched.
void Store(MonoObject* self, WWW* www) {
    RaiseIfNullArgument(self);
    www->Retain();
    WWWField(self) = www;
}

// Cached downloads hand out nothing but their bundle.
bool RefusesData(WWW& www) {
    if (www.GetKind() != WWW::kCached) {
        return false;
    }
    // Logging does not stop the script, so a caller must return its own empty result (null or 0)
    // as soon as this function says true.
    ErrorString(kCachedDataMessage);
    return true;
}

// Tests for equality with the one granting value, so any other policy counts as a refusal.
bool AccessAllowed(WWW& www) { return www.GetAccessPolicy() == kAccessAllowed; }

void RaiseIfAccessDenied(WWW& www) {
    if (!AccessAllowed(www)) {
        RaiseSecurityException("No valid crossdomain policy available to allow access");
    }
}

// A name with ':' or either with a line break would add headers or end the request early.
bool IsSafeHeader(const std::string& name, const std::string& value) {
    // An empty value passes and so does a ':' inside a value: "X-Id" with "a:b" is accepted,
    // "X:Id" with "a" is not.
    return !name.empty() && name.find_first_of("\r\n:") == std::string::npos &&
           value.find_first_of("\r\n") == std::string::npos;
}

// Reads a flat array laid out as name, value, name, value. A null array gives an empty header set.
WWW::Headers HeadersFromPairs(MonoArray* pairs) {
    std::vector<std::string> texts;
    if (pairs != nullptr) {
        ManagedStringArrayToVector(pairs, texts);
    }
    WWW::Headers headers;
    // Written as i + 1 < size because size - 1 would wrap around for an empty list. Five texts
    // give the pairs 0-1 and 2-3; the fifth has no value and is dropped.
    for (size_t i = 0; i + 1 < texts.size(); i += 2) {
        if (!IsSafeHeader(texts[i], texts[i + 1])) {
            ErrorString("WWW header \"" + texts[i] + "\" is not sent: header names and values may not hold line breaks, nor names ':'");
            // A bad pair costs only itself; the pairs after it are still taken.
            continue;
        }
        // A repeated name keeps the value that comes last.
        headers[texts[i]] = texts[i + 1];
    }
    return headers;
}

// Creates the cached kind, whose data getters refuse to answer; WWW_InitWWW goes through
// WWW::Create instead.
void WWW_ctor(MonoObject* self, MonoString* url, int version) {
    Store(self, new WWWCached(ManagedStringToStdString(url).c_str(), version));
}

void WWW_InitWWW(MonoObject* self, MonoString* url, MonoArray* postData, MonoArray* headerPairs) {
    WWW::Headers headers = HeadersFromPairs(headerPairs);
    const void* post = postData != nullptr ? mono_array_addr_with_size(postData, 1, 0) : nullptr;
    // Length -1 marks a request without post data. An empty array differs from that: it gives
    // length 0 and an address that is not null.
    int postLength = postData != nullptr ? ManagedArrayLength(postData) : -1;
    Store(self, WWW::Create(ManagedStringToStdString(url).c_str(), post, postLength, headers, false, 0));
}

void ReleaseWWW(void* www) { static_cast<WWW*>(www)->Release(); }
void CancelAndReleaseWWW(void* object) {
    WWW* www = static_cast<WWW*>(object);
    // Cancel has to come first, since Release may drop the last reference and end the object.
    www->Cancel();
    www->Release();
}

// Does not go through Self, so a null object is ignored instead of raising. The cancel flag only
// picks the callback that later runs.
void WWW_DestroyWWW(MonoObject* self, MonoBoolean cancel) {
    if (self == nullptr) {
        return;
    }
    ReleaseOnMainThread(cancel ? CancelAndReleaseWWW : ReleaseWWW, reinterpret_cast<void**>(&WWWField(self)));
}

// Headers, error, URL and progress do not pass RefusesData, so they answer for cached downloads
// too.
MonoString* WWW_get_responseHeadersString(MonoObject* self) { return NewManagedString(Self(self).GetResponseHeaders()); }

// Three gates in a fixed order: a cached download logs and gives null, a denied one raises, and
// one without ready data gives an empty array. As the policy comes before readiness, a denied
// download raises even when there is nothing to copy yet.
MonoArray* WWW_get_bytes(MonoObject* self) {
    WWW& www = Self(self);
    if (RefusesData(www)) {
        return nullptr;
    }
    RaiseIfAccessDenied(www);
    MonoClass* byteClass = mono_get_byte_class();
    if (!www.IsReadyForDataAccess()) {
        return NewManagedArray(byteClass, 0);
    }
    size_t size = www.GetSize();
    MonoArray* bytes = NewManagedArray(byteClass, static_cast<int>(size));
    // memcpy must not be given a null pointer, not even for zero bytes.
    if (size > 0 && www.GetData() != nullptr) {
        std::memcpy(mono_array_addr_with_size(bytes, 1, 0), www.GetData(), size);
    }
    return bytes;
}

int WWW_get_size(MonoObject* self) {
    WWW& www = Self(self);
    if (RefusesData(www)) {
        return 0;
    }
    // A script cannot tell the reasons for 0 apart: refused, not ready and empty all look the
    // same.
    return www.IsReadyForDataAccess() ? static_cast<int>(www.GetSize()) : 0;
}

MonoString* WWW_get_error(MonoObject* self) {
    std::string error = Self(self).GetError();
    // No error reaches the script as null rather than as an empty string.
    return error.empty() ? nullptr : NewManagedString(error);
}

// Without granted access the image is still decoded, but the texture is then marked unreadable.
// That is milder than WWW_get_bytes, which raises.
void DecodeInto(WWW& www, Texture2D& texture, bool compress, bool makeNoLongerReadable) {
    DecodeImageIntoTexture(texture, www.GetData(), www.GetSize(), compress, makeNoLongerReadable);
    if (!AccessAllowed(www)) {
        texture.SetIsReadable(false);
    }
}

MonoObject* WWW_GetTexture(MonoObject* self, MonoBoolean markNonReadable) {
    WWW& www = Self(self);
    if (RefusesData(www)) {
        return nullptr;
    }
    Texture2D* texture = CreateTexture2D();
    if (www.IsReadyForDataAccess()) {
        DecodeInto(www, *texture, false, ManagedBool(markNonReadable));
    } else {
        // A download that is not ready still yields a texture object, decoded from no data, so the
        // script does not get null here.
        DecodeImageIntoTexture(*texture, nullptr, 0, false, ManagedBool(markNonReadable));
    }
    return GetScriptingObject(texture);
}

void WWW_LoadImageIntoTexture(MonoObject* self, MonoObject* textureWrapper) {
    WWW& www = Self(self);
    if (RefusesData(www)) {
        return;
    }
    // Resolved ahead of the readiness check, so a wrapper without its texture raises even while
    // the download is still running.
    Texture2D& texture = ScriptingObjectToNativeOrRaise<Texture2D>(textureWrapper);
    if (!www.IsReadyForDataAccess()) {
        return;
    }
    int format = texture.GetTextureFormat();
    // The existing texture's format decides: 10, 11 and 12 ask for a compressed result, 9 and 13
    // do not.
    DecodeInto(www, texture, format >= 10 && format <= 12, false);
}

MonoObject* WWW_GetAudioClip(MonoObject* self, MonoBoolean threeD, MonoBoolean stream, int audioType) {
    WWW& www = Self(self);
    if (RefusesData(www)) {
        return nullptr;
    }
    AudioClip* clip = CreateObjectAtRuntime<AudioClip>(0);
    clip->Set3D(threeD != 0);
    if (!clip->InitFromDownload(&www, stream != 0, audioType)) {
        // A clip that could not be set up has no wrapper to return, so it is destroyed here
        // instead of being left behind.
        DestroyObjectImmediate(clip);
        return nullptr;
    }
    return GetScriptingObject(clip);
}

MonoObject* WWW_get_oggVorbis(MonoObject* self) {
    WWW& www = Self(self);
    if (RefusesData(www)) {
        return nullptr;
    }
    if (!www.IsDone()) {
        return nullptr;
    }
    const std::string url = www.GetUrl();
    const size_t query = url.find_first_of("?#");
    // The query goes before the last slash is looked up, because it may hold slashes itself:
    // "music/song.ogg?from=a/b" becomes "music/song.ogg" and the clip is named "song.ogg". With
    // neither '?' nor '#', substr(0, npos) keeps the whole URL.
    const std::string path = url.substr(0, query);
    const size_t slash = path.rfind('/');
    AudioClip* clip = CreateObjectAtRuntime<AudioClip>(0);
    clip->SetName((slash == std::string::npos ? path : path.substr(slash + 1)).c_str());
    KeepAcrossLevelLoadsIfPlaying(clip);
    // The size is forced to 0 when there is no data, so a null pointer is not paired with a
    // positive length.
    const int size = www.GetData() != nullptr ? static_cast<int>(www.GetSize()) : 0;
    if (!clip->InitFromData(www.GetData(), size, true, false, AudioClip::kCompressedInMemory, true,
                            FMOD_SOUND_TYPE_OGGVORBIS, FMOD_SOUND_FORMAT_PCM16)) {
        DestroyObjectImmediate(clip);
        return nullptr;
    }
    return GetScriptingObject(clip);
}

MonoBoolean WWW_get_isDone(MonoObject* self) { return Self(self).IsDone(); }

// Blocks the calling thread until the download ends. No managed object owns this download, so the
// function retains it and must release it on both ways out.
MonoString* WWW_GetURL(MonoString* url) {
    WWW* www = WWW::Create(ManagedStringToStdString(url).c_str(), nullptr, -1, WWW::Headers(), false, 0);
    www->Retain();
    www->WaitUntilDone();
    MonoString* result = nullptr;
    if (!AccessAllowed(*www)) {
        // Released before raising, because the code after a raise is not reached.
        www->Release();
        RaiseSecurityException("No valid crossdomain policy available to allow access");
    }
    if (www->IsReadyForDataAccess() && www->GetData() != nullptr) {
        result = NewManagedStringFromBytes(reinterpret_cast<const char*>(www->GetData()), static_cast<int>(www->GetSize()));
    } else {
        // A download that failed or brought no data reads as an empty string, not as null or an
        // exception.
        result = NewManagedString("");
    }
    www->Release();
    return result;
}

float WWW_get_progress(MonoObject* self) { return Self(self).GetProgress(); }
float WWW_get_uploadProgress(MonoObject* self) { return Self(self).GetUploadProgress(); }

void WWW_LoadOrvexWeb(MonoObject* self) {
    WWW& www = Self(self);
    // The policy is checked only once the download has finished without an error. In the other
    // cases the call just logs, and nothing is loaded here.
    if (www.GetError().empty() && www.IsDone()) {
        RaiseIfAccessDenied(www);
    }
    LogString("Requested loading orvex web file " + www.GetUrl() + ". This will only be loaded in the web player.");
}

MonoString* WWW_get_url(MonoObject* self) { return NewManagedString(Self(self).GetUrl()); }
MonoObject* WWW_get_assetBundle(MonoObject* self) {
    // The way to a cached download's content: no RefusesData and no policy check stands in front
    // of it.
    return ScriptingWrapperForInstanceID(Self(self).GetAssetBundle(), false);
}
int WWW_get_threadPriority(MonoObject* self) { return Self(self).GetThreadPriority(); }
void WWW_set_threadPriority(MonoObject* self, int priority) {
    Self(self).SetThreadPriority(static_cast<ThreadPriority>(priority));
}

CachingManager& Caching() { return GetCachingManager(); }

MonoBoolean Caching_CleanCache() { return Caching().CleanCache(); }
MonoBoolean Caching_CleanNamedCache(MonoString* name) { return Caching().CleanNamedCache(ManagedStringToStdString(name)); }
MonoBoolean Caching_DeleteFromCache(MonoString*) { return false; }
int Caching_GetVersionFromCache(MonoString*) { return -1; }
MonoBoolean Caching_IsVersionCached(MonoString* url, int version) {
    return Caching().IsVersionCached(ManagedStringToStdString(url), version);
}
MonoBoolean Caching_MarkAsUsed(MonoString* url, int version) {
    return Caching().MarkAsUsed(ManagedStringToStdString(url), version);
}

// The managed CacheIndex: the cache's name, then its bytes used and its expiration time.
struct CacheIndexRecord {
    // The array elements are filled by raw copy, so the order and sizes of these fields must match
    // the managed struct exactly.
    MonoString* name;
    int bytesUsed;
    int expires;
};

MonoArray* Caching_get_index() {
    MonoClass* klass = GetScriptingManager().GetCommonClasses().cacheIndex;
    const auto& caches = Caching().GetIndex();
    MonoArray* array = NewManagedArray(klass, static_cast<int>(caches.size()));
    for (size_t i = 0; i < caches.size(); ++i) {
        CacheIndexRecord record = {NewManagedString(caches[i]->GetName()),
                                   static_cast<int>(caches[i]->GetBytesUsed()),
                                   static_cast<int>(caches[i]->GetExpirationTime())};
        // The record holds a managed reference, so it is copied with a write barrier; a plain
        // memcpy would hide the new reference from the garbage collector.
        mono_gc_wbarrier_value_copy(mono_array_addr_with_size(array, sizeof(CacheIndexRecord), i), &record, 1, klass);
    }
    return array;
}

long long Caching_get_spaceFree() { return static_cast<long long>(Caching().GetSpaceFree()); }
long long Caching_get_maximumAvailableDiskSpace() { return static_cast<long long>(Caching().GetMaximumDiskSpace()); }
void Caching_set_maximumAvailableDiskSpace(long long bytes) {
    // Negative sizes become 0. Cast directly, -1 would turn into the largest 64-bit value and so
    // into a practically unlimited cache.
    Caching().SetMaximumDiskSpace(bytes > 0 ? static_cast<uint64_t>(bytes) : 0);
}
// Gives the same number as spaceUsed, just as spaceAvailable gives the same as spaceFree.
long long Caching_get_spaceOccupied() { return static_cast<long long>(Caching().GetSpaceUsed()); }
long long Caching_get_spaceAvailable() { return static_cast<long long>(Caching().GetSpaceFree()); }
long long Caching_get_spaceUsed() { return static_cast<long long>(Caching().GetSpaceUsed()); }
int Caching_get_expirationDelay() { return static_cast<int>(Caching().GetExpirationDelay()); }
void Caching_set_expirationDelay(int seconds) { Caching().SetExpirationDelay(static_cast<uint32_t>(seconds)); }
MonoBoolean Caching_get_enabled() { return Caching().GetEnabled(); }
void Caching_set_enabled(MonoBoolean enabled) { Caching().SetEnabled(ManagedBool(enabled)); }
MonoBoolean Caching_get_ready() { return Caching().IsReady(); }

void OrvexLogWriter_WriteStringToOrvexLog(MonoString* text) {
    if (text != nullptr) {
        // The text is passed as an argument to "%s", so a percent sign in it is printed and not
        // read as a format.
        ConsolePrintf("%s", ManagedStringToStdString(text).c_str());
    }
}

// Entry i here belongs to entry i of kFunctions: entry 0 is DestroyWWW in both, entry 19 the
// constructor. Insert, move or remove in both tables together, or scripts will call the wrong
// function. The closing null has no partner there.
const char* const kNames[] = {
    "OrvexEngine.WWW::DestroyWWW",
    "OrvexEngine.WWW::InitWWW",
    "OrvexEngine.WWW::get_responseHeadersString",
    "OrvexEngine.WWW::get_bytes",
    "OrvexEngine.WWW::get_size",
    "OrvexEngine.WWW::get_error",
    "OrvexEngine.WWW::GetTexture",
    "OrvexEngine.WWW::GetAudioClip",
    "OrvexEngine.WWW::LoadImageIntoTexture",
    "OrvexEngine.WWW::get_isDone",
    "OrvexEngine.WWW::GetURL",
    "OrvexEngine.WWW::get_progress",
    "OrvexEngine.WWW::get_uploadProgress",
    "OrvexEngine.WWW::LoadOrvexWeb",
    "OrvexEngine.WWW::get_oggVorbis",
    "OrvexEngine.WWW::get_url",
    "OrvexEngine.WWW::get_assetBundle",
    "OrvexEngine.WWW::get_threadPriority",
    "OrvexEngine.WWW::set_threadPriority",
    "OrvexEngine.WWW::.ctor",
    "OrvexEngine.Caching::CleanCache",
    "OrvexEngine.Caching::CleanNamedCache",
    "OrvexEngine.Caching::DeleteFromCache",
    "OrvexEngine.Caching::GetVersionFromCache",
    "OrvexEngine.Caching::IsVersionCached",
    "OrvexEngine.Caching::MarkAsUsed",
    "OrvexEngine.Caching::get_index",
    "OrvexEngine.Caching::get_spaceFree",
    "OrvexEngine.Caching::get_maximumAvailableDiskSpace",
    "OrvexEngine.Caching::set_maximumAvailableDiskSpace",
    "OrvexEngine.Caching::get_spaceOccupied",
    "OrvexEngine.Caching::get_spaceAvailable",
    "OrvexEngine.Caching::get_spaceUsed",
    "OrvexEngine.Caching::get_expirationDelay",
    "OrvexEngine.Caching::set_expirationDelay",
    "OrvexEngine.Caching::get_enabled",
    "OrvexEngine.Caching::set_enabled",
    "OrvexEngine.Caching::get_ready",
    "OrvexEngine.OrvexLogWriter::WriteStringToOrvexLog",
    nullptr,
};

// The functions are stored as untyped pointers, so the compiler does not notice when an entry's
// signature differs from its managed declaration.
const void* const kFunctions[] = {
    ORVEX_BINDING(WWW_DestroyWWW),
    ORVEX_BINDING(WWW_InitWWW),
    ORVEX_BINDING(WWW_get_responseHeadersString),
    ORVEX_BINDING(WWW_get_bytes),
    ORVEX_BINDING(WWW_get_size),
    ORVEX_BINDING(WWW_get_error),
    ORVEX_BINDING(WWW_GetTexture),
    ORVEX_BINDING(WWW_GetAudioClip),
    ORVEX_BINDING(WWW_LoadImageIntoTexture),
    ORVEX_BINDING(WWW_get_isDone),
    ORVEX_BINDING(WWW_GetURL),
    ORVEX_BINDING(WWW_get_progress),
    ORVEX_BINDING(WWW_get_uploadProgress),
    ORVEX_BINDING(WWW_LoadOrvexWeb),
    ORVEX_BINDING(WWW_get_oggVorbis),
    ORVEX_BINDING(WWW_get_url),
    ORVEX_BINDING(WWW_get_assetBundle),
    ORVEX_BINDING(WWW_get_threadPriority),
    ORVEX_BINDING(WWW_set_threadPriority),
    ORVEX_BINDING(WWW_ctor),
    ORVEX_BINDING(Caching_CleanCache),
    ORVEX_BINDING(Caching_CleanNamedCache),
    ORVEX_BINDING(Caching_DeleteFromCache),
    ORVEX_BINDING(Caching_GetVersionFromCache),
    ORVEX_BINDING(Caching_IsVersionCached),
    ORVEX_BINDING(Caching_MarkAsUsed),
    ORVEX_BINDING(Caching_get_index),
    ORVEX_BINDING(Caching_get_spaceFree),
    ORVEX_BINDING(Caching_get_maximumAvailableDiskSpace),
    ORVEX_BINDING(Caching_set_maximumAvailableDiskSpace),
    ORVEX_BINDING(Caching_get_spaceOccupied),
    ORVEX_BINDING(Caching_get_spaceAvailable),
    ORVEX_BINDING(Caching_get_spaceUsed),
    ORVEX_BINDING(Caching_get_expirationDelay),
    ORVEX_BINDING(Caching_set_expirationDelay),
    ORVEX_BINDING(Caching_get_enabled),
    ORVEX_BINDING(Caching_set_enabled),
    ORVEX_BINDING(Caching_get_ready),
    ORVEX_BINDING(OrvexLogWriter_WriteStringToOrvexLog),
};

}  // namespace

ORVEX_BINDING_UNIT(UtilsBindings, "Utils", kNames, kFunctions)
