/*
 * Starts the managed runtime, loads the script assemblies into it and lets native code look up and
 * call managed methods. InitializeManagedRuntime has to succeed first; when the manager wakes, it
 * picks the assemblies, loads their images from memory and fills the tables of classes, vtables
 * and methods which the lookups and calls read. An image's slot number equals its assembly's index
 * in the name list, and an empty slot means not selected or not loaded. The calls near the end
 * resolve a method by name, fit one optional argument to it, invoke it, and turn a managed
 * exception into a log entry and a null result.
 */
#include "Runtime/Mono/MonoManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/InternalCall.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MainThreadReleases.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/PlayerLoopUtility.h"
#include "Runtime/Utilities/StringUtility.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The folders given to InitializeManagedRuntime, stored only once its folder checks have passed.
std::vector<std::string> gAssemblySearchPaths;
// The registration with the runtime is process-wide, while a manager can be constructed more than
// once; the flag keeps a later manager from adding the same loader again.
bool gPluginFinderInstalled = false;
// Entry 0 of the class ID to vtable table, copied here so that GetCachedObjectVTable can read it
// without going through the manager. It is null whenever that table is empty.
MonoVTable* gCachedObjectVTable = nullptr;

// The runtime keeps every image it loads until the process ends, and reads it in place: the
// files' bytes are held here for it, rather than copied into a block of the runtime's that
// nothing we can see points to at exit. Never destroyed, as the images are not.
std::vector<std::unique_ptr<std::string>>& LoadedImageBytes() {
    // The strings sit behind unique_ptr so that growth of the vector moves pointers only. The
    // runtime holds the address of the bytes, and a std::string that is itself moved may place
    // short contents elsewhere.
    static auto* held = new std::vector<std::unique_ptr<std::string>>();
    return *held;
}

const char* const kEngineNamespace = "OrvexEngine";
const char* const kEditorNamespace = "OrvexEditor";
const char* const kEditorInternalNamespace = "OrvexEditorInternal";

void ReportMissingClass(const char* className) {
    // snprintf writes at most 511 characters and the terminating null, so an overlong name is cut
    // off rather than written past the buffer.
    char message[512];
    std::snprintf(message, sizeof(message),
                  "Mono Class %s couldn't be found! This might lead to random crashes later on!", className);
    ErrorString(message);
}

void ReportMissingMethod(const char* className, const char* methodName) {
    char message[512];
    std::snprintf(message, sizeof(message),
                  "Mono Class %s and method %s couldn't be found! This might lead to random crashes later on!",
                  className, methodName);
    ErrorString(message);
}

// The context's instance id goes into the log entry to tie the message to an object; 0 stands for
// no object.
void ReportWithContext(const std::string& message, Object* context) {
    LogDebugMessage(message, 0, ORVEX_SOURCE_UNIT(), __LINE__, kError, context ? context->GetInstanceID() : 0);
}

// The platform-invoke loads of the game's native plug-ins: the data folder's (the current
// folder's) "Plugins" folder is tried with the library name as given and with the extension
// "so".
void* LoadPluginFromDataFolder(const char* name, int flags, char** error, void* userData) {
    (void)userData;
    (void)error;
    // Without a name there is no file to look for; a null result tells the runtime that this
    // loader found nothing.
    if (name == nullptr) {
        return nullptr;
    }
    std::string path = JoinPath(JoinPath(GetCurrentDirectory(), "Plugins"), name);
    // The extension is added only when the plain name is no regular file, so a library that is
    // named in full is found first.
    if (!IsRegularFile(path)) {
        path = AppendExtension(path, "so");
    }
    if (!IsRegularFile(path)) {
        return nullptr;
    }
    // Without the runtime's lazy flag all undefined functions are bound at load time, so a plug-in
    // that lacks one fails here and not at its first call.
    return dlopen(path.c_str(), (flags & MONO_DL_LAZY) ? RTLD_LAZY : RTLD_NOW);
}

// The handle is the one LoadPluginFromDataFolder got from dlopen, since both functions are
// registered as a pair. Null means that the plug-in has no such symbol.
void* FindPluginSymbol(void* handle, const char* name, char** error, void* userData) {
    (void)error;
    (void)userData;
    return dlsym(handle, name);
}

// Where the system's runtime keeps its configuration: its dll maps send the core library's
// platform invokes (number formatting, time zones, files) to the runtime's native helpers.
const char* const kSystemRuntimeConfiguration = "/etc/mono/config";

// The folder of the runtime's own shared library, which the configuration's "$mono_libdir"
// names; the runtime would take the data folder for it, where no native helper lies.
std::string RuntimeLibraryFolder() {
    // dladdr tells which loaded module contains a given address, so the address of a runtime
    // function leads to the runtime's library file. On failure the empty result makes
    // LoadRuntimeConfiguration leave the placeholder in the text.
    Dl_info info = {};
    if (dladdr(reinterpret_cast<void*>(&mono_jit_init_version), &info) == 0 || info.dli_fname == nullptr) {
        return std::string();
    }
    return GetFolderFromPath(info.dli_fname);
}

// The data folder's configuration folder holds the runtime's profile files, not its dll maps;
// those come from the system's installation.
void LoadRuntimeConfiguration() {
    std::string system;
    // A file that cannot be read does not stop the startup: this function returns no result, and
    // InitializeManagedRuntime carries on without the dll maps.
    if (!ReadWholeFileToString(system, kSystemRuntimeConfiguration)) {
        ErrorString(std::string("The managed runtime's configuration '") + kSystemRuntimeConfiguration +
                    "' cannot be read; the core library's native paths will fail");
        return;
    }
    const std::string libraryFolder = RuntimeLibraryFolder();
    if (!libraryFolder.empty()) {
        ReplaceAll(system, "$mono_libdir", libraryFolder);
    }
    // The text is parsed from memory because the folder was filled in only in this copy. With the
    // runtime's library in "/usr/lib", an entry "$mono_libdir/libhelper.so" reaches the parser as
    // "/usr/lib/libhelper.so".
    mono_config_parse_memory(system.c_str());
}

}  // namespace

MonoManager::MonoManager(MemoryLabel label, ObjectCreationMode mode)
    : ScriptingManager(label, mode), m_WindowIDListHandle(0) {
    ClearTables();
    if (!gPluginFinderInstalled) {
        // The third argument would be the function that closes a library; it is null, so nothing
        // here unloads a plug-in when the runtime is done with it.
        mono_dl_fallback_register(LoadPluginFromDataFolder, FindPluginSymbol, nullptr, nullptr);
        gPluginFinderInstalled = true;
    }
}

MonoManager::~MonoManager() {
    if (m_WindowIDListHandle != 0) {
        // Managed code may still hold the list after the manager is gone, so its native pointer,
        // the first field after the object header, is set to null before the GUIState goes away
        // with the members. This must come before the handle is freed, because the object is
        // reached through the handle.
        if (MonoObject* list = mono_gchandle_get_target(m_WindowIDListHandle)) {
            *reinterpret_cast<void**>(reinterpret_cast<char*>(list) + sizeof(MonoObject)) = nullptr;
        }
        mono_gchandle_free(m_WindowIDListHandle);
    }
    gCachedObjectVTable = nullptr;
}

void MonoManager::RegisterClass() {
    RegisterClassOf<MonoManager>(GlobalGameManager::GetClassIDStatic(), "MonoManager", false);
}

// Empties the tables that hold runtime pointers, together with the file-wide vtable copy, which
// must change whenever its table does. The image slots are not touched; ReloadAssembly sets those
// to null itself when the engine assembly fails.
void MonoManager::ClearTables() {
    ClearCommonClasses();
    ClearClassIDTable();
    m_ClassIDToVTable.clear();
    gCachedObjectVTable = nullptr;
}

void MonoManager::WakeAfterLoad(int mode) {
    (void)mode;
    // A player started without the managed runtime runs no scripts; there is nothing to load.
    if (mono_get_root_domain() == nullptr) {
        return;
    }
    // The assembly names have to be in place by now, because both the selection and the load walk
    // that list.
    ReloadAssembly(SelectAssemblies());
}

// Builds the mask for ReloadAssembly, in which bit i stands for assembly i: a game assembly found
// on disk at index 5 adds 1 << 5 = 32. The engine assembly is requested without a look at the
// disk, so its absence ends as a reported load failure, while game assemblies that are absent are
// passed over silently.
uint32_t MonoManager::SelectAssemblies() const {
    uint32_t mask = 1u << kEngineAssembly;
    // The mask has 32 bits and a shift by 32 or more is undefined, so an assembly from index 32 on
    // cannot be selected.
    for (int i = kFirstGameAssembly; i < GetAssemblyCount() && i < 32; ++i) {
        if (IsRegularFile(GetAssemblyPath(i))) {
            mask |= 1u << i;
        }
    }
    return mask;
}

// Loads the selected assemblies and rebuilds what depends on them, in a fixed order: images first,
// then the class and vtable tables, then the common classes, then the window list that needs one
// of those classes. A failed game assembly changes only the result code and the rest goes on; a
// failed engine assembly empties the tables and ends the reload.
int MonoManager::ReloadAssembly(uint32_t assemblyMask) {
    ConsolePrintf("Begin MonoManager ReloadAssembly\n");
    // The images and tables are replaced below without a lock, so pending operations are finished
    // and the loading thread is stopped before anything is touched.
    GetPreloadManager().WaitForAllOperations();
    GetPreloadManager().StopThread();
    int64_t start = GetTimeNanoseconds();

    bool anyImage = false;
    // One filled slot is enough to show that assemblies were loaded before. The reload still goes
    // on after the message; after a failed engine load the slots are null again, so another
    // attempt is not reported.
    for (MonoImage* image : m_ScriptImages) {
        anyImage = anyImage || image != nullptr;
    }
    if (anyImage) {
        ErrorString("Reload Assembly may not be called multiple times in the player");
    }
    // Wrappers made against the old images must not outlive them.
    std::vector<Object*> objects;
    Object::FindObjectsOfType(Object::GetClassIDStatic(), &objects, true);
    for (Object* object : objects) {
        if (object->GetCachedScriptingObject() != nullptr) {
            object->SetCachedScriptingObject(nullptr);
        }
    }
    // These pointers refer to classes of the previous images, so they are dropped before the slots
    // get new ones. ClassLibraryInitializer, which runs inside the load, therefore runs while the
    // common classes are unset.
    ClearCommonClasses();

    LoadScriptAssemblies(assemblyMask);

    int result = kReloadSucceeded;
    for (int i = 0; i < GetAssemblyCount() && i < 32; ++i) {
        // Slots that the mask left out are null or absent on purpose, so the mask bit is tested
        // before the slot.
        if ((assemblyMask & (1u << i)) && (i >= static_cast<int>(m_ScriptImages.size()) || m_ScriptImages[i] == nullptr)) {
            std::string message = "Loading script assembly \"" + GetAssemblyPath(i) + "\" failed!";
            LogDebugMessage(message, 0, ORVEX_SOURCE_UNIT(), __LINE__, kScriptingAssemblyError);
            result = kReloadGameAssemblyFailed;
        }
    }
    mono_gc_collect(mono_gc_max_generation());

    // Without the engine image neither table can be filled. The slots keep their number but become
    // null, so that class lookups find nothing instead of game classes whose engine base is
    // absent.
    if (GetEngineImage() == nullptr) {
        m_ScriptImages.assign(m_ScriptImages.size(), nullptr);
        ClearTables();
        return kReloadEngineAssemblyFailed;
    }
    RebuildClassIDToScriptingClass();
    InitializeCommonScriptingClasses();
    // 114 and 115 are the class IDs of MonoBehaviour and MonoScript. Objects of these kinds that
    // exist already are only reported; nothing here binds them to the classes just loaded.
    if (Object::FindAllDerivedObjects(114, nullptr, false) != 0) {
        ErrorString("Object::FindAllDerivedObjects (ClassID(MonoBehaviour), NULL) != 0");
    }
    if (Object::FindAllDerivedObjects(115, nullptr, false) != 0) {
        ErrorString("Object::FindAllDerivedObjects (ClassID(MonoScript), NULL) != 0");
    }
    // The list is an instance of the IDList class, so this has to follow
    // InitializeCommonScriptingClasses.
    CreateManagedWindowIDList();
    // The clock counts nanoseconds, so a difference of 1250000000 divided by 1e9 is printed as
    // 1.250 seconds.
    ConsolePrintf("- Completed reload, in %6.3f seconds\n", static_cast<double>(GetTimeNanoseconds() - start) / 1e9);
    return result;
}

// Fills the image slots one by one. Any failure leaves its slot null and moves on to the next
// assembly, so one bad file does not keep the others from loading; ReloadAssembly recognizes the
// failures afterwards by the null slots.
void MonoManager::LoadScriptAssemblies(uint32_t assemblyMask) {
    for (int i = 0; i < GetAssemblyCount(); ++i) {
        bool selected = i < 32 && (assemblyMask & (1u << i));
        if (!selected) {
            // A slot past the end is not added, which is why readers such as GetAssemblyAt test
            // the size as well as null.
            if (i < static_cast<int>(m_ScriptImages.size())) {
                m_ScriptImages[i] = nullptr;
            }
            continue;
        }
        // Growing up to i + 1 keeps slot and assembly index equal when assemblies are left out:
        // with 0 and 3 selected on an empty vector the size becomes 1 and then 4, and slots 1 and
        // 2 hold null.
        if (static_cast<int>(m_ScriptImages.size()) < i + 1) {
            m_ScriptImages.resize(i + 1, nullptr);
        }
        // The slot stays null until the last step has succeeded, so each early continue below
        // marks the assembly as failed.
        m_ScriptImages[i] = nullptr;
        std::string relativePath = GetAssemblyPath(i);
        std::string absolutePath = MakeAbsolutePath(relativePath);
        auto bytes = std::make_unique<std::string>();
        if (!ReadWholeFileToString(*bytes, absolutePath)) {
            continue;
        }
        MonoImageOpenStatus status = MONO_IMAGE_OK;
        // The first false tells the runtime not to copy the data. It reads from this string from
        // now on, so the bytes must neither move nor change while the image is open.
        MonoImage* image = mono_image_open_from_data_with_name(&(*bytes)[0], static_cast<uint32_t>(bytes->size()),
                                                               false, &status, false, absolutePath.c_str());
        if (status != MONO_IMAGE_OK || image == nullptr) {
            ConsolePrintf("Failed loading assembly %s\n", relativePath.c_str());
            continue;
        }
        // The open image now refers to the bytes, so they are handed to the permanent store before
        // the assembly load, and stay there even if that load fails.
        LoadedImageBytes().push_back(std::move(bytes));
        ConsolePrintf("Loading %s into Orvex Child Domain\n", absolutePath.c_str());
        MonoAssembly* assembly = mono_assembly_load_from_full(image, absolutePath.c_str(), &status, false);
        if (status != MONO_IMAGE_OK || assembly == nullptr) {
            ConsolePrintf("Failed loading assembly '%s'\n", relativePath.c_str());
            continue;
        }
        // The image is taken from the assembly instead of from the open call, because the runtime
        // may answer with an assembly it had loaded already, which has an image of its own.
        m_ScriptImages[i] = mono_assembly_get_image(assembly);
    }
    // The engine's managed initializer runs after all slots are filled, so it can reach the game
    // assemblies as well. The 0 asks for an Init without parameters; if the class or the method is
    // absent, the step is skipped without a message.
    if (GetEngineImage() != nullptr) {
        MonoClass* initializer = mono_class_from_name(GetEngineImage(), kEngineNamespace, "ClassLibraryInitializer");
        MonoMethod* init = initializer != nullptr ? mono_class_get_method_from_name(initializer, "Init", 0) : nullptr;
        if (init != nullptr) {
            CallStaticMethod(init, nullptr);
        }
    }
}

// The base class fills the table of classes; this adds the vtable for the current domain at the
// same index. Class IDs without a managed class keep null in both, so a reader has to test the
// entry.
void MonoManager::RebuildClassIDToScriptingClass() {
    ScriptingManager::RebuildClassIDToScriptingClass();
    m_ClassIDToVTable.assign(m_ClassIDToClass.size(), nullptr);
    for (size_t i = 0; i < m_ClassIDToClass.size(); ++i) {
        if (m_ClassIDToClass[i] != nullptr) {
            m_ClassIDToVTable[i] = mono_class_vtable(mono_domain_get(), m_ClassIDToClass[i]);
        }
    }
    gCachedObjectVTable = m_ClassIDToVTable.empty() ? nullptr : m_ClassIDToVTable[0];
}

// mono_object_new allocates the object with its fields zeroed and runs no constructor. A caller
// that needs the constructor calls mono_runtime_object_init afterwards, as
// CreateManagedWindowIDList does.
MonoObject* MonoManager::CreateManagedObject(MonoClass* klass) {
    return klass != nullptr ? mono_object_new(mono_domain_get(), klass) : nullptr;
}

// Looks up the managed classes and methods that native code uses by name. A required one that is
// not found is reported and left null, an optional one is left null silently, so code that uses an
// entry must be ready for null.
void MonoManager::InitializeCommonScriptingClasses() {
    CommonScriptingClasses& c = m_CommonClasses;
    struct NamedClass {
        // Points at the field of m_CommonClasses to fill, so a new class needs only its field and
        // one line in the table.
        MonoClass** entry;
        const char* name;
        bool optional;
    };
    // The two fields event and guiEvent both name the managed class Event and so receive the same
    // pointer.
    const NamedClass engineClasses[] = {
        {&c.monoBehaviour, "MonoBehaviour", false}, {&c.component, "Component", false},
        {&c.scriptableObject, "ScriptableObject", false}, {&c.vector2, "Vector2", false},
        {&c.vector3, "Vector3", false}, {&c.vector4, "Vector4", false}, {&c.rect, "Rect", false},
        {&c.quaternion, "Quaternion", false}, {&c.matrix4x4, "Matrix4x4", false}, {&c.bounds, "Bounds", false},
        {&c.resolution, "Resolution", false}, {&c.particle, "Particle", false}, {&c.color, "Color", false},
        {&c.color32, "Color32", false}, {&c.camera, "Camera", false}, {&c.renderTexture, "RenderTexture", false},
        {&c.layerMask, "LayerMask", false}, {&c.serializeField, "SerializeField", false},
        {&c.waitForSeconds, "WaitForSeconds", false}, {&c.waitForFixedUpdate, "WaitForFixedUpdate", false},
        {&c.waitForEndOfFrame, "WaitForEndOfFrame", false}, {&c.coroutine, "Coroutine", false},
        {&c.engineObject, "Object", false}, {&c.event, "Event", false}, {&c.guiEvent, "Event", false},
        {&c.serializePrivateVariables, "SerializePrivateVariables", false},
        {&c.hideInInspector, "HideInInspector", false}, {&c.guiStyle, "GUIStyle", false},
        {&c.animationCurve, "AnimationCurve", false}, {&c.boneWeight, "BoneWeight", false},
        {&c.animationEvent, "AnimationEvent", false}, {&c.assetBundleRequest, "AssetBundleRequest", false},
        {&c.asyncOperation, "AsyncOperation", false},
        {&c.assetBundleCreateRequest, "AssetBundleCreateRequest", false}, {&c.cacheIndex, "CacheIndex", false},
        {&c.keyframe, "Keyframe", false}, {&c.imageEffectOpaque, "ImageEffectOpaque", false},
        {&c.imageEffectTransformsToLDR, "ImageEffectTransformsToLDR", false}, {&c.idList, "IDList", false},
        {&c.raycastHit, "RaycastHit", true}, {&c.animationState, "AnimationState", true},
        {&c.collider, "Collider", true}, {&c.www, "WWW", true}, {&c.mesh, "Mesh", true},
        {&c.collision, "Collision", true}, {&c.contactPoint, "ContactPoint", true},
        {&c.controllerColliderHit, "ControllerColliderHit", true}, {&c.rpc, "RPC", true},
        {&c.hostData, "HostData", true}, {&c.bitStream, "BitStream", true},
        {&c.networkPlayer, "NetworkPlayer", true}, {&c.networkViewID, "NetworkViewID", true},
        {&c.networkMessageInfo, "NetworkMessageInfo", true}, {&c.detailPrototype, "DetailPrototype", true},
        {&c.treePrototype, "TreePrototype", true}, {&c.treeInstance, "TreeInstance", true},
        {&c.splatPrototype, "SplatPrototype", true}, {&c.cachedFile, "CachedFile", true},
    };
    for (const NamedClass& named : engineClasses) {
        *named.entry = GetEngineClass(named.name, named.optional);
    }
    // These classes come from the runtime's core library and not from the script images. A lookup
    // that fails here leaves null without a message.
    MonoImage* corlib = mono_get_corlib();
    c.iEnumerator = mono_class_from_name(corlib, "System.Collections", "IEnumerator");
    c.systemUInt16 = mono_class_from_name(corlib, "System", "UInt16");
    c.systemUInt32 = mono_class_from_name(corlib, "System", "UInt32");
    c.systemInt16 = mono_class_from_name(corlib, "System", "Int16");
    c.systemInt32 = mono_class_from_name(corlib, "System", "Int32");
    c.systemByte = mono_class_from_name(corlib, "System", "Byte");
    c.systemString = mono_class_from_name(corlib, "System", "String");
    c.systemSingle = mono_class_from_name(corlib, "System", "Single");
    c.systemDouble = mono_class_from_name(corlib, "System", "Double");
    c.enumClass = mono_get_enum_class();
    // The 1 is the number of dimensions, which gives the class of a plain float array. The element
    // class must not be null for this call, hence the test.
    c.floatArray = c.systemSingle != nullptr ? mono_array_class_get(c.systemSingle, 1) : nullptr;

    struct NamedMethod {
        MonoMethod** entry;
        const char* className;
        const char* methodName;
        bool optional;
    };
    const NamedMethod methods[] = {
        {&c.invokeMember, "SetupCoroutine", "InvokeMember", false},
        {&c.invokeStatic, "SetupCoroutine", "InvokeStatic", false},
        {&c.getRequiredComponents, "AttributeHelperEngine", "GetRequiredComponents", false},
        {&c.checkIsEditorScript, "AttributeHelperEngine", "CheckIsEditorScript", false},
        {&c.extractStackTrace, "StackTraceUtility", "ExtractStackTrace", false},
        {&c.extractStringFromExceptionInternal, "StackTraceUtility", "ExtractStringFromExceptionInternal", false},
        {&c.postprocessStacktrace, "StackTraceUtility", "PostprocessStacktrace", false},
        {&c.getKeyboardControl, "GUIUtility", "Internal_GetKeyboardControl", false},
        {&c.setKeyboardControl, "GUIUtility", "Internal_SetKeyboardControl", false},
        {&c.callLogCallback, "Application", "CallLogCallback", false},
        {&c.setBeginGUIArguments, "GUIUtility", "SetBeginGUIArguments", true},
        {&c.beginGUI, "GUIUtility", "BeginGUI", true},
        {&c.endGUI, "GUIUtility", "EndGUI", true},
        {&c.beginTabControlSearch, "GUIUtility", "BeginTabControlSearch", true},
        {&c.endTabControlSearch, "GUIUtility", "EndTabControlSearch", true},
        {&c.beginWindows, "GUI", "BeginWindows", true},
        {&c.endWindows, "GUI", "EndWindows", true},
        {&c.clearCachedLayouts, "GUILayoutUtility", "ClearCachedLayouts", true},
        {&c.cullAllTerrains, "Terrain", "CullAllTerrains", true},
        {&c.cullAllTerrainsShadowCaster, "Terrain", "CullAllTerrainsShadowCaster", true},
    };
    // Both functions do the same search; the only difference is that GetEngineMethod reports a
    // method that is not found.
    for (const NamedMethod& named : methods) {
        *named.entry = named.optional ? FindEngineMethod(named.className, named.methodName)
                                      : GetEngineMethod(named.className, named.methodName);
    }

    std::string folder = GetCurrentDirectory();
    // The managed side gets the folder with one slash at the end, "/game" as "/game/". An empty
    // folder stays empty, because a lone slash would name the root of the file system.
    if (!folder.empty()) {
        folder += "/";
    }
    ConvertSeparatorsToForward(folder);
    // The invoke call takes reference arguments as the object pointer itself, so the managed
    // string goes into the array directly; a value type would need the address of its data.
    void* arguments[1] = {NewManagedString(folder)};
    MonoMethod* setProjectFolder = FindEngineMethod("StackTraceUtility", "SetProjectFolder");
    if (setProjectFolder != nullptr) {
        CallStaticMethod(setProjectFolder, arguments);
    }
}

// Null until a list has been created, and also after a reload that did not find the IDList class.
MonoObject* MonoManager::GetWindowIDList() const {
    return m_WindowIDListHandle != 0 ? mono_gchandle_get_target(m_WindowIDListHandle) : nullptr;
}

// Each reload needs a new managed list, since its class belongs to the images just loaded, while
// the native GUIState is made once and reused. Freeing the old handle first lets the collector
// take the old list when nothing else refers to it.
void MonoManager::CreateManagedWindowIDList() {
    if (m_WindowIDListHandle != 0) {
        mono_gchandle_free(m_WindowIDListHandle);
        m_WindowIDListHandle = 0;
    }
    // When the IDList class is absent there is no object; the handle then stays 0, which
    // GetWindowIDList and the destructor both treat as no list.
    MonoObject* peer = CreateManagedObject(m_CommonClasses.idList);
    if (peer == nullptr) {
        return;
    }
    // The constructor runs before the native pointer is stored, so that a field initializer cannot
    // overwrite it. The pointer is written straight behind the object header, so the managed class
    // must keep that field as its first.
    mono_runtime_object_init(peer);
    if (m_WindowGUIState == nullptr) {
        m_WindowGUIState.reset(new GUIState());
    }
    *reinterpret_cast<void**>(reinterpret_cast<char*>(peer) + sizeof(MonoObject)) = m_WindowGUIState.get();
    // The handle is strong and pinned: the list is neither collected nor moved until the handle is
    // freed. GUIState holds a copy of the handle, and both have to be updated together.
    m_WindowIDListHandle = mono_gchandle_new(peer, true);
    m_WindowGUIState->idListHandle = m_WindowIDListHandle;
}

// Gives a path relative to the current folder. The index is not checked, so callers must keep it
// below GetAssemblyCount.
std::string MonoManager::GetAssemblyPath(int index) const { return JoinPath("Managed", m_AssemblyNames[index]); }

// The file name must match exactly, extension and letter case included. The result -1 makes
// GetScriptClass ask the runtime for the assembly instead.
int MonoManager::GetAssemblyIndex(const std::string& fileName) const {
    for (int i = 0; i < GetAssemblyCount(); ++i) {
        if (m_AssemblyNames[i] == fileName) {
            return i;
        }
    }
    return -1;
}

// The image must not be null, because empty slots hold null and the first of them would match.
int MonoManager::GetImageIndex(MonoImage* image) const {
    for (size_t i = 0; i < m_ScriptImages.size(); ++i) {
        if (m_ScriptImages[i] == image) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Takes any index: a negative one, one past the end and one with an empty slot all give null.
MonoAssembly* MonoManager::GetAssemblyAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_ScriptImages.size()) || m_ScriptImages[index] == nullptr) {
        return nullptr;
    }
    return mono_image_get_assembly(m_ScriptImages[index]);
}

// The images are searched in slot order, so when two assemblies define the same class in the same
// namespace, the one with the lower index is returned.
MonoClass* MonoManager::FindClass(const char* className, const char* nameSpace) const {
    for (MonoImage* image : m_ScriptImages) {
        MonoClass* klass = image != nullptr ? mono_class_from_name(image, nameSpace, className) : nullptr;
        if (klass != nullptr) {
            return klass;
        }
    }
    return nullptr;
}

MonoClass* MonoManager::FindClassByFullName(const std::string& fullName) const {
    // The last dot separates namespace and class: in "Game.UI.Button" it is at position 7, which
    // gives the namespace "Game.UI" and the class "Button". A name without a dot is looked up in
    // the global namespace.
    size_t dot = fullName.rfind('.');
    if (dot == std::string::npos) {
        return FindClass(fullName.c_str(), "");
    }
    return FindClass(fullName.substr(dot + 1).c_str(), fullName.substr(0, dot).c_str());
}

// Searches the engine image only, unlike FindEngineMethod, which accepts a class of the engine's
// namespace from any loaded image.
MonoClass* MonoManager::GetEngineClass(const char* className, bool optional) const {
    MonoClass* klass = GetEngineImage() != nullptr ? mono_class_from_name(GetEngineImage(), kEngineNamespace, className)
                                                   : nullptr;
    if (klass == nullptr && !optional) {
        ReportMissingClass(className);
    }
    return klass;
}

MonoMethod* MonoManager::FindEngineMethod(const char* className, const char* methodName) const {
    MonoClass* klass = FindClass(className, kEngineNamespace);
    // The -1 accepts any number of parameters, so an overloaded name gives the first match. The
    // caller has to know what the method takes.
    return klass != nullptr ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
}

MonoMethod* MonoManager::GetEngineMethod(const char* className, const char* methodName) const {
    MonoMethod* method = FindEngineMethod(className, methodName);
    if (method == nullptr) {
        ReportMissingMethod(className, methodName);
    }
    return method;
}

MonoMethod* MonoManager::GetEditorMethod(const char* className, const char* methodName) const {
    MonoClass* klass = FindClass(className, kEditorNamespace);
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
    if (method == nullptr) {
        ReportMissingMethod(className, methodName);
    }
    return method;
}

// An assembly of the manager's list is answered from its own slot, with null if that slot is
// empty. Any other name is looked up among the assemblies the runtime has loaded already; nothing
// is loaded here, so an assembly not yet in use also gives null.
MonoClass* MonoManager::GetScriptClass(const std::string& className, const std::string& nameSpace,
                                       const std::string& assemblyName) const {
    MonoImage* image = nullptr;
    int index = GetAssemblyIndex(assemblyName);
    if (index >= 0) {
        image = index < static_cast<int>(m_ScriptImages.size()) ? m_ScriptImages[index] : nullptr;
    } else {
        MonoAssemblyName* parsed = mono_assembly_name_new(assemblyName.c_str());
        if (parsed == nullptr) {
            return nullptr;
        }
        MonoAssembly* assembly = mono_assembly_loaded(parsed);
        // The parsed name belongs to this function and is needed only for the lookup, so it is
        // freed before the result is examined.
        mono_assembly_name_free(parsed);
        image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    }
    return image != nullptr ? mono_class_from_name(image, nameSpace.c_str(), className.c_str()) : nullptr;
}

bool MonoManager::IsGameAssemblyPath(const std::string& path) const {
    // Both paths are made absolute and given forward slashes, so that a relative and an absolute
    // spelling of one file compare equal. The engine assembly does not count as a game assembly,
    // since the search begins at kFirstGameAssembly.
    std::string wanted = MakeAbsolutePath(path);
    ConvertSeparatorsToForward(wanted);
    for (int i = kFirstGameAssembly; i < GetAssemblyCount(); ++i) {
        std::string candidate = MakeAbsolutePath(GetAssemblyPath(i));
        ConvertSeparatorsToForward(candidate);
        if (candidate == wanted) {
            return true;
        }
    }
    return false;
}

// Tests a file by letting the runtime open it as an image, without loading an assembly from it. In
// contrast to LoadScriptAssemblies, the runtime is told to copy the data, so the local string may
// go away at the end.
bool MonoManager::IsManagedImageFile(const std::string& path) {
    std::string bytes;
    if (!ReadWholeFileToString(bytes, path) || bytes.empty()) {
        return false;
    }
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    MonoImage* image = mono_image_open_from_data_full(&bytes[0], static_cast<uint32_t>(bytes.size()), true, &status,
                                                      false);
    if (image == nullptr) {
        return false;
    }
    mono_image_close(image);
    return status == MONO_IMAGE_OK;
}

// The ending is added and not exchanged: "Game.dll" becomes "Game.dll.mdb".
std::string MonoManager::GetDebugSymbolPath(const std::string& assemblyPath) { return assemblyPath + ".mdb"; }

MonoManager* GetMonoManagerPtr() { return GetGlobalManagerTyped<MonoManager>(kMonoManager); }

// Dereferences the pointer without a test, so it may be called only while the manager exists; code
// that can run earlier or later uses GetMonoManagerPtr and checks it.
MonoManager& GetMonoManager() { return *GetMonoManagerPtr(); }

// The value changes when the tables are cleared or rebuilt, so a caller should fetch it again
// instead of storing it across a reload.
MonoVTable* GetCachedObjectVTable() { return gCachedObjectVTable; }

// The order is fixed by the runtime: environment, folders, configuration, signal and optimization
// settings and symbol support are set before mono_jit_init_version, which acts on them, while the
// arguments, the main thread and the internal calls need the started runtime. The internal calls
// must also be registered before script code that uses them runs.
bool InitializeManagedRuntime(const std::vector<std::string>& assemblyPaths, const std::string& configurationFolder,
                              int argc, const char** argv) {
    // Compiled managed code then tests references for null itself instead of relying on a memory
    // fault to notice them. The last argument replaces a value already present in the environment.
    setenv("MONO_DEBUG", "explicit-null-checks", 1);
    // Native threads attached to the runtime (the loading thread) spend their time in engine
    // code and block there; a collection must stop them by signal rather than wait for them to
    // reach a safe point, which they never do while blocked.
    setenv("MONO_THREADS_SUSPEND", "preemptive", 1);
    for (size_t i = 0; i < assemblyPaths.size(); ++i) {
        ConsolePrintf("Mono path[%d] = '%s'\n", static_cast<int>(i), assemblyPaths[i].c_str());
    }
    if (assemblyPaths.empty()) {
        ErrorString("The managed runtime needs at least one assembly folder");
        return false;
    }
    // Without its folder the runtime finds no core library and ends the process itself.
    if (!IsDirectory(assemblyPaths[0])) {
        ErrorString("The managed assembly folder '" + assemblyPaths[0] + "' does not exist");
        return false;
    }
    // The first folder has a second role as the runtime's own library folder, where the core
    // library is looked for, so the order of assemblyPaths matters.
    mono_set_dirs(assemblyPaths[0].c_str(), configurationFolder.c_str());
    std::string joined;
    for (const std::string& path : assemblyPaths) {
        // The runtime takes one string with colons between the folders: "/a" and "/b" become
        // "/a:/b". The empty test leaves out the colon before the first.
        joined += (joined.empty() ? "" : ":") + path;
    }
    mono_set_assemblies_path(joined.c_str());
    LoadRuntimeConfiguration();
    gAssemblySearchPaths = assemblyPaths;
    // With chaining on, a signal that does not stem from managed code is passed on to the handler
    // installed before the runtime's. It has to be set before the runtime starts and installs its
    // own.
    mono_set_signal_chaining(true);
    // The 0 is the verbosity, and a null text asks for the runtime's default set of optimizations.
    mono_set_defaults(0, mono_parse_default_optimizations(nullptr));
    // Source locations of managed exceptions come from the assemblies' debug symbols.
    mono_debug_init(MONO_DEBUG_FORMAT_MONO);
    MonoDomain* domain = mono_jit_init_version("Orvex Root Domain", "v4.0.30319");
    if (domain == nullptr) {
        return false;
    }
    mono_runtime_set_main_args(argc, const_cast<char**>(argv));
    // The calling thread becomes the runtime's main thread, so this function has to be called on
    // the engine's main thread.
    mono_thread_set_main(mono_thread_current());
    RegisterAllInternalCalls();
    InstallScriptingHandleFunctions();
    return true;
}

void CleanupManagedRuntime() {
    // A runtime that never started has nothing to clean up.
    if (MonoDomain* root = mono_get_root_domain()) mono_jit_cleanup(root);
    // The last finalizers handed their releases over.
    RunMainThreadReleases();
}

const std::vector<std::string>& GetManagedAssemblySearchPaths() { return gAssemblySearchPaths; }


// Calls a static method, since the instance is null. An exception is logged and also handed to the
// caller, who needs it to tell a failure from a method that returns nothing or null: the result is
// null in each of these cases.
MonoObject* CallMethodCatchException(MonoMethod* method, void** arguments, MonoObject** exception) {
    *exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, exception);
    if (*exception != nullptr) {
        LogManagedException(*exception);
        return nullptr;
    }
    return result;
}

MonoObject* CallStaticMethod(MonoMethod* method, void** arguments) {
    MonoObject* exception = nullptr;
    return CallMethodCatchException(method, arguments, &exception);
}

// The class must not be null. A method with any number of parameters is accepted, so the argument
// array has to suit the method that is found; nothing here compares them.
MonoObject* CallStaticMethodOfClass(MonoClass* klass, const char* methodName, void** arguments) {
    MonoMethod* method = mono_class_get_method_from_name(klass, methodName, -1);
    if (method == nullptr) {
        char message[512];
        std::snprintf(message, sizeof(message), "Couldn't call method %s in class %s because it wasn't found.",
                      methodName, mono_class_get_name(klass));
        ErrorString(message);
        return nullptr;
    }
    return CallStaticMethod(method, arguments);
}

// Tries the engine, editor and internal editor namespaces in this order and stops at the first
// that has the class. A method absent from that class is not looked for in a later namespace.
MonoObject* CallStaticMethodByName(const char* className, const char* methodName, void** arguments) {
    MonoManager& manager = GetMonoManager();
    MonoClass* klass = manager.FindClass(className, kEngineNamespace);
    if (klass == nullptr) {
        klass = manager.FindClass(className, kEditorNamespace);
    }
    if (klass == nullptr) {
        klass = manager.FindClass(className, kEditorInternalNamespace);
    }
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
    if (method == nullptr) {
        char message[512];
        std::snprintf(message, sizeof(message), "Couldn't call method %s because the method %s couldn't be found.",
                      methodName, methodName);
        ErrorString(message);
        return nullptr;
    }
    return CallStaticMethod(method, arguments);
}

MonoObject* CallStaticMethodInNamespace(const char* nameSpace, const char* className, const char* methodName,
                                        void** arguments) {
    MonoClass* klass = GetMonoManager().FindClass(className, nameSpace);
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
    if (method == nullptr) {
        char message[512];
        std::snprintf(message, sizeof(message), "Couldn't call method %s because the class %s.%s couldn't be found.",
                      methodName, nameSpace, className);
        ErrorString(message);
        return nullptr;
    }
    return CallStaticMethod(method, arguments);
}

namespace {

// A pointer to what the method receives for the argument, or null when the argument does
// not fit the parameter directly.
// Storage of a primitive argument converted to the parameter's type.
union ConvertedArgument {
    // ConvertPrimitive returns a pointer into this union, so the caller's instance has to live
    // until the invoke has returned.
    int32_t i4;
    float r4;
    double r8;
};

// Converting NaN or a value outside the int range is undefined in C++, so these cases are settled
// before the cast: NaN gives 0, 3e9 gives 2147483647 and -3e9 gives -2147483648. Other values lose
// their fraction, so -7.9 becomes -7.
int32_t SaturatedInt(double value) {
    if (value != value) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

// An int parameter takes a float or double (truncated, saturated), a float parameter an
// int or double, a double parameter an int or float.
void* ConvertPrimitive(int kind, int argumentKind, void* value, ConvertedArgument& storage) {
    // Equal types do not match any case below and give null; DirectArgument has handled them
    // before it calls this.
    bool fromInt = argumentKind == MONO_TYPE_I4;
    bool fromFloat = argumentKind == MONO_TYPE_R4;
    bool fromDouble = argumentKind == MONO_TYPE_R8;
    if (kind == MONO_TYPE_I4 && (fromFloat || fromDouble)) {
        storage.i4 = SaturatedInt(fromFloat ? *static_cast<float*>(value) : *static_cast<double*>(value));
        return &storage.i4;
    }
    if (kind == MONO_TYPE_R4 && (fromInt || fromDouble)) {
        // A float has 24 significant bits, so a large int may be rounded: 16777217 arrives as
        // 16777216.
        storage.r4 = fromInt ? static_cast<float>(*static_cast<int32_t*>(value))
                             : static_cast<float>(*static_cast<double*>(value));
        return &storage.r4;
    }
    if (kind == MONO_TYPE_R8 && (fromInt || fromFloat)) {
        storage.r8 = fromInt ? *static_cast<int32_t*>(value) : *static_cast<float*>(value);
        return &storage.r8;
    }
    return nullptr;
}

// The form of the result depends on the parameter, as mono_runtime_invoke expects: the address of
// the data for a primitive or struct, the object itself for a reference. Null sends
// InvokeMethodChecked on to the managed binder and is not an error in itself.
void* DirectArgument(MonoType* parameter, MonoObject* argument, ConvertedArgument& storage) {
    int kind = mono_type_get_type(parameter);
    MonoClass* parameterClass = mono_class_from_mono_type(parameter);
    MonoClass* argumentClass = argument != nullptr ? mono_object_get_class(argument) : nullptr;
    // The element types from boolean to double are numbered without a gap, so one range test
    // covers bool, char and the integer and floating-point types.
    if (kind >= MONO_TYPE_BOOLEAN && kind <= MONO_TYPE_R8) {
        if (argumentClass == nullptr) {
            return nullptr;
        }
        int argumentKind = mono_type_get_type(mono_class_get_type(argumentClass));
        if (argumentKind == kind) {
            return mono_object_unbox(argument);
        }
        // Only int, float and double are converted here. A boxed byte for an int parameter, or an
        // int for a byte parameter, gives null and is left to the binder.
        bool numeric = argumentKind == MONO_TYPE_I4 || argumentKind == MONO_TYPE_R4 || argumentKind == MONO_TYPE_R8;
        return numeric ? ConvertPrimitive(kind, argumentKind, mono_object_unbox(argument), storage) : nullptr;
    }
    if (kind == MONO_TYPE_VALUETYPE) {
        // A struct has to be of exactly the parameter's class, because its bytes are passed on as
        // they are.
        return argumentClass == parameterClass && argument != nullptr ? mono_object_unbox(argument) : nullptr;
    }
    if (kind == MONO_TYPE_CLASS) {
        // The false leaves interfaces out of the test, so an argument for an interface parameter
        // is not matched here and takes the way through the binder.
        bool derives = argumentClass != nullptr &&
                       (argumentClass == parameterClass || mono_class_is_subclass_of(argumentClass, parameterClass, false));
        return derives ? argument : nullptr;
    }
    if (kind == MONO_TYPE_STRING) {
        return argumentClass == mono_get_string_class() ? argument : nullptr;
    }
    if (kind == MONO_TYPE_OBJECT) {
        // A parameter of type object takes the argument as it is; a boxed value stays boxed.
        return argument;
    }
    return nullptr;
}

// All calls that InvokeMethodChecked makes, direct or through the binder, pass through here, so a
// managed exception is logged with the context's id and does not reach native callers.
MonoObject* InvokeLogged(MonoMethod* method, MonoObject* instance, void** arguments, Object* context) {
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, instance, arguments, &exception);
    if (exception != nullptr) {
        LogManagedException(exception, context != nullptr ? context->GetInstanceID() : 0);
        return nullptr;
    }
    return result;
}

}  // namespace

// The calls by name below all end here. A method without parameters is called even if an argument
// was given, which is then dropped; a method with one parameter needs an argument that is not
// null; a method with more is refused with a message.
MonoObject* InvokeMethodChecked(MonoClass* klass, MonoObject* instance, MonoMethod* method, MonoObject* argument,
                                Object* context) {
    if (method == nullptr) {
        ReportWithContext("Failed to call function because it was null", context);
        return nullptr;
    }
    const char* name = mono_method_get_name(method);
    MonoMethodSignature* signature = mono_method_signature(method);
    bool isInstance = mono_signature_is_instance(signature);
    if (isInstance) {
        if (instance == nullptr) {
            ReportWithContext(std::string("Failed to call function ") + name + " because the instance was null", context);
            return nullptr;
        }
        // The instance's actual class replaces the one passed in, so klass matters for static
        // methods only. In the other branch an instance given for a static method is dropped.
        klass = mono_object_get_class(instance);
    } else {
        if (klass == nullptr) {
            ReportWithContext(std::string("Failed to call function ") + name + " because the class was null", context);
            return nullptr;
        }
        instance = nullptr;
    }
    int parameterCount = static_cast<int>(mono_signature_get_param_count(signature));
    if (parameterCount == 0) {
        return InvokeLogged(method, instance, nullptr, context);
    }
    if (parameterCount != 1 || argument == nullptr) {
        char message[1024];
        std::snprintf(message, sizeof(message), "Failed to call function %s of class %s\n", name,
                      mono_class_get_name(klass));
        // The first half is copied out because the same buffer is filled again. For a method Hit
        // with two parameters and a given argument, the second half reads "Calling function Hit
        // with 1 parameter but the function requires 2."
        std::string text = message;
        std::snprintf(message, sizeof(message),
                      argument != nullptr ? "Calling function %s with 1 parameter but the function requires %d."
                                          : "Calling function %s with no parameters but the function requires %d.",
                      name, parameterCount);
        ReportWithContext(text + message, context);
        return nullptr;
    }
    // The iterator has to start as null; the first call then gives the first parameter, which is
    // the only one at this point.
    void* iterator = nullptr;
    MonoType* parameter = mono_signature_get_params(signature, &iterator);
    ConvertedArgument storage;
    void* direct = DirectArgument(parameter, argument, storage);
    if (direct != nullptr) {
        void* arguments[1] = {direct};
        return InvokeLogged(method, instance, arguments, context);
    }
    // Arguments that need converting go through the managed binder.
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    MonoMethod* invoker = isInstance ? common.invokeMember : common.invokeStatic;
    // No message is needed here: both invokers are required entries, and
    // InitializeCommonScriptingClasses has reported them if they were not found.
    if (invoker == nullptr) {
        return nullptr;
    }
    // InvokeMember gets the object and InvokeStatic the type object of the class. Only the
    // method's name goes along, not the method found above, so the managed side chooses by name
    // and argument.
    void* first = isInstance ? static_cast<void*>(instance) : static_cast<void*>(TypeObjectForClass(klass));
    void* arguments[3] = {first, NewManagedString(name), argument};
    return InvokeLogged(invoker, nullptr, arguments, context);
}

MonoObject* InvokeStaticMethodByName(MonoClass* scriptClass, const char* methodName, MonoObject* argument,
                                     Object* context) {
    if (scriptClass == nullptr) {
        ReportWithContext(std::string("Failed to call function ") + methodName + " because the class couldn't be found.",
                          context);
        return nullptr;
    }
    MonoMethod* method = FindMethodInClassHierarchy(scriptClass, methodName, kStaticMethod);
    // A failed search is reported here, where the names of method and class are known;
    // InvokeMethodChecked would see only a null method and could name neither.
    if (method == nullptr) {
        ReportWithContext(std::string("Failed to call function ") + methodName + " in class " +
                              mono_class_get_name(scriptClass) + " because the method couldn't be found.",
                          context);
        return nullptr;
    }
    return InvokeMethodChecked(scriptClass, nullptr, method, argument, context);
}

MonoObject* InvokeInstanceMethodByName(MonoObject* instance, const char* methodName, MonoObject* argument,
                                       Object* context) {
    if (instance == nullptr) {
        ReportWithContext(std::string("Failed to call function ") + methodName + " because the instance was null",
                          context);
        return nullptr;
    }
    // The search starts at the instance's actual class, so a method redefined in a derived class
    // is found before that of its base. If none is found, the null method is reported by
    // InvokeMethodChecked.
    MonoClass* klass = mono_object_get_class(instance);
    return InvokeMethodChecked(klass, instance, FindMethodInClassHierarchy(klass, methodName, kInstanceMethod),
                               argument, context);
}

MonoObject* InvokeClassMethodByName(MonoClass* klass, const char* methodName, MonoObject* argument, Object* context) {
    if (klass == nullptr) {
        ReportWithContext(std::string("Failed to call function ") + methodName + " because the class was null",
                          context);
        return nullptr;
    }
    return InvokeMethodChecked(klass, nullptr, FindMethodInClassHierarchy(klass, methodName, kStaticMethod), argument,
                               context);
}

// Suits static methods only: no instance is passed, so an instance method is refused with a
// message. A null method is reported in the same way.
MonoObject* InvokeMethod(MonoMethod* method, MonoObject* argument, Object* context) {
    MonoClass* klass = method != nullptr ? mono_method_get_class(method) : nullptr;
    return InvokeMethodChecked(klass, nullptr, method, argument, context);
}

namespace {

// Returns the first method that the test accepts, going from the class up through its parents. The
// runtime lists just the methods a class declares itself, which makes the walk necessary and lets
// a derived class's method win over its base's. A null class gives null.
template <class Accept>
MonoMethod* FindInHierarchy(MonoClass* klass, Accept accept) {
    for (; klass != nullptr; klass = mono_class_get_parent(klass)) {
        // The iterator marks a position within one class's methods, so it starts again from null
        // for each class.
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator)) {
            if (accept(method)) {
                return method;
            }
        }
    }
    return nullptr;
}

bool IsInstanceMethod(MonoMethod* method) {
    MonoMethodSignature* signature = mono_method_signature(method);
    // The runtime can give a null signature when a type in it cannot be loaded; such a method does
    // not count as an instance method.
    return signature != nullptr && mono_signature_is_instance(signature);
}

}  // namespace

MonoMethod* FindMethodInClassHierarchy(MonoClass* klass, const char* name, MethodKind kind) {
    // Overloads are not told apart: the first method with this name and kind is taken, whatever
    // its parameters.
    return FindInHierarchy(klass, [&](MonoMethod* method) {
        return IsInstanceMethod(method) == (kind == kInstanceMethod) && std::strcmp(mono_method_get_name(method), name) == 0;
    });
}

// Explicit interface implementations carry the interface's full name, so a search by ending finds
// them: for "System.IDisposable.Dispose" and the suffix ".Dispose" the lengths are 26 and 8, and
// the comparison starts at position 18. The length test keeps that start from falling before the
// name.
MonoMethod* FindInstanceMethodEndingWith(MonoClass* klass, const char* suffix) {
    size_t suffixLength = std::strlen(suffix);
    return FindInHierarchy(klass, [&](MonoMethod* method) {
        const char* name = mono_method_get_name(method);
        size_t length = std::strlen(name);
        return IsInstanceMethod(method) && length >= suffixLength && std::strcmp(name + length - suffixLength, suffix) == 0;
    });
}

MonoMethod* FindParameterlessInstanceMethod(MonoClass* klass, const char* name) {
    return FindInHierarchy(klass, [&](MonoMethod* method) {
        // IsInstanceMethod comes first because it rejects a null signature, which the parameter
        // count could not take. An overload with parameters is skipped and the search goes on,
        // into the parents if need be, where FindMethodInClassHierarchy would have stopped at it.
        return IsInstanceMethod(method) && mono_signature_get_param_count(mono_method_signature(method)) == 0 &&
               std::strcmp(mono_method_get_name(method), name) == 0;
    });
}

IMPLEMENT_OBJECT_SERIALIZE(MonoManager)
