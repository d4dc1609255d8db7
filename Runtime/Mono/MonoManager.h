#pragma once

#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <memory>
#include <string>
#include <vector>

struct GUIState;

// The managed-runtime manager: loads the engine assembly and the game's assemblies from the
// data folder's "Managed" folder, resolves what native code calls and keeps the per-class
// tables of managed classes and their vtables.
class MonoManager : public ScriptingManager {
public:
    enum { kEngineAssembly = 0, kEditorAssembly = 1, kFirstGameAssembly = 2 };
    enum ReloadResult { kReloadSucceeded = 0, kReloadGameAssemblyFailed = 1, kReloadEngineAssemblyFailed = 2 };

    MonoManager(MemoryLabel label, ObjectCreationMode mode);
    ~MonoManager() override;
    DECLARE_OBJECT_SERIALIZE()

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 116; }
    static void RegisterClass();

    // Loads the engine assembly and every game assembly whose file exists.
    void WakeAfterLoad(int mode) override;

    void RebuildClassIDToScriptingClass() override;
    virtual MonoObject* CreateManagedObject(MonoClass* klass);
    virtual void InitializeCommonScriptingClasses();

    // The engine assembly always, the editor assembly never, a game assembly when its file
    // exists.
    uint32_t SelectAssemblies() const;
    int ReloadAssembly(uint32_t assemblyMask);
    std::string GetAssemblyPath(int index) const;
    int GetAssemblyIndex(const std::string& fileName) const;
    int GetImageIndex(MonoImage* image) const;
    MonoAssembly* GetAssemblyAt(int index) const;
    int GetAssemblyCount() const { return static_cast<int>(m_AssemblyNames.size()); }
    MonoImage* GetEngineImage() const { return m_ScriptImages.empty() ? nullptr : m_ScriptImages[0]; }

    MonoClass* FindClass(const char* className, const char* nameSpace) const;
    MonoClass* FindClassByFullName(const std::string& fullName) const;
    MonoClass* GetEngineClass(const char* className, bool optional = false) const;
    MonoMethod* GetEngineMethod(const char* className, const char* methodName) const;
    MonoMethod* FindEngineMethod(const char* className, const char* methodName) const;
    MonoMethod* GetEditorMethod(const char* className, const char* methodName) const;
    MonoClass* GetScriptClass(const std::string& className, const std::string& nameSpace,
                              const std::string& assemblyName) const;
    bool IsGameAssemblyPath(const std::string& path) const;
    static bool IsManagedImageFile(const std::string& path);
    static std::string GetDebugSymbolPath(const std::string& assemblyPath);

    MonoVTable* ClassIDToVTable(int classID) const { return m_ClassIDToVTable[classID]; }
    void SetAssemblyNames(const std::vector<std::string>& names) { m_AssemblyNames = names; }
    // The managed id list of the in-game windows, made at every assembly load; null before.
    MonoObject* GetWindowIDList() const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void LoadScriptAssemblies(uint32_t assemblyMask);
    void ClearTables();
    void CreateManagedWindowIDList();

    std::vector<MonoImage*> m_ScriptImages;
    std::vector<std::string> m_AssemblyNames;
    std::vector<MonoVTable*> m_ClassIDToVTable;
    uint32_t m_WindowIDListHandle;
    // The in-game windows' ids, which the managed window list refers to as a script's list does.
    std::unique_ptr<GUIState> m_WindowGUIState;
};

template <class TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer) {
    ScriptingManager::Transfer(transfer);
    transfer.SetVersion(2);
    if (transfer.IsReading()) {
        m_AssemblyNames.clear();
    }
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
    if (transfer.IsReading() && transfer.IsVersionAtMost(1) && !transfer.IsVersionAtMost(0)) {
        // Old managers named the engine and editor assemblies differently and kept the
        // plug-in assemblies apart.
        if (m_AssemblyNames.size() >= 2) {
            m_AssemblyNames[0] = "OrvexEngine.dll";
            m_AssemblyNames[1].clear();
        }
        std::vector<std::string> customDlls;
        transfer.Transfer(customDlls, "m_CustomDlls");
        for (const std::string& name : customDlls) {
            if (GetAssemblyIndex(name) < 0) {
                m_AssemblyNames.push_back(name);
            }
        }
    }
}

MonoManager* GetMonoManagerPtr();
MonoManager& GetMonoManager();
MonoVTable* GetCachedObjectVTable();

// Runtime start-up and shutdown, around the engine's own.
bool InitializeManagedRuntime(const std::vector<std::string>& assemblyPaths, const std::string& configurationFolder,
                              int argc, const char** argv);
void CleanupManagedRuntime();
// The start-up assembly folders.
const std::vector<std::string>& GetManagedAssemblySearchPaths();

// Managed calls from native code. None lets a managed exception reach its caller: it is
// logged and the result is null.
MonoObject* CallMethodCatchException(MonoMethod* method, void** arguments, MonoObject** exception);
MonoObject* CallStaticMethod(MonoMethod* method, void** arguments);
MonoObject* CallStaticMethodOfClass(MonoClass* klass, const char* methodName, void** arguments);
MonoObject* CallStaticMethodByName(const char* className, const char* methodName, void** arguments);
MonoObject* CallStaticMethodInNamespace(const char* nameSpace, const char* className, const char* methodName,
                                        void** arguments);
MonoObject* InvokeMethodChecked(MonoClass* klass, MonoObject* instance, MonoMethod* method, MonoObject* argument,
                                Object* context);
MonoObject* InvokeStaticMethodByName(MonoClass* scriptClass, const char* methodName, MonoObject* argument,
                                     Object* context);
MonoObject* InvokeInstanceMethodByName(MonoObject* instance, const char* methodName, MonoObject* argument,
                                       Object* context);
MonoObject* InvokeClassMethodByName(MonoClass* klass, const char* methodName, MonoObject* argument, Object* context);
MonoObject* InvokeMethod(MonoMethod* method, MonoObject* argument, Object* context);

enum MethodKind { kStaticMethod, kInstanceMethod };
MonoMethod* FindMethodInClassHierarchy(MonoClass* klass, const char* name, MethodKind kind);
// The instance method whose name ends with `suffix`, and the parameterless instance method
// of that name, each searched up the class's ancestors.
MonoMethod* FindInstanceMethodEndingWith(MonoClass* klass, const char* suffix);
MonoMethod* FindParameterlessInstanceMethod(MonoClass* klass, const char* name);
