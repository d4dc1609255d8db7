/*
 * Drives a WidgetManager through touch calls, updates and draws, and checks the exact sequence of
 * calls that its widgets and its handler receive. Recording widgets and the recording handler
 * append lines to one shared journal, so the order of calls across objects can be compared as a
 * plain list of strings. The fixture owns the manager and handler, and its helpers add widgets and
 * empty the journal between steps. Touch calls mostly just store finger state, and the next update
 * hands it to widgets, so a test usually touches, updates and then takes the journal. Later tests
 * cover customize mode, then handlers that change the manager from inside its own callbacks.
 */
#include "WidgetRecorder.h"

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/SpriteBatch.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace Vorlane;
using WidgetTest::journal;
using WidgetTest::Lines;
using WidgetTest::RecordingHandler;
using WidgetTest::RecordingWidget;

namespace {

const Vector2 kScreen(1280.0f, 720.0f);
// This is 1/32, which a binary float holds exactly.
const float kFrame = 0.03125f;

class WidgetManagerTest : public ::testing::Test {
protected:
    // The journal outlives a single test, so it is emptied here to keep lines of an earlier test
    // out of this one's comparisons.
    WidgetManagerTest() : manager(&handler, kScreen) { journal().clear(); }

    // A 100 by 100 widget centred at the position.
    RecordingWidget* add(int id, Vector2 position, int groupId, Vector2 size = Vector2(100.0f, 100.0f)) {
        // The manager can destroy this widget later, through removeAndDestroyWidget or
        // clearAndDestroyAllWidgets, and the returned pointer dangles from then on. After a plain
        // removeWidget the caller must delete it.
        RecordingWidget* widget = new RecordingWidget(id, position, size);
        manager.addWidget(widget, groupId);
        return widget;
    }

    // The journal since the last call.
    Lines take() {
        Lines lines = journal();
        journal().clear();
        return lines;
    }

    // The journal without the update and draw lines, which most tests do not follow.
    Lines takeFingerLines() {
        Lines lines;
        // Draining through take() means the filtered-out update and draw lines are gone as well; a
        // later take() will not return them.
        for (const std::string& line : take()) {
            // The leading space ties the match to the word after the widget's name, as in "w2
            // update".
            if (line.find(" update") == std::string::npos && line.find(" draw") == std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    // Declared before the manager, because members are constructed in declaration order and
    // destroyed in reverse: the manager holds a pointer to the handler and must not outlive it.
    RecordingHandler handler;
    WidgetManager manager;
};

TEST_F(WidgetManagerTest, ATapBetweenTwoUpdatesReachesTheWidgetInsideTouchUp) {
    add(1, Vector2(100, 100), 0);
    manager.touchDown(0, Vector2(100, 100));
    // touchDown alone calls no widget; the down stays pending until an update or a lift.
    EXPECT_TRUE(take().empty());

    manager.touchUp(0, Vector2(100, 100));
    // With no update in between, touchUp has to deliver the pending down before the up, or a quick
    // tap would be lost.
    EXPECT_EQ(take(), (Lines{"w1 acceptDown 0", "focus w1 FE_DOWN", "w1 up 0", "focus w1 FE_UP"}));
    EXPECT_EQ(manager.getFingerCount(), 0u);
}

TEST_F(WidgetManagerTest, AFingerIsOfferedFirstToTheLowestGroupIdAndAmongEqualOnesToTheLatestAdded) {
    struct Case {
        const char* name;
        int firstGroup;
        int secondGroup;
        // Applied to the second widget, whose group id is lower than or equal to the first one's
        // in each case.
        bool lowerAccepts;
        Lines expected;
    };
    const Case cases[] = {
        {"lower id first", 5, 2, true, {"w2 acceptDown 0", "focus w2 FE_DOWN"}},
        {"declined goes on", 5, 2, false, {"w2 acceptDown 0", "w1 acceptDown 0", "focus w1 FE_DOWN"}},
        {"equal ids: latest first", 4, 4, true, {"w2 acceptDown 0", "focus w2 FE_DOWN"}},
    };
    for (const Case& c : cases) {
        manager.clearAndDestroyAllWidgets();
        // No case lifts its finger, and with multi-touch off a finger still on record would make
        // the next touchDown be ignored.
        manager.resetFingers();
        add(1, Vector2(100, 100), c.firstGroup);
        RecordingWidget* second = add(2, Vector2(120, 100), c.secondGroup);
        second->acceptsDown = c.lowerAccepts;
        // Drops the lines written while the previous case's widgets were torn down.
        take();
        // The widgets span x 50 to 150 and 70 to 170, so x = 110 lies in both and the order of
        // offers decides.
        manager.touchDown(0, Vector2(110, 100));
        manager.update(kFrame);
        EXPECT_EQ(takeFingerLines(), c.expected) << c.name;
    }
}

TEST_F(WidgetManagerTest, AMovingFingerIsTakenOnlyByAWidgetOfLowerGroupId) {
    RecordingWidget* owner = add(5, Vector2(100, 100), 5);
    add(3, Vector2(300, 100), 3);
    add(7, Vector2(500, 100), 7);
    manager.touchDown(0, Vector2(100, 100));
    manager.update(kFrame);
    take();

    manager.touchMoved(0, Vector2(500, 100), Vector2());
    manager.update(kFrame);
    // Widget 7 is under the finger but is not even asked, since 7 is not below the owner's group
    // 5. The owner is asked whether it lets go, and by default it keeps the finger.
    EXPECT_EQ(takeFingerLines(), (Lines{"w5 releaseLeft 0"})) << "group 7 may not take it";

    // Even a willing owner produces no release line below: the takeover by group 3 happens before
    // the owner would be asked.
    owner->releases = true;
    manager.touchMoved(0, Vector2(300, 100), Vector2());
    manager.update(kFrame);
    // The new widget must accept before the old owner hears of the loss, and the handler gets
    // FE_LOST before FE_ENTERED.
    EXPECT_EQ(takeFingerLines(), (Lines{"w3 acceptEntered 0", "w5 lost 0", "focus w5 FE_LOST", "focus w3 FE_ENTERED"}));
}

TEST_F(WidgetManagerTest, TheOwnerIsAskedEveryUpdateAndReportsHowItLetGo) {
    struct Case {
        const char* name;
        Vector2 moveTo;  // (0, 0): no move
        Lines expected;
    };
    const Case cases[] = {
        {"stayed inside", Vector2(), {"w1 releaseStayed 0", "focus w1 FE_STAYED"}},
        // Let go in the first pass, the finger is offered to everyone in the second.
        {"moved inside", Vector2(120, 110), {"w1 releaseMoved 0", "focus w1 FE_MOVED", "w1 acceptEntered 0"}},
        {"moved outside", Vector2(400, 400), {"w1 releaseLeft 0", "focus w1 FE_LEFT"}},
    };
    for (const Case& c : cases) {
        manager.clearAndDestroyAllWidgets();
        manager.resetFingers();
        RecordingWidget* widget = add(1, Vector2(100, 100), 0);
        // Declining entries keeps the widget from taking its finger straight back in the "moved
        // inside" case, so that case ends with an offer and no FE_ENTERED.
        widget->acceptsEntered = false;
        manager.touchDown(0, Vector2(100, 100));
        manager.update(kFrame);
        take();
        // Set after the first update, so that the widget already owns the finger when it is asked
        // to let go.
        widget->releases = true;
        if (c.moveTo != Vector2()) {
            manager.touchMoved(0, c.moveTo, Vector2());
        }
        manager.update(kFrame);
        EXPECT_EQ(takeFingerLines(), c.expected) << c.name;
        // A finger without an owner that has not moved since is not offered again, so this update
        // leaves no finger lines.
        manager.update(kFrame);
        EXPECT_EQ(takeFingerLines(), Lines()) << c.name << ": let go for good";
    }
}

TEST_F(WidgetManagerTest, ADownNobodyTookIsOfferedAgainOnlyAsAnEntryAfterItMoves) {
    RecordingWidget* widget = add(1, Vector2(100, 100), 0);
    widget->acceptsDown = false;
    manager.touchDown(0, Vector2(100, 100));
    manager.update(kFrame);
    manager.update(kFrame);
    // Two updates but a single offer: a declined down is not repeated while the finger rests.
    EXPECT_EQ(takeFingerLines(), (Lines{"w1 acceptDown 0"}));

    manager.touchMoved(0, Vector2(110, 100), Vector2());
    manager.update(kFrame);
    EXPECT_EQ(takeFingerLines(), (Lines{"w1 acceptEntered 0", "focus w1 FE_ENTERED"}));
}

TEST_F(WidgetManagerTest, AMoveBeforeTheFirstUpdateIsStillADownAtTheLatestPosition) {
    add(1, Vector2(100, 100), 0);
    add(2, Vector2(400, 100), 0);
    manager.touchDown(0, Vector2(100, 100));
    // The finger leaves widget 1 before any update has seen it. The down is judged at (400, 100),
    // so widget 1 is never asked and widget 2 gets a down, not an entry.
    manager.touchMoved(0, Vector2(400, 100), Vector2());
    manager.update(kFrame);
    EXPECT_EQ(takeFingerLines(), (Lines{"w2 acceptDown 0", "focus w2 FE_DOWN"}));
}

TEST_F(WidgetManagerTest, WithMultiTouchOffASecondFingerIsIgnoredWhateverItsId) {
    VorlaneTest::LogCapture log;
    add(1, Vector2(100, 100), 0);
    manager.touchDown(0, Vector2(100, 100));
    manager.touchDown(1, Vector2(100, 100));
    // The id matches the finger already down, but with multi-touch off the call is dropped before
    // any replacement, so the "same ID" message is not logged.
    manager.touchDown(0, Vector2(110, 100));
    EXPECT_EQ(manager.getFingerCount(), 1u);
    EXPECT_FALSE(log.contains("same ID")) << "a repeated id does not replace the finger";

    // Finger 1 was never recorded, so its lift is logged and must leave finger 0 in place.
    manager.touchUp(1, Vector2(100, 100));
    EXPECT_TRUE(log.contains("touchUp WARNING - removed finger not found in map! [1]  fingerCount:1"));
    EXPECT_EQ(manager.getFingerCount(), 1u);
}

TEST_F(WidgetManagerTest, WithMultiTouchOnARepeatedIdCompletesTheOldFingerAsATap) {
    VorlaneTest::LogCapture log;
    manager.setMultiTouchEnabled(true);
    add(1, Vector2(100, 100), 0);
    manager.touchDown(0, Vector2(100, 100));
    manager.touchDown(1, Vector2(500, 500));
    // The old finger 0 is still a pending down, so replacing it delivers down and up at once,
    // without an update. The new finger 0 then waits for its own first update.
    manager.touchDown(0, Vector2(600, 600));
    EXPECT_EQ(take(), (Lines{"w1 acceptDown 0", "focus w1 FE_DOWN", "w1 up 0", "focus w1 FE_UP"}));
    EXPECT_TRUE(log.contains("new finger with same ID [0] as existing finger!"));
    // Finger 1 and the new finger 0; the old finger 0 no longer counts.
    EXPECT_EQ(manager.getFingerCount(), 2u);
}

TEST_F(WidgetManagerTest, UnknownFingersAreLoggedAndIgnored) {
    VorlaneTest::LogCapture log;
    manager.touchMoved(4, Vector2(1, 1), Vector2());
    manager.touchUp(4, Vector2(1, 1));
    EXPECT_TRUE(log.contains("touchMoved ERROR - moved finger not found in map! 4"));
    EXPECT_TRUE(log.contains("touchUp WARNING - removed finger not found in map! [4]  fingerCount:0"));
}

TEST_F(WidgetManagerTest, AnInvisibleGroupHidesNeitherItsChildrenFromFingersNorFromDrawing) {
    RecordingWidget* group = add(1, Vector2(100, 100), 0);
    RecordingWidget* child = new RecordingWidget(2, Vector2(), Vector2(100, 100));
    group->addChild(child);
    // The position is relative to the parent: (100, 100) plus (300, 100) puts the child's centre
    // at (400, 200), where the finger goes down below.
    child->setLocalPosition(Vector2(300, 100));
    child->setGroupID(0);
    group->setVisible(false);

    EXPECT_EQ(manager.getWidget(2), child);
    manager.touchDown(0, Vector2(400, 200));
    manager.update(kFrame);
    // The full journal shows that fingers are handled before widgets are updated. The hidden
    // parent appears nowhere, while its child is offered the finger and updated.
    EXPECT_EQ(take(), (Lines{"w2 acceptDown 0", "focus w2 FE_DOWN", "w2 update"}));

    SpriteBatch batch;
    manager.drawAll(batch);
    EXPECT_EQ(take(), (Lines{"w2 draw"}));
}

TEST_F(WidgetManagerTest, OnlyVisibleWidgetsAreUpdatedAndTheirReportsReachTheHandler) {
    RecordingWidget* first = add(1, Vector2(100, 100), 0);
    RecordingWidget* second = add(2, Vector2(300, 100), 0);
    RecordingWidget* hidden = add(3, Vector2(500, 100), 0);
    first->reports = true;
    hidden->reports = true;
    hidden->setVisible(false);
    second->reports = false;
    manager.update(kFrame);
    // Updates run from the latest added to the first. A report reaches the handler right after
    // that widget's own update, and hidden widget 3 neither updates nor reports although its flag
    // is set.
    EXPECT_EQ(take(), (Lines{"w2 update", "w1 update", "event 1 1"}));
}

TEST_F(WidgetManagerTest, LayerRangesChooseWhatIsDrawn) {
    for (int layer = 0; layer < 4; ++layer) {
        add(layer, Vector2(100.0f + 100.0f * layer, 100), 0)->setLayer(layer);
    }
    // The count is the highest layer in use plus one, here 3 + 1.
    EXPECT_EQ(manager.getLayerCount(), 4);
    struct Case {
        int first;
        int last;
        Lines expected;
    };
    // Both ends of a range are inclusive, and -1 leaves that end open: {2, -1} draws layers 2 and
    // 3, and {-1, 1} draws 0 and 1.
    const Case cases[] = {
        {2, -1, {"w3 draw", "w2 draw"}},
        {-1, -1, {"w3 draw", "w2 draw", "w1 draw", "w0 draw"}},
        {-1, 1, {"w1 draw", "w0 draw"}},
        {1, 2, {"w2 draw", "w1 draw"}},
    };
    SpriteBatch batch;
    for (const Case& c : cases) {
        manager.drawLayerRange(batch, c.first, c.last);
        EXPECT_EQ(take(), c.expected) << c.first << ".." << c.last;
    }
}

TEST_F(WidgetManagerTest, WidgetsWhollyOffScreenAreNotDrawnAndOnesTouchingTheEdgeAre) {
    struct Case {
        Vector2 position;
        bool drawn;
    };
    // 100 by 100 widgets: half a side is 50.
    const Case cases[] = {
        {Vector2(-50, 300), true},   {Vector2(-51, 300), false}, {Vector2(1330, 300), true},
        {Vector2(1331, 300), false}, {Vector2(600, 770), true},  {Vector2(600, -51), false},
    };
    SpriteBatch batch;
    for (const Case& c : cases) {
        manager.clearAndDestroyAllWidgets();
        add(1, c.position, 0);
        take();
        manager.drawAll(batch);
        EXPECT_EQ(take(), c.drawn ? Lines{"w1 draw"} : Lines()) << c.position.x << ", " << c.position.y;
    }
}

TEST_F(WidgetManagerTest, LookupsCountsAndTheBoundingArea) {
    // With no widgets the area is flagged invalid, so callers must check valid before using min
    // and max.
    EXPECT_FALSE(manager.getBoundingArea().valid);
    EXPECT_EQ(manager.getHighestWidgetIndex(), -1);
    RecordingWidget* seven = add(7, Vector2(100, 100), 0);
    add(3, Vector2(1000, 600), 0)->setVisible(false);
    EXPECT_EQ(manager.getWidget(7), seven);
    EXPECT_EQ(manager.getWidget(8), nullptr);
    // This is the largest id present, not the number of widgets: two widgets, yet 7.
    EXPECT_EQ(manager.getHighestWidgetIndex(), 7);

    const AABB area = manager.getBoundingArea();
    EXPECT_EQ(area.min, Vector2(50, 50));
    // Widget 7 spans 50 to 150 on both axes; widget 3 spans 950 to 1050 by 550 to 650. The area is
    // the union of the two.
    EXPECT_EQ(area.max, Vector2(1050, 650)) << "invisible widgets count";

    seven->setLayer(5);
    // Layers need not be filled: one widget on layer 5 gives 6.
    EXPECT_EQ(manager.getLayerCount(), 6);

    manager.reloadFonts();
    EXPECT_EQ(take(), (Lines{"w3 reloadFont", "w7 reloadFont"}));
}

// Customize mode.

TEST_F(WidgetManagerTest, SnappingPullsEdgesOntoTheAreaWithinTwelvePixelsAndKeepsTheCentreInside) {
    RecordingWidget* edge = add(1, Vector2(100, 100), 0, Vector2(40, 40));
    RecordingWidget* centre = add(2, Vector2(100, 100), 0, Vector2(40, 40));
    // Type 1 snaps the widget's centre to the border, where the default type used by the other
    // widget snaps its edges.
    centre->setSnapType(1);
    const AABB area(Vector2(0, 0), Vector2(1280, 720));
    struct Case {
        Widget* widget;
        Vector2 dragged;
        Vector2 landed;
    };
    // Half of 40 is 20, and an edge-snapped centre lands 24 from the border, leaving the edge 4
    // inside. The twelve pixels are measured to that landing point: 27 is 3 away and snaps, 37 is
    // 13 away and stays, 1245 is 11 short of 1256 and snaps. At -30 nothing is near enough, so the
    // centre is just clamped to 0. For centre snapping, 12 is still within reach and 13 is not.
    const Case cases[] = {
        {edge, Vector2(27, 360), Vector2(24, 360)},
        {edge, Vector2(37, 360), Vector2(37, 360)},
        {edge, Vector2(1245, 360), Vector2(1256, 360)},
        {edge, Vector2(-30, 360), Vector2(0, 360)},
        {edge, Vector2(640, 12.9f), Vector2(640, 24)},
        {edge, Vector2(640, 707), Vector2(640, 696)},
        {centre, Vector2(12, 360), Vector2(0, 360)},
        {centre, Vector2(13, 360), Vector2(13, 360)},
        {centre, Vector2(1290, 730), Vector2(1280, 720)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager._snapWidget(c.widget, c.dragged, area), c.landed) << c.dragged.x << ", " << c.dragged.y;
    }
}

TEST_F(WidgetManagerTest, InCustomizeModeAFingerDragsTheWidgetItGrabsWithSnappingAndNoReports) {
    RecordingWidget* fixed = add(1, Vector2(400, 300), 0, Vector2(40, 40));
    fixed->setAllowCustomize(false);
    RecordingWidget* movable = add(2, Vector2(100, 100), 0, Vector2(40, 40));
    movable->reports = true;
    manager.setCustomizeMode(true);

    manager.touchDown(0, Vector2(400, 300));
    manager.update(kFrame);
    EXPECT_FALSE(manager.isMovingWidget()) << "a widget that may not move is not grabbed";
    // Multi-touch is off, so this finger must be lifted before the next touchDown can count.
    manager.touchUp(0, Vector2(400, 300));
    take();

    // Grabbing at (110, 105) on a widget centred at (100, 100) fixes an offset of (10, 5) for the
    // whole drag.
    manager.touchDown(0, Vector2(110, 105));
    manager.update(kFrame);
    EXPECT_TRUE(manager.isMovingWidget());
    manager.touchMoved(0, Vector2(40, 305), Vector2());
    manager.update(kFrame);
    // (40, 305) minus the offset gives (30, 300); x is 6 from the landing point 24 and snaps,
    // while y is near no border.
    EXPECT_EQ(movable->getLocalPosition(), Vector2(24, 300)) << "grab offset (10, 5), left edge snapped";
    manager.touchMoved(0, Vector2(210, 205), Vector2());
    manager.update(kFrame);
    // The position is worked out afresh from finger and offset, (210, 205) minus (10, 5), so the
    // earlier snap leaves no lasting shift.
    EXPECT_EQ(movable->getLocalPosition(), Vector2(200, 200));
    EXPECT_TRUE(take().empty()) << "no finger offers, updates or reports in customize mode";

    manager.touchUp(0, Vector2(210, 205));
    // The grab made the widget the finger's owner without any accept call, so the lift is still
    // delivered to it and to the handler.
    EXPECT_EQ(take(), (Lines{"w2 up 0", "focus w2 FE_UP"}));
}

TEST_F(WidgetManagerTest, ACustomizeAreaKeepsTheDraggedWidgetInside) {
    RecordingWidget* widget = add(1, Vector2(150, 150), 0, Vector2(20, 20));
    widget->setCustomizeArea(AABB(Vector2(100, 100), Vector2(300, 300)));
    manager.setCustomizeMode(true);
    manager.touchDown(0, Vector2(150, 150));
    manager.update(kFrame);
    manager.touchMoved(0, Vector2(500, 200), Vector2());
    manager.update(kFrame);
    // The widget's own area takes the place of the screen: x = 500 is clamped to 300, y = 200
    // already lies inside. The centre is what is held in, so the right edge may reach 310.
    EXPECT_EQ(widget->getLocalPosition(), Vector2(300, 200));
}

TEST_F(WidgetManagerTest, UntilAWidgetIsGrabbedTheMovableWidgetsJiggleByAtMostAPixel) {
    // Placed far off screen on purpose: that it is drawn at all shows that the on-screen test is
    // skipped for it.
    RecordingWidget* movable = add(1, Vector2(-500, -500), 0);
    RecordingWidget* fixed = add(2, Vector2(100, 100), 0);
    fixed->setAllowCustomize(false);
    manager.setCustomizeMode(true);
    // Allowed lengths of the jiggle offset in hundredths of a pixel. Whole numbers are compared so
    // that float rounding cannot fail the test; the largest, 100, is the one-pixel limit.
    const std::set<int> radii = {0, 4, 32, 36, 64, 68, 96, 100};
    SpriteBatch batch;
    for (int frame = 0; frame < 50; ++frame) {
        take();
        manager.drawAll(batch);
        EXPECT_EQ(take(), (Lines{"w2 draw", "w1 draw"})) << "jiggled widgets skip the on-screen test";
        const int hundredths = static_cast<int>(std::lround(movable->drawnOffset.length() * 100.0f));
        EXPECT_EQ(radii.count(hundredths), 1u) << hundredths;
        EXPECT_EQ(fixed->drawnOffset, Vector2());
    }

    // Brought on screen so that the finger below can grab it.
    movable->setLocalPosition(Vector2(300, 300));
    manager.touchDown(0, Vector2(300, 300));
    manager.update(kFrame);
    // Clears what the last jiggled draw may have left, so a non-zero offset below could come only
    // from the new draw.
    movable->setDrawOffset(Vector2());
    manager.drawAll(batch);
    EXPECT_EQ(movable->drawnOffset, Vector2()) << "no jiggle once a widget was grabbed";
}

// The handler acting from inside its reports, and fingers of removed widgets.

TEST_F(WidgetManagerTest, ADestroyedOwnerGetsNothingMoreAndItsFingerIsFreeUntilTheLift) {
    struct Case {
        const char* name;
        // Each way of destroying must end with widget 2 deleted, directly, along with its parent,
        // or with all widgets.
        std::function<void(WidgetManager&, RecordingWidget*)> destroy;
    };
    const Case cases[] = {
        {"the widget", [](WidgetManager& m, RecordingWidget* w) { m.removeAndDestroyWidget(w); }},
        {"its parent", [](WidgetManager& m, RecordingWidget* w) {
             m.removeAndDestroyWidget(static_cast<Widget*>(w->getParent()));
         }},
        {"all widgets", [](WidgetManager& m, RecordingWidget*) { m.clearAndDestroyAllWidgets(); }},
    };
    for (const Case& c : cases) {
        manager.clearAndDestroyAllWidgets();
        RecordingWidget* parent = add(1, Vector2(600, 600), 0);
        RecordingWidget* owner = new RecordingWidget(2, Vector2(), Vector2(100, 100));
        parent->addChild(owner);
        // Relative to the parent at (600, 600), this puts the owner at (100, 100), under the
        // finger.
        owner->setLocalPosition(Vector2(-500, -500));
        owner->setGroupID(5);
        manager.touchDown(0, Vector2(100, 100));
        manager.update(kFrame);
        take();

        c.destroy(manager, owner);
        // The record outlives its owner and goes away with the lift, so later moves of the same
        // finger are still matched to it.
        EXPECT_EQ(manager.getFingerCount(), 1u) << c.name;
        manager.touchMoved(0, Vector2(110, 100), Vector2());
        manager.update(kFrame);
        manager.touchUp(0, Vector2(110, 100));
        const Lines lines = take();
        auto deleted = std::find(lines.begin(), lines.end(), "w2 deleted");
        // Must be an ASSERT: if the line were missing, the loop below would step past the end of
        // the vector.
        ASSERT_NE(deleted, lines.end()) << c.name;
        for (auto later = deleted + 1; later != lines.end(); ++later) {
            // Searching for the bare name also catches handler lines such as "focus w2 FE_UP", not
            // just calls on the widget itself.
            EXPECT_EQ(later->find("w2"), std::string::npos) << c.name << ": " << *later;
        }
        EXPECT_EQ(manager.getFingerCount(), 0u) << c.name;
    }
}

TEST_F(WidgetManagerTest, ARemovedWidgetIsToldItsFingersAreLostAndGetsNoFurtherCalls) {
    RecordingWidget* owner = add(1, Vector2(100, 100), 0);
    manager.touchDown(0, Vector2(100, 100));
    manager.update(kFrame);
    take();

    manager.removeWidget(owner);
    // A removal tells the widget but sends no FE_LOST to the handler, unlike a takeover by another
    // widget.
    EXPECT_EQ(take(), (Lines{"w1 lost 0"}));
    manager.update(kFrame);
    manager.touchUp(0, Vector2(100, 100));
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(manager.getWidget(1), nullptr);
    // removeWidget hands ownership back, so the test has to free the widget.
    delete owner;
}

TEST_F(WidgetManagerTest, ResetFingersTellsEachOwnerAndFreesEveryRecord) {
    VorlaneTest::LogCapture log;
    add(1, Vector2(100, 100), 0);
    manager.touchDown(0, Vector2(100, 100));
    manager.update(kFrame);
    take();

    manager.resetFingers();
    EXPECT_EQ(take(), (Lines{"w1 lost 0"}));
    EXPECT_EQ(manager.getFingerCount(), 0u);

    // The lift that never came for the old finger does not block a single-touch screen.
    manager.touchDown(3, Vector2(100, 100));
    manager.update(kFrame);
    EXPECT_EQ(takeFingerLines(), (Lines{"w1 acceptDown 3", "focus w1 FE_DOWN"}));
    // Finger 0 was dropped by the reset, so its late lift is treated as unknown and does not touch
    // finger 3.
    manager.touchUp(0, Vector2(100, 100));
    EXPECT_TRUE(log.contains("removed finger not found in map! [0]"));
}

TEST_F(WidgetManagerTest, AHandlerThatDestroysOrAddsWidgetsDuringTheUpdatesDoesNotBreakTheWalk) {
    RecordingWidget* last = add(1, Vector2(100, 100), 0);
    RecordingWidget* middle = add(2, Vector2(300, 100), 0);
    RecordingWidget* first = add(3, Vector2(500, 100), 0);
    last->reports = true;
    middle->reports = true;
    first->reports = true;
    handler.onEvent = [this](int id, Widget* widget) {
        if (id == 3) {
            // Widget 2 comes next in the walk, so the manager must cope with losing a widget it
            // has not reached, and then with losing the very one whose report is running.
            manager.removeAndDestroyWidget(manager.getWidget(2));
            manager.removeAndDestroyWidget(widget);
            add(4, Vector2(700, 100), 0)->reports = true;
        }
    };
    manager.update(kFrame);
    // Both deletions happen at once, inside the report, and the walk still reaches widget 1.
    // Widget 4, added during the walk, has to wait for the next update.
    EXPECT_EQ(take(), (Lines{"w3 update", "event 3 3", "w2 deleted", "w3 deleted", "w1 update", "event 1 1"}));
    manager.update(kFrame);
    EXPECT_EQ(take(), (Lines{"w4 update", "event 4 4", "w1 update", "event 1 1"}));

    handler.onEvent = [this](int, Widget*) { manager.clearAndDestroyAllWidgets(); };
    manager.update(kFrame);
    // Widget 1 is deleted before its turn, so the walk ends with no update for it.
    EXPECT_EQ(take(), (Lines{"w4 update", "event 4 4", "w4 deleted", "w1 deleted"}));
}

TEST_F(WidgetManagerTest, AHandlerThatResetsTheFingersInsideAReportEndsThatFingerSafely) {
    add(1, Vector2(100, 100), 5);
    RecordingWidget* thief = add(2, Vector2(300, 100), 1);
    thief->acceptsDown = false;
    handler.onFocus = [this](Widget*, FocusEvent event) {
        if (event == FE_DOWN || event == FE_LOST) {
            manager.resetFingers();
        }
    };
    manager.touchDown(0, Vector2(100, 100));
    manager.touchUp(0, Vector2(100, 100));
    // The reset inside FE_DOWN removes the finger while touchUp is still delivering the tap. The
    // owner gets the loss instead of the up, and no FE_UP follows.
    EXPECT_EQ(take(), (Lines{"w1 acceptDown 0", "focus w1 FE_DOWN", "w1 lost 0"}));

    manager.touchDown(0, Vector2(100, 100));
    // With no callback set, widget 1 can take the finger undisturbed; the reset is armed again
    // just before the takeover.
    handler.onFocus = nullptr;
    manager.update(kFrame);
    handler.onFocus = [this](Widget*, FocusEvent event) {
        if (event == FE_LOST) {
            manager.resetFingers();
        }
    };
    manager.touchMoved(0, Vector2(300, 100), Vector2());
    manager.update(kFrame);
    // When FE_LOST arrives, widget 2 already owns the finger, so the nested reset tells it that
    // the finger is lost. The FE_ENTERED that would normally come next is not sent.
    EXPECT_EQ(takeFingerLines(),
              (Lines{"w1 acceptDown 0", "focus w1 FE_DOWN", "w2 acceptEntered 0", "w1 lost 0", "focus w1 FE_LOST",
                     "w2 lost 0"}));
    EXPECT_EQ(manager.getFingerCount(), 0u);
}

}  // namespace
