/*
 * Gives managed code access to the properties of the small rendering components. Each entry takes
 * the managed wrapper as self, turns it into the native component through a per-class Self helper,
 * then reads or writes a field or calls the component's own accessor. Structures travel through
 * pointers supplied by the caller, and object references come back as wrappers. The entries are
 * reached from outside through two parallel tables, one of names and one of function pointers,
 * which the last line joins into a binding unit; nothing here keeps state of its own between
 * calls.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingRuns.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/PVSVolume.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/ScriptingManager.h"

#include <cstdint>
#include <vector>

// The small rendering components' entries: occlusion volumes and portals, skinned meshes,
// lens flares, projectors, skyboxes and text meshes, in registration order.

namespace {

// A reference stored as the wrapper names it, whatever its class: the reference resolves
// with its own class test when it is read.
template <class T>
PPtr<T> ReferenceOfWrapper(MonoObject* wrapper) {
    // Only the instance id is taken, and no native object is looked up at this point. A null
    // wrapper becomes id 0, the empty reference, which is how a script clears such a property; the
    // test also keeps the id from being read through a null wrapper.
    return PPtr<T>(wrapper != nullptr ? GetInstanceIDFromScriptingWrapper(wrapper) : 0);
}

// ---- OcclusionArea ----------------------------------------------------------------------

OcclusionArea& AreaSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<OcclusionArea>(self); }

// The vector is copied into storage owned by the caller, so changing that copy leaves the area
// alone until it is passed back to the setter. The pointer is written without a null test.
void OcclusionArea_INTERNAL_get_center(MonoObject* self, Vector3f* center) { *center = AreaSelf(self).m_Center; }
// Stores straight into the field with no setter in between, so no other work is triggered by the
// change.
void OcclusionArea_INTERNAL_set_center(MonoObject* self, Vector3f* center) { AreaSelf(self).m_Center = *center; }
void OcclusionArea_INTERNAL_get_size(MonoObject* self, Vector3f* size) { *size = AreaSelf(self).m_Size; }
// The size is kept as given, with no sign or range test: (-1, 2, 2) is stored and read back
// unchanged.
void OcclusionArea_INTERNAL_set_size(MonoObject* self, Vector3f* size) { AreaSelf(self).m_Size = *size; }

// ---- OcclusionPortal --------------------------------------------------------------------

OcclusionPortal& PortalSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<OcclusionPortal>(self); }

MonoBoolean OcclusionPortal_get_open(MonoObject* self) { return PortalSelf(self).GetOpen(); }
// The managed boolean is a byte, so it is turned into a C++ bool before the portal sees it.
void OcclusionPortal_set_open(MonoObject* self, MonoBoolean open) { PortalSelf(self).SetOpen(ManagedBool(open)); }

// ---- SkinnedMeshRenderer ----------------------------------------------------------------

SkinnedMeshRenderer& SkinSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<SkinnedMeshRenderer>(self); }

// A bone whose transform is gone keeps its place as null, so indices still match the mesh.
MonoArray* SkinnedMeshRenderer_get_bones(MonoObject* self) {
    // The array length and the loop bound both come from this one list, so every slot of the new
    // array is visited.
    const std::vector<PPtr<Transform>>& bones = SkinSelf(self).GetBones();
    // The element class is looked up from the native Transform class id, which gives scripts an
    // array typed as transforms rather than as plain objects.
    MonoClass* transformClass = GetScriptingManager().ClassIDToScriptingClass(Transform::GetClassIDStatic());
    // Every call builds a new array. Writing to its slots changes nothing on the renderer, and
    // reading the property repeatedly in a loop allocates each time.
    MonoArray* array = NewManagedArray(transformClass, static_cast<int>(bones.size()));
    for (size_t i = 0; i < bones.size(); ++i) {
        // References must be stored through mono_array_setref, which tells the garbage collector
        // about the write; a raw memory copy of the kind used for plain values would bypass that.
        // With three bones of which the second no longer resolves, the result is first, null,
        // third.
        mono_array_setref(array, i, GetScriptingObject(bones[i].Resolve()));
    }
    return array;
}
int SkinnedMeshRenderer_get_quality(MonoObject* self) { return SkinSelf(self).GetQuality(); }
// The number is handed over as it arrives; no range test is made on this side.
void SkinnedMeshRenderer_set_quality(MonoObject* self, int quality) { SkinSelf(self).SetQuality(quality); }
MonoObject* SkinnedMeshRenderer_get_sharedMesh(MonoObject* self) { return GetScriptingObject(SkinSelf(self).GetMesh()); }
void SkinnedMeshRenderer_set_sharedMesh(MonoObject* self, MonoObject* mesh) {
    // The mesh goes by way of its native pointer and is then wrapped as a reference, unlike
    // ReferenceOfWrapper, which carries over the bare id. The raising conversion is kept for self
    // alone.
    SkinSelf(self).SetMesh(PPtr<Mesh>(ScriptingObjectToNative<Mesh>(mesh)));
}
MonoBoolean SkinnedMeshRenderer_get_updateWhenOffscreen(MonoObject* self) {
    return SkinSelf(self).GetUpdateWhenOffscreen();
}
void SkinnedMeshRenderer_set_updateWhenOffscreen(MonoObject* self, MonoBoolean update) {
    SkinSelf(self).SetUpdateWhenOffscreen(ManagedBool(update));
}
// Reads the box the renderer has stored and copies it to the caller, so edits to the copy need a
// call to the setter to take effect.
void SkinnedMeshRenderer_INTERNAL_get_localBounds(MonoObject* self, AABB* bounds) {
    *bounds = SkinSelf(self).GetStoredAABB();
}
void SkinnedMeshRenderer_INTERNAL_set_localBounds(MonoObject* self, AABB* bounds) {
    // The whole box is passed at once; a script that wants to change one part reads the bounds,
    // edits them and sets them again.
    SkinSelf(self).SetLocalAABB(*bounds);
}

// ---- LensFlare --------------------------------------------------------------------------

LensFlare& FlareSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<LensFlare>(self); }

MonoObject* LensFlare_get_flare(MonoObject* self) { return GetScriptingObject(FlareSelf(self).GetFlare()); }
void LensFlare_set_flare(MonoObject* self, MonoObject* flare) {
    // The flare is given to the component as a native pointer, not as a reference built from an
    // id.
    FlareSelf(self).SetFlare(ScriptingObjectToNative<Flare>(flare));
}
float LensFlare_get_brightness(MonoObject* self) { return FlareSelf(self).GetBrightness(); }
// Passed on without clamping here, so zero and negative values reach the component too.
void LensFlare_set_brightness(MonoObject* self, float brightness) { FlareSelf(self).SetBrightness(brightness); }
void LensFlare_INTERNAL_get_color(MonoObject* self, ColorRGBAFloat* color) { *color = FlareSelf(self).GetColor(); }
// The four channels are floats and are not limited to the range 0 to 1 at this point.
void LensFlare_INTERNAL_set_color(MonoObject* self, ColorRGBAFloat* color) { FlareSelf(self).SetColor(*color); }

// ---- Projector --------------------------------------------------------------------------

// Plain fields: the projector takes any planes, even crossed ones.
Projector& ProjectorSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<Projector>(self); }

float Projector_get_nearClipPlane(MonoObject* self) { return ProjectorSelf(self).m_NearClipPlane; }
// The assignment is the whole effect: no accessor runs, so code that uses the projector sees the
// new value only when it next reads the field. A near plane of 10 is accepted while the far plane
// is 5, which lets a script set the two in either order.
void Projector_set_nearClipPlane(MonoObject* self, float value) { ProjectorSelf(self).m_NearClipPlane = value; }
float Projector_get_farClipPlane(MonoObject* self) { return ProjectorSelf(self).m_FarClipPlane; }
void Projector_set_farClipPlane(MonoObject* self, float value) { ProjectorSelf(self).m_FarClipPlane = value; }
float Projector_get_fieldOfView(MonoObject* self) { return ProjectorSelf(self).m_FieldOfView; }
// No bounds are applied to the angle; the same number is read back.
void Projector_set_fieldOfView(MonoObject* self, float value) { ProjectorSelf(self).m_FieldOfView = value; }
float Projector_get_aspectRatio(MonoObject* self) { return ProjectorSelf(self).m_AspectRatio; }
void Projector_set_aspectRatio(MonoObject* self, float value) { ProjectorSelf(self).m_AspectRatio = value; }
MonoBoolean Projector_get_orthographic(MonoObject* self) { return ProjectorSelf(self).m_Orthographic; }
void Projector_set_orthographic(MonoObject* self, MonoBoolean value) {
    // Converted from the managed byte first, so the field receives a proper bool.
    ProjectorSelf(self).m_Orthographic = ManagedBool(value);
}
float Projector_get_orthographicSize(MonoObject* self) { return ProjectorSelf(self).m_OrthographicSize; }
void Projector_set_orthographicSize(MonoObject* self, float value) { ProjectorSelf(self).m_OrthographicSize = value; }
// The mask is held as unsigned bits but managed code sees a signed int. The bits are unchanged, so
// a mask with all 32 set reads as -1, and one with only the top bit set reads as -2147483648.
int Projector_get_ignoreLayers(MonoObject* self) { return static_cast<int>(ProjectorSelf(self).m_IgnoreLayers.m_Bits); }
void Projector_set_ignoreLayers(MonoObject* self, int layers) {
    // The reverse cast wraps modulo 2 to the 32nd: -1 stores 0xFFFFFFFF, so a value read by the
    // getter and set again leaves the mask as it was.
    ProjectorSelf(self).m_IgnoreLayers.m_Bits = static_cast<uint32_t>(layers);
}
MonoObject* Projector_get_material(MonoObject* self) {
    // The stored reference is resolved on each read, so the answer follows the current state of
    // the material and not its state when it was set.
    return GetScriptingObject(ProjectorSelf(self).m_Material.Resolve());
}
void Projector_set_material(MonoObject* self, MonoObject* material) {
    // Stores an id only; a null material stores id 0. Resolving is left to the readers of the
    // field.
    ProjectorSelf(self).m_Material = ReferenceOfWrapper<Material>(material);
}

// ---- Skybox -----------------------------------------------------------------------------

Skybox& SkyboxSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<Skybox>(self); }

MonoObject* Skybox_get_material(MonoObject* self) { return GetScriptingObject(SkyboxSelf(self).GetMaterial()); }
void Skybox_set_material(MonoObject* self, MonoObject* material) {
    // Here the material is converted to a native pointer before the call, whereas the projector
    // keeps the wrapper's id. The two setters are therefore not interchangeable, although both
    // take a Material.
    SkyboxSelf(self).SetMaterial(ScriptingObjectToNative<Material>(material));
}

// ---- TextMesh ---------------------------------------------------------------------------

TextMesh& TextSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<TextMesh>(self); }

// Makes a new managed string at each read, so scripts that poll the text allocate every time.
MonoString* TextMesh_get_text(MonoObject* self) { return NewManagedString(TextSelf(self).GetText()); }
// The characters are converted to a native string before the call, so the text mesh does not
// depend on the managed string staying alive.
void TextMesh_set_text(MonoObject* self, MonoString* text) { TextSelf(self).SetText(ManagedStringToStdString(text)); }
MonoObject* TextMesh_get_font(MonoObject* self) { return GetScriptingObject(TextSelf(self).GetFont()); }
// The font is passed as a reference made from the wrapper's id, with null giving id 0, while the
// getter goes through a resolved object.
void TextMesh_set_font(MonoObject* self, MonoObject* font) { TextSelf(self).SetFont(ReferenceOfWrapper<Font>(font)); }
int TextMesh_get_fontSize(MonoObject* self) { return TextSelf(self).GetFontSize(); }
void TextMesh_set_fontSize(MonoObject* self, int size) { TextSelf(self).SetFontSize(size); }
int TextMesh_get_fontStyle(MonoObject* self) { return TextSelf(self).GetFontStyle(); }
// Size and style are passed as full ints, without the 16-bit cut applied to alignment and anchor.
void TextMesh_set_fontStyle(MonoObject* self, int style) { TextSelf(self).SetFontStyle(style); }
float TextMesh_get_offsetZ(MonoObject* self) { return TextSelf(self).GetOffsetZ(); }
void TextMesh_set_offsetZ(MonoObject* self, float offset) { TextSelf(self).SetOffsetZ(offset); }
// Alignment and anchor are stored in 16 bits: the value is cut to them.
int TextMesh_get_alignment(MonoObject* self) { return TextSelf(self).GetAlignment(); }
void TextMesh_set_alignment(MonoObject* self, int alignment) {
    // The cut keeps the low 16 bits and nothing is rejected: 65537 is stored as 1 and 40000 as
    // -25536, so a value outside the 16-bit range reads back different from what was set.
    TextSelf(self).SetAlignment(static_cast<int16_t>(alignment));
}
int TextMesh_get_anchor(MonoObject* self) { return TextSelf(self).GetAnchor(); }
// Same narrowing as for the alignment: 65540 arrives as 4.
void TextMesh_set_anchor(MonoObject* self, int anchor) { TextSelf(self).SetAnchor(static_cast<int16_t>(anchor)); }
float TextMesh_get_characterSize(MonoObject* self) { return TextSelf(self).GetCharacterSize(); }
// This and the other float setters of the text mesh forward the value untouched; zero, negative
// numbers and NaN are not filtered on this side.
void TextMesh_set_characterSize(MonoObject* self, float size) { TextSelf(self).SetCharacterSize(size); }
float TextMesh_get_lineSpacing(MonoObject* self) { return TextSelf(self).GetLineSpacing(); }
void TextMesh_set_lineSpacing(MonoObject* self, float spacing) { TextSelf(self).SetLineSpacing(spacing); }
float TextMesh_get_tabSize(MonoObject* self) { return TextSelf(self).GetTabSize(); }
void TextMesh_set_tabSize(MonoObject* self, float size) { TextSelf(self).SetTabSize(size); }

// Full managed names, written as namespace, class and method, in the same order as kFunctions: the
// name at index 6 and the function at index 6 are both the bones getter. A new entry must go at
// the same position in both tables and before the closing null, which marks the end of the names
// and has no counterpart among the functions.
const char* const kNames[] = {
    "OrvexEngine.OcclusionArea::INTERNAL_get_center",
    "OrvexEngine.OcclusionArea::INTERNAL_set_center",
    "OrvexEngine.OcclusionArea::INTERNAL_get_size",
    "OrvexEngine.OcclusionArea::INTERNAL_set_size",
    "OrvexEngine.OcclusionPortal::get_open",
    "OrvexEngine.OcclusionPortal::set_open",
    "OrvexEngine.SkinnedMeshRenderer::get_bones",
    "OrvexEngine.SkinnedMeshRenderer::get_quality",
    "OrvexEngine.SkinnedMeshRenderer::set_quality",
    "OrvexEngine.SkinnedMeshRenderer::get_sharedMesh",
    "OrvexEngine.SkinnedMeshRenderer::set_sharedMesh",
    "OrvexEngine.SkinnedMeshRenderer::get_updateWhenOffscreen",
    "OrvexEngine.SkinnedMeshRenderer::set_updateWhenOffscreen",
    "OrvexEngine.SkinnedMeshRenderer::INTERNAL_get_localBounds",
    "OrvexEngine.SkinnedMeshRenderer::INTERNAL_set_localBounds",
    "OrvexEngine.LensFlare::get_flare",
    "OrvexEngine.LensFlare::set_flare",
    "OrvexEngine.LensFlare::get_brightness",
    "OrvexEngine.LensFlare::set_brightness",
    "OrvexEngine.LensFlare::INTERNAL_get_color",
    "OrvexEngine.LensFlare::INTERNAL_set_color",
    "OrvexEngine.Projector::get_nearClipPlane",
    "OrvexEngine.Projector::set_nearClipPlane",
    "OrvexEngine.Projector::get_farClipPlane",
    "OrvexEngine.Projector::set_farClipPlane",
    "OrvexEngine.Projector::get_fieldOfView",
    "OrvexEngine.Projector::set_fieldOfView",
    "OrvexEngine.Projector::get_aspectRatio",
    "OrvexEngine.Projector::set_aspectRatio",
    "OrvexEngine.Projector::get_orthographic",
    "OrvexEngine.Projector::set_orthographic",
    "OrvexEngine.Projector::get_orthographicSize",
    "OrvexEngine.Projector::set_orthographicSize",
    "OrvexEngine.Projector::get_ignoreLayers",
    "OrvexEngine.Projector::set_ignoreLayers",
    "OrvexEngine.Projector::get_material",
    "OrvexEngine.Projector::set_material",
    "OrvexEngine.Skybox::get_material",
    "OrvexEngine.Skybox::set_material",
    "OrvexEngine.TextMesh::get_text",
    "OrvexEngine.TextMesh::set_text",
    "OrvexEngine.TextMesh::get_font",
    "OrvexEngine.TextMesh::set_font",
    "OrvexEngine.TextMesh::get_fontSize",
    "OrvexEngine.TextMesh::set_fontSize",
    "OrvexEngine.TextMesh::get_fontStyle",
    "OrvexEngine.TextMesh::set_fontStyle",
    "OrvexEngine.TextMesh::get_offsetZ",
    "OrvexEngine.TextMesh::set_offsetZ",
    "OrvexEngine.TextMesh::get_alignment",
    "OrvexEngine.TextMesh::set_alignment",
    "OrvexEngine.TextMesh::get_anchor",
    "OrvexEngine.TextMesh::set_anchor",
    "OrvexEngine.TextMesh::get_characterSize",
    "OrvexEngine.TextMesh::set_characterSize",
    "OrvexEngine.TextMesh::get_lineSpacing",
    "OrvexEngine.TextMesh::set_lineSpacing",
    "OrvexEngine.TextMesh::get_tabSize",
    "OrvexEngine.TextMesh::set_tabSize",
    nullptr,
};

// The entries are untyped pointers, so the compiler cannot compare a function's parameters with
// the managed method it is paired with. Two swapped lines would still compile, and a script would
// then call the wrong accessor, perhaps with arguments of another type. There are 59 entries, one
// for each name ahead of the null.
const void* const kFunctions[] = {
    ORVEX_BINDING(OcclusionArea_INTERNAL_get_center),
    ORVEX_BINDING(OcclusionArea_INTERNAL_set_center),
    ORVEX_BINDING(OcclusionArea_INTERNAL_get_size),
    ORVEX_BINDING(OcclusionArea_INTERNAL_set_size),
    ORVEX_BINDING(OcclusionPortal_get_open),
    ORVEX_BINDING(OcclusionPortal_set_open),
    ORVEX_BINDING(SkinnedMeshRenderer_get_bones),
    ORVEX_BINDING(SkinnedMeshRenderer_get_quality),
    ORVEX_BINDING(SkinnedMeshRenderer_set_quality),
    ORVEX_BINDING(SkinnedMeshRenderer_get_sharedMesh),
    ORVEX_BINDING(SkinnedMeshRenderer_set_sharedMesh),
    ORVEX_BINDING(SkinnedMeshRenderer_get_updateWhenOffscreen),
    ORVEX_BINDING(SkinnedMeshRenderer_set_updateWhenOffscreen),
    ORVEX_BINDING(SkinnedMeshRenderer_INTERNAL_get_localBounds),
    ORVEX_BINDING(SkinnedMeshRenderer_INTERNAL_set_localBounds),
    ORVEX_BINDING(LensFlare_get_flare),
    ORVEX_BINDING(LensFlare_set_flare),
    ORVEX_BINDING(LensFlare_get_brightness),
    ORVEX_BINDING(LensFlare_set_brightness),
    ORVEX_BINDING(LensFlare_INTERNAL_get_color),
    ORVEX_BINDING(LensFlare_INTERNAL_set_color),
    ORVEX_BINDING(Projector_get_nearClipPlane),
    ORVEX_BINDING(Projector_set_nearClipPlane),
    ORVEX_BINDING(Projector_get_farClipPlane),
    ORVEX_BINDING(Projector_set_farClipPlane),
    ORVEX_BINDING(Projector_get_fieldOfView),
    ORVEX_BINDING(Projector_set_fieldOfView),
    ORVEX_BINDING(Projector_get_aspectRatio),
    ORVEX_BINDING(Projector_set_aspectRatio),
    ORVEX_BINDING(Projector_get_orthographic),
    ORVEX_BINDING(Projector_set_orthographic),
    ORVEX_BINDING(Projector_get_orthographicSize),
    ORVEX_BINDING(Projector_set_orthographicSize),
    ORVEX_BINDING(Projector_get_ignoreLayers),
    ORVEX_BINDING(Projector_set_ignoreLayers),
    ORVEX_BINDING(Projector_get_material),
    ORVEX_BINDING(Projector_set_material),
    ORVEX_BINDING(Skybox_get_material),
    ORVEX_BINDING(Skybox_set_material),
    ORVEX_BINDING(TextMesh_get_text),
    ORVEX_BINDING(TextMesh_set_text),
    ORVEX_BINDING(TextMesh_get_font),
    ORVEX_BINDING(TextMesh_set_font),
    ORVEX_BINDING(TextMesh_get_fontSize),
    ORVEX_BINDING(TextMesh_set_fontSize),
    ORVEX_BINDING(TextMesh_get_fontStyle),
    ORVEX_BINDING(TextMesh_set_fontStyle),
    ORVEX_BINDING(TextMesh_get_offsetZ),
    ORVEX_BINDING(TextMesh_set_offsetZ),
    ORVEX_BINDING(TextMesh_get_alignment),
    ORVEX_BINDING(TextMesh_set_alignment),
    ORVEX_BINDING(TextMesh_get_anchor),
    ORVEX_BINDING(TextMesh_set_anchor),
    ORVEX_BINDING(TextMesh_get_characterSize),
    ORVEX_BINDING(TextMesh_set_characterSize),
    ORVEX_BINDING(TextMesh_get_lineSpacing),
    ORVEX_BINDING(TextMesh_set_lineSpacing),
    ORVEX_BINDING(TextMesh_get_tabSize),
    ORVEX_BINDING(TextMesh_set_tabSize),
};

}  // namespace

// Stands outside the unnamed namespace because the accessor it defines is declared in
// GraphicsBindingRuns.h and must be visible to the code that joins the runs. The functions and
// tables above stay private to this source and are reached through this unit alone.
ORVEX_BINDING_UNIT(GraphicsComponentBindings, "Graphics", kNames, kFunctions)
