#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <string>
#include <vector>

// Keeps the names of tags and layers: the built-in ones plus the project's own, which it
// stores in the global managers file. The names are held process-wide.
class TagManager : public GlobalGameManager {
public:
    TagManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 78; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Empties every map and name, then enters the built-in tags and layers.
    static void RegisterDefaultTagsAndLayers();
    // An existing entry is never overwritten; duplicates are logged.
    static void RegisterTag(int tag, const std::string& name);
    static void RegisterLayer(int layer, const std::string& name);

    enum { kLayerCount = 32, kFirstUserLayer = 8, kFirstUserTag = 20000, kLastUserTag = 30000 };
    static const int kTagsMetaFlags = 2048;
    static const int kBuiltinLayerMetaFlags = 16;

private:
    static std::vector<std::string> UserTagsToStore();
    static std::vector<std::string> LayerNames();
    static void RestoreStored(const std::vector<std::string>& tags, const std::vector<std::string>& layers);
    static const char* LayerFieldName(int layer);
};

// The name of a tag id; empty for an id without a tag.
std::string TagToString(int tag);
// The tag id of a name, or -1.
int StringToTag(const std::string& name);
// The name of a layer; a layer outside 0 to 31 is reported and answers empty.
std::string LayerToString(int layer);
// The layer of a name, or -1.
int StringToLayer(const std::string& name);
// Null until the manager is loaded.
TagManager* GetTagManager();

template <class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer) {
    GlobalGameManager::Transfer(transfer);
    std::vector<std::string> tags;
    std::vector<std::string> layers(kLayerCount);
    if (!transfer.IsReading()) {
        tags = UserTagsToStore();
        layers = LayerNames();
    }
    transfer.Transfer(tags, "tags", kTagsMetaFlags);
    for (int layer = 0; layer < kLayerCount; ++layer) {
        transfer.Transfer(layers[layer], LayerFieldName(layer), layer < kFirstUserLayer ? kBuiltinLayerMetaFlags : 0);
    }
    if (transfer.IsReading()) {
        RestoreStored(tags, layers);
    }
}
