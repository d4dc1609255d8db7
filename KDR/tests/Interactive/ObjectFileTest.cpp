/*
 * Checks how an object builds itself from an XML file: the tests write a file, start a load with
 * properties and a callback, and look at what comes out. Reads are normally answered within the
 * call itself, so expectations can follow init directly; one test adds a handler that holds reads
 * back. Pending loads are counted, and the object finishes when the count comes to zero. An
 * unusable file still leads to a report, but leaves the object marked as failed and to be removed.
 */
#include "InteractiveFixture.h"

#include "IO/FileManager.h"
#include "SceneGraph/Sprite.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Cascadoria::InteractiveObject;
using KDRTest::TestObject;
using Vorlane::PropertyList;
using Vorlane::Vector2;

namespace {

class ObjectFileTest : public KDRTest::InteractiveFixture {};

// A sprite whose sprite file is missing still reports its load (with no frame to size by).
std::string missingSprite(const std::string& extra = "") {
    // All four attributes a Sprite element needs are here, so that only the file itself is
    // missing.
    return "    <Sprite filename=\"/Sprites/none.xml\" pos=\"0 0\" angle=\"0\" gridSize=\"1 1\" " + extra + "/>\n";
}

TEST_F(ObjectFileTest, LoadsFinishOnceWithTheDocumentHoldingItsCountToTheEnd) {
    const struct {
        const char* name;
        std::string body;
        // The pending count seen as each sprite reports, before its own share is taken off. Two
        // sprites in one element are both counted before the first reports: 1 for the document + 2
        // gives 3, then 2. With two elements the first sprite is done before the second is
        // counted, which gives 2 and 2.
        std::vector<int> pendingAtSprites;
    } cases[] = {
        {"no sprites element", KDRTest::InteractiveFixture::shapeElement(unitSquare()), {}},
        {"empty sprites element", "  <Sprites/>\n", {}},
        {"two sprites", "  <Sprites>\n" + missingSprite() + missingSprite() + "  </Sprites>\n", {3, 2}},
        {"two sprites elements", "  <Sprites>\n" + missingSprite() + "  </Sprites>\n  <Sprites>\n" +
                                     missingSprite() + "  </Sprites>\n",
         {2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VorlaneTest::LogCapture log;
        TestObject object;
        KDRTest::InitRecorder reports;
        object.init(writeObject("case", c.body), PropertyList(), reports.callback());
        EXPECT_EQ(reports.reported, std::vector<InteractiveObject*>{&object});
        // Without the document's own share the count would reach zero after the first of two
        // Sprites elements, and the object would finish too early.
        EXPECT_EQ(object.finishedCalls, 1);
        EXPECT_EQ(object.pendingWhenFinished, 0);
        EXPECT_EQ(object.getPendingLoads(), 0);
        EXPECT_EQ(object.pendingAtSpriteLoads, c.pendingAtSprites);
        EXPECT_FALSE(object.hasLoadFailed());
        EXPECT_FALSE(object.getKill());
        EXPECT_EQ(object.getFilename(), "/Objects/case.hs");
    }
}

TEST_F(ObjectFileTest, ShapesSpritesAndDefaultsAreReadWhereTheyStand) {
    const std::string path = writeObject(
        "crate", shapeElement(unitSquare()) + "  <Junk/>\n" + defaultsElement([] {
            PropertyList p;
            p["GravityScale"] = "2";
            p["Draggable"] = "1";
            return p;
        }()) + "  <Sprites>\n" + missingSprite("isBackground=\"yes\" visible=\"false\"") +
                     missingSprite("sizeRefAnim=\"idle\"") + "  </Sprites>\n" +
                     "  <Shapes>\n" + shapeElement({Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(0.0f, 1.0f)}) +
                     "  </Shapes>\n");
    // A Shape outside a Shapes element is skipped like any unknown element.
    TestObject object(Vector2(10.0f, 0.0f));
    // Level properties win over the file's defaults: 3 replaces 2 for GravityScale, while
    // Draggable, not given here, keeps its default.
    PropertyList level;
    level["GravityScale"] = "3";
    object.init(path, level, recorder.callback());

    ASSERT_EQ(object.getShapeCount(), 1);
    // Three points tell the triangle inside Shapes from the square that stands outside it.
    EXPECT_EQ(object.getLocalShapes()[0].size(), 3u);
    KDRTest::expectNear(object.getGlobalShapes()[0][1], Vector2(11.0f, 0.0f));
    ASSERT_EQ(object.getBackgroundSpriteCount(), 1u);
    ASSERT_EQ(object.getSpriteCount(), 1u);
    EXPECT_FALSE(object.getBackgroundSpriteInfo(0).sprite->isVisible());
    EXPECT_TRUE(object.getSpriteInfo(0).sprite->isVisible());
    // This sprite has no sizeRefAnim attribute, and "test" is the name used in its place.
    EXPECT_EQ(object.getBackgroundSpriteInfo(0).sizeRefAnim, "test");
    EXPECT_EQ(object.getSpriteInfo(0).sizeRefAnim, "idle");
    // A sprite with a missing file counts as loaded all the same; otherwise its share of the
    // pending count would never be given back.
    EXPECT_EQ(object.getSpriteInfo(0).loaded, 1);
    EXPECT_EQ(object.getSpriteInfo(0).sprite->getParent(), &object);
    EXPECT_EQ(object.mGravityScale, 3.0f);
    EXPECT_TRUE(object.isDraggable());
    EXPECT_EQ(object.getProperties()["GravityScale"].asString(), "3");
}

TEST_F(ObjectFileTest, ABrokenFileIsLoggedAndTheObjectStillReportsAndIsRemoved) {
    const struct {
        const char* name;
        // A null pointer means that no file is written and the path leads nowhere.
        const char* contents;
    } cases[] = {
        {"missing", nullptr},
        {"another root", "<?xml version=\"1.0\"?>\n<Sprite><Shapes/></Sprite>\n"},
        {"not XML", "<InteractiveObject><Shapes>"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.contents ? writeRaw("broken", c.contents) : std::string("/Objects/absent.hs");
        VorlaneTest::LogCapture log;
        TestObject object;
        KDRTest::InitRecorder reports;
        // Given to show that it is not applied: after a failed load mGravityScale is still 0.
        PropertyList level;
        level["GravityScale"] = "2";
        object.init(path, level, reports.callback());
        // The callback runs on failure too, so being called does not mean success; hasLoadFailed
        // tells the two apart.
        EXPECT_EQ(reports.reported, std::vector<InteractiveObject*>{&object});
        EXPECT_TRUE(object.hasLoadFailed());
        EXPECT_TRUE(object.getKill());
        EXPECT_EQ(object.finishedCalls, 0);
        EXPECT_EQ(object.getPendingLoads(), 0);
        EXPECT_EQ(object.mGravityScale, 0.0f);
        EXPECT_EQ(object.getShapeCount(), 0);
        EXPECT_TRUE(log.contains("cannot be loaded")) << c.name;
    }
}

TEST_F(ObjectFileTest, ElementsWithoutTheirAttributesAndEmptyShapesAreSkipped) {
    VorlaneTest::LogCapture log;
    const std::string body =
        "  <Shapes>\n"
        "    <Shape><Point pos=\"0 0\"/><Point/><Point pos=\"1 0\"/><Point pos=\"0 1\"/></Shape>\n"
        "    <Shape></Shape>\n"
        "    <Shape><Point/></Shape>\n"
        "  </Shapes>\n"
        "  <Sprites>\n"
        "    <Sprite pos=\"0 0\" angle=\"0\" gridSize=\"1 1\"/>\n"
        "    <Sprite filename=\"/Sprites/none.xml\" angle=\"0\" gridSize=\"1 1\"/>\n"
        "    <Sprite filename=\"/Sprites/none.xml\" pos=\"0 0\" gridSize=\"1 1\"/>\n"
        "    <Sprite filename=\"/Sprites/none.xml\" pos=\"0 0\" angle=\"0\"/>\n" +
        missingSprite() + "  </Sprites>\n";
    TestObject object;
    object.init(writeObject("sloppy", body), PropertyList(), recorder.callback());

    // The Point without pos is dropped alone, and its shape keeps the other three. The two shapes
    // left with no points are dropped whole.
    ASSERT_EQ(object.getShapeCount(), 1);
    EXPECT_EQ(object.getLocalShapes()[0].size(), 3u);
    // Four of the five sprites lack one attribute each, and only the complete one is made. The
    // skipped ones must leave nothing pending, or the object would not finish.
    EXPECT_EQ(object.getSpriteCount(), 1u);
    EXPECT_EQ(object.finishedCalls, 1);
    EXPECT_EQ(recorder.reported.size(), 1u);
    EXPECT_TRUE(log.contains("Point without pos"));
    EXPECT_TRUE(log.contains("Shape without points"));
    for (const char* attribute : {"filename", "pos", "angle", "gridSize"}) {
        EXPECT_TRUE(log.contains(std::string("Sprite without ") + attribute)) << attribute;
    }
}

// The object file has an empty body here, so the level's Mute alone decides whether there is a
// motor sound.
TEST_F(ObjectFileTest, TheMotorSoundIsAskedForUnlessMuted) {
    sound(110);
    for (const char* mute : {"0", "1"}) {
        SCOPED_TRACE(mute);
        TestObject object;
        PropertyList level;
        level["Mute"] = mute;
        object.init(writeObject("motor", ""), level, recorder.callback());
        EXPECT_EQ(static_cast<bool>(object.mMotorSound), std::string(mute) == "0");
    }
}

// Holds back every read until released, as a file source that answers later would.
class DeferredFiles : public Vorlane::FileManager::FileHandler {
public:
    void fileExists(const std::string& name, Vorlane::CallbackPtr callback, const PropertyList& userData) override {
        Vorlane::FileManager::getInstancePtr()->getDefaultHandler()->fileExists(name, callback, userData);
    }
    void readFile(const std::string& name, Vorlane::CallbackPtr callback, const PropertyList& userData) override {
        // Keeps copies, since the references are only sure to be good for the length of this call.
        mHeld.push_back(Held{name, callback, userData});
    }
    // The manager asks again, through this handler, for the next name of a read that failed.
    void releaseAll() {
        // An answer can bring a new readFile, which appends to mHeld and could invalidate
        // iterators into it. So the batch is swapped out before it is walked, and the outer loop
        // goes on until no new reads have come.
        while (!mHeld.empty()) {
            std::vector<Held> held;
            held.swap(mHeld);
            for (Held& read : held) {
                Vorlane::FileManager::getInstancePtr()->getDefaultHandler()->readFile(read.name, read.callback,
                                                                                      read.userData);
            }
        }
    }

private:
    struct Held {
        std::string name;
        Vorlane::CallbackPtr callback;
        PropertyList userData;
    };
    std::vector<Held> mHeld;
};

TEST_F(ObjectFileTest, ALateAnswerFindsTheObjectOrOnlyFreesTheBytes) {
    // Two files: the manager follows one read per name at a time.
    const std::string shapes = "  <Shapes>\n" + shapeElement(unitSquare()) + "  </Shapes>\n";
    const std::string path = writeObject("late", shapes);
    const std::string gonePath = writeObject("gone", shapes);
    DeferredFiles deferred;
    // The manager gets a plain pointer to a local object, so removeFileHandler has to come before
    // the test ends.
    Vorlane::FileManager::getInstancePtr()->addFileHandler(0, &deferred);

    // On the heap, so that it can be destroyed between its request and the answer.
    TestObject* gone = new TestObject();
    KDRTest::InitRecorder goneReports;
    gone->init(gonePath, PropertyList(), goneReports.callback());
    delete gone;
    TestObject kept;
    kept.init(path, PropertyList(), recorder.callback());
    // Shows that the read is still outstanding; otherwise the answer would not be a late one.
    EXPECT_TRUE(recorder.reported.empty());

    deferred.releaseAll();
    Vorlane::FileManager::getInstancePtr()->removeFileHandler(&deferred);
    // The read for the deleted object is answered as well, but must not reach the callback it was
    // given.
    EXPECT_TRUE(goneReports.reported.empty());
    EXPECT_EQ(recorder.reported, std::vector<InteractiveObject*>{&kept});
    EXPECT_EQ(kept.getShapeCount(), 1);
}

struct DefaultsRecorder {
    Vorlane::CallbackPtr callback() { return Vorlane::makeMemberCallback(this, &DefaultsRecorder::onDefaults); }
    void onDefaults(void* parameters) {
        received.push_back(*static_cast<InteractiveObject::GotPropertyListCallbackParameters*>(parameters));
    }
    std::vector<InteractiveObject::GotPropertyListCallbackParameters> received;
};

TEST_F(ObjectFileTest, DefaultPropertiesAloneMergeEveryDefaultsElement) {
    PropertyList first;
    first["Draggable"] = "1";
    first["GravityScale"] = "1";
    PropertyList second;
    second["GravityScale"] = "4";
    const std::string path = writeObject("defaults", defaultsElement(first) + shapeElement(unitSquare()) +
                                                         defaultsElement(second));
    DefaultsRecorder defaults;
    InteractiveObject::getDefaultProperties(path, defaults.callback());
    ASSERT_EQ(defaults.received.size(), 1u);
    EXPECT_EQ(defaults.received[0].filename, path);
    // Merged in file order: the later element's 4 replaces the 1 and Draggable stays from the
    // first, so three settings make two entries.
    EXPECT_EQ(defaults.received[0].properties.size(), 2u);
    EXPECT_EQ(defaults.received[0].properties["GravityScale"].asString(), "4");
    EXPECT_EQ(defaults.received[0].properties["Draggable"].asString(), "1");

    VorlaneTest::LogCapture log;
    DefaultsRecorder broken;
    InteractiveObject::getDefaultProperties(writeRaw("notobject", "<Sprite/>"), broken.callback());
    InteractiveObject::getDefaultProperties("/Objects/absent.hs", broken.callback());
    // Unlike init, getDefaultProperties does not call back on failure; the log message is the sign
    // to look for.
    EXPECT_TRUE(broken.received.empty());
    size_t refusals = 0;
    for (const auto& entry : log.entries()) {
        // The entries are counted because contains could not tell one refusal from two; each match
        // adds true as 1.
        refusals += entry.message.find("cannot be read for its default properties") != std::string::npos;
    }
    EXPECT_EQ(refusals, 2u);
}

}  // namespace
