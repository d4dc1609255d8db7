#pragma once

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingManager.h"

class MonoScript;

// Finds the script asset of a managed class or class name among the scripting manager's
// script references, in instance-id order. References that no longer resolve are dropped
// on the way.
class ScriptClassCache {
public:
    static MonoScript* Find(MonoClass* klass);
    static MonoScript* FindByName(const char* className);
    static MonoScript* FindByNames(const std::string& className, const std::string& nameSpace,
                                   const std::string& assemblyName);
    static void Insert(MonoScript* script);
    // The entries that resolve; dead ones are erased from the source.
    static ScriptReferenceSet CopyLive(ScriptReferenceSet& source);
};

ScriptReferenceSet& GetScriptClassCache();
