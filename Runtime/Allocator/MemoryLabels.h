#pragma once

// What a block of memory is for. Every allocation of the engine names one; the memory
// manager serves each label from one of its allocators.
#define ORVEX_MEMORY_LABELS(LABEL)                                                                    \
    LABEL(Default) LABEL(Permanent) LABEL(NewDelete) LABEL(MallocFree) LABEL(PVS)                     \
    LABEL(DynamicGeometry) LABEL(VertexData) LABEL(ImmediateGeometry) LABEL(Geometry)                 \
    LABEL(BatchedGeometry) LABEL(Particles) LABEL(Texture) LABEL(TextureCache) LABEL(Animation)       \
    LABEL(Audio) LABEL(AudioData) LABEL(AudioProcessing) LABEL(Font) LABEL(Physics)                   \
    LABEL(Serialization) LABEL(IO) LABEL(IO2) LABEL(ThreadStack) LABEL(TextAsset)                     \
    LABEL(GarbageCollector) LABEL(GLib) LABEL(GLibImage) LABEL(Mono) LABEL(MonoCode)                  \
    LABEL(BaseObject) LABEL(Resource) LABEL(Renderer) LABEL(Transform) LABEL(File)                    \
    LABEL(TempOverflow) LABEL(Network) LABEL(WebCam) LABEL(Profiler) LABEL(MemoryProfiler)            \
    LABEL(MemoryProfilerString) LABEL(Skinning) LABEL(Terrain) LABEL(Shadow) LABEL(STL)               \
    LABEL(DynamicArray) LABEL(UTF16String) LABEL(Utility) LABEL(PoolAlloc) LABEL(Navigation)          \
    LABEL(AssetServerCache) LABEL(TypeTree) LABEL(ScriptManager) LABEL(EditorGui)                     \
    LABEL(EditorUtility) LABEL(VersionControl) LABEL(UndoBuffer) LABEL(AssetDatabase)                 \
    LABEL(WiiDefault1) LABEL(WiiDefault2) LABEL(WiiRVLAux1) LABEL(WiiRVLAux2)                         \
    LABEL(WiiRenderTexture) LABEL(WiiStrapReminder) LABEL(WiiHBM) LABEL(WiiMovie) LABEL(WiiInput)     \
    LABEL(WiiNand) LABEL(WiiVI) LABEL(WiiSkinning) LABEL(WiiPThreads) LABEL(PS3VideoMemory)           \
    LABEL(PS3RingBuffers) LABEL(PS3RSXBuffers)

// 0 to 72 the ordinary labels, 73 the separator, 74 to 146 the temporary variants: the
// temporary variant of label n is n + 74.
enum MemoryLabel : int {
#define ORVEX_ORDINARY_LABEL(name) kMem##name,
    ORVEX_MEMORY_LABELS(ORVEX_ORDINARY_LABEL)
#undef ORVEX_ORDINARY_LABEL
    kMemLabelSeparator,
#define ORVEX_TEMP_LABEL(name) kMem##name##Temp,
    ORVEX_MEMORY_LABELS(ORVEX_TEMP_LABEL)
#undef ORVEX_TEMP_LABEL
    kMemLabelCount
};

static_assert(kMemLabelSeparator == 73, "the separator follows the 73 ordinary labels");
static_assert(kMemLabelCount == 147, "147 labels");

inline bool IsTempLabel(MemoryLabel label) { return label > kMemLabelSeparator && label < kMemLabelCount; }

// The label's name; "Custom" for any value outside the table.
const char* GetMemoryLabelName(MemoryLabel label);
