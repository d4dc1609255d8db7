#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIManager.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/Shaders/Material.h"

namespace {

void UpdateColors(ColorRGBAFloat* color, ColorRGBAFloat* backgroundColor, ColorRGBAFloat* contentColor) {
    GUI::SetColors(*color, *backgroundColor, *contentColor);
}
void SetEnabled(MonoBoolean enabled) { GUI::SetEnabled(enabled != 0); }
int GetDepth() { return GetGUIManager().GetDepth(); }
void SetDepth(int depth) { GetGUIManager().SetDepth(depth); }
void InitializeGUIClipTexture() { GUI::InitializeGUIClipTexture(); }
MonoObject* GetBlendMaterial() { return GetScriptingObject(GUI::GetBlendMaterial()); }
MonoObject* GetBlitMaterial() { return GetScriptingObject(GUI::GetBlitMaterial()); }
MonoBoolean GetUsePageScrollbars() { return true; }
// There is no editor in the player.
void InternalRepaintEditorWindow() {}

const char* const kNames[] = {
    "OrvexEngine.GUI::INTERNAL_CALL_Internal_UpdateColors",
    "OrvexEngine.GUI::Internal_SetEnabled",
    "OrvexEngine.GUI::get_depth",
    "OrvexEngine.GUI::set_depth",
    "OrvexEngine.GUI::InitializeGUIClipTexture",
    "OrvexEngine.GUI::get_blendMaterial",
    "OrvexEngine.GUI::get_blitMaterial",
    "OrvexEngine.GUI::get_usePageScrollbars",
    "OrvexEngine.GUI::InternalRepaintEditorWindow",
    nullptr,
};

const void* const kFunctions[] = {
    ORVEX_BINDING(UpdateColors),
    ORVEX_BINDING(SetEnabled),
    ORVEX_BINDING(GetDepth),
    ORVEX_BINDING(SetDepth),
    ORVEX_BINDING(InitializeGUIClipTexture),
    ORVEX_BINDING(GetBlendMaterial),
    ORVEX_BINDING(GetBlitMaterial),
    ORVEX_BINDING(GetUsePageScrollbars),
    ORVEX_BINDING(InternalRepaintEditorWindow),
};

}  // namespace

ORVEX_BINDING_UNIT(GUIBindings, "GUI", kNames, kFunctions)
