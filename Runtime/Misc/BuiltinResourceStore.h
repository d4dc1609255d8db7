#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

// The objects of the engine's built-in resources file, named by file name and class.
class BuiltinResourceStore {
public:
    struct Entry {
        const char* name;
        int classID;
        int localIdentifier;
        InstanceID instanceID;
    };

    // The persistent manager's instance id for an object of a file, registered without
    // loading it. The engine's graphics initialisation sets the persistent manager's; unset,
    // every id is 0 and no lookup finds an object.
    typedef InstanceID (*InstanceIDForFileObject)(const std::string& path, int localIdentifier);
    static void SetInstanceIDSource(InstanceIDForFileObject source);

    // Fills the table once; a second call changes nothing.
    void RegisterResources();
    bool IsRegistered() const { return m_Registered; }
    const std::string& GetResourcePath() const { return m_ResourcePath; }
    const std::vector<Entry>& GetEntries() const { return m_Entries; }

    // The object of that name and class, loaded on first use; null when the table does not
    // hold it, and null with an error when the file does not give an object of that class
    // (reported once per name: the lookups of every frame would report it again).
    Object* GetResource(int classID, const std::string& name) const;

    // Makes an object built at run time the resource of that name and class, in place of
    // the file's (registering the table first when needed); the name must outlive the store.
    void SetGeneratedResource(int classID, const char* name, InstanceID instanceID);

    // Empties the table (process shutdown, tests).
    void Clear();

    static const char* const kResourcePath;

private:
    std::vector<Entry> m_Entries;
    std::string m_ResourcePath;
    bool m_Registered = false;
    mutable std::mutex m_ReportedLock;
    mutable std::set<std::string> m_ReportedMissing;
};

BuiltinResourceStore& GetBuiltinResourceStore();
void RegisterBuiltinResources();

template <class T>
T* GetBuiltinResource(const std::string& name) {
    return static_cast<T*>(GetBuiltinResourceStore().GetResource(T::GetClassIDStatic(), name));
}

// Class ids of the built-in objects that have no class of their own yet.
enum BuiltinResourceClass {
    kBuiltinMaterialClass = 21,
    kBuiltinTexture2DClass = 28,
    kBuiltinMeshClass = 43,
    kBuiltinShaderClass = 48,
    kBuiltinGUISkinClass = 114,
    kBuiltinScriptClass = 115,
    kBuiltinFontClass = 128,
};

Object* GetBuiltinResourceOfClass(int classID, const std::string& name);
Object* GetBuiltinMaterial(const std::string& name);
