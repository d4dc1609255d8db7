#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <map>
#include <string>

class Shader;
namespace Lumeloom {
class IntShader;
}

struct ShaderReferenceLess {
    bool operator()(const PPtr<Shader>& a, const PPtr<Shader>& b) const {
        return a.GetInstanceID() < b.GetInstanceID();
    }
};

// Shader names to shader objects, as stored with the global managers.
struct NameToObjectMap {
    typedef std::map<PPtr<Shader>, std::string, ShaderReferenceLess> ObjectToName;
    typedef std::multimap<std::string, InstanceID> NameToObject;

    static const char* GetTypeString() { return "NameToObjectMap"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        if (transfer.IsReading()) m_ObjectToName.clear();
        transfer.Transfer(m_ObjectToName, "m_ObjectToName");
        if (transfer.IsReading()) RebuildNameToObject();
    }
    void RebuildNameToObject();

    ObjectToName m_ObjectToName;
    NameToObject m_NameToObject;
};

// The global manager that finds shaders by name: the script binding, the render code and
// the shader runtime's fallbacks and used passes ask it.
class ScriptMapper : public GlobalGameManager {
public:
    ScriptMapper(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 94; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        GlobalGameManager::Transfer(transfer);
        transfer.Transfer(m_Shaders, "m_Shaders");
    }

    // Null when neither the name nor the current name of an old name is mapped.
    Shader* LookupShader(const std::string& name);
    // The named shader with its runtime shader, parsed now when it was stored unparsed; null
    // when none is found or its text cannot be parsed yet.
    Shader* LookupParsedShader(const std::string& name);
    // The runtime shader of the named shader, parsed now when it has not been; null when
    // none is found. `instanceID` (when given) gets the shader's id, 0 when not found.
    static Lumeloom::IntShader* FindRuntimeShader(const std::string& name, int* instanceID);
    // Whether the name-to-object entries changed.
    bool RemoveShader(Shader* shader);
    // Run-time registration, as the stored data would have it.
    void AddShader(Shader* shader, const std::string& name);

    const NameToObjectMap& GetShaders() const { return m_Shaders; }

private:
    Shader* FindByExactName(const std::string& name);

    NameToObjectMap m_Shaders;
};

// Null before the global managers are loaded.
ScriptMapper* GetScriptMapperPtr();
ScriptMapper& GetScriptMapper();
