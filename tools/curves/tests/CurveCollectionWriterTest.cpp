/*
 * Tests the collection writer mostly by round trip: curves are added to a writer, the bytes it
 * returns are saved in a temporary folder, and the curve manager loads them back for comparison
 * with the originals. Raw collections must evaluate identically, while quantised ones may differ
 * by a small tolerance. Two further tests pin the exact byte sizes and the error texts. The helper
 * that builds the sample curves makes new objects on each call, and its numbers reappear as
 * expected ranges in the quantised test.
 */
#include "CurveTools/CurveCollectionWriter.h"

#include "IO/FileManager.h"
#include "IO/XML.h"
#include "Math/BezierCurve.h"
#include "Math/CurveManager.h"
#include "Math/HermiteCurve.h"
#include "Math/LinearCurve.h"
#include "Math/TweenedLinearCurve.h"

#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

using namespace Vorlane;
using CurveTools::CurveCollectionWriter;

namespace {

struct NamedCurve {
    std::string name;
    SharedPtr<Curve> curve;
};

// One curve of each kind, each with something its kind alone keeps.
std::vector<NamedCurve> everyKind() {
    // This curve sets most of the ranges checked later: its last position, 2.5, is the latest of
    // all the curves, and its values reach from -2 to 3. The step on the first key is there to
    // show whether continuity survives a format.
    SharedPtr<Curve> hermite(new HermiteCurve());
    hermite->addCurveKey(CurveKey(0.0f, 1.0f, 0.0f, 0.5f, CurveKey::CC_STEP));
    hermite->addCurveKey(CurveKey(1.0f, 3.0f, 1.0f, -1.0f));
    hermite->addCurveKey(CurveKey(2.5f, -2.0f, 0.0f, 0.0f));
    hermite->setPostLoop(Curve::CLT_OSCILLATE);

    SharedPtr<Curve> bezier(new BezierCurve());
    CurveKey start(0.0f, 0.0f);
    start.setHandleLeft(-0.5f, 0.0f);
    start.setHandleRight(0.5f, 2.0f);
    CurveKey end(2.0f, 1.0f);
    end.setHandleLeft(1.5f, -1.0f);
    end.setHandleRight(2.5f, 1.0f);
    bezier->addCurveKey(start);
    bezier->addCurveKey(end);

    SharedPtr<Curve> linear(new LinearCurve());
    linear->addCurveKey(CurveKey(0.0f, 0.0f));
    linear->addCurveKey(CurveKey(1.0f, 2.0f));
    linear->computeTangents();
    linear->setPreLoop(Curve::CLT_LINEAR);
    linear->setPostLoop(Curve::CLT_CYCLE_OFFSET);

    // The tweened curve comes from XML because a curve built by addCurveKey alone has no
    // durations, which the writer refuses. Its last segment falls from 2 to -1 over one unit, the
    // slope of -3 that the quantised test expects.
    _xmlDoc* doc = nullptr;
    const std::string xml =
        "<Curve type=\"tweenedlinear\"><Keys>"
        "<Key position=\"0\" value=\"0\" tween=\"dual cubic\" tweenValue=\"-1\"/>"
        "<Key position=\"1\" value=\"2\" tween=\"quintic\" tweenValue=\"1\"/><Key position=\"2\" value=\"-1\"/>"
        "</Keys></Curve>";
    SharedPtr<Curve> tweened(Curve::loadFromXml(XML::loadDocMemory(xml.data(), static_cast<uint32_t>(xml.size()), doc)));
    // The document is released only after loadFromXml has finished reading the node that came from
    // it.
    XML::cleanupDoc(doc);

    return {{"/Curves/hermite.xml", hermite},
            {"/Curves/bezier.xml", bezier},
            {"/Curves/linear.xml", linear},
            {"/Curves/Sub/tweened.xml", tweened}};
}

class CurveCollectionWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        delete CurveManager::getManager();
        delete FileManager::getInstancePtr();
        FileManager::getInstancePtr()->addBasePath(content.path(), 0);
    }

    void TearDown() override {
        delete CurveManager::getManager();
        delete FileManager::getInstancePtr();
    }

    // Saves the bytes under the temporary folder and loads them by their game path. The leading
    // slash is dropped for writing, so /Curves/all1.bin is saved as Curves/all1.bin. Returns false
    // as well when the callback has not run by the time the call returns.
    bool load(const std::string& name, const std::string& file) {
        content.write(name.substr(1), file);
        bool loaded = false;
        struct Result {
            bool* loaded;
            void told(void* parameters) {
                *loaded = static_cast<CurveManager::CurveCollectionLoadedCallbackParameters*>(parameters)->loaded;
            }
        } result{&loaded};
        CurveManager::getManager()->loadCurveCollection(name, makeMemberCallback(&result, &Result::told));
        return loaded;
    }

    // As a fixture member it outlives TearDown, so the folder is still there when the file manager
    // that points at it is deleted.
    TestSupport::TempDir content;
};

TEST_F(CurveCollectionWriterTest, RawCollectionsGiveBackTheSameCurves) {
    for (uint32_t version : {1u, 2u}) {
        SCOPED_TRACE(version);
        CurveCollectionWriter writer(version, 0);
        for (const NamedCurve& entry : everyKind()) {
            writer.addCurve(entry.name, entry.curve);
        }
        std::string error;
        std::string file = writer.write(error);
        ASSERT_FALSE(file.empty()) << error;
        ASSERT_TRUE(load("/Curves/all" + std::to_string(version) + ".bin", file));
        // Compares with a newly built set of curves, so a change the writer made to the ones it
        // was given would show up as a difference.
        for (const NamedCurve& entry : everyKind()) {
            const CurveManager::CurveMapEntry* loaded = CurveManager::getManager()->findCurve(entry.name);
            ASSERT_TRUE(loaded) << entry.name;
            EXPECT_EQ(CurveTools::curveKindOf(*entry.curve), CurveTools::curveKindOf(*loaded->curve)) << entry.name;
            // Steps of 0.125 are exact in binary, so the 65 positions carry no rounding. They run
            // past both ends of the keys, which lie between 0 and 2.5, and so cover the loop
            // settings too. Exact equality is meant here: raw collections keep the floats as they
            // are.
            for (float x = -2.0f; x <= 6.0f; x += 0.125f) {
                EXPECT_EQ(entry.curve->evaluate(x), loaded->curve->evaluate(x)) << entry.name << " at " << x;
            }
        }
    }
}

TEST_F(CurveCollectionWriterTest, QuantisedCollectionsStayWithinOneCode) {
    for (uint32_t flags : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(flags);
        CurveCollectionWriter writer(2, flags);
        for (const NamedCurve& entry : everyKind()) {
            writer.addCurve(entry.name, entry.curve);
        }
        CompressionRecord time = writer.timeRecord();
        CompressionRecord value = writer.valueRecord();
        // The records span all added curves together, not one curve each: 0 is the shared first
        // position and 2.5 the last hermite key.
        EXPECT_EQ(0.0f, time.min);
        EXPECT_EQ(2.5f, time.max);
        bool positionValue = flags & CompressionRecord::FLAG_POSITION_VALUE;
        // Without flag 4 the tangents count too: the tweened curve's slope of -3 and its negation.
        EXPECT_EQ(positionValue ? -2.0f : -3.0f, value.min);
        EXPECT_EQ(3.0f, value.max);
        std::string error;
        std::string file = writer.write(error);
        ASSERT_TRUE(load("/Curves/q" + std::to_string(flags) + ".bin", file)) << error;

        // The values cover a range of 5, from -2 to 3. Eight-bit codes split that into 255 steps
        // of about 0.02, the wider codes into 65535 steps. Flag 4 alone stores floats, so there
        // only rounding noise is allowed.
        bool eightBit = flags & CompressionRecord::FLAG_8BIT_CODES;
        bool floats = flags == CompressionRecord::FLAG_POSITION_VALUE;
        float tolerance = floats ? 1e-6f : (eightBit ? 5.0f / 255 : 5.0f / 65535);
        for (const NamedCurve& entry : everyKind()) {
            const Curve& loaded = *CurveManager::getManager()->findCurve(entry.name)->curve;
            ASSERT_EQ(entry.curve->getKeyCount(), loaded.getKeyCount()) << entry.name;
            for (uint32_t i = 0; i < loaded.getKeyCount(); ++i) {
                EXPECT_NEAR(entry.curve->getKey(i).getPosition(), loaded.getKey(i).getPosition(), tolerance);
                EXPECT_NEAR(entry.curve->getKey(i).getValue(), loaded.getKey(i).getValue(), tolerance);
            }
        }
        const Curve& step = *CurveManager::getManager()->findCurve("/Curves/hermite.xml")->curve;
        // The position and value form does not keep continuity, so the step key comes back as
        // smooth there.
        EXPECT_EQ(positionValue ? CurveKey::CC_SMOOTH : CurveKey::CC_STEP, step.getKey(0).getContinuity());
    }
}

TEST_F(CurveCollectionWriterTest, HeaderSizesOfOneTwoKeyCurve) {
    SharedPtr<Curve> curve(new LinearCurve());
    curve->addCurveKey(CurveKey(0.0f, 0.0f));
    curve->addCurveKey(CurveKey(1.0f, 1.0f));
    const struct {
        uint32_t version;
        uint32_t flags;
        size_t size;
    } cases[] = {{1, 0, 98}, {2, 0, 104}, {2, 1, 66}, {2, 5, 16 + 4 + 18 + 18 + 2 + 4 + 4}};
    // Pins the file layout to the byte for one small curve. The sum written out for flags 5 also
    // comes to 66, the same size as for flags 1, and version 2 takes six bytes more than version 1
    // without flags.
    for (const auto& c : cases) {
        CurveCollectionWriter writer(c.version, c.flags);
        writer.addCurve("/Curves/a.xml", curve);
        std::string error;
        EXPECT_EQ(c.size, writer.write(error).size()) << c.version << " " << c.flags;
    }
}

// The writer accepts a bad version or flag value when it is constructed and reports it from write,
// which then returns an empty string and fills in the message.
TEST_F(CurveCollectionWriterTest, RefusesFormatsThatDoNotExist) {
    const struct {
        uint32_t version;
        uint32_t flags;
        const char* error;
    } cases[] = {
        {3, 0, "collections are version 1 or 2, not 3"},
        {1, 1, "version 1 collections have no flags"},
        {2, 8, "flags 8 are not made of 1, 2 and 4"},
    };
    for (const auto& c : cases) {
        CurveCollectionWriter writer(c.version, c.flags);
        writer.addCurve("/Curves/a.xml", everyKind()[0].curve);
        std::string error;
        EXPECT_TRUE(writer.write(error).empty());
        EXPECT_EQ(c.error, error);
    }
    // Version 2 without flags is a valid format, so the curve itself is the only reason for the
    // refusal.
    SharedPtr<Curve> noDurations(new TweenedLinearCurve());
    noDurations->addCurveKey(CurveKey(0.0f, 0.0f));
    CurveCollectionWriter writer(2, 0);
    writer.addCurve("/Curves/t.xml", noDurations);
    std::string error;
    EXPECT_TRUE(writer.write(error).empty());
    EXPECT_EQ("curve /Curves/t.xml has no durations for its keys", error);
}

}  // namespace
