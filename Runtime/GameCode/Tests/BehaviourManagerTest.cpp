/*
 * Checks the order in which the behaviour manager runs Update and how that order reacts when
 * behaviours are enabled, disabled or created during a pass. Each UpdatingBehaviour logs its name
 * in the shared list behind Calls and then runs its action, if it has one, to change other
 * behaviours in mid-pass. Pass empties the list, runs one pass and returns the names, so that a
 * test can compare them in running order.
 */
#include "Runtime/GameCode/BehaviourManager.h"

#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One list serves all tests, so SetUp and Pass clear it before use.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Joins the Update manager at its execution order; its Update runs an optional action.
class UpdatingBehaviour : public Behaviour {
public:
    UpdatingBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_Node(this) {}
    void AddToManager() override { GetBehaviourManager().AddBehaviour(m_Node, order); }
    void RemoveFromManager() override { GetBehaviourManager().RemoveBehaviour(m_Node); }
    void Update() override {
        Calls().push_back(name);
        if (action) action();
    }

    std::string name;
    int order = 0;
    std::function<void()> action;

private:
    BehaviourListNode m_Node;
};

class BehaviourManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartSceneModel();
        Calls().clear();
        m_Object = MakeGameObject("Behaving");
    }
    // Covers only the fixture's own object; a test that makes further game objects destroys them
    // itself.
    void TearDown() override { DestroyObjectWithChecks(m_Object); }

    // Name and order are set before the component is added, because AddToManager reads the order
    // on registration. Without a gameObject the behaviour joins the fixture's object.
    UpdatingBehaviour* Add(const std::string& name, int order = 0, GameObject* gameObject = nullptr) {
        UpdatingBehaviour* behaviour = CreateObjectAtRuntime<UpdatingBehaviour>(4);
        behaviour->name = name;
        behaviour->order = order;
        (gameObject ? gameObject : m_Object)->AddComponentInternal(behaviour);
        return behaviour;
    }
    std::vector<std::string> Pass() {
        Calls().clear();
        GetBehaviourManager().Update();
        return Calls();
    }

    GameObject* m_Object = nullptr;
};

typedef std::vector<std::string> Names;

}  // namespace

TEST_F(BehaviourManagerTest, BucketsRunInAscendingOrderAndKeepRegistrationOrder) {
    Add("late", 5);
    Add("first", 0);
    Add("early", -1);
    UpdatingBehaviour* second = Add("second", 0);
    EXPECT_EQ((Names{"early", "first", "second", "late"}), Pass());
    second->SetEnabled(false);
    EXPECT_EQ((Names{"early", "first", "late"}), Pass());
    Add("third", 0);
    // Enabling registers the behaviour anew, so it lines up behind "third" and does not get its
    // old place back.
    second->SetEnabled(true);
    EXPECT_EQ((Names{"early", "first", "third", "second", "late"}), Pass());
}

TEST_F(BehaviourManagerTest, DisablingInUpdateStopsAtOnceAndEnablingWaitsForTheNextPass) {
    UpdatingBehaviour* self = Add("self", 0);
    UpdatingBehaviour* next = Add("next", 0);
    UpdatingBehaviour* later = Add("later", 3);
    later->SetEnabled(false);
    // "next" stands right behind "self" in the same bucket, and "later" in a bucket the pass has
    // yet to reach. The first must drop out at once, the second must still wait.
    self->action = [&] {
        next->SetEnabled(false);
        later->SetEnabled(true);
    };
    EXPECT_EQ((Names{"self"}), Pass());
    self->action = nullptr;
    EXPECT_EQ((Names{"self", "later"}), Pass());
}

TEST_F(BehaviourManagerTest, RemovedAndAddedAgainDuringAPassWaitsForTheNext) {
    UpdatingBehaviour* first = Add("first", 0);
    UpdatingBehaviour* bounced = Add("bounced", 0);
    // Ends with "bounced" enabled as before, yet its new registration counts as made during this
    // pass.
    first->action = [&] {
        bounced->SetEnabled(false);
        bounced->SetEnabled(true);
    };
    EXPECT_EQ((Names{"first"}), Pass());
    first->action = nullptr;
    EXPECT_EQ((Names{"first", "bounced"}), Pass());
}

TEST_F(BehaviourManagerTest, EnablingTwiceOrOnAnInactiveObjectRegistersNothing) {
    UpdatingBehaviour* behaviour = Add("once", 0);
    behaviour->SetEnabled(true);
    EXPECT_EQ((Names{"once"}), Pass());

    // The false argument makes the object inactive. Enabling a behaviour on it must not register
    // it; Activate does that later.
    GameObject* inactive = MakeGameObject("Asleep", false);
    UpdatingBehaviour* sleeper = Add("sleeper", 0, inactive);
    sleeper->SetEnabled(false);
    sleeper->SetEnabled(true);
    EXPECT_FALSE(sleeper->IsAddedToManager());
    EXPECT_EQ((Names{"once"}), Pass());
    inactive->Activate();
    EXPECT_EQ((Names{"once", "sleeper"}), Pass());
    DestroyObjectWithChecks(inactive);
    EXPECT_EQ((Names{"once"}), Pass());
}

TEST_F(BehaviourManagerTest, DeactivatingAGameObjectDuringAPassRemovesAllItsBehaviours) {
    GameObject* other = MakeGameObject("Other");
    UpdatingBehaviour* trigger = Add("trigger", -5);
    Add("same", -5, other);
    Add("later", 10, other);
    Add("mine", 10);
    // "same" is next in the trigger's own bucket and "later" is in one still to come, so both
    // kinds of removal are covered. "mine" shares bucket 10 with "later" but belongs to the
    // fixture's object, so it still runs.
    trigger->action = [&] { other->Deactivate(0); };
    EXPECT_EQ((Names{"trigger", "mine"}), Pass());
    DestroyObjectWithChecks(other);
}

TEST_F(BehaviourManagerTest, ABucketMadeDuringAPassIsEmptyUntilTheNext) {
    UpdatingBehaviour* maker = Add("maker", 0);
    maker->action = [&] {
        maker->action = nullptr;
        Add("new", 7);
    };
    EXPECT_EQ((Names{"maker"}), Pass());
    // The bucket for order 7 exists after the first pass, though that pass, coming from order 0,
    // did not run "new".
    ASSERT_NE(nullptr, GetBehaviourManager().GetActiveList(7));
    EXPECT_EQ((Names{"maker", "new"}), Pass());
}
