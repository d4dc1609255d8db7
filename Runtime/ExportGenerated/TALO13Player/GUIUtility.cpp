#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/GUIBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIManager.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GUI/IDList.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Misc/PlatformServices.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/MainThreadReleases.h"

namespace {

// ---- IDList: the managed list keeps the script's GUI state, whose ids the calls use ----

IDList& IDListOrRaise(void* state, const char* operation) {
    if (state == nullptr) {
        RaiseNullException("%s accessing GUI state from destroyed monobehaviour", operation);
    }
    return static_cast<GUIState*>(state)->ids;
}

void SkipToControlID(void* state, int controlID) {
    IDListOrRaise(state, "SkipToControlID").SkipToControlID(controlID);
}
int CalculateNextFromHintList(void* state, int hint) {
    return IDListOrRaise(state, "CalculateNextFromHintList").GetNext(hint);
}
// The managed name says Idx, the message has always said IDx.
void ResetIdx(void* state) { IDListOrRaise(state, "ResetIDx").ResetIdx(); }

// ---- GUIUtility ----

void UpdateUndoName() {}
void SetDidGUIWindowsEatLastEvent(MonoBoolean ate) { GetGUIManager().SetDidGUIWindowsEatLastEvent(ate != 0); }
MonoString* GetSystemCopyBuffer() { return NewManagedString(GetPlatformServices().GetSystemCopyBuffer()); }
void SetSystemCopyBuffer(MonoString* text) {
    GetPlatformServices().SetSystemCopyBuffer(ManagedStringToStdString(text));
}

const char kGameSkinName[] = "GameSkin/GameSkin.guiskin";

// The skin is a script object of the built-in resources: its managed object is what scripts
// get, looked up once and then kept by id while it lives.
MonoObject* LoadSkin(int skinNumber) {
    if (skinNumber != 0) {
        return nullptr;
    }
    static InstanceID skin = 0;
    Object* object = skin != 0 ? Object::LookupObjectById(skin) : nullptr;
    if (object == nullptr) {
        object = GetBuiltinResourceOfClass(MonoBehaviour::GetClassIDStatic(), kGameSkinName);
        skin = object != nullptr ? object->GetInstanceID() : 0;
    }
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
    return behaviour != nullptr ? behaviour->GetInstance() : nullptr;
}

void ExitGUI() {}
MonoObject* GetInGameWindowsIDList() {
    MonoManager* mono = GetMonoManagerPtr();
    return mono != nullptr ? mono->GetWindowIDList() : nullptr;
}
// Whichever control takes the keyboard, the manager only needs to know that one did.
void SetHasKeyboardControl(MonoBoolean, int) { GetGUIManager().SetHasKeyboardControl(); }
void SetKeyboardDirection(int direction) { GetGUIManager().SetKeyboardDirection(direction); }
int GetKeyboardDirection() { return GetGUIManager().GetKeyboardDirection(); }
MonoBoolean CurrentScriptHasKeyboardFocus() { return GetGUIManager().CurrentScriptHasKeyboardFocus(); }
MonoBoolean GetMouseUsed() { return GetGUIManager().GetMouseUsed(); }
void SetMouseUsed(MonoBoolean used) { GetGUIManager().SetMouseUsed(used != 0); }
void SetKeyboardScriptInstanceID(int instanceID) { GetGUIManager().SetKeyboardScriptInstanceID(instanceID); }
MonoBoolean GetTextFieldInput() {
    InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetTextFieldInput();
}
void SetTextFieldInput(MonoBoolean value) {
    if (InputManager* input = GetInputManagerPtr()) input->SetTextFieldInput(value != 0);
}

// ---- GUIStyle: the managed style keeps its native record in its first field ----

GUIStyle*& StyleSlot(MonoObject* style) { return ScriptingGUIStyleOf(style).native; }

GUIStyle& StyleOrRaise(void* record) {
    if (record == nullptr) {
        RaiseNullExceptionObject(nullptr);
    }
    return *static_cast<GUIStyle*>(record);
}

void InitStyle(MonoObject* self) {
    RaiseIfNullArgument(self);
    if (StyleSlot(self) == nullptr) StyleSlot(self) = new GUIStyle();
}

void DeleteStyle(void* style) { delete static_cast<GUIStyle*>(style); }

void CleanupStyle(MonoObject* self) {
    RaiseIfNullArgument(self);
    ReleaseOnMainThread(DeleteStyle, reinterpret_cast<void**>(&StyleSlot(self)));
}

float GetLineHeight(void* record) { return StyleOrRaise(record).GetLineHeight(); }

void ApplyToCache(MonoObject* self) {
    RaiseIfNullArgument(self);
    GUIStyle* native = StyleSlot(self);
    if (native == nullptr) {
        RaiseNullExceptionObject(self);
    }
    ApplyManagedStyle(ScriptingGUIStyleOf(self), *native);
}

void DrawStyle(void* record, Rectf* position, MonoObject* content, MonoBoolean isHover, MonoBoolean isActive,
               MonoBoolean on, MonoBoolean hasKeyboardFocus) {
    GUIStyle& style = StyleOrRaise(record);
    ManagedContent text(content);
    style.Draw(*position, text.text, text.image, isHover != 0, isActive != 0, on != 0, hasKeyboardFocus != 0);
}

MonoBoolean AnyTouchesOnScreen() { return GetGUIManager().AnyTouchesOnScreen(); }
// The cursor starts its blink at the last input, so that it shows while the user types.
float GetCursorFlashOffset() { return GetGUIManager().GetLastInputEventTime(); }

void DrawCursor(void* record, Rectf* position, MonoObject* content, int index, ColorRGBAFloat* cursorColor) {
    GUIStyle& style = StyleOrRaise(record);
    ManagedContent text(content);
    style.DrawCursor(*position, text.text, text.image, index, *cursorColor);
}

void DrawWithTextSelection(void* record, Rectf* position, MonoObject* content, MonoBoolean isHover,
                           MonoBoolean isActive, MonoBoolean on, MonoBoolean hasKeyboardFocus,
                           MonoBoolean drawAsComposition, int first, int last, ColorRGBAFloat* cursorColor,
                           ColorRGBAFloat* selectionColor) {
    GUIStyle& style = StyleOrRaise(record);
    ManagedContent text(content);
    style.DrawWithTextSelection(*position, text.text, text.image, isHover != 0, isActive != 0, on != 0,
                                hasKeyboardFocus != 0, drawAsComposition != 0, first, last, *cursorColor,
                                *selectionColor);
}

void SetDefaultFont(MonoObject* font) { GUIStyle::SetDefaultFont(ScriptingObjectToNative<Font>(font)); }

void GetCursorPixelPosition(void* record, Rectf* position, MonoObject* content, int index, Vector2f* result) {
    GUIStyle& style = StyleOrRaise(record);
    ManagedContent text(content);
    *result = style.GetCursorPixelPosition(*position, text.text, text.image, index);
}

int GetCursorStringIndex(void* record, Rectf* position, MonoObject* content, Vector2f* point) {
    GUIStyle& style = StyleOrRaise(record);
    ManagedContent text(content);
    return style.GetCursorStringIndex(*position, text.text, text.image, *point);
}

void CalcSize(void* record, MonoObject* content, Vector2f* result) {
    GUIStyle& style = StyleOrRaise(record);
    ManagedContent text(content);
    *result = style.CalcSize(text.text, text.image);
}

float CalcHeight(void* record, MonoObject* content, float width) {
    GUIStyle& style = StyleOrRaise(record);
    ManagedContent text(content);
    return style.CalcHeight(text.text, text.image, width);
}

void CalcMinMaxWidth(void* record, MonoObject* content, float* minimum, float* maximum) {
    GUIStyle& style = StyleOrRaise(record);
    ManagedContent text(content);
    style.CalcMinMaxWidth(text.text, text.image, *minimum, *maximum);
}

// ---- GUISettings ----

float GetCursorFlashSpeed() { return 2.0f; }

// ---- GUIClip: the entries that move the mouse into the new clip space take the event ----

void Push(MonoObject* event, Rectf* screenRect, Vector2f* scrollOffset, Vector2f* renderOffset,
          MonoBoolean resetOffset) {
    ScopedNativeEvent native(event);
    GUIClip::Push(native.event, native.event.type, *screenRect, *scrollOffset, *renderOffset, resetOffset != 0);
}
void Pop(MonoObject* event) {
    ScopedNativeEvent native(event);
    GUIClip::Pop(native.event, native.event.type);
}
MonoBoolean GetClipEnabled() { return GUIClip::GetEnabled(); }
void SetClipEnabled(MonoBoolean enabled) { GUIClip::SetEnabled(enabled != 0); }
void UnclipVector2(Vector2f* point) { *point = GUIClip::Unclip(*point); }
Rectf GetTopmostRect() { return GUIClip::GetTopmostRect(); }
void UnclipRect(Rectf* rect) { *rect = GUIClip::Unclip(*rect); }
void ClipVector2(Vector2f* point) { *point = GUIClip::Clip(*point); }
void ClipRect(Rectf* rect) { *rect = GUIClip::Clip(*rect); }
void Reapply(MonoObject* event) {
    ScopedNativeEvent native(event);
    GUIClip::Reapply(native.event, native.event.type);
}
Matrix4x4f GetMatrix() { return GUIClip::GetMatrix(); }
void SetMatrix(MonoObject* event, Matrix4x4f* matrix) {
    ScopedNativeEvent native(event);
    GUIClip::SetMatrix(native.event, native.event.type, *matrix);
}
Rectf GetVisibleRect() { return GUIClip::GetVisibleRect(); }
void SetGUIClipRect(Rectf* rect) { GUIClip::SetGUIClipRect(*rect); }
void Begin(MonoObject* event) {
    ScopedNativeEvent native(event);
    GUIClip::Begin(native.event, native.event.type);
}
void SetAbsoluteGUIScroll(Vector2f* scroll) { GUIClip::SetAbsoluteGUIScroll(*scroll); }
void SetAbsoluteMousePosition(Vector2f* position) { GUIClip::SetAbsoluteMousePosition(*position); }
void GetAbsoluteMousePosition(Vector2f* position) { *position = GUIClip::GetAbsoluteMousePosition(); }
// The stack's balance is judged by the event the GUI pass runs.
void End() { GUIClip::End(GetGUIManager().GetCurrentEvent().type); }
void EndThroughException() { GUIClip::EndThroughException(); }

const char* const kNames[] = {
    "OrvexEngine.IDList::Internal_SkipToControlID",
    "OrvexEngine.IDList::CalculateNextFromHintList",
    "OrvexEngine.IDList::ResetIdx",
    "OrvexEngine.GUIUtility::UpdateUndoName",
    "OrvexEngine.GUIUtility::SetDidGUIWindowsEatLastEvent",
    "OrvexEngine.GUIUtility::get_systemCopyBuffer",
    "OrvexEngine.GUIUtility::set_systemCopyBuffer",
    "OrvexEngine.GUIUtility::Internal_LoadSkin",
    "OrvexEngine.GUIUtility::Internal_ExitGUI",
    "OrvexEngine.GUIUtility::GetInGameWindowsIDList",
    "OrvexEngine.GUIUtility::SetHasKeyboardControl",
    "OrvexEngine.GUIUtility::SetKeyboardDirection",
    "OrvexEngine.GUIUtility::GetKeyboardDirection",
    "OrvexEngine.GUIUtility::CurrentScriptHasKeyboardFocus",
    "OrvexEngine.GUIUtility::GetMouseUsed",
    "OrvexEngine.GUIUtility::SetMouseUsed",
    "OrvexEngine.GUIUtility::SetKeyboardScriptInstanceID",
    "OrvexEngine.GUIUtility::get_textFieldInput",
    "OrvexEngine.GUIUtility::set_textFieldInput",
    "OrvexEngine.GUIStyle::Init",
    "OrvexEngine.GUIStyle::Cleanup",
    "OrvexEngine.GUIStyle::Internal_GetLineHeight",
    "OrvexEngine.GUIStyle::Internal_ApplyToCache",
    "OrvexEngine.GUIStyle::Internal_Draw",
    "OrvexEngine.GUIStyle::Internal_AnyTouchesOnScreen",
    "OrvexEngine.GUIStyle::Internal_GetCursorFlashOffset",
    "OrvexEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor",
    "OrvexEngine.GUIStyle::Internal_DrawWithTextSelection",
    "OrvexEngine.GUIStyle::SetDefaultFont",
    "OrvexEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition",
    "OrvexEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex",
    "OrvexEngine.GUIStyle::Internal_CalcSize",
    "OrvexEngine.GUIStyle::Internal_CalcHeight",
    "OrvexEngine.GUIStyle::Internal_CalcMinMaxWidth",
    "OrvexEngine.GUISettings::Internal_GetCursorFlashSpeed",
    "OrvexEngine.GUIClip::INTERNAL_CALL_Push",
    "OrvexEngine.GUIClip::Pop",
    "OrvexEngine.GUIClip::get_enabled",
    "OrvexEngine.GUIClip::set_enabled",
    "OrvexEngine.GUIClip::INTERNAL_CALL_Unclip_Vector2_icall",
    "OrvexEngine.GUIClip::get_topmostRect",
    "OrvexEngine.GUIClip::INTERNAL_CALL_Unclip_Rect_icall",
    "OrvexEngine.GUIClip::INTERNAL_CALL_Clip_Vector2_icall",
    "OrvexEngine.GUIClip::INTERNAL_CALL_Clip_Rect_icall",
    "OrvexEngine.GUIClip::Reapply",
    "OrvexEngine.GUIClip::GetMatrix",
    "OrvexEngine.GUIClip::INTERNAL_CALL_SetMatrix",
    "OrvexEngine.GUIClip::get_visibleRect",
    "OrvexEngine.GUIClip::INTERNAL_CALL_SetGUIClipRect",
    "OrvexEngine.GUIClip::Begin",
    "OrvexEngine.GUIClip::INTERNAL_CALL_SetAbsoluteGUIScroll",
    "OrvexEngine.GUIClip::INTERNAL_CALL_SetAbsoluteMousePosition",
    "OrvexEngine.GUIClip::INTERNAL_GetAbsoluteMousePosition",
    "OrvexEngine.GUIClip::End",
    "OrvexEngine.GUIClip::EndThroughException",
    nullptr,
};

const void* const kFunctions[] = {
    ORVEX_BINDING(SkipToControlID),
    ORVEX_BINDING(CalculateNextFromHintList),
    ORVEX_BINDING(ResetIdx),
    ORVEX_BINDING(UpdateUndoName),
    ORVEX_BINDING(SetDidGUIWindowsEatLastEvent),
    ORVEX_BINDING(GetSystemCopyBuffer),
    ORVEX_BINDING(SetSystemCopyBuffer),
    ORVEX_BINDING(LoadSkin),
    ORVEX_BINDING(ExitGUI),
    ORVEX_BINDING(GetInGameWindowsIDList),
    ORVEX_BINDING(SetHasKeyboardControl),
    ORVEX_BINDING(SetKeyboardDirection),
    ORVEX_BINDING(GetKeyboardDirection),
    ORVEX_BINDING(CurrentScriptHasKeyboardFocus),
    ORVEX_BINDING(GetMouseUsed),
    ORVEX_BINDING(SetMouseUsed),
    ORVEX_BINDING(SetKeyboardScriptInstanceID),
    ORVEX_BINDING(GetTextFieldInput),
    ORVEX_BINDING(SetTextFieldInput),
    ORVEX_BINDING(InitStyle),
    ORVEX_BINDING(CleanupStyle),
    ORVEX_BINDING(GetLineHeight),
    ORVEX_BINDING(ApplyToCache),
    ORVEX_BINDING(DrawStyle),
    ORVEX_BINDING(AnyTouchesOnScreen),
    ORVEX_BINDING(GetCursorFlashOffset),
    ORVEX_BINDING(DrawCursor),
    ORVEX_BINDING(DrawWithTextSelection),
    ORVEX_BINDING(SetDefaultFont),
    ORVEX_BINDING(GetCursorPixelPosition),
    ORVEX_BINDING(GetCursorStringIndex),
    ORVEX_BINDING(CalcSize),
    ORVEX_BINDING(CalcHeight),
    ORVEX_BINDING(CalcMinMaxWidth),
    ORVEX_BINDING(GetCursorFlashSpeed),
    ORVEX_BINDING(Push),
    ORVEX_BINDING(Pop),
    ORVEX_BINDING(GetClipEnabled),
    ORVEX_BINDING(SetClipEnabled),
    ORVEX_BINDING(UnclipVector2),
    ORVEX_BINDING(GetTopmostRect),
    ORVEX_BINDING(UnclipRect),
    ORVEX_BINDING(ClipVector2),
    ORVEX_BINDING(ClipRect),
    ORVEX_BINDING(Reapply),
    ORVEX_BINDING(GetMatrix),
    ORVEX_BINDING(SetMatrix),
    ORVEX_BINDING(GetVisibleRect),
    ORVEX_BINDING(SetGUIClipRect),
    ORVEX_BINDING(Begin),
    ORVEX_BINDING(SetAbsoluteGUIScroll),
    ORVEX_BINDING(SetAbsoluteMousePosition),
    ORVEX_BINDING(GetAbsoluteMousePosition),
    ORVEX_BINDING(End),
    ORVEX_BINDING(EndThroughException),
};

}  // namespace

ORVEX_BINDING_UNIT(GUIUtilityBindings, "GUIUtility", kNames, kFunctions)
