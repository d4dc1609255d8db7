#pragma once

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/TextAsset.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// The asset that stands for one managed script class: its names, execution order and
// layout hash, and once resolved the class and the table of methods the engine calls on
// its components, one slot per fixed message and one per registered engine message.
class MonoScript : public TextAsset {
public:
    enum ScriptType {
        kScriptTypeNotInitialized = -1,
        kScriptTypeMonoBehaviourDerived = 0,
        kScriptTypeScriptableObjectDerived = 1,
        kScriptTypeNothingDerived = 2,
        kScriptTypeClassNotFound = 4,
        kScriptTypeClassIsAbstract = 5,
    };
    enum MessageSlot {
        kUpdate = 0,
        kLateUpdate,
        kFixedUpdate,
        kAwake,
        kStart,
        kMain,
        kRenderObject,
        kEnable,
        kDisable,
        kDisableInternal,
        kCoroutineStart,
        kCoroutineMain,
        kRenderImage,
        kDrawGizmos,
        kGUI,
        kValidate,
        kSerializeNetView,
        kNetworkInstantiate,
        kDestroy,
        kAudioFilterRead,
        kFixedSlotCount
    };

    MonoScript(MemoryLabel label, ObjectCreationMode mode);
    ~MonoScript() override;
    DECLARE_OBJECT_SERIALIZE()

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 115; }
    static void RegisterClass();

    void WakeAfterLoad(int mode) override;
    void WakeAfterLoadThreaded() override { Rebuild(); }
    bool SkipsReferenceScan() const override { return true; }
    const std::string& GetScriptClassName() const override { return m_ClassName; }

    std::string GetScriptFullClassName() const;
    uint32_t GetPropertiesHash() const { return m_PropertiesHash; }
    void SetPropertiesHash(uint32_t hash) { m_PropertiesHash = hash; }
    int32_t GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int32_t order) { m_ExecutionOrder = order; }
    int GetScriptType() const { return m_ScriptType; }
    MonoClass* GetClass() const { return m_Class; }
    const std::string& GetNameSpace() const { return m_Namespace; }
    const std::string& GetAssemblyName() const { return m_AssemblyName; }
    bool IsEditorScript() const { return m_IsEditorScript; }
    // Null for a slot the script has no usable method for.
    MonoMethod* GetMethod(int slot) const {
        return slot < static_cast<int>(m_Methods.size()) ? m_Methods[slot] : nullptr;
    }
    int GetMethodCount() const { return static_cast<int>(m_Methods.size()); }
    MonoMethod* FindMethod(const char* name) const;

    void Rebuild();
    bool Init(MonoClass* klass);
    void InitFromClass(MonoClass* klass);
    void InitWithNames(const std::string& scriptText, const std::string& className, const std::string& nameSpace,
                       const std::string& assemblyName, bool isEditorScript);
    bool CheckMethodParameters(MonoMethod* method, MonoClass* const* expected, int expectedCount);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    struct NameLess {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };
    typedef std::map<const char*, MonoMethod*, NameLess> MethodMap;

    void FillMethodMap(MonoClass* klass);
    void ClearMethodMap();
    void BuildScriptMethodTable();
    void BuildFixedSlot(int slot, MonoMethod* method);
    void BuildMessageSlot(int messageIndex);
    bool MessageParameterFits(int messageIndex, MonoMethod* method, std::string& typeName);
    void ReportScriptError(const std::string& message);

    int32_t m_ExecutionOrder;
    uint32_t m_PropertiesHash;
    MonoClass* m_Class;
    std::vector<MonoMethod*> m_Methods;
    MethodMap m_MethodMap;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    int m_ScriptType;
    bool m_IsEditorScript;
};

template <class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer) {
    // The source text and path are not part of a script's stored form.
    NamedObject::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", 16);
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", 16);
    transfer.Transfer(m_ClassName, "m_ClassName", 16);
    transfer.Transfer(m_Namespace, "m_Namespace", 16);
    transfer.Transfer(m_AssemblyName, "m_AssemblyName", 16);
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", 1);
    transfer.Align();
    if (transfer.IsReading() && transfer.IsVersionAtMost(1)) {
        std::string identifier;
        transfer.Transfer(identifier, "m_AssemblyIdentifier");
        if (identifier == "Orvex Engine Special") {
            m_AssemblyName = "OrvexEngine.dll";
            m_Namespace = "OrvexEngine";
        } else if (identifier == "Orvex Editor Special") {
            m_AssemblyName = "OrvexEditor.dll";
            m_Namespace = "OrvexEditor";
        } else {
            m_AssemblyName = "Assembly - " + identifier + ".dll";
        }
    }
}

// Called with the name of every method carrying the RPC attribute when a script class is set
// up; the networking layer installs it.
typedef void (*RegisterRPCFunction)(const char* name);
void SetRegisterRPCFunction(RegisterRPCFunction function);

// Creates, registers and wakes the script asset of a class that has none.
MonoScript* CreateMonoScriptForClass(MonoClass* klass);
