/*
 * Tests how the CurveManager finds, shares and drops curves, and how it parses the two versions of
 * binary collections. Helpers turn curves into collection files, the fixture serves those from
 * memory, and the tests look at the requester's pointer, the callbacks, the name map and the log.
 * A request hands over the address of a SharedPtr, which holds the default curve until the real
 * one arrives and is then rewritten in place. Curves belong to a collection by its index in the
 * list, or to -1 if they came from a file of their own. A collection loads as a whole or adds no
 * curves.
 */
#include "Math/CurveManager.h"

#include "Math/HermiteCurve.h"
#include "Math/LinearCurve.h"
#include "Math/TweenedLinearCurve.h"

#include "CurveManagerFixtures.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Vorlane;
using CurveTest::Bytes;
using CurveTest::CurveListener;
using CurveTest::DeferredHandler;

namespace {

typedef std::vector<std::string> Names;

// A straight line from (0, 0) to (1, 10), so 0.5 evaluates to 5.
const char* const kRampXml =
    "<Curve type=\"linear\"><Keys><Key position=\"0\" value=\"0\"/><Key position=\"1\" value=\"10\"/></Keys></Curve>";

// The order of the casts matters where one of these types derives from another: a cast to a base
// succeeds as well, so the more special kind has to be asked first. Whatever matches none of the
// three counts as Bezier.
uint32_t kindOf(const Curve& curve) {
    if (dynamic_cast<const TweenedLinearCurve*>(&curve)) return CurveManager::CK_TWEENED_LINEAR;
    if (dynamic_cast<const LinearCurve*>(&curve)) return CurveManager::CK_LINEAR;
    if (dynamic_cast<const HermiteCurve*>(&curve)) return CurveManager::CK_HERMITE;
    return CurveManager::CK_BEZIER;
}

// A linear curve from (0, from) to (span, to).
SharedPtr<Curve> ramp(float from, float to, float span = 1.0f) {
    SharedPtr<Curve> curve(new LinearCurve());
    curve->addCurveKey(CurveKey(0.0f, from));
    curve->addCurveKey(CurveKey(span, to));
    // Comes last, since the slope needs both keys. For ramp(-2, 6, 4) it is 8 / 4 = 2.
    curve->computeTangents();
    return curve;
}

struct Named {
    std::string name;
    SharedPtr<Curve> curve;
};

// The layout is magic, count and then, for each curve, its name, a four-byte kind and a raw body.
// It does not suit tweened curves, because body() writes a duration count and one-byte easing ids,
// which a version 1 body does not have.
std::string versionOne(const std::vector<Named>& curves) {
    Bytes file;
    file.u32(CurveManager::COLLECTION_MAGIC_VERSION_1).u32(static_cast<uint32_t>(curves.size()));
    for (const Named& entry : curves) {
        file.name(entry.name).u32(kindOf(*entry.curve)).body(*entry.curve);
    }
    return file.str();
}

// Flags 0, or 1 and 2 with the value and time records after the header.
std::string versionTwo(const std::vector<Named>& curves, uint32_t flags = 0,
                       CompressionRecord time = CompressionRecord(), CompressionRecord value = CompressionRecord()) {
    Bytes file;
    // The second word is 0xDEADBEEF here and 0 in files built by hand below, and collections load
    // with either.
    file.u32(CurveManager::COLLECTION_MAGIC_VERSION_2).u32(0xDEADBEEF).u32(static_cast<uint32_t>(curves.size()));
    file.u32(flags);
    if (flags != 0) {
        // The value record comes before the time record, the reverse of the argument order. This
        // form is for flags without bit 4; with that bit the file has a counted table of records
        // with ids instead.
        file.f32(value.min).f32(value.max).f32(time.min).f32(time.max);
    }
    for (const Named& entry : curves) {
        // Kind and selector take one byte each, where version 1 has four bytes for the kind and no
        // selector.
        file.name(entry.name).u8(kindOf(*entry.curve)).u8(0).body(*entry.curve, flags, time, value);
    }
    return file.str();
}

CompressionRecord compressionRange(float min, float max) {
    CompressionRecord record;
    record.min = min;
    record.max = max;
    return record;
}

class CurveManagerTest : public CurveTest::CurveManagerFixture {
protected:
    // Whether the collection loaded, as its callback was told.
    bool loadCollection(const std::string& path, const std::string& contents) {
        // Replaces any file of that name, so a test can load different contents from one path.
        writeFile(path, contents);
        CurveListener listener;
        curves->loadCurveCollection(path, listener.collectionCallback());
        // The memory handler answers within the call, so the callback must have run by now, and
        // exactly once whatever the outcome.
        EXPECT_EQ(1u, listener.collections.size());
        return listener.collections.size() == 1 && listener.collections[0] == path + ":loaded";
    }

    int32_t indexOf(const std::string& name) {
        const CurveManager::CurveMapEntry* entry = curves->findCurve(name);
        // -99 marks an unknown name. It must differ from -1, which is the index of a curve that
        // was read from its own file.
        return entry ? entry->collectionIndex : -99;
    }
};

TEST_F(CurveManagerTest, ACurveFileIsReadOnceAndSharedByName) {
    writeFile("/Curves/ramp.xml", kRampXml);
    CurveListener listener;
    SharedPtr<Curve> first;
    curves->getCurve(&first, "/Curves/ramp.xml", listener.curveCallback());
    ASSERT_TRUE(first);
    EXPECT_NE(curves->getDefaultCurve().get(), first.get());
    EXPECT_EQ(5.0f, first->evaluate(0.5f));
    EXPECT_EQ(Names{"/Curves/ramp.xml"}, listener.curveNames);
    EXPECT_EQ(first.get(), listener.curvesReceived[0]);
    EXPECT_EQ(-1, indexOf("/Curves/ramp.xml"));

    SharedPtr<Curve> second;
    // An empty callback is allowed. The pointer is filled all the same.
    curves->getCurve(&second, "/Curves/ramp.xml", CallbackPtr());
    EXPECT_EQ(first.get(), second.get());
    curves->getCurve(&second, "/Curves/ramp.xml", listener.curveCallback());
    // A curve that is already loaded still notifies a requester who asks for it, without another
    // read.
    EXPECT_EQ(2u, listener.curveNames.size());
    EXPECT_EQ(1, readsOf("/Curves/ramp.xml"));
}

TEST_F(CurveManagerTest, APlatformVariantOfTheFileServesThePlainName) {
    writeFile("/Curves/ramp-HD.xml", kRampXml);
    SharedPtr<Curve> curve;
    curves->getCurve(&curve, "/Curves/ramp.xml", CallbackPtr());
    EXPECT_EQ(10.0f, curve->evaluate(1.0f));
    // The curve is filed under the name that was asked for and not under the name of the variant
    // that was read.
    EXPECT_TRUE(curves->findCurve("/Curves/ramp.xml"));
    EXPECT_EQ(0u, curves->getWaitingCurveRequestCount("/Curves/ramp.xml"));
}

TEST_F(CurveManagerTest, AMissingFileLeavesTheRequestsOnTheDefaultCurveUntilACollectionBringsIt) {
    VorlaneTest::LogCapture log;
    CurveListener listener;
    SharedPtr<Curve> first, second;
    curves->getCurve(&first, "/Curves/late.xml", listener.curveCallback());
    curves->getCurve(&second, "/Curves/late.xml", listener.curveCallback());
    // The first request tries the variant and then the plain name. The second joins the wait and
    // starts no read, so there are two names and not four.
    EXPECT_EQ((Names{"/Curves/late-HD.xml", "/Curves/late.xml"}), memory.asked) << "a waiting name is read once";
    EXPECT_EQ(curves->getDefaultCurve().get(), first.get());
    EXPECT_EQ(curves->getDefaultCurve().get(), second.get());
    EXPECT_EQ(0.0f, first->evaluate(0.5f));
    EXPECT_TRUE(listener.curveNames.empty());
    EXPECT_EQ(2u, curves->getWaitingCurveRequestCount("/Curves/late.xml"));
    // A missing file is no error, because a collection may still bring the curve.
    EXPECT_EQ(0u, log.errorCount());

    // Loading a collection also serves the requests that wait for its names. The manager writes
    // through the addresses it was given, so first and second change without another getCurve.
    ASSERT_TRUE(loadCollection("/Curves/Late.bin", versionTwo({{"/Curves/late.xml", ramp(0, 4)}})));
    EXPECT_EQ(2.0f, first->evaluate(0.5f));
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ((Names{"/Curves/late.xml", "/Curves/late.xml"}), listener.curveNames);
    EXPECT_EQ(0u, curves->getWaitingCurveRequestCount("/Curves/late.xml"));
    EXPECT_EQ(0, indexOf("/Curves/late.xml"));
}

TEST_F(CurveManagerTest, RequestsWaitingOnOneReadAreAllServedOnceInOrder) {
    DeferredHandler slow;
    // At priority 0 the slow handler gets the read in place of the memory handler, as the single
    // request below shows.
    files->addFileHandler(0, &slow);
    std::vector<std::string> order;
    struct Requester {
        std::vector<std::string>* order;
        std::string label;
        SharedPtr<Curve> curve;
        void loaded(void*) { order->push_back(label); }
    } a{&order, "a", SharedPtr<Curve>()}, b{&order, "b", SharedPtr<Curve>()}, c{&order, "c", SharedPtr<Curve>()};

    curves->getCurve(&a.curve, "/Curves/slow.xml", makeMemberCallback(&a, &Requester::loaded));
    curves->getCurve(&b.curve, "/Curves/slow.xml", makeMemberCallback(&b, &Requester::loaded));
    // Without a callback this request adds nothing to the order, but its pointer must be filled
    // like the others.
    curves->getCurve(&c.curve, "/Curves/slow.xml", CallbackPtr());
    ASSERT_EQ(1u, slow.requests.size());
    EXPECT_EQ("/Curves/slow-HD.xml", slow.requests[0].name);
    EXPECT_EQ(curves->getDefaultCurve().get(), a.curve.get());

    // The answer comes under the variant's name, yet it has to serve those who wait for the plain
    // name.
    slow.deliver(kRampXml);
    EXPECT_EQ((Names{"a", "b"}), order);
    ASSERT_TRUE(a.curve);
    EXPECT_EQ(10.0f, a.curve->evaluate(1.0f));
    EXPECT_EQ(a.curve.get(), b.curve.get());
    EXPECT_EQ(a.curve.get(), c.curve.get());
    EXPECT_EQ(a.curve.get(), curves->findCurve("/Curves/slow.xml")->curve.get());
    EXPECT_EQ(0u, curves->getWaitingCurveRequestCount("/Curves/slow.xml"));
    EXPECT_TRUE(slow.requests.empty());
    // The handler is a local and ends with this test body, while the file manager lives on until
    // TearDown, so it must be taken out here.
    files->removeFileHandler(&slow);
}

TEST_F(CurveManagerTest, ARequesterThatGoesCancelsItsWaitingRequests) {
    DeferredHandler slow;
    files->addFileHandler(0, &slow);
    struct Requester {
        explicit Requester(int* calls) : calls(calls) {
            CurveManager::getManager()->getCurve(&curve, "/Curves/slow.xml",
                                                 makeMemberCallback(this, &Requester::loaded));
        }
        // While a request waits, the manager holds the address of this curve member, and the
        // callback holds this object. Without the cancel, the late answer would write to freed
        // memory.
        ~Requester() { CurveManager::getManager()->cancelCurveRequests(&curve); }
        void loaded(void*) { ++*calls; }
        int* calls;
        SharedPtr<Curve> curve;
    };
    int goneCalls = 0, stayingCalls = 0;
    std::unique_ptr<Requester> gone(new Requester(&goneCalls));
    Requester staying(&stayingCalls);
    EXPECT_EQ(2u, curves->getWaitingCurveRequestCount("/Curves/slow.xml"));
    // Ends one requester in mid-read. Only the request for its own pointer goes, so the count
    // drops from 2 to 1 and the read continues for the other.
    gone.reset();
    EXPECT_EQ(1u, curves->getWaitingCurveRequestCount("/Curves/slow.xml"));

    slow.deliver(kRampXml);
    EXPECT_EQ(0, goneCalls);
    EXPECT_EQ(1, stayingCalls);
    EXPECT_EQ(10.0f, staying.curve->evaluate(1.0f));
    files->removeFileHandler(&slow);
}

TEST_F(CurveManagerTest, AFileThatHoldsNoCurveLeavesTheDefaultCurve) {
    // An unknown curve type, a different root element and XML that breaks off. In each case the
    // file is found, so unlike a missing file it leaves a message in the log.
    const struct {
        const char* name;
        const char* contents;
    } cases[] = {
        {"/Curves/spline.xml", "<Curve type=\"spline\"><Keys/></Curve>"},
        {"/Curves/other.xml", "<Widgets/>"},
        {"/Curves/broken.xml", "<Curve type=\"linear\"><Keys>"},
    };
    for (const auto& c : cases) {
        writeFile(c.name, c.contents);
        VorlaneTest::LogCapture log;
        CurveListener listener;
        SharedPtr<Curve> curve;
        curves->getCurve(&curve, c.name, listener.curveCallback());
        EXPECT_EQ(curves->getDefaultCurve().get(), curve.get()) << c.name;
        EXPECT_EQ(0.0f, curve->evaluate(1.0f));
        EXPECT_TRUE(listener.curveNames.empty()) << c.name;
        EXPECT_FALSE(curves->findCurve(c.name)) << c.name;
        EXPECT_TRUE(log.contains(std::string("curve file [") + c.name + "] holds no curve")) << c.name;
    }
}

TEST_F(CurveManagerTest, CollectionSizesOfOneTwoKeyCurve) {
    const std::string name = "/Curves/a.xml";
    ASSERT_EQ(13u, name.size());
    SharedPtr<Curve> curve = ramp(0, 10);
    // The name takes 4 + 13 + 1 = 18 bytes and the raw body 4 + 48 + 16 = 68. Version 1 is 8 + 18
    // + 4 + 68 = 98 and version 2 is 16 + 18 + 2 + 68 = 104. With 8-bit codes the two records add
    // 16 to the header and the body shrinks to 4 + 2 * 5, so 32 + 18 + 2 + 14 = 66.
    const struct {
        const char* path;
        std::string file;
        size_t size;
    } cases[] = {
        {"/Curves/v1.bin", versionOne({{name, curve}}), 98},
        {"/Curves/v2.bin", versionTwo({{name, curve}}), 104},
        {"/Curves/v2-8bit.bin", versionTwo({{name, curve}}, 1, compressionRange(0, 1), compressionRange(-10, 10)), 66},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.size, c.file.size());
        ASSERT_TRUE(loadCollection(c.path, c.file));
        SharedPtr<Curve> loaded;
        curves->getCurve(&loaded, name, CallbackPtr());
        // The tolerance is for the 8-bit file. Value 0 lies midway between two codes of the range
        // -10 to 10 and comes back about 0.04 off, which moves the midpoint by 0.02. The end value
        // 10 is the record's max and suffers no such loss.
        EXPECT_NEAR(5.0f, loaded->evaluate(0.5f), 0.05f);
        EXPECT_NEAR(10.0f, loaded->evaluate(1.0f), 1e-5f);
        EXPECT_EQ(0, readsOf(name)) << "the XML file is never asked for";
    }
    EXPECT_EQ(3u, curves->getCurveCollections().size());
    EXPECT_EQ(2, indexOf(name)) << "a later collection replaces the name";
}

TEST_F(CurveManagerTest, VersionOneCarriesEveryKind) {
    SharedPtr<Curve> hermite(new HermiteCurve());
    hermite->addCurveKey(CurveKey(0.0f, 1.0f, 0.0f, 0.0f, CurveKey::CC_STEP));
    hermite->addCurveKey(CurveKey(2.0f, 3.0f));
    Bytes file;
    file.u32(CurveManager::COLLECTION_MAGIC_VERSION_1).u32(3);
    file.name("/Curves/step.xml").u32(CurveManager::CK_HERMITE).body(*hermite);
    file.name("/Curves/ramp.xml").u32(CurveManager::CK_LINEAR).body(*ramp(0, 1));
    // Written by hand because body() would produce the version 2 form of a tweened curve. Here the
    // pairs follow the inverse span without a count, and the easing ids are full words.
    file.name("/Curves/eased.xml").u32(CurveManager::CK_TWEENED_LINEAR);
    file.u32(2).key(0, 0).key(2, 8).i32(0).i32(0).f32(2).f32(0.5f);
    file.f32(8).f32(2).f32(0).f32(1).u32(Tweens::QUADRATIC_EASE_IN).u32(Tweens::LINEAR);
    ASSERT_TRUE(loadCollection("/Curves/old.bin", file.str()));
    SharedPtr<Curve> step, eased;
    curves->getCurve(&step, "/Curves/step.xml", CallbackPtr());
    curves->getCurve(&eased, "/Curves/eased.xml", CallbackPtr());
    // The first key is a step, so its value 1 holds right up to the next key at 2.
    EXPECT_EQ(1.0f, step->evaluate(1.9f));
    // Quadratic ease-in at the halfway point gives 0.25 of the rise of 8.
    EXPECT_EQ(2.0f, eased->evaluate(1.0f));
}

TEST_F(CurveManagerTest, EightBitCodesSpanTheRecords) {
    SharedPtr<Curve> curve = ramp(-2, 6, 4);
    const CompressionRecord time = compressionRange(0, 4);
    const CompressionRecord value = compressionRange(-2, 6);
    for (uint32_t flags : {1u, 3u}) {
        SCOPED_TRACE(flags);
        std::string file = versionTwo({{"/Curves/c.xml", curve}}, flags, time, value);
        // The parts are the header with two records, the name, kind and selector, the key count
        // and two keys of five bytes. Flags 3 must give the same size as flags 1.
        EXPECT_EQ(32u + 18 + 2 + 4 + 2 * 5, file.size()) << "flag 1 wins over flag 2";
        ASSERT_TRUE(loadCollection("/Curves/c" + std::to_string(flags) + ".bin", file));
        // The reference is good for this round only, since the next round's collection replaces
        // the entry under the same name.
        const Curve& loaded = *curves->findCurve("/Curves/c.xml")->curve;
        EXPECT_EQ(4.0f, loaded.getKey(1).getPosition());
        EXPECT_EQ(-2.0f, loaded.getKey(0).getValue());
        EXPECT_EQ(6.0f, loaded.getKey(1).getValue());
    }
}

TEST_F(CurveManagerTest, PositionAndValueKeysReadTheirRecordsById) {
    Bytes file;
    // Flags 5 mean positions and values as 8-bit codes. A table of records follows the header,
    // each with an id byte, min and max.
    file.u32(CurveManager::COLLECTION_MAGIC_VERSION_2).u32(0).u32(2).u32(5);
    file.u32(3);
    file.u8(3).f32(1).f32(3);    // time
    file.u8(0).f32(-1).f32(1);   // selector 1
    file.u8(2).f32(10).f32(20);  // selector 3
    // Selector n picks the record with id n - 1, and the time record has the fixed id 3. Selector
    // 1 thus maps the values to -1 and 1, and the same codes as positions map to 1 and 3.
    file.name("/Curves/one.xml").u8(CurveManager::CK_LINEAR).u8(1).u32(2).u8(0).u8(0).u8(255).u8(255);
    // Selector 3 picks the record from 10 to 20. The value codes run from 255 to 0, so the curve
    // falls from 20 to 10.
    file.name("/Curves/three.xml").u8(CurveManager::CK_HERMITE).u8(3).u32(2).u8(0).u8(255).u8(255).u8(0);
    ASSERT_TRUE(loadCollection("/Curves/records.bin", file.str()));
    const Curve& one = *curves->findCurve("/Curves/one.xml")->curve;
    EXPECT_EQ(1.0f, one.getKey(0).getPosition()) << "code 0 is the time record's min";
    EXPECT_EQ(3.0f, one.getKey(1).getPosition()) << "code 255 is its max";
    EXPECT_EQ(-1.0f, one.getKey(0).getValue());
    EXPECT_EQ(1.0f, one.getKey(1).getValue());
    // Position 2 is midway between (1, -1) and (3, 1).
    EXPECT_EQ(0.0f, one.evaluate(2.0f));
    const Curve& three = *curves->findCurve("/Curves/three.xml")->curve;
    EXPECT_EQ(20.0f, three.getKey(0).getValue());
    EXPECT_EQ(10.0f, three.getKey(1).getValue());
    EXPECT_EQ(0.0f, three.getKey(1).getTangentIn());

    Bytes missing;
    // Flags 4 with an empty table. Selector 2 then names a record that does not exist, which is
    // fine because the keys are plain floats.
    missing.u32(CurveManager::COLLECTION_MAGIC_VERSION_2).u32(0).u32(1).u32(4).u32(0);
    missing.name("/Curves/zero.xml").u8(CurveManager::CK_LINEAR).u8(2).u32(1).f32(0.5f).f32(7);
    ASSERT_TRUE(loadCollection("/Curves/norecords.bin", missing.str()));
    // Position 0 lies before the single key at 0.5, and the curve gives that key's value.
    EXPECT_EQ(7.0f, curves->findCurve("/Curves/zero.xml")->curve->evaluate(0.0f)) << "float keys need no record";
}

TEST_F(CurveManagerTest, TwoRecordsWithOneIdFailTheCollectionBeforeAnyCurve) {
    Bytes file;
    file.u32(CurveManager::COLLECTION_MAGIC_VERSION_2).u32(0).u32(1).u32(5);
    // Id 3 occurs twice with different ranges, so the table is ambiguous.
    file.u32(2).u8(3).f32(0).f32(1).u8(3).f32(0).f32(2);
    file.name("/Curves/one.xml").u8(CurveManager::CK_LINEAR).u8(1).u32(1).u8(0).u8(0);
    VorlaneTest::LogCapture log;
    EXPECT_FALSE(loadCollection("/Curves/twins.bin", file.str()));
    EXPECT_TRUE(log.contains("ERROR: Two compression records have the same id: [3]"));
    EXPECT_FALSE(curves->findCurve("/Curves/one.xml"));
    // The failed collection keeps its place in the list, marked as not loaded, and so takes up an
    // index.
    ASSERT_EQ(1u, curves->getCurveCollections().size());
    EXPECT_EQ("/Curves/twins.bin", curves->getCurveCollections()[0].path);
    EXPECT_FALSE(curves->getCurveCollections()[0].loaded);
}

TEST_F(CurveManagerTest, UnloadingACollectionShiftsTheLaterOnes) {
    ASSERT_TRUE(loadCollection("/Curves/A.bin", versionTwo({{"/a1", ramp(0, 1)}, {"/a2", ramp(0, 2)}})));
    ASSERT_TRUE(loadCollection("/Curves/B.bin", versionTwo({{"/b1", ramp(0, 3)}})));
    ASSERT_TRUE(loadCollection("/Curves/C.bin", versionOne({{"/c1", ramp(0, 4)}, {"/c2", ramp(0, 5)}})));
    // A second owner of the curve, so that it survives the unload below.
    SharedPtr<Curve> heldB = curves->findCurve("/b1")->curve;

    curves->unloadCurveCollection("/Curves/B.bin");
    EXPECT_FALSE(curves->findCurve("/b1"));
    EXPECT_EQ(3.0f, heldB->evaluate(1.0f)) << "a curve in use outlives its entry";
    EXPECT_EQ(0, indexOf("/a1"));
    // Removing index 1 moves collection C from 2 to 1, and the entries of its curves have to
    // follow. Otherwise the next unload of C would miss them or remove the wrong ones.
    EXPECT_EQ(1, indexOf("/c1"));
    EXPECT_EQ(1, indexOf("/c2"));
    ASSERT_EQ(2u, curves->getCurveCollections().size());
    EXPECT_EQ("/Curves/C.bin", curves->getCurveCollections()[1].path);

    curves->unloadCurveCollection("/Curves/C.bin");
    EXPECT_FALSE(curves->findCurve("/c1"));
    EXPECT_FALSE(curves->findCurve("/c2"));
    EXPECT_EQ(0, indexOf("/a2"));
    // Unloading a path a second time, or one that was never loaded, changes nothing.
    curves->unloadCurveCollection("/Curves/C.bin");
    curves->unloadCurveCollection("/Curves/never.bin");
    EXPECT_EQ(1u, curves->getCurveCollections().size());
}

TEST_F(CurveManagerTest, AFailedCollectionIsNeverTheOneUnloaded) {
    ASSERT_TRUE(loadCollection("/Curves/A.bin", versionTwo({{"/a1", ramp(0, 1)}})));
    // The extra byte makes the file invalid, so the same path is now in the list twice: loaded at
    // index 0 and failed at index 1.
    writeFile("/Curves/A.bin", versionTwo({{"/a1", ramp(0, 1)}}) + "x");
    CurveListener listener;
    curves->loadCurveCollection("/Curves/A.bin", listener.collectionCallback());
    EXPECT_EQ(Names{"/Curves/A.bin:failed"}, listener.collections);
    ASSERT_TRUE(loadCollection("/Curves/B.bin", versionTwo({{"/b1", ramp(0, 1)}})));
    EXPECT_EQ(2, indexOf("/b1"));

    // Must skip the failed entry and remove the loaded one at index 0. The failed entry then moves
    // to 0 and B from 2 to 1.
    curves->unloadCurveCollection("/Curves/A.bin");
    EXPECT_FALSE(curves->findCurve("/a1"));
    ASSERT_EQ(2u, curves->getCurveCollections().size());
    EXPECT_FALSE(curves->getCurveCollections()[0].loaded);
    EXPECT_EQ(1, indexOf("/b1"));
    curves->unloadCurveCollection("/Curves/A.bin");
    EXPECT_EQ(2u, curves->getCurveCollections().size()) << "only loaded collections unload";
}

TEST_F(CurveManagerTest, OptimizeForgetsCurvesThatNobodyHolds) {
    writeFile("/Curves/ramp.xml", kRampXml);
    writeFile("/Curves/kept.xml", kRampXml);
    SharedPtr<Curve> held;
    {
        // Goes out of scope before optimize(), which leaves the manager as the only holder of that
        // curve.
        SharedPtr<Curve> dropped;
        curves->getCurve(&dropped, "/Curves/ramp.xml", CallbackPtr());
    }
    curves->getCurve(&held, "/Curves/kept.xml", CallbackPtr());
    curves->optimize();
    EXPECT_FALSE(curves->findCurve("/Curves/ramp.xml"));
    EXPECT_TRUE(curves->findCurve("/Curves/kept.xml"));

    SharedPtr<Curve> again;
    // The forgotten name is no dead end: asking again reads the file a second time, while the held
    // curve stays at one read.
    curves->getCurve(&again, "/Curves/ramp.xml", CallbackPtr());
    EXPECT_EQ(10.0f, again->evaluate(1.0f));
    EXPECT_EQ(2, readsOf("/Curves/ramp.xml"));
    EXPECT_EQ(1, readsOf("/Curves/kept.xml"));
}

TEST_F(CurveManagerTest, PrintsTheNamesInOrder) {
    ASSERT_TRUE(loadCollection("/Curves/A.bin", versionTwo({{"/b", ramp(0, 1)}, {"/a", ramp(0, 2)}})));
    // Starts after the load, so that just the lines of printMappedCurves are counted. The file
    // holds /b before /a, and the output is sorted.
    VorlaneTest::LogCapture log;
    curves->printMappedCurves();
    ASSERT_EQ(2u, log.entries().size());
    EXPECT_EQ("Curve Name: [/a]\n", log.entries()[0].message);
    EXPECT_EQ("Curve Name: [/b]\n", log.entries()[1].message);
    EXPECT_EQ(Logger::INFO, log.entries()[0].severity);
}

TEST_F(CurveManagerTest, FilesThatAreNoCollectionReportFailure) {
    CurveListener listener;
    curves->loadCurveCollection("/Curves/missing.bin", listener.collectionCallback());
    // The same failure with nobody to tell must pass quietly. It adds no entry to the listener's
    // list.
    curves->loadCurveCollection("/Curves/missing.bin", CallbackPtr());
    writeFile("/Curves/text.bin", "<Curve/>");
    curves->loadCurveCollection("/Curves/text.bin", listener.collectionCallback());
    // Two bytes are too few for the four-byte magic.
    writeFile("/Curves/short.bin", std::string("\x55\xEC", 2));
    curves->loadCurveCollection("/Curves/short.bin", listener.collectionCallback());
    EXPECT_EQ((Names{"/Curves/missing.bin:failed", "/Curves/text.bin:failed", "/Curves/short.bin:failed"}),
              listener.collections);
    EXPECT_TRUE(curves->getCurveCollections().empty()) << "only a known magic adds a collection";
}

TEST_F(CurveManagerTest, CorruptCollectionsLoadNothing) {
    std::string good = versionTwo({{"/Curves/ok.xml", ramp(0, 1)}, {"/Curves/late.xml", ramp(1, 2)}});
    // The first curve is valid and the second has kind 4. The first must not stay behind when the
    // second fails.
    Bytes badKind;
    badKind.u32(CurveManager::COLLECTION_MAGIC_VERSION_1).u32(2).name("/Curves/ok.xml").u32(2).body(*ramp(0, 1));
    badKind.name("/Curves/late.xml").u32(4).body(*ramp(0, 1));
    Bytes badSelector;
    badSelector.u32(CurveManager::COLLECTION_MAGIC_VERSION_2).u32(0).u32(1).u32(4).u32(0);
    // Selector 0 is refused here because flags 4 use the record table. Files without that bit
    // carry 0 in this byte and load.
    badSelector.name("/Curves/ok.xml").u8(CurveManager::CK_LINEAR).u8(0).u32(1).f32(0).f32(0);
    Bytes badFlags;
    badFlags.u32(CurveManager::COLLECTION_MAGIC_VERSION_2).u32(0).u32(1).u32(8);
    badFlags.name("/Curves/ok.xml").u8(CurveManager::CK_LINEAR).u8(0).u32(0);
    Bytes durations;
    durations.u32(CurveManager::COLLECTION_MAGIC_VERSION_2).u32(0).u32(1).u32(0);
    durations.name("/Curves/ok.xml").u8(CurveManager::CK_TWEENED_LINEAR).u8(0);
    // Two keys but a duration count of 1.
    durations.u32(2).key(0, 0).key(1, 1).i32(0).i32(0).f32(1).f32(1).u32(1).f32(1).f32(1).u8(0).u8(0);
    Bytes longName;
    // The name claims 4294967280 bytes, and 14 follow.
    longName.u32(CurveManager::COLLECTION_MAGIC_VERSION_1).u32(1).u32(0xFFFFFFF0).raw("/Curves/ok.xml");
    Bytes manyCurves;
    // The header promises 4294967295 curves and the file holds one. That curve parses, and the
    // failure comes when the next is looked for.
    manyCurves.u32(CurveManager::COLLECTION_MAGIC_VERSION_1).u32(0xFFFFFFFF).name("/Curves/ok.xml").u32(2);
    manyCurves.body(*ramp(0, 1));
    const struct {
        const char* label;
        std::string file;
        const char* reason;
    } cases[] = {
        {"trailing byte", good + '\0', "curves end at offset"},
        {"kind 4", badKind.str(), "curve kind 4 of [/Curves/late.xml] is not 0-3"},
        {"selector 0", badSelector.str(), "selector 0 of [/Curves/ok.xml] is not 1-3"},
        {"flags 8", badFlags.str(), "flags 8 name no key layout"},
        {"one duration for two keys", durations.str(), "1 durations for 2 keys"},
        {"name longer than the file", longName.str(), "bytes needed"},
        {"more curves than the file", manyCurves.str(), "bytes needed"},
    };
    // The cases share one path and one curve name, so a curve left over from any of them would
    // show up in the checks after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        VorlaneTest::LogCapture log;
        EXPECT_FALSE(loadCollection("/Curves/bad.bin", c.file));
        EXPECT_FALSE(curves->findCurve("/Curves/ok.xml"));
        EXPECT_TRUE(log.contains("curve collection [/Curves/bad.bin] is not loaded"));
        EXPECT_TRUE(log.contains(c.reason));
    }
}

TEST_F(CurveManagerTest, EveryTruncationOfACollectionLoadsNothing) {
    SharedPtr<Curve> tweened(new TweenedLinearCurve());
    tweened->addCurveKey(CurveKey(0.0f, 0.0f));
    tweened->addCurveKey(CurveKey(1.0f, 1.0f));
    // Must follow the keys, since the durations are derived from them. The body then holds
    // matching counts of keys and durations.
    static_cast<TweenedLinearCurve*>(tweened.get())->_computeDurations();
    std::vector<Named> set = {{"/Curves/one.xml", ramp(0, 1)}, {"/Curves/two.xml", tweened}};
    // Version 1 gets the ramp alone, because versionOne cannot write a tweened curve in that
    // version's form. The other three cover raw, 8-bit and 16-bit bodies with both curves.
    const std::string files[] = {versionOne({set[0]}), versionTwo(set),
                                 versionTwo(set, 1, compressionRange(0, 1), compressionRange(0, 1)),
                                 versionTwo(set, 2, compressionRange(0, 1), compressionRange(0, 1))};
    for (const std::string& whole : files) {
        // Runs from the empty file to one byte short of the whole, so the cut falls inside every
        // field once.
        for (size_t length = 0; length < whole.size(); ++length) {
            VorlaneTest::LogCapture log;
            EXPECT_FALSE(loadCollection("/Curves/cut.bin", whole.substr(0, length))) << length;
            EXPECT_FALSE(curves->findCurve("/Curves/one.xml")) << length;
            EXPECT_GE(log.errorCount(), 1u) << length;
        }
        // The whole file has to load, which shows that the cuts caused the failures and not the
        // contents.
        EXPECT_TRUE(loadCollection("/Curves/cut.bin", whole));
        // Without this, /Curves/one.xml would still be in the map and the checks on the next
        // file's cuts would fail.
        curves->unloadCurveCollection("/Curves/cut.bin");
    }
}

TEST_F(CurveManagerTest, GarbageAfterAKnownMagicNeverCrashes) {
    // A fixed seed repeats the same bytes on each run with the same C library, so the round number
    // printed on failure is enough to find a case again.
    std::srand(26);
    for (int round = 0; round < 300; ++round) {
        Bytes file;
        // Odd rounds test the version 1 parser, even rounds version 2.
        file.u32(round % 2 ? CurveManager::COLLECTION_MAGIC_VERSION_1 : CurveManager::COLLECTION_MAGIC_VERSION_2);
        // Small counts and lengths, so that the parser gets past the header now and then.
        int length = std::rand() % 96;
        for (int i = 0; i < length; ++i) {
            // About three bytes in four are 0, 1 or 2, and the rest take any value.
            file.u8(std::rand() % 4 == 0 ? std::rand() % 256 : std::rand() % 3);
        }
        VorlaneTest::LogCapture log;
        writeFile("/Curves/noise.bin", file.str());
        CurveListener listener;
        curves->loadCurveCollection("/Curves/noise.bin", listener.collectionCallback());
        ASSERT_EQ(1u, listener.collections.size());
        // Noise may form a valid collection by chance, so both outcomes are accepted. A failed
        // load must log exactly one error, not a series for the same file.
        if (listener.collections[0] != "/Curves/noise.bin:loaded") {
            EXPECT_EQ(1u, log.errorCount()) << round;
        }
    }
    for (const CurveManager::CurveCollection& collection : curves->getCurveCollections()) {
        if (collection.loaded) {
            curves->unloadCurveCollection(collection.path);
        }
    }
}

}  // namespace
