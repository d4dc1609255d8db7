/*
 * Maps tag numbers and layer indices to names and back, in one process-wide set of tables shared
 * by all callers. RegisterDefaultTagsAndLayers empties the tables and enters the built-in names.
 * RestoreStored does that first and then adds the user entries, while UserTagsToStore and
 * LayerNames give back lists in the form it takes. A name or number already in use is not
 * overwritten; the clash is logged.
 */
#include "Runtime/BaseClasses/Tags.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdio>
#include <map>

namespace {

struct TagAndLayerNames {
    std::map<std::string, int> tagByName;
    std::map<int, std::string> nameByTag;
    std::string layerNames[TagManager::kLayerCount];
    std::map<std::string, int> layerByName;
};

TagAndLayerNames& Names() {
    static TagAndLayerNames names;
    return names;
}

// Duplicate registrations name the tag manager as their context.
void LogDuplicate(const std::string& message) {
    // Registration also works before the manager is in its slot; the context id is then 0.
    Object* manager = GetGlobalManager(kTagManager);
    LogDebugMessage(message, 0, ORVEX_SOURCE_UNIT(), __LINE__, kLog, manager != nullptr ? manager->GetInstanceID() : 0);
}

}  // namespace

IMPLEMENT_OBJECT_SERIALIZE(TagManager)

void TagManager::RegisterClass() { RegisterClassOf<TagManager>(GlobalGameManager::GetClassIDStatic(), "TagManager", false); }

void TagManager::RegisterDefaultTagsAndLayers() {
    TagAndLayerNames& names = Names();
    names.tagByName.clear();
    names.nameByTag.clear();
    names.layerByName.clear();
    for (std::string& layer : names.layerNames) {
        layer.clear();
    }
    static const struct {
        int tag;
        const char* name;
    } kBuiltinTags[] = {{0, "Untagged"}, {1, "Respawn"}, {2, "Finish"},        {3, "EditorOnly"},
                        {5, "MainCamera"}, {7, "GameController"}, {6, "Player"}};
    for (const auto& builtin : kBuiltinTags) {
        RegisterTag(builtin.tag, builtin.name);
    }
    RegisterLayer(0, "Default");
    RegisterLayer(1, "TransparentFX");
    RegisterLayer(2, "Ignore Raycast");
    RegisterLayer(4, "Rodur");
}

void TagManager::RegisterTag(int tag, const std::string& name) {
    TagAndLayerNames& names = Names();
    // emplace leaves an existing entry alone, so a name keeps its first tag. Empty names can
    // repeat in a stored list and are not reported.
    if (!names.tagByName.emplace(name, tag).second && !name.empty()) {
        LogDuplicate("Default GameObject Tag: " + name + " already registered");
    }
    if (!names.nameByTag.emplace(tag, name).second) {
        LogDuplicate("Default GameObject Tag for name: " + name + " already registered");
    }
}

void TagManager::RegisterLayer(int layer, const std::string& name) {
    AssertMsg(layer >= 0 && layer < kLayerCount, "Layer index out of bounds");
    if (layer < 0 || layer >= kLayerCount) {
        return;
    }
    TagAndLayerNames& names = Names();
    if (!names.layerByName.emplace(name, layer).second && !name.empty()) {
        LogDuplicate("Default GameObject BitMask: " + name + " already registered");
    }
    // An empty string marks a free layer, so registering an empty name leaves the layer open to a
    // later one.
    if (!names.layerNames[layer].empty()) {
        LogDuplicate("Default GameObject BitMask for name: " + name + " already registered");
        return;
    }
    names.layerNames[layer] = name;
}

std::vector<std::string> TagManager::UserTagsToStore() {
    std::vector<std::string> tags;
    const std::map<int, std::string>& nameByTag = Names().nameByTag;
    // The list carries names without numbers and RestoreStored numbers them by position, so tags
    // keep their numbers when they run from kFirstUserTag without gaps.
    for (auto entry = nameByTag.lower_bound(kFirstUserTag); entry != nameByTag.end() && entry->first <= kLastUserTag;
         ++entry) {
        tags.push_back(entry->second);
    }
    // The stored list always ends with an empty name.
    if (tags.empty() || !tags.back().empty()) {
        // A list restored as "A" and "" already ends with an empty name, so storing it again does
        // not make it grow.
        tags.emplace_back();
    }
    return tags;
}

std::vector<std::string> TagManager::LayerNames() {
    const TagAndLayerNames& names = Names();
    return std::vector<std::string>(names.layerNames, names.layerNames + kLayerCount);
}

void TagManager::RestoreStored(const std::vector<std::string>& tags, const std::vector<std::string>& layers) {
    RegisterDefaultTagsAndLayers();
    for (size_t n = 0; n < tags.size(); ++n) {
        RegisterTag(kFirstUserTag + static_cast<int>(n), tags[n]);
    }
    // Stored names of built-in layers are skipped, because the defaults have just been entered. A
    // shorter list leaves the remaining layers unnamed.
    for (int layer = kFirstUserLayer; layer < kLayerCount && layer < static_cast<int>(layers.size()); ++layer) {
        RegisterLayer(layer, layers[layer]);
    }
}

// The caller must pass a layer from 0 to kLayerCount - 1, as the index is not checked here. The
// result points to static storage and must not be freed.
const char* TagManager::LayerFieldName(int layer) {
    static char fieldNames[kLayerCount][24];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < kLayerCount; ++i) {
            // A two-digit name such as "Builtin Layer 31" needs 17 bytes with its terminator, so
            // 24 are enough.
            std::snprintf(fieldNames[i], sizeof(fieldNames[i]), i < kFirstUserLayer ? "Builtin Layer %d" : "User Layer %d", i);
        }
        made = true;
    }
    return fieldNames[layer];
}

// An unknown tag gives an empty string, the same result as a tag registered with an empty name.
std::string TagToString(int tag) {
    const std::map<int, std::string>& nameByTag = Names().nameByTag;
    auto found = nameByTag.find(tag);
    return found != nameByTag.end() ? found->second : std::string();
}

// Compare the result with -1, not with 0: 0 is a real tag, "Untagged".
int StringToTag(const std::string& name) {
    const std::map<std::string, int>& tagByName = Names().tagByName;
    auto found = tagByName.find(name);
    return found != tagByName.end() ? found->second : -1;
}

std::string LayerToString(int layer) {
    // A negative layer would index before the names as surely as one of 32 past them.
    if (layer < 0 || layer >= TagManager::kLayerCount) {
        ErrorString("Layer index out of bounds");
        return std::string();
    }
    return Names().layerNames[layer];
}

// Returns -1 for an unknown name; 0 is the layer "Default".
int StringToLayer(const std::string& name) {
    const std::map<std::string, int>& layerByName = Names().layerByName;
    auto found = layerByName.find(name);
    return found != layerByName.end() ? found->second : -1;
}

// Null while the slot is empty. The cast is not checked, so kTagManager must hold nothing but a
// TagManager.
TagManager* GetTagManager() { return GetGlobalManagerTyped<TagManager>(kTagManager); }
