/*
 * Tests how XML layouts become widgets: positions, base files, prototypes, updates of loaded
 * widgets, failures, and the attributes of the different widget kinds. The fixture writes layouts
 * into a temporary folder that the file manager singleton searches, loads them into a 1280 by 720
 * widget manager, and counts completions in a Completion. Two file handlers stand in front of the
 * file system, one to record the reads and one to delay them. A derived fixture adds a text script
 * and loads one widget of a given kind at a time.
 */
#include "WidgetRecorder.h"

#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Canvas.h"
#include "Graphics/GUI/Widget_ColorPicker.h"
#include "Graphics/GUI/Widget_IconList.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_MovingTextBox.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_SlideWheel.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "Graphics/GUI/Widget_TimedButton.h"
#include "Graphics/GUI/Widget_Toggle.h"
#include "Graphics/ScreenCoord.h"
#include "IO/FileManager.h"
#include "Text/TextManager.h"

#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Vorlane;
using WidgetTest::RecordingHandler;

namespace {

// Counts completions and keeps what the last one said; can act from inside the callback.
struct Completion {
    // The count and the result are stored before `then` runs, so the action, or a load it starts,
    // already sees this completion.
    void onFinished(void* data) {
        ++calls;
        success = static_cast<WidgetHelper::FinishedLoadingWidgetsParameters*>(data)->success;
        if (then) {
            then();
        }
    }
    // Bound to this object's address, so the Completion must outlive the load it is given to.
    CallbackPtr callback() { return makeMemberCallback(this, &Completion::onFinished); }

    int calls = 0;
    bool success = false;
    std::function<void()> then;
};

// Asked first; writes down every name and passes the request on to the file system.
class NameRecorder : public FileManager::FileHandler {
public:
    void fileExists(const std::string& name, CallbackPtr callback, const PropertyList& userData) override {
        FileManager::getInstancePtr()->_existFail(name, this, callback, userData);
    }
    void readFile(const std::string& name, CallbackPtr callback, const PropertyList& userData) override {
        // Written down before the request is passed on: the file system answers within that call,
        // and the callback may ask for the next file, which would otherwise be listed ahead of
        // this one.
        names.push_back(name);
        FileManager::getInstancePtr()->_readFail(name, this, callback, userData);
    }
    std::vector<std::string> names;
};

// A file source that answers later: requests wait until deliver() reads them from the folder.
class LaterHandler : public FileManager::FileHandler {
public:
    explicit LaterHandler(const TestSupport::TempDir& dir) : mDir(dir) {}

    void fileExists(const std::string& name, CallbackPtr callback, const PropertyList& userData) override {
        FileManager::getInstancePtr()->_existFail(name, this, callback, userData);
    }
    void readFile(const std::string& name, CallbackPtr callback, const PropertyList& userData) override {
        // A file the folder doesn't have is passed on at once and never waits. Names begin with a
        // slash, so they join the folder's path directly.
        if (access((mDir.path() + name).c_str(), R_OK) != 0) {
            FileManager::getInstancePtr()->_readFail(name, this, callback, userData);
            return;
        }
        mWaiting.push_back(Request{name, callback});
    }
    // Answers the requests waiting now (not those their callbacks make); false when none.
    bool deliver() {
        std::vector<Request> now;
        // The queue is emptied into a local list first, because a callback may ask for another
        // file; that push into the queue would invalidate a loop running over it. Such a request
        // waits for the next deliver().
        now.swap(mWaiting);
        for (Request& request : now) {
            const std::string text = TestSupport::readFile(mDir.path() + request.name);
            // No terminator is added, so the reader has to go by the size passed with the buffer.
            char* buffer = new char[text.size()];
            text.copy(buffer, text.size());
            FileManager::getInstancePtr()->_readSuccess(request.name, this);
            PropertyList none;
            FileManager::ReadFileCallbackParameters read{request.name, buffer, static_cast<uint32_t>(text.size()),
                                                         request.name, "LATER", none};
            request.callback->invoke(&read);
        }
        return !now.empty();
    }

private:
    struct Request {
        std::string name;
        CallbackPtr callback;
    };
    // A reference, so the folder must outlive the handler.
    const TestSupport::TempDir& mDir;
    std::vector<Request> mWaiting;
};

// The root attributes follow the tag name directly and must bring their own leading space, as in "
// baseLayoutFile=\"/Data/C.xml\"".
std::string layout(const std::string& body, const std::string& rootAttributes = "") {
    return "<?xml version=\"1.0\"?>\n<Widgets" + rootAttributes + ">\n" + body + "</Widgets>\n";
}

class WidgetHelperTest : public ::testing::Test {
protected:
    // The manager is given the handler's address, so the handler is declared before it and
    // destroyed after it.
    WidgetHelperTest() : manager(&handler, Vector2(1280, 720)) {
        ScreenCoord::setScreenResolution(Vector2(1280, 720));
        FileManager::getInstancePtr()->addBasePath(dir.path(), 1);
    }
    // The file manager is a singleton; deleting it keeps this test's folder from being searched by
    // the next test.
    ~WidgetHelperTest() override { delete FileManager::getInstancePtr(); }

    void write(const std::string& name, const std::string& text) { dir.write("Data/" + name, text); }

    // Loads "/Data/<name>" into the manager; the number of completions it saw.
    int load(const std::string& name) {
        // The difference tells when the answer came: 1 if the load finished inside the call, 0 if
        // a file source still holds the request.
        const int before = done.calls;
        WidgetHelper::loadWidgetsXML("/Data/" + name, &manager, done.callback());
        return done.calls - before;
    }

    // What the action logged, message after message; it writes nothing on standard output.
    static std::string loggedBy(const std::function<void()>& action) {
        // The inner block ends the output capture before the expectation below, so that a failure
        // report isn't swallowed by the capture it is about.
        VorlaneTest::LogCapture log;
        std::string printed;
        {
            TestSupport::CapturedOutput out;
            action();
            printed = out.text();
        }
        EXPECT_EQ("", printed);
        std::string logged;
        for (const VorlaneTest::LogCapture::Entry& entry : log.entries()) {
            logged += entry.message;
        }
        return logged;
    }

    int widgetCount() {
        int count = 0;
        // Looks up ids -1 to 99 one at a time, so tests that count widgets must keep their ids
        // below 100.
        for (int id = -1; id < 100; ++id) {
            count += manager.getWidget(id) ? 1 : 0;
        }
        return count;
    }

    TestSupport::TempDir dir;
    RecordingHandler handler;
    WidgetManager manager;
    Completion done;
};

// Four numbers are a fraction of the screen followed by pixels: "0.5 0.5 10 -20" gives 640 + 10
// and 360 - 20. A forced aspect derives one side from the other, 320 / (4:3) = 240, or 360 * 2 =
// 720 when based on the height. With keepAspect a new widget comes out square, 320 by 320,
// although half the screen's height is 360. Positions are centres, so a 100 by 50 widget justified
// to "1 1" stands at 1280 - 50 and 720 - 25, and pos is added to that.
TEST_F(WidgetHelperTest, PositionAndSizeFollowTheirAttributes) {
    struct Case {
        const char* attributes;
        Vector2 position;
        Vector2 size;
    };
    // Widget 1, the parent where one is named, stands at (200, 100) with a size of 80 x 40.
    const Case cases[] = {
        {"pos=\"0.5 0.5\"", Vector2(640, 360), Vector2(0, 0)},
        {"pos=\"0.5 0.5 10 -20\"", Vector2(650, 340), Vector2(0, 0)},
        {"size=\"0.25 0\" forceAspect=\"4:3\"", Vector2(0, 0), Vector2(320, 240)},
        {"size=\"0 0.5\" forceAspect=\"2\" aspectBasis=\"Height\"", Vector2(0, 0), Vector2(720, 360)},
        {"size=\"0.25 0.5\" keepAspect=\"true\"", Vector2(0, 0), Vector2(320, 320)},
        {"size=\"0 0 100 50\" justifyWidget=\"0 0\"", Vector2(50, 25), Vector2(100, 50)},
        {"size=\"0 0 100 50\" justifyWidget=\"1 1\"", Vector2(1230, 695), Vector2(100, 50)},
        {"size=\"0 0 100 50\" justifyWidget=\"1 1\" pos=\"0 0 -5 5\"", Vector2(1225, 700), Vector2(100, 50)},
        {"parent=\"1\" size=\"0 0 20 20\" parentLineUpX=\"true\"", Vector2(250, 100), Vector2(20, 20)},
        {"parent=\"1\" size=\"0 0 20 20\" parentLineUpY=\"yes\"", Vector2(200, 130), Vector2(20, 20)},
        {"parent=\"1\" parentSizeOffsetX=\"true\" parentSizeOffsetY=\"true\"", Vector2(280, 140), Vector2(0, 0)},
        {"parent=\"1\" pos=\"0 0 5 5\"", Vector2(205, 105), Vector2(0, 0)},
        {"parent=\"1\" posByParentSize=\"0.5 1\" parentLineUpX=\"true\"", Vector2(200, 120), Vector2(0, 0)},
        {"parent=\"1\" size=\"0 0 20 20\" justifyWidgetByParent=\"1 0\"", Vector2(230, 90), Vector2(20, 20)},
        {"parent=\"7\" pos=\"0 0 5 5\"", Vector2(5, 5), Vector2(0, 0)},
    };
    // The parent covers x 160 to 240 and y 80 to 120. Lining up puts the child against its far
    // edge: 200 + 40 + 10 = 250. The size offset adds the full size, 200 + 80 = 280.
    // posByParentSize measures from the top left, 160 + 0.5 * 80 = 200 and 80 + 40 = 120, and
    // overrides the line-up. Justifying by the parent stays inside it: 240 - 10 = 230 and 80 + 10
    // = 90.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Without this the entries would update the widgets of the case before and keep settings
        // that the new case doesn't name.
        manager.clearAndDestroyAllWidgets();
        write("case.xml", layout("<Widget type=\"WT_CANVAS\" id=\"1\" pos=\"0 0 200 100\" size=\"0 0 80 40\"/>\n"
                                 "<Widget type=\"WT_CANVAS\" id=\"2\" " +
                                 std::string(c.attributes) + "/>\n"));
        ASSERT_EQ(1, load("case.xml"));
        Widget* widget = manager.getWidget(2);
        ASSERT_NE(nullptr, widget);
        EXPECT_FLOAT_EQ(c.position.x, widget->getLocalPosition().x);
        EXPECT_FLOAT_EQ(c.position.y, widget->getLocalPosition().y);
        EXPECT_FLOAT_EQ(c.size.x, widget->getBaseSize().x);
        EXPECT_FLOAT_EQ(c.size.y, widget->getBaseSize().y);
    }
}

// The unknown parent costs a log message, not the load: the widget is still made, and lining up
// without a parent leaves it at the origin.
TEST_F(WidgetHelperTest, AMissingParentIsReportedAndTheScreenServes) {
    write("orphan.xml", layout("<Widget type=\"WT_CANVAS\" id=\"2\" parent=\"7\" parentLineUpX=\"true\"/>\n"));
    const std::string logged = loggedBy([&] { EXPECT_EQ(1, load("orphan.xml")); });
    EXPECT_NE(std::string::npos, logged.find("Parent with id [7] has not yet been loaded"));
    EXPECT_EQ(Vector2(0, 0), manager.getWidget(2)->getLocalPosition());
}

TEST_F(WidgetHelperTest, ABaseChainIsReadDownAndAppliedUpWithOneCallback) {
    // C makes widget 1; B places widget 2 beside it; A, applied last, moves widget 1 again.
    write("C.xml", layout("<Widget type=\"WT_CANVAS\" id=\"1\" pos=\"0 0 100 100\" size=\"0 0 10 10\"/>\n"));
    write("B.xml", layout("<Widget type=\"WT_CANVAS\" id=\"2\" parent=\"1\" parentLineUpX=\"true\" "
                          "size=\"0 0 10 10\"/>\n",
                          " baseLayoutFile=\"/Data/C.xml\""));
    write("A.xml", layout("<Widget type=\"WT_CANVAS\" id=\"1\" pos=\"0 0 300 100\"/>\n", " baseLayoutFile=\"/Data/B.xml\""));
    NameRecorder recorder;
    // Placed at index 0 so that it is asked ahead of the file system and sees every read.
    FileManager::getInstancePtr()->addFileHandler(0, &recorder);
    // The callback must come after the whole chain is applied, when C's widget already exists.
    done.then = [&] { EXPECT_NE(nullptr, manager.getWidget(1)); };

    ASSERT_EQ(1, load("A.xml"));

    // Each file is read twice: on the way down to find its base, and on the way up to apply it,
    // deepest base first, so that derived files have the last word.
    const std::vector<std::string> expected = {"/Data/A.xml", "/Data/B.xml", "/Data/C.xml",
                                               "/Data/C.xml", "/Data/B.xml", "/Data/A.xml"};
    EXPECT_EQ(expected, recorder.names);
    EXPECT_TRUE(done.success);
    // Widget 2 was lined up while widget 1 still stood at 100: 100 + 5 + 5 = 110. A later moves
    // widget 1 to 300, but the position already worked out doesn't follow. A names no size, so
    // widget 1 keeps the 10 by 10 from C.
    EXPECT_EQ(Vector2(110, 100), manager.getWidget(2)->getLocalPosition());
    EXPECT_EQ(Vector2(300, 100), manager.getWidget(1)->getLocalPosition());
    EXPECT_EQ(Vector2(10, 10), manager.getWidget(1)->getBaseSize());
    EXPECT_EQ(2, widgetCount());
    EXPECT_FALSE(WidgetHelper::isLoadPending("/Data/A.xml"));
    // The recorder lives on the stack and the file manager outlives it, so it must be taken out
    // before the test returns.
    FileManager::getInstancePtr()->removeFileHandler(&recorder);
}

TEST_F(WidgetHelperTest, ABrokenOrMissingBaseLeavesTheRestOfTheChain) {
    write("broken.xml", "<Widgets><Widget type=\"WT_CANVAS\" id=\"9\"");
    write("onBroken.xml", layout("<Widget type=\"WT_CANVAS\" id=\"1\"/>\n", " baseLayoutFile=\"/Data/broken.xml\""));
    write("onMissing.xml", layout("<Widget type=\"WT_CANVAS\" id=\"2\"/>\n", " baseLayoutFile=\"/Data/none.xml\""));
    VorlaneTest::LogCapture log;

    // A base that can't be parsed marks the load as failed, yet the derived file's own widget is
    // still made. A base that can't be read, as in the second load, doesn't even turn success to
    // false.
    ASSERT_EQ(1, load("onBroken.xml"));
    EXPECT_FALSE(done.success);
    EXPECT_TRUE(log.contains("/Data/broken.xml is not a layout"));
    ASSERT_EQ(1, load("onMissing.xml"));
    EXPECT_TRUE(done.success);
    EXPECT_NE(nullptr, manager.getWidget(1));
    EXPECT_NE(nullptr, manager.getWidget(2));
    EXPECT_EQ(nullptr, manager.getWidget(9));
}

TEST_F(WidgetHelperTest, AMissingLayoutIsReportedByNameAndCompletesWithNothingApplied) {
    VorlaneTest::LogCapture log;
    ASSERT_EQ(1, load("nowhere.xml"));
    EXPECT_TRUE(log.contains("XML file /Data/nowhere.xml could not be read"));
    // Success here says only that nothing was malformed. A caller that needs to know whether the
    // file was found can't learn it from this flag.
    EXPECT_TRUE(done.success);
    EXPECT_EQ(0, widgetCount());
    EXPECT_FALSE(WidgetHelper::isLoadPending("/Data/nowhere.xml"));
}

TEST_F(WidgetHelperTest, AWrongRootFailsTheLoadAndCreatesNothing) {
    write("layout.xml", "<Layout><Widget type=\"WT_CANVAS\" id=\"1\"/></Layout>");
    // A readable file with the wrong root does count as a failure, unlike an unreadable one, and
    // the callback still comes exactly once.
    const std::string logged = loggedBy([&] { load("layout.xml"); });
    EXPECT_EQ(1, done.calls);
    EXPECT_FALSE(done.success);
    EXPECT_EQ(0, widgetCount());
    EXPECT_NE(std::string::npos, logged.find("does not match 'Widgets'"));
}

TEST_F(WidgetHelperTest, ACycleOfBasesFailsOnceInsteadOfRecursing) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
    };
    // In the last case the repeated file isn't the one that was asked for, so comparing each base
    // with the first name alone wouldn't catch it; the whole chain has to be searched.
    const Case cases[] = {
        {"itself", {{"self.xml", "/Data/self.xml"}}},
        {"two files", {{"self.xml", "/Data/other.xml"}, {"other.xml", "/Data/self.xml"}}},
        {"back to the middle", {{"self.xml", "/Data/other.xml"}, {"other.xml", "/Data/third.xml"},
                                {"third.xml", "/Data/other.xml"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& file : c.files) {
            write(file.first, layout("<WidgetPrototype name=\"p\" type=\"WT_CANVAS\"/>\n"
                                     "<Widget type=\"WT_CANVAS\" id=\"1\"/>\n",
                                     " baseLayoutFile=\"" + file.second + "\""));
        }
        VorlaneTest::LogCapture log;
        // Assigned in place, so the address the callbacks are bound to stays the same while the
        // result of the last case is wiped.
        done = Completion();
        ASSERT_EQ(1, load("self.xml"));
        EXPECT_FALSE(done.success);
        EXPECT_TRUE(log.contains("already in its chain of bases"));
        // The cycle is found on the way down, before anything is applied, so neither widgets nor
        // prototypes of these files remain.
        EXPECT_EQ(0, widgetCount());
        EXPECT_FALSE(WidgetHelper::isLoadPending("/Data/self.xml"));
        EXPECT_EQ(nullptr, WidgetHelper::_getPrototype("p"));
    }
}

TEST_F(WidgetHelperTest, PrototypesGiveTheirSettingsUntilTheChainEnds) {
    write("base.xml", layout("<WidgetPrototype name=\"tap\" type=\"WT_CANVAS\" pos=\"0 0 40 30\" size=\"0 0 8 6\" "
                             "tapDistance=\"25\" layer=\"3\"/>\n"));
    // The derived file's own prototype starts from the base's and is defined after its use
    // in the file: prototypes come first whatever their order.
    write("protos.xml", layout("<Widget type=\"WT_CANVAS\" id=\"1\" prototype=\"tap\"/>\n"
                               "<Widget type=\"WT_CANVAS\" id=\"2\" prototype=\"tap\" pos=\"0 0 500 400\"/>\n"
                               "<Widget type=\"WT_CANVAS\" id=\"3\" prototype=\"slow\"/>\n"
                               "<Widget type=\"WT_CANVAS\" id=\"4\" prototype=\"nothing\" tapDistance=\"3\"/>\n"
                               "<WidgetPrototype name=\"slow\" type=\"WT_CANVAS\" prototype=\"tap\" "
                               "tapDuration=\"2\"/>\n",
                               " baseLayoutFile=\"/Data/base.xml\""));
    // Both files are applied in this one load, so the base's "tap" is known when the derived file
    // uses it.
    ASSERT_EQ(1, load("protos.xml"));

    auto* plain = static_cast<Widget_Canvas*>(manager.getWidget(1));
    auto* moved = static_cast<Widget_Canvas*>(manager.getWidget(2));
    auto* slow = static_cast<Widget_Canvas*>(manager.getWidget(3));
    auto* none = static_cast<Widget_Canvas*>(manager.getWidget(4));
    ASSERT_TRUE(plain && moved && slow && none);
    // Widget 1 takes position, size, layer and tap distance from the prototype but keeps its own
    // id. Widget 2 shows that an entry's own attribute wins over the prototype's.
    EXPECT_EQ(Vector2(40, 30), plain->getLocalPosition());
    EXPECT_EQ(Vector2(8, 6), plain->getBaseSize());
    EXPECT_EQ(3, plain->getLayer());
    EXPECT_EQ(1, plain->getWidgetNameAsInt());
    EXPECT_FLOAT_EQ(25.0f, plain->getTapDistance());
    EXPECT_EQ(Vector2(500, 400), moved->getLocalPosition());
    EXPECT_EQ(Vector2(8, 6), moved->getBaseSize());
    // "slow" starts as a copy of "tap" and adds a duration, so its widget has both. An unknown
    // prototype, as for widget 4, leaves just the entry's own attributes and the defaults, such as
    // layer 1.
    EXPECT_FLOAT_EQ(2.0f, slow->getTapDuration());
    EXPECT_FLOAT_EQ(25.0f, slow->getTapDistance());
    EXPECT_FLOAT_EQ(3.0f, none->getTapDistance());
    EXPECT_EQ(1, none->getLayer());

    // The next load has none of them.
    write("later.xml", layout("<Widget type=\"WT_CANVAS\" id=\"5\" prototype=\"tap\"/>\n"));
    ASSERT_EQ(1, load("later.xml"));
    // With "tap" gone the entry falls back to a size of zero, although the earlier load used the
    // same manager.
    EXPECT_EQ(Vector2(0, 0), manager.getWidget(5)->getBaseSize());
}

TEST_F(WidgetHelperTest, APrototypeOfAnotherKindCopiesNothing) {
    write("mismatch.xml", layout("<WidgetPrototype name=\"catcher\" type=\"WT_FINGER_CATCHER\" size=\"0 0 9 9\"/>\n"
                                 "<Widget type=\"WT_CANVAS\" id=\"1\" prototype=\"catcher\" pos=\"0 0 5 5\"/>\n"));
    VorlaneTest::LogCapture log;
    ASSERT_EQ(1, load("mismatch.xml"));
    EXPECT_TRUE(done.success);
    // The message gives both kinds by number. The mismatch isn't a failure of the load: the widget
    // is made with its own position and without the prototype's 9 by 9 size.
    EXPECT_TRUE(log.contains("widget and its prototype are different types: 1 is 6, prototype is 17"));
    Widget* widget = manager.getWidget(1);
    EXPECT_EQ(WT_CANVAS, widget->getWidgetType());
    EXPECT_EQ(Vector2(0, 0), widget->getBaseSize());
    EXPECT_EQ(Vector2(5, 5), widget->getLocalPosition());
}

TEST_F(WidgetHelperTest, APrototypeRedefinedAsAnotherKindReplacesTheOld) {
    write("base.xml", layout("<WidgetPrototype name=\"p\" type=\"WT_FINGER_CATCHER\" size=\"0 0 9 9\"/>\n"));
    write("derived.xml", layout("<WidgetPrototype name=\"p\" type=\"WT_CANVAS\" tapDistance=\"40\"/>\n"
                                "<Widget type=\"WT_CANVAS\" id=\"1\" prototype=\"p\"/>\n",
                                " baseLayoutFile=\"/Data/base.xml\""));
    // The base's finger catcher is defined first and then replaced by a canvas of the same name.
    // The zero size below shows that nothing of the old prototype is mixed into the new one.
    ASSERT_EQ(1, load("derived.xml"));
    auto* canvas = static_cast<Widget_Canvas*>(manager.getWidget(1));
    EXPECT_FLOAT_EQ(40.0f, canvas->getTapDistance());
    EXPECT_EQ(Vector2(0, 0), canvas->getBaseSize());
}

TEST_F(WidgetHelperTest, AnEntryWithTheIdOfALoadedWidgetUpdatesIt) {
    write("hud.xml", layout("<Widget type=\"WT_CANVAS\" id=\"1\" pos=\"0 0 10 10\" size=\"0 0 30 20\" "
                            "priority=\"2\"/>\n"
                            "<Widget type=\"WT_FINGER_CATCHER\" id=\"2\" pos=\"0 0 50 50\"/>\n"));
    ASSERT_EQ(1, load("hud.xml"));
    // Loading the same file again finds both ids taken and updates those widgets, so the count
    // stays at two.
    ASSERT_EQ(1, load("hud.xml"));
    EXPECT_EQ(2, widgetCount());

    write("change.xml", layout("<Widget type=\"WT_CANVAS\" id=\"1\" pos=\"0 0 70 10\" tapDistance=\"4\" "
                               "justifyWidget=\"1 1\" priority=\"5\" visible=\"false\"/>\n"
                               "<Widget type=\"WT_CANVAS\" id=\"2\" pos=\"0 0 99 99\"/>\n"
                               "<Widget type=\"WT_CANVAS\" id=\"1\" size=\"0 0 60 0\" keepAspect=\"true\"/>\n"));
    // Three entries in one file: the first updates widget 1, the second is refused because widget
    // 2 is of another kind, and the third updates widget 1 again on top of the first.
    const std::string logged = loggedBy([&] { load("change.xml"); });
    Widget* canvas = manager.getWidget(1);
    // justifyWidget places the centre by the entry's own size (none given), and pos is added.
    EXPECT_EQ(Vector2(1280 + 70, 720 + 10), canvas->getLocalPosition());
    // keepAspect uses the size the widget already has: 30 by 20 is 3:2, so a width of 60 gives a
    // height of 40.
    EXPECT_EQ(Vector2(60, 40), canvas->getBaseSize());
    EXPECT_FALSE(canvas->isVisible());
    EXPECT_FLOAT_EQ(4.0f, static_cast<Widget_Canvas*>(canvas)->getTapDistance());
    // The update asks for priority 5, but the group is set when a widget is first added and stays
    // at 2.
    EXPECT_EQ(2, canvas->getGroupID());
    EXPECT_NE(std::string::npos, logged.find("Error: trying to override a widget using a different widget type!!\n"));
    EXPECT_EQ(WT_FINGER_CATCHER, manager.getWidget(2)->getWidgetType());
    EXPECT_EQ(Vector2(50, 50), manager.getWidget(2)->getLocalPosition());
    EXPECT_EQ(2, widgetCount());
}

TEST_F(WidgetHelperTest, EntriesOfUnknownKindsAreSkipped) {
    write("kinds.xml", layout("<Widget type=\"WT_NOTHING\" id=\"1\"/>\n"
                              "<Widget id=\"2\"/>\n"
                              "<Widget type=\"WT_MANIPULATOR\" id=\"3\"/>\n"
                              "<Widget type=\"wt_canvas\" id=\"4\"/>\n"
                              "<!-- a comment -->\n"
                              "<Button type=\"WT_CANVAS\" id=\"5\"/>\n"
                              "<Widget type=\"WT_CLASSIC_CONTROLS\" id=\"6\"><Widget type=\"WT_CANVAS\" id=\"7\"/></Widget>\n"
                              "<Widget type=\"WT_FINGER_CATCHER\" id=\"8\"/>\n"));
    ASSERT_EQ(1, load("kinds.xml"));
    EXPECT_TRUE(done.success);
    // Widgets 6 and 8 are left. The others fall out for an unknown or absent type, a kind the
    // loader doesn't make, a type name in lower case, a tag other than Widget, and being nested
    // inside another widget.
    EXPECT_EQ(2, widgetCount());
    EXPECT_EQ(WT_CLASSIC_CONTROLS, manager.getWidget(6)->getWidgetType());
    EXPECT_EQ(WT_FINGER_CATCHER, manager.getWidget(8)->getWidgetType());
}

TEST_F(WidgetHelperTest, PriorityAndLayerAreClamped) {
    struct Case {
        const char* attributes;
        int groupId;
        int layer;
    };
    // A negative priority becomes 0, but a negative layer becomes the default 1, not 0. Layer 0 is
    // valid and is kept as written.
    const Case cases[] = {
        {"", 0, 1},
        {"priority=\"-4\" layer=\"-2\"", 0, 1},
        {"priority=\"3\" layer=\"0\"", 3, 0},
        {"priority=\"7\" layer=\"4\" orientation=\"LANDSCAPE_UP\"", 7, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        manager.clearAndDestroyAllWidgets();
        write("clamp.xml", layout("<Widget type=\"WT_CANVAS\" id=\"1\" " + std::string(c.attributes) + "/>\n"));
        ASSERT_EQ(1, load("clamp.xml"));
        EXPECT_EQ(c.groupId, manager.getWidget(1)->getGroupID());
        EXPECT_EQ(c.layer, manager.getWidget(1)->getLayer());
    }
    // The last case's widget is still loaded after the loop. Its layer 4 makes five layers, 0 to
    // 4.
    EXPECT_EQ(WO_LANDSCAPE_UP, manager.getWidget(1)->getOrientation());
    EXPECT_EQ(5, manager.getLayerCount());
}

TEST_F(WidgetHelperTest, ALoadStartedFromTheCallbackStartsAfresh) {
    write("again.xml", layout("<WidgetPrototype name=\"p\" type=\"WT_CANVAS\" size=\"0 0 5 5\"/>\n"
                              "<Widget type=\"WT_CANVAS\" id=\"1\" prototype=\"p\"/>\n"));
    write("plain.xml", layout("<Widget type=\"WT_CANVAS\" id=\"2\" prototype=\"p\"/>\n"));
    Completion inner;
    // Runs inside the first load's completion. By then the name must no longer be pending and the
    // prototypes must be gone, or the inner load would be mixed up with the outer one.
    done.then = [&] {
        EXPECT_FALSE(WidgetHelper::isLoadPending("/Data/again.xml"));
        WidgetHelper::loadWidgetsXML("/Data/plain.xml", &manager, inner.callback());
    };
    ASSERT_EQ(1, load("again.xml"));
    EXPECT_EQ(1, inner.calls);
    EXPECT_TRUE(inner.success);
    EXPECT_EQ(Vector2(5, 5), manager.getWidget(1)->getBaseSize());
    // The same prototype name gives 5 by 5 in the outer load and nothing in the inner one.
    EXPECT_EQ(Vector2(0, 0), manager.getWidget(2)->getBaseSize());
}

TEST_F(WidgetHelperTest, ALaterFileSourceKeepsChainsApartAndRefusesARepeat) {
    write("first.xml", layout("<WidgetPrototype name=\"p\" type=\"WT_CANVAS\" size=\"0 0 5 5\"/>\n"
                              "<Widget type=\"WT_CANVAS\" id=\"1\" prototype=\"p\"/>\n",
                              " baseLayoutFile=\"/Data/base.xml\""));
    write("base.xml", layout("<Widget type=\"WT_CANVAS\" id=\"3\"/>\n"));
    write("second.xml", layout("<Widget type=\"WT_CANVAS\" id=\"2\" prototype=\"p\"/>\n"));
    LaterHandler later(dir);
    // Asked first, so layouts found in the folder wait for deliver() and several loads can be
    // under way at once.
    FileManager::getInstancePtr()->addFileHandler(0, &later);
    Completion repeat;
    Completion second;

    // No completion yet: the first read is still waiting, which is what lets the next call meet a
    // pending load of the same name.
    EXPECT_EQ(0, load("first.xml"));
    const std::string logged =
        loggedBy([&] { WidgetHelper::loadWidgetsXML("/Data/first.xml", &manager, repeat.callback()); });
    // Started while the first chain is under way. It names the first chain's prototype but must
    // not find it, as the zero size of widget 2 shows further down.
    WidgetHelper::loadWidgetsXML("/Data/second.xml", &manager, second.callback());
    int rounds = 0;
    while (later.deliver()) {
        // A round can make new requests, so the loop goes on until none are waiting; the limit
        // turns an endless chain into a failure instead of a hang.
        ASSERT_LT(++rounds, 20);
    }

    EXPECT_NE(std::string::npos, logged.find("Already trying to load widget file: /Data/first.xml\n"));
    EXPECT_EQ(1, done.calls);
    EXPECT_TRUE(done.success);
    // A refused repeat is logged, and its callback is never called. A caller can't wait for it.
    EXPECT_EQ(0, repeat.calls);
    EXPECT_EQ(1, second.calls);
    EXPECT_EQ(3, widgetCount());
    EXPECT_EQ(Vector2(5, 5), manager.getWidget(1)->getBaseSize());
    EXPECT_EQ(Vector2(0, 0), manager.getWidget(2)->getBaseSize());
    // Removed before this stack object goes, as the file manager lives until the fixture is
    // destroyed.
    FileManager::getInstancePtr()->removeFileHandler(&later);
}

class WidgetKindAttributesTest : public WidgetHelperTest {
protected:
    // The base fixture's constructor has already registered the folder, so the script can be read
    // through the file manager. The texts are static and shared by the whole program, hence the
    // clearing here and in the destructor.
    WidgetKindAttributesTest() {
        dir.write("Script/CD.txt", "TEXT_ID\tenglish\t\nRESUME\tResume\t\n");
        TextManager::clearAll();
        TextManager::loadScriptFromTSV("/Script/CD.txt", {ENGLISH_NTSC});
    }
    ~WidgetKindAttributesTest() override { TextManager::clearAll(); }

    // One widget entry of that kind, 200 x 100, with the given attributes.
    template <typename Kind>
    Kind* loadOne(const char* type, const std::string& attributes) {
        // Clearing makes every case start from a new widget with default settings. It also ends
        // the life of the widget returned by the previous call, so that pointer must not be used
        // any more.
        manager.clearAndDestroyAllWidgets();
        write("one.xml", layout(std::string("<Widget type=\"") + type + "\" id=\"1\" size=\"0 0 200 100\" " +
                                attributes + "/>\n"));
        // An ASSERT can't be used in a function that returns a value, so callers check the pointer
        // themselves.
        EXPECT_EQ(1, load("one.xml"));
        // The cast isn't checked: Kind has to be the class that the type string creates.
        return static_cast<Kind*>(manager.getWidget(1));
    }
};

TEST_F(WidgetKindAttributesTest, PushButtonCaptionsPaddingsAndOffsets) {
    struct Case {
        const char* attributes;
        const char* caption;
        Vector2 edgePadding;
        Vector2 textOffset;
    };
    // A button starts with the edge padding (20, 5).
    const Case cases[] = {
        {"text=\"RESUME\"", "Resume", Vector2(20, 5), Vector2(0, 0)},
        {"text=\"RESUME\" textNT=\"As written\"", "As written", Vector2(20, 5), Vector2(0, 0)},
        {"text=\"NO_SUCH_KEY\"", "NO_SUCH_KEY*S*", Vector2(20, 5), Vector2(0, 0)},
        {"edgePadding=\"6\"", "", Vector2(6, 6), Vector2(0, 0)},
        {"edgePaddingRelative=\"0.1\"", "", Vector2(20, 10), Vector2(0, 0)},
        {"edgePadding=\"6\" edgePaddingRelative=\"0.1\"", "", Vector2(6, 6), Vector2(0, 0)},
        {"edgePaddingRelativeH=\"0.05\"", "", Vector2(10, 5), Vector2(0, 0)},
        {"edgePaddingH=\"3\" edgePaddingRelativeH=\"0.5\" edgePaddingRelativeV=\"0.25\"", "", Vector2(3, 25),
         Vector2(0, 0)},
        {"textOffsetRelative=\"0.5 -0.5\"", "", Vector2(20, 5), Vector2(100, -50)},
        {"textOffset=\"1 2\" textOffsetRelative=\"0.5 -0.5\"", "", Vector2(20, 5), Vector2(1, 2)},
    };
    // Relative values are fractions of the button's own 200 by 100: 0.1 gives a padding of (20,
    // 10), and "0.5 -0.5" an offset of (100, -50). An absolute value wins over a relative one for
    // the same axis, and an axis that isn't named keeps its default. A literal textNT wins over a
    // text key, and an unknown key is shown as the key itself with a mark after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto* button = loadOne<Widget_PushButton>("WT_PUSH_BUTTON", c.attributes);
        ASSERT_NE(nullptr, button);
        EXPECT_EQ(c.caption, button->getDisplayText());
        EXPECT_EQ(c.edgePadding, button->getEdgePadding());
        EXPECT_EQ(c.textOffset, button->getTextOffset());
    }
    auto* button = loadOne<Widget_PushButton>(
        "WT_PUSH_BUTTON", "reactOnDown=\"YES\" textColorRGB=\"1 2 3\" disabledColorRGB=\"4 5 6\" "
                          "textHilightOffsetRelative=\"0 1\" angleDegrees=\"90\" enabled=\"false\"");
    EXPECT_TRUE(button->getReactOnDown());
    // Colours given as RGB get a full alpha of 255.
    EXPECT_EQ(Color(1, 2, 3, 255), button->getTextDisplayColor());
    EXPECT_EQ(Color(4, 5, 6, 255), button->getDisabledColor());
    // Relative to the size as well: 0 * 200 and 1 * 100.
    EXPECT_EQ(Vector2(0, 100), button->getTextHilightOffset());
    EXPECT_NEAR(90.0f, button->getRotation(), 0.01f);
    EXPECT_FALSE(button->getEnabled());
}

TEST_F(WidgetKindAttributesTest, LabelTextsAlignmentsAndPaddings) {
    struct Case {
        const char* attributes;
        const char* text;
        Widget_Label::HAlign halign;
        Widget_Label::VAlign valign;
        float paddingH;
        float paddingV;
    };
    const Widget_Label::HAlign center = Widget_Label::HA_CENTER;
    const Widget_Label::VAlign middle = Widget_Label::VA_CENTER;
    // Paddings are fractions of the label's size, 200 x 100.
    const Case cases[] = {
        {"text=\"RESUME\"", "Resume", center, middle, 0, 0},
        {"text=\"RESUME\" textNT=\"Plain\"", "Plain", center, middle, 0, 0},
        {"halign=\"LEFT\" valign=\"Bottom\"", "", Widget_Label::HA_LEFT, Widget_Label::VA_BOTTOM, 0, 0},
        {"halign=\"right\" valign=\"top\"", "", Widget_Label::HA_RIGHT, Widget_Label::VA_TOP, 0, 0},
        {"textPadding=\"0.1\"", "", center, middle, 40, 20},
        {"textPadding=\"0.1\" paddingL=\"0.25\"", "", center, middle, 70, 20},
        {"paddingT=\"0.3\" paddingV=\"0.05\"", "", center, middle, 0, 10},
        {"paddingL=\"0.35\" paddingH=\"0.01\" paddingB=\"0.2\"", "", center, middle, 4, 20},
    };
    // The getters return the sum of both sides in pixels: 0.1 on each side is 2 * 0.1 * 200 = 40
    // across and 20 down. A single side overrides textPadding, 0.25 * 200 + 20 = 70, while
    // paddingH and paddingV override the single sides, so paddingL 0.35 is lost to paddingH 0.01
    // and 4 remains. Alignment names are accepted in either case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto* label = loadOne<Widget_Label>("WT_LABEL", c.attributes);
        ASSERT_NE(nullptr, label);
        EXPECT_EQ(c.text, label->getText());
        EXPECT_EQ(c.halign, label->getHAlignment());
        EXPECT_EQ(c.valign, label->getVAlignment());
        EXPECT_FLOAT_EQ(c.paddingH, label->getTotalPaddingH());
        EXPECT_FLOAT_EQ(c.paddingV, label->getTotalPaddingV());
    }
    auto* label = loadOne<Widget_Label>("WT_LABEL", "bgBlendColorRGBA=\"10 20 30 40\" textColorRGB=\"1 2 3\" "
                                                    "numTiles=\"2 3\" tileOffset=\"0.25 0.5\" textScale=\"1.5\"");
    EXPECT_EQ(Color(10, 20, 30, 40), label->getBGColorBlend());
    EXPECT_EQ(Color(1, 2, 3, 255), label->getTextDisplayColor());
    EXPECT_EQ(Vector2(0.25f, 0.5f), label->getTileOffset());
    EXPECT_FLOAT_EQ(1.5f, label->getTextScale());
    // A scale of 0 isn't kept as 0 but replaced by one the label works out. This load destroys the
    // widget `label` points to, so it has to come after the checks above.
    const float fitted = loadOne<Widget_Label>("WT_LABEL", "textScale=\"0\"")->getTextScale();
    EXPECT_NE(0.0f, fitted);
}

TEST_F(WidgetKindAttributesTest, ColorPickerGridComesFromItsCounts) {
    auto* picker = loadOne<Widget_ColorPicker>("WT_COLOR_PICKER",
                                               "columnCount=\"10\" rowCount=\"5\" edgePadding=\"10\" "
                                               "edgeAmount=\"0.5\" fireOnUp=\"true\"");
    ASSERT_NE(nullptr, picker);
    EXPECT_EQ(WT_COLOR_PICKER, picker->getWidgetType());
    // The padding is taken off both sides before the split: (200 - 20) / 10 = 18 wide and (100 -
    // 20) / 5 = 16 high.
    EXPECT_EQ(Vector2(18, 16), picker->getSwatchSize());
    // The edge amount shows up as the saturation of the first swatch.
    EXPECT_EQ(Color::fromHSV(0, 0.5f, 1), picker->getSwatchColor(0, 0));
    auto* bare = loadOne<Widget_ColorPicker>("WT_COLOR_PICKER", "");
    EXPECT_EQ(-1, bare->getColumnCount()) << "the counts are always set, -1 when absent";
    EXPECT_EQ(-1, bare->getSelectedIndex());
}

TEST_F(WidgetKindAttributesTest, ProgressBarPaddingModeAndStep) {
    struct Case {
        const char* attributes;
        Vector2 fillScale;
        Widget_ProgressBar::FillMode mode;
        float step;
        bool error;
    };
    const Case cases[] = {
        {"", Vector2(1, 1), Widget_ProgressBar::FM_CLIP, 0.1f, false},
        {"fillPadding=\"0.1\" fillMode=\"repeat\" repeatStep=\"0.25\"", Vector2(0.8f, 0.8f),
         Widget_ProgressBar::FM_REPEAT, 0.25f, false},
        {"fillPaddingL=\"0.1\" fillPaddingR=\"0\" fillPaddingT=\"0.2\" fillPaddingB=\"0.2\" "
         "fillMode=\"stretch\"",
         Vector2(0.9f, 0.6f), Widget_ProgressBar::FM_STRETCH, 0.1f, false},
        {"fillPaddingL=\"0.1\" fillMode=\"Repeat\"", Vector2(0.9f, 1), Widget_ProgressBar::FM_CLIP, 0.1f, true},
    };
    // The fill scale is what the paddings leave of 1: 1 - 0.1 - 0.1 = 0.8, or 1 - 0.2 - 0.2 = 0.6
    // for top and bottom. In the last case the one side given still counts, and an error is logged
    // for the sides left out. Its "Repeat" isn't recognised, because fill modes are
    // case-sensitive, so the bar stays on clipping.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        Widget_ProgressBar* bar = nullptr;
        const std::string logged =
            loggedBy([&]() { bar = loadOne<Widget_ProgressBar>("WT_PROGRESS_BAR", c.attributes); });
        ASSERT_NE(nullptr, bar);
        EXPECT_NEAR(c.fillScale.x, bar->getFillScale().x, 1e-5f);
        EXPECT_NEAR(c.fillScale.y, bar->getFillScale().y, 1e-5f);
        EXPECT_EQ(c.mode, bar->getFillMode());
        EXPECT_FLOAT_EQ(c.step, bar->getRepeatStep());
        // Compared in both directions, so a complete set of paddings must also stay free of the
        // error.
        EXPECT_EQ(c.error, logged.find("you must assign padding to every side") != std::string::npos);
    }
}

TEST_F(WidgetKindAttributesTest, MovingTextBoxDirectionPaddingAndSpeed) {
    struct Case {
        const char* attributes;
        Vector2 textPosAfterOneSecond;
        Rect borders;
    };
    // A 200 x 100 box at the origin with one line of no size (no font is loaded).
    const Case cases[] = {
        {"", Vector2(100, 0), Rect(-100, -50, 200, 100)},
        {"speed=\"50\" textPadding=\"5\"", Vector2(50, 0), Rect(-95, -45, 190, 90)},
        {"speed=\"50\" textMoveDirection=\"UP\"", Vector2(0, 0), Rect(-100, -50, 200, 100)},
        {"speed=\"-20\" textMoveDirection=\"down\" textPaddingL=\"1\" textPaddingR=\"2\" textPaddingT=\"3\" "
         "textPaddingB=\"4\"",
         Vector2(0, -70), Rect(-99, -47, 197, 93)},
    };
    // Text enters from the edge it moves away from. Moving left it starts at x 100, so a speed of
    // 50 brings it to 50 in a second; UP starts at y 50 and reaches 0; down with a speed of -20
    // starts at -50 and backs off to -70. Padding narrows the borders but doesn't shift that
    // start: left 1 and right 2 give x -99 and a width of 200 - 3 = 197.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto* box = loadOne<Widget_MovingTextBox>("WT_MOVING_TEXT_BOX", c.attributes);
        ASSERT_NE(nullptr, box);
        // The line is added before the update, so that there is a text to move.
        box->addString("line");
        Widget::WidgetActionRet ret;
        box->update(1, ret);
        EXPECT_EQ(c.textPosAfterOneSecond, box->getTextPos());
        EXPECT_EQ(c.borders.upper_left, box->getBorders().upper_left);
        EXPECT_EQ(c.borders.size, box->getBorders().size);
    }
    const std::string logged =
        loggedBy([&]() { loadOne<Widget_MovingTextBox>("WT_MOVING_TEXT_BOX", "textPaddingL=\"1\""); });
    EXPECT_NE(std::string::npos, logged.find("you must assign padding to every side"));
}

TEST_F(WidgetKindAttributesTest, ToggleTimedButtonAndSlideWheelSettings) {
    auto* toggle = loadOne<Widget_Toggle>("WT_TOGGLE", "startOn=\"yes\" textOn=\"On\" align=\"LeftRight\"");
    ASSERT_NE(nullptr, toggle);
    EXPECT_TRUE(toggle->isOn());
    Widget::WidgetActionRet ret;
    EXPECT_FALSE(toggle->update(0.03f, ret)) << "the start state is set quietly";

    auto* button = loadOne<Widget_TimedButton>("WT_TIMED_BUTTON", "maxTime=\"5\"");
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(5, button->getMaxTime());
    // More than the maximum is cut down to it: 10 becomes 5.
    button->setTimeRemaining(10);
    EXPECT_EQ(5, button->getTimeRemaining());

    auto* wheel =
        loadOne<Widget_SlideWheel>("WT_SLIDEWHEEL", "paddingL=\"10\" warp_uv=\"false\" uv_scale=\"1 2\"");
    ASSERT_NE(nullptr, wheel);
    Vector2 centre;
    Vector2 size;
    Rect uv;
    // The size and the texture area come back through the reference arguments. With warping off
    // the strip isn't bent, so the left padding can be checked directly as 200 - 10 = 190.
    wheel->getStrip(0, centre, size, uv);
    EXPECT_EQ(Vector2(190, 100), size) << "one flat strip, 10 narrower";
    EXPECT_EQ(Vector2(1, 2), uv.size);

    EXPECT_EQ(WT_SPINNER, loadOne<Widget>("WT_SPINNER", "")->getWidgetType());
}

TEST_F(WidgetKindAttributesTest, SliderRangeHandleAndSteps) {
    auto* slider = loadOne<Widget_Slider>("WT_SLIDER", "minSlideVal=\"2\" maxSlideVal=\"4\" slideStep=\"0.5\" "
                                                       "handleSize=\"0 0 20 10\" stepSize=\"0 0 6 6\" "
                                                       "handleAngle=\"90\"");
    ASSERT_NE(nullptr, slider);
    EXPECT_FLOAT_EQ(2, slider->getMinSlide());
    EXPECT_FLOAT_EQ(4, slider->getMaxSlide());
    EXPECT_FLOAT_EQ(0.5f, slider->getStepSlide());
    EXPECT_EQ(Vector2(20, 10), slider->getHandleSize());
    // The track is the way the handle's centre can travel, the width less one handle: 200 - 20 =
    // 180.
    EXPECT_FLOAT_EQ(180, slider->getTrackSize().x);
    EXPECT_EQ(Vector2(6, 6), slider->getStepSize());
    // The layout gives degrees but the slider returns radians, 90 degrees being about 1.5708. The
    // push button's rotation above comes back in degrees.
    EXPECT_NEAR(1.5708f, slider->getHandleAngle(), 1e-4f);
    // Giving a step size doesn't by itself turn on the drawing of steps.
    EXPECT_FALSE(slider->getDrawSteps());
    EXPECT_FLOAT_EQ(200, loadOne<Widget_Slider>("WT_SLIDER", "")->getTrackSize().x)
        << "without a handle size the handle travels the whole width";
}

TEST_F(WidgetKindAttributesTest, IconListGridAndASetWithoutAttributes) {
    auto* list = loadOne<Widget_IconList>("WT_ICON_LIST", "iconSize=\"0 0 64 32\" iconsPerRow=\"3\" "
                                                          "listHeight=\"0.5\" edgePadding=\"8\" iconPadding=\"4\"");
    ASSERT_NE(nullptr, list);
    // The size has the usual four numbers, fractions first, so "0 0 64 32" means 64 by 32 pixels.
    // The paddings are plain pixel numbers.
    EXPECT_EQ(Vector2(64, 32), list->getIconSize());
    EXPECT_EQ(3, list->getColumns());
    EXPECT_EQ(8, list->getEdgePadding());
    EXPECT_EQ(4, list->getIconPadding());
    EXPECT_TRUE(list->getIcons().empty());
    EXPECT_EQ(1, loadOne<Widget_IconList>("WT_ICON_LIST", "")->getColumns()) << "no columns count as one";
    EXPECT_EQ(WT_SCROLLABLE_SET, loadOne<Widget>("WT_SCROLLABLE_SET", "")->getWidgetType());
}

TEST_F(WidgetHelperTest, TheFirstTextureOfEachWidgetComesInTagOrder) {
    write("textures.xml", layout("<Widget type=\"WT_LABEL\" id=\"1\" texBGName=\"bg.png\" texName=\"main.png\"/>\n"
                                 "<Widget type=\"WT_CANVAS\" id=\"2\"/>\n"
                                 "<Widget type=\"WT_PUSH_BUTTON\" id=\"3\" texNormalName=\"\" "
                                 "texHilightName=\"lit.png\"/>\n",
                                 " texturePath=\"/Textures/UI/\""));
    std::vector<std::string> names;
    // Takes the path of a real file, not a name for the file manager, and makes no widgets.
    ASSERT_TRUE(WidgetHelper::getTextureNames(dir.file("Data/textures.xml"), names));
    // Widget 1 gives main.png although bg.png is written first, since the order of the loader's
    // tags decides, not that of the attributes. Widget 2 has no texture and adds no entry. Names
    // are prefixed with the root's texture path.
    const std::vector<std::string> expected = {"/Textures/UI/main.png", "/Textures/UI/lit.png"};
    EXPECT_EQ(expected, names);
    EXPECT_EQ("/Textures/UI/", WidgetHelper::getTexturePath());

    write("wrong.xml", "<Layout/>");
    // Both start as true, so the checks below can pass only if the calls really returned false.
    bool wrongRead = true;
    bool absentRead = true;
    loggedBy([&] {
        wrongRead = WidgetHelper::getTextureNames(dir.file("Data/wrong.xml"), names);
        absentRead = WidgetHelper::getTextureNames(dir.file("Data/absent.xml"), names);
    });
    EXPECT_FALSE(wrongRead);
    EXPECT_FALSE(absentRead);
    // A failed read leaves the caller's list as it was, neither emptied nor added to.
    EXPECT_EQ(2u, names.size());
}

}  // namespace
