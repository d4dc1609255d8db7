#pragma once

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Mono/MonoIncludes.h"

#include <set>
#include <vector>

class MonoScript;

// The managed classes and methods native code calls, resolved after each assembly load;
// every user checks its entry, which stays null when the assembly lacks it.
struct CommonScriptingClasses {
    // Engine classes.
    MonoClass* monoBehaviour;
    MonoClass* component;
    MonoClass* scriptableObject;
    MonoClass* vector2;
    MonoClass* vector3;
    MonoClass* vector4;
    MonoClass* rect;
    MonoClass* quaternion;
    MonoClass* matrix4x4;
    MonoClass* bounds;
    MonoClass* resolution;
    MonoClass* particle;
    MonoClass* color;
    MonoClass* color32;
    MonoClass* camera;
    MonoClass* renderTexture;
    MonoClass* layerMask;
    MonoClass* serializeField;
    MonoClass* waitForSeconds;
    MonoClass* waitForFixedUpdate;
    MonoClass* waitForEndOfFrame;
    MonoClass* coroutine;
    MonoClass* engineObject;
    MonoClass* event;
    MonoClass* guiEvent;
    MonoClass* serializePrivateVariables;
    MonoClass* hideInInspector;
    MonoClass* guiStyle;
    MonoClass* animationCurve;
    MonoClass* boneWeight;
    MonoClass* animationEvent;
    MonoClass* assetBundleRequest;
    MonoClass* asyncOperation;
    MonoClass* assetBundleCreateRequest;
    MonoClass* cacheIndex;
    MonoClass* keyframe;
    MonoClass* imageEffectOpaque;
    MonoClass* imageEffectTransformsToLDR;
    MonoClass* idList;
    // Optional engine classes.
    MonoClass* raycastHit;
    MonoClass* animationState;
    MonoClass* collider;
    MonoClass* www;
    MonoClass* mesh;
    MonoClass* collision;
    MonoClass* contactPoint;
    MonoClass* controllerColliderHit;
    MonoClass* rpc;
    MonoClass* hostData;
    MonoClass* bitStream;
    MonoClass* networkPlayer;
    MonoClass* networkViewID;
    MonoClass* networkMessageInfo;
    MonoClass* detailPrototype;
    MonoClass* treePrototype;
    MonoClass* treeInstance;
    MonoClass* splatPrototype;
    MonoClass* cachedFile;
    // Core library classes.
    MonoClass* iEnumerator;
    MonoClass* systemUInt16;
    MonoClass* systemUInt32;
    MonoClass* systemInt16;
    MonoClass* systemInt32;
    MonoClass* systemByte;
    MonoClass* systemString;
    MonoClass* systemSingle;
    MonoClass* systemDouble;
    MonoClass* enumClass;
    MonoClass* floatArray;
    // Methods.
    MonoMethod* invokeMember;
    MonoMethod* invokeStatic;
    MonoMethod* getRequiredComponents;
    MonoMethod* checkIsEditorScript;
    MonoMethod* extractStackTrace;
    MonoMethod* extractStringFromExceptionInternal;
    MonoMethod* postprocessStacktrace;
    MonoMethod* getKeyboardControl;
    MonoMethod* setKeyboardControl;
    MonoMethod* callLogCallback;
    // Optional methods.
    MonoMethod* setBeginGUIArguments;
    MonoMethod* beginGUI;
    MonoMethod* endGUI;
    MonoMethod* beginTabControlSearch;
    MonoMethod* endTabControlSearch;
    MonoMethod* beginWindows;
    MonoMethod* endWindows;
    MonoMethod* clearCachedLayouts;
    MonoMethod* cullAllTerrains;
    MonoMethod* cullAllTerrainsShadowCaster;
};

// Script references ordered by instance id, the order every lookup walks them in.
struct ScriptReferenceLess {
    bool operator()(const PPtr<MonoScript>& a, const PPtr<MonoScript>& b) const {
        return a.GetInstanceID() < b.GetInstanceID();
    }
};
typedef std::set<PPtr<MonoScript>, ScriptReferenceLess, stl_allocator<PPtr<MonoScript>, kMemScriptManager> >
    ScriptReferenceSet;

// The scripting half of the managed-runtime manager: every known script asset, the common
// classes and the engine class id to managed class table.
class ScriptingManager : public GlobalGameManager {
public:
    ScriptingManager(MemoryLabel label, ObjectCreationMode mode);
    ~ScriptingManager() override;

    virtual void RebuildClassIDToScriptingClass();

    // Callers pass registered class ids only.
    MonoClass* ClassIDToScriptingClass(int classID) const { return m_ClassIDToClass[classID]; }
    int GetClassIDTableSize() const { return static_cast<int>(m_ClassIDToClass.size()); }
    const CommonScriptingClasses& GetCommonClasses() const { return m_CommonClasses; }
    ScriptReferenceSet& GetScriptReferences() { return m_Scripts; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    void ClearCommonClasses();
    void ClearClassIDTable();

    ScriptReferenceSet m_Scripts;
    CommonScriptingClasses m_CommonClasses;
    std::vector<MonoClass*> m_ClassIDToClass;
};

// Stored as an array of references; the set is rebuilt afterwards because reading replaces
// it and the reference remap may change the ids.
template <class TransferFunction>
void ScriptingManager::Transfer(TransferFunction& transfer) {
    GlobalGameManager::Transfer(transfer);
    std::vector<PPtr<MonoScript> > scripts;
    if (!transfer.IsReading()) {
        scripts.assign(m_Scripts.begin(), m_Scripts.end());
    }
    transfer.Transfer(scripts, "m_Scripts");
    m_Scripts.clear();
    m_Scripts.insert(scripts.begin(), scripts.end());
}

ScriptingManager* GetScriptingManagerPtr();
ScriptingManager& GetScriptingManager();
// The first entry of the class-id table (the managed class of engine class 0).
MonoClass* GetCachedObjectClass();
