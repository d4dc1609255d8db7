/*
 * Checks two lookups keyed by class ID: the components a class needs beside it, and whether an
 * object may carry it twice. Class names are turned into IDs through the object registry, so the
 * object model must be started first. Requirements pass down to derived classes, while permission
 * to appear twice does not.
 */
#include "Runtime/Graphics/ComponentRequirement.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns the required IDs back into names in the order they were returned, so a comparison checks
// order too and a failure is readable.
std::vector<std::string> RequiredNames(const char* component) {
    std::vector<std::string> names;
    for (int classID : ComponentRequirement::GetRequiredComponentClasses(Object::StringToClassID(component))) {
        names.push_back(Object::ClassIDToString(classID));
    }
    return names;
}

class ComponentRequirementTest : public ::testing::Test {
protected:
    void SetUp() override { StartObjectModel(); }
};

}  // namespace

// MeshRenderer takes Transform from Renderer; ClothRenderer takes it as well and adds
// InteractiveCloth after it. An empty list means nothing is required.
TEST_F(ComponentRequirementTest, RequirementsReachEveryDerivedClassInClassIDOrder) {
    typedef std::vector<std::string> Names;
    struct Case {
        const char* component;
        Names required;
    } cases[] = {
        {"Renderer", {"Transform"}},
        {"MeshRenderer", {"Transform"}},
        {"ClothRenderer", {"Transform", "InteractiveCloth"}},
        {"Camera", {"Transform"}},
        {"GUILayer", {"Camera"}},
        {"FlareLayer", {"Camera"}},
        {"HingeJoint", {"Rigidbody"}},
        {"ConstantForce", {"Rigidbody"}},
        {"BoxCollider", {"Transform"}},
        {"AudioLowPassFilter", {"AudioBehaviour"}},
        {"AudioSource", {"Transform"}},
        {"InteractiveCloth", {"Transform"}},
        {"SkinnedCloth", {"Transform", "SkinnedMeshRenderer"}},
        {"GUIText", {"Transform"}},
        {"Transform", {}},
        {"MonoBehaviour", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.required, RequiredNames(c.component)) << c.component;
    }
}

TEST_F(ComponentRequirementTest, OnlyTheListedExactClassesMayAppearTwice) {
    for (const char* name : {"HingeJoint", "FixedJoint", "CharacterJoint", "ConfigurableJoint", "AudioSource",
                             "Skybox", "MonoBehaviour", "NetworkView"}) {
        EXPECT_TRUE(ComponentRequirement::AllowsMultipleComponents(Object::StringToClassID(name))) << name;
    }
    // HingeJoint is listed above, yet neither its base Joint nor its sibling SpringJoint is
    // accepted.
    for (const char* name : {"BoxCollider", "Joint", "SpringJoint", "Transform", "Camera", "Behaviour"}) {
        EXPECT_FALSE(ComponentRequirement::AllowsMultipleComponents(Object::StringToClassID(name))) << name;
    }
    EXPECT_FALSE(ComponentRequirement::AllowsMultipleComponents(100000));
}

TEST_F(ComponentRequirementTest, TheTablesAreBuiltOnceFromTheRegistry) {
    const std::vector<int>& first = ComponentRequirement::GetRequiredComponentClasses(20);
    const std::vector<int>& second = ComponentRequirement::GetRequiredComponentClasses(20);
    // Comparing addresses shows that both calls hand out the same stored vector, not one rebuilt
    // per call.
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(ComponentRequirement::GetRequiredComponentClasses(100000).empty());
}
