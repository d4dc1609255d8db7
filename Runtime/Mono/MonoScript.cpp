#include "Runtime/Mono/MonoScript.h"

#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdlib>
#include <vector>

namespace {

const char* const kSlotNames[MonoScript::kFixedSlotCount] = {
    "Update",          "LateUpdate", "FixedUpdate", "Awake",        "Start",
    "Main",            "OnRenderObject", "OnEnable", "OnDisable",   "OnDisableINTERNAL",
    "Start",           "Main",       "OnRenderImage", "OnDrawGizmos", "OnGUI",
    "OnValidate",      "OnSerializeNetworkView", "OnNetworkInstantiate", "OnDestroy", "OnAudioFilterRead"};

// The networking layer's registration of remote procedures, which sits above this module.
RegisterRPCFunction gRegisterRPC = nullptr;

void RegisterRPC(const char* name) {
    if (gRegisterRPC != nullptr) {
        gRegisterRPC(name);
        return;
    }
    static bool reported = false;
    if (!reported) {
        reported = true;
        ErrorString(std::string("MonoScript: no RPC registration is installed, so the RPC '") + name +
                    "' and later ones are not registered");
    }
}

int ParameterCount(MonoMethod* method) {
    return static_cast<int>(mono_signature_get_param_count(mono_method_signature(method)));
}

MonoClass* ParameterClass(MonoMethod* method, int index, int* kind = nullptr) {
    void* iterator = nullptr;
    MonoType* type = nullptr;
    for (int i = 0; i <= index; ++i) {
        type = mono_signature_get_params(mono_method_signature(method), &iterator);
    }
    if (kind != nullptr) {
        *kind = type != nullptr ? mono_type_get_type(type) : 0;
    }
    return type != nullptr ? mono_class_from_mono_type(type) : nullptr;
}

bool ReturnsCoroutine(MonoMethod* method) {
    MonoClass* iEnumerator = GetScriptingManager().GetCommonClasses().iEnumerator;
    return iEnumerator != nullptr && GetMethodReturnClass(method) == iEnumerator;
}

// The engine class a managed engine class wraps, -1 for other classes.
int EngineClassIDOf(MonoClass* klass) {
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr || klass == nullptr || mono_class_get_image(klass) != manager->GetEngineImage()) {
        return -1;
    }
    int classID = Object::StringToClassID(mono_class_get_name(klass));
    return classID >= 0 && classID < manager->GetClassIDTableSize() && manager->ClassIDToScriptingClass(classID) == klass
               ? classID
               : -1;
}

}  // namespace

void SetRegisterRPCFunction(RegisterRPCFunction function) { gRegisterRPC = function; }

MonoScript::MonoScript(MemoryLabel label, ObjectCreationMode mode)
    : TextAsset(label, mode),
      m_ExecutionOrder(0),
      m_PropertiesHash(0),
      m_Class(nullptr),
      m_ScriptType(kScriptTypeNotInitialized),
      m_IsEditorScript(false) {}

MonoScript::~MonoScript() {
    std::vector<Object*> behaviours;
    Object::FindObjectsOfType(MonoBehaviour::GetClassIDStatic(), &behaviours, false);
    for (Object* object : behaviours) {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
        if (behaviour->GetScript().GetInstanceID() == GetInstanceID() && behaviour->GetInstance() != nullptr) {
            behaviour->DropScriptInstance();
        }
    }
    ClearMethodMap();
}

void MonoScript::RegisterClass() { RegisterClassOf<MonoScript>(TextAsset::GetClassIDStatic(), "MonoScript", false); }

void MonoScript::WakeAfterLoad(int mode) {
    if ((mode & 2) == 0) {
        Rebuild();
    }
}

std::string MonoScript::GetScriptFullClassName() const {
    return m_Namespace.empty() ? m_ClassName : m_Namespace + "." + m_ClassName;
}

MonoMethod* MonoScript::FindMethod(const char* name) const {
    if (m_Class == nullptr) {
        return nullptr;
    }
    MethodMap::const_iterator found = m_MethodMap.find(name);
    return found != m_MethodMap.end() ? found->second : nullptr;
}

void MonoScript::Rebuild() {
    MonoManager* manager = GetMonoManagerPtr();
    Init(manager != nullptr ? manager->GetScriptClass(m_ClassName, m_Namespace, m_AssemblyName) : nullptr);
}

bool MonoScript::Init(MonoClass* klass) {
    m_Methods.clear();
    m_Class = nullptr;
    if (klass == nullptr) {
        m_ScriptType = kScriptTypeClassNotFound;
        return false;
    }
    m_Class = klass;
    if (mono_class_get_flags(klass) & 0x80) {
        m_ScriptType = kScriptTypeClassIsAbstract;
        return false;
    }
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    if (ScriptingClassIsSubclassOf(klass, common.monoBehaviour)) {
        m_ScriptType = kScriptTypeMonoBehaviourDerived;
    } else if (ScriptingClassIsSubclassOf(klass, common.scriptableObject)) {
        m_ScriptType = kScriptTypeScriptableObjectDerived;
    } else {
        m_ScriptType = kScriptTypeNothingDerived;
        return false;
    }
    ClearMethodMap();
    FillMethodMap(klass);
    if (common.rpc != nullptr) {
        for (const auto& entry : m_MethodMap) {
            if (MethodHasAttribute(entry.second, common.rpc)) {
                RegisterRPC(entry.first);
            }
        }
    }
    BuildScriptMethodTable();
    return true;
}

void MonoScript::FillMethodMap(MonoClass* klass) {
    MonoClass* behaviour = GetScriptingManager().GetCommonClasses().monoBehaviour;
    // A derived class's method hides a base class's method of the same name.
    for (; klass != nullptr && klass != behaviour; klass = mono_class_get_parent(klass)) {
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator)) {
            MonoMethodSignature* signature = mono_method_signature(method);
            const char* name = mono_method_get_name(method);
            if (signature == nullptr || !mono_signature_is_instance(signature) || m_MethodMap.count(name) != 0) {
                continue;
            }
            char* owned = static_cast<char*>(std::malloc(std::strlen(name) + 1));
            std::strcpy(owned, name);
            m_MethodMap.emplace(owned, method);
        }
    }
}

void MonoScript::ClearMethodMap() {
    for (auto& entry : m_MethodMap) {
        std::free(const_cast<char*>(entry.first));
    }
    m_MethodMap.clear();
}

void MonoScript::BuildScriptMethodTable() {
    MessageHandler& handler = MessageHandler::Get();
    m_Methods.assign(kFixedSlotCount + handler.GetMessageCount(), nullptr);
    for (int slot = 0; slot < kFixedSlotCount; ++slot) {
        MethodMap::const_iterator found = m_MethodMap.find(kSlotNames[slot]);
        if (found != m_MethodMap.end()) {
            BuildFixedSlot(slot, found->second);
        }
    }
    for (int j = 0; j < handler.GetMessageCount(); ++j) {
        BuildMessageSlot(j);
    }
}

void MonoScript::BuildFixedSlot(int slot, MonoMethod* method) {
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    MonoClass* expected[2] = {nullptr, nullptr};
    int expectedCount = -1;
    switch (slot) {
        case kRenderImage:
            expected[0] = expected[1] = common.renderTexture;
            expectedCount = 2;
            break;
        case kSerializeNetView:
            expected[0] = common.bitStream;
            expected[1] = common.networkMessageInfo;
            expectedCount = ParameterCount(method) == 1 ? 1 : 2;
            break;
        case kNetworkInstantiate:
            expected[0] = common.networkMessageInfo;
            expectedCount = 1;
            break;
        case kAudioFilterRead:
            expected[0] = common.floatArray;
            expected[1] = common.systemInt32;
            expectedCount = 2;
            break;
        default:
            break;
    }
    if (expectedCount >= 0) {
        if (CheckMethodParameters(method, expected, expectedCount)) {
            m_Methods[slot] = method;
        }
        return;
    }
    if (ParameterCount(method) != 0) {
        ReportScriptError(std::string("Script error: ") + kSlotNames[slot] + "() can not take parameters.");
        return;
    }
    if (ReturnsCoroutine(method)) {
        if (slot == kCoroutineStart || slot == kCoroutineMain) {
            m_Methods[slot] = method;
        } else if (slot != kStart && slot != kMain) {
            ReportScriptError(std::string("Script error: ") + kSlotNames[slot] + "() can not be a coroutine.");
        }
        return;
    }
    m_Methods[slot] = method;
}

void MonoScript::BuildMessageSlot(int messageIndex) {
    const MessageIdentifier& message = MessageHandler::Get().GetMessageIdentifier(messageIndex);
    if ((message.options & MessageIdentifier::kSendToScripts) == 0) {
        return;
    }
    MethodMap::const_iterator found = m_MethodMap.find(message.name);
    if (found == m_MethodMap.end()) {
        return;
    }
    MonoMethod* method = found->second;
    std::string prefix = std::string("Script error: ") + message.name + "\n";
    int count = ParameterCount(method);
    if (count >= 2) {
        ReportScriptError(prefix + "The message must have 0 or 1 parameters.\nThe message will be ignored.");
        return;
    }
    if (count == 1) {
        if (message.parameterClassID == MessageIdentifier::kNoParameter) {
            ReportScriptError(prefix + "The message may not have any parameters.\nThe message will be ignored.");
            return;
        }
        std::string typeName;
        if (!MessageParameterFits(messageIndex, method, typeName)) {
            ReportScriptError(prefix + "This message parameter has to be of type: " + typeName +
                              "\nThe message will be ignored.");
            return;
        }
    }
    m_Methods[kFixedSlotCount + messageIndex] = method;
}

bool MonoScript::MessageParameterFits(int messageIndex, MonoMethod* method, std::string& typeName) {
    const MessageIdentifier& message = MessageHandler::Get().GetMessageIdentifier(messageIndex);
    int kind = 0;
    MonoClass* parameter = ParameterClass(method, 0, &kind);
    MonoManager* manager = GetMonoManagerPtr();
    typeName = message.scriptParameterName != nullptr ? message.scriptParameterName : "";
    if (message.scriptParameterName != nullptr && manager != nullptr && manager->GetEngineImage() != nullptr) {
        MonoClass* named = mono_class_from_name(manager->GetEngineImage(), "OrvexEngine", message.scriptParameterName);
        if (named != nullptr && named == parameter) {
            return true;
        }
    }
    int parameterClassID = message.parameterClassID;
    if (parameterClassID != -1) {
        if (parameter == mono_get_object_class()) {
            return true;
        }
        if (parameterClassID == MessageIdentifier::kCollisionParameter) {
            if (parameter != nullptr && parameter == GetScriptingManager().GetCommonClasses().collision) {
                return true;
            }
            typeName = "Collision";
        } else if (parameterClassID < MessageIdentifier::kIntParameter) {
            int engineClassID = EngineClassIDOf(parameter);
            if (engineClassID >= 0 && Object::IsClassDerivedFrom(parameterClassID, engineClassID)) {
                return true;
            }
            typeName = Object::ClassIDToString(parameterClassID);
        }
    }
    switch (parameterClassID) {
        case MessageIdentifier::kManagedObjectParameter:
            return true;
        case MessageIdentifier::kIntParameter:
            return kind == MONO_TYPE_I4;
        case MessageIdentifier::kBoolParameter:
            return kind == MONO_TYPE_BOOLEAN;
        case MessageIdentifier::kFloatParameter:
            return kind == MONO_TYPE_R4;
        default:
            return false;
    }
}

bool MonoScript::CheckMethodParameters(MonoMethod* method, MonoClass* const* expected, int expectedCount) {
    std::string prefix = std::string("Script error: ") + mono_method_get_name(method) + ".\n";
    if (ParameterCount(method) != expectedCount) {
        char message[1024];
        std::snprintf(message, sizeof(message), "%sThe function must have exactly %i parameters.\n%s", prefix.c_str(),
                      expectedCount, "The function will be ignored.");
        ReportScriptError(message);
        return false;
    }
    bool accepted = true;
    for (int i = 0; i < expectedCount && accepted; ++i) {
        MonoClass* parameter = ParameterClass(method, i);
        accepted = parameter == mono_get_object_class() ||
                   (expected[i] != nullptr && parameter != nullptr &&
                    (expected[i] == parameter || mono_class_is_subclass_of(expected[i], parameter, true)));
    }
    if (accepted) {
        return true;
    }
    std::string names;
    for (int i = 0; i < expectedCount; ++i) {
        names += (i > 0 ? " and " : "") + std::string(expected[i] != nullptr ? mono_class_get_name(expected[i]) : "");
    }
    ReportScriptError(prefix + "The function parameters have to be of type: " + names + ".\n" +
                      "The function will be ignored.");
    return false;
}

void MonoScript::ReportScriptError(const std::string& message) {
    LogDebugMessage(message, 0, ORVEX_SOURCE_UNIT(), __LINE__, kScriptingError, GetInstanceID());
}

void MonoScript::InitFromClass(MonoClass* klass) {
    m_ClassName = mono_class_get_name(klass);
    m_Namespace = mono_class_get_namespace(klass);
    m_PropertiesHash = 0;
    m_IsEditorScript = false;
    MonoAssembly* assembly = mono_image_get_assembly(mono_class_get_image(klass));
    MonoAssemblyName* name = assembly != nullptr ? mono_assembly_get_name(assembly) : nullptr;
    char* displayName = name != nullptr ? mono_stringify_assembly_name(name) : nullptr;
    if (displayName != nullptr) {
        m_AssemblyName = displayName;
        mono_free(displayName);
    }
}

void MonoScript::InitWithNames(const std::string& scriptText, const std::string& className,
                               const std::string& nameSpace, const std::string& assemblyName, bool isEditorScript) {
    SetScript(scriptText);
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
    m_IsEditorScript = isEditorScript;
    m_PropertiesHash = 0;
}

MonoScript* CreateMonoScriptForClass(MonoClass* klass) {
    void* memory = NewWithLabel(sizeof(MonoScript), kMemBaseObject, __FILE__, __LINE__);
    MonoScript* script = new (memory) MonoScript(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateRuntimeInstanceId(script);
    script->Reset();
    script->InitFromClass(klass);
    GetScriptingManager().GetScriptReferences().insert(PPtr<MonoScript>(script));
    script->WakeAfterLoad(4);
    return script;
}

IMPLEMENT_OBJECT_SERIALIZE(MonoScript)
