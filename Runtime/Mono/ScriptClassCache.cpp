/*
 * Each lookup is one linear walk over the scripting manager's own reference set, and the lookups
 * differ only in the predicate they pass. The walk resolves a reference before testing it and
 * erases it when that gives null, so even a lookup can change the set, though only ahead of the
 * entry it returns.
 */
#include "Runtime/Mono/ScriptClassCache.h"

#include "Runtime/Mono/MonoScript.h"

namespace {

template <class Match>
MonoScript* FindFirst(ScriptReferenceSet& scripts, Match match) {
    // The header has no increment because erase already returns the following entry; stepping
    // again would skip one or run past the end.
    for (ScriptReferenceSet::iterator it = scripts.begin(); it != scripts.end();) {
        MonoScript* script = it->Resolve();
        if (script == nullptr) {
            it = scripts.erase(it);
            continue;
        }
        if (match(*script)) {
            return script;
        }
        ++it;
    }
    return nullptr;
}

}  // namespace

ScriptReferenceSet& GetScriptClassCache() { return GetScriptingManager().GetScriptReferences(); }

MonoScript* ScriptClassCache::Find(MonoClass* klass) {
    return FindFirst(GetScriptClassCache(), [&](const MonoScript& script) { return script.GetClass() == klass; });
}

MonoScript* ScriptClassCache::FindByName(const char* className) {
    return FindFirst(GetScriptClassCache(),
                     [&](const MonoScript& script) { return script.GetScriptClassName() == className; });
}

MonoScript* ScriptClassCache::FindByNames(const std::string& className, const std::string& nameSpace,
                                          const std::string& assemblyName) {
    return FindFirst(GetScriptClassCache(), [&](const MonoScript& script) {
        return script.GetScriptClassName() == className && script.GetNameSpace() == nameSpace &&
               script.GetAssemblyName() == assemblyName;
    });
}

void ScriptClassCache::Insert(MonoScript* script) { GetScriptClassCache().insert(PPtr<MonoScript>(script)); }

// The source is pruned while it is copied, so afterwards both sets hold the same entries.
ScriptReferenceSet ScriptClassCache::CopyLive(ScriptReferenceSet& source) {
    ScriptReferenceSet live;
    for (ScriptReferenceSet::iterator it = source.begin(); it != source.end();) {
        if (it->Resolve() == nullptr) {
            it = source.erase(it);
            continue;
        }
        live.insert(*it);
        ++it;
    }
    return live;
}
