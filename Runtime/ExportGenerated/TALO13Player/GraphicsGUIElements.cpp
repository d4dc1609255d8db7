/*
 * Gives managed scripts native entry points for GUI elements, fonts, the GUI layer, mesh
 * combining, bones, vertex lights and lightmaps. A call turns its managed self into a native
 * object, raising if there is none, converts the arguments and passes the work to the engine
 * class. Functions that take arrays first copy the managed elements into a native list of the same
 * length and order, then hand that list over in one call. The functions keep no state of their
 * own. Two tables at the end, matched by position, tie the managed method names to the functions,
 * so an entry added to one needs its partner in the other.
 */
#include "Runtime/ExportGenerated/TALO13Player/GraphicsGUIElements.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingRuns.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

#include <string>
#include <vector>

// The screen-space GUI elements, their layer, fonts and static batching, with the odd
// entries of other classes that take arrays of records or objects, in registration order.

namespace {

// Views the managed array's storage in place, with no copy, so Record must have exactly the size
// and field order of the managed struct. The pointer carries no length: callers take the count
// separately and stay below it.
template <class Record>
const Record* Records(MonoArray* array) {
    return static_cast<const Record*>(ScriptingArrayData(array, sizeof(Record)));
}

// The mono_array_get macro does no bounds check, so callers must keep index below the array's
// length. The element returned may be null.
MonoObject* ArrayObject(MonoArray* array, int index) { return mono_array_get(array, MonoObject*, index); }

// A camera's pixel rectangle, else the window's; empty before there is a render manager.
Rectf GetCameraOrWindowRect(MonoObject* camera) {
    // A camera argument that yields no native object is not an error here: control falls through
    // to the window's rectangle.
    if (Camera* native = ScriptingObjectToNative<Camera>(camera)) {
        return native->GetPixelRect();
    }
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetWindowRect() : Rectf();
}

// ---- GUIElement -------------------------------------------------------------------------

GUIElement& ElementSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<GUIElement>(self); }

// Tests a screen point against the element within the rectangle of the camera or window. Only x
// and y of the position are used; z is dropped.
MonoBoolean GUIElement_INTERNAL_CALL_HitTest(MonoObject* self, Vector3f* screenPosition, MonoObject* camera) {
    // Resolving self in its own statement fixes the order: an element with no native object raises
    // before the camera or the render manager is consulted.
    GUIElement& element = ElementSelf(self);
    return element.HitTest(Vector2f(screenPosition->x, screenPosition->y), GetCameraOrWindowRect(camera));
}
// The rectangle comes back by value, unlike the INTERNAL getters below, which write their struct
// through a pointer supplied by the caller.
Rectf GUIElement_GetScreenRect(MonoObject* self, MonoObject* camera) {
    GUIElement& element = ElementSelf(self);
    return element.GetScreenRect(GetCameraOrWindowRect(camera));
}

// ---- GUITexture -------------------------------------------------------------------------

GUITexture& TextureSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<GUITexture>(self); }

// The colour crosses the script boundary by pointer: the getter fills the caller's storage and the
// setter reads from it, so the pointer has to be valid for the length of the call.
void GUITexture_INTERNAL_get_color(MonoObject* self, ColorRGBAFloat* color) { *color = TextureSelf(self).GetColor(); }
void GUITexture_INTERNAL_set_color(MonoObject* self, ColorRGBAFloat* color) { TextureSelf(self).SetColor(*color); }
MonoObject* GUITexture_get_texture(MonoObject* self) { return GetScriptingObject(TextureSelf(self).GetTexture()); }
// Only self is resolved with the raising form. A texture argument without a native object reaches
// SetTexture as a null pointer instead of raising.
void GUITexture_set_texture(MonoObject* self, MonoObject* texture) {
    TextureSelf(self).SetTexture(ScriptingObjectToNative<Texture>(texture));
}
void GUITexture_INTERNAL_get_pixelInset(MonoObject* self, Rectf* inset) { *inset = TextureSelf(self).GetPixelInset(); }
void GUITexture_INTERNAL_set_pixelInset(MonoObject* self, Rectf* inset) { TextureSelf(self).SetPixelInset(*inset); }

// ---- GUIText ----------------------------------------------------------------------------

GUIText& TextSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<GUIText>(self); }

MonoString* GUIText_get_text(MonoObject* self) { return NewManagedString(TextSelf(self).GetText()); }
// The managed string is converted to a std::string before the call, so the native text does not
// depend on the lifetime of the script's string.
void GUIText_set_text(MonoObject* self, MonoString* text) { TextSelf(self).SetText(ManagedStringToStdString(text)); }

// Reading the material gives the text a copy of its own, so a script's changes stay on it.
MonoObject* GUIText_get_material(MonoObject* self) {
    GUIText& text = TextSelf(self);
    Material* material = text.GetMaterialPPtr().Resolve();
    // With no material assigned, or one that no longer resolves, the built-in font material is the
    // source, so the copy below has something to start from.
    if (material == nullptr) {
        material = GetBuiltinResource<Material>("Font.mat");
    }
    // The text is passed as the owner of the instance. The result may be the very material passed
    // in, which is why the next step compares the two pointers.
    Material* copy = Material::GetOrCreateInstance(material, &text, false);
    // A new copy must be stored on the text, or the script would edit a material that the text
    // does not hold. When the pointer is unchanged there is nothing new to store.
    if (copy != material) {
        text.SetMaterial(copy);
    }
    return GetScriptingObject(copy);
}
// Stores the given material itself, with no copy made here; any copying is left to the next read
// through GUIText_get_material.
void GUIText_set_material(MonoObject* self, MonoObject* material) {
    TextSelf(self).SetMaterial(ScriptingObjectToNative<Material>(material));
}
void GUIText_Internal_GetPixelOffset(MonoObject* self, Vector2f* offset) { *offset = TextSelf(self).GetPixelOffset(); }
void GUIText_INTERNAL_CALL_Internal_SetPixelOffset(MonoObject* self, Vector2f* offset) {
    TextSelf(self).SetPixelOffset(*offset);
}
MonoObject* GUIText_get_font(MonoObject* self) { return GetScriptingObject(TextSelf(self).GetFont()); }
void GUIText_set_font(MonoObject* self, MonoObject* font) {
    TextSelf(self).SetFont(ScriptingObjectToNative<Font>(font));
}
// The fields are 16 bits wide: the low half of the value is kept.
int GUIText_get_alignment(MonoObject* self) { return TextSelf(self).GetAlignment(); }
// No range check is made before the narrowing: 65537 is passed on as 1, and 40000 becomes -25536
// because the 16-bit type is signed.
void GUIText_set_alignment(MonoObject* self, int alignment) {
    TextSelf(self).SetAlignment(static_cast<int16_t>(alignment));
}
int GUIText_get_anchor(MonoObject* self) { return TextSelf(self).GetAnchor(); }
// Narrows in the same way as the alignment, so values outside -32768 to 32767 wrap without an
// error.
void GUIText_set_anchor(MonoObject* self, int anchor) { TextSelf(self).SetAnchor(static_cast<int16_t>(anchor)); }
float GUIText_get_lineSpacing(MonoObject* self) { return TextSelf(self).GetLineSpacing(); }
void GUIText_set_lineSpacing(MonoObject* self, float spacing) { TextSelf(self).SetLineSpacing(spacing); }
float GUIText_get_tabSize(MonoObject* self) { return TextSelf(self).GetTabSize(); }
void GUIText_set_tabSize(MonoObject* self, float size) { TextSelf(self).SetTabSize(size); }
int GUIText_get_fontSize(MonoObject* self) { return TextSelf(self).GetFontSize(); }
// Size and style, unlike alignment and anchor, are passed on as full ints, with no narrowing or
// clamping at this level.
void GUIText_set_fontSize(MonoObject* self, int size) { TextSelf(self).SetFontSize(size); }
int GUIText_get_fontStyle(MonoObject* self) { return TextSelf(self).GetFontStyle(); }
void GUIText_set_fontStyle(MonoObject* self, int style) { TextSelf(self).SetFontStyle(style); }

// ---- Font -------------------------------------------------------------------------------

Font& FontSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<Font>(self); }

// There is no GetOrCreateInstance step here, in contrast to GUIText_get_material: the script gets
// the wrapper of whatever material the font itself reports.
MonoObject* Font_get_material(MonoObject* self) { return GetScriptingObject(FontSelf(self).GetMaterial()); }
void Font_set_material(MonoObject* self, MonoObject* material) {
    FontSelf(self).SetMaterial(ScriptingObjectToNative<Material>(material));
}
// The character is one UTF-16 code unit, so a character outside the basic plane, which takes two
// units, cannot be asked about as a whole. The two zeros are fixed and scripts have no way to vary
// them.
MonoBoolean Font_HasCharacter(MonoObject* self, mono_unichar2 character) {
    return FontSelf(self).HasCharacter(character, 0, 0);
}
// Builds a new managed array on each call, so a script that edits the result must assign it back
// through set_fontNames for the font to see the change.
MonoArray* Font_get_fontNames(MonoObject* self) {
    const std::vector<std::string>& names = FontSelf(self).GetFontNames();
    MonoArray* array = NewManagedArray(mono_get_string_class(), static_cast<int>(names.size()));
    // If the array could not be created the loop is skipped and null is returned.
    for (size_t i = 0; array != nullptr && i < names.size(); ++i) {
        // References are stored with mono_array_setref and not by plain assignment, because the
        // garbage collector may need a write barrier to learn of them.
        mono_array_setref(array, i, NewManagedString(names[i]));
    }
    return array;
}
// The names are converted before self is resolved, so a font without a native object raises only
// after the array has been read.
void Font_set_fontNames(MonoObject* self, MonoArray* names) {
    std::vector<std::string> converted;
    ManagedStringArrayToVector(names, converted);
    FontSelf(self).SetFontNames(converted);
}

// ---- GUILayer ---------------------------------------------------------------------------

MonoObject* GUILayer_INTERNAL_CALL_HitTest(MonoObject* self, Vector3f* screenPosition) {
    // Like the element's hit test this ignores z, but it takes no camera, and it returns the
    // wrapper of what the layer reports as hit instead of a yes or no.
    GUILayer& layer = ScriptingObjectToNativeOrRaise<GUILayer>(self);
    return GetScriptingObject(layer.HitTest(Vector2f(screenPosition->x, screenPosition->y)));
}

// ---- StaticBatchingUtility --------------------------------------------------------------

MonoObject* StaticBatchingUtility_InternalCombineVertices(MonoArray* meshInstances, MonoString* meshName) {
    // A null array counts as length zero, so no element is read. A mesh is still created and
    // returned in that case.
    const int count = ManagedArrayLengthOrZero(meshInstances);
    const ScriptingMeshInstance* instances = Records<ScriptingMeshInstance>(meshInstances);
    dynamic_array<StaticBatchMeshEntry> entries(static_cast<size_t>(count), StaticBatchMeshEntry());
    for (int i = 0; i < count; ++i) {
        // An instance whose mesh or renderer does not resolve is not skipped: it keeps its slot
        // with a null pointer, so entry i always describes instance i.
        entries[i].mesh = ScriptingObjectToNative<Mesh>(instances[i].mesh);
        entries[i].renderer = ScriptingObjectToNative<Renderer>(instances[i].renderer);
        entries[i].transform = instances[i].transform;
        entries[i].lightmapTilingOffset = instances[i].lightmapTilingOffset;
    }
    Mesh* combined = CreateObjectAtRuntime<Mesh>();
    CombineMeshVerticesForStaticBatching(entries, ManagedStringToStdString(meshName), *combined);
    return GetScriptingObject(combined);
}

void StaticBatchingUtility_InternalCombineIndices(MonoArray* subMeshInstances, MonoBoolean generateStrips,
                                                  MonoObject* combinedMesh) {
    const int count = ManagedArrayLengthOrZero(subMeshInstances);
    const ScriptingSubMeshInstance* instances = Records<ScriptingSubMeshInstance>(subMeshInstances);
    dynamic_array<StaticBatchSubMeshEntry> entries(static_cast<size_t>(count), StaticBatchSubMeshEntry());
    for (int i = 0; i < count; ++i) {
        entries[i].mesh = ScriptingObjectToNative<Mesh>(instances[i].mesh);
        entries[i].vertexOffset = instances[i].vertexOffset;
        // The entry's renderer field receives a GameObject here, whereas the vertex entries above
        // hold a Renderer in the field of that name.
        entries[i].renderer = ScriptingObjectToNative<GameObject>(instances[i].gameObject);
        entries[i].subMeshIndex = instances[i].subMeshIndex;
        // Reduces the managed boolean byte to exactly 1 or 0: a flip byte of 255 becomes 1.
        entries[i].flipWinding = instances[i].flip != 0 ? 1 : 0;
    }
    Mesh* combined = ScriptingObjectToNative<Mesh>(combinedMesh);
    // A missing target is logged and not raised, so the script carries on after the call. The
    // entries built above are simply discarded.
    if (combined == nullptr) {
        ErrorString("StaticBatchingUtility: the combined mesh is null; no indices were combined.");
        return;
    }
    CombineMeshIndicesForStaticBatching(entries, ManagedBool(generateStrips), *combined);
}

// ---- Mesh, SkinnedMeshRenderer, Graphics, LightmapSettings ------------------------------

// The records are read before self is resolved, as a destroyed mesh raises after them.
void Mesh_CombineMeshes(MonoObject* self, MonoArray* combineInstances, MonoBoolean mergeSubMeshes,
                        MonoBoolean useMatrices) {
    const int count = ManagedArrayLengthOrZero(combineInstances);
    const ScriptingCombineInstance* instances = Records<ScriptingCombineInstance>(combineInstances);
    dynamic_array<MeshCombineEntry> entries(static_cast<size_t>(count), MeshCombineEntry());
    for (int i = 0; i < count; ++i) {
        entries[i].mesh = ScriptingObjectToNative<Mesh>(instances[i].mesh);
        // The submesh index is forwarded as given, with no check against the mesh's submesh count
        // here.
        entries[i].subMeshIndex = instances[i].subMeshIndex;
        // The matrix is copied whatever useMatrices says; the flag travels separately to
        // CombineMeshes.
        entries[i].transform = instances[i].transform;
    }
    Mesh& mesh = ScriptingObjectToNativeOrRaise<Mesh>(self);
    CombineMeshes(entries, mesh, ManagedBool(mergeSubMeshes), ManagedBool(useMatrices));
}

// Bones are passed as instance ID references and not as pointers, so no Transform has to be
// resolved here.
void SkinnedMeshRenderer_set_bones(MonoObject* self, MonoArray* bones) {
    const int count = ManagedArrayLengthOrZero(bones);
    std::vector<PPtr<Transform>> references(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        MonoObject* bone = ArrayObject(bones, i);
        // A null bone becomes a reference with ID 0 and keeps its place. For {a, null, b} the list
        // has three entries with 0 in the middle, so the position of b is still 2.
        references[i] = PPtr<Transform>(bone != nullptr ? GetInstanceIDFromScriptingWrapper(bone) : 0);
    }
    ScriptingObjectToNativeOrRaise<SkinnedMeshRenderer>(self).SetBones(references);
}

void Graphics_SetupVertexLights(MonoArray* lights) {
    const int count = ManagedArrayLengthOrZero(lights);
    std::vector<Light*> natives(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // A light that does not resolve stays in the list as a null pointer, so the list is as
        // long as the script's array.
        natives[i] = ScriptingObjectToNative<Light>(ArrayObject(lights, i));
    }
    SetupVertexLightsForScript(natives);
}

// Goes through the native texture instead of reading the ID from the wrapper, so a wrapper with no
// native texture gives 0 and not a leftover ID.
InstanceID Texture2DReference(MonoObject* texture) {
    Texture2D* native = ScriptingObjectToNative<Texture2D>(texture);
    return native != nullptr ? native->GetInstanceID() : 0;
}

// A managed LightmapData holds its two textures right after the object header.
MonoObject* LightmapDataTexture(MonoObject* data, int field) {
    // Steps over the object header and indexes pointer-sized slots. With 8-byte pointers the
    // header is 16 bytes, so field 0 lies at offset 16 and field 1 at 24. This relies on the two
    // textures being the first fields of the managed class, in that order.
    return reinterpret_cast<MonoObject**>(reinterpret_cast<char*>(data) + sizeof(MonoObject))[field];
}

// The list reaches the settings only once every element has been read, so a null element
// part-way changes nothing.
void LightmapSettings_set_lightmaps(MonoArray* lightmaps) {
    // A null array raises, whereas an empty one is accepted and gives the settings an empty list.
    RaiseIfNullArgument(lightmaps);
    const int count = ManagedArrayLength(lightmaps);
    std::vector<LightmapData> records(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        MonoObject* data = ArrayObject(lightmaps, i);
        // This has to come before the texture reads, which dereference data without a check of
        // their own.
        RaiseIfNullArgument(data);
        records[i].m_Lightmap.SetInstanceID(Texture2DReference(LightmapDataTexture(data, 0)));
        records[i].m_IndirectLightmap.SetInstanceID(Texture2DReference(LightmapDataTexture(data, 1)));
    }
    LightmapSettings* settings = GetLightmapSettingsPtr();
    // Tested after the elements, so a null element raises even when there are no settings. Missing
    // settings only log an error, and the assignment is dropped.
    if (settings == nullptr) {
        ErrorString("LightmapSettings.lightmaps can only be set while a level is loaded.");
        return;
    }
    settings->SetLightmaps(records);
}

// Entry i names the managed method served by kFunctions[i], so both tables must be edited
// together. The null pointer at the end has no partner: there are 40 names and 40 functions.
const char* const kNames[] = {
    "OrvexEngine.GUIElement::INTERNAL_CALL_HitTest",
    "OrvexEngine.GUIElement::GetScreenRect",
    "OrvexEngine.GUITexture::INTERNAL_get_color",
    "OrvexEngine.GUITexture::INTERNAL_set_color",
    "OrvexEngine.GUITexture::get_texture",
    "OrvexEngine.GUITexture::set_texture",
    "OrvexEngine.GUITexture::INTERNAL_get_pixelInset",
    "OrvexEngine.GUITexture::INTERNAL_set_pixelInset",
    "OrvexEngine.GUIText::get_text",
    "OrvexEngine.GUIText::set_text",
    "OrvexEngine.GUIText::get_material",
    "OrvexEngine.GUIText::set_material",
    "OrvexEngine.GUIText::Internal_GetPixelOffset",
    "OrvexEngine.GUIText::INTERNAL_CALL_Internal_SetPixelOffset",
    "OrvexEngine.GUIText::get_font",
    "OrvexEngine.GUIText::set_font",
    "OrvexEngine.GUIText::get_alignment",
    "OrvexEngine.GUIText::set_alignment",
    "OrvexEngine.GUIText::get_anchor",
    "OrvexEngine.GUIText::set_anchor",
    "OrvexEngine.GUIText::get_lineSpacing",
    "OrvexEngine.GUIText::set_lineSpacing",
    "OrvexEngine.GUIText::get_tabSize",
    "OrvexEngine.GUIText::set_tabSize",
    "OrvexEngine.GUIText::get_fontSize",
    "OrvexEngine.GUIText::set_fontSize",
    "OrvexEngine.GUIText::get_fontStyle",
    "OrvexEngine.GUIText::set_fontStyle",
    "OrvexEngine.Font::get_material",
    "OrvexEngine.Font::set_material",
    "OrvexEngine.Font::HasCharacter",
    "OrvexEngine.Font::get_fontNames",
    "OrvexEngine.Font::set_fontNames",
    "OrvexEngine.GUILayer::INTERNAL_CALL_HitTest",
    "OrvexEngine.StaticBatchingUtility::InternalCombineVertices",
    "OrvexEngine.StaticBatchingUtility::InternalCombineIndices",
    "OrvexEngine.Mesh::CombineMeshes",
    "OrvexEngine.SkinnedMeshRenderer::set_bones",
    "OrvexEngine.Graphics::SetupVertexLights",
    "OrvexEngine.LightmapSettings::set_lightmaps",
    nullptr,
};

// Must keep the order of kNames. A swapped pair would still compile, because the entries are
// untyped pointers, but scripts would then call the wrong function with the wrong arguments.
const void* const kFunctions[] = {
    ORVEX_BINDING(GUIElement_INTERNAL_CALL_HitTest),
    ORVEX_BINDING(GUIElement_GetScreenRect),
    ORVEX_BINDING(GUITexture_INTERNAL_get_color),
    ORVEX_BINDING(GUITexture_INTERNAL_set_color),
    ORVEX_BINDING(GUITexture_get_texture),
    ORVEX_BINDING(GUITexture_set_texture),
    ORVEX_BINDING(GUITexture_INTERNAL_get_pixelInset),
    ORVEX_BINDING(GUITexture_INTERNAL_set_pixelInset),
    ORVEX_BINDING(GUIText_get_text),
    ORVEX_BINDING(GUIText_set_text),
    ORVEX_BINDING(GUIText_get_material),
    ORVEX_BINDING(GUIText_set_material),
    ORVEX_BINDING(GUIText_Internal_GetPixelOffset),
    ORVEX_BINDING(GUIText_INTERNAL_CALL_Internal_SetPixelOffset),
    ORVEX_BINDING(GUIText_get_font),
    ORVEX_BINDING(GUIText_set_font),
    ORVEX_BINDING(GUIText_get_alignment),
    ORVEX_BINDING(GUIText_set_alignment),
    ORVEX_BINDING(GUIText_get_anchor),
    ORVEX_BINDING(GUIText_set_anchor),
    ORVEX_BINDING(GUIText_get_lineSpacing),
    ORVEX_BINDING(GUIText_set_lineSpacing),
    ORVEX_BINDING(GUIText_get_tabSize),
    ORVEX_BINDING(GUIText_set_tabSize),
    ORVEX_BINDING(GUIText_get_fontSize),
    ORVEX_BINDING(GUIText_set_fontSize),
    ORVEX_BINDING(GUIText_get_fontStyle),
    ORVEX_BINDING(GUIText_set_fontStyle),
    ORVEX_BINDING(Font_get_material),
    ORVEX_BINDING(Font_set_material),
    ORVEX_BINDING(Font_HasCharacter),
    ORVEX_BINDING(Font_get_fontNames),
    ORVEX_BINDING(Font_set_fontNames),
    ORVEX_BINDING(GUILayer_INTERNAL_CALL_HitTest),
    ORVEX_BINDING(StaticBatchingUtility_InternalCombineVertices),
    ORVEX_BINDING(StaticBatchingUtility_InternalCombineIndices),
    ORVEX_BINDING(Mesh_CombineMeshes),
    ORVEX_BINDING(SkinnedMeshRenderer_set_bones),
    ORVEX_BINDING(Graphics_SetupVertexLights),
    ORVEX_BINDING(LightmapSettings_set_lightmaps),
};

}  // namespace

// Stands outside the unnamed namespace, since anything it defined inside would have internal
// linkage. The two tables are still reachable here because they belong to the same translation
// unit.
ORVEX_BINDING_UNIT(GraphicsGUIElementBindings, "Graphics", kNames, kFunctions)
