/*
 * Connects a native behaviour to the managed object that runs its script. SetScript leads to a new
 * instance, ReleaseInstance cuts the two apart, and the engine callbacks in between look up their
 * method by slot and invoke it on the instance. Coroutines and named invokes wait as delayed calls
 * owned by the behaviour. Script code may destroy or disable the behaviour during a callback, so a
 * sequence of callbacks tests IsInstanceBound again before going on. The per-frame callbacks go
 * through CallStart first, which lets the start methods run before the first update.
 */
#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/ContactMessage.h"
#include "Runtime/Dynamics/ConvertCollisionToScripting.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviourSerialization.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdio>
#include <cstring>

namespace {

// The script's slots begin with the fixed callbacks such as awake and update. Messages follow, so
// the method for message index 3 is in slot kFixedSlotCount + 3.
const int kMessageSlotBase = MonoScript::kFixedSlotCount;
const int kCallMode = DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate |
                      DelayedCallManager::kRunStartupFrame;
const int kEventUsed = 12;

// Without a context object the message is logged with instance ID 0.
void ReportWarning(const std::string& text, const Object* context) {
    LogDebugMessage(text, 0, ORVEX_SOURCE_UNIT(), __LINE__, kWarning, context ? context->GetInstanceID() : 0);
}

void ReportError(const std::string& text, const Object* context) {
    LogDebugMessage(text, 0, ORVEX_SOURCE_UNIT(), __LINE__, kError, context ? context->GetInstanceID() : 0);
}

void ReportLog(const std::string& text, const Object* context) {
    LogDebugMessage(text, 0, ORVEX_SOURCE_UNIT(), __LINE__, kLog, context ? context->GetInstanceID() : 0);
}

// The result is cut off after 1023 characters, so a long script or object name shortens the text
// and cannot overrun the buffer.
std::string Format(const char* format, const std::string& value) {
    char text[1024];
    std::snprintf(text, sizeof(text), format, value.c_str());
    return text;
}

std::string Format(const char* format, const std::string& first, const std::string& second) {
    char text[1024];
    std::snprintf(text, sizeof(text), format, first.c_str(), second.c_str());
    return text;
}

// Without a delayed-call manager (no world loaded) nothing waits for a later pass.
void Schedule(DelayedCallManager::DelayedCall call, Object* object, float delay) {
    if (DelayedCallManager* manager = GetDelayedCallManagerPtr()) {
        manager->CallDelayed(call, object, delay, nullptr, 0.0f, nullptr, kCallMode);
    }
}

// Delayed calls take plain function pointers, hence these two adapters. The address of
// DelayedStart is also the key by which RemoveFromManager cancels a start that is still pending.
void DelayedAwake(Object* object, void*) { static_cast<MonoBehaviour*>(object)->CallAwake(); }
void DelayedStart(Object* object, void*) { static_cast<MonoBehaviour*>(object)->CallStart(); }

}  // namespace

// Holds the behaviours whose script has a GUI method. The nodes are members of the behaviours, so
// the list owns nothing: AddToManager links them, RemoveFromManager and the destructor unlink
// them.
List& GetGUIBehaviours() {
    static List behaviours;
    return behaviours;
}

List& GetRenderObjectBehaviours() {
    static List behaviours;
    return behaviours;
}

// A script type of -1 stands for "no script resolved"; ReleaseInstance goes back to the same
// value.
MonoBehaviour::MonoBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_GUIState(nullptr),
      m_ScriptClass(nullptr),
      m_HasMethods(false),
      m_UpdateNode(this),
      m_FixedUpdateNode(this),
      m_LateUpdateNode(this),
      m_GUINode(this),
      m_RenderObjectNode(this),
      m_ScriptType(-1),
      m_DidAwake(false),
      m_DidStart(false),
      m_UseGUILayout(true),
      m_IsDestroying(false) {}

MonoBehaviour::~MonoBehaviour() {
    // The mixer thread may be inside the script filter: it ends before the instance goes.
    m_AudioFilter.reset();
    // The managed object loses its native pointer before this object's memory goes, and both steps
    // run under the object map's lock.
    LockObjectMap();
    ReleaseInstance();
    StopAllCoroutines();
    UnlockObjectMap();
    delete m_GUIState;
    // The nodes live inside this object. One that stayed linked would leave a manager's list
    // pointing into freed memory.
    m_UpdateNode.Unlink();
    m_FixedUpdateNode.Unlink();
    m_LateUpdateNode.Unlink();
    m_GUINode.Unlink();
    m_RenderObjectNode.Unlink();
}

void MonoBehaviour::RegisterClass() {
    RegisterClassOf<MonoBehaviour>(Behaviour::GetClassIDStatic(), "MonoBehaviour", false);
}

void MonoBehaviour::InitializeClass() {
    // The first function delivers a message, the second answers beforehand whether the script has
    // a method for it.
    RegisterMessageForwarder(GetClassIDStatic(), HandleMessage, CanHandleMessage);
}

IMPLEMENT_OBJECT_SERIALIZE(MonoBehaviour)

template <class TransferFunction>
void MonoBehaviour::TransferFieldsOfInstance(TransferFunction& transfer) {
    MonoObject* instance = GetInstance();
    const ScriptingManager* scripting = GetScriptingManagerPtr();
    // Script fields are read from and written to the live managed object. Without an instance, its
    // class or the scripting manager, no script field is transferred.
    if (instance == nullptr || m_ScriptClass == nullptr || scripting == nullptr) {
        return;
    }
    ScriptFieldContext context{instance, m_ScriptClass, ClassSerializesPrivateFields(m_ScriptClass),
                               &scripting->GetCommonClasses(), 0};
    TransferScriptFields(context, transfer);
}

void MonoBehaviour::TransferInstanceFields(StreamWriteTransfer& transfer) { TransferFieldsOfInstance(transfer); }
void MonoBehaviour::TransferInstanceFields(StreamReadTransfer& transfer) { TransferFieldsOfInstance(transfer); }
void MonoBehaviour::TransferInstanceFields(StreamReadSwapTransfer& transfer) { TransferFieldsOfInstance(transfer); }
void MonoBehaviour::TransferInstanceFields(ReferenceRemapTransfer& transfer) { TransferFieldsOfInstance(transfer); }
void MonoBehaviour::TransferInstanceFields(TypeTreeTransfer& transfer) { TransferFieldsOfInstance(transfer); }
void MonoBehaviour::TransferInstanceFields(SafeBinaryRead& transfer) {
    if (GetInstance() != nullptr && m_ScriptClass != nullptr) {
        // Fields stored under former names are looked up for the script class.
        transfer.SetCurrentTypeName(mono_class_get_name(m_ScriptClass));
    }
    TransferFieldsOfInstance(transfer);
}

MonoScript* MonoBehaviour::GetScriptPtr() const {
    // Only an object whose class is exactly MonoScript counts. A script that is not found gives
    // null, which callers have to expect even after an instance has been created.
    Object* script = Object::LookupObjectById(m_Script.GetInstanceID());
    return script != nullptr && script->GetClassID() == MonoScript::GetClassIDStatic() ? static_cast<MonoScript*>(script)
                                                                                      : nullptr;
}

MonoMethod* MonoBehaviour::MethodAt(int slot) const {
    MonoScript* script = GetScriptPtr();
    // A missing script looks like a script without that method, so callers need only one null
    // test.
    return script != nullptr ? script->GetMethod(slot) : nullptr;
}

// Checks the link in both directions: this object knows a wrapper, and the wrapper still points
// back here. ReleaseInstance breaks both. The answer can change with each call into script code
// and must not be kept across one.
bool MonoBehaviour::IsInstanceBound() const {
    MonoObject* instance = GetInstance();
    return instance != nullptr && WrapperCachedPointer(instance) == this;
}

bool MonoBehaviour::IsGameObjectActive() {
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

std::string MonoBehaviour::GetScriptClassName() const {
    MonoScript* script = GetScriptPtr();
    return script != nullptr ? script->GetScriptClassName() : std::string();
}

std::string MonoBehaviour::GetScriptFullClassName() const {
    MonoScript* script = GetScriptPtr();
    return script != nullptr ? script->GetScriptFullClassName() : std::string();
}

const char* MonoBehaviour::GetName() const {
    // The game object's name takes precedence; m_Name serves a behaviour that has no game object.
    // The returned pointer refers to stored text and should not be kept across a rename.
    GameObject* gameObject = const_cast<MonoBehaviour*>(this)->GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetName() : m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name) {
    if (GameObject* gameObject = GetGameObjectPtr()) {
        gameObject->SetName(name);
        return;
    }
    m_Name = name != nullptr ? name : "";
}

void MonoBehaviour::SetScript(const PPtr<MonoScript>& script, MonoObject* instance) {
    // A changed script means a new instance. The order matters: RemoveFromManager runs the disable
    // callbacks while the old instance still exists, RebuildInstance swaps it, and AddToManager
    // registers the behaviour again according to the methods of the new script.
    if (script != m_Script) {
        m_Script = script;
        bool added = IsAddedToManager();
        if (added) {
            RemoveFromManager();
        }
        RebuildInstance(instance);
        // The state is asked again because script code has run since, in the disable callbacks or
        // in a constructor, and may have changed it.
        if (added && IsAddedToManager()) {
            AddToManager();
        }
        return;
    }
    // Setting the script that is already set keeps the current instance and does not look at the
    // `instance` argument.
    if (IsPlayerRunning() && script.GetInstanceID() == 0) {
        ReportWarning("The referenced script on this Behaviour is missing!", this);
    }
}

// Starts from a released state, so the early returns leave the behaviour without class, instance
// and methods. m_ScriptType still records the script's type there, or -1 if no script was found. A
// non-null `instance` is adopted; otherwise a new one is created.
void MonoBehaviour::RebuildInstance(MonoObject* instance) {
    ReleaseInstance();
    MonoScript* script = nullptr;
    if (Object* resolved = ResolveInstanceIDAs(m_Script.GetInstanceID(), MonoScript::GetClassIDStatic())) {
        script = static_cast<MonoScript*>(resolved);
    }
    int type = script != nullptr ? script->GetScriptType() : -1;
    if (IsPlayerRunning()) {
        // The missing script has to be tested first, since the other branches take the name from
        // `script`. Outside the running player a script that cannot be used is passed over
        // silently.
        if (script == nullptr) {
            ReportWarning("The referenced script on this Behaviour is missing!", this);
        } else if (type == MonoScript::kScriptTypeClassNotFound) {
            ReportWarning(Format("The class defined in script file named '%s' does not match the file name!",
                                 script->GetName()), this);
        } else if (type == MonoScript::kScriptTypeNothingDerived) {
            ReportWarning(Format("The class defined in the script file named '%s' is not derived from MonoBehaviour or "
                                 "ScriptableObject!", script->GetName()), this);
        } else if (type == MonoScript::kScriptTypeClassIsAbstract) {
            ReportWarning(Format("The class in script file named '%s' is abstract. Change script to be not abstract!",
                                 script->GetScriptClassName()), this);
        } else if (type == MonoScript::kScriptTypeNotInitialized) {
            ReportWarning(Format("The class in script file named '%s' is not yet initialized!",
                                 script->GetScriptClassName()), this);
        }
    }
    m_ScriptType = type;
    // Only these two kinds of class get an instance. A missing script has type -1 and leaves here
    // as well, which is why `script` can be used without a test below.
    if (type != MonoScript::kScriptTypeMonoBehaviourDerived && type != MonoScript::kScriptTypeScriptableObjectDerived) {
        return;
    }
    m_ScriptClass = script->GetClass();
    if (instance != nullptr) {
        // An instance handed in already exists on the managed side; it is only attached and its
        // constructor is not called.
        AttachScriptingObject(instance, this);
    } else {
        MonoObject* created = m_ScriptClass != nullptr ? NewManagedObject(m_ScriptClass) : nullptr;
        if (created == nullptr) {
            if (IsPlayerRunning()) {
                ReportWarning(Format("The script behaviour '%s' could not be instantiated!", script->GetScriptClassName()),
                              this);
            }
            m_ScriptClass = nullptr;
            return;
        }
        // Attached before the constructor runs, so a constructor or field initialiser that calls
        // into the engine already finds the native object behind the wrapper.
        AttachScriptingObject(created, this);
        CallDefaultConstructorLogged(created);
    }
    m_HasMethods = true;
}

void MonoBehaviour::DropScriptInstance() {
    // Pending calls are cancelled first: an awake, start, invoke or coroutine step left in the
    // queue would come due for a behaviour that no longer has an instance.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr()) {
        calls->CancelAllCallDelayed(this);
    }
    ReleaseInstance();
}

void MonoBehaviour::ReleaseInstance() {
    if (MonoObject* instance = GetInstance()) {
        // Scripts can hold on to the wrapper after this. With instance ID 0 and a null pointer it
        // no longer leads to the native object.
        SetWrapperFields(instance, 0, nullptr);
        SetCachedScriptingObject(nullptr);
    }
    if (m_GUIState != nullptr && m_GUIState->idListHandle != 0) {
        // The managed ID list keeps a raw pointer to m_GUIState in its first field. It is cleared
        // in case the list lives on, and then the handle is freed. The state itself stays for a
        // later instance and is deleted by the destructor.
        if (MonoObject* list = mono_gchandle_get_target(m_GUIState->idListHandle)) {
            *reinterpret_cast<void**>(reinterpret_cast<char*>(list) + sizeof(MonoObject)) = nullptr;
        }
        mono_gchandle_free(m_GUIState->idListHandle);
        m_GUIState->idListHandle = 0;
    }
    m_ScriptClass = nullptr;
    m_HasMethods = false;
    m_ScriptType = -1;
}

// Returns whether the behaviour is still bound afterwards, so false means that a callback
// destroyed the instance. Without a script or an instance there is nothing to call and the result
// is true.
bool MonoBehaviour::CallDisableBeforeUnload() {
    if (GetScriptPtr() == nullptr || GetInstance() == nullptr) {
        return true;
    }
    // Only scriptable objects are called here; other behaviours get their disable callbacks from
    // RemoveFromManager.
    if (m_ScriptType == MonoScript::kScriptTypeScriptableObjectDerived) {
        CallMethod(GetMethod(MonoScript::kDisable));
        if (IsInstanceBound()) {
            CallMethod(GetMethod(MonoScript::kDisableInternal));
        }
    }
    return IsInstanceBound();
}

MonoMethod* MonoBehaviour::FindMethod(const char* name) const {
    // m_HasMethods is set at the very end of RebuildInstance, so while the constructor of a newly
    // created instance runs no method is found by name.
    if (GetInstance() == nullptr || !m_HasMethods) {
        return nullptr;
    }
    MonoScript* script = GetScriptPtr();
    return script != nullptr ? script->FindMethod(name) : nullptr;
}

// Null has several meanings: no method, no instance, an exception that was logged, or a method
// that returned null or nothing. Callers cannot tell a failure from it.
MonoObject* MonoBehaviour::CallMethod(MonoMethod* method) {
    MonoObject* instance = GetInstance();
    if (method == nullptr || instance == nullptr) {
        return nullptr;
    }
    // With this slot given, mono hands a script exception back here instead of treating it as
    // unhandled.
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, instance, nullptr, &exception);
    if (exception != nullptr) {
        LogManagedException(exception, GetInstanceID());
        return nullptr;
    }
    return result;
}

// The result says whether the method exists and was called, not whether it succeeded: a method
// that throws still gives true.
bool MonoBehaviour::CallMethodByName(const char* name) {
    MonoMethod* method = FindMethod(name);
    if (method == nullptr) {
        return false;
    }
    CallMethod(method);
    return true;
}

void MonoBehaviour::CallMethodIfActive(int slot) {
    MonoMethod* method = GetMethod(slot);
    // Activity is tested right before the call, because start methods that ran just before may
    // have deactivated the game object.
    if (method != nullptr && IsGameObjectActive()) {
        CallMethod(method);
    }
}

MonoObject* MonoBehaviour::InvokeMethodWithArgument(MonoMethod* method, MonoObject* argument) {
    MonoObject* instance = GetInstance();
    if (method == nullptr || instance == nullptr) {
        return nullptr;
    }
    return InvokeMethodChecked(m_ScriptClass, instance, method, argument, this);
}

// The way by which start methods and messages are called. A method declared to return IEnumerator
// becomes a coroutine simply by being called like this; with any other return type the result is
// just passed on.
MonoObject* MonoBehaviour::InvokeMethodOrCoroutine(MonoMethod* method, MonoObject* argument) {
    MonoObject* result = InvokeMethodWithArgument(method, argument);
    if (result != nullptr) {
        HandleCoroutineReturn(method, result);
    }
    return result;
}

Coroutine* MonoBehaviour::HandleCoroutineReturn(MonoMethod* method, MonoObject* returned) {
    const ScriptingManager* scripting = GetScriptingManagerPtr();
    if (returned == nullptr || method == nullptr || scripting == nullptr) {
        return nullptr;
    }
    // The declared return type decides, not the returned object. A method declared as returning
    // `object` starts no coroutine, even if what it returns is an enumerator.
    MonoType* returnType = mono_signature_get_return_type(mono_method_signature(method));
    if (returnType == nullptr || mono_class_from_mono_type(returnType) != scripting->GetCommonClasses().iEnumerator) {
        return nullptr;
    }
    return CreateCoroutine(returned, method);
}

Coroutine* MonoBehaviour::CreateCoroutine(MonoObject* enumerator, MonoMethod* method) {
    // Wrappers finalized on the collector's thread have only queued their releases. They are
    // carried out here, before another coroutine is added.
    Coroutine::ProcessQueuedReleases();
    MonoClass* klass = mono_object_get_class(enumerator);
    MonoMethod* moveNext = FindParameterlessInstanceMethod(klass, "MoveNext");
    // Searched by its ending because an explicitly implemented property has the interface in front
    // of its name, as in System.Collections.IEnumerator.get_Current.
    MonoMethod* current = FindInstanceMethodEndingWith(klass, "get_Current");
    if (moveNext == nullptr || current == nullptr) {
        // `method` is null when a script passed an enumerator directly, and then there is no name
        // to report.
        if (method != nullptr) {
            ReportLog(Format("Coroutine '%s' couldn't be started!", mono_method_get_name(method)), this);
        } else {
            ReportLog("Coroutine couldn't be started!", this);
        }
        return nullptr;
    }
    Coroutine* coroutine = new Coroutine(enumerator, method, moveNext, current, this);
    // Linked before the first step, so a StopAllCoroutines called from within that step finds this
    // coroutine too.
    m_Coroutines.PushBack(*coroutine);
    coroutine->Run();
    // Still held by something it waits for: the creator lets go and hands it out.
    bool waiting = coroutine->GetReferenceCount() > 1;
    // The count is read before this drop because the coroutine may be gone after it. With a count
    // of 2, the creator and one pending call, the pending call keeps it alive and the pointer is
    // returned. With a count of 1 the creator gives up the last reference and the result is null.
    coroutine->DropReference();
    return waiting ? coroutine : nullptr;
}

MonoObject* MonoBehaviour::WrapCoroutine(Coroutine* coroutine) {
    // A coroutine that is not waiting for anything arrives here as null, and the script then gets
    // null instead of a wrapper.
    MonoClass* klass = GetScriptingManager().GetCommonClasses().coroutine;
    if (coroutine == nullptr || klass == nullptr) {
        return nullptr;
    }
    coroutine->SetReferencedByManaged();
    // mono_object_new runs no constructor. The native pointer is written into the first field
    // behind the object header, the same place from which ReleaseCoroutine takes it when the
    // wrapper is finalized.
    MonoObject* wrapper = mono_object_new(mono_domain_get(), klass);
    *reinterpret_cast<Coroutine**>(reinterpret_cast<char*>(wrapper) + sizeof(MonoObject)) = coroutine;
    return wrapper;
}

MonoObject* MonoBehaviour::StartCoroutineAuto(MonoObject* enumerator) {
    if (!IsGameObjectActive()) {
        ReportError(Format("Coroutine couldn't be started because the the game object '%s' is inactive!", GetName()),
                    this);
        return nullptr;
    }
    // No method is known for a bare enumerator. The coroutine therefore has no name, and
    // StopCoroutine, which compares names, does not match it.
    return WrapCoroutine(CreateCoroutine(enumerator, nullptr));
}

MonoObject* MonoBehaviour::StartCoroutineByName(const char* name, MonoObject* argument) {
    if (!IsGameObjectActive()) {
        ReportError(Format("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!", name,
                           GetName()),
                    this);
        return nullptr;
    }
    MonoMethod* method = FindMethod(name);
    if (method == nullptr) {
        ReportError(Format("Coroutine '%s' couldn't be started!", name), this);
        return nullptr;
    }
    // The call runs the method itself and yields the enumerator. If the method is not declared to
    // return IEnumerator, it has run as an ordinary method and the script gets null.
    MonoObject* returned = InvokeMethodWithArgument(method, argument);
    return WrapCoroutine(HandleCoroutineReturn(method, returned));
}

namespace {

// Tells the delayed-call manager which pending calls belong to the named method. The user data of
// a Continue call is its coroutine.
bool IsCoroutineNamed(void* userData, void* name) {
    MonoMethod* method = static_cast<Coroutine*>(userData)->GetMethod();
    return method != nullptr && std::strcmp(mono_method_get_name(method), static_cast<const char*>(name)) == 0;
}

}  // namespace

void MonoBehaviour::StopCoroutine(const char* name) {
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr()) {
        // Works on pending calls rather than on m_Coroutines: the Continue calls of this behaviour
        // whose coroutine passes the name test are cancelled, so several coroutines of the same
        // method stop together.
        calls->CancelCallDelayed(this, Coroutine::Continue, IsCoroutineNamed, const_cast<char*>(name));
    }
}

void MonoBehaviour::StopAllCoroutines() {
    if (m_Coroutines.empty()) {
        return;
    }
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr()) {
        // Two callbacks can resume a coroutine: Continue for ordinary waits and
        // ContinueAfterDownload for downloads. Both are cancelled before the coroutines are
        // detached.
        calls->CancelCallDelayedEither(this, Coroutine::Continue, Coroutine::ContinueAfterDownload);
    }
    // The list shrinks while it is worked through, so the first entry is taken anew each time. The
    // loop ends only because Detach takes the coroutine off the list.
    while (!m_Coroutines.empty()) {
        static_cast<Coroutine*>(m_Coroutines.First())->Detach();
    }
}

void MonoBehaviour::CallAwake() {
    // On an inactive game object the flag stays unset, so the awake is not lost and can still
    // happen at a later call.
    if (m_DidAwake || GetInstance() == nullptr || !IsGameObjectActive()) {
        return;
    }
    // Set before the script runs: an awake method that leads back here must not be called a second
    // time.
    m_DidAwake = true;
    CallMethodIfActive(MonoScript::kAwake);
}

void MonoBehaviour::CallStart() {
    if (m_DidStart) {
        return;
    }
    // Set first, so engine callbacks triggered from inside a start method do not start the
    // behaviour again. Both start methods may be coroutines, hence the call that looks at their
    // result.
    m_DidStart = true;
    if (MonoMethod* main = GetMethod(MonoScript::kCoroutineMain)) {
        InvokeMethodOrCoroutine(main, nullptr);
    }
    if (MonoMethod* start = GetMethod(MonoScript::kCoroutineStart)) {
        InvokeMethodOrCoroutine(start, nullptr);
    }
}

void MonoBehaviour::Update() {
    if (GetInstance() != nullptr) {
        // If the delayed start has not come due yet, it happens now, ahead of the first update. On
        // later frames CallStart returns at its flag.
        CallStart();
        CallMethodIfActive(MonoScript::kUpdate);
    }
}

void MonoBehaviour::FixedUpdate() {
    if (GetInstance() != nullptr) {
        // A fixed step may come before the first Update, so the start has to be ensured here as
        // well.
        CallStart();
        CallMethodIfActive(MonoScript::kFixedUpdate);
    }
}

void MonoBehaviour::LateUpdate() {
    if (GetInstance() != nullptr) {
        CallStart();
        CallMethodIfActive(MonoScript::kLateUpdate);
    }
}

void MonoBehaviour::CallOnRenderObject() {
    if (GetInstance() != nullptr) {
        CallStart();
        CallMethodIfActive(MonoScript::kRenderObject);
    }
}

void MonoBehaviour::CallOnRenderImage(Object* source, Object* destination) {
    if (GetInstance() == nullptr) {
        return;
    }
    CallStart();
    MonoMethod* method = GetMethod(MonoScript::kRenderImage);
    if (method == nullptr) {
        return;
    }
    // Mono expects reference arguments as the object pointers themselves, not as addresses of
    // variables. CallMethod passes no arguments, so this callback is invoked directly and logs its
    // own exception.
    void* arguments[2] = {GetScriptingObject(source), GetScriptingObject(destination)};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, GetInstance(), arguments, &exception);
    if (exception != nullptr) {
        LogManagedException(exception, GetInstanceID());
    }
}

void MonoBehaviour::WakeAfterLoad(int mode) {
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr) {
        // Which messages the game object supports depends on the methods of this script, so that
        // knowledge has to be refreshed.
        gameObject->SetSupportedMessagesDirty();
    }
    Behaviour::WakeAfterLoad(mode);
    if (IsInstanceBound() && !m_DidAwake && IsGameObjectActive()) {
        if ((mode & (4 | 8)) == 0) {
            // The queue is ordered by time. A delay of -1000 places an awake ahead of starts
            // queued around the same time with -10, so a group of loaded behaviours awakes before
            // the first of them starts. With bit 4 or 8 in `mode` there is no waiting and the
            // awake runs at once.
            Schedule(DelayedAwake, this, -1000.0f);
        } else {
            CallAwake();
        }
    } else if (!m_DidAwake && IsInstanceBound() && m_ScriptType == MonoScript::kScriptTypeScriptableObjectDerived) {
        // CallAwake insists on an active game object, which a scriptable object does not have, so
        // its two callbacks are called directly and enable precedes awake. CallMethod ignores a
        // missing method or instance, so no test is needed between them.
        m_DidAwake = true;
        CallMethod(GetMethod(MonoScript::kEnable));
        CallMethod(GetMethod(MonoScript::kAwake));
    }
    // Runs after the awake handling, which may have ended the binding. Bit 1 in `mode` suppresses
    // validation, and a MonoBehaviour also needs a game object for it; a scriptable object does
    // not.
    if ((mode & 1) == 0 && IsInstanceBound() &&
        (m_ScriptType != MonoScript::kScriptTypeMonoBehaviourDerived || gameObject != nullptr)) {
        CallMethod(GetMethod(MonoScript::kValidate));
    }
}

void MonoBehaviour::AddToManager() {
    // The audio filter is switched before the instance test, so it follows the enabled state even
    // when there is no script instance.
    if (m_AudioFilter != nullptr) {
        m_AudioFilter->SetBehaviourEnabled(true);
    }
    if (GetInstance() == nullptr) {
        return;
    }
    MonoScript* script = GetScriptPtr();
    // The execution order applies to the three update lists. Without a script it is 0.
    int order = script != nullptr ? script->GetExecutionOrder() : 0;
    if (IsInstanceBound() && (GetMethod(MonoScript::kCoroutineStart) || GetMethod(MonoScript::kCoroutineMain))) {
        // This call and the per-frame callbacks both lead to CallStart; whichever comes first runs
        // the start methods, and m_DidStart turns the other away.
        Schedule(DelayedStart, this, -10.0f);
    }
    // A behaviour joins a list only if its script has the matching method, so scripts without an
    // update method take up no time in that pass.
    if (IsInstanceBound() && GetMethod(MonoScript::kUpdate)) {
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    }
    if (IsInstanceBound() && GetMethod(MonoScript::kFixedUpdate)) {
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    }
    if (IsInstanceBound() && GetMethod(MonoScript::kLateUpdate)) {
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    }
    if (IsInstanceBound() && GetMethod(MonoScript::kRenderObject)) {
        GetRenderObjectBehaviours().PushBack(m_RenderObjectNode);
    }
    if (IsInstanceBound() && GetMethod(MonoScript::kEnable)) {
        // Awake has to come before enable, but the delayed awake may still be waiting in the
        // queue. If it has already run, this call does nothing.
        CallAwake();
        // The awake method may have destroyed, disabled or removed this behaviour. Going on would
        // enable it all the same and link it into lists it should no longer be in.
        if (!IsInstanceBound() || !GetEnabled() || !IsAddedToManager()) {
            return;
        }
        CallMethodIfActive(MonoScript::kEnable);
    }
    // The enable method is script code too, so the binding is tested again before the image filter
    // and the GUI list.
    if (IsInstanceBound() && GetMethod(MonoScript::kRenderImage)) {
        AddImageFilter();
    }
    if (IsInstanceBound() && GetMethod(MonoScript::kGUI)) {
        GetGUIBehaviours().PushBack(m_GUINode);
    }
}

namespace {

// Adapts the filter callback to the method. Together with the behaviour it also identifies the
// filter when it is removed.
void RenderImageThroughScript(Behaviour* behaviour, RenderTexture* source, RenderTexture* destination) {
    static_cast<MonoBehaviour*>(behaviour)->CallOnRenderImage(source, destination);
}

Camera* CameraOf(MonoBehaviour& behaviour) {
    GameObject* gameObject = behaviour.GetGameObjectPtr();
    if (gameObject == nullptr) {
        return nullptr;
    }
    // Searches the behaviour's own game object and accepts classes derived from Camera. Without a
    // camera there the result is null and no image filter is added or removed.
    return static_cast<Camera*>(gameObject->FindComponentDerivedFrom(Camera::GetClassIDStatic()));
}

}  // namespace

void MonoBehaviour::AddImageFilter() {
    Camera* camera = CameraOf(*this);
    if (camera == nullptr) {
        return;
    }
    MonoMethod* method = GetMethod(MonoScript::kRenderImage);
    const CommonScriptingClasses& classes = GetScriptingManager().GetCommonClasses();
    ImageFilter filter;
    filter.behaviour = this;
    filter.callback = RenderImageThroughScript;
    // Attributes on the script's method set both flags. An attribute class that was not found
    // counts as "attribute absent", and the method is then not examined.
    filter.transformsToLDR = classes.imageEffectTransformsToLDR != nullptr &&
                             MethodHasAttribute(method, classes.imageEffectTransformsToLDR);
    filter.afterOpaque = classes.imageEffectOpaque != nullptr && MethodHasAttribute(method, classes.imageEffectOpaque);
    camera->AddImageFilter(filter);
}

void MonoBehaviour::RemoveImageFilter() {
    if (Camera* camera = CameraOf(*this)) {
        // Only behaviour and callback are filled in; this pair names the filter that
        // AddImageFilter added, whatever flags it had.
        ImageFilter filter;
        filter.behaviour = this;
        filter.callback = RenderImageThroughScript;
        camera->RemoveImageFilter(filter);
    }
}

void MonoBehaviour::RemoveFromManager() {
    if (m_AudioFilter != nullptr) {
        m_AudioFilter->SetBehaviourEnabled(false);
    }
    // The nodes leave their lists before any script code runs, so the disable callbacks below see
    // a behaviour that is already off them. Unlink is also called for nodes that were never
    // linked, since AddToManager links only those the script has a method for.
    m_UpdateNode.Unlink();
    m_FixedUpdateNode.Unlink();
    m_LateUpdateNode.Unlink();
    m_GUINode.Unlink();
    m_RenderObjectNode.Unlink();
    if (GetInstance() == nullptr) {
        return;
    }
    if (GetMethod(MonoScript::kRenderImage)) {
        RemoveImageFilter();
    }
    // A behaviour that never awoke was not enabled either and gets no disable callback. The
    // binding is tested again for the second call because the first may destroy the instance.
    if (IsInstanceBound() && m_DidAwake) {
        CallMethod(GetMethod(MonoScript::kDisable));
    }
    if (IsInstanceBound() && m_DidAwake) {
        CallMethod(GetMethod(MonoScript::kDisableInternal));
    }
    if (IsInstanceBound() && (GetMethod(MonoScript::kCoroutineStart) || GetMethod(MonoScript::kCoroutineMain))) {
        if (DelayedCallManager* manager = GetDelayedCallManagerPtr()) {
            // A start still waiting is dropped and AddToManager queues it anew when the behaviour
            // returns. No data test is needed, as the callback and the object identify the call.
            manager->CancelCallDelayed(this, DelayedStart, nullptr, nullptr);
        }
    }
}

void MonoBehaviour::Deactivate(int mode) {
    // Mode 1 leaves the coroutines running; in other modes they stop before the base class
    // deactivates the behaviour.
    if (mode != 1) {
        StopAllCoroutines();
    }
    Behaviour::Deactivate(mode);
}

void MonoBehaviour::BeforeComponentDestroy() {
    // The callbacks below can ask for the same game object to be destroyed again. That second
    // entry is reported and ignored, which keeps the destroy callback from running twice.
    if (m_IsDestroying) {
        ReportError("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour", this);
        return;
    }
    m_IsDestroying = true;
    // Destroy is the counterpart of awake: a behaviour that did not awake ends without either
    // callback.
    if (GetInstance() == nullptr || !m_DidAwake) {
        return;
    }
    // A scriptable object is in no manager list, so its disable callbacks have to come from here.
    // For a MonoBehaviour they belong to RemoveFromManager.
    if (m_ScriptType == MonoScript::kScriptTypeScriptableObjectDerived) {
        CallMethod(GetMethod(MonoScript::kDisable));
        if (IsInstanceBound()) {
            CallMethod(GetMethod(MonoScript::kDisableInternal));
        }
    }
    if (IsInstanceBound()) {
        CallMethod(GetMethod(MonoScript::kDestroy));
    }
}

void MonoBehaviour::ResetToContext() {
    // The script's Reset method is called only while the player is not running.
    if (GetInstance() != nullptr && !IsPlayerRunning()) {
        CallMethodByName("Reset");
    }
}

int MonoBehaviour::GetSupportedMessages() {
    if (GetInstance() == nullptr) {
        return 0;
    }
    MessageHandler& handler = GetMessageHandler();
    // An unknown message name gives a negative index. It is tested first, since adding it to the
    // base would otherwise hit one of the fixed slots.
    auto has = [&](const char* name) {
        int index = handler.MessageNameToIndex(name);
        return index >= 0 && GetMethod(kMessageSlotBase + index) != nullptr;
    };
    // Enter and exit share one bit. A script with OnCollisionEnter and OnCollisionStay gives 2 | 1
    // = 3, and with OnWillRenderObject as well 0x13.
    int mask = 0;
    if (has("OnCollisionEnter") || has("OnCollisionExit")) mask |= 2;
    if (has("OnCollisionStay")) mask |= 1;
    if (has("OnWillRenderObject")) mask |= 0x10;
    return mask;
}

namespace {

// A message whose script parameter is an engine value type wrapping one int (a player, a
// connection error) reaches a method declaring that type as that type: the binder would not
// turn a boxed int into it and the call would fail. Any other declaration gets the int.
MonoClass* NamedIntParameterClass(const MessageIdentifier& message, MonoMethod* method) {
    MonoManager* manager = GetMonoManagerPtr();
    MonoMethodSignature* signature = mono_method_signature(method);
    if (message.scriptParameterName == nullptr || manager == nullptr || manager->GetEngineImage() == nullptr ||
        mono_signature_get_param_count(signature) != 1) {
        return mono_get_int32_class();
    }
    // Starting from a null iterator, the first call returns the first parameter, which is the only
    // one here.
    void* iterator = nullptr;
    MonoClass* declared = mono_class_from_mono_type(mono_signature_get_params(signature, &iterator));
    MonoClass* named = mono_class_from_name(manager->GetEngineImage(), "OrvexEngine", message.scriptParameterName);
    uint32_t alignment = 0;
    // Boxing copies as many bytes as the class has, from a four-byte int. A type of another size
    // would read past that int or leave part of it out, so it falls back to the plain int.
    bool fits = named != nullptr && declared == named && mono_class_is_valuetype(named) &&
                mono_class_value_size(named, &alignment) == static_cast<int>(sizeof(int32_t));
    return fits ? named : mono_get_int32_class();
}

}  // namespace

// Turns the untyped data word of a message into a managed argument and calls the script's method.
// The message's parameter class says how to read the word: as a number, as the bits of a float, or
// as the address of a record or object.
void MonoBehaviour::HandleMessage(Object* receiver, int messageIndex, MessageData& data) {
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
    MonoMethod* method = behaviour.GetInstance() != nullptr ? behaviour.GetMethod(kMessageSlotBase + messageIndex) : nullptr;
    if (method == nullptr) {
        return;
    }
    const MessageIdentifier& message = GetMessageHandler().GetMessageIdentifier(messageIndex);
    // Only messages with this option skip disabled behaviours; others reach the script whether it
    // is enabled or not.
    if (!behaviour.GetEnabled() && (message.options & MessageIdentifier::kDontSendToDisabled)) {
        return;
    }
    MonoObject* argument = nullptr;
    // Boxing needs the address of a variable of the right type, so the word is converted up front.
    // A word of 5 gives the int 5 and the boolean true.
    int32_t intValue = static_cast<int32_t>(data.data);
    MonoBoolean boolValue = data.data != 0;
    float floatValue = 0.0f;
    switch (message.parameterClassID) {
        case MessageIdentifier::kNoParameter:
            break;
        case MessageIdentifier::kIntParameter:
            argument = mono_value_box(mono_domain_get(), NamedIntParameterClass(message, method), &intValue);
            break;
        case MessageIdentifier::kBoolParameter:
            argument = mono_value_box(mono_domain_get(), mono_get_boolean_class(), &boolValue);
            break;
        case MessageIdentifier::kFloatParameter:
            // The word carries the float's bit pattern, so it is copied and not converted: on a
            // little-endian platform 0x3F800000 arrives as 1.0, where a cast would give
            // 1065353216.0.
            std::memcpy(&floatValue, &data.data, sizeof(floatValue));
            argument = mono_value_box(mono_domain_get(), mono_get_single_class(), &floatValue);
            break;
        case MessageIdentifier::kCollisionParameter:
            // The word is the address of a contact record that must be valid for the duration of
            // this call; it is dereferenced without a null test.
            argument = ConvertCollisionToScripting(*reinterpret_cast<const ContactRecord*>(data.data));
            break;
        case MessageIdentifier::kManagedObjectParameter: {
            argument = reinterpret_cast<MonoObject*>(data.data);
            MonoMethodSignature* signature = mono_method_signature(method);
            // A null argument fits any reference parameter, and a method without parameters has
            // nothing to compare, so both skip the check.
            if (argument != nullptr && mono_signature_get_param_count(signature) > 0) {
                void* iterator = nullptr;
                MonoClass* expected = mono_class_from_mono_type(mono_signature_get_params(signature, &iterator));
                MonoClass* actual = mono_object_get_class(argument);
                // The argument's class must be the declared one or derived from it. The `false`
                // leaves interfaces out of the comparison.
                if (actual != expected && !mono_class_is_subclass_of(actual, expected, false)) {
                    char text[1024];
                    std::snprintf(text, sizeof(text), "%s couldn't be called because the expected parameter %s doesn't match %s.",
                                  mono_method_get_name(method), mono_class_get_name(actual), mono_class_get_name(expected));
                    ReportError(text, &behaviour);
                    return;
                }
            }
            break;
        }
        default:
            // Any other parameter class means an engine object, which reaches the script as its
            // managed wrapper.
            argument = GetScriptingObject(reinterpret_cast<Object*>(data.data));
            break;
    }
    // Called this way, a message method that returns IEnumerator runs as a coroutine.
    behaviour.InvokeMethodOrCoroutine(method, argument);
}

bool MonoBehaviour::CanHandleMessage(Object* receiver, int messageIndex) {
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
    // Makes the same instance and method test as HandleMessage but ignores the enabled state, so a
    // disabled behaviour can answer true and still skip the message.
    return behaviour.GetInstance() != nullptr && behaviour.GetMethod(kMessageSlotBase + messageIndex) != nullptr;
}

// Returns the managed ID list that belongs to this behaviour's GUI, creating state and list on
// first use. State and list refer to each other: the state holds a handle to the list, and the
// list's first field points back to the state. Null means that the list could not be created; the
// handle is then 0 and the next call tries again.
MonoObject* MonoBehaviour::GetGUIIDList() {
    if (m_GUIState == nullptr) {
        m_GUIState = new GUIState();
    }
    if (m_GUIState->idListHandle != 0) {
        MonoObject* list = mono_gchandle_get_target(m_GUIState->idListHandle);
        // A list is usable only while its first field still points to this state. Otherwise its
        // handle is freed, the mismatch is reported and a new list is made below.
        if (list != nullptr && *reinterpret_cast<void**>(reinterpret_cast<char*>(list) + sizeof(MonoObject)) == m_GUIState) {
            return list;
        }
        mono_gchandle_free(m_GUIState->idListHandle);
        m_GUIState->idListHandle = 0;
        if (Object::LookupObjectById(GetInstanceID()) != this) {
            ReportError("dynamic_instanceID_cast<MonoBehaviour*> (GetInstanceID()) != this", this);
        }
        char text[1024];
        std::snprintf(text, sizeof(text), "GUI ID List is invalid. Recreating GUI ID List: %s class: %s", GetName(),
                      GetScriptClassName().c_str());
        ReportError(text, this);
    }
    MonoClass* listClass = GetScriptingManager().GetCommonClasses().idList;
    MonoObject* list = listClass != nullptr ? NewManagedObject(listClass) : nullptr;
    if (list == nullptr) {
        return nullptr;
    }
    // The constructor runs before the pointer is stored, so it cannot overwrite the field.
    CallDefaultConstructorLogged(list);
    *reinterpret_cast<void**>(reinterpret_cast<char*>(list) + sizeof(MonoObject)) = m_GUIState;
    // The handle keeps the list alive although no managed object may refer to it, and `true` pins
    // it in place. ReleaseInstance frees the handle.
    m_GUIState->idListHandle = mono_gchandle_new(list, true);
    return list;
}

bool MonoBehaviour::DoGUI(const InputEvent* event, int a, int b, int c, int d) {
    MonoMethod* onGUI = GetMethod(MonoScript::kGUI);
    if (GetInstance() == nullptr || onGUI == nullptr) {
        return false;
    }
    CallStart();
    // CallOnGUI invokes the method without arguments, so one that declares parameters is reported
    // and not called.
    if (mono_signature_get_param_count(mono_method_signature(onGUI)) != 0) {
        ReportError("Trying to call input method with no parameters but method requires parameters", this);
        return false;
    }
    // Stays false when CallOnGUI returns early or the script fails, so the event then counts as
    // unused.
    bool used = false;
    CallOnGUI(event, a, b, c, d, used);
    return used;
}

// Brackets the script's GUI method with the engine's managed begin and end calls. An exception
// takes a different way out, in which endGUI is not called and EndGUIFromException takes its
// place.
void MonoBehaviour::CallOnGUI(const InputEvent* event, int a, int b, int c, int d, bool& used) {
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    MonoObject* list = GetGUIIDList();
    MonoObject* managedEvent = NewManagedEvent(event);
    // The begin and end methods are needed as a set. If one of them or the event is missing, the
    // script is not called at all, so no GUI pass is begun that could not be ended.
    if (common.setBeginGUIArguments == nullptr || common.beginGUI == nullptr || common.endGUI == nullptr ||
        managedEvent == nullptr) {
        return;
    }
    int instanceID = GetInstanceID();
    // Mono takes value arguments by address and objects as their own pointers, hence the mixture.
    // The addressed parameters live until the call returns.
    void* beginArguments[5] = {managedEvent, &d, &instanceID, &a, list};
    CallStaticMethod(common.setBeginGUIArguments, beginArguments);
    CallStaticMethod(common.beginGUI, nullptr);
    MonoObject* exception = nullptr;
    // Invoked directly and not through CallMethod, which would log the exception at once; here the
    // engine's GUI code is asked about it first.
    mono_runtime_invoke(GetMethod(MonoScript::kGUI), GetInstance(), nullptr, &exception);
    if (exception == nullptr) {
        void* endArguments[3] = {&b, &c, list};
        CallStaticMethod(common.endGUI, endArguments);
        // Read after endGUI, from the same managed event the script worked with, so a change of
        // its type up to that point counts.
        used = ManagedEventType(managedEvent) == kEventUsed;
        return;
    }
    MonoMethod* fromException = GetMonoManager().FindEngineMethod("GUIUtility", "EndGUIFromException");
    void* exceptionArguments[1] = {exception};
    MonoObject* handled = fromException != nullptr ? CallStaticMethod(fromException, exceptionArguments) : nullptr;
    // A true result means that the GUI code accepts the exception as a way to leave the pass, so
    // it is not logged and the event may still count as used. A missing method, a null result or
    // false leads to the log.
    if (handled != nullptr && ManagedBoolValue(handled)) {
        used = ManagedEventType(managedEvent) == kEventUsed;
        return;
    }
    LogManagedException(exception, GetInstanceID());
}

// Invokes: delayed calls owned by the behaviour with the method name as their data.
namespace {

void InvokeCallback(Object* object, void* userData) {
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
    // The name is looked up each time the call comes due. If the script has no such method,
    // nothing happens and nothing is reported.
    if (behaviour->GetInstance() != nullptr) {
        behaviour->CallMethodByName(static_cast<const char*>(userData));
    }
}

// Matches the new[] in ScriptingInvoke. The delayed call owns the name and hands it to this
// function when it is done with it.
void FreeInvokeName(void* userData) { delete[] static_cast<char*>(userData); }

bool SameInvokeName(void* userData, void* name) {
    // Text is compared, not pointers, because each invoke carries its own copy of the name.
    return std::strcmp(static_cast<const char*>(userData), static_cast<const char*>(name)) == 0;
}

}  // namespace

void ScriptingInvoke(MonoBehaviour& behaviour, const char* methodName, float time, float repeatRate) {
    // A rate of 0 asks for a single call. 0.5 passes, while 0.000001 and -1 raise. Written as a
    // negation, the test also catches NaN, for which both comparisons are false.
    if (!(repeatRate > 0.00001f || repeatRate == 0.0f)) {
        RaiseOrvexException("Invoke repeat rate has to be larger than 0.00001F)");
    }
    // NaN would sort nowhere in the time-ordered queue.
    if (time != time) {
        time = 0.0f;
    }
    // The caller's string may be gone when the call comes due, so the call gets its own copy. The
    // extra byte holds the terminator: "Fire" takes 5.
    size_t length = std::strlen(methodName);
    char* name = new char[length + 1];
    std::memcpy(name, methodName, length + 1);
    GetDelayedCallManager().CallDelayed(InvokeCallback, &behaviour, time, name, repeatRate, FreeInvokeName,
                                        DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate);
}

void ScriptingCancelInvoke(MonoBehaviour& behaviour, const char* methodName) {
    // Cancels the pending invokes of this name together. The const_cast only fits the name to the
    // void* parameter; SameInvokeName does not write to it.
    GetDelayedCallManager().CancelCallDelayed(&behaviour, InvokeCallback, SameInvokeName, const_cast<char*>(methodName));
}

void ScriptingCancelInvokeAll(MonoBehaviour& behaviour) {
    // Without a name test each invoke of the behaviour matches. Coroutines wait under other
    // callbacks and are not affected.
    GetDelayedCallManager().CancelCallDelayed(&behaviour, InvokeCallback, nullptr, nullptr);
}

bool ScriptingIsInvoking(MonoBehaviour& behaviour, const char* methodName) {
    return GetDelayedCallManager().HasDelayedCall(&behaviour, InvokeCallback, SameInvokeName,
                                                  const_cast<char*>(methodName));
}

bool ScriptingIsInvokingAll(MonoBehaviour& behaviour) {
    // Asks by callback alone, so a pending start or a waiting coroutine does not count as an
    // invoke.
    return GetDelayedCallManager().HasDelayedCall(&behaviour, InvokeCallback, nullptr, nullptr);
}
