#pragma once

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/TypeTree.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class Component;
class Renderer;
class Transform;

// The name of one animated target: transform path, class, attribute and script.
struct CurveTargetKey {
    std::string path;
    int classID = -1;
    std::string attribute;
    PPtr<MonoScript> script;
    uint32_t hash = 0;

    bool operator==(const CurveTargetKey& other) const {
        return hash == other.hash && classID == other.classID && path == other.path &&
               attribute == other.attribute && script == other.script;
    }
};

struct CurveTargetKeyHash {
    size_t operator()(const CurveTargetKey& key) const { return key.hash; }
};

// Every target named by the clips of one rebuild, each with its index in the bound curves.
typedef std::unordered_map<CurveTargetKey, int, CurveTargetKeyHash, std::equal_to<CurveTargetKey>,
                           stl_allocator<std::pair<const CurveTargetKey, int>, kMemAnimationTemp> >
    CurveIDSet;

// One bound target. For the material types target is unused and material holds the index
// of the material binding.
struct CurveBinding {
    void* target = nullptr;
    int material = 0;
    uint32_t type = 0;
    uint32_t stateMask = 0;
    Component* targetComponent = nullptr;
};

struct MaterialBinding {
    int materialIndex;
    Renderer* renderer;
    bool operator==(const MaterialBinding& other) const {
        return materialIndex == other.materialIndex && renderer == other.renderer;
    }
};

// Turns the names of curve targets into addresses, transform channels and material
// properties. Type trees of native classes are made once per class and kept.
class CurveBinder {
public:
    enum BindType {
        kUnbound = 0,
        kBindFloat = 1,
        kBindLocalRotation = 2,
        kBindLocalPosition = 3,
        kBindLocalScale = 4,
        kBindBool = 5,
        kBindMaterialFloat = 6,
        kBindMaterialColor = 7,
        kBindMaterialTextureRotation = 8,
        kBindMaterialScaleOffset = 9,
    };
    enum ClassIDs { kTransformClassID = 4, kMaterialCurveClassID = 21, kRendererClassID = 25, kScriptClassID = 114 };
    static constexpr uint32_t kTypeMask = 0xF;
    // A one-byte field that the editor shows as a check box.
    static constexpr uint32_t kBoolByteMetaFlag = 0x100;

    typedef std::vector<CurveBinding, stl_allocator<CurveBinding, kMemAnimation> > BoundCurves;
    typedef std::vector<MaterialBinding, stl_allocator<MaterialBinding, kMemAnimation> > MaterialBindings;
    typedef std::vector<Transform*, stl_allocator<Transform*, kMemAnimation> > Transforms;

    static CurveBinder& Get();

    static uint32_t ElfHash(const char* text);
    static uint32_t HashCurveID(const std::string& path, const std::string& attribute, int classID);

    // Binds every id, drops those that do not bind and renumbers the rest without gaps.
    void BindCurves(CurveIDSet& ids, Transform& root, BoundCurves& curves, MaterialBindings& materials,
                    Transforms& animatedTransforms, int& channelMask);
    bool BindCurve(const CurveTargetKey& key, Transform& root, CurveBinding& bound);
    // Fills target and type; for the material types the material index goes into material.
    bool BindProperty(int classID, Component& component, const std::string& attribute, CurveBinding& bound);

    static int PropertyNameOf(uint32_t type) { return static_cast<int>((type >> 4) & 0xFFFFFF); }
    static int ComponentOf(uint32_t type) { return static_cast<int>(type >> 28); }

private:
    bool FindTarget(const CurveTargetKey& key, Transform& root, Component*& component);
    static bool BindMaterialProperty(const std::string& attribute, CurveBinding& bound);
    bool BindField(Component& component, const std::string& attribute, CurveBinding& bound);

    std::map<int, TypeTree> m_TypeTrees;
};
