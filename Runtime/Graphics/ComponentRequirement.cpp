/*
 * Answers which components a class requires and whether several of one class may sit together,
 * both from name lists in the code. The first query translates the names to class IDs and caches
 * the result in gTables; later queries only look it up, and Cleanup drops it so that the next
 * query builds it again. Classes must be registered before that first query, because names unknown
 * at that moment are left out of the tables.
 */
#include "Runtime/Graphics/ComponentRequirement.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// A rule also covers the classes derived from its component, so naming a base class is enough.
// Requirements are not followed further: the Joint rule adds Rigidbody, but not the Transform that
// Rigidbody needs.
const struct {
    const char* component;
    const char* required;
} kRequirementRules[] = {
    {"Renderer", "Transform"},
    {"MeshFilter", "Transform"},
    {"ParticleAnimator", "Transform"},
    {"EllipsoidParticleEmitter", "Transform"},
    {"WorldParticleCollider", "Transform"},
    {"ParticleSystem", "Transform"},
    {"ParticleSystemRenderer", "Transform"},
    {"Camera", "Transform"},
    {"Light", "Transform"},
    {"Rigidbody", "Transform"},
    {"GUIElement", "Transform"},
    {"AudioSource", "Transform"},
    {"AudioListener", "Transform"},
    {"AudioReverbZone", "Transform"},
    {"AudioLowPassFilter", "AudioBehaviour"},
    {"AudioEchoFilter", "AudioBehaviour"},
    {"AudioDistortionFilter", "AudioBehaviour"},
    {"AudioReverbFilter", "AudioBehaviour"},
    {"AudioHighPassFilter", "AudioBehaviour"},
    {"AudioChorusFilter", "AudioBehaviour"},
    {"TextMesh", "Transform"},
    {"Collider", "Transform"},
    {"Joint", "Rigidbody"},
    {"ConstantForce", "Rigidbody"},
    {"FlareLayer", "Camera"},
    {"GUILayer", "Camera"},
    {"Halo", "Transform"},
    {"Cloth", "Transform"},
    {"ClothRenderer", "InteractiveCloth"},
    {"SkinnedCloth", "SkinnedMeshRenderer"},
};

// These names count for the exact class only, not for derived ones, so each joint type is listed
// by itself.
const char* const kMultipleAllowed[] = {
    "HingeJoint", "FixedJoint", "CharacterJoint", "ConfigurableJoint",
    "AudioSource", "Skybox",    "MonoBehaviour",  "NetworkView",
};

struct Tables {
    std::map<int, std::vector<int>> requirements;
    std::map<int, bool> multipleAllowed;
};

Tables* gTables = nullptr;

// Keeps the list ascending and free of duplicates, even when several rules give a class the same
// requirement: adding 3 to {2, 4} gives {2, 3, 4}, and adding 4 changes nothing.
void InsertSorted(std::vector<int>& list, int classID) {
    std::vector<int>::iterator position = std::lower_bound(list.begin(), list.end(), classID);
    if (position == list.end() || *position != classID) {
        list.insert(position, classID);
    }
}

void BuildComponentRules(Tables& tables) {
    for (const auto& rule : kRequirementRules) {
        int component = Object::StringToClassID(rule.component);
        int required = Object::StringToClassID(rule.required);
        // A bad rule is reported and skipped, and the remaining rules still apply.
        if (component == -1 || required == -1) {
            ErrorString(std::string("Component rule names an unregistered class: ") + rule.component + " requires " +
                        rule.required);
            continue;
        }
        std::vector<int> derived;
        Object::FindAllDerivedClasses(component, derived, false);
        for (int classID : derived) {
            InsertSorted(tables.requirements[classID], required);
        }
        InsertSorted(tables.requirements[component], required);
    }
    for (const char* name : kMultipleAllowed) {
        int classID = Object::StringToClassID(name);
        // Unlike a bad requirement rule, an unregistered name is passed over silently here.
        if (classID != -1) {
            tables.multipleAllowed[classID] = true;
        }
    }
}

Tables& GetTables() {
    if (gTables == nullptr) {
        gTables = new Tables();
        BuildComponentRules(*gTables);
    }
    return *gTables;
}

}  // namespace

const std::vector<int>& ComponentRequirement::GetRequiredComponentClasses(int classID) {
    // Indexing creates an empty list for a class without rules, so there is always something to
    // refer to. The reference stays valid as other classes are added, but not after Cleanup.
    return GetTables().requirements[classID];
}

bool ComponentRequirement::AllowsMultipleComponents(int classID) {
    const std::map<int, bool>& allowed = GetTables().multipleAllowed;
    // Uses find rather than indexing, so asking about an unlisted class adds no entry.
    std::map<int, bool>::const_iterator found = allowed.find(classID);
    return found != allowed.end() && found->second;
}

void ComponentRequirement::Cleanup() {
    delete gTables;
    gTables = nullptr;
}
