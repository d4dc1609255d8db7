#include "Runtime/ExportGenerated/TALO13Player/BaseClassBindingRuns.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles20/CapabilitiesGLES20.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/PlatformServices.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleCreateRequest.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Utilities/StringUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Utilities/LogAssert.h"

namespace {

int LayerMask_NameToLayer(MonoString* name) { return StringToLayer(ManagedStringToStdString(name)); }

MonoString* LayerMask_LayerToName(int layer) { return NewManagedString(LayerToString(layer)); }

// Runs from the wrapper's finalizer, on the collector's thread. A wrapper that never got a
// native coroutine has nothing to hand back.
void Coroutine_ReleaseCoroutine(MonoObject* self) {
    Coroutine** slot = reinterpret_cast<Coroutine**>(reinterpret_cast<char*>(self) + sizeof(MonoObject));
    Coroutine* coroutine = *slot;
    if (coroutine == nullptr) {
        return;
    }
    *slot = nullptr;
    Coroutine::Release(coroutine);
}

void ScriptableObject_ctor(MonoObject* self) { CreateScriptableObject(self); }

MonoObject* ScriptableObject_CreateInstance(MonoString* className) {
    return CreateScriptableObjectByName(ManagedStringToStdString(className));
}

MonoObject* ScriptableObject_CreateInstanceFromType(MonoReflectionType* type) {
    return CreateScriptableObjectFromType(type);
}

void ScriptableObject_INTERNAL_CALL_SetDirty(MonoObject* self) { ScriptingObjectToNativeOrRaise<MonoBehaviour>(self); }

// The resource's wrapper when its managed class is the type, else the first component of the
// type when it is a game object; the objects it depends on are loaded with it.
MonoObject* KeptResource(Object* object, MonoReflectionType* type, MonoClass* klass) {
    if (object == nullptr) {
        return nullptr;
    }
    MonoObject* wrapper = GetScriptingObject(object);
    MonoObject* kept = nullptr;
    if (wrapper != nullptr && ScriptingClassIsSubclassOf(mono_object_get_class(wrapper), klass)) {
        kept = wrapper;
    } else if (object->GetClassID() == GameObject::GetClassIDStatic()) {
        kept = GetScriptingComponentOfType(static_cast<GameObject&>(*object), type);
    }
    if (kept != nullptr) {
        GetResourceManager().PreloadDependencies(object->GetInstanceID());
    }
    return kept;
}

// At a folder boundary: the folder is empty, is the whole path, or ends where a "/" follows.
bool InResourceFolder(const std::string& path, const std::string& folder) {
    if (folder.empty()) {
        return true;
    }
    if (path.compare(0, folder.size(), folder) != 0) {
        return false;
    }
    return path.size() == folder.size() || path[folder.size()] == '/';
}

MonoObject* Resources_Load(MonoString* path, MonoReflectionType* type) {
    RaiseIfNullArgument(type);
    MonoClass* klass = ClassFromReflectionType(type);
    ResourceManager::Range range = GetResourceManager().GetPathRange(ToLower(ManagedStringToStdString(path)));
    for (ResourceManager::Container::const_iterator entry = range.first; entry != range.second; ++entry) {
        if (MonoObject* kept = KeptResource(entry->second, type, klass)) {
            return kept;
        }
    }
    return nullptr;
}

MonoArray* Resources_LoadAll(MonoString* path, MonoReflectionType* type) {
    RaiseIfNullArgument(type);
    MonoClass* klass = ClassFromReflectionType(type);
    std::string folder = ToLower(ManagedStringToStdString(path));
    std::vector<MonoObject*> kept;
    ResourceManager::Range all = GetResourceManager().GetAll();
    for (ResourceManager::Container::const_iterator entry = all.first; entry != all.second; ++entry) {
        if (!InResourceFolder(ToLower(entry->first), folder)) {
            continue;
        }
        if (MonoObject* wrapper = KeptResource(entry->second, type, klass)) {
            kept.push_back(wrapper);
        }
    }
    MonoArray* array = NewManagedArray(GetScriptingManager().ClassIDToScriptingClass(Object::GetClassIDStatic()),
                                       static_cast<int>(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i) {
        mono_array_setref(array, i, kept[i]);
    }
    return array;
}

MonoObject* Resources_GetBuiltinResource(MonoReflectionType* type, MonoString* path) {
    MonoClass* klass = type != nullptr ? ClassFromReflectionType(type) : nullptr;
    int classID = klass != nullptr ? ClassIDForScriptingClass(klass) : -1;
    if (classID < 0) {
        return nullptr;
    }
    Object* resource = GetBuiltinResourceStore().GetResource(classID, ManagedStringToStdString(path));
    MonoObject* wrapper = GetScriptingObject(resource);
    return wrapper != nullptr && ScriptingClassIsSubclassOf(mono_object_get_class(wrapper), klass) ? wrapper : nullptr;
}

MonoObject* Resources_LoadAssetAtPath(MonoString* path, MonoReflectionType* type) {
    (void)path;
    (void)type;
    return nullptr;
}

MonoArray* Resources_FindObjectsOfTypeAll(MonoReflectionType* type) { return FindAllObjectsOfType(type, kFindAnything); }

void Resources_UnloadAsset(MonoObject* assetToUnload) {
    if (Object* object = ScriptingObjectToNative<Object>(assetToUnload)) {
        UnloadAssetForScript(object);
    }
}

MonoObject* Resources_UnloadUnusedAssets() {
    return NewScriptingAsyncOperation(GetPreloadManager().UnloadUnusedAssetsAsync());
}

// Profiling is not part of this player.
MonoBoolean Profiler_get_supported() { return false; }
MonoBoolean Profiler_get_enabled() { return false; }
void Profiler_set_enabled(MonoBoolean enabled) {
    (void)enabled;
    ErrorString("Profiler is not supported in this build");
}
MonoBoolean Profiler_get_enableBinaryLog() { return false; }
void Profiler_set_enableBinaryLog(MonoBoolean enabled) {
    (void)enabled;
    ErrorString("Profiler is not supported in this build");
}
MonoString* Profiler_get_logFile() { return nullptr; }
void Profiler_set_logFile(MonoString* file) {
    (void)file;
    ErrorString("Profiler is not supported in this build");
}
uint32_t Profiler_get_usedHeapSize() { return 0; }
int Profiler_GetRuntimeMemorySize(MonoObject* object) {
    (void)object;
    return 0;
}
void Profiler_AddFramesFromFile(MonoString* file) { (void)file; }
void Profiler_BeginSample(MonoString* name, MonoObject* targetObject) {
    (void)name;
    (void)targetObject;
}
void Profiler_BeginSampleOnly(MonoString* name) { (void)name; }
void Profiler_EndSample() {}

void Reproduction_CaptureScreenshot() { RaiseOrvexException("This method only works with internal development builds."); }

PlatformServices& Platform() { return GetPlatformServices(); }

MonoBoolean PlayerPrefs_TrySetInt(MonoString* key, int value) {
    return Platform().SetPrefInt(ManagedStringToStdString(key), value);
}
MonoBoolean PlayerPrefs_TrySetFloat(MonoString* key, float value) {
    return Platform().SetPrefFloat(ManagedStringToStdString(key), value);
}
MonoBoolean PlayerPrefs_TrySetSetString(MonoString* key, MonoString* value) {
    return Platform().SetPrefString(ManagedStringToStdString(key), ManagedStringToStdString(value));
}
int PlayerPrefs_GetInt(MonoString* key, int defaultValue) {
    return Platform().GetPrefInt(ManagedStringToStdString(key), defaultValue);
}
float PlayerPrefs_GetFloat(MonoString* key, float defaultValue) {
    return Platform().GetPrefFloat(ManagedStringToStdString(key), defaultValue);
}
MonoString* PlayerPrefs_GetString(MonoString* key, MonoString* defaultValue) {
    return NewManagedString(
        Platform().GetPrefString(ManagedStringToStdString(key), ManagedStringToStdString(defaultValue)));
}
MonoBoolean PlayerPrefs_HasKey(MonoString* key) { return Platform().HasPrefKey(ManagedStringToStdString(key)); }
void PlayerPrefs_DeleteKey(MonoString* key) { Platform().DeletePrefKey(ManagedStringToStdString(key)); }
void PlayerPrefs_DeleteAll() { Platform().DeleteAllPrefs(); }
void PlayerPrefs_Save() { Platform().SavePrefs(); }

const DeviceCapabilities& Caps() { return GetDeviceCaps(); }

int SystemInfo_get_graphicsMemorySize() { return static_cast<int>(Caps().videoMemoryMB); }
MonoString* SystemInfo_get_graphicsDeviceName() { return NewManagedString(Caps().rendererString); }
MonoString* SystemInfo_get_graphicsDeviceVendor() { return NewManagedString(Caps().vendorString); }
int SystemInfo_get_graphicsDeviceID() { return Caps().rendererID; }
int SystemInfo_get_graphicsDeviceVendorID() { return Caps().vendorID; }
MonoString* SystemInfo_get_graphicsDeviceVersion() { return NewManagedString(Caps().deviceVersionString); }
int SystemInfo_get_graphicsShaderLevel() { return Caps().shaderCaps; }
int SystemInfo_get_graphicsPixelFillrate() { return GetGraphicsPixelFillrate(Caps().vendorID, Caps().rendererID); }
MonoBoolean SystemInfo_get_supportsVertexPrograms() { return Caps().hasVertexPrograms; }
MonoBoolean SystemInfo_get_supportsRenderTextures() { return RenderTexture::IsEnabled(); }
MonoBoolean SystemInfo_SupportsRenderTextureFormat(int format) {
    if (!RenderTexture::IsEnabled() || format < 0 || format >= DeviceCapabilities::kRenderTextureFormatCount) {
        return false;
    }
    return Caps().supportedRenderTextureFormats[format];
}
int SystemInfo_get_supportedRenderTargetCount() { return RenderTexture::IsEnabled() ? Caps().maxMRTs : 0; }
MonoBoolean SystemInfo_get_supportsImageEffects() { return RenderTexture::IsEnabled() && Caps().npotSupport > 0; }
// The build settings carry no shadow flag on this player, so shadows are never offered.
MonoBoolean SystemInfo_get_supportsShadows() { return false; }
MonoString* SystemInfo_get_deviceModel() { return NewManagedString(Platform().GetDeviceModel()); }
MonoString* SystemInfo_get_deviceName() { return NewManagedString(Platform().GetDeviceName()); }
MonoString* SystemInfo_get_deviceUniqueIdentifier() { return NewManagedString(Platform().GetDeviceUniqueIdentifier()); }
MonoString* SystemInfo_get_operatingSystem() { return NewManagedString(Platform().GetOperatingSystem()); }
MonoString* SystemInfo_get_processorType() { return NewManagedString(Platform().GetProcessorType()); }
int SystemInfo_get_processorCount() { return Platform().GetProcessorCount(); }
int SystemInfo_get_systemMemorySize() { return Platform().GetSystemMemoryMB(); }
MonoBoolean SystemInfo_get_supportsAccelerometer() { return true; }
MonoBoolean SystemInfo_get_supportsLocationService() { return true; }
MonoBoolean SystemInfo_get_supportsVibration() { return true; }
MonoBoolean SystemInfo_get_supportsGyroscope() { return true; }
int SystemInfo_get_deviceType() { return 1; }

AssetBundle& Bundle(MonoObject* self) { return ScriptingObjectToNativeOrRaise<AssetBundle>(self); }

MonoObject* AssetBundle_CreateFromFile(MonoString* path) {
    return ScriptingWrapperForInstanceID(AssetBundleLoader::LoadFromFile(ManagedStringToStdString(path)), false);
}
MonoObject* AssetBundle_CreateFromMemory(MonoArray* bytes) {
    if (bytes == nullptr) {
        return nullptr;
    }
    const unsigned char* data = reinterpret_cast<const unsigned char*>(mono_array_addr_with_size(bytes, 1, 0));
    AssetBundleCreateRequest* request = new AssetBundleCreateRequest(data, ManagedArrayLength(bytes));
    return NewScriptingAsyncOperationOfClass(request, GetScriptingManager().GetCommonClasses().assetBundleCreateRequest);
}
MonoObject* AssetBundle_get_mainAsset(MonoObject* self) { return GetScriptingObject(Bundle(self).LoadMainAsset()); }
MonoBoolean AssetBundle_Contains(MonoObject* self, MonoString* name) {
    return Bundle(self).Contains(ManagedStringToStdString(name));
}

// The load walk over container entries: an entry counts as the object itself when its class
// is the type, else through the first component of the type of a game object; its preload
// slice is loaded with it. An object may count twice.
void WalkBundleEntries(const AssetBundle& bundle, AssetBundle::Range range, MonoReflectionType* type, bool firstOnly,
                       std::vector<MonoObject*>& found) {
    MonoClass* klass = ClassFromReflectionType(type);
    for (AssetBundle::Container::const_iterator entry = range.first; entry != range.second; ++entry) {
        Object* object = entry->second.asset.Resolve();
        if (object == nullptr) {
            continue;
        }
        MonoObject* wrapper = GetScriptingObject(object);
        if (wrapper != nullptr && ScriptingClassIsSubclassOf(mono_object_get_class(wrapper), klass)) {
            bundle.LoadPreloadSlice(entry->second);
            found.push_back(wrapper);
            if (firstOnly) {
                return;
            }
        }
        if (object->GetClassID() == GameObject::GetClassIDStatic()) {
            if (MonoObject* component = GetScriptingComponentOfType(static_cast<GameObject&>(*object), type)) {
                bundle.LoadPreloadSlice(entry->second);
                found.push_back(component);
                if (firstOnly) {
                    return;
                }
            }
        }
    }
}

MonoObject* AssetBundle_Load(MonoObject* self, MonoString* name, MonoReflectionType* type) {
    AssetBundle& bundle = Bundle(self);
    RaiseIfNullArgument(type);
    std::vector<MonoObject*> found;
    WalkBundleEntries(bundle, bundle.GetPathRange(ManagedStringToStdString(name)), type, true, found);
    return found.empty() ? nullptr : found.front();
}
MonoArray* AssetBundle_LoadAll(MonoObject* self, MonoReflectionType* type) {
    AssetBundle& bundle = Bundle(self);
    RaiseIfNullArgument(type);
    std::vector<MonoObject*> found;
    WalkBundleEntries(bundle, bundle.GetAll(), type, false, found);
    MonoArray* array = NewManagedArray(GetScriptingManager().GetCommonClasses().engineObject, static_cast<int>(found.size()));
    for (size_t i = 0; i < found.size(); ++i) {
        mono_array_setref(array, i, found[i]);
    }
    return array;
}

// The asset's preload slice read on the loading thread; an asset that is in memory, has no
// slice or is not in the bundle needs nothing queued.
PreloadLevelOperation* QueueBundleAssetLoad(const AssetBundle& bundle, const std::string& name) {
    PreloadLevelOperation* operation = new PreloadLevelOperation();
    operation->m_LoadingMode = kBundleAssets;
    const AssetInfo* info = &bundle.GetMainAsset();
    if (!name.empty()) {
        AssetBundle::Range range = bundle.GetPathRange(name);
        info = range.first != range.second ? &range.first->second : nullptr;
    }
    if (info == nullptr || info->preloadSize == 0 || Object::LookupObjectById(info->asset.GetInstanceID()) != nullptr) {
        operation->MarkFinished();
        return operation;
    }
    operation->m_PreloadObjects = bundle.GetPreloadSlice(*info);
    GetPreloadManager().Enqueue(operation);
    return operation;
}

void SetRequestField(MonoObject* request, const char* name, void* value) {
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(request), name);
    if (field != nullptr) {
        mono_field_set_value(request, field, value);
    }
}

MonoObject* AssetBundle_LoadAsync(MonoObject* self, MonoString* name, MonoReflectionType* type) {
    AssetBundle& bundle = Bundle(self);
    RaiseIfNullArgument(type);
    PreloadLevelOperation* operation = QueueBundleAssetLoad(bundle, ManagedStringToStdString(name));
    MonoObject* request =
        NewScriptingAsyncOperationOfClass(operation, GetScriptingManager().GetCommonClasses().assetBundleRequest);
    if (request != nullptr) {
        SetRequestField(request, "m_AssetBundle", self);
        SetRequestField(request, "m_Path", name);
        SetRequestField(request, "m_Type", type);
    }
    return request;
}
void AssetBundle_Unload(MonoObject* self, MonoBoolean unloadAllLoadedObjects) {
    UnloadAssetBundle(Bundle(self), unloadAllLoadedObjects != 0);
}
MonoObject* AssetBundleCreateRequest_get_assetBundle(MonoObject* self) {
    AssetBundleCreateRequest* request = static_cast<AssetBundleCreateRequest*>(ScriptingWrapperPointerOrRaise(self));
    return ScriptingWrapperForInstanceID(request->GetAssetBundle(), false);
}

const char* const kLayerMaskNames[] = {
    "OrvexEngine.LayerMask::NameToLayer",
    "OrvexEngine.LayerMask::LayerToName",
    nullptr,
};

const void* const kLayerMaskFunctions[] = {
    ORVEX_BINDING(LayerMask_NameToLayer),
    ORVEX_BINDING(LayerMask_LayerToName),
};

const char* const kNames[] = {
    "OrvexEngine.Coroutine::ReleaseCoroutine",
    "OrvexEngine.ScriptableObject::.ctor",
    "OrvexEngine.ScriptableObject::CreateInstance",
    "OrvexEngine.ScriptableObject::CreateInstanceFromType",
    "OrvexEngine.ScriptableObject::INTERNAL_CALL_SetDirty",
    "OrvexEngine.Resources::Load",
    "OrvexEngine.Resources::LoadAll",
    "OrvexEngine.Resources::GetBuiltinResource",
    "OrvexEngine.Resources::LoadAssetAtPath",
    "OrvexEngine.Resources::FindObjectsOfTypeAll",
    "OrvexEngine.Resources::UnloadAsset",
    "OrvexEngine.Resources::UnloadUnusedAssets",
    "OrvexEngine.Profiler::get_supported",
    "OrvexEngine.Profiler::get_enabled",
    "OrvexEngine.Profiler::set_enabled",
    "OrvexEngine.Profiler::get_enableBinaryLog",
    "OrvexEngine.Profiler::set_enableBinaryLog",
    "OrvexEngine.Profiler::get_logFile",
    "OrvexEngine.Profiler::set_logFile",
    "OrvexEngine.Profiler::get_usedHeapSize",
    "OrvexEngine.Profiler::GetRuntimeMemorySize",
    "OrvexEngine.Profiler::AddFramesFromFile",
    "OrvexEngine.Profiler::BeginSample",
    "OrvexEngine.Profiler::BeginSampleOnly",
    "OrvexEngine.Profiler::EndSample",
    "OrvexEngineInternal.Reproduction::CaptureScreenshot",
    "OrvexEngine.PlayerPrefs::TrySetInt",
    "OrvexEngine.PlayerPrefs::TrySetFloat",
    "OrvexEngine.PlayerPrefs::TrySetSetString",
    "OrvexEngine.PlayerPrefs::GetInt",
    "OrvexEngine.PlayerPrefs::GetFloat",
    "OrvexEngine.PlayerPrefs::GetString",
    "OrvexEngine.PlayerPrefs::HasKey",
    "OrvexEngine.PlayerPrefs::DeleteKey",
    "OrvexEngine.PlayerPrefs::DeleteAll",
    "OrvexEngine.PlayerPrefs::Save",
    "OrvexEngine.SystemInfo::get_graphicsMemorySize",
    "OrvexEngine.SystemInfo::get_graphicsDeviceName",
    "OrvexEngine.SystemInfo::get_graphicsDeviceVendor",
    "OrvexEngine.SystemInfo::get_graphicsDeviceID",
    "OrvexEngine.SystemInfo::get_graphicsDeviceVendorID",
    "OrvexEngine.SystemInfo::get_graphicsDeviceVersion",
    "OrvexEngine.SystemInfo::get_graphicsShaderLevel",
    "OrvexEngine.SystemInfo::get_graphicsPixelFillrate",
    "OrvexEngine.SystemInfo::get_supportsVertexPrograms",
    "OrvexEngine.SystemInfo::get_supportsRenderTextures",
    "OrvexEngine.SystemInfo::SupportsRenderTextureFormat",
    "OrvexEngine.SystemInfo::get_supportedRenderTargetCount",
    "OrvexEngine.SystemInfo::get_supportsImageEffects",
    "OrvexEngine.SystemInfo::get_supportsShadows",
    "OrvexEngine.SystemInfo::get_deviceModel",
    "OrvexEngine.SystemInfo::get_deviceName",
    "OrvexEngine.SystemInfo::get_deviceUniqueIdentifier",
    "OrvexEngine.SystemInfo::get_operatingSystem",
    "OrvexEngine.SystemInfo::get_processorType",
    "OrvexEngine.SystemInfo::get_processorCount",
    "OrvexEngine.SystemInfo::get_systemMemorySize",
    "OrvexEngine.SystemInfo::get_supportsAccelerometer",
    "OrvexEngine.SystemInfo::get_supportsLocationService",
    "OrvexEngine.SystemInfo::get_supportsVibration",
    "OrvexEngine.SystemInfo::get_supportsGyroscope",
    "OrvexEngine.SystemInfo::get_deviceType",
    "OrvexEngine.AssetBundle::CreateFromFile",
    "OrvexEngine.AssetBundle::CreateFromMemory",
    "OrvexEngine.AssetBundle::get_mainAsset",
    "OrvexEngine.AssetBundle::Contains",
    "OrvexEngine.AssetBundle::Load",
    "OrvexEngine.AssetBundle::LoadAll",
    "OrvexEngine.AssetBundle::LoadAsync",
    "OrvexEngine.AssetBundle::Unload",
    "OrvexEngine.AssetBundleCreateRequest::get_assetBundle",
    nullptr,
};

const void* const kFunctions[] = {
    ORVEX_BINDING(Coroutine_ReleaseCoroutine),
    ORVEX_BINDING(ScriptableObject_ctor),
    ORVEX_BINDING(ScriptableObject_CreateInstance),
    ORVEX_BINDING(ScriptableObject_CreateInstanceFromType),
    ORVEX_BINDING(ScriptableObject_INTERNAL_CALL_SetDirty),
    ORVEX_BINDING(Resources_Load),
    ORVEX_BINDING(Resources_LoadAll),
    ORVEX_BINDING(Resources_GetBuiltinResource),
    ORVEX_BINDING(Resources_LoadAssetAtPath),
    ORVEX_BINDING(Resources_FindObjectsOfTypeAll),
    ORVEX_BINDING(Resources_UnloadAsset),
    ORVEX_BINDING(Resources_UnloadUnusedAssets),
    ORVEX_BINDING(Profiler_get_supported),
    ORVEX_BINDING(Profiler_get_enabled),
    ORVEX_BINDING(Profiler_set_enabled),
    ORVEX_BINDING(Profiler_get_enableBinaryLog),
    ORVEX_BINDING(Profiler_set_enableBinaryLog),
    ORVEX_BINDING(Profiler_get_logFile),
    ORVEX_BINDING(Profiler_set_logFile),
    ORVEX_BINDING(Profiler_get_usedHeapSize),
    ORVEX_BINDING(Profiler_GetRuntimeMemorySize),
    ORVEX_BINDING(Profiler_AddFramesFromFile),
    ORVEX_BINDING(Profiler_BeginSample),
    ORVEX_BINDING(Profiler_BeginSampleOnly),
    ORVEX_BINDING(Profiler_EndSample),
    ORVEX_BINDING(Reproduction_CaptureScreenshot),
    ORVEX_BINDING(PlayerPrefs_TrySetInt),
    ORVEX_BINDING(PlayerPrefs_TrySetFloat),
    ORVEX_BINDING(PlayerPrefs_TrySetSetString),
    ORVEX_BINDING(PlayerPrefs_GetInt),
    ORVEX_BINDING(PlayerPrefs_GetFloat),
    ORVEX_BINDING(PlayerPrefs_GetString),
    ORVEX_BINDING(PlayerPrefs_HasKey),
    ORVEX_BINDING(PlayerPrefs_DeleteKey),
    ORVEX_BINDING(PlayerPrefs_DeleteAll),
    ORVEX_BINDING(PlayerPrefs_Save),
    ORVEX_BINDING(SystemInfo_get_graphicsMemorySize),
    ORVEX_BINDING(SystemInfo_get_graphicsDeviceName),
    ORVEX_BINDING(SystemInfo_get_graphicsDeviceVendor),
    ORVEX_BINDING(SystemInfo_get_graphicsDeviceID),
    ORVEX_BINDING(SystemInfo_get_graphicsDeviceVendorID),
    ORVEX_BINDING(SystemInfo_get_graphicsDeviceVersion),
    ORVEX_BINDING(SystemInfo_get_graphicsShaderLevel),
    ORVEX_BINDING(SystemInfo_get_graphicsPixelFillrate),
    ORVEX_BINDING(SystemInfo_get_supportsVertexPrograms),
    ORVEX_BINDING(SystemInfo_get_supportsRenderTextures),
    ORVEX_BINDING(SystemInfo_SupportsRenderTextureFormat),
    ORVEX_BINDING(SystemInfo_get_supportedRenderTargetCount),
    ORVEX_BINDING(SystemInfo_get_supportsImageEffects),
    ORVEX_BINDING(SystemInfo_get_supportsShadows),
    ORVEX_BINDING(SystemInfo_get_deviceModel),
    ORVEX_BINDING(SystemInfo_get_deviceName),
    ORVEX_BINDING(SystemInfo_get_deviceUniqueIdentifier),
    ORVEX_BINDING(SystemInfo_get_operatingSystem),
    ORVEX_BINDING(SystemInfo_get_processorType),
    ORVEX_BINDING(SystemInfo_get_processorCount),
    ORVEX_BINDING(SystemInfo_get_systemMemorySize),
    ORVEX_BINDING(SystemInfo_get_supportsAccelerometer),
    ORVEX_BINDING(SystemInfo_get_supportsLocationService),
    ORVEX_BINDING(SystemInfo_get_supportsVibration),
    ORVEX_BINDING(SystemInfo_get_supportsGyroscope),
    ORVEX_BINDING(SystemInfo_get_deviceType),
    ORVEX_BINDING(AssetBundle_CreateFromFile),
    ORVEX_BINDING(AssetBundle_CreateFromMemory),
    ORVEX_BINDING(AssetBundle_get_mainAsset),
    ORVEX_BINDING(AssetBundle_Contains),
    ORVEX_BINDING(AssetBundle_Load),
    ORVEX_BINDING(AssetBundle_LoadAll),
    ORVEX_BINDING(AssetBundle_LoadAsync),
    ORVEX_BINDING(AssetBundle_Unload),
    ORVEX_BINDING(AssetBundleCreateRequest_get_assetBundle),
};

}  // namespace

ORVEX_BINDING_UNIT(BaseClassLayerMaskBindings, "BaseClass", kLayerMaskNames, kLayerMaskFunctions)
ORVEX_BINDING_UNIT(BaseClassServiceBindings, "BaseClass", kNames, kFunctions)

ORVEX_JOINED_BINDING_UNIT(BaseClassBindings, "BaseClass", BaseClassLayerMaskBindings, BaseClassAudioBindings,
                          BaseClassServiceBindings)
