/*
 * Gives scripts access to the player's log and to two build settings through Mono internal calls.
 * Log calls turn the managed string into a native one, map the level to mode bits and pass both to
 * LogDebugMessage.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Utilities/LogAssert.h"

namespace {

// Scripts' log lines carry a fixed place of their own.
const int kScriptLogLine = 44;

// The three results share bit 0x4000 and differ in one other bit. Level 0 gives 0x4400 and level 1
// gives 0x4200; any other value, negative ones included, falls to 0x4100.
int ScriptLogMode(int level) {
    switch (level) {
        case 0:
            return 0x4400;
        case 1:
            return 0x4200;
        default:
            return 0x4100;
    }
}

// The context is not resolved: a destroyed one still names its old instance id.
void Debug_Internal_Log(int level, MonoString* message, MonoObject* context) {
    LogDebugMessage(ManagedStringToStdString(message), 0, ORVEX_SOURCE_UNIT(), kScriptLogLine, ScriptLogMode(level),
                    GetInstanceIDFromScriptingWrapper(context));
}

void Debug_LogToSpecificFile(MonoString* path) { RedirectStdoutToLogFile(ManagedStringToStdString(path)); }

// The pointer test must stay first: it guards the reference accessor, and without settings the
// answer is false.
MonoBoolean Debug_get_isDebugBuild() { return GetBuildSettingsPtr() != nullptr && GetBuildSettings().GetIsDebugBuild(); }

MonoBoolean Debug_get_logToSharedFolder() {
    return GetBuildSettingsPtr() != nullptr && GetBuildSettings().GetLogToSharedFolder();
}

void Debug_INTERNAL_CALL_DrawLine(void* start, void* end, void* color, float duration, MonoBoolean depthTest) {
    (void)start;
    (void)end;
    (void)color;
    (void)duration;
    (void)depthTest;
}

void Debug_Break() {}

void Debug_DebugBreak() {}

const char* const kNames[] = {
    "OrvexEngine.Debug::Internal_Log",
    "OrvexEngine.Debug::LogToSpecificFile",
    "OrvexEngine.Debug::get_isDebugBuild",
    "OrvexEngine.Debug::get_logToSharedFolder",
    "OrvexEngine.Debug::INTERNAL_CALL_DrawLine",
    "OrvexEngine.Debug::Break",
    "OrvexEngine.Debug::DebugBreak",
    nullptr,
};

// Entry order must match kNames, where only the closing null has no partner here.
const void* const kFunctions[] = {
    ORVEX_BINDING(Debug_Internal_Log),
    ORVEX_BINDING(Debug_LogToSpecificFile),
    ORVEX_BINDING(Debug_get_isDebugBuild),
    ORVEX_BINDING(Debug_get_logToSharedFolder),
    ORVEX_BINDING(Debug_INTERNAL_CALL_DrawLine),
    ORVEX_BINDING(Debug_Break),
    ORVEX_BINDING(Debug_DebugBreak),
};

}  // namespace

ORVEX_BINDING_UNIT(OrvexEngineDebugBindings, "OrvexEngineDebug", kNames, kFunctions)
