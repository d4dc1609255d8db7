/*
 * Turns property names into ids and back. A name is looked up in one map of known names; a new
 * name is tried against the built-in tables and otherwise gets the next ordinary number, then is
 * stored so that later lookups agree. The map and the counter outlive Cleanup, while the built-in
 * tables are set up again by the next Init.
 */
#include "Runtime/Shaders/ShaderPropertyName.h"

#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"

#include <cstring>
#include <map>

namespace Lumeloom {

namespace {

// Compares the text, since the default order for const char* keys would compare addresses and miss
// equal names held in different buffers.
struct NameLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// Owns the heap copies of its keys.
typedef std::map<const char*, int32_t, NameLess> NameMap;

// Kept through a shutdown of the shader runtime: callers keep ids in statics, so a name
// made again after a restart must come back with the id it had.
NameMap* gNameMap = nullptr;
int32_t gNextOrdinaryID = 0;
bool gBuiltinTablesReady = false;

const char kNotInitializedName[] = "<noninit>";

// The first table that knows the name wins, in the order vector, matrix, texture. Vector index 5
// becomes 0x40000005, while an ordinary name takes the counter's value with no tag.
int32_t BuiltinOrOrdinaryID(const char* name) {
    int32_t index = -1;
    if (FindBuiltinVectorParam(name, &index)) {
        return static_cast<int32_t>(static_cast<uint32_t>(index) | ShaderPropertyName::kBuiltinVectorTag);
    }
    if (FindBuiltinMatrixProperty(name, &index)) {
        return static_cast<int32_t>(static_cast<uint32_t>(index) | ShaderPropertyName::kBuiltinMatrixTag);
    }
    if (FindBuiltinTexEnvParam(name, &index)) {
        return static_cast<int32_t>(static_cast<uint32_t>(index) | ShaderPropertyName::kBuiltinTexEnvTag);
    }
    return gNextOrdinaryID++;
}

}  // namespace

int32_t ShaderPropertyName::Create(const char* name) {
    int32_t id = kNotInitialized;
    Init(id, name);
    return id;
}

int32_t ShaderPropertyName::CreateFromString(const std::string& name) { return Create(name.c_str()); }

void ShaderPropertyName::Init(int32_t& id, const char* name) {
    if (!gBuiltinTablesReady) {
        BuiltinShaderParameterNameTable::Initialize();
        gBuiltinTablesReady = true;
    }
    if (gNameMap == nullptr) {
        gNameMap = new NameMap();
    }
    NameMap::const_iterator found = gNameMap->find(name);
    if (found != gNameMap->end()) {
        id = found->second;
        return;
    }
    id = BuiltinOrOrdinaryID(name);
    size_t length = std::strlen(name);
    // The map keeps only the pointer, so it needs a copy that outlives the caller's buffer; length
    // + 1 includes the terminator.
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    gNameMap->insert(NameMap::value_type(copy, id));
}

const char* ShaderPropertyName::GetName(int32_t id) {
    // Tested before the tag, because -1 has both top bits set and would otherwise pass for a
    // texture id.
    if (id == kNotInitialized) {
        return kNotInitializedName;
    }
    // A tagged id past its table (a corrupt value) has no name rather than a stray read.
    int index = Index(id);
    switch (Tag(id)) {
        case kBuiltinTexEnvTag:
            return index < kShaderTexEnvCount ? GetBuiltinTexEnvParamName(index) : kNotInitializedName;
        case kBuiltinVectorTag:
            return index < kShaderVecCount ? GetBuiltinVectorParamName(index) : kNotInitializedName;
        case kBuiltinMatrixTag:
            return index < kShaderMatCount ? GetBuiltinMatrixPropertyName(index) : kNotInitializedName;
        default:
            break;
    }
    if (gNameMap == nullptr) {
        return kNotInitializedName;
    }
    // The map is ordered by name, so finding an id means a linear scan.
    for (const NameMap::value_type& entry : *gNameMap) {
        if (entry.second == id) {
            return entry.first;
        }
    }
    return kNotInitializedName;
}

void ShaderPropertyName::Cleanup() {
    BuiltinShaderParameterNameTable::Cleanup();
    gBuiltinTablesReady = false;
}

}  // namespace Lumeloom
