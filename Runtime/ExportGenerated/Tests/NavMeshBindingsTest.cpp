#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"

#include <string>

namespace {

TEST(NavMeshBindings, TheUnitsHaveTheirEntries) {
    EXPECT_EQ(13, BindingUnitEntryCount(NavMeshBindings()));
    EXPECT_EQ(4, BindingUnitEntryCount(NavMeshPathBindings()));
}

// A level without a navigation mesh: every query finds nothing, the ray reaches its target.
TEST_F(BindingTest, NavigationQueriesWithoutASceneMeshFindNothing) {
    EXPECT_EQ("False Infinity Infinity Infinity 0 Infinity False | False Infinity Infinity Infinity 0 Infinity False | "
              "False 3 4 0 0 5 False | False 2 0",
              ScriptText("NavigationWithoutMesh"));
}

TEST_F(BindingTest, ANullPathRaisesAndADestroyedOneIsANullObject) {
    EXPECT_EQ("System.NullReferenceException: (null)", ScriptText("NavigationNullPath"));
    EXPECT_EQ("System.NullReferenceException:  | System.NullReferenceException: ", ScriptText("NavigationDestroyedPath"));
}

TEST_F(BindingTest, OffMeshLinksKeepTheirActivationAndCost) {
    GameObject* holder = Make("link");
    EXPECT_EQ("True -1 False | False 2.5 | True", ScriptText("NavigationLink", {GetScriptingObject(holder)}));
}

TEST_F(BindingTest, LayerCostsWithoutTheLayerTableAreNeutral) {
    EXPECT_EQ("1 -1", ScriptText("NavigationLayers"));
}

}  // namespace
