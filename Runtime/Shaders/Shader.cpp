/*
 * Turns shader text into a runtime shader and keeps that object in step with loading, script
 * changes, device reloads and shutdown. Parsing needs the graphics device, so a shader without one
 * is marked as needing parsing and EnsureParsed does the work later on the main thread. When the
 * text gives nothing usable, the shader points at one default runtime shader shared by all, which
 * no single shader may delete. The cached shadow passes point into the current runtime shader and
 * have to be reset or found again whenever it changes. Materials using a shader are reached
 * through its user list.
 */
#include "Runtime/Shaders/Shader.h"

#include "External/lumeloom/Library/IntShader.h"
#include "External/lumeloom/Library/Pass.h"
#include "External/lumeloom/Library/PropertySheet.h"
#include "External/lumeloom/Library/ShaderParser.h"
#include "External/lumeloom/Library/ShaderTags.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Paints everything in the constant colour (1,0,1,1), full red and blue, so that a shader that
// failed stands out on screen.
const char kDefaultShaderText[] =
    "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } Pass{ Cull Off "
    "SetTexture[_Dummy] { constantColor (1,0,1,1) combine constant }}}\t \n}";
// The size of the array counts the terminating zero, hence the minus 1, which the parser call
// below uses as well.
static_assert(sizeof(kDefaultShaderText) - 1 == 150, "the default shader text is 150 characters");

// Shared by every shader that fell back. Comparing against this pointer is also how the code tells
// a fallback from a shader's own runtime shader.
Lumeloom::IntShader* g_DefaultRuntimeShader = nullptr;
Shader* g_DefaultShader = nullptr;

std::vector<Shader*> AllShaders() {
    std::vector<Object*> objects;
    Object::FindObjectsOfType(Shader::GetClassIDStatic(), &objects, false);
    std::vector<Shader*> shaders;
    for (Object* object : objects) shaders.push_back(static_cast<Shader*>(object));
    return shaders;
}

void EnsureDefaultRuntimeShader() {
    // Later calls cost only this test; if building failed, the pointer is still null and the next
    // call tries again.
    if (g_DefaultRuntimeShader != nullptr) return;
    Lumeloom::InitializeRuntime();
    ShaderErrorList errors;
    std::unique_ptr<Lumeloom::ParserShader> parsed;
    g_DefaultRuntimeShader = Lumeloom::CreateShaderFromParsed(kDefaultShaderText, sizeof(kDefaultShaderText) - 1,
                                                              parsed, errors, CurrentGraphicsDevice()->GetRenderer());
    if (!errors.Empty()) ErrorString("Default Shader has errors! Something is wrong.");
}

}  // namespace

void Shader::RegisterClass() { RegisterClassOf<Shader>(TextAsset::GetClassIDStatic(), "Shader", false); }

void Shader::VirtualRedirectTransfer(StreamWriteTransfer& transfer) { Transfer(transfer); }
void Shader::VirtualRedirectTransfer(StreamReadTransfer& transfer) {
    KeepSourceFile();
    Transfer(transfer);
}
void Shader::VirtualRedirectTransfer(TypeTreeTransfer& transfer) { Transfer(transfer); }
void Shader::VirtualRedirectTransfer(StreamReadSwapTransfer& transfer) {
    KeepSourceFile();
    Transfer(transfer);
}
void Shader::VirtualRedirectTransfer(SafeBinaryRead& transfer) {
    KeepSourceFile();
    transfer.TransferRoot(*this);
}

// Called inside a read, on whichever thread and for whichever manager reads it: the name comes
// from the read itself, with no lock taken.
void Shader::KeepSourceFile() {
    m_SourceFile = SerializedFile::NameBeingRead();
    // Newly read text may be reported once more, even if the text before it already was.
    m_UnparsableReported = false;
}

void Shader::VirtualRedirectTransfer(ReferenceRemapTransfer& transfer) {
    Transfer(transfer);
    // Without an id functor there is nobody to tell about dependencies, and without a runtime
    // shader there are none to list.
    if (m_RuntimeShader == nullptr || transfer.GetGenerateIDFunctor() == nullptr) return;
    // Dependency collection sees the shaders this one uses; the runtime's list stays as is.
    std::vector<int> used = m_RuntimeShader->GetUsedShaders();
    for (int& id : used) id = transfer.CallIDFunctor(id);
    const std::string& fallback = m_RuntimeShader->GetFallbackName();
    ScriptMapper* mapper = GetScriptMapperPtr();
    if (!fallback.empty() && mapper != nullptr) {
        Shader* shader = mapper->LookupShader(fallback);
        // The fallback is kept as a name, so it is looked up to obtain an id; 0 is passed when no
        // shader has that name.
        transfer.CallIDFunctor(shader != nullptr ? shader->GetInstanceID() : 0);
    }
}

Shader::Shader(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode) {
    // Without a device nothing can be built; the text is parsed once one exists.
    if (CurrentGraphicsDeviceUnchecked() == nullptr) {
        m_RuntimeShader = nullptr;
        m_NeedsParsing = true;
        return;
    }
    EnsureDefaultRuntimeShader();
    m_RuntimeShader = g_DefaultRuntimeShader;
    // Off the main thread the pass search is left out; WakeAfterLoadThreaded swaps the default for
    // the needs-parsing state.
    if (mode != kCreateObjectFromNonMainThread) PostParse();
}

Shader::~Shader() {
    DropRuntimeShader();
    ScriptMapper* mapper = GetScriptMapperPtr();
    // A persistent shader keeps its entry in the name map, which is stored with the global
    // managers; one made at run time has to take its entry away with it.
    if (!IsPersistent() && mapper != nullptr) mapper->RemoveShader(this);
    m_MaterialUsers.Clear();
    if (g_DefaultShader == this) g_DefaultShader = nullptr;
}

void Shader::DropRuntimeShader() {
    // Only a runtime shader of its own is deleted. The shared default is merely let go, since
    // other shaders still point at it.
    if (m_RuntimeShader != g_DefaultRuntimeShader) delete m_RuntimeShader;
    m_RuntimeShader = nullptr;
}

void Shader::WakeAfterLoad(int mode) {
    TextAsset::WakeAfterLoad(mode);
    ParseStoredScript();
}

void Shader::WakeAfterLoadThreaded() {
    // A shader that already has its own runtime shader stays as it is. One still on the default
    // drops it without deleting, and the first EnsureParsed on the main thread builds the real
    // one.
    if (m_RuntimeShader != g_DefaultRuntimeShader) return;
    m_RuntimeShader = nullptr;
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    m_NeedsParsing = true;
}

bool Shader::SetScript(const std::string& text) {
    m_Script = text;
    // Text set by a script has no file, and an empty file name keeps ReportUnparsableText silent.
    m_SourceFile.clear();
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    ParseStoredScript();
    // False means the text ended up on the shared default.
    return IsSupported();
}

Lumeloom::IntShader* Shader::EnsureParsed() {
    AssertMsg(CurrentThreadIsMainThread(), "A shader is parsed on the main thread only");
    if (!m_NeedsParsing) return m_RuntimeShader;
    if (CurrentGraphicsDeviceUnchecked() == nullptr) {
        // Every lookup asks again until the device exists.
        if (!m_NoDeviceReported) {
            const std::string name = TextAsset::GetName();
            ErrorString((name.empty() ? std::string("A shader") : "Shader '" + name + "'") +
                        " cannot be parsed before the graphics device exists");
        }
        // Lookups may ask many times before the device exists; the error is logged only for the
        // first.
        m_NoDeviceReported = true;
        return nullptr;
    }
    // Looking up a fallback or a used pass can bring us here while another shader is being built.
    // That outer Parse reads this global afterwards to learn its own name, so the inner parse must
    // not leave its name there.
    const std::string lastParsed = Lumeloom::LastParsedShaderName;
    ParseStoredScript();
    Lumeloom::LastParsedShaderName = lastParsed;
    return m_RuntimeShader;
}

void Shader::Parse(const char* text, int length) {
    if (CurrentGraphicsDeviceUnchecked() == nullptr) {
        ErrorString("A shader cannot be parsed before the graphics device exists");
        DropRuntimeShader();
        m_NeedsParsing = true;
        return;
    }
    // Cleared before building, so that a shader whose text leads back to itself gets the null
    // runtime shader from EnsureParsed instead of starting to parse again without end.
    m_NeedsParsing = false;
    // Made ready before the build, because the failure branches below need it as the replacement.
    EnsureDefaultRuntimeShader();
    // Null while the new text builds: a used pass, fallback or dependency naming this
    // shader finds nothing instead of the runtime shader just destroyed.
    DropRuntimeShader();
    // Both pointed into the runtime shader just dropped; PostParse looks them up again in the new
    // one.
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    ShaderErrorList errors;
    std::unique_ptr<Lumeloom::ParserShader> parsed;
    Lumeloom::IntShader* built = Lumeloom::CreateShaderFromParsed(text, length < 0 ? 0 : static_cast<size_t>(length),
                                                                 parsed, errors,
                                                                 CurrentGraphicsDevice()->GetRenderer());
    // Text that does not parse is damaged data; a shader the device cannot run is not.
    const bool unparsable = built == nullptr && (parsed == nullptr || errors.HasErrors());
    // Released only now, because the test above still needed to know whether a parse result
    // existed.
    parsed.reset();
    // Copied at once, as the global changes with the next shader parsed.
    m_ParsedName = Lumeloom::LastParsedShaderName;

    // With no fixed function on the device, a first subshader holding only shadow passes would
    // have nothing to draw the object itself with, so the default's first pass goes in front. This
    // comes before PostParse, which then searches the final list of passes.
    if (!GetDeviceCaps().hasFixedFunction && built != nullptr && built->GetSubShaderCount() > 0 &&
        built->GetSubShader(0).HasOnlyShadowPasses() && g_DefaultRuntimeShader != nullptr &&
        g_DefaultRuntimeShader->GetSubShaderCount() > 0) {
        ConsolePrintf("Unsupported: %s\n", m_ParsedName.c_str());
        built->GetSubShader(0).InsertPassAtFront(g_DefaultRuntimeShader->GetSubShader(0).GetPass(0));
    }
    // Three outcomes: no result at all falls back to the default, a result with zero subshaders is
    // deleted and falls back too, and anything else is kept as this shader's own.
    if (built == nullptr) {
        ConsolePrintf("Unsupported: %s\n", m_ParsedName.c_str());
        if (unparsable) ReportUnparsableText(errors);
        built = g_DefaultRuntimeShader;
    } else if (built->GetSubShaderCount() == 0) {
        // A long name is cut so that the message fits into 255 characters and the terminating
        // zero.
        char message[256];
        std::snprintf(message, sizeof(message), "No valid subshaders in '%s'.shader", TextAsset::GetName());
        LogDebugMessage(message, 0, ORVEX_SOURCE_UNIT(), __LINE__, kError, GetInstanceID());
        delete built;
        built = g_DefaultRuntimeShader;
    }
    m_RuntimeShader = built;
    PostParse();
}

void Shader::ReportUnparsableText(const ShaderErrorList& errors) {
    // Text read from a file is damaged data, reported with its file so that it can be mended;
    // text a script made stays the console's line.
    if (m_SourceFile.empty() || m_UnparsableReported) return;
    // Parsing the same data again, for instance after a device reload, does not repeat the
    // message.
    m_UnparsableReported = true;
    const std::string& file = m_SourceFile;
    // The text's own name may be the damaged part.
    const std::string name = !m_ParsedName.empty() ? m_ParsedName : std::string(TextAsset::GetName());
    std::string first;
    for (const ShaderError& error : errors.GetErrors()) {
        if (error.warning) continue;
        first = error.line >= 0 ? FormatString("%s at line %d", error.message.c_str(), error.line) : error.message;
        break;
    }
    std::string message = "Shader '" + name + "' in the file '" + file + "' cannot be parsed";
    if (!first.empty()) message += " (" + first + ")";
    message += "; it is drawn with the default shader.";
    LogDebugMessage(message.c_str(), 0, ORVEX_SOURCE_UNIT(), __LINE__, kError, GetInstanceID());
}

void Shader::PostParse() {
    if (m_RuntimeShader == nullptr) return;
    // Runs for the shared default as well, as a shader that fell back is drawn with it.
    m_RuntimeShader->ComputeSelection();
    m_ShadowCasterPass = FindPassWithLightMode(Lumeloom::kLightModeShadowCaster);
    m_ShadowCollectorPass = FindPassWithLightMode(Lumeloom::kLightModeShadowCollector);
}

Shader* Shader::GetDefault() {
    if (g_DefaultShader == nullptr) {
        // The memory is taken under the label given to the constructor, and the object is then
        // built in place.
        void* memory = NewWithLabel(sizeof(Shader), kMemBaseObject, __FILE__, __LINE__);
        g_DefaultShader = new (memory) Shader(kMemBaseObject, kCreateObjectDefault);
        Object::AllocateRuntimeInstanceId(g_DefaultShader);
        g_DefaultShader->Reset();
        g_DefaultShader->m_RuntimeShader = g_DefaultRuntimeShader;
        g_DefaultShader->PostParse();
        // 13 is 0xD, or 1 + 4 + 8: exactly the bits the name map tests for a hidden copy, so a
        // lookup prefers any visible shader of the same name.
        g_DefaultShader->SetHideFlags(13);
    }
    return g_DefaultShader;
}

// A pointer comparison is enough, since falling back means holding the shared default itself.
bool Shader::IsSupported() const { return m_RuntimeShader != g_DefaultRuntimeShader; }

Lumeloom::PropertySheet* Shader::CreatePropertySheetCopy() const {
    // A shader not parsed yet supplies the default's properties; with no default either, the
    // caller gets a new empty sheet.
    const Lumeloom::IntShader* shader = m_RuntimeShader != nullptr ? m_RuntimeShader : g_DefaultRuntimeShader;
    return shader != nullptr ? shader->CreatePropertySheetCopy() : new Lumeloom::PropertySheet();
}

const Lumeloom::VertexChannelBinding* Shader::ApplyPass(int subShader, int pass, const Lumeloom::PropertySheet* sheet) {
    if (m_RuntimeShader == nullptr || subShader < 0 || subShader >= m_RuntimeShader->GetSubShaderCount()) {
        return nullptr;
    }
    Lumeloom::SubShader& chosen = m_RuntimeShader->GetSubShader(subShader);
    // Indices start at 0, so a subshader with 2 passes accepts 0 and 1; anything else applies
    // nothing and gives null, as a bad subshader index does.
    if (pass < 0 || pass >= chosen.GetPassCount()) return nullptr;
    return chosen.GetPass(pass)->Apply(sheet);
}

const Lumeloom::VertexChannelBinding* Shader::ApplyShadowCasterPass(const Lumeloom::PropertySheet* sheet) {
    // Null both for a shader without such a pass and for one that has not been parsed.
    return m_ShadowCasterPass != nullptr ? m_ShadowCasterPass->Apply(sheet) : nullptr;
}

const Lumeloom::VertexChannelBinding* Shader::ApplyShadowCollectorPass(const Lumeloom::PropertySheet* sheet) {
    return m_ShadowCollectorPass != nullptr ? m_ShadowCollectorPass->Apply(sheet) : nullptr;
}

Lumeloom::Pass* Shader::FindPassWithLightMode(int lightMode) const {
    const char* name = Lumeloom::GetLightModeName(lightMode);
    if (m_RuntimeShader == nullptr || name == nullptr) return nullptr;
    // Tag values compare without regard to case, so the id of the name is the id of any spelling.
    const int tag = Lumeloom::GetShaderTagID("LIGHTMODE");
    const int value = Lumeloom::GetShaderTagID(name);
    // Subshaders are searched in order, and passes in order within each, so the first match wins
    // even if a later subshader has one too.
    for (int s = 0; s < m_RuntimeShader->GetSubShaderCount(); ++s) {
        const Lumeloom::SubShader& subShader = m_RuntimeShader->GetSubShader(s);
        // Stops at the smaller of the two counts: with 4 valid passes but only 3 present, indices
        // 0 to 2 are tried.
        for (int p = 0; p < subShader.GetValidPassCount() && p < subShader.GetPassCount(); ++p) {
            if (subShader.GetPass(p)->HasTagValue(tag, value, value)) return subShader.GetPass(p);
        }
    }
    return nullptr;
}

bool Shader::IsGrabPass(int subShader, int pass) const {
    if (m_RuntimeShader == nullptr || subShader < 0 || subShader >= m_RuntimeShader->GetSubShaderCount()) return false;
    const Lumeloom::SubShader& chosen = m_RuntimeShader->GetSubShader(subShader);
    return pass >= 0 && pass < chosen.GetPassCount() && chosen.GetPass(pass)->GetKind() == Lumeloom::Pass::kGrab;
}

int Shader::FindSubShaderWithTagValue(int tagID, int valueID) const {
    // -1 stands both for a shader not parsed yet and for no match.
    if (m_RuntimeShader == nullptr) return -1;
    for (int s = 0; s < m_RuntimeShader->GetSubShaderCount(); ++s) {
        if (m_RuntimeShader->GetSubShader(s).GetTag(tagID) == valueID) return s;
    }
    return -1;
}

// Reads the runtime shader without a test, so callers have to make sure that it is not null.
void Shader::UpdateMaterialQueues() {
    const uint32_t queue = static_cast<uint32_t>(m_RuntimeShader->GetRenderQueue()) | 0x80000000u;
    for (ListNode* node = m_MaterialUsers.First(); node != m_MaterialUsers.End(); node = node->GetNext()) {
        uint32_t& word = static_cast<ShaderMaterialUser*>(node)->RenderQueueWord();
        if ((word & 0x80000000u) == 0) word = queue;
    }
}

void Shader::SetMaximumLOD(int lod) {
    if (m_RuntimeShader == nullptr || lod == m_RuntimeShader->GetMaximumLOD()) return;
    // The limit goes in first, because the queue handed to the materials is read from the runtime
    // shader afterwards.
    m_RuntimeShader->SetMaximumLOD(lod);
    UpdateMaterialQueues();
}

int Shader::GetMaximumLOD() const { return m_RuntimeShader != nullptr ? m_RuntimeShader->GetMaximumLOD() : -1; }

void Shader::SetGlobalMaximumLOD(int lod) {
    if (lod == Lumeloom::GetMaximumShaderLOD()) return;
    // Set ahead of the loop, so that every selection is computed under the new limit.
    Lumeloom::SetMaximumShaderLOD(lod);
    for (Shader* shader : AllShaders()) {
        // A shader still waiting for its parse is skipped; PostParse computes its selection once
        // it is built.
        if (shader->m_RuntimeShader == nullptr) continue;
        shader->m_RuntimeShader->ComputeSelection();
        shader->UpdateMaterialQueues();
    }
}

int Shader::GetGlobalMaximumLOD() { return Lumeloom::GetMaximumShaderLOD(); }

void Shader::ReloadAll() {
    std::vector<Shader*> shaders = AllShaders();
    // All runtime shaders are dropped before any is rebuilt, so that a parse looking up another
    // shader by name cannot pick up one from before the reload.
    for (Shader* shader : shaders) {
        for (ListNode* node = shader->m_MaterialUsers.First(); node != shader->m_MaterialUsers.End();
             node = node->GetNext()) {
            // Caches go first, while the passes they were made for still exist.
            static_cast<ShaderMaterialUser*>(node)->ReleasePassCaches();
        }
        // A shader on the default has nothing of its own to drop, but the second loop still tries
        // its text again.
        if (shader->m_RuntimeShader == g_DefaultRuntimeShader) continue;
        shader->DropRuntimeShader();
        shader->m_ShadowCasterPass = shader->m_ShadowCollectorPass = nullptr;
        shader->m_NeedsParsing = true;
    }
    for (Shader* shader : shaders) {
        // The default shader object is left out and keeps the shared runtime shader it was given
        // in GetDefault.
        if (shader != g_DefaultShader) shader->ParseStoredScript();
    }
}

void Shader::InitializeClass() { SetGfxResourceReloader(kGfxRecreateShaders, Shader::ReloadAll); }

void Shader::Cleanup() {
    // Shaders that outlive the shared default must not destroy it as their own later.
    for (Shader* shader : AllShaders()) {
        if (shader->m_RuntimeShader == g_DefaultRuntimeShader) {
            shader->m_RuntimeShader = nullptr;
            shader->m_ShadowCasterPass = shader->m_ShadowCollectorPass = nullptr;
            shader->m_NeedsParsing = true;
        }
    }
    // Deleted while the shader runtime is still up, which is why the runtime's own cleanup comes
    // last. The null pointer lets EnsureDefaultRuntimeShader build a new default if one is needed
    // again.
    delete g_DefaultRuntimeShader;
    g_DefaultRuntimeShader = nullptr;
    Lumeloom::CleanupRuntime();
}
