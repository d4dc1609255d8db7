/*
 * Provides the script entries of Gizmos and Event. The Gizmos drawing calls and setters have empty
 * bodies, and the getters write fixed values, so a colour set by a script is not seen when it is
 * read back. The Event entries copy one native event over another and move the command name
 * between managed strings and native buffers. Two parallel tables pair each script name with its
 * function for the binding unit at the end.
 */
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/GUIBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/MainThreadReleases.h"

#include <cstring>

namespace {

// ---- Gizmos: the player draws none, so scripts read back the defaults ----

void DrawLine(Vector3f*, Vector3f*) {}
void DrawWireSphere(Vector3f*, float) {}
void DrawSphere(Vector3f*, float) {}
void DrawWireCube(Vector3f*, Vector3f*) {}
void DrawCube(Vector3f*, Vector3f*) {}
void DrawIcon(Vector3f*, MonoString*) {}
void DrawGUITexture(Rectf*, MonoObject*, int, int, int, int, MonoObject*) {}
// White whatever SetColor was given before, as that call stores nothing.
void GetColor(ColorRGBAFloat* color) { *color = ColorRGBAFloat(1, 1, 1, 1); }
void SetColor(ColorRGBAFloat*) {}
void GetMatrix(Matrix4x4f* matrix) { matrix->SetIdentity(); }
void SetMatrix(Matrix4x4f*) {}
void DrawFrustum(Vector3f*, float, float, float, float) {}

// ---- Event ----

void CopyInternal(MonoObject* destination, MonoObject* source) {
    // Both arguments are checked before either event is touched, so a null source leaves the
    // destination as it was.
    RaiseIfNullArgument(destination);
    RaiseIfNullArgument(source);
    ManagedInputEvent(destination) = ManagedInputEvent(source);
}

MonoString* ConvertCStringToString(const char* text) { return text != nullptr ? NewManagedString(text) : nullptr; }

void FreeCommandName(void* name) { FreeMemory(name, kMemUtility); }

// The buffer is the event's command name: allocated as the event allocates its own, so that
// either side may free it. The event's finalizer hands its buffer back too.
char* ConvertStringToCString(char* old, MonoString* text) {
    // The release call takes the address of a pointer, hence the local copy. The old buffer is
    // given up before text is looked at, so passing null simply clears the name.
    void* oldName = old;
    ReleaseOnMainThread(FreeCommandName, &oldName);
    if (text == nullptr) {
        return nullptr;
    }
    std::string converted = ManagedStringToStdString(text);
    // One byte more than the text holds the terminator: "Copy" takes 5 bytes, and the copy below
    // moves all 5. A failed allocation gives null, the same as no name.
    char* buffer = static_cast<char*>(AllocateMemory(converted.size() + 1, 16, kMemUtility, 0, __FILE__, __LINE__));
    if (buffer != nullptr) {
        std::memcpy(buffer, converted.c_str(), converted.size() + 1);
    }
    return buffer;
}

// Entry i here belongs to entry i of kFunctions, so both lists must change together. The null at
// the end closes this list and has no partner there.
const char* const kNames[] = {
    "OrvexEngine.Gizmos::INTERNAL_CALL_DrawLine",
    "OrvexEngine.Gizmos::INTERNAL_CALL_DrawWireSphere",
    "OrvexEngine.Gizmos::INTERNAL_CALL_DrawSphere",
    "OrvexEngine.Gizmos::INTERNAL_CALL_DrawWireCube",
    "OrvexEngine.Gizmos::INTERNAL_CALL_DrawCube",
    "OrvexEngine.Gizmos::INTERNAL_CALL_DrawIcon",
    "OrvexEngine.Gizmos::INTERNAL_CALL_DrawGUITexture",
    "OrvexEngine.Gizmos::INTERNAL_get_color",
    "OrvexEngine.Gizmos::INTERNAL_set_color",
    "OrvexEngine.Gizmos::INTERNAL_get_matrix",
    "OrvexEngine.Gizmos::INTERNAL_set_matrix",
    "OrvexEngine.Gizmos::INTERNAL_CALL_DrawFrustum",
    "OrvexEngine.Event::CopyInternal",
    "OrvexEngine.Event::ConvertCStringToString",
    "OrvexEngine.Event::ConvertStringToCString",
    nullptr,
};

const void* const kFunctions[] = {
    ORVEX_BINDING(DrawLine),
    ORVEX_BINDING(DrawWireSphere),
    ORVEX_BINDING(DrawSphere),
    ORVEX_BINDING(DrawWireCube),
    ORVEX_BINDING(DrawCube),
    ORVEX_BINDING(DrawIcon),
    ORVEX_BINDING(DrawGUITexture),
    ORVEX_BINDING(GetColor),
    ORVEX_BINDING(SetColor),
    ORVEX_BINDING(GetMatrix),
    ORVEX_BINDING(SetMatrix),
    ORVEX_BINDING(DrawFrustum),
    ORVEX_BINDING(CopyInternal),
    ORVEX_BINDING(ConvertCStringToString),
    ORVEX_BINDING(ConvertStringToCString),
};

}  // namespace

ORVEX_BINDING_UNIT(GizmosBindings, "Gizmos", kNames, kFunctions)
