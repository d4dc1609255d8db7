/*
 * Checks the navigation bindings where no navigation mesh exists: queries, paths, off-mesh links,
 * layer costs and agents. Each scenario is one script method that returns its results as a line of
 * text, so an expected string follows the order in which the script reads its values. The entry
 * counts of the binding units are checked apart from these, without the fixture.
 */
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
    // Bars separate the queries. In the third, the ray's, 5 is the length of (3, 4, 0), the
    // distance to a target that nothing blocks.
    EXPECT_EQ("False Infinity Infinity Infinity 0 Infinity False | False Infinity Infinity Infinity 0 Infinity False | "
              "False 3 4 0 0 5 False | False 2 0",
              ScriptText("NavigationWithoutMesh"));
}

TEST_F(BindingTest, ANullPathRaisesAndADestroyedOneIsANullObject) {
    // The message tells the two cases apart: a null path prints (null), a destroyed one an empty
    // message.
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

namespace {

TEST(NavMeshAgentBindings, TheUnitHasItsFiftySevenEntries) { EXPECT_EQ(57, BindingUnitEntryCount(NavMeshAgentBindings())); }

// Off the mesh the agent reports each refused operation and answers neutrally; a null path
// raises before the agent is asked.
TEST_F(BindingTest, AnAgentOffTheMeshRefusesItsDestinationAndANullPathRaises) {
    TypedReports reports;
    GameObject* holder = Make("walker");
    EXPECT_EQ("ok False 7 False | System.NullReferenceException: (null) | System.NullReferenceException: (null)",
              ScriptText("NavigationAgentOffMesh", {GetScriptingObject(holder)}));
    // Counts the matching lines only, because other refused operations put reports of their own in
    // the same list.
    int refusals = 0;
    for (const std::string& line : reports.lines()) {
        if (line.find("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.") !=
            std::string::npos) {
            ++refusals;
        }
    }
    EXPECT_EQ(2, refusals);
}

}  // namespace
