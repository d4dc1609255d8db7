#include "Runtime/ExportGenerated/TALO13Player/GUIBindingHelpers.h"

#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Graphics/Texture.h"

namespace {

void ApplyState(MonoObject* managed, StyleState& native) {
    if (managed == nullptr) {
        return;
    }
    const ScriptingGUIStyleState& state = ManagedFields<ScriptingGUIStyleState>(managed);
    native.background = GetInstanceIDFromScriptingWrapper(state.background);
    native.textColor = state.textColor;
}

void ApplyOffset(MonoObject* managed, RectInsets& native) {
    if (managed == nullptr) {
        return;
    }
    const ScriptingRectOffset& offset = ManagedFields<ScriptingRectOffset>(managed);
    native.left = offset.left;
    native.right = offset.right;
    native.top = offset.top;
    native.bottom = offset.bottom;
}

const InputEvent& CheckedManagedEvent(MonoObject* managed) {
    RaiseIfNullArgument(managed);
    return ManagedInputEvent(managed);
}

}  // namespace

void ApplyManagedStyle(const ScriptingGUIStyle& managed, GUIStyle& native) {
    for (int i = 0; i < GUIStyle::kStateCount; ++i) {
        ApplyState(managed.states[i], native.states[i]);
    }
    ApplyOffset(managed.offsets[0], native.border);
    ApplyOffset(managed.offsets[1], native.padding);
    ApplyOffset(managed.offsets[2], native.margin);
    ApplyOffset(managed.offsets[3], native.overflow);
    native.font = GetInstanceIDFromScriptingWrapper(managed.font);
    native.alignment = managed.alignment;
    native.wordWrap = managed.wordWrap != 0;
    native.textClipping = managed.clipping;
    native.imagePosition = managed.imagePosition;
    native.contentOffset = managed.contentOffset;
    native.clipOffset = managed.clipOffset;
    native.fixedWidth = managed.fixedWidth;
    native.fixedHeight = managed.fixedHeight;
    native.fontSize = managed.fontSize;
    native.fontStyle = managed.fontStyle;
}

ManagedContent::ManagedContent(MonoObject* content) {
    if (content == nullptr) {
        return;
    }
    const ScriptingGUIContent& fields = ManagedFields<ScriptingGUIContent>(content);
    text = UTF16String(fields.text);
    image = ScriptingObjectToNative<Texture>(fields.image);
}

ScopedNativeEvent::ScopedNativeEvent(MonoObject* managedEvent)
    : managed(managedEvent), event(CheckedManagedEvent(managedEvent)) {}

ScopedNativeEvent::~ScopedNativeEvent() { ManagedInputEvent(managed) = event; }
