#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GUI/IDList.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptAudioFilterSlot.h"

#include "Runtime/Serialize/TransferFunctions/ReferenceRemapTransfer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

struct InputEvent;
class Coroutine;

// The GUI-ID list's record: the managed list points back at it through its first field.
struct GUIState {
    uint32_t idListHandle = 0;
    IDList ids;
};

// The component through which a script class takes part in a scene: it owns one instance
// of the script's class and calls its message methods at the right moments.
class MonoBehaviour : public Behaviour {
public:
    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode);
    ~MonoBehaviour() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 114; }
    static void RegisterClass();
    static void InitializeClass();
    bool HasPerInstanceLayout() const override { return true; }
    DECLARE_OBJECT_SERIALIZE()

    void WakeAfterLoad(int mode) override;
    void ResetToContext() override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    int GetSupportedMessages() override;
    void BeforeComponentDestroy() override;
    void DestroyRefused() override { m_IsDestroying = false; }
    void Deactivate(int mode) override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // One GUI event: whether the script used it.
    virtual bool DoGUI(const InputEvent* event, int a, int b, int c, int d);

    // Script binding.
    void SetScript(const PPtr<MonoScript>& script, MonoObject* instance = nullptr);
    PPtr<MonoScript> GetScript() const { return m_Script; }
    MonoScript* GetScriptPtr() const;
    void RebuildInstance(MonoObject* instance);
    void ReleaseInstance();
    // The script asset is going away: no delayed call may reach the instance it made.
    void DropScriptInstance();
    MonoObject* GetInstance() const { return static_cast<MonoObject*>(GetCachedScriptingObject()); }
    // The managed object still points at this component.
    bool IsInstanceBound() const;
    MonoClass* GetScriptClass() const { return m_ScriptClass; }
    int GetScriptType() const { return m_ScriptType; }
    std::string GetScriptClassName() const;
    std::string GetScriptFullClassName() const;
    bool GetUseGUILayout() const { return m_UseGUILayout; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }
    bool IsBeingDestroyed() const { return m_IsDestroying; }
    bool DidAwake() const { return m_DidAwake; }
    bool DidStart() const { return m_DidStart; }
    bool CallDisableBeforeUnload();

    // Calls into the instance; a managed exception is logged with this component as context.
    MonoMethod* GetMethod(int slot) const { return m_HasMethods ? MethodAt(slot) : nullptr; }
    MonoMethod* FindMethod(const char* name) const;
    MonoObject* CallMethod(MonoMethod* method);
    bool CallMethodByName(const char* name);
    void CallMethodIfActive(int slot);
    MonoObject* InvokeMethodWithArgument(MonoMethod* method, MonoObject* argument);
    MonoObject* InvokeMethodOrCoroutine(MonoMethod* method, MonoObject* argument);
    // A method declared to return an enumerator starts a coroutine with what it returned.
    Coroutine* HandleCoroutineReturn(MonoMethod* method, MonoObject* returned);
    Coroutine* CreateCoroutine(MonoObject* enumerator, MonoMethod* method);
    // The scripting calls; they answer the managed coroutine object, or null.
    MonoObject* StartCoroutineAuto(MonoObject* enumerator);
    MonoObject* StartCoroutineByName(const char* name, MonoObject* argument);
    void StopCoroutine(const char* name);
    void StopAllCoroutines();
    size_t GetCoroutineCount() const { return m_Coroutines.Size(); }

    void CallAwake();
    void CallStart();
    void CallOnRenderObject();
    void CallOnRenderImage(Object* source, Object* destination);
    MonoObject* GetGUIIDList();

    // The script filter of a script with OnAudioFilterRead; null until the audio module made it.
    ScriptAudioFilterSlot* GetAudioFilter() const { return m_AudioFilter.get(); }
    void SetAudioFilter(std::unique_ptr<ScriptAudioFilterSlot> filter) { m_AudioFilter = std::move(filter); }

    static void HandleMessage(Object* receiver, int messageIndex, MessageData& data);
    static bool CanHandleMessage(Object* receiver, int messageIndex);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // The managed instance's serialized fields, after the head.
    void TransferInstanceFields(StreamWriteTransfer& transfer);
    void TransferInstanceFields(StreamReadTransfer& transfer);
    void TransferInstanceFields(StreamReadSwapTransfer& transfer);
    void TransferInstanceFields(ReferenceRemapTransfer& transfer);
    void TransferInstanceFields(TypeTreeTransfer& transfer);
    void TransferInstanceFields(SafeBinaryRead& transfer);

private:
    template <class TransferFunction>
    void TransferFieldsOfInstance(TransferFunction& transfer);
    MonoMethod* MethodAt(int slot) const;
    bool IsGameObjectActive();
    void CallOnGUI(const InputEvent* event, int a, int b, int c, int d, bool& used);
    // The OnRenderImage of a script on a camera is one of the camera's image filters.
    void AddImageFilter();
    void RemoveImageFilter();

    MonoObject* WrapCoroutine(Coroutine* coroutine);

    GUIState* m_GUIState;
    List m_Coroutines;
    PPtr<MonoScript> m_Script;
    std::string m_Name;
    MonoClass* m_ScriptClass;
    bool m_HasMethods;
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    BehaviourListNode m_GUINode;
    BehaviourListNode m_RenderObjectNode;
    int m_ScriptType;
    bool m_DidAwake;
    bool m_DidStart;
    bool m_UseGUILayout;
    bool m_IsDestroying;
    std::unique_ptr<ScriptAudioFilterSlot> m_AudioFilter;
};

template <class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer) {
    Behaviour::Transfer(transfer);
    if constexpr (std::is_same<TransferFunction, ReferenceRemapTransfer>::value) {
        PPtr<MonoScript> script = m_Script;
        transfer.Transfer(script, "m_Script");
        transfer.Transfer(m_Name, "m_Name", 1);
        if (transfer.WritesBack()) {
            SetScript(script);
        }
    } else if (transfer.IsReading()) {
        PPtr<MonoScript> script = m_Script;
        transfer.Transfer(script, "m_Script");
        transfer.Transfer(m_Name, "m_Name", 1);
        // A changed script replaces the instance before its fields are read.
        SetScript(script);
    } else {
        transfer.Transfer(m_Script, "m_Script");
        transfer.Transfer(m_Name, "m_Name", 1);
    }
    TransferInstanceFields(transfer);
}

// The behaviours with OnGUI and with OnRenderObject, in registration order, for the GUI and
// render passes.
List& GetGUIBehaviours();
List& GetRenderObjectBehaviours();

// The scripts' managed calls that the engine answers for every script component.
void ScriptingInvoke(MonoBehaviour& behaviour, const char* methodName, float time, float repeatRate);
void ScriptingCancelInvoke(MonoBehaviour& behaviour, const char* methodName);
void ScriptingCancelInvokeAll(MonoBehaviour& behaviour);
bool ScriptingIsInvoking(MonoBehaviour& behaviour, const char* methodName);
bool ScriptingIsInvokingAll(MonoBehaviour& behaviour);
