/*
 * Resolves the names of curve targets, each a transform path, class ID, attribute and script, into
 * raw field addresses, transform channels or packed shader property codes. BindCurves drives the
 * work for a set of targets: for each key BindCurve first finds the component through FindTarget,
 * then BindProperty sends the attribute to the material parser or to a type tree lookup. Targets
 * that fail are erased from the id set and the remaining indices are closed up, so ids and curves
 * must be passed and kept as a pair. The type trees in m_TypeTrees outlive a call and are shared
 * by later binds through the same binder.
 */
#include "Runtime/Animation/CurveBinder.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

// Transforms whose channels a curve animates, collected while binding.
typedef std::set<Transform*> AnimatedMarks;

// Walks depth first and stops at a marked transform, so the result holds the topmost marked ones.
// With marks on Hips and Hips/Head, just Hips is listed, and Head is reached through it.
void CollectAnimatedTransforms(Transform& transform, const AnimatedMarks& marks, CurveBinder::Transforms& out) {
    if (marks.count(&transform) != 0) {
        out.push_back(&transform);
        return;
    }
    for (int i = 0; i < transform.GetChildCount(); ++i) {
        if (Transform* child = transform.GetChild(i)) CollectAnimatedTransforms(*child, marks, out);
    }
}

bool StartsWith(const std::string& text, const char* prefix) { return text.compare(0, std::strlen(prefix), prefix) == 0; }

// The decimal material index of "[N]."; false for anything but a non-negative int.
bool ParseMaterialIndex(const std::string& digits, int& index) {
    // INT_MAX has ten digits, so a longer text is refused before the loop; ten digits always fit
    // the long long, and the range test below turns away values such as 2147483648.
    if (digits.empty() || digits.size() > 10) return false;
    long long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > INT_MAX) return false;
    index = static_cast<int>(value);
    return true;
}

}  // namespace

// The function-local static is made on the first call, so all callers of Get share one type tree
// cache.
CurveBinder& CurveBinder::Get() {
    static CurveBinder binder;
    return binder;
}

// Shifts in one nibble per character and folds the top nibble back in, then clears it, so the
// result stays below 2^28. "ab" gives 97 * 16 + 98 = 1650.
uint32_t CurveBinder::ElfHash(const char* text) {
    uint32_t hash = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
        hash = (hash << 4) + *c;
        const uint32_t high = hash & 0xF0000000u;
        // The overflowing nibble is mixed into bits 4 to 7 before it is cleared; without this the
        // early characters of a long path would drop out of the hash.
        if (high != 0) hash ^= high >> 24;
        hash &= ~high;
    }
    return hash;
}

// XOR does not care about order, so swapping path and attribute gives the same hash. That costs a
// collision and no more, because the key's equality also compares each part.
uint32_t CurveBinder::HashCurveID(const std::string& path, const std::string& attribute, int classID) {
    uint32_t hash = ElfHash(path.c_str()) ^ ElfHash(attribute.c_str()) ^ static_cast<uint32_t>(classID);
    // 0 and 1 mark empty and deleted slots of the id set.
    return hash < 2 ? 2 : hash;
}

// An empty path means the root itself. Returns true only with a component set; a missing
// transform, game object, script class or component gives false and leaves component null.
bool CurveBinder::FindTarget(const CurveTargetKey& key, Transform& root, Component*& component) {
    component = nullptr;
    Transform* transform = key.path.empty() ? &root : root.FindChildByPath(key.path.c_str());
    if (transform == nullptr) return false;
    GameObject* gameObject = transform->GetGameObjectPtr();
    if (gameObject == nullptr) return false;
    // Material curves name the material class, but a material is reached through its renderer, so
    // the renderer is the component to look for.
    if (key.classID == kMaterialCurveClassID) {
        component = gameObject->FindComponentDerivedFrom(kRendererClassID);
    } else if (key.classID == kScriptClassID) {
        MonoScript* script = key.script.Resolve();
        MonoClass* wanted = script != nullptr ? script->GetClass() : nullptr;
        if (wanted == nullptr) return false;
        // The first behaviour in component order whose class is the wanted one or derives from it
        // wins. The false argument keeps interfaces out of the subclass test.
        for (int i = 0; i < gameObject->GetComponentCount() && component == nullptr; ++i) {
            if (gameObject->GetComponentClassIDAtIndex(i) != kScriptClassID) continue;
            MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject->GetComponentAtIndex(i));
            MonoClass* klass = behaviour != nullptr ? behaviour->GetScriptClass() : nullptr;
            if (klass != nullptr && (klass == wanted || mono_class_is_subclass_of(klass, wanted, false))) {
                component = behaviour;
            }
        }
    } else {
        component = gameObject->FindComponentDerivedFrom(key.classID);
    }
    return component != nullptr;
}

// The binding is reset first and targetComponent is set last, so after a failure type is kUnbound
// and targetComponent is null.
bool CurveBinder::BindCurve(const CurveTargetKey& key, Transform& root, CurveBinding& bound) {
    bound = CurveBinding();
    Component* component = nullptr;
    if (!FindTarget(key, root, component)) return false;
    if (!BindProperty(key.classID, *component, key.attribute, bound)) return false;
    bound.targetComponent = component;
    return true;
}

// The indices in ids must be distinct and lie in 0 to ids.size() - 1, since they address curves
// directly. Materials is appended to and not cleared here, while the other outputs start afresh.
void CurveBinder::BindCurves(CurveIDSet& ids, Transform& root, BoundCurves& curves, MaterialBindings& materials,
                             Transforms& animatedTransforms, int& channelMask) {
    // Each slot starts as kUnbound; the slots of dropped ids stay that way, which is how the
    // renumbering below recognises them.
    curves.assign(ids.size(), CurveBinding());
    animatedTransforms.clear();
    channelMask = 0;
    AnimatedMarks marks;
    bool removed = false;
    for (auto it = ids.begin(); it != ids.end();) {
        const CurveTargetKey& key = it->first;
        CurveBinding bound;
        if (!BindCurve(key, root, bound)) {
            // Erase returns the next iterator, so the loop must not advance again. The key
            // reference is dead from here on.
            it = ids.erase(it);
            removed = true;
            continue;
        }
        if (key.classID == kTransformClassID) {
            marks.insert(static_cast<Transform*>(bound.targetComponent));
            // The channels of all bound transform curves are merged into one mask: a position and
            // a scale curve give 1 | 8 = 9.
            if (StartsWith(key.attribute, "m_LocalRotation")) channelMask |= 2;
            else if (StartsWith(key.attribute, "m_LocalPosition")) channelMask |= 1;
            else if (StartsWith(key.attribute, "m_LocalScale")) channelMask |= 8;
        }
        const uint32_t type = bound.type & kTypeMask;
        // Relies on the four material types being consecutive in BindType; a new type placed
        // between them would be treated as a material.
        if (type >= kBindMaterialFloat && type <= kBindMaterialScaleOffset) {
            const MaterialBinding pair{bound.material, static_cast<Renderer*>(bound.targetComponent)};
            auto found = std::find(materials.begin(), materials.end(), pair);
            if (found == materials.end()) found = materials.insert(materials.end(), pair);
            // The meaning of material changes here, from the index on the renderer to the index in
            // materials. "[0]._Color.r" and "[0]._Color.g" on one renderer share an entry, while
            // "[1]._Color.r" gets its own.
            bound.material = static_cast<int>(found - materials.begin());
        }
        curves[static_cast<size_t>(it->second)] = bound;
        ++it;
    }
    if (removed) {
        if (ids.empty()) {
            curves.clear();
        } else {
            // Old index -> new index over the entries that bound, in their order.
            std::vector<int> renumber(curves.size(), -1);
            size_t kept = 0;
            for (size_t i = 0; i < curves.size(); ++i) {
                if (curves[i].type == kUnbound) continue;
                renumber[i] = static_cast<int>(kept);
                // Kept never passes i, so moving entries down in place does not overwrite one
                // still to be read. If index 1 of 0, 1, 2 was dropped, renumber becomes 0, -1, 1.
                curves[kept++] = curves[i];
            }
            curves.resize(kept);
            for (auto& entry : ids) entry.second = renumber[static_cast<size_t>(entry.second)];
        }
    }
    // Runs after the loop because a transform can be left out only once all marks are known.
    CollectAnimatedTransforms(root, marks, animatedTransforms);
}

// Clears target, material and type but leaves stateMask and targetComponent to the caller.
bool CurveBinder::BindProperty(int classID, Component& component, const std::string& attribute,
                               CurveBinding& bound) {
    bound.target = nullptr;
    bound.material = 0;
    bound.type = kUnbound;
    if (classID == kMaterialCurveClassID) return BindMaterialProperty(attribute, bound);
    return BindField(component, attribute, bound);
}

// Accepts an optional "[N]." prefix, a property name and an optional suffix. "[2]._Color.g" gives
// material 2, type kBindMaterialColor and component 1; without a prefix the material index is 0.
bool CurveBinder::BindMaterialProperty(const std::string& attribute, CurveBinding& bound) {
    std::string rest = attribute;
    int materialIndex = 0;
    if (!rest.empty() && rest[0] == '[') {
        const size_t close = rest.find(']');
        // The bracket must be followed by a dot. For "[12]._Color" close is 3, the digits are the
        // two characters from 1, and the name starts at 5.
        if (close == std::string::npos || close + 1 >= rest.size() || rest[close + 1] != '.') return false;
        if (!ParseMaterialIndex(rest.substr(1, close - 1), materialIndex)) return false;
        rest = rest.substr(close + 2);
    }
    uint32_t type = kBindMaterialFloat;
    uint32_t component = 0;
    std::string name = rest;
    const size_t dot = rest.find('.');
    if (dot != std::string::npos) {
        name = rest.substr(0, dot);
        if (dot + 1 >= rest.size()) return false;
        // Scale and offset suffixes are told apart by their first letter and their axis by the
        // last one: "_MainTex.scale.x" is component 0 and "_MainTex.offset.y" is component 3.
        const char last = attribute.back();
        switch (rest[dot + 1]) {
            case 'a':
            case 'w': type = kBindMaterialColor; component = 3; break;
            case 'b':
            case 'z': type = kBindMaterialColor; component = 2; break;
            case 'g':
            case 'y': type = kBindMaterialColor; component = 1; break;
            case 'x': type = kBindMaterialColor; component = 0; break;
            case 'r':
                // "r" alone is the red channel; anything longer is "rotation".
                if (dot + 2 == rest.size()) {
                    type = kBindMaterialColor;
                    component = 0;
                } else {
                    type = kBindMaterialTextureRotation;
                }
                break;
            case 'o': type = kBindMaterialScaleOffset; component = last == 'x' ? 2 : 3; break;
            case 's': type = kBindMaterialScaleOffset; component = last == 'x' ? 0 : 1; break;
            default: return false;
        }
    }
    const uint32_t id = static_cast<uint32_t>(Lumeloom::ShaderPropertyName::Create(name.c_str())) & 0xFFFFFFu;
    // Bits 0 to 3 hold the type, 4 to 27 the property name and 28 to 31 the component.
    // PropertyNameOf and ComponentOf unpack the same layout, so the three must change together.
    bound.type = type | id << 4 | component << 28;
    bound.material = materialIndex;
    return true;
}

// Looks the attribute up in a type tree and turns the node into an address. Type is written last,
// so a return of false leaves the binding unbound.
bool CurveBinder::BindField(Component& component, const std::string& attribute, CurveBinding& bound) {
    const int classID = component.GetClassID();
    TypeTree scriptTree;
    const TypeTree* tree;
    if (classID == kScriptClassID) {
        // Script fields differ per script: never cached.
        BuildTypeTree(component, scriptTree, 0);
        tree = &scriptTree;
    } else {
        // Keyed by the component's own class: a tree of one derived class has other offsets
        // than a sibling's under the same base.
        auto found = m_TypeTrees.find(classID);
        // The tree is built from the first component of a class and its offsets then serve all
        // others of that class. Map nodes do not move, so the pointer taken below stays valid as
        // more classes are added.
        if (found == m_TypeTrees.end()) {
            found = m_TypeTrees.emplace(classID, TypeTree()).first;
            BuildTypeTree(component, found->second, 0);
        }
        tree = &found->second;
    }
    const TypeTree* field = FindTypeTreeNodeByPath(*tree, attribute.c_str());
    if (field == nullptr) return false;

    uint32_t type = kUnbound;
    // Whole channels count only as direct children of the root node. "m_LocalPosition" binds as a
    // vector, but "m_LocalPosition.x" has another father and goes on to the plain float test.
    if (classID == kTransformClassID && field->m_Father == tree) {
        if (attribute == "m_LocalPosition") type = kBindLocalPosition;
        else if (attribute == "m_LocalScale") type = kBindLocalScale;
        else if (attribute == "m_LocalRotation") type = kBindLocalRotation;
    }
    if (type == kUnbound) {
        if (field->m_Type == "float") type = kBindFloat;
        else if (field->m_Type == "bool") type = kBindBool;
        else if (field->m_Type == "UInt8" && (field->m_MetaFlag & kBoolByteMetaFlag) != 0) type = kBindBool;
        else return false;
    }
    if (field->m_ByteOffset >= 0) {
        // The offset counts from the start of the Component, so it must be added to that same
        // pointer and not to one of a derived type.
        bound.target = reinterpret_cast<uint8_t*>(&component) + field->m_ByteOffset;
    } else {
        // A negative offset means the field is not inside the native component. Only script
        // components may then supply a direct address, and it has to fall within the current
        // managed instance.
        if (classID != kScriptClassID || field->m_DirectData == nullptr) return false;
        MonoObject* instance = static_cast<MonoBehaviour&>(component).GetInstance();
        if (instance == nullptr) return false;
        const uint8_t* begin = reinterpret_cast<const uint8_t*>(instance);
        const uint8_t* end = begin + mono_class_instance_size(mono_object_get_class(instance));
        const uint8_t* address = static_cast<const uint8_t*>(field->m_DirectData);
        if (address < begin || address >= end) return false;
        bound.target = field->m_DirectData;
    }
    bound.type = type;
    return true;
}
