#include "Runtime/Filters/Pipeline.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Graphics/LightProbeGroup.h"

#include <gtest/gtest.h>

namespace {

// Both are concrete components that the class registry makes by id, with the component's
// stored form only.
TEST(PipelineTest, FieldlessComponentsAreMadeByTheirClassID) {
    StartObjectModel();
    const struct {
        int classID;
        const char* name;
    } cases[] = {{Pipeline::GetClassIDStatic(), "Pipeline"}, {LightProbeGroup::GetClassIDStatic(), "LightProbeGroup"}};
    for (const auto& c : cases) {
        Object* object = Object::CreateByClassID(c.classID, 0, kMemBaseObject, kCreateObjectDefault);
        ASSERT_NE(nullptr, object) << c.name;
        EXPECT_EQ(c.classID, object->GetClassID());
        EXPECT_STREQ(c.name, Object::ClassIDToString(c.classID));
        EXPECT_TRUE(object->IsDerivedFrom(Component::GetClassIDStatic())) << c.name;
        DeleteObjectNow(object);
    }
}

}  // namespace
