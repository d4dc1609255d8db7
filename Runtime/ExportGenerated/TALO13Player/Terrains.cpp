/*
 * Connects managed terrain classes to the engine: a call resolves its wrapper to a native object,
 * checks or converts the arguments and forwards to one of the terrain databases, a renderer or a
 * component. Engine objects are found by class and raise when they are gone, whereas a renderer is
 * a plain native object owned through the pointer in the first field of its wrapper, made by a
 * constructor binding and freed by Dispose or Cleanup. Samples and tree instances cross as raw
 * blocks, prototypes record by record. A script's rectangle array has its dimensions checked
 * before its address is handed on, because the engine gets only a pointer and sizes.
 */
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/Terrain/WindZone.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

// The terrain asset, its three renderers (pointer wrappers the managed terrain component
// owns), and the wind zone, tree and terrain collider components.

namespace {

const char kHeightsOutOfBounds[] = "Trying to access out-of-bounds terrain height information.";

// The managed records as they lie after the object header; the classes are sequential.
struct ManagedSplatPrototype {
    // Field order and types have to follow the managed class, since ManagedRecord lays this struct
    // straight over the object. With 8-byte pointers tileSize starts 8 bytes in and tileOffset 16.
    MonoObject* texture;
    Vector2f tileSize;
    Vector2f tileOffset;
};
struct ManagedTreePrototype {
    // A managed reference, so it is written through StoreReference; bendFactor is a plain value
    // and is assigned directly.
    MonoObject* prefab;
    float bendFactor;
};
struct ManagedDetailPrototype {
    // The two references come first and are followed by plain values. Inserting a field in the
    // middle would shift the ones after it and make both directions of the copy read the wrong
    // bytes.
    MonoObject* prototype;
    MonoObject* prototypeTexture;
    ColorRGBAFloat healthyColor;
    ColorRGBAFloat dryColor;
    float minWidth, maxWidth, minHeight, maxHeight, noiseSpread, bendFactor;
    int renderMode;
    // An int on both sides of the copy, not a bool, so it takes a full four bytes in the record.
    int usePrototypeMesh;
};
// Nine words of four bytes make 36. Tree arrays are copied as one block in both directions, so a
// field added on one side only would shift every tree after the first; this stops the build if the
// engine's size changes.
static_assert(sizeof(TreeInstance) == 36, "the managed TreeInstance is a copy of the engine's nine words");

template <class Record>
Record& ManagedRecord(MonoObject* object) {
    // Fields start right after the object header, which is two pointers in Mono: 16 bytes with
    // 8-byte pointers. Nothing tests the class here, so the caller has to pick the Record that
    // belongs to the object.
    return *reinterpret_cast<Record*>(reinterpret_cast<char*>(object) + sizeof(MonoObject));
}

// The managed classes needed to create prototype and tree instance arrays come from this one set
// held by the manager.
const CommonScriptingClasses& Common() { return GetMonoManager().GetCommonClasses(); }

template <class T>
MonoObject* WrapperOf(PPtr<T> reference) {
    // The reference is resolved at the time of the read, so the script gets the object as it
    // stands now and not one remembered from when the reference was set.
    return GetScriptingObject(reference.Resolve());
}

template <class T>
InstanceID ReferenceOf(MonoObject* wrapper) {
    // The lookup includes the class test, so a wrapper of another class counts as no object, just
    // like a null or destroyed one.
    T* object = ScriptingObjectToNative<T>(wrapper);
    // Instance ID 0 is the empty reference. A prototype whose texture is null is therefore stored
    // without one, and no exception is raised.
    return object != nullptr ? object->GetInstanceID() : 0;
}

void StoreReference(MonoObject* owner, MonoObject** field, MonoObject* value) {
    // A plain assignment would hide the new reference from a generational collector, which could
    // then miss a young object held only by this field. The barrier takes the owner as well as the
    // field address.
    mono_gc_wbarrier_set_field(owner, field, value);
}

// A class-record array: one new managed object per engine record.
template <class Native, class Fill>
MonoArray* RecordsToManaged(const std::vector<Native>& records, MonoClass* klass, Fill fill) {
    // The same class serves as the element type of the array and as the type of each object put in
    // it. An empty record list gives an array of length 0, not null.
    MonoArray* array = NewManagedArray(klass, static_cast<int>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        // mono_object_new allocates zeroed memory and runs no managed constructor. A field that
        // fill leaves out would read as zero and not as the default of the managed class, so fill
        // has to write them all.
        MonoObject* element = mono_object_new(mono_domain_get(), klass);
        fill(element, records[i]);
        // The element is stored once it is filled; mono_array_setref does the write barrier for
        // the array slot.
        mono_array_setref(array, i, element);
    }
    return array;
}

// Each element into a new engine record that starts from the engine's defaults; a null array
// or element raises before anything changes.
template <class Native, class Read>
std::vector<Native> RecordsFromManaged(MonoArray* array, Read read) {
    // Tested before the length is read, because a null array has no length to ask for.
    RaiseIfNullArgument(array);
    const int count = ManagedArrayLength(array);
    std::vector<Native> records(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        MonoObject* element = mono_array_get(array, MonoObject*, i);
        // The element is tested before read looks behind its header. The records gathered so far
        // are only in the local vector, so the database still holds its old list when element 3 of
        // 5 turns out to be null.
        RaiseIfNullArgument(element);
        read(element, records[static_cast<size_t>(i)]);
    }
    return records;
}

// A managed rectangle array must have exactly the rectangle's dimensions (and layers).
void RaiseUnlessDimensions(MonoArray* array, int rows, int columns, int layers, const char* what) {
    RaiseIfNullArgument(array);
    // A negative layer count asks for two dimensions; 0 or more asks for three. A layer count of 0
    // is still a real third dimension of length 0.
    const bool threeDimensional = layers >= 0;
    const int rank = mono_class_get_rank(mono_object_get_class(reinterpret_cast<MonoObject*>(array)));
    // The rank is compared first and && stops there, so the length of a dimension the array does
    // not have is never asked for. With rows 4, columns 8 and layers -1 a [4,8] array matches,
    // while [8,4] and [4,8,1] do not.
    const bool matches = rank == (threeDimensional ? 3 : 2) && ManagedArrayDimensionLength(array, 0) == rows &&
                         ManagedArrayDimensionLength(array, 1) == columns &&
                         (!threeDimensional || ManagedArrayDimensionLength(array, 2) == layers);
    // The sizes have to be equal, not merely large enough: the engine steps through the block by
    // the rectangle's width, so a wider array would be read with its rows displaced.
    if (!matches) {
        RaiseOrvexException("The %s array does not have the dimensions of the rectangle.", what);
    }
}

bool RectangleInside(int x, int y, int width, int height, int totalWidth, int totalHeight) {
    // Comparing x with totalWidth - width avoids the sum x + width, which could overflow for large
    // script values. In a map 513 wide, a width of 10 fits at x 503 (503 <= 503) and not at 504.
    // An empty rectangle passes even at x 513, right on the edge.
    return x >= 0 && y >= 0 && width >= 0 && height >= 0 && x <= totalWidth - width && y <= totalHeight - height;
}

// ---- TerrainData ------------------------------------------------------------------------

TerrainData& DataSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<TerrainData>(self); }
// These four helpers raise for a null or destroyed TerrainData, then return a reference to a part
// of it. The reference is fetched anew in each call and is good only as long as the data lives, so
// it must not be kept.
Heightmap& HeightmapOf(MonoObject* self) { return DataSelf(self).GetHeightmap(); }
DetailDatabase& DetailsOf(MonoObject* self) { return DataSelf(self).GetDetailDatabase(); }
TreeDatabase& TreesOf(MonoObject* self) { return DataSelf(self).GetTreeDatabase(); }
SplatDatabase& SplatsOf(MonoObject* self) { return DataSelf(self).GetSplatDatabase(); }

// Runs as the constructor of the managed class: self exists already but has no native object until
// the attach below.
void TerrainData_CUSTOM_ctor(MonoObject* self) {
    // Raw memory for exactly one object, booked under the terrain label; the placement new on the
    // next line constructs in it without allocating again.
    void* memory = NewWithLabel(sizeof(TerrainData), kMemTerrain, __FILE__, __LINE__);
    TerrainData* data = new (memory) TerrainData(kMemTerrain, kCreateObjectDefault);
    Object::AllocateRuntimeInstanceId(data);
    data->Reset();
    // Defaults come from Reset, then the heightmap is set to resolution 0, so new terrain data
    // starts from that resolution until the script sets another.
    data->GetHeightmap().SetResolution(0);
    AttachScriptingObject(self, data);
    // Waking comes last, when the object has its instance ID, its defaults and its wrapper.
    data->WakeAfterLoad(4);
}

// A user that does not resolve becomes a null pointer and is passed on; only the terrain data
// itself has to exist in the three calls below.
GameObject* UserOf(MonoObject* user) { return ScriptingObjectToNative<GameObject>(user); }
MonoBoolean TerrainData_HasUser(MonoObject* self, MonoObject* user) { return DataSelf(self).HasUser(UserOf(user)); }
void TerrainData_AddUser(MonoObject* self, MonoObject* user) { DataSelf(self).AddUser(UserOf(user)); }
void TerrainData_RemoveUser(MonoObject* self, MonoObject* user) { DataSelf(self).RemoveUser(UserOf(user)); }

// Also bound as get_heightmapResolution, so the width is what a script reads back after setting
// the resolution.
int TerrainData_get_heightmapWidth(MonoObject* self) { return HeightmapOf(self).GetWidth(); }
int TerrainData_get_heightmapHeight(MonoObject* self) { return HeightmapOf(self).GetHeight(); }
void TerrainData_set_heightmapResolution(MonoObject* self, int value) { HeightmapOf(self).SetResolution(value); }
Vector3f TerrainData_get_heightmapScale(MonoObject* self) { return HeightmapOf(self).GetScale(); }
// The size crosses by address: the getter fills the caller's vector and the setter reads from it.
// The wind tint below is passed in the same manner.
void TerrainData_INTERNAL_get_size(MonoObject* self, Vector3f* value) { *value = HeightmapOf(self).GetSize(); }
void TerrainData_INTERNAL_set_size(MonoObject* self, Vector3f* value) { HeightmapOf(self).SetSize(*value); }
// Takes whole sample indices, where the interpolated height, steepness and normal take fractional
// coordinates.
float TerrainData_GetHeight(MonoObject* self, int x, int y) { return HeightmapOf(self).GetHeight(x, y); }
float TerrainData_GetInterpolatedHeight(MonoObject* self, float x, float y) {
    return HeightmapOf(self).GetInterpolatedHeight(x, y);
}
float TerrainData_GetSteepness(MonoObject* self, float x, float y) { return HeightmapOf(self).GetSteepness(x, y); }
Vector3f TerrainData_GetInterpolatedNormal(MonoObject* self, float x, float y) {
    return HeightmapOf(self).GetInterpolatedNormal(x, y);
}
int TerrainData_GetAdjustedSize(MonoObject* self, int size) {
    // Called only for its exception. The computation is static and needs no terrain data, but a
    // null or destroyed self still raises as it does in the other methods.
    DataSelf(self);
    return Heightmap::GetAdjustedSize(size);
}

void RaiseUnlessInsideHeightmap(const Heightmap& heightmap, int x, int y, int width, int height) {
    // An empty rectangle inside or on the edge of the map is accepted, so the callers have to deal
    // with width or height 0 themselves.
    if (!RectangleInside(x, y, width, height, heightmap.GetWidth(), heightmap.GetHeight())) {
        // The text goes in as an argument and not as the format, so a percent sign in it would be
        // printed as it stands.
        RaiseOrvexException("%s", kHeightsOutOfBounds);
    }
}

// The bounds are tested before the array is created, so a bad rectangle allocates nothing and a
// negative size never gets to the array.
MonoArray* TerrainData_GetHeights(MonoObject* self, int xBase, int yBase, int width, int height) {
    const Heightmap& heightmap = HeightmapOf(self);
    RaiseUnlessInsideHeightmap(heightmap, xBase, yBase, width, height);
    // Height is the first dimension, so scripts index [y, x]. Mono lays such an array out row
    // after row: with width 8, element [2,3] is float 2 * 8 + 3 = 19 of the block.
    MonoArray* array = NewManagedArray2D(height, width, mono_get_single_class());
    // An empty array has no element 0 whose address could be taken, so it is returned as created.
    if (width > 0 && height > 0) {
        heightmap.GetHeights(xBase, yBase, width, height, mono_array_addr(array, float, 0));
    }
    return array;
}

// Shared by the direct and the delayed variant, which differ only in delayLod. The rectangle is
// tested first, then the array against it, and the heightmap is not touched until both have
// passed.
void SetHeights(MonoObject* self, int xBase, int yBase, int width, int height, MonoArray* heights, bool delayLod) {
    Heightmap& heightmap = HeightmapOf(self);
    RaiseUnlessInsideHeightmap(heightmap, xBase, yBase, width, height);
    RaiseUnlessDimensions(heights, height, width, -1, "height");
    // Null stands for an empty rectangle, which has no first element; the heightmap is still
    // called with the zero size.
    const float* values = width > 0 && height > 0 ? mono_array_addr(heights, float, 0) : nullptr;
    // A false result ends the call, and the trees are left as they are.
    if (!heightmap.SetHeights(xBase, yBase, width, height, values, delayLod)) return;
    // Trees stand on the heights just changed. The delayed variant skips this step, so many small
    // edits do not each pay for all trees; RecalculateTreePositions is bound as a call of its own
    // for afterwards.
    if (!delayLod) TreesOf(self).RecalculateTreePositions();
}
void TerrainData_Internal_SetHeights(MonoObject* self, int xBase, int yBase, int width, int height,
                                     MonoArray* heights) {
    SetHeights(self, xBase, yBase, width, height, heights, false);
}
// The level of detail work put off here is picked up by TerrainData_ComputeDelayedLod.
void TerrainData_Internal_SetHeightsDelayLOD(MonoObject* self, int xBase, int yBase, int width, int height,
                                             MonoArray* heights) {
    SetHeights(self, xBase, yBase, width, height, heights, true);
}

MonoArray* TerrainData_ComputeDelayedLod(MonoObject* self) {
    std::vector<int> patches;
    // The heightmap fills the list with integers, which go back to the script as a new int array
    // of the same length.
    HeightmapOf(self).ComputeDelayedLod(patches);
    return CreateScriptingArray(patches.data(), static_cast<int>(patches.size()), sizeof(int),
                                mono_get_int32_class());
}

// The waving grass settings belong to the detail database, so they are read and written there and
// not on the terrain data itself.
float TerrainData_get_wavingGrassStrength(MonoObject* self) { return DetailsOf(self).GetWavingGrassStrength(); }
void TerrainData_set_wavingGrassStrength(MonoObject* self, float value) { DetailsOf(self).SetWavingGrassStrength(value); }
float TerrainData_get_wavingGrassAmount(MonoObject* self) { return DetailsOf(self).GetWavingGrassAmount(); }
void TerrainData_set_wavingGrassAmount(MonoObject* self, float value) { DetailsOf(self).SetWavingGrassAmount(value); }
float TerrainData_get_wavingGrassSpeed(MonoObject* self) { return DetailsOf(self).GetWavingGrassSpeed(); }
void TerrainData_set_wavingGrassSpeed(MonoObject* self, float value) { DetailsOf(self).SetWavingGrassSpeed(value); }
void TerrainData_INTERNAL_get_wavingGrassTint(MonoObject* self, ColorRGBAFloat* value) {
    *value = DetailsOf(self).GetWavingGrassTint();
}
void TerrainData_INTERNAL_set_wavingGrassTint(MonoObject* self, ColorRGBAFloat* value) {
    DetailsOf(self).SetWavingGrassTint(*value);
}

// One number covers both directions: get_detailWidth and get_detailHeight are bound to this
// function as well.
int TerrainData_get_detailResolution(MonoObject* self) { return DetailsOf(self).GetResolution(); }
int TerrainData_get_detailResolutionPerPatch(MonoObject* self) { return DetailsOf(self).GetResolutionPerPatch(); }
void TerrainData_SetDetailResolution(MonoObject* self, int resolution, int resolutionPerPatch) {
    DetailsOf(self).SetDetailResolution(resolution, resolutionPerPatch);
}
void TerrainData_ResetDirtyDetails(MonoObject* self) { DetailsOf(self).ResetDirtyDetails(); }
void TerrainData_RefreshPrototypes(MonoObject* self) {
    // Detail and tree prototypes live in separate databases, and one call from the script
    // refreshes both, details first.
    DetailsOf(self).RefreshPrototypes();
    TreesOf(self).RefreshPrototypes();
}

// Builds new managed objects on each read. A script that changes a field of a returned prototype
// changes only its copy and has to assign the array back for the terrain to see it.
MonoArray* TerrainData_get_detailPrototypes(MonoObject* self) {
    return RecordsToManaged(DetailsOf(self).GetDetailPrototypes(), Common().detailPrototype,
                            [](MonoObject* element, const DetailPrototype& prototype) {
                                ManagedDetailPrototype& managed = ManagedRecord<ManagedDetailPrototype>(element);
                                // The two object references go through the write barrier; the
                                // colours, sizes and flags below are plain values and need none.
                                StoreReference(element, &managed.prototype, WrapperOf(prototype.prototype));
                                StoreReference(element, &managed.prototypeTexture,
                                               WrapperOf(prototype.prototypeTexture));
                                managed.healthyColor = prototype.healthyColor;
                                managed.dryColor = prototype.dryColor;
                                managed.minWidth = prototype.minWidth;
                                managed.maxWidth = prototype.maxWidth;
                                managed.minHeight = prototype.minHeight;
                                managed.maxHeight = prototype.maxHeight;
                                managed.noiseSpread = prototype.noiseSpread;
                                managed.bendFactor = prototype.bendFactor;
                                managed.renderMode = prototype.renderMode;
                                managed.usePrototypeMesh = prototype.usePrototypeMesh;
                            });
}
void TerrainData_set_detailPrototypes(MonoObject* self, MonoArray* value) {
    // Resolved before the array is read, so a destroyed terrain raises first, whatever the array
    // holds.
    DetailDatabase& details = DetailsOf(self);
    const std::vector<DetailPrototype> prototypes =
        RecordsFromManaged<DetailPrototype>(value, [](MonoObject* element, DetailPrototype& prototype) {
            const ManagedDetailPrototype& managed = ManagedRecord<ManagedDetailPrototype>(element);
            // Stored as an instance ID and not as a pointer, so the prototype does not hold on to
            // an address that dies with the object. A missing prefab or a wrong class gives the
            // empty reference.
            prototype.prototype = PPtr<GameObject>(ReferenceOf<GameObject>(managed.prototype));
            prototype.prototypeTexture = PPtr<Texture2D>(ReferenceOf<Texture2D>(managed.prototypeTexture));
            prototype.healthyColor = managed.healthyColor;
            prototype.dryColor = managed.dryColor;
            prototype.minWidth = managed.minWidth;
            prototype.maxWidth = managed.maxWidth;
            prototype.minHeight = managed.minHeight;
            prototype.maxHeight = managed.maxHeight;
            prototype.noiseSpread = managed.noiseSpread;
            prototype.bendFactor = managed.bendFactor;
            prototype.renderMode = managed.renderMode;
            prototype.usePrototypeMesh = managed.usePrototypeMesh;
        });
    // Reached only when the whole array was converted, so the database takes the complete new list
    // or keeps the old one.
    details.SetDetailPrototypes(prototypes);
}

MonoArray* TerrainData_GetSupportedLayers(MonoObject* self, int xBase, int yBase, int totalWidth, int totalHeight) {
    const DetailDatabase& details = DetailsOf(self);
    // The first pass has no buffer and only returns the number of layers, which sizes the managed
    // array. The second pass, with the same rectangle, writes into it.
    const int count = details.GetSupportedLayers(xBase, yBase, totalWidth, totalHeight, nullptr);
    MonoArray* array = NewManagedArray(mono_get_int32_class(), count);
    // With a count of 3 the second call writes three ints straight into the managed block. With 0
    // there is no element to point at and the pass is skipped.
    if (count > 0) details.GetSupportedLayers(xBase, yBase, totalWidth, totalHeight, mono_array_addr(array, int, 0));
    return array;
}

void RaiseIfNegativeSize(int width, int height) {
    // A zero size is let through, since it is a valid empty request; only a size below zero is
    // refused.
    if (width < 0 || height < 0) RaiseOrvexException("The detail rectangle has a negative size.");
}

MonoArray* TerrainData_GetDetailLayer(MonoObject* self, int xBase, int yBase, int width, int height, int layer) {
    const DetailDatabase& details = DetailsOf(self);
    // Tested before the array is made, because the same numbers become its dimensions.
    RaiseIfNegativeSize(width, height);
    MonoArray* array = NewManagedArray2D(height, width, mono_get_int32_class());
    // The database writes straight into the managed block, row after row as for the heights, but
    // with int elements.
    if (width > 0 && height > 0) details.GetLayer(xBase, yBase, width, height, layer, mono_array_addr(array, int, 0));
    return array;
}

void TerrainData_Internal_SetDetailLayer(MonoObject* self, int xBase, int yBase, int totalWidth, int totalHeight,
                                         int layer, MonoArray* details) {
    DetailDatabase& database = DetailsOf(self);
    RaiseIfNegativeSize(totalWidth, totalHeight);
    // The array has to be [totalHeight, totalWidth]. For a rectangle 16 wide and 8 high that is
    // [8,16].
    RaiseUnlessDimensions(details, totalHeight, totalWidth, -1, "detail");
    // Comes after the dimension check, so even for an empty rectangle a null or badly shaped array
    // raises.
    if (totalWidth == 0 || totalHeight == 0) return;
    database.SetLayer(xBase, yBase, totalWidth, totalHeight, layer, mono_array_addr(details, int, 0));
}

// The database does the removal; the other prototype lists are not involved.
void TerrainData_RemoveDetailPrototype(MonoObject* self, int index) { DetailsOf(self).RemoveDetailPrototype(index); }

MonoArray* TerrainData_get_treeInstances(MonoObject* self) {
    const std::vector<TreeInstance>& instances = TreesOf(self).GetInstances();
    // The engine's vector is handed over as one block with the element size, without an object per
    // tree as the prototypes need. Three trees are 3 * 36 = 108 bytes.
    return CreateScriptingArray(instances.data(), static_cast<int>(instances.size()), sizeof(TreeInstance),
                                Common().treeInstance);
}
void TerrainData_set_treeInstances(MonoObject* self, MonoArray* value) {
    TreeDatabase& trees = TreesOf(self);
    // Comes before the resize below, so a null array leaves the present trees in place.
    RaiseIfNullArgument(value);
    const int count = ManagedArrayLength(value);
    // This is the database's own list, not a copy: the resize and the block copy overwrite the
    // trees directly.
    std::vector<TreeInstance>& instances = trees.GetInstances();
    instances.resize(static_cast<size_t>(count));
    // With no trees both addresses may point at nothing, and memcpy must not be given such
    // pointers even for 0 bytes. The list is already empty after the resize.
    if (count > 0) {
        // The element size is given explicitly, so the managed address is computed with the same
        // 36 bytes as the length of the copy.
        std::memcpy(instances.data(), mono_array_addr_with_size(value, sizeof(TreeInstance), 0),
                    sizeof(TreeInstance) * static_cast<size_t>(count));
    }
    // Has to follow the copy: it is the call that tells the database about a list that was changed
    // behind its back. Without it the vector would change with no notice to the database.
    trees.SetTreeInstances();
}

MonoArray* TerrainData_get_treePrototypes(MonoObject* self) {
    return RecordsToManaged(TreesOf(self).GetTreePrototypes(), Common().treePrototype,
                            [](MonoObject* element, const TreePrototype& prototype) {
                                ManagedTreePrototype& managed = ManagedRecord<ManagedTreePrototype>(element);
                                // The prefab is resolved from its stored ID at this moment and
                                // written through the barrier.
                                StoreReference(element, &managed.prefab, WrapperOf(prototype.prefab));
                                managed.bendFactor = prototype.bendFactor;
                            });
}
void TerrainData_set_treePrototypes(MonoObject* self, MonoArray* value) {
    TreeDatabase& trees = TreesOf(self);
    const std::vector<TreePrototype> prototypes =
        RecordsFromManaged<TreePrototype>(value, [](MonoObject* element, TreePrototype& prototype) {
            const ManagedTreePrototype& managed = ManagedRecord<ManagedTreePrototype>(element);
            // A prefab that is null, destroyed or no GameObject is stored as reference 0; the
            // entry itself stays, so the positions of the other prototypes in the list do not
            // shift.
            prototype.prefab = PPtr<GameObject>(ReferenceOf<GameObject>(managed.prefab));
            prototype.bendFactor = managed.bendFactor;
        });
    // One call with the finished list, after the last element was read.
    trees.SetTreePrototypes(prototypes);
}

void TerrainData_RemoveTreePrototype(MonoObject* self, int index) { TreesOf(self).RemoveTreePrototype(index); }
void TerrainData_RecalculateTreePositions(MonoObject* self) { TreesOf(self).RecalculateTreePositions(); }
// The tree arrives by address and is handed over as a reference. It goes to the database; a
// renderer gets a single tree through TreeRenderer_InjectTree.
void TerrainData_AddTree(MonoObject* self, TreeInstance* tree) { TreesOf(self).AddTree(*tree); }
int TerrainData_INTERNAL_CALL_RemoveTrees(MonoObject* self, Vector3f* position, float radius, int prototypeIndex) {
    // Trees are searched in the ground plane: x and z form the 2D point and the height y is
    // dropped. A position of (10, 5, 20) searches around (10, 20).
    return TreesOf(self).RemoveTrees(Vector2f(position->x, position->z), radius, prototypeIndex);
}
// Looks at the list in place, which spares a script the copy that get_treeInstances makes just to
// test for emptiness.
MonoBoolean TerrainData_HasTreeInstances(MonoObject* self) { return !TreesOf(self).GetInstances().empty(); }

// The depth is the third dimension of the alphamap arrays and is a different number from the
// texture count, which limits GetAlphamapTexture.
int TerrainData_get_alphamapLayers(MonoObject* self) { return SplatsOf(self).GetDepth(); }
// Bound for get_alphamapWidth and get_alphamapHeight too, as the maps are square.
int TerrainData_get_alphamapResolution(MonoObject* self) { return SplatsOf(self).GetAlphamapResolution(); }
void TerrainData_set_alphamapResolution(MonoObject* self, int value) { SplatsOf(self).SetAlphamapResolution(value); }
int TerrainData_get_baseMapResolution(MonoObject* self) { return SplatsOf(self).GetBaseMapResolution(); }
void TerrainData_set_baseMapResolution(MonoObject* self, int value) { SplatsOf(self).SetBaseMapResolution(value); }

void RaiseUnlessInsideAlphamaps(const SplatDatabase& splats, int x, int y, int width, int height) {
    // The maps are square, so one resolution limits both directions. With a side of 512, a
    // rectangle 256 wide may start at x 256 at most.
    const int side = splats.GetAlphamapResolution();
    if (!RectangleInside(x, y, width, height, side, side)) {
        RaiseOrvexException("Trying to access out-of-bounds terrain alphamap information.");
    }
}

MonoArray* TerrainData_GetAlphamaps(MonoObject* self, int x, int y, int width, int height) {
    SplatDatabase& splats = SplatsOf(self);
    RaiseUnlessInsideAlphamaps(splats, x, y, width, height);
    // Indexed [y, x, layer], with the layers of one point side by side. With width 8 and 4 layers,
    // element [2,3,1] is float (2 * 8 + 3) * 4 + 1 = 77.
    MonoArray* array = NewManagedArray3D(height, width, splats.GetDepth(), mono_get_single_class());
    // Any zero dimension makes the whole array empty, including the depth of a terrain without
    // layers.
    if (width > 0 && height > 0 && splats.GetDepth() > 0) {
        splats.GetAlphamaps(x, y, width, height, mono_array_addr(array, float, 0));
    }
    return array;
}
void TerrainData_Internal_SetAlphamaps(MonoObject* self, int x, int y, int width, int height, MonoArray* map) {
    SplatDatabase& splats = SplatsOf(self);
    RaiseUnlessInsideAlphamaps(splats, x, y, width, height);
    // The third dimension has to equal the present layer count, so a script that changes the splat
    // prototypes has to size its array after that change.
    RaiseUnlessDimensions(map, height, width, splats.GetDepth(), "alphamap");
    // After the checks, so a wrong array raises even when there is nothing to write.
    if (width == 0 || height == 0 || splats.GetDepth() == 0) return;
    splats.SetAlphamaps(x, y, width, height, mono_array_addr(map, float, 0));
}

// Does its work only if the flag is set; SetBasemapDirty sets or clears that flag from the script.
void TerrainData_RecalculateBasemapIfDirty(MonoObject* self) { SplatsOf(self).RecalculateBasemapIfDirty(); }
void TerrainData_SetBasemapDirty(MonoObject* self, MonoBoolean dirty) { SplatsOf(self).SetBasemapDirty(ManagedBool(dirty)); }

MonoObject* TerrainData_GetAlphamapTexture(MonoObject* self, int index) {
    const SplatDatabase& splats = SplatsOf(self);
    // Valid indices run from 0 to the count less one. With 2 textures, index 2 raises and the
    // message shows both numbers.
    if (index < 0 || index >= splats.GetAlphamapCount()) {
        RaiseOrvexException("Trying to access an alphamap texture outside the list (%d of %d).", index,
                            splats.GetAlphamapCount());
    }
    return GetScriptingObject(splats.GetAlphaTexture(index));
}
int TerrainData_get_alphamapTextureCount(MonoObject* self) { return SplatsOf(self).GetAlphamapCount(); }

MonoArray* TerrainData_get_splatPrototypes(MonoObject* self) {
    return RecordsToManaged(SplatsOf(self).GetSplatPrototypes(), Common().splatPrototype,
                            [](MonoObject* element, const SplatPrototype& prototype) {
                                ManagedSplatPrototype& managed = ManagedRecord<ManagedSplatPrototype>(element);
                                // The texture is the only reference in this record; tile size and
                                // offset are copied as values.
                                StoreReference(element, &managed.texture, WrapperOf(prototype.texture));
                                managed.tileSize = prototype.tileSize;
                                managed.tileOffset = prototype.tileOffset;
                            });
}
void TerrainData_set_splatPrototypes(MonoObject* self, MonoArray* value) {
    SplatDatabase& splats = SplatsOf(self);
    const std::vector<SplatPrototype> prototypes =
        RecordsFromManaged<SplatPrototype>(value, [](MonoObject* element, SplatPrototype& prototype) {
            const ManagedSplatPrototype& managed = ManagedRecord<ManagedSplatPrototype>(element);
            // A texture of the wrong class or a destroyed one becomes the empty reference, so the
            // layer is kept without a texture.
            prototype.texture = PPtr<Texture2D>(ReferenceOf<Texture2D>(managed.texture));
            prototype.tileSize = managed.tileSize;
            prototype.tileOffset = managed.tileOffset;
        });
    splats.SetSplatPrototypes(prototypes);
}

// ---- Renderer wrappers ------------------------------------------------------------------

template <class Renderer>
Renderer*& RendererSlot(MonoObject* self) {
    // Only a null wrapper raises here. An empty slot is allowed, because the constructors have yet
    // to fill it and Dispose may find it already cleared.
    if (self == nullptr) RaiseNullExceptionObject(self);
    // Returned by reference, so an assignment writes the managed object's first field. The field
    // holds a native pointer and not a managed reference, so it needs no write barrier.
    return *reinterpret_cast<Renderer**>(reinterpret_cast<char*>(self) + sizeof(MonoObject));
}

// A wrapper whose renderer was disposed is a null object to the script.
template <class Renderer>
Renderer& RendererSelf(MonoObject* self) {
    // The stored pointer carries no type. The Renderer named by the binding has to be the one its
    // constructor put there; nothing tests it at run time.
    return *static_cast<Renderer*>(ScriptingWrapperPointerOrRaise(self));
}

PPtr<TerrainData> DataReference(MonoObject* terrainData) {
    // Takes the ID from the wrapper and leaves resolving to whoever uses the reference. Null
    // becomes ID 0, the empty reference.
    return PPtr<TerrainData>(terrainData != nullptr ? GetInstanceIDFromScriptingWrapper(terrainData) : 0);
}

// For calls that cannot go on without a camera. Where the camera is optional, the bindings use the
// plain lookup and pass a pointer that may be null.
Camera& RequiredCamera(MonoObject* camera) { return ScriptingObjectToNativeOrRaise<Camera>(camera); }

// TerrainRenderer

void TerrainRenderer_INTERNAL_CALL_TerrainRenderer(MonoObject* self, int instanceID, MonoObject* terrainData,
                                                   Vector3f* position, int lightmapIndex) {
    (void)instanceID;
    TerrainRenderer*& slot = RendererSlot<TerrainRenderer>(self);
    // The result is dropped; the call is there to raise for missing terrain data before a renderer
    // is created, so the slot stays as it was.
    ScriptingObjectToNativeOrRaise<TerrainData>(terrainData);
    // The renderer belongs to the wrapper from here on. It gets the terrain data as a reference by
    // ID and the position as a value read from the caller's vector.
    slot = new TerrainRenderer(DataReference(terrainData), *position, lightmapIndex);
}

void TerrainRenderer_Dispose(MonoObject* self) {
    TerrainRenderer*& slot = RendererSlot<TerrainRenderer>(self);
    // A second Dispose finds the slot empty and does nothing.
    if (slot == nullptr) return;
    // Cleanup runs while the renderer still exists, then the memory goes. Clearing the slot last
    // makes later calls through RendererSelf raise and not use a freed object.
    slot->Cleanup();
    delete slot;
    slot = nullptr;
}

void TerrainRenderer_ReloadPrecomputedError(MonoObject* self) { RendererSelf<TerrainRenderer>(self).ReloadPrecomputedError(); }
void TerrainRenderer_ReloadBounds(MonoObject* self) { RendererSelf<TerrainRenderer>(self).ReloadBounds(); }
void TerrainRenderer_ReloadAll(MonoObject* self) { RendererSelf<TerrainRenderer>(self).ReloadAll(); }
void TerrainRenderer_Internal_RenderStep1(MonoObject* self, MonoObject* camera, int maximumLodLevel, float pixelError,
                                          float basemapDistance, int ignored) {
    (void)ignored;
    // Self is resolved before the camera, so a disposed renderer raises first. The camera is
    // required: a null one raises before the step begins.
    TerrainRenderer& renderer = RendererSelf<TerrainRenderer>(self);
    renderer.RenderStep1(&RequiredCamera(camera), maximumLodLevel, pixelError, basemapDistance);
}
// Takes no camera, unlike the steps before and after it.
void TerrainRenderer_RenderStep2(MonoObject* self) { RendererSelf<TerrainRenderer>(self).RenderStep2(); }
void TerrainRenderer_RenderStep3(MonoObject* self, MonoObject* camera, int layer, MonoBoolean castShadows) {
    TerrainRenderer& renderer = RendererSelf<TerrainRenderer>(self);
    // The camera is optional in this step and reaches the renderer as a null pointer when it does
    // not resolve.
    renderer.RenderStep3(ScriptingObjectToNative<Camera>(camera), layer, ManagedBool(castShadows));
}
void TerrainRenderer_SetNeighbors(MonoObject* self, MonoObject* left, MonoObject* top, MonoObject* right,
                                  MonoObject* bottom) {
    TerrainRenderer& renderer = RendererSelf<TerrainRenderer>(self);
    // Order is left, top, right, bottom. The four arguments have the same type, so the compiler
    // would not notice a swap. Neighbours are read with the plain lookup, while self uses the one
    // that raises.
    renderer.SetNeighbors(static_cast<TerrainRenderer*>(ScriptingWrapperPointer(left)),
                          static_cast<TerrainRenderer*>(ScriptingWrapperPointer(top)),
                          static_cast<TerrainRenderer*>(ScriptingWrapperPointer(right)),
                          static_cast<TerrainRenderer*>(ScriptingWrapperPointer(bottom)));
}
MonoObject* TerrainRenderer_get_terrainData(MonoObject* self) {
    // The renderer holds a reference by ID, resolved on each read.
    return WrapperOf(RendererSelf<TerrainRenderer>(self).GetTerrainDataPtr());
}
void TerrainRenderer_set_terrainData(MonoObject* self, MonoObject* value) {
    // Null is accepted here and leaves the renderer with the empty reference, whereas the
    // constructor insists on terrain data that resolves.
    RendererSelf<TerrainRenderer>(self).SetTerrainData(DataReference(value));
}
int TerrainRenderer_get_lightmapIndex(MonoObject* self) { return RendererSelf<TerrainRenderer>(self).GetLightmapIndex(); }
void TerrainRenderer_set_lightmapIndex(MonoObject* self, int value) {
    RendererSelf<TerrainRenderer>(self).SetLightmapIndex(value);
}
// Terrain lightmaps are not sized per renderer here.
void TerrainRenderer_SetLightmapSize(MonoObject* self, int size) {
    (void)self;
    (void)size;
}

// DetailRenderer

void DetailRenderer_INTERNAL_CALL_DetailRenderer(MonoObject* self, MonoObject* terrainData, Vector3f* position,
                                                 int lightmapIndex) {
    DetailRenderer*& slot = RendererSlot<DetailRenderer>(self);
    // Unlike the terrain and tree renderers, this one is created without resolving the terrain
    // data first; it gets only the reference.
    slot = new DetailRenderer(DataReference(terrainData), *position, lightmapIndex);
}
void DetailRenderer_Dispose(MonoObject* self) {
    DetailRenderer*& slot = RendererSlot<DetailRenderer>(self);
    // Deleting a null pointer does nothing, so a repeated Dispose needs no test. There is no
    // separate Cleanup step for this renderer.
    delete slot;
    slot = nullptr;
}
void DetailRenderer_Render(MonoObject* self, MonoObject* camera, float viewDistance, int layer, float density) {
    DetailRenderer& renderer = RendererSelf<DetailRenderer>(self);
    // Only the renderer has to exist; a camera that does not resolve is passed as null.
    renderer.Render(ScriptingObjectToNative<Camera>(camera), viewDistance, layer, density);
}
int DetailRenderer_get_lightmapIndex(MonoObject* self) { return RendererSelf<DetailRenderer>(self).GetLightmapIndex(); }
void DetailRenderer_set_lightmapIndex(MonoObject* self, int value) {
    RendererSelf<DetailRenderer>(self).SetLightmapIndex(value);
}
void DetailRenderer_ReloadAllDetails(MonoObject* self) { RendererSelf<DetailRenderer>(self).ReloadAllDetails(); }
void DetailRenderer_ReloadDirtyDetails(MonoObject* self) { RendererSelf<DetailRenderer>(self).ReloadDirtyDetails(); }

// TreeRenderer

// The most lights of the record the tree renderer is handed.
constexpr int kMaximumTreeLights = 16;

// The managed argument record of TreeRenderer.Render.
struct ManagedTreeRenderArguments {
    // Matches the managed struct field by field, as the script passes its address and not its
    // values. The references here are only read, so no barrier is needed.
    MonoObject* camera;
    MonoArray* lights;
    float billboardStart;
    float treeDistance;
    float crossFadeLength;
    int maximumMeshTrees;
    int layer;
};

void TreeRenderer_INTERNAL_CALL_TreeRenderer(MonoObject* self, MonoObject* terrainData, Vector3f* position,
                                             int lightmapIndex) {
    TreeRenderer*& slot = RendererSlot<TreeRenderer>(self);
    // Has to resolve here: this renderer is handed the tree database itself and not a reference by
    // ID.
    TerrainData& data = ScriptingObjectToNativeOrRaise<TerrainData>(terrainData);
    // The heightmap size is read at this moment and passed along, as the renderer does not receive
    // the heightmap it comes from.
    slot = new TreeRenderer(data.GetTreeDatabase(), data.GetHeightmap().GetSize(), *position, lightmapIndex);
}
void TreeRenderer_ReloadTrees(MonoObject* self) { RendererSelf<TreeRenderer>(self).ReloadTrees(); }
void TreeRenderer_Render(MonoObject* self, ManagedTreeRenderArguments* arguments) {
    TreeRenderer& renderer = RendererSelf<TreeRenderer>(self);
    // Fetched before the lights, so a missing camera raises before any of them is looked up.
    Camera& camera = RequiredCamera(arguments->camera);
    // On the stack: the terrain calls this for every camera's render.
    Light* lights[kMaximumTreeLights];
    // A null array counts as 0 lights and the loop is never entered. With 20 lights the first 16
    // are taken and the other 4 are left out.
    const int count = std::min(ManagedArrayLengthOrZero(arguments->lights), kMaximumTreeLights);
    for (int i = 0; i < count; ++i) {
        // A null or destroyed light leaves a null entry in its place, so the count does not shrink
        // and the order is kept.
        lights[i] = ScriptingObjectToNative<Light>(mono_array_get(arguments->lights, MonoObject*, i));
    }
    // The count has to go along: entries of the local array beyond it were never written.
    renderer.Render(camera, lights, count, arguments->billboardStart, arguments->treeDistance,
                    arguments->crossFadeLength, arguments->maximumMeshTrees, arguments->layer);
}
void TreeRenderer_RenderShadowCasters(MonoObject* self, MonoObject* light, MonoObject* camera, float shadowDistance,
                                      int maximumMeshTrees, int layer) {
    TreeRenderer& renderer = RendererSelf<TreeRenderer>(self);
    // Kept in a local so the light is resolved before the camera; the order in which arguments of
    // a single call are evaluated is not fixed.
    Light& required = ScriptingObjectToNativeOrRaise<Light>(light);
    renderer.RenderShadowCasters(required, RequiredCamera(camera), shadowDistance, maximumMeshTrees, layer);
}
// The dispose call of this renderer under another name: clean up, free, clear the slot. A repeated
// call returns at the empty slot.
void TreeRenderer_Cleanup(MonoObject* self) {
    TreeRenderer*& slot = RendererSlot<TreeRenderer>(self);
    if (slot == nullptr) return;
    slot->Cleanup();
    delete slot;
    slot = nullptr;
}
// Gives one tree to this renderer without touching the database's list.
void TreeRenderer_InjectTree(MonoObject* self, TreeInstance* tree) { RendererSelf<TreeRenderer>(self).InjectTree(*tree); }
// The renderer rebuilds from its database, which the caller has already thinned out.
void TreeRenderer_INTERNAL_CALL_RemoveTrees(MonoObject* self, Vector3f* position, float radius, int prototypeIndex) {
    (void)position;
    (void)radius;
    (void)prototypeIndex;
    RendererSelf<TreeRenderer>(self).RemoveTrees();
}
void TreeRenderer_InvalidateImposters(MonoObject* self) { RendererSelf<TreeRenderer>(self).InvalidateImposters(); }
int TreeRenderer_get_lightmapIndex(MonoObject* self) { return RendererSelf<TreeRenderer>(self).GetLightmapIndex(); }
void TreeRenderer_set_lightmapIndex(MonoObject* self, int value) { RendererSelf<TreeRenderer>(self).SetLightmapIndex(value); }

// ---- WindZone, Tree, TerrainCollider ----------------------------------------------------

WindZone& ZoneSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<WindZone>(self); }
// Each wind zone call resolves self again, so a zone destroyed between two calls raises at the
// second. The mode crosses as a plain int.
int WindZone_get_mode(MonoObject* self) { return ZoneSelf(self).GetMode(); }
void WindZone_set_mode(MonoObject* self, int value) { ZoneSelf(self).SetMode(value); }
float WindZone_get_radius(MonoObject* self) { return ZoneSelf(self).GetRadius(); }
void WindZone_set_radius(MonoObject* self, float value) { ZoneSelf(self).SetRadius(value); }
float WindZone_get_windMain(MonoObject* self) { return ZoneSelf(self).GetWindMain(); }
void WindZone_set_windMain(MonoObject* self, float value) { ZoneSelf(self).SetWindMain(value); }
float WindZone_get_windTurbulence(MonoObject* self) { return ZoneSelf(self).GetWindTurbulence(); }
void WindZone_set_windTurbulence(MonoObject* self, float value) { ZoneSelf(self).SetWindTurbulence(value); }
float WindZone_get_windPulseMagnitude(MonoObject* self) { return ZoneSelf(self).GetWindPulseMagnitude(); }
void WindZone_set_windPulseMagnitude(MonoObject* self, float value) { ZoneSelf(self).SetWindPulseMagnitude(value); }
float WindZone_get_windPulseFrequency(MonoObject* self) { return ZoneSelf(self).GetWindPulseFrequency(); }
void WindZone_set_windPulseFrequency(MonoObject* self, float value) { ZoneSelf(self).SetWindPulseFrequency(value); }

MonoObject* Tree_get_data(MonoObject* self) {
    // Self has to be a live Tree; the wrapper of its data is looked up on each read.
    return GetScriptingObject(ScriptingObjectToNativeOrRaise<Tree>(self).GetTreeData());
}
void Tree_set_data(MonoObject* self, MonoObject* value) {
    ScriptingObjectToNativeOrRaise<Tree>(self).SetTreeData(ScriptingObjectToNative(value));
}

MonoObject* TerrainCollider_get_terrainData(MonoObject* self) {
    return GetScriptingObject(ScriptingObjectToNativeOrRaise<TerrainCollider>(self).GetTerrainData());
}
void TerrainCollider_set_terrainData(MonoObject* self, MonoObject* value) {
    TerrainCollider& collider = ScriptingObjectToNativeOrRaise<TerrainCollider>(self);
    // Goes through ReferenceOf, so null, destroyed or wrongly typed terrain data detaches the
    // collider's data and raises nothing; only the collider itself has to exist.
    collider.SetTerrainData(PPtr<TerrainData>(ReferenceOf<TerrainData>(value)));
}

// Names are matched with kFunctions by position, so an entry added, moved or removed here needs
// the same change there. The final null has no counterpart.
const char* const kNames[] = {
    "OrvexEngine.TerrainRenderer::INTERNAL_CALL_TerrainRenderer",
    "OrvexEngine.TerrainRenderer::Dispose",
    "OrvexEngine.TerrainRenderer::ReloadPrecomputedError",
    "OrvexEngine.TerrainRenderer::ReloadBounds",
    "OrvexEngine.TerrainRenderer::ReloadAll",
    "OrvexEngine.TerrainRenderer::Internal_RenderStep1",
    "OrvexEngine.TerrainRenderer::RenderStep2",
    "OrvexEngine.TerrainRenderer::RenderStep3",
    "OrvexEngine.TerrainRenderer::SetNeighbors",
    "OrvexEngine.TerrainRenderer::get_terrainData",
    "OrvexEngine.TerrainRenderer::set_terrainData",
    "OrvexEngine.TerrainRenderer::get_lightmapIndex",
    "OrvexEngine.TerrainRenderer::set_lightmapIndex",
    "OrvexEngine.TerrainRenderer::SetLightmapSize",
    "OrvexEngine.DetailRenderer::INTERNAL_CALL_DetailRenderer",
    "OrvexEngine.DetailRenderer::Dispose",
    "OrvexEngine.DetailRenderer::Render",
    "OrvexEngine.DetailRenderer::get_lightmapIndex",
    "OrvexEngine.DetailRenderer::set_lightmapIndex",
    "OrvexEngine.DetailRenderer::ReloadAllDetails",
    "OrvexEngine.DetailRenderer::ReloadDirtyDetails",
    "OrvexEngine.TerrainData::.ctor",
    "OrvexEngine.TerrainData::HasUser",
    "OrvexEngine.TerrainData::AddUser",
    "OrvexEngine.TerrainData::RemoveUser",
    "OrvexEngine.TerrainData::get_heightmapWidth",
    "OrvexEngine.TerrainData::get_heightmapHeight",
    "OrvexEngine.TerrainData::get_heightmapResolution",
    "OrvexEngine.TerrainData::set_heightmapResolution",
    "OrvexEngine.TerrainData::get_heightmapScale",
    "OrvexEngine.TerrainData::INTERNAL_get_size",
    "OrvexEngine.TerrainData::INTERNAL_set_size",
    "OrvexEngine.TerrainData::GetHeight",
    "OrvexEngine.TerrainData::GetInterpolatedHeight",
    "OrvexEngine.TerrainData::GetHeights",
    "OrvexEngine.TerrainData::Internal_SetHeights",
    "OrvexEngine.TerrainData::Internal_SetHeightsDelayLOD",
    "OrvexEngine.TerrainData::ComputeDelayedLod",
    "OrvexEngine.TerrainData::GetSteepness",
    "OrvexEngine.TerrainData::GetInterpolatedNormal",
    "OrvexEngine.TerrainData::GetAdjustedSize",
    "OrvexEngine.TerrainData::get_wavingGrassStrength",
    "OrvexEngine.TerrainData::set_wavingGrassStrength",
    "OrvexEngine.TerrainData::get_wavingGrassAmount",
    "OrvexEngine.TerrainData::set_wavingGrassAmount",
    "OrvexEngine.TerrainData::get_wavingGrassSpeed",
    "OrvexEngine.TerrainData::set_wavingGrassSpeed",
    "OrvexEngine.TerrainData::INTERNAL_get_wavingGrassTint",
    "OrvexEngine.TerrainData::INTERNAL_set_wavingGrassTint",
    "OrvexEngine.TerrainData::get_detailWidth",
    "OrvexEngine.TerrainData::get_detailHeight",
    "OrvexEngine.TerrainData::SetDetailResolution",
    "OrvexEngine.TerrainData::get_detailResolution",
    "OrvexEngine.TerrainData::get_detailResolutionPerPatch",
    "OrvexEngine.TerrainData::ResetDirtyDetails",
    "OrvexEngine.TerrainData::RefreshPrototypes",
    "OrvexEngine.TerrainData::get_detailPrototypes",
    "OrvexEngine.TerrainData::set_detailPrototypes",
    "OrvexEngine.TerrainData::GetSupportedLayers",
    "OrvexEngine.TerrainData::GetDetailLayer",
    "OrvexEngine.TerrainData::Internal_SetDetailLayer",
    "OrvexEngine.TerrainData::get_treeInstances",
    "OrvexEngine.TerrainData::set_treeInstances",
    "OrvexEngine.TerrainData::get_treePrototypes",
    "OrvexEngine.TerrainData::set_treePrototypes",
    "OrvexEngine.TerrainData::RemoveTreePrototype",
    "OrvexEngine.TerrainData::RecalculateTreePositions",
    "OrvexEngine.TerrainData::RemoveDetailPrototype",
    "OrvexEngine.TerrainData::get_alphamapLayers",
    "OrvexEngine.TerrainData::GetAlphamaps",
    "OrvexEngine.TerrainData::get_alphamapResolution",
    "OrvexEngine.TerrainData::set_alphamapResolution",
    "OrvexEngine.TerrainData::get_alphamapWidth",
    "OrvexEngine.TerrainData::get_alphamapHeight",
    "OrvexEngine.TerrainData::get_baseMapResolution",
    "OrvexEngine.TerrainData::set_baseMapResolution",
    "OrvexEngine.TerrainData::Internal_SetAlphamaps",
    "OrvexEngine.TerrainData::RecalculateBasemapIfDirty",
    "OrvexEngine.TerrainData::SetBasemapDirty",
    "OrvexEngine.TerrainData::GetAlphamapTexture",
    "OrvexEngine.TerrainData::get_alphamapTextureCount",
    "OrvexEngine.TerrainData::get_splatPrototypes",
    "OrvexEngine.TerrainData::set_splatPrototypes",
    "OrvexEngine.TerrainData::HasTreeInstances",
    "OrvexEngine.TerrainData::AddTree",
    "OrvexEngine.TerrainData::INTERNAL_CALL_RemoveTrees",
    "OrvexEngine.TreeRenderer::INTERNAL_CALL_TreeRenderer",
    "OrvexEngine.TreeRenderer::ReloadTrees",
    "OrvexEngine.TreeRenderer::Render",
    "OrvexEngine.TreeRenderer::RenderShadowCasters",
    "OrvexEngine.TreeRenderer::Cleanup",
    "OrvexEngine.TreeRenderer::InjectTree",
    "OrvexEngine.TreeRenderer::INTERNAL_CALL_RemoveTrees",
    "OrvexEngine.TreeRenderer::InvalidateImposters",
    "OrvexEngine.TreeRenderer::get_lightmapIndex",
    "OrvexEngine.TreeRenderer::set_lightmapIndex",
    "OrvexEngine.WindZone::get_mode",
    "OrvexEngine.WindZone::set_mode",
    "OrvexEngine.WindZone::get_radius",
    "OrvexEngine.WindZone::set_radius",
    "OrvexEngine.WindZone::get_windMain",
    "OrvexEngine.WindZone::set_windMain",
    "OrvexEngine.WindZone::get_windTurbulence",
    "OrvexEngine.WindZone::set_windTurbulence",
    "OrvexEngine.WindZone::get_windPulseMagnitude",
    "OrvexEngine.WindZone::set_windPulseMagnitude",
    "OrvexEngine.WindZone::get_windPulseFrequency",
    "OrvexEngine.WindZone::set_windPulseFrequency",
    "OrvexEngine.Tree::get_data",
    "OrvexEngine.Tree::set_data",
    "OrvexEngine.TerrainCollider::get_terrainData",
    "OrvexEngine.TerrainCollider::set_terrainData",
    nullptr,
};

// Some functions appear more than once because several names share a value: the heightmap width
// also answers for its resolution, and one resolution answers for width and height of the detail
// map and of the alphamaps. Such repeats have to stay, or the later entries would slide to the
// wrong names.
const void* const kFunctions[] = {
    ORVEX_BINDING(TerrainRenderer_INTERNAL_CALL_TerrainRenderer),
    ORVEX_BINDING(TerrainRenderer_Dispose),
    ORVEX_BINDING(TerrainRenderer_ReloadPrecomputedError),
    ORVEX_BINDING(TerrainRenderer_ReloadBounds),
    ORVEX_BINDING(TerrainRenderer_ReloadAll),
    ORVEX_BINDING(TerrainRenderer_Internal_RenderStep1),
    ORVEX_BINDING(TerrainRenderer_RenderStep2),
    ORVEX_BINDING(TerrainRenderer_RenderStep3),
    ORVEX_BINDING(TerrainRenderer_SetNeighbors),
    ORVEX_BINDING(TerrainRenderer_get_terrainData),
    ORVEX_BINDING(TerrainRenderer_set_terrainData),
    ORVEX_BINDING(TerrainRenderer_get_lightmapIndex),
    ORVEX_BINDING(TerrainRenderer_set_lightmapIndex),
    ORVEX_BINDING(TerrainRenderer_SetLightmapSize),
    ORVEX_BINDING(DetailRenderer_INTERNAL_CALL_DetailRenderer),
    ORVEX_BINDING(DetailRenderer_Dispose),
    ORVEX_BINDING(DetailRenderer_Render),
    ORVEX_BINDING(DetailRenderer_get_lightmapIndex),
    ORVEX_BINDING(DetailRenderer_set_lightmapIndex),
    ORVEX_BINDING(DetailRenderer_ReloadAllDetails),
    ORVEX_BINDING(DetailRenderer_ReloadDirtyDetails),
    ORVEX_BINDING(TerrainData_CUSTOM_ctor),
    ORVEX_BINDING(TerrainData_HasUser),
    ORVEX_BINDING(TerrainData_AddUser),
    ORVEX_BINDING(TerrainData_RemoveUser),
    ORVEX_BINDING(TerrainData_get_heightmapWidth),
    ORVEX_BINDING(TerrainData_get_heightmapHeight),
    ORVEX_BINDING(TerrainData_get_heightmapWidth),
    ORVEX_BINDING(TerrainData_set_heightmapResolution),
    ORVEX_BINDING(TerrainData_get_heightmapScale),
    ORVEX_BINDING(TerrainData_INTERNAL_get_size),
    ORVEX_BINDING(TerrainData_INTERNAL_set_size),
    ORVEX_BINDING(TerrainData_GetHeight),
    ORVEX_BINDING(TerrainData_GetInterpolatedHeight),
    ORVEX_BINDING(TerrainData_GetHeights),
    ORVEX_BINDING(TerrainData_Internal_SetHeights),
    ORVEX_BINDING(TerrainData_Internal_SetHeightsDelayLOD),
    ORVEX_BINDING(TerrainData_ComputeDelayedLod),
    ORVEX_BINDING(TerrainData_GetSteepness),
    ORVEX_BINDING(TerrainData_GetInterpolatedNormal),
    ORVEX_BINDING(TerrainData_GetAdjustedSize),
    ORVEX_BINDING(TerrainData_get_wavingGrassStrength),
    ORVEX_BINDING(TerrainData_set_wavingGrassStrength),
    ORVEX_BINDING(TerrainData_get_wavingGrassAmount),
    ORVEX_BINDING(TerrainData_set_wavingGrassAmount),
    ORVEX_BINDING(TerrainData_get_wavingGrassSpeed),
    ORVEX_BINDING(TerrainData_set_wavingGrassSpeed),
    ORVEX_BINDING(TerrainData_INTERNAL_get_wavingGrassTint),
    ORVEX_BINDING(TerrainData_INTERNAL_set_wavingGrassTint),
    ORVEX_BINDING(TerrainData_get_detailResolution),
    ORVEX_BINDING(TerrainData_get_detailResolution),
    ORVEX_BINDING(TerrainData_SetDetailResolution),
    ORVEX_BINDING(TerrainData_get_detailResolution),
    ORVEX_BINDING(TerrainData_get_detailResolutionPerPatch),
    ORVEX_BINDING(TerrainData_ResetDirtyDetails),
    ORVEX_BINDING(TerrainData_RefreshPrototypes),
    ORVEX_BINDING(TerrainData_get_detailPrototypes),
    ORVEX_BINDING(TerrainData_set_detailPrototypes),
    ORVEX_BINDING(TerrainData_GetSupportedLayers),
    ORVEX_BINDING(TerrainData_GetDetailLayer),
    ORVEX_BINDING(TerrainData_Internal_SetDetailLayer),
    ORVEX_BINDING(TerrainData_get_treeInstances),
    ORVEX_BINDING(TerrainData_set_treeInstances),
    ORVEX_BINDING(TerrainData_get_treePrototypes),
    ORVEX_BINDING(TerrainData_set_treePrototypes),
    ORVEX_BINDING(TerrainData_RemoveTreePrototype),
    ORVEX_BINDING(TerrainData_RecalculateTreePositions),
    ORVEX_BINDING(TerrainData_RemoveDetailPrototype),
    ORVEX_BINDING(TerrainData_get_alphamapLayers),
    ORVEX_BINDING(TerrainData_GetAlphamaps),
    ORVEX_BINDING(TerrainData_get_alphamapResolution),
    ORVEX_BINDING(TerrainData_set_alphamapResolution),
    ORVEX_BINDING(TerrainData_get_alphamapResolution),
    ORVEX_BINDING(TerrainData_get_alphamapResolution),
    ORVEX_BINDING(TerrainData_get_baseMapResolution),
    ORVEX_BINDING(TerrainData_set_baseMapResolution),
    ORVEX_BINDING(TerrainData_Internal_SetAlphamaps),
    ORVEX_BINDING(TerrainData_RecalculateBasemapIfDirty),
    ORVEX_BINDING(TerrainData_SetBasemapDirty),
    ORVEX_BINDING(TerrainData_GetAlphamapTexture),
    ORVEX_BINDING(TerrainData_get_alphamapTextureCount),
    ORVEX_BINDING(TerrainData_get_splatPrototypes),
    ORVEX_BINDING(TerrainData_set_splatPrototypes),
    ORVEX_BINDING(TerrainData_HasTreeInstances),
    ORVEX_BINDING(TerrainData_AddTree),
    ORVEX_BINDING(TerrainData_INTERNAL_CALL_RemoveTrees),
    ORVEX_BINDING(TreeRenderer_INTERNAL_CALL_TreeRenderer),
    ORVEX_BINDING(TreeRenderer_ReloadTrees),
    ORVEX_BINDING(TreeRenderer_Render),
    ORVEX_BINDING(TreeRenderer_RenderShadowCasters),
    ORVEX_BINDING(TreeRenderer_Cleanup),
    ORVEX_BINDING(TreeRenderer_InjectTree),
    ORVEX_BINDING(TreeRenderer_INTERNAL_CALL_RemoveTrees),
    ORVEX_BINDING(TreeRenderer_InvalidateImposters),
    ORVEX_BINDING(TreeRenderer_get_lightmapIndex),
    ORVEX_BINDING(TreeRenderer_set_lightmapIndex),
    ORVEX_BINDING(WindZone_get_mode),
    ORVEX_BINDING(WindZone_set_mode),
    ORVEX_BINDING(WindZone_get_radius),
    ORVEX_BINDING(WindZone_set_radius),
    ORVEX_BINDING(WindZone_get_windMain),
    ORVEX_BINDING(WindZone_set_windMain),
    ORVEX_BINDING(WindZone_get_windTurbulence),
    ORVEX_BINDING(WindZone_set_windTurbulence),
    ORVEX_BINDING(WindZone_get_windPulseMagnitude),
    ORVEX_BINDING(WindZone_set_windPulseMagnitude),
    ORVEX_BINDING(WindZone_get_windPulseFrequency),
    ORVEX_BINDING(WindZone_set_windPulseFrequency),
    ORVEX_BINDING(Tree_get_data),
    ORVEX_BINDING(Tree_set_data),
    ORVEX_BINDING(TerrainCollider_get_terrainData),
    ORVEX_BINDING(TerrainCollider_set_terrainData),
};

}  // namespace

// Hands over both tables as one unit under its own name.
ORVEX_BINDING_UNIT(TerrainsBindings, "Terrains", kNames, kFunctions)
