#pragma once

#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/Tests/MonoTestSupport.h"

#include <string>

// The engine assembly keeps no record of the GUI frame's calls, so the call-protocol tests
// point the frame's calls at the test scripts' GUICalls, which records each and passes it on.
// The table is filled again by every assembly load, which undoes this.
inline void RecordGUICalls() {
    CommonScriptingClasses& common = const_cast<CommonScriptingClasses&>(GetScriptingManager().GetCommonClasses());
    common.setBeginGUIArguments = GameMethod("GUICalls", "SetBeginGUIArguments");
    common.beginGUI = GameMethod("GUICalls", "BeginGUI");
    common.endGUI = GameMethod("GUICalls", "EndGUI");
    common.endTabControlSearch = GameMethod("GUICalls", "EndTabControlSearch");
    common.setKeyboardControl = GameMethod("GUICalls", "Internal_SetKeyboardControl");
    common.beginWindows = GameMethod("GUICalls", "BeginWindows");
}

inline void ClearGUICalls() {
    MonoClass* recorder = GameClass("GUICalls");
    MonoClassField* field = mono_class_get_field_from_name(recorder, "calls");
    mono_field_static_set_value(mono_class_vtable(mono_domain_get(), recorder), field, NewManagedString(""));
}

inline std::string TakeGUICalls() {
    std::string calls = StaticStringField(GameClass("GUICalls"), "calls");
    ClearGUICalls();
    return calls;
}
