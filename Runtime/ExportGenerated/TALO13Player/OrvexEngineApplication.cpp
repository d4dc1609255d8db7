/*
 * Answers the script calls that concern the running application: quitting, level loading, paths,
 * settings, versions, logging and user authorization. Most functions are thin: they convert
 * managed strings and booleans, ask a manager or platform service, and convert the answer back,
 * while several return fixed values for this player. Build and player settings may be absent, so
 * their readers test the pointer and fall back to zero, false or an empty string. Log messages
 * travel the other way, from native code into a managed callback, once SetLogCallbackDefined has
 * installed the forwarder. Two parallel tables at the end bind it all to managed names.
 */
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Graphics/Screenshot.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlatformServices.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/EngineVersion.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StandardFolders.h"
#include "Runtime/Utilities/UserAuthorizationManager.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Reported unchanged to scripts by get_platform.
const int kPlatform = 19;
// The text that get_orvexVersion returns; GetBuildOrvexVersion reads its number from the build
// settings instead, so changing this string does not alter it.
const char kEngineVersion[] = "3.5.5f2";
const int kFatalErrorMode = 0x8011;

// The pointer is tested before the reference getter is used; without build settings the count is
// 0.
int LevelCount() { return GetBuildSettingsPtr() != nullptr ? GetBuildSettings().GetLevelCount() : 0; }
// Valid indices run from 0 to count - 1: with 3 levels, 2 passes while 3 and -1 fail. Without
// build settings every index fails.
bool LevelInBuild(int level) { return level >= 0 && level < LevelCount(); }

void Application_Quit() { GetInputManager().QuitApplication(); }
void Application_CancelQuit() { GetInputManager().CancelQuit(); }
int Application_get_loadedLevel() { return GetLoadedLevelIndex(); }
MonoString* Application_get_loadedLevelName() {
    BuildSettings* settings = GetBuildSettingsPtr();
    // The name is looked up from the current level index on each call, and is empty when there are
    // no build settings.
    return NewManagedString(settings != nullptr ? settings->GetLevelName(GetLoadedLevelIndex()) : std::string());
}

MonoObject* Application_LoadLevelAsync(MonoString* name, int index, MonoBoolean additive,
                                       MonoBoolean mustCompleteNextFrame) {
    std::string levelPath;
    std::string sharedAssets;
    // Starts as the requested index and is handed to ResolveLevelToLoad with the two path strings;
    // the load below uses this value, not the raw index.
    int resolved = index;
    // Both name and index are passed, leaving the choice between them to the resolver. On failure
    // the script gets null instead of an operation, and nothing is queued.
    if (!ResolveLevelToLoad(ManagedStringToStdString(name), index, levelPath, sharedAssets, resolved)) {
        return nullptr;
    }
    // Any nonzero additive value adds the level to what is loaded; zero replaces it. The returned
    // operation is wrapped so that the script can follow the load.
    PreloadLevelOperation* operation =
        GetPreloadManager().LoadLevelAsync(levelPath, sharedAssets, resolved, additive ? kAddLevel : kReplaceLevel,
                                           ManagedBool(mustCompleteNextFrame));
    return NewScriptingAsyncOperation(operation);
}

// Reflects the preload manager as a whole, not one particular load operation.
MonoBoolean Application_get_isLoadingLevel() { return GetPreloadManager().IsBusy(); }
int Application_get_levelCount() { return LevelCount(); }
// The name is ignored, so the answer is complete for any string, whereas the index form below
// gives 0 for an index outside the build.
float Application_GetStreamProgressForLevelByName(MonoString*) { return 1.0f; }
float Application_GetStreamProgressForLevel(int level) { return LevelInBuild(level) ? 1.0f : 0.0f; }
int Application_get_streamedBytes() { return 0; }
MonoBoolean Application_CanStreamedLevelBeLoadedByName(MonoString* name) {
    const std::string levelName = ManagedStringToStdString(name);
    BuildSettings* settings = GetBuildSettingsPtr();
    // -1 is the not-found result, so the comparison is explicit: index 0 is a valid hit. A name
    // missing from the build, or a missing settings object, still gets a second chance through
    // IsLevelStreamKnown.
    return (settings != nullptr && settings->FindLevelByName(levelName) != -1) || IsLevelStreamKnown(levelName);
}
MonoBoolean Application_CanStreamedLevelBeLoaded(int level) { return LevelInBuild(level); }
MonoBoolean Application_get_isPlaying() { return IsPlayerRunning(); }
MonoBoolean Application_get_isEditor() { return false; }
MonoBoolean Application_get_isWebPlayer() { return false; }
int Application_get_platform() { return kPlatform; }
void Application_CaptureScreenshot(MonoString* fileName, int superSize) {
    RequestScreenshot(ManagedStringToStdString(fileName), superSize);
}
MonoBoolean Application_get_runInBackground() {
    PlayerSettings* settings = GetPlayerSettingsPtr();
    // Without player settings this reads as false.
    return settings != nullptr && settings->GetRunInBackground();
}
void Application_set_runInBackground(MonoBoolean run) {
    // With no player settings the new value is dropped, since there is nowhere to keep it.
    if (PlayerSettings* settings = GetPlayerSettingsPtr()) settings->SetRunInBackground(ManagedBool(run));
}
void Application_DontDestroyOnLoad(MonoObject* object) {
    // A wrapper with no native object behind it is ignored and raises nothing.
    if (Object* native = ScriptingObjectToNative(object)) {
        DontDestroyOnLoad(native);
    }
}
MonoString* Application_get_dataPath() { return NewManagedString(GetDataPath()); }
MonoString* Application_get_streamingAssetsPath() { return NewManagedString(GetStreamingAssetsPath()); }
MonoString* Application_get_persistentDataPath() { return NewManagedString(GetPersistentDataPath()); }
MonoString* Application_get_temporaryCachePath() { return NewManagedString(GetApplicationTemporaryCachePath()); }
MonoString* Application_get_srcValue() {
    PlayerSettings* settings = GetPlayerSettingsPtr();
    // Both branches must be std::string for the conditional to compile, hence the explicit empty
    // string in place of a literal or null.
    return NewManagedString(settings != nullptr ? settings->GetSrcValue() : std::string());
}
MonoString* Application_get_absoluteURL() {
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return NewManagedString(settings != nullptr ? settings->GetAbsoluteURL() : std::string());
}
// No page hosts the player, so the call is only logged.
void Application_Internal_ExternalCall(MonoString* script) {
    LogString("External Call: " + ManagedStringToStdString(script));
}
MonoString* Application_get_orvexVersion() { return NewManagedString(kEngineVersion); }
int Application_GetBuildOrvexVersion() {
    // 0 stands for no build settings; otherwise the number is narrowed to the int that the managed
    // side receives.
    return GetBuildSettingsPtr() != nullptr ? static_cast<int>(GetBuildSettings().GetNumericVersion()) : 0;
}
int Application_GetNumericOrvexVersion(MonoString* version) {
    // Converts whatever version text the script supplies, independent of the running engine and of
    // the build settings.
    return static_cast<int>(GetNumericVersion(ManagedStringToStdString(version)));
}
MonoBoolean Application_get_webSecurityEnabled() { return false; }
MonoString* Application_get_webSecurityHostUrl() { return NewManagedString(""); }
void Application_OpenURL(MonoString*) {}

// Crash tests for the platform's crash reporting: each mode ends the process its own way.
void Application_CommitSuicide(int mode) {
    if (mode == 0) {
        std::printf("Committing suicide -- Intentionally Dereferencing NULL pointer\n");
        // abort() need not flush stdio buffers, so without this the line just printed could be
        // lost.
        std::fflush(stdout);
        std::abort();
    } else if (mode == 1) {
        // The report path logs fatal errors but does not stop, so the end comes here.
        LogDebugMessage("Intentionally caused fatal error", 0, ORVEX_SOURCE_UNIT(), __LINE__, kFatalErrorMode);
        std::abort();
    } else if (mode == 2) {
        // Mode 2 ends the process with no message at all; a mode other than 0, 1 or 2 falls
        // through and returns to the script.
        std::abort();
    }
}

int Application_get_targetFrameRate() { return GetPlatformServices().GetTargetFrameRate(); }
void Application_set_targetFrameRate(int rate) { GetPlatformServices().SetTargetFrameRate(rate); }
int Application_get_systemLanguage() { return GetPlatformServices().GetSystemLanguage(); }

// Installed as the log callback by SetLogCallbackDefined and not bound to a managed name itself.
// It turns one native log entry into a call of the managed log method.
void ForwardLogToScripts(const std::string& message, const std::string& stackTrace, int logType) {
    ScriptingManager* scripting = GetScriptingManagerPtr();
    // Messages can be logged while the scripting manager or its callback method is absent; those
    // are not forwarded. The manager is tested first because the second test reads through it.
    if (scripting == nullptr || scripting->GetCommonClasses().callLogCallback == nullptr) {
        return;
    }
    // mono_runtime_invoke takes reference arguments as the object pointer itself but value types
    // as a pointer to the value, hence the address of logType. The order must match the managed
    // method's parameters.
    void* arguments[] = {NewManagedString(message), NewManagedString(stackTrace), &logType};
    MonoObject* exception = nullptr;
    // The null target marks a static method. Passing &exception makes Mono store a managed
    // exception there, so one thrown by a script's log handler does not propagate into the native
    // code that was logging.
    mono_runtime_invoke(scripting->GetCommonClasses().callLogCallback, nullptr, arguments, &exception);
}

void Application_SetLogCallbackDefined(MonoBoolean defined, MonoBoolean threaded) {
    // A false value passes null, which removes the forwarder; the threaded flag is passed on in
    // both cases.
    SetLogMessageCallback(defined ? ForwardLogToScripts : nullptr, ManagedBool(threaded));
}

int Application_get_backgroundLoadingPriority() { return GetPreloadManager().GetThreadPriority(); }
// The priority is handed over without a range check here, and the getter above reads it back from
// the same manager.
void Application_set_backgroundLoadingPriority(int priority) { GetPreloadManager().SetThreadPriority(priority); }
// The TV is taken to be on a wired network: 2, reachable by local area network.
int Application_get_internetReachability() { return GetInternetReachability(); }

// Starts an authorization request and returns an operation the script can wait on. While it is
// open, GetUserAuthorizationRequestMode_Internal exposes the pending request,
// ReplyToUserAuthorizationRequest delivers the answer, and HasUserAuthorization reports the state
// for a mode.
MonoObject* Application_RequestUserAuthorization(int mode) {
    return NewScriptingAsyncOperation(GetUserAuthorizationManager().RequestUserAuthorization(mode));
}
MonoBoolean Application_HasUserAuthorization(int mode) { return GetUserAuthorizationManager().HasUserAuthorization(mode); }
void Application_ReplyToUserAuthorizationRequest(MonoBoolean reply, MonoBoolean remember) {
    (void)remember;
    // Only the yes or no reaches the manager; it carries no mode.
    GetUserAuthorizationManager().ReplyToUserAuthorizationRequest(ManagedBool(reply));
}
int Application_GetUserAuthorizationRequestMode_Internal() { return GetUserAuthorizationManager().GetPendingRequest(); }

// Paired by position with kFunctions, so an entry must be added, removed or moved in both tables
// together. The null ends the list and has no counterpart.
const char* const kNames[] = {
    "OrvexEngine.Application::Quit",
    "OrvexEngine.Application::CancelQuit",
    "OrvexEngine.Application::get_loadedLevel",
    "OrvexEngine.Application::get_loadedLevelName",
    "OrvexEngine.Application::LoadLevelAsync",
    "OrvexEngine.Application::get_isLoadingLevel",
    "OrvexEngine.Application::get_levelCount",
    "OrvexEngine.Application::GetStreamProgressForLevelByName",
    "OrvexEngine.Application::GetStreamProgressForLevel",
    "OrvexEngine.Application::get_streamedBytes",
    "OrvexEngine.Application::CanStreamedLevelBeLoadedByName",
    "OrvexEngine.Application::CanStreamedLevelBeLoaded",
    "OrvexEngine.Application::get_isPlaying",
    "OrvexEngine.Application::get_isEditor",
    "OrvexEngine.Application::get_isWebPlayer",
    "OrvexEngine.Application::get_platform",
    "OrvexEngine.Application::CaptureScreenshot",
    "OrvexEngine.Application::get_runInBackground",
    "OrvexEngine.Application::set_runInBackground",
    "OrvexEngine.Application::DontDestroyOnLoad",
    "OrvexEngine.Application::get_dataPath",
    "OrvexEngine.Application::get_streamingAssetsPath",
    "OrvexEngine.Application::get_persistentDataPath",
    "OrvexEngine.Application::get_temporaryCachePath",
    "OrvexEngine.Application::get_srcValue",
    "OrvexEngine.Application::get_absoluteURL",
    "OrvexEngine.Application::Internal_ExternalCall",
    "OrvexEngine.Application::get_orvexVersion",
    "OrvexEngine.Application::GetBuildOrvexVersion",
    "OrvexEngine.Application::GetNumericOrvexVersion",
    "OrvexEngine.Application::get_webSecurityEnabled",
    "OrvexEngine.Application::get_webSecurityHostUrl",
    "OrvexEngine.Application::OpenURL",
    "OrvexEngine.Application::CommitSuicide",
    "OrvexEngine.Application::get_targetFrameRate",
    "OrvexEngine.Application::set_targetFrameRate",
    "OrvexEngine.Application::get_systemLanguage",
    "OrvexEngine.Application::SetLogCallbackDefined",
    "OrvexEngine.Application::get_backgroundLoadingPriority",
    "OrvexEngine.Application::set_backgroundLoadingPriority",
    "OrvexEngine.Application::get_internetReachability",
    "OrvexEngine.Application::RequestUserAuthorization",
    "OrvexEngine.Application::HasUserAuthorization",
    "OrvexEngine.Application::ReplyToUserAuthorizationRequest",
    "OrvexEngine.Application::GetUserAuthorizationRequestMode_Internal",
    nullptr,
};

// Same order as kNames. A swap between two entries still compiles, because the table holds untyped
// pointers, but scripts would then reach the wrong function, possibly with mismatched arguments.
const void* const kFunctions[] = {
    ORVEX_BINDING(Application_Quit),
    ORVEX_BINDING(Application_CancelQuit),
    ORVEX_BINDING(Application_get_loadedLevel),
    ORVEX_BINDING(Application_get_loadedLevelName),
    ORVEX_BINDING(Application_LoadLevelAsync),
    ORVEX_BINDING(Application_get_isLoadingLevel),
    ORVEX_BINDING(Application_get_levelCount),
    ORVEX_BINDING(Application_GetStreamProgressForLevelByName),
    ORVEX_BINDING(Application_GetStreamProgressForLevel),
    ORVEX_BINDING(Application_get_streamedBytes),
    ORVEX_BINDING(Application_CanStreamedLevelBeLoadedByName),
    ORVEX_BINDING(Application_CanStreamedLevelBeLoaded),
    ORVEX_BINDING(Application_get_isPlaying),
    ORVEX_BINDING(Application_get_isEditor),
    ORVEX_BINDING(Application_get_isWebPlayer),
    ORVEX_BINDING(Application_get_platform),
    ORVEX_BINDING(Application_CaptureScreenshot),
    ORVEX_BINDING(Application_get_runInBackground),
    ORVEX_BINDING(Application_set_runInBackground),
    ORVEX_BINDING(Application_DontDestroyOnLoad),
    ORVEX_BINDING(Application_get_dataPath),
    ORVEX_BINDING(Application_get_streamingAssetsPath),
    ORVEX_BINDING(Application_get_persistentDataPath),
    ORVEX_BINDING(Application_get_temporaryCachePath),
    ORVEX_BINDING(Application_get_srcValue),
    ORVEX_BINDING(Application_get_absoluteURL),
    ORVEX_BINDING(Application_Internal_ExternalCall),
    ORVEX_BINDING(Application_get_orvexVersion),
    ORVEX_BINDING(Application_GetBuildOrvexVersion),
    ORVEX_BINDING(Application_GetNumericOrvexVersion),
    ORVEX_BINDING(Application_get_webSecurityEnabled),
    ORVEX_BINDING(Application_get_webSecurityHostUrl),
    ORVEX_BINDING(Application_OpenURL),
    ORVEX_BINDING(Application_CommitSuicide),
    ORVEX_BINDING(Application_get_targetFrameRate),
    ORVEX_BINDING(Application_set_targetFrameRate),
    ORVEX_BINDING(Application_get_systemLanguage),
    ORVEX_BINDING(Application_SetLogCallbackDefined),
    ORVEX_BINDING(Application_get_backgroundLoadingPriority),
    ORVEX_BINDING(Application_set_backgroundLoadingPriority),
    ORVEX_BINDING(Application_get_internetReachability),
    ORVEX_BINDING(Application_RequestUserAuthorization),
    ORVEX_BINDING(Application_HasUserAuthorization),
    ORVEX_BINDING(Application_ReplyToUserAuthorizationRequest),
    ORVEX_BINDING(Application_GetUserAuthorizationRequestMode_Internal),
};

}  // namespace

// Sits outside the anonymous namespace, while the tables and functions it refers to stay private
// to this source file; that is why kNames and kFunctions can be reused as names in other binding
// units.
ORVEX_BINDING_UNIT(OrvexEngineApplicationBindings, "OrvexEngineApplication", kNames, kFunctions)
