#pragma once

#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LinkedList.h"

#include <cstdint>
#include <string>

namespace Lumeloom {
class IntShader;
class Pass;
class PropertySheet;
}
namespace Lumeloom {
class VertexChannelBinding;
}
class ShaderErrorList;

// What a shader's level-of-detail changes and reloads reach in a material built for it.
class ShaderMaterialUser : public ListNode {
public:
    virtual ~ShaderMaterialUser() = default;
    // Bits 0-30 the queue, bit 31 set for a queue chosen explicitly.
    virtual uint32_t& RenderQueueWord() = 0;
    virtual void ReleasePassCaches() = 0;
};

// The asset that holds a shader's text and the runtime shader parsed from it; text that
// yields nothing usable draws with the default shader (magenta).
class Shader : public TextAsset {
public:
    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 48; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // The text asset's form; nothing of the runtime state is stored.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        TextAsset::Transfer(transfer);
    }

    void WakeAfterLoad(int mode) override;
    void WakeAfterLoadThreaded() override;
    const char* GetName() const override { return m_ParsedName.c_str(); }
    bool SetScript(const std::string& text) override;
    const std::string& GetParsedName() const { return m_ParsedName; }

    void Parse(const char* text, int length);
    void ParseStoredScript() { Parse(m_Script.c_str(), static_cast<int>(m_Script.size())); }
    bool NeedsParsing() const { return m_NeedsParsing; }
    // The runtime shader, parsed now when the text was stored unparsed (loaded on the loading
    // thread or before the device); the name the caller's own parse reports under stays.
    // Null while there is no device, said once per shader however often it is asked.
    // Main thread only.
    Lumeloom::IntShader* EnsureParsed();

    static Shader* GetDefault();
    bool IsSupported() const;
    Lumeloom::IntShader* GetRuntimeShader() const { return m_RuntimeShader; }
    Lumeloom::PropertySheet* CreatePropertySheetCopy() const;
    const Lumeloom::VertexChannelBinding* ApplyPass(int subShader, int pass, const Lumeloom::PropertySheet* sheet);
    const Lumeloom::VertexChannelBinding* ApplyShadowCasterPass(const Lumeloom::PropertySheet* sheet);
    const Lumeloom::VertexChannelBinding* ApplyShadowCollectorPass(const Lumeloom::PropertySheet* sheet);
    Lumeloom::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    Lumeloom::Pass* GetShadowCollectorPass() const { return m_ShadowCollectorPass; }
    Lumeloom::Pass* FindPassWithLightMode(int lightMode) const;
    bool IsGrabPass(int subShader, int pass) const;
    int FindSubShaderWithTagValue(int tagID, int valueID) const;
    void AddMaterialUser(ShaderMaterialUser& user) { m_MaterialUsers.PushBack(user); }

    void SetMaximumLOD(int lod);
    int GetMaximumLOD() const;
    static void SetGlobalMaximumLOD(int lod);
    static int GetGlobalMaximumLOD();
    // Installs the reload that runs when the device recreates its resources.
    static void InitializeClass();
    static void ReloadAll();
    // Player shutdown: the shared default runtime shader and the shader runtime go.
    static void Cleanup();

private:
    void PostParse();
    void UpdateMaterialQueues();
    void DropRuntimeShader();
    void ReportUnparsableText(const ShaderErrorList& errors);

    Lumeloom::IntShader* m_RuntimeShader;
    Lumeloom::Pass* m_ShadowCasterPass = nullptr;
    Lumeloom::Pass* m_ShadowCollectorPass = nullptr;
    List m_MaterialUsers;
    std::string m_ParsedName;
    bool m_NeedsParsing = false;
    bool m_NoDeviceReported = false;
    // The file the text was read from (empty for text a script made), kept from the read: a
    // parse after a threaded load must not wait on the persistent manager for it.
    std::string m_SourceFile;
    // A damaged text is reported once per shader, not at every device reload.
    bool m_UnparsableReported = false;
    void KeepSourceFile();
};

