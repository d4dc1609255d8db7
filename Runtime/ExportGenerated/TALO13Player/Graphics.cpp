/*
 * Implements the script-facing entries for meshes, mesh filters, materials, property blocks,
 * renderers and shaders, and joins them with the other graphics runs into one unit. A typical
 * entry turns the managed self into its native object, raising when that fails, then converts the
 * arguments and forwards to the native method. Property names all pass through
 * ScriptingStringToPropertyName, so materials, blocks and global shader values share the same ids.
 * Drawing a renderer by hand depends on order: Material_SetPass records the shader and channels in
 * CurrentScriptPass, and Renderer_Render refuses to draw without them. Two parallel tables near
 * the end tie script names to functions.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingRuns.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Filters/Mesh/LodMeshFilter.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywordMap.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MainThreadReleases.h"
#include "Runtime/Utilities/StringUtility.h"
#include "External/lumeloom/Library/IntShader.h"
#include "External/lumeloom/Library/PropertySheet.h"
#include "External/lumeloom/Library/TexEnv.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>

// The rendering classes' entries: the meshes', renderers', materials' and shaders' here, in
// registration order; the unit joins them with the runs of its other sources.

namespace {

// Supplies the managed element classes, such as vector3 and color32, that the array getters need
// to create arrays of the right type.
const CommonScriptingClasses& Classes() { return GetScriptingManager().GetCommonClasses(); }

// Arrays passed by scripts: their element count, 0 for null.
int ArrayCount(MonoArray* array) { return ManagedArrayLengthOrZero(array); }

template <class T>
const T* ArrayElements(MonoArray* array) {
    // The array's memory is reinterpreted, not converted, so T must match the managed element in
    // size and layout. The pointer carries no length; callers pair it with ArrayCount.
    return static_cast<const T*>(ScriptingArrayData(array, sizeof(T)));
}

MonoArray* IndexArray(const dynamic_array<uint32_t>& indices) {
    // The indices are unsigned natively but reach scripts as int. Both are 4 bytes wide, so the
    // block is copied without converting single elements.
    return CreateScriptingArray(indices.data(), static_cast<int>(indices.size()), sizeof(int32_t),
                                mono_get_int32_class());
}

// ---- Mesh -------------------------------------------------------------------------------

Mesh& MeshSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<Mesh>(self); }

// A channel as an array of vertex-count elements; empty when the mesh lacks the channel.
MonoArray* ChannelArray(const Mesh& mesh, int channel, size_t elementSize, MonoClass* elementClass) {
    const VertexData& data = mesh.GetVertexData();
    // This test has to come before the iterator is made, because a missing channel has no data to
    // point at. Scripts then get an empty array, not null.
    if (!data.HasChannel(channel)) {
        return NewManagedArray(elementClass, 0);
    }
    // Iterating as bytes gives a start address and a stride that do not depend on the element
    // type. With 12-byte positions in a 32-byte vertex, elements are read at offsets 0, 32 and 64
    // and land packed at 0, 12 and 24 in the array.
    StrideIterator<uint8_t> begin = data.MakeChannelIterator<uint8_t>(channel);
    return CreateScriptingArrayStride(begin.GetPointer(), static_cast<int>(mesh.GetVertexCount()), elementSize,
                                      begin.GetStride(), elementClass);
}

void Mesh_Internal_Create(MonoObject* self) { CreateObjectForWrapper<Mesh>(self); }
void Mesh_Clear(MonoObject* self, MonoBoolean keepVertexLayout) { MeshSelf(self).Clear(ManagedBool(keepVertexLayout)); }

// The array is a fresh copy of the channel, so a script that edits it must assign it back through
// the setter before the mesh changes.
MonoArray* Mesh_get_vertices(MonoObject* self) {
    return ChannelArray(MeshSelf(self), kVertexChannelVertex, sizeof(Vector3f), Classes().vector3);
}

void Mesh_set_vertices(MonoObject* self, MonoArray* vertices) {
    Mesh& mesh = MeshSelf(self);
    // A null array counts as 0 and is passed on as an empty list instead of raising.
    const int count = ArrayCount(vertices);
    // The binding's own bound sits above the mesh's; both give the same text.
    if (count >= 65536) {
        ErrorString("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.");
        return;
    }
    // A count of 65535 gets this far and is left to the mesh's own limit, while 65536 has already
    // returned with the old vertices still in place.
    mesh.SetVertices(ArrayElements<Vector3f>(vertices), count);
}

MonoArray* Mesh_get_normals(MonoObject* self) {
    return ChannelArray(MeshSelf(self), kVertexChannelNormal, sizeof(Vector3f), Classes().vector3);
}
// Unlike the vertices, this has no bound of its own here: whatever length the script gives is
// passed on, and judging it against the vertex count is left to the mesh.
void Mesh_set_normals(MonoObject* self, MonoArray* normals) {
    MeshSelf(self).SetNormals(ArrayElements<Vector3f>(normals), ArrayCount(normals));
}
MonoArray* Mesh_get_tangents(MonoObject* self) {
    return ChannelArray(MeshSelf(self), kVertexChannelTangent, sizeof(Vector4f), Classes().vector4);
}
void Mesh_set_tangents(MonoObject* self, MonoArray* tangents) {
    MeshSelf(self).SetTangents(ArrayElements<Vector4f>(tangents), ArrayCount(tangents));
}
MonoArray* Mesh_get_uv(MonoObject* self) {
    return ChannelArray(MeshSelf(self), kVertexChannelUV0, sizeof(Vector2f), Classes().vector2);
}
void Mesh_set_uv(MonoObject* self, MonoArray* uv) { MeshSelf(self).SetUv(0, ArrayElements<Vector2f>(uv), ArrayCount(uv)); }
MonoArray* Mesh_get_uv2(MonoObject* self) {
    return ChannelArray(MeshSelf(self), kVertexChannelUV1, sizeof(Vector2f), Classes().vector2);
}
// Scripts number the UV sets from one and the mesh from zero, so uv is set 0 and uv2 is set 1,
// matching kVertexChannelUV1 in the getter.
void Mesh_set_uv2(MonoObject* self, MonoArray* uv) { MeshSelf(self).SetUv(1, ArrayElements<Vector2f>(uv), ArrayCount(uv)); }

// Structs travel by pointer in the INTERNAL_ entries: the getter fills the caller's storage and
// the setter reads from it.
void Mesh_INTERNAL_get_bounds(MonoObject* self, AABB* bounds) { *bounds = MeshSelf(self).GetBounds(); }
void Mesh_INTERNAL_set_bounds(MonoObject* self, AABB* bounds) { MeshSelf(self).SetBounds(*bounds); }

MonoArray* Mesh_get_colors(MonoObject* self) {
    Mesh& mesh = MeshSelf(self);
    if (!mesh.GetVertexData().HasChannel(kVertexChannelColor)) {
        return NewManagedArray(Classes().color, 0);
    }
    // The channel holds byte colours, as the direct read in Mesh_get_colors32 shows, so float
    // colours cannot be taken by stride. GetColors converts them into this temporary list, which
    // is then copied to the managed array.
    dynamic_array<ColorRGBAFloat> colors;
    mesh.GetColors(colors);
    return CreateScriptingArray(colors.data(), static_cast<int>(colors.size()), sizeof(ColorRGBAFloat),
                                Classes().color);
}
void Mesh_set_colors(MonoObject* self, MonoArray* colors) {
    MeshSelf(self).SetColors(ArrayElements<ColorRGBAFloat>(colors), ArrayCount(colors));
}
// Needs no conversion because ColorRGBAByte is the stored form; this makes it the cheaper of the
// two colour getters.
MonoArray* Mesh_get_colors32(MonoObject* self) {
    return ChannelArray(MeshSelf(self), kVertexChannelColor, sizeof(ColorRGBAByte), Classes().color32);
}
void Mesh_set_colors32(MonoObject* self, MonoArray* colors) {
    MeshSelf(self).SetColors32(ArrayElements<ColorRGBAByte>(colors), ArrayCount(colors));
}

void Mesh_INTERNAL_CALL_RecalculateBounds(MonoObject* self) { MeshSelf(self).RecalculateBounds(); }
void Mesh_INTERNAL_CALL_RecalculateNormals(MonoObject* self) { MeshSelf(self).RecalculateNormals(); }
void Mesh_Optimize(MonoObject* self) { MeshSelf(self).Optimize(); }

// Takes the triangles of the mesh as a whole, whereas Mesh_GetTriangles below, which differs in
// name by little more than case, asks for one sub-mesh.
MonoArray* Mesh_get_triangles(MonoObject* self) {
    dynamic_array<uint32_t> indices;
    MeshSelf(self).GetTriangles(indices);
    return IndexArray(indices);
}

MonoArray* Mesh_GetTriangles(MonoObject* self, int subMesh) {
    dynamic_array<uint32_t> indices;
    MeshSelf(self).GetSubMeshTriangles(subMesh, indices);
    return IndexArray(indices);
}

MonoArray* Mesh_GetTriangleStrip(MonoObject* self, int subMesh) {
    dynamic_array<uint32_t> indices;
    MeshSelf(self).GetTriangleStrip(subMesh, indices);
    return IndexArray(indices);
}

// The index setters all end here and differ in the sub-mesh and the flags alone. A null array is
// passed on with a count of 0.
void SetIndices(Mesh& mesh, MonoArray* triangles, int subMesh, int flags) {
    mesh.SetSubMeshIndices(ArrayElements<int32_t>(triangles), ArrayCount(triangles), subMesh, flags);
}

void Mesh_set_triangles(MonoObject* self, MonoArray* triangles) {
    Mesh& mesh = MeshSelf(self);
    // The count is set first, so that sub-mesh 0 exists and the list becomes the whole mesh. A
    // mesh with three sub-meshes is left with one; use Mesh_SetTriangles to replace a single part.
    mesh.SetSubMeshCount(1);
    SetIndices(mesh, triangles, 0, kIndicesRebuildCollision);
}
void Mesh_SetTriangles(MonoObject* self, MonoArray* triangles, int subMesh) {
    SetIndices(MeshSelf(self), triangles, subMesh, kIndicesRebuildCollision);
}
// Adds the strip flag so the indices are read as a strip, where each index after the first two
// makes a triangle: 5 indices describe 3 triangles, not one and a rest.
void Mesh_SetTriangleStrip(MonoObject* self, MonoArray* triangles, int subMesh) {
    SetIndices(MeshSelf(self), triangles, subMesh, kIndicesRebuildCollision | kIndicesTriStrip);
}
void Mesh_SetTrianglesDontRebuildCollisionTriangles(MonoObject* self, MonoArray* triangles, MonoBoolean strip,
                                                    int subMesh) {
    // The one index setter that leaves out kIndicesRebuildCollision. A plain list therefore passes
    // no flag at all, and a strip passes just its own.
    SetIndices(MeshSelf(self), triangles, subMesh, ManagedBool(strip) ? kIndicesTriStrip : 0);
}

int Mesh_get_vertexCount(MonoObject* self) { return static_cast<int>(MeshSelf(self).GetVertexCount()); }
int Mesh_get_subMeshCount(MonoObject* self) { return MeshSelf(self).GetSubMeshCount(); }
void Mesh_set_subMeshCount(MonoObject* self, int count) { MeshSelf(self).SetSubMeshCount(count); }

// One weight per vertex; a list shorter than the vertices is copied and the rest left zero.
MonoArray* Mesh_get_boneWeights(MonoObject* self) {
    Mesh& mesh = MeshSelf(self);
    const dynamic_array<BoneInfluence>& weights = mesh.GetBoneWeights();
    // A mesh without skinning data gives an empty array, so scripts can tell it apart from one
    // whose weights are all zero.
    if (weights.empty()) {
        return NewManagedArray(Classes().boneWeight, 0);
    }
    const int count = static_cast<int>(mesh.GetVertexCount());
    MonoArray* array = NewManagedArray(Classes().boneWeight, count);
    // The smaller count keeps the copy inside both buffers. With 100 vertices, 80 weights fill the
    // first 80 elements, and of 120 weights the first 100 are taken.
    const size_t copied = std::min(weights.size(), static_cast<size_t>(count));
    // Copying nothing is skipped, so the array's data address is not asked for when the mesh has
    // no vertices or the array could not be made.
    if (array != nullptr && copied > 0) {
        std::memcpy(ScriptingArrayData(array, sizeof(BoneInfluence)), weights.data(), copied * sizeof(BoneInfluence));
    }
    return array;
}
void Mesh_set_boneWeights(MonoObject* self, MonoArray* weights) {
    MeshSelf(self).SetBoneWeights(ArrayElements<BoneInfluence>(weights), ArrayCount(weights));
}
// The poses are held by reference and copied into a new array, one matrix per pose. Their number
// is independent of the vertex count, unlike the bone weights.
MonoArray* Mesh_get_bindposes(MonoObject* self) {
    const dynamic_array<Matrix4x4f>& poses = MeshSelf(self).GetBindposes();
    return CreateScriptingArray(poses.data(), static_cast<int>(poses.size()), sizeof(Matrix4x4f),
                                Classes().matrix4x4);
}
void Mesh_set_bindposes(MonoObject* self, MonoArray* poses) {
    MeshSelf(self).SetBindposes(ArrayElements<Matrix4x4f>(poses), ArrayCount(poses));
}

// ---- MeshFilter -------------------------------------------------------------------------

MeshFilter& FilterSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<MeshFilter>(self); }

// Asks the filter for an instantiated mesh, while sharedMesh below just resolves the reference
// that is stored. The two setters keep the same split.
MonoObject* MeshFilter_get_mesh(MonoObject* self) { return GetScriptingObject(FilterSelf(self).GetInstantiatedMesh()); }
void MeshFilter_set_mesh(MonoObject* self, MonoObject* mesh) {
    // Self must have a native object or the call raises, but the mesh argument goes through the
    // form that does not raise, so a script may assign null.
    FilterSelf(self).SetInstantiatedMesh(ScriptingObjectToNative<Mesh>(mesh));
}
MonoObject* MeshFilter_get_sharedMesh(MonoObject* self) {
    return GetScriptingObject(FilterSelf(self).GetSharedMesh().Resolve());
}
void MeshFilter_set_sharedMesh(MonoObject* self, MonoObject* mesh) {
    FilterSelf(self).SetSharedMesh(PPtr<Mesh>(ScriptingObjectToNative<Mesh>(mesh)));
}

// ---- Property names ---------------------------------------------------------------------

// Short ASCII names are copied on the stack; anything else goes through the runtime's UTF-8
// conversion. Both give the id of the same text.
int32_t ScriptingStringToPropertyName(MonoString* name) {
    // Null has no id and gives -1, without registering a name.
    if (name == nullptr) {
        return -1;
    }
    const int length = mono_string_length(name);
    const mono_unichar2* units = mono_string_chars(name);
    // At most 255 characters plus the terminator need 256 bytes, which fits the 260 of the buffer.
    // A longer name skips this block altogether.
    if (length <= 255) {
        char buffer[260];
        int i = 0;
        // Units below 128 are the same single byte in ASCII and UTF-8, so narrowing them loses
        // nothing. The loop stops at the first unit outside that range.
        for (; i < length && units[i] < 128; ++i) {
            buffer[i] = static_cast<char>(units[i]);
        }
        // Reaching the end means that the whole name was ASCII. "_MainTex" copies 8 characters and
        // returns here, while "Größe" stops at 2, and the partial buffer is dropped in favour of
        // the full conversion below.
        if (i == length) {
            buffer[length] = '\0';
            return Lumeloom::ShaderPropertyName::Create(buffer);
        }
    }
    char* utf8 = mono_string_to_utf8(name);
    // Create must be done with the text when it returns: the buffer above goes out of scope and
    // this one is freed on the next line. The id is all that is kept.
    const int32_t id = Lumeloom::ShaderPropertyName::Create(utf8 != nullptr ? utf8 : "");
    mono_free(utf8);
    return id;
}

// ---- Material ---------------------------------------------------------------------------

Material& MaterialSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<Material>(self); }

MonoObject* Material_get_shader(MonoObject* self) { return GetScriptingObject(MaterialSelf(self).GetShader()); }
// The shader argument is converted without raising, so null reaches SetShader as a null pointer.
void Material_set_shader(MonoObject* self, MonoObject* shader) {
    MaterialSelf(self).SetShader(ScriptingObjectToNative<Shader>(shader));
}
void Material_INTERNAL_CALL_SetColor(MonoObject* self, MonoString* name, ColorRGBAFloat* color) {
    MaterialSelf(self).SetColor(ScriptingStringToPropertyName(name), *color);
}
// Returns the colour by value, while the setter above receives it by pointer; the signatures have
// to match what the managed side declares.
ColorRGBAFloat Material_GetColor(MonoObject* self, MonoString* name) {
    return MaterialSelf(self).GetColor(ScriptingStringToPropertyName(name));
}
void Material_SetTexture(MonoObject* self, MonoString* name, MonoObject* texture) {
    // A null texture is passed on to the material, in contrast to Shader_SetGlobalTexture, which
    // raises for it.
    MaterialSelf(self).SetTexture(ScriptingStringToPropertyName(name), ScriptingObjectToNative<Texture>(texture));
}
MonoObject* Material_GetTexture(MonoObject* self, MonoString* name) {
    return GetScriptingObject(MaterialSelf(self).GetTexture(ScriptingStringToPropertyName(name)));
}
void Material_Internal_GetTextureOffset(MonoObject* self, MonoString* name, Vector2f* value) {
    *value = MaterialSelf(self).GetTextureOffset(ScriptingStringToPropertyName(name));
}
void Material_Internal_GetTextureScale(MonoObject* self, MonoString* name, Vector2f* value) {
    *value = MaterialSelf(self).GetTextureScale(ScriptingStringToPropertyName(name));
}
// The pivot can be read here like offset and scale, but has no setter beside theirs.
void Material_Internal_GetTexturePivot(MonoObject* self, MonoString* name, Vector2f* value) {
    *value = MaterialSelf(self).GetTexturePivot(ScriptingStringToPropertyName(name));
}
void Material_INTERNAL_CALL_SetTextureOffset(MonoObject* self, MonoString* name, Vector2f* value) {
    MaterialSelf(self).SetTextureOffset(ScriptingStringToPropertyName(name), *value);
}
void Material_INTERNAL_CALL_SetTextureScale(MonoObject* self, MonoString* name, Vector2f* value) {
    MaterialSelf(self).SetTextureScale(ScriptingStringToPropertyName(name), *value);
}
void Material_INTERNAL_CALL_SetMatrix(MonoObject* self, MonoString* name, Matrix4x4f* value) {
    MaterialSelf(self).SetMatrix(ScriptingStringToPropertyName(name), *value);
}
Matrix4x4f Material_GetMatrix(MonoObject* self, MonoString* name) {
    return MaterialSelf(self).GetMatrix(ScriptingStringToPropertyName(name));
}
void Material_SetFloat(MonoObject* self, MonoString* name, float value) {
    MaterialSelf(self).SetFloat(ScriptingStringToPropertyName(name), value);
}
float Material_GetFloat(MonoObject* self, MonoString* name) {
    return MaterialSelf(self).GetFloat(ScriptingStringToPropertyName(name));
}
MonoBoolean Material_HasProperty(MonoObject* self, MonoString* name) {
    return MaterialSelf(self).HasProperty(ScriptingStringToPropertyName(name));
}
MonoString* Material_GetTag(MonoObject* self, MonoString* tag, MonoBoolean searchFallbacks, MonoString* defaultValue) {
    Material& material = MaterialSelf(self);
    // The native flag has the opposite sense of the script's, hence the negation: a script that
    // passes true for searchFallbacks sends false. The default value is handed over as text and
    // converted on every call, whether it ends up being used or not.
    return NewManagedString(material.GetTag(ManagedStringToStdString(tag), !ManagedBool(searchFallbacks),
                                            ManagedStringToStdString(defaultValue)));
}
// Blends two materials into self. All three are converted up front, so a missing one raises before
// self has been changed.
void Material_Lerp(MonoObject* self, MonoObject* start, MonoObject* end, float t) {
    Material& material = MaterialSelf(self);
    Material& from = ScriptingObjectToNativeOrRaise<Material>(start);
    Material& to = ScriptingObjectToNativeOrRaise<Material>(end);
    // Clamps the weight to 0 to 1, so 1.5 gives the end material and -0.2 the start. The argument
    // order matters for a NaN: the comparison in max fails and leaves 0.
    t = std::min(1.0f, std::max(0.0f, t));
    Lumeloom::PropertySheet* sheet = material.GetPropertySheetForChange();
    const Lumeloom::PropertySheet* a = from.GetPropertySheet();
    const Lumeloom::PropertySheet* b = to.GetPropertySheet();
    // The blend reads both sources before it writes; self may be one of them.
    Lumeloom::PropertySheet result(*sheet);
    // The blend lands in the copy and not in self's live sheet, so when self is also start or end,
    // its values are still the old ones while they are being read.
    result.LerpFrom(*a, *b, t);
    // Floats and vectors are the kinds written back, one entry at a time through the sheet's
    // setters. Textures and matrices are not carried over by this step.
    for (const auto& entry : result.GetFloats()) sheet->SetFloat(entry.first, entry.second);
    for (const auto& entry : result.GetVectors()) {
        sheet->SetVector(entry.first, entry.second.x, entry.second.y, entry.second.z, entry.second.w);
    }
}
int Material_get_passCount(MonoObject* self) { return MaterialSelf(self).GetPassCount(); }
// Makes a pass current for drawing by hand and records it for Renderer_Render. True means that the
// pass gave a channel map. The early returns leave CurrentScriptPass as it was, so a script has to
// look at the result.
MonoBoolean Material_SetPass(MonoObject* self, int pass) {
    Material& material = MaterialSelf(self);
    const int passCount = material.GetPassCount();
    // Passes count from zero: with 2 passes, 0 and 1 are valid, and 2 or -1 is reported with the
    // material's name and the count.
    if (pass < 0 || pass >= passCount) {
        ErrorString(FormatString("Trying to access pass %d, but material '%s' subshader (0) has only %d valid passes.", pass,
                           material.GetName(), passCount));
        return false;
    }
    // A pass can be ruled out by the quality settings. This is no error, so the script gets false
    // without a message.
    if (!IsPassAllowedByQuality(pass, &material)) {
        return false;
    }
    Shader* shader = material.GetShader();
    // The shader is remembered by instance id and not by pointer, so that Renderer_Render can find
    // out whether it still exists. A material without a shader records 0.
    CurrentScriptPass().shader = shader != nullptr ? shader->GetInstanceID() : 0;
    // The channel map decides the outcome: null here makes the call return false and also makes a
    // later Renderer_Render refuse.
    CurrentScriptPass().channels = material.SetPass(pass);
    return CurrentScriptPass().channels != nullptr;
}
int Material_get_renderQueue(MonoObject* self) { return MaterialSelf(self).GetRenderQueue(); }
void Material_set_renderQueue(MonoObject* self, int queue) { MaterialSelf(self).SetCustomRenderQueue(queue); }

// Last step of the three Create entries. A null material leaves the wrapper without a native
// object; otherwise the material is marked to outlive level loads before the wrapper is tied to
// it.
void AttachMaterial(MonoObject* self, Material* material) {
    if (material == nullptr) {
        return;
    }
    KeepAcrossLevelLoadsIfPlaying(material);
    AttachScriptingObject(self, material);
}
void Material_Internal_CreateWithString(MonoObject* self, MonoString* contents) {
    Material* material = Material::CreateWithShaderText(ManagedStringToStdString(contents).c_str(), 0);
    // The shader was built from the text for this material, so it is marked as well; else a level
    // load could take it away from a material that stays. The other two Create entries start from
    // existing objects and leave their shader alone.
    if (material != nullptr && material->GetShader() != nullptr) {
        KeepAcrossLevelLoadsIfPlaying(material->GetShader());
    }
    AttachMaterial(self, material);
}
void Material_Internal_CreateWithShader(MonoObject* self, MonoObject* shader) {
    // A null shader raises before anything is created, so taking the address of the result is
    // fine.
    AttachMaterial(self, Material::CreateForShader(&ScriptingObjectToNativeOrRaise<Shader>(shader), 0));
}
void Material_Internal_CreateWithMaterial(MonoObject* self, MonoObject* source) {
    AttachMaterial(self, Material::CreateCopy(ScriptingObjectToNativeOrRaise<Material>(source), 0));
}
void Material_CopyPropertiesFromMaterial(MonoObject* self, MonoObject* other) {
    Material& material = MaterialSelf(self);
    Material* source = ScriptingObjectToNative<Material>(other);
    // Here a null source is logged and leaves self unchanged, whereas Material_Lerp raises for a
    // missing material.
    if (source == nullptr) {
        ErrorString("Trying to copy properties from null material.");
        return;
    }
    material.CopyPropertiesFromMaterial(*source);
}

// ---- MaterialPropertyBlock --------------------------------------------------------------

// The native side of a script's block; the count lets more than one holder keep it.
struct ScriptPropertyBlock {
    MaterialPropertyBlock properties;
    // Guards count: InitBlock takes it to raise the number and ReleaseBlock to lower it.
    std::recursive_mutex mutex;
    int count = 0;
};

// Used by the entries that fill or clear a block. A wrapper with no native pointer raises here, so
// they can work on the reference without a test of their own.
ScriptPropertyBlock& BlockSelf(MonoObject* self) {
    return *static_cast<ScriptPropertyBlock*>(ScriptingWrapperPointerOrRaise(self));
}

void MaterialPropertyBlock_InitBlock(MonoObject* self) {
    RaiseIfNullArgument(self);
    // The pointer is stored directly behind the MonoObject header, in the wrapper's first field.
    // MaterialPropertyBlock_DestroyBlock computes the same address, so the managed class must keep
    // that field first.
    ScriptPropertyBlock* block = new ScriptPropertyBlock();
    *reinterpret_cast<void**>(reinterpret_cast<char*>(self) + sizeof(MonoObject)) = block;
    std::lock_guard<std::recursive_mutex> lock(block->mutex);
    // The count goes from 0 to 1 and stands for the wrapper's own hold, which
    // MaterialPropertyBlock_DestroyBlock gives up.
    ++block->count;
}
// Takes a void pointer so that it fits the callback type of ReleaseOnMainThread. It drops one hold
// and deletes the block along with the last.
void ReleaseBlock(void* object) {
    ScriptPropertyBlock* block = static_cast<ScriptPropertyBlock*>(object);
    int left;
    {
        // The inner scope ends the lock before the delete below. The mutex lives inside the block,
        // and destroying it while it is held would be undefined. The result is kept in left, so
        // count is not read again outside the lock.
        std::lock_guard<std::recursive_mutex> lock(block->mutex);
        left = --block->count;
    }
    if (left <= 0) delete block;
}
void MaterialPropertyBlock_DestroyBlock(MonoObject* self) {
    // Hands over the address of the wrapper's slot and not the pointer in it, the same form the
    // event command names use. The deletion itself is left to ReleaseBlock.
    ReleaseOnMainThread(ReleaseBlock, reinterpret_cast<void**>(reinterpret_cast<char*>(self) + sizeof(MonoObject)));
}
// The block entries take ids instead of names. Scripts get them from Shader_PropertyToID, which
// uses the same conversion as the material entries, so an id fits both.
void MaterialPropertyBlock_AddFloat(MonoObject* self, int nameID, float value) {
    BlockSelf(self).properties.AddPropertyFloat(nameID, value);
}
void MaterialPropertyBlock_INTERNAL_CALL_AddVector(MonoObject* self, int nameID, Vector4f* value) {
    BlockSelf(self).properties.AddPropertyVector(nameID, *value);
}
void MaterialPropertyBlock_INTERNAL_CALL_AddColor(MonoObject* self, int nameID, ColorRGBAFloat* value) {
    // Passes the colour as a run of floats starting at r, so the four components of ColorRGBAFloat
    // must stay next to each other in that order.
    BlockSelf(self).properties.AddProperty(nameID, &value->r, 1, 4, 1);
}
void MaterialPropertyBlock_INTERNAL_CALL_AddMatrix(MonoObject* self, int nameID, Matrix4x4f* value) {
    BlockSelf(self).properties.AddPropertyMatrix(nameID, *value);
}
void MaterialPropertyBlock_Clear(MonoObject* self) { BlockSelf(self).properties.Clear(); }

// ---- Renderer ---------------------------------------------------------------------------

Renderer& RendererSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<Renderer>(self); }

// Transform references take the wrapper's id as it is; the getter resolves what is stored.
PPtr<Transform> TransformReference(MonoObject* transform) {
    // Id 0 stands for no transform. Working from the id means that the object itself is not looked
    // up when the reference is set.
    return PPtr<Transform>(transform != nullptr ? GetInstanceIDFromScriptingWrapper(transform) : 0);
}

MonoObject* Renderer_get_staticBatchRootTransform(MonoObject* self) {
    return GetScriptingObject(RendererSelf(self).m_StaticBatchRoot.Resolve());
}
void Renderer_set_staticBatchRootTransform(MonoObject* self, MonoObject* transform) {
    RendererSelf(self).m_StaticBatchRoot = TransformReference(transform);
}
int Renderer_get_staticBatchIndex(MonoObject* self) { return RendererSelf(self).GetStaticBatchIndex(); }
// Grows the material list when the index lies beyond it, then sets the subset. With 2 materials,
// index 3 gives max(4, 2) = 4 slots, while index 0 keeps the 2 there are, as the list never
// shrinks here.
void Renderer_SetSubsetIndex(MonoObject* self, int index, int subsetIndex) {
    Renderer& renderer = RendererSelf(self);
    // Has to come before the resize: -1 would ask for max(0, count), pass unnoticed, and then
    // index in front of the list.
    if (index < 0) {
        ErrorString(FormatString("Renderer.SetSubsetIndex: material index %d is negative", index));
        return;
    }
    renderer.SetMaterialCount(std::max(index + 1, renderer.GetMaterialCount()));
    renderer.SetSubsetIndex(index, subsetIndex);
}
// Batch index 0 means that the renderer is in no static batch, so real batches count from 1.
MonoBoolean Renderer_get_isPartOfStaticBatch(MonoObject* self) { return RendererSelf(self).GetStaticBatchIndex() != 0; }
void Renderer_INTERNAL_get_worldToLocalMatrix(MonoObject* self, Matrix4x4f* value) {
    *value = RendererSelf(self).GetWorldToLocalMatrix();
}
void Renderer_INTERNAL_get_localToWorldMatrix(MonoObject* self, Matrix4x4f* value) {
    *value = RendererSelf(self).GetLocalToWorldMatrix();
}
MonoBoolean Renderer_get_enabled(MonoObject* self) { return RendererSelf(self).GetEnabled(); }
void Renderer_set_enabled(MonoObject* self, MonoBoolean value) { RendererSelf(self).SetEnabled(ManagedBool(value)); }
MonoBoolean Renderer_get_castShadows(MonoObject* self) { return RendererSelf(self).m_CastShadows; }
// ManagedBool turns the managed byte into a C++ bool before it is stored in the field.
void Renderer_set_castShadows(MonoObject* self, MonoBoolean value) { RendererSelf(self).m_CastShadows = ManagedBool(value); }
MonoBoolean Renderer_get_receiveShadows(MonoObject* self) { return RendererSelf(self).m_ReceiveShadows; }
void Renderer_set_receiveShadows(MonoObject* self, MonoBoolean value) {
    RendererSelf(self).m_ReceiveShadows = ManagedBool(value);
}

MonoObject* Renderer_get_material(MonoObject* self) {
    // Asks for an instance of the first material, where sharedMaterial returns the stored one.
    // Reading material can therefore give a different object than sharedMaterial does.
    return GetScriptingObject(RendererSelf(self).GetMaterialInstance(0, false));
}
MonoObject* Renderer_get_sharedMaterial(MonoObject* self) {
    Renderer& renderer = RendererSelf(self);
    // A renderer without materials gives null; slot 0 may not be read before the count is known.
    return renderer.GetMaterialCount() > 0 ? GetScriptingObject(renderer.GetMaterial(0).Resolve()) : nullptr;
}
void Renderer_set_sharedMaterial(MonoObject* self, MonoObject* material) {
    Renderer& renderer = RendererSelf(self);
    // Makes sure that slot 0 exists without dropping others: 0 materials become 1, and 3 stay 3.
    // The script's material property is set through this function too.
    renderer.SetMaterialCount(std::max(1, renderer.GetMaterialCount()));
    renderer.SetMaterial(PPtr<Material>(material != nullptr ? GetInstanceIDFromScriptingWrapper(material) : 0), 0);
}
MonoArray* Renderer_get_sharedMaterials(MonoObject* self) {
    Renderer& renderer = RendererSelf(self);
    // The array is typed as Material and has one element per slot. A slot whose material cannot be
    // resolved still keeps its place, so indices agree with the renderer's.
    MonoArray* array = NewManagedArray(GetScriptingManager().ClassIDToScriptingClass(Material::GetClassIDStatic()),
                                       renderer.GetMaterialCount());
    for (int i = 0; i < renderer.GetMaterialCount(); ++i) {
        // References must be stored through this macro, which tells the garbage collector about
        // the write; a plain store could hide the object from it.
        mono_array_setref(array, i, GetScriptingObject(renderer.GetMaterial(i).Resolve()));
    }
    return array;
}
void Renderer_set_sharedMaterials(MonoObject* self, MonoArray* materials) {
    Renderer& renderer = RendererSelf(self);
    // A null array raises, as it does not mean the same as an empty one, which sets the count to 0
    // and removes all materials.
    if (materials == nullptr) {
        RaiseNullException("material array is null");
    }
    const int count = ManagedArrayLength(materials);
    // The list takes exactly the length of the array, so unlike the single setter this can shrink
    // it: 2 elements on a renderer with 3 materials leave 2. It must happen before the loop, which
    // writes to slots that have to exist.
    renderer.SetMaterialCount(count);
    for (int i = 0; i < count; ++i) {
        MonoObject* element = mono_array_get(materials, MonoObject*, i);
        // Null elements are allowed and store an empty reference in their slot, so the later
        // materials keep their index.
        renderer.SetMaterial(PPtr<Material>(ScriptingObjectToNative<Material>(element)), i);
    }
}
// Plural form of the material getter: it asks for an instance in every slot, so it can do far more
// work than reading sharedMaterials.
MonoArray* Renderer_get_materials(MonoObject* self) {
    Renderer& renderer = RendererSelf(self);
    const int count = renderer.GetMaterialCount();
    MonoArray* array =
        NewManagedArray(GetScriptingManager().ClassIDToScriptingClass(Material::GetClassIDStatic()), count);
    for (int i = 0; i < count; ++i) {
        mono_array_setref(array, i, GetScriptingObject(renderer.GetMaterialInstance(i, false)));
    }
    return array;
}
AABB Renderer_get_bounds(MonoObject* self) { return RendererSelf(self).GetCachedTransform(); }
int Renderer_get_lightmapIndex(MonoObject* self) { return RendererSelf(self).GetLightmapIndex(); }
void Renderer_set_lightmapIndex(MonoObject* self, int index) { RendererSelf(self).SetLightmapIndex(index); }
void Renderer_INTERNAL_get_lightmapTilingOffset(MonoObject* self, Vector4f* value) {
    *value = RendererSelf(self).GetLightmapTilingOffset();
}
void Renderer_INTERNAL_set_lightmapTilingOffset(MonoObject* self, Vector4f* value) {
    Renderer& renderer = RendererSelf(self);
    // Setting the value it already has is skipped, so a script may assign the same offset each
    // frame without going through the setter.
    if (!(renderer.GetLightmapTilingOffset() == *value)) renderer.SetLightmapTilingOffset(*value);
}
MonoBoolean Renderer_get_isVisible(MonoObject* self) { return RendererSelf(self).IsVisibleInScene(); }
MonoBoolean Renderer_get_useLightProbes(MonoObject* self) { return RendererSelf(self).m_UseLightProbes; }
void Renderer_set_useLightProbes(MonoObject* self, MonoBoolean value) {
    RendererSelf(self).m_UseLightProbes = ManagedBool(value);
}
MonoObject* Renderer_get_lightProbeAnchor(MonoObject* self) {
    return GetScriptingObject(RendererSelf(self).m_LightProbeAnchor.Resolve());
}
void Renderer_set_lightProbeAnchor(MonoObject* self, MonoObject* transform) {
    RendererSelf(self).m_LightProbeAnchor = TransformReference(transform);
}
void Renderer_SetPropertyBlock(MonoObject* self, MonoObject* block) {
    Renderer& renderer = RendererSelf(self);
    // The block is read through the form that does not raise, since null is a valid argument: it
    // takes the renderer's block away.
    ScriptPropertyBlock* native = static_cast<ScriptPropertyBlock*>(ScriptingWrapperPointer(block));
    // Clearing comes first and in both cases, so a null block leaves the renderer with none, and a
    // new one does not mix with what was set before.
    renderer.ClearPropertyBlock();
    if (native != nullptr) {
        renderer.SetPropertyBlock(native->properties);
    }
}
// Draws one material slot at once with the pass that Material_SetPass made current. The device's
// view and world matrices are saved and put back around the draw.
void Renderer_Render(MonoObject* self, int material) {
    Renderer& renderer = RendererSelf(self);
    const ScriptPassState& pass = CurrentScriptPass();
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    // Two things can be missing: no pass was set, or the shader it came from has been destroyed
    // since. The second shows when the stored id no longer resolves, and the channel map is then
    // not used.
    if (pass.channels == nullptr || ResolveInstanceIDAs(pass.shader, Shader::GetClassIDStatic()) == nullptr) {
        ErrorString("Render requires material.SetPass before!");
        return;
    }
    // Without a graphics device there is nothing to draw on, and the call ends quietly.
    if (device == nullptr) {
        return;
    }
    // Saved by value, because the calls below overwrite the device's own matrices.
    const Matrix4x4f view = device->GetViewMatrix();
    const Matrix4x4f world = device->GetWorldMatrix();
    renderer.GetCullData();
    device->SetWorldMatrixAndType(renderer.GetWorldMatrix(), renderer.GetTransformType());
    // The script's material number is translated to the renderer's subset first, as the two can
    // differ after Renderer_SetSubsetIndex.
    renderer.Render(renderer.GetSubsetIndex(material), *pass.channels);
    device->SetViewMatrix(view);
    // Leaves the world matrix as the script had it, so its following draws are not placed by this
    // renderer's transform.
    device->SetWorldMatrix(world);
}

// ---- Shader -----------------------------------------------------------------------------

Shader& ShaderSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<Shader>(self); }

// A script makes materials for what it finds: a shader stored unparsed is parsed first.
MonoObject* FoundShader(Shader* shader) {
    if (shader != nullptr) shader->EnsureParsed();
    return GetScriptingObject(shader);
}
MonoObject* Shader_Find(MonoString* name) {
    ScriptMapper* mapper = GetScriptMapperPtr();
    // Without a script mapper the result is null, which looks to the script like a shader that was
    // not found.
    return mapper != nullptr ? FoundShader(mapper->LookupShader(ManagedStringToStdString(name))) : nullptr;
}
MonoObject* Shader_FindBuiltin(MonoString* name) {
    // Searches the builtin resources instead of the script mapper, then goes through the same
    // parsing step as Shader_Find.
    return FoundShader(GetBuiltinResource<Shader>(ManagedStringToStdString(name)));
}
MonoBoolean Shader_get_isSupported(MonoObject* self) { return ShaderSelf(self).IsSupported(); }

// Index 64 stands for a name the full map did not take: it has no bit.
void SetGlobalKeyword(MonoString* name, bool enabled) {
    // The lookup adds names it does not know, so disabling a keyword that was never enabled
    // registers it as well and uses up a place in the map.
    const int index = ShaderKeywordMap::GetOrAddKeyword(ManagedStringToStdString(name));
    // The index is used as a bit position in the global set, so anything outside it is dropped
    // without a message.
    if (index < 0 || index >= ShaderKeywordSet::kMaxKeywords) {
        return;
    }
    if (enabled) {
        GetGlobalShaderKeywords().Enable(index);
    } else {
        GetGlobalShaderKeywords().Disable(index);
    }
}
void Shader_EnableKeyword(MonoString* name) { SetGlobalKeyword(name, true); }
void Shader_DisableKeyword(MonoString* name) { SetGlobalKeyword(name, false); }
int Shader_get_maximumLOD(MonoObject* self) { return ShaderSelf(self).GetMaximumLOD(); }
void Shader_set_maximumLOD(MonoObject* self, int lod) { ShaderSelf(self).SetMaximumLOD(lod); }
int Shader_get_globalMaximumLOD() { return Shader::GetGlobalMaximumLOD(); }
void Shader_set_globalMaximumLOD(int lod) { Shader::SetGlobalMaximumLOD(lod); }
int Shader_get_renderQueue(MonoObject* self) {
    Lumeloom::IntShader* runtime = ShaderSelf(self).GetRuntimeShader();
    // A shader with no runtime form reports queue 0.
    return runtime != nullptr ? runtime->GetRenderQueue() : 0;
}

// Single access point to the sheet of global shader values. It can be null, so the entries that
// use it test for that and then do nothing.
Lumeloom::PropertySheet* GlobalSheet() { return Lumeloom::g_GlobalProperties; }

void Shader_INTERNAL_CALL_SetGlobalColor(MonoString* name, ColorRGBAFloat* color) {
    if (GlobalSheet() != nullptr) GlobalSheet()->SetColor(ScriptingStringToPropertyName(name), &color->r);
}
void Shader_SetGlobalFloat(MonoString* name, float value) {
    if (GlobalSheet() != nullptr) GlobalSheet()->SetFloat(ScriptingStringToPropertyName(name), value);
}
void Shader_SetGlobalTexture(MonoString* name, MonoObject* texture) {
    // The conversion stands before the sheet test, so a missing texture raises even when there is
    // no sheet to store it in.
    Texture& native = ScriptingObjectToNativeOrRaise<Texture>(texture);
    if (GlobalSheet() != nullptr) GlobalSheet()->SetTexture(ScriptingStringToPropertyName(name), &native);
}
void Shader_INTERNAL_CALL_SetGlobalMatrix(MonoString* name, Matrix4x4f* matrix) {
    if (GlobalSheet() != nullptr) GlobalSheet()->SetMatrix(ScriptingStringToPropertyName(name), *matrix);
}
// Without a texture of that name there is no slot to change.
Lumeloom::TexEnv* GlobalTexEnv(MonoString* name) {
    return GlobalSheet() != nullptr ? GlobalSheet()->FindTexEnv(ScriptingStringToPropertyName(name)) : nullptr;
}
void Shader_SetGlobalTexGenMode(MonoString* name, int mode) {
    // The mode belongs to a texture slot and not to the name, so a texture has to be set under
    // this name first; otherwise the call has no effect.
    if (Lumeloom::TexEnv* env = GlobalTexEnv(name)) env->SetTexGenMode(mode);
}
void Shader_SetGlobalTextureMatrixName(MonoString* name, MonoString* matrixName) {
    // Stores the id of the matrix property and not its value. A null matrixName gives id -1.
    if (Lumeloom::TexEnv* env = GlobalTexEnv(name)) env->SetMatrixPropertyID(ScriptingStringToPropertyName(matrixName));
}
// Gives scripts the id that the name-taking entries compute on each call. Null gives -1.
int Shader_PropertyToID(MonoString* name) { return ScriptingStringToPropertyName(name); }
void Shader_WarmupAllShaders() { WarmupAllShaders(); }

// Script names in registration order. Entry i is served by entry i of kFunctions, so an insertion
// here needs one at the same position there, or all later names would call the wrong function. The
// closing null has no counterpart.
const char* const kNames[] = {
    "OrvexEngine.Mesh::Internal_Create",
    "OrvexEngine.Mesh::Clear",
    "OrvexEngine.Mesh::get_vertices",
    "OrvexEngine.Mesh::set_vertices",
    "OrvexEngine.Mesh::get_normals",
    "OrvexEngine.Mesh::set_normals",
    "OrvexEngine.Mesh::get_tangents",
    "OrvexEngine.Mesh::set_tangents",
    "OrvexEngine.Mesh::get_uv",
    "OrvexEngine.Mesh::set_uv",
    "OrvexEngine.Mesh::get_uv2",
    "OrvexEngine.Mesh::set_uv2",
    "OrvexEngine.Mesh::INTERNAL_get_bounds",
    "OrvexEngine.Mesh::INTERNAL_set_bounds",
    "OrvexEngine.Mesh::get_colors",
    "OrvexEngine.Mesh::set_colors",
    "OrvexEngine.Mesh::get_colors32",
    "OrvexEngine.Mesh::set_colors32",
    "OrvexEngine.Mesh::INTERNAL_CALL_RecalculateBounds",
    "OrvexEngine.Mesh::INTERNAL_CALL_RecalculateNormals",
    "OrvexEngine.Mesh::Optimize",
    "OrvexEngine.Mesh::get_triangles",
    "OrvexEngine.Mesh::set_triangles",
    "OrvexEngine.Mesh::GetTriangles",
    "OrvexEngine.Mesh::SetTriangles",
    "OrvexEngine.Mesh::SetTrianglesDontRebuildCollisionTriangles",
    "OrvexEngine.Mesh::get_vertexCount",
    "OrvexEngine.Mesh::get_subMeshCount",
    "OrvexEngine.Mesh::set_subMeshCount",
    "OrvexEngine.Mesh::SetTriangleStrip",
    "OrvexEngine.Mesh::GetTriangleStrip",
    "OrvexEngine.Mesh::get_boneWeights",
    "OrvexEngine.Mesh::set_boneWeights",
    "OrvexEngine.Mesh::get_bindposes",
    "OrvexEngine.Mesh::set_bindposes",
    "OrvexEngine.MeshFilter::get_mesh",
    "OrvexEngine.MeshFilter::set_mesh",
    "OrvexEngine.MeshFilter::get_sharedMesh",
    "OrvexEngine.MeshFilter::set_sharedMesh",
    "OrvexEngine.Renderer::get_staticBatchRootTransform",
    "OrvexEngine.Renderer::set_staticBatchRootTransform",
    "OrvexEngine.Renderer::get_staticBatchIndex",
    "OrvexEngine.Renderer::SetSubsetIndex",
    "OrvexEngine.Renderer::get_isPartOfStaticBatch",
    "OrvexEngine.Renderer::INTERNAL_get_worldToLocalMatrix",
    "OrvexEngine.Renderer::INTERNAL_get_localToWorldMatrix",
    "OrvexEngine.Renderer::get_enabled",
    "OrvexEngine.Renderer::set_enabled",
    "OrvexEngine.Renderer::get_castShadows",
    "OrvexEngine.Renderer::set_castShadows",
    "OrvexEngine.Renderer::get_receiveShadows",
    "OrvexEngine.Renderer::set_receiveShadows",
    "OrvexEngine.Renderer::get_material",
    "OrvexEngine.Renderer::set_material",
    "OrvexEngine.Renderer::get_sharedMaterial",
    "OrvexEngine.Renderer::set_sharedMaterial",
    "OrvexEngine.Renderer::get_sharedMaterials",
    "OrvexEngine.Renderer::set_sharedMaterials",
    "OrvexEngine.Renderer::get_materials",
    "OrvexEngine.Renderer::set_materials",
    "OrvexEngine.Renderer::get_bounds",
    "OrvexEngine.Renderer::get_lightmapIndex",
    "OrvexEngine.Renderer::set_lightmapIndex",
    "OrvexEngine.Renderer::INTERNAL_get_lightmapTilingOffset",
    "OrvexEngine.Renderer::INTERNAL_set_lightmapTilingOffset",
    "OrvexEngine.Renderer::get_isVisible",
    "OrvexEngine.Renderer::get_useLightProbes",
    "OrvexEngine.Renderer::set_useLightProbes",
    "OrvexEngine.Renderer::get_lightProbeAnchor",
    "OrvexEngine.Renderer::set_lightProbeAnchor",
    "OrvexEngine.Renderer::SetPropertyBlock",
    "OrvexEngine.Renderer::Render",
    "OrvexEngine.Material::get_shader",
    "OrvexEngine.Material::set_shader",
    "OrvexEngine.Material::INTERNAL_CALL_SetColor",
    "OrvexEngine.Material::GetColor",
    "OrvexEngine.Material::SetTexture",
    "OrvexEngine.Material::GetTexture",
    "OrvexEngine.Material::Internal_GetTextureOffset",
    "OrvexEngine.Material::Internal_GetTextureScale",
    "OrvexEngine.Material::Internal_GetTexturePivot",
    "OrvexEngine.Material::INTERNAL_CALL_SetTextureOffset",
    "OrvexEngine.Material::INTERNAL_CALL_SetTextureScale",
    "OrvexEngine.Material::INTERNAL_CALL_SetMatrix",
    "OrvexEngine.Material::GetMatrix",
    "OrvexEngine.Material::SetFloat",
    "OrvexEngine.Material::GetFloat",
    "OrvexEngine.Material::HasProperty",
    "OrvexEngine.Material::GetTag",
    "OrvexEngine.Material::Lerp",
    "OrvexEngine.Material::get_passCount",
    "OrvexEngine.Material::SetPass",
    "OrvexEngine.Material::get_renderQueue",
    "OrvexEngine.Material::set_renderQueue",
    "OrvexEngine.Material::Internal_CreateWithString",
    "OrvexEngine.Material::Internal_CreateWithShader",
    "OrvexEngine.Material::Internal_CreateWithMaterial",
    "OrvexEngine.Material::CopyPropertiesFromMaterial",
    "OrvexEngine.MaterialPropertyBlock::InitBlock",
    "OrvexEngine.MaterialPropertyBlock::DestroyBlock",
    "OrvexEngine.MaterialPropertyBlock::AddFloat",
    "OrvexEngine.MaterialPropertyBlock::INTERNAL_CALL_AddVector",
    "OrvexEngine.MaterialPropertyBlock::INTERNAL_CALL_AddColor",
    "OrvexEngine.MaterialPropertyBlock::INTERNAL_CALL_AddMatrix",
    "OrvexEngine.MaterialPropertyBlock::Clear",
    "OrvexEngine.Shader::Find",
    "OrvexEngine.Shader::FindBuiltin",
    "OrvexEngine.Shader::get_isSupported",
    "OrvexEngine.Shader::EnableKeyword",
    "OrvexEngine.Shader::DisableKeyword",
    "OrvexEngine.Shader::get_maximumLOD",
    "OrvexEngine.Shader::set_maximumLOD",
    "OrvexEngine.Shader::get_globalMaximumLOD",
    "OrvexEngine.Shader::set_globalMaximumLOD",
    "OrvexEngine.Shader::get_renderQueue",
    "OrvexEngine.Shader::INTERNAL_CALL_SetGlobalColor",
    "OrvexEngine.Shader::SetGlobalFloat",
    "OrvexEngine.Shader::SetGlobalTexture",
    "OrvexEngine.Shader::INTERNAL_CALL_SetGlobalMatrix",
    "OrvexEngine.Shader::SetGlobalTexGenMode",
    "OrvexEngine.Shader::SetGlobalTextureMatrixName",
    "OrvexEngine.Shader::PropertyToID",
    "OrvexEngine.Shader::WarmupAllShaders",
    nullptr,
};

// Must follow kNames line by line. Two functions appear twice on purpose of the pairing:
// set_material shares Renderer_set_sharedMaterial, and set_materials shares
// Renderer_set_sharedMaterials, so in both pairs just the getters differ.
const void* const kFunctions[] = {
    ORVEX_BINDING(Mesh_Internal_Create),
    ORVEX_BINDING(Mesh_Clear),
    ORVEX_BINDING(Mesh_get_vertices),
    ORVEX_BINDING(Mesh_set_vertices),
    ORVEX_BINDING(Mesh_get_normals),
    ORVEX_BINDING(Mesh_set_normals),
    ORVEX_BINDING(Mesh_get_tangents),
    ORVEX_BINDING(Mesh_set_tangents),
    ORVEX_BINDING(Mesh_get_uv),
    ORVEX_BINDING(Mesh_set_uv),
    ORVEX_BINDING(Mesh_get_uv2),
    ORVEX_BINDING(Mesh_set_uv2),
    ORVEX_BINDING(Mesh_INTERNAL_get_bounds),
    ORVEX_BINDING(Mesh_INTERNAL_set_bounds),
    ORVEX_BINDING(Mesh_get_colors),
    ORVEX_BINDING(Mesh_set_colors),
    ORVEX_BINDING(Mesh_get_colors32),
    ORVEX_BINDING(Mesh_set_colors32),
    ORVEX_BINDING(Mesh_INTERNAL_CALL_RecalculateBounds),
    ORVEX_BINDING(Mesh_INTERNAL_CALL_RecalculateNormals),
    ORVEX_BINDING(Mesh_Optimize),
    ORVEX_BINDING(Mesh_get_triangles),
    ORVEX_BINDING(Mesh_set_triangles),
    ORVEX_BINDING(Mesh_GetTriangles),
    ORVEX_BINDING(Mesh_SetTriangles),
    ORVEX_BINDING(Mesh_SetTrianglesDontRebuildCollisionTriangles),
    ORVEX_BINDING(Mesh_get_vertexCount),
    ORVEX_BINDING(Mesh_get_subMeshCount),
    ORVEX_BINDING(Mesh_set_subMeshCount),
    ORVEX_BINDING(Mesh_SetTriangleStrip),
    ORVEX_BINDING(Mesh_GetTriangleStrip),
    ORVEX_BINDING(Mesh_get_boneWeights),
    ORVEX_BINDING(Mesh_set_boneWeights),
    ORVEX_BINDING(Mesh_get_bindposes),
    ORVEX_BINDING(Mesh_set_bindposes),
    ORVEX_BINDING(MeshFilter_get_mesh),
    ORVEX_BINDING(MeshFilter_set_mesh),
    ORVEX_BINDING(MeshFilter_get_sharedMesh),
    ORVEX_BINDING(MeshFilter_set_sharedMesh),
    ORVEX_BINDING(Renderer_get_staticBatchRootTransform),
    ORVEX_BINDING(Renderer_set_staticBatchRootTransform),
    ORVEX_BINDING(Renderer_get_staticBatchIndex),
    ORVEX_BINDING(Renderer_SetSubsetIndex),
    ORVEX_BINDING(Renderer_get_isPartOfStaticBatch),
    ORVEX_BINDING(Renderer_INTERNAL_get_worldToLocalMatrix),
    ORVEX_BINDING(Renderer_INTERNAL_get_localToWorldMatrix),
    ORVEX_BINDING(Renderer_get_enabled),
    ORVEX_BINDING(Renderer_set_enabled),
    ORVEX_BINDING(Renderer_get_castShadows),
    ORVEX_BINDING(Renderer_set_castShadows),
    ORVEX_BINDING(Renderer_get_receiveShadows),
    ORVEX_BINDING(Renderer_set_receiveShadows),
    ORVEX_BINDING(Renderer_get_material),
    ORVEX_BINDING(Renderer_set_sharedMaterial),
    ORVEX_BINDING(Renderer_get_sharedMaterial),
    ORVEX_BINDING(Renderer_set_sharedMaterial),
    ORVEX_BINDING(Renderer_get_sharedMaterials),
    ORVEX_BINDING(Renderer_set_sharedMaterials),
    ORVEX_BINDING(Renderer_get_materials),
    ORVEX_BINDING(Renderer_set_sharedMaterials),
    ORVEX_BINDING(Renderer_get_bounds),
    ORVEX_BINDING(Renderer_get_lightmapIndex),
    ORVEX_BINDING(Renderer_set_lightmapIndex),
    ORVEX_BINDING(Renderer_INTERNAL_get_lightmapTilingOffset),
    ORVEX_BINDING(Renderer_INTERNAL_set_lightmapTilingOffset),
    ORVEX_BINDING(Renderer_get_isVisible),
    ORVEX_BINDING(Renderer_get_useLightProbes),
    ORVEX_BINDING(Renderer_set_useLightProbes),
    ORVEX_BINDING(Renderer_get_lightProbeAnchor),
    ORVEX_BINDING(Renderer_set_lightProbeAnchor),
    ORVEX_BINDING(Renderer_SetPropertyBlock),
    ORVEX_BINDING(Renderer_Render),
    ORVEX_BINDING(Material_get_shader),
    ORVEX_BINDING(Material_set_shader),
    ORVEX_BINDING(Material_INTERNAL_CALL_SetColor),
    ORVEX_BINDING(Material_GetColor),
    ORVEX_BINDING(Material_SetTexture),
    ORVEX_BINDING(Material_GetTexture),
    ORVEX_BINDING(Material_Internal_GetTextureOffset),
    ORVEX_BINDING(Material_Internal_GetTextureScale),
    ORVEX_BINDING(Material_Internal_GetTexturePivot),
    ORVEX_BINDING(Material_INTERNAL_CALL_SetTextureOffset),
    ORVEX_BINDING(Material_INTERNAL_CALL_SetTextureScale),
    ORVEX_BINDING(Material_INTERNAL_CALL_SetMatrix),
    ORVEX_BINDING(Material_GetMatrix),
    ORVEX_BINDING(Material_SetFloat),
    ORVEX_BINDING(Material_GetFloat),
    ORVEX_BINDING(Material_HasProperty),
    ORVEX_BINDING(Material_GetTag),
    ORVEX_BINDING(Material_Lerp),
    ORVEX_BINDING(Material_get_passCount),
    ORVEX_BINDING(Material_SetPass),
    ORVEX_BINDING(Material_get_renderQueue),
    ORVEX_BINDING(Material_set_renderQueue),
    ORVEX_BINDING(Material_Internal_CreateWithString),
    ORVEX_BINDING(Material_Internal_CreateWithShader),
    ORVEX_BINDING(Material_Internal_CreateWithMaterial),
    ORVEX_BINDING(Material_CopyPropertiesFromMaterial),
    ORVEX_BINDING(MaterialPropertyBlock_InitBlock),
    ORVEX_BINDING(MaterialPropertyBlock_DestroyBlock),
    ORVEX_BINDING(MaterialPropertyBlock_AddFloat),
    ORVEX_BINDING(MaterialPropertyBlock_INTERNAL_CALL_AddVector),
    ORVEX_BINDING(MaterialPropertyBlock_INTERNAL_CALL_AddColor),
    ORVEX_BINDING(MaterialPropertyBlock_INTERNAL_CALL_AddMatrix),
    ORVEX_BINDING(MaterialPropertyBlock_Clear),
    ORVEX_BINDING(Shader_Find),
    ORVEX_BINDING(Shader_FindBuiltin),
    ORVEX_BINDING(Shader_get_isSupported),
    ORVEX_BINDING(Shader_EnableKeyword),
    ORVEX_BINDING(Shader_DisableKeyword),
    ORVEX_BINDING(Shader_get_maximumLOD),
    ORVEX_BINDING(Shader_set_maximumLOD),
    ORVEX_BINDING(Shader_get_globalMaximumLOD),
    ORVEX_BINDING(Shader_set_globalMaximumLOD),
    ORVEX_BINDING(Shader_get_renderQueue),
    ORVEX_BINDING(Shader_INTERNAL_CALL_SetGlobalColor),
    ORVEX_BINDING(Shader_SetGlobalFloat),
    ORVEX_BINDING(Shader_SetGlobalTexture),
    ORVEX_BINDING(Shader_INTERNAL_CALL_SetGlobalMatrix),
    ORVEX_BINDING(Shader_SetGlobalTexGenMode),
    ORVEX_BINDING(Shader_SetGlobalTextureMatrixName),
    ORVEX_BINDING(Shader_PropertyToID),
    ORVEX_BINDING(Shader_WarmupAllShaders),
};

}  // namespace

// Lets code outside this unit read a script's block without knowing ScriptPropertyBlock, which is
// private to it. The count is not raised, so the pointer is good for as long as the wrapper keeps
// its block. A wrapper with no native block gives null.
const MaterialPropertyBlock* ScriptingPropertyBlock(MonoObject* block) {
    const ScriptPropertyBlock* native = static_cast<const ScriptPropertyBlock*>(ScriptingWrapperPointer(block));
    return native != nullptr ? &native->properties : nullptr;
}

// Registers the two tables above as one run, which the joined unit below names first among its
// parts.
ORVEX_BINDING_UNIT(GraphicsMeshAndMaterialBindings, "Graphics", kNames, kFunctions)

ORVEX_JOINED_BINDING_UNIT(GraphicsBindings, "Graphics", GraphicsMeshAndMaterialBindings, GraphicsTextureBindings,
                          GraphicsDrawingBindings, GraphicsSettingsBindings, GraphicsComponentBindings,
                          GraphicsLegacyParticleBindings, GraphicsGUIElementBindings)
