#include "Runtime/Graphics/ComponentRequirement.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

struct Requirement {
    const char* className;
    const char* requiredClassName;
};

const Requirement kRequirements[] = {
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
    {"TextMesh", "Transform"},
    {"Collider", "Transform"},
    {"Halo", "Transform"},
    {"Cloth", "Transform"},
    {"AudioLowPassFilter", "AudioBehaviour"},
    {"AudioEchoFilter", "AudioBehaviour"},
    {"AudioDistortionFilter", "AudioBehaviour"},
    {"AudioReverbFilter", "AudioBehaviour"},
    {"AudioHighPassFilter", "AudioBehaviour"},
    {"AudioChorusFilter", "AudioBehaviour"},
    {"Joint", "Rigidbody"},
    {"ConstantForce", "Rigidbody"},
    {"FlareLayer", "Camera"},
    {"GUILayer", "Camera"},
    {"ClothRenderer", "InteractiveCloth"},
    {"SkinnedCloth", "SkinnedMeshRenderer"},
};

const char* const kMultipleAllowed[] = {"HingeJoint", "FixedJoint",      "CharacterJoint", "ConfigurableJoint",
                                        "AudioSource", "Skybox",         "MonoBehaviour",  "NetworkView"};

typedef std::map<int, std::vector<int> > RequirementMap;

RequirementMap BuildRequirements() {
    std::vector<std::pair<int, int> > direct;
    for (const Requirement& requirement : kRequirements) {
        int classID = Object::StringToClassID(requirement.className);
        int required = Object::StringToClassID(requirement.requiredClassName);
        if (classID != -1 && required != -1) {
            direct.push_back(std::make_pair(classID, required));
        }
    }
    RequirementMap map;
    for (int classID = 0; classID < kMaximumClassID; ++classID) {
        if (!Object::ClassInfoForId(classID)) {
            continue;
        }
        for (const std::pair<int, int>& entry : direct) {
            if (Object::IsClassDerivedFrom(classID, entry.first)) {
                map[classID].push_back(entry.second);
            }
        }
    }
    for (RequirementMap::value_type& entry : map) {
        std::sort(entry.second.begin(), entry.second.end());
        entry.second.erase(std::unique(entry.second.begin(), entry.second.end()), entry.second.end());
    }
    return map;
}

}  // namespace

const std::vector<int>& FindRequiredComponents(int classID) {
    static const RequirementMap requirements = BuildRequirements();
    static const std::vector<int> none;
    RequirementMap::const_iterator found = requirements.find(classID);
    return found == requirements.end() ? none : found->second;
}

bool DoesClassAllowMultipleComponents(int classID) {
    for (const char* name : kMultipleAllowed) {
        if (Object::StringToClassID(name) == classID) {
            return true;
        }
    }
    return false;
}
