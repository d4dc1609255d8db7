#pragma once

#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GUI/TextUtil.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Mono/MonoIncludes.h"

#include <cstddef>
#include <cstdint>

class Texture;

// The managed GUIStyle as it lies after its object header. Its offsets and scalars come in
// the managed API's order, which is not the native record's.
struct ScriptingGUIStyle {
    GUIStyle* native;
    int32_t applied;
    MonoObject* states[GUIStyle::kStateCount];
    // border, padding, margin, overflow
    MonoObject* offsets[4];
    MonoObject* font;
    int32_t imagePosition;
    int32_t alignment;
    uint8_t wordWrap;
    int32_t clipping;
    Vector2f contentOffset;
    Vector2f clipOffset;
    float fixedWidth;
    float fixedHeight;
    int32_t fontSize;
    int32_t fontStyle;
};

// A managed GUIStyleState: its background texture's wrapper and its text colour.
struct ScriptingGUIStyleState {
    MonoObject* background;
    ColorRGBAFloat textColor;
};

// A managed RectOffset.
struct ScriptingRectOffset {
    int32_t left, right, top, bottom;
};

// A managed GUIContent: text, image, tooltip.
struct ScriptingGUIContent {
    MonoString* text;
    MonoObject* image;
    MonoString* tooltip;
};

template <class T>
T& ManagedFields(MonoObject* object) {
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(object) + sizeof(MonoObject));
}

inline ScriptingGUIStyle& ScriptingGUIStyleOf(MonoObject* style) { return ManagedFields<ScriptingGUIStyle>(style); }

// Copies every managed field of the style into its native record.
void ApplyManagedStyle(const ScriptingGUIStyle& managed, GUIStyle& native);

// What a style draws of a managed GUIContent: its text as a view of the managed string and
// its image, null when it has none or the texture is gone. A null content draws nothing.
struct ManagedContent {
    explicit ManagedContent(MonoObject* content);
    UTF16String text;
    Texture* image = nullptr;
};

// The managed Event holds an InputEvent right after its header.
inline InputEvent& ManagedInputEvent(MonoObject* event) { return ManagedFields<InputEvent>(event); }

// A native copy of a managed event for one GUI operation, copied back when it ends; a null
// event raises NullReferenceException "(null)".
struct ScopedNativeEvent {
    explicit ScopedNativeEvent(MonoObject* managed);
    ~ScopedNativeEvent();
    ScopedNativeEvent(const ScopedNativeEvent&) = delete;
    ScopedNativeEvent& operator=(const ScopedNativeEvent&) = delete;

    MonoObject* managed;
    InputEvent event;
};
