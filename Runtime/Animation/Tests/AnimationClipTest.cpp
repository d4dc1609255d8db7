/*
 * Tests AnimationClip: editing curves and events, the cached time range, cutting, serialization in
 * three read paths, and compression of rotations. The fixture installs a callback that records
 * each clip whose users are told of a change, so a test can check both the new content and whether
 * a notification went out. Fill builds one clip with every kind of curve, and the Expect helpers
 * compare a clip read back against it. Tests that count notifications clear the record after their
 * setup, because filling a clip notifies as well.
 */
#include "Runtime/Animation/AnimationClip.h"

#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/Tests/StreamSwapper.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"
#include "Runtime/Serialize/Tests/TypeTreeWriter.h"

#include "Runtime/Animation/Tests/CurveTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using CurveTest::kInf;

namespace {

// The list is static and outlives a test, so SetUp has to empty it.
std::vector<AnimationClip*>& UserCalls() {
    static std::vector<AnimationClip*> calls;
    return calls;
}

// Records just the clip; it is null when a clip is being destroyed.
void RecordUsers(AnimationClip* clip, List&) { UserCalls().push_back(clip); }

// Hands the keys over in the order written, so callers list them by rising time.
AnimationCurve<float> FloatKeys(std::initializer_list<Keyframe<float> > keys) {
    AnimationCurve<float> curve;
    curve.Assign(keys.begin(), keys.end());
    return curve;
}

AnimationEvent Event(float time, const char* name) {
    AnimationEvent event;
    event.time = time;
    event.functionName = name;
    return event;
}

// Counts whole messages that match exactly; a message that merely contains the text does not
// count.
int Count(const std::vector<std::string>& messages, const std::string& text) {
    return static_cast<int>(std::count(messages.begin(), messages.end(), text));
}

template <class T>
void ExpectSameKeys(const AnimationCurve<T>& expected, const AnimationCurve<T>& read) {
    // The count is asserted first so that the loop never asks for a key the read curve lacks.
    // Values are compared without a tolerance, so lossy data needs an expectation that went
    // through the same loss.
    ASSERT_EQ(expected.GetKeyCount(), read.GetKeyCount());
    EXPECT_EQ(expected.GetPreInfinityMode(), read.GetPreInfinityMode());
    EXPECT_EQ(expected.GetPostInfinityMode(), read.GetPostInfinityMode());
    for (int k = 0; k < expected.GetKeyCount(); ++k) {
        EXPECT_EQ(expected.GetKey(k).time, read.GetKey(k).time);
        EXPECT_TRUE(expected.GetKey(k).value == read.GetKey(k).value);
        EXPECT_TRUE(expected.GetKey(k).inSlope == read.GetKey(k).inSlope);
        EXPECT_TRUE(expected.GetKey(k).outSlope == read.GetKey(k).outSlope);
    }
}

class AnimationClipTest : public ::testing::Test {
protected:
    // The first clear removes what an earlier test left, including calls from its TearDown; the
    // second removes whatever making the clip recorded. Tests therefore start with an empty
    // record.
    void SetUp() override {
        StartSceneModel();
        UserCalls().clear();
        AnimationClip::SetUsersCallback(RecordUsers);
        clip = Make();
        UserCalls().clear();
    }
    void TearDown() override {
        // The callback is still installed while the clips go, and is taken out only afterwards.
        for (AnimationClip* made : clips) DeleteObjectNow(made);
        AnimationClip::SetUsersCallback(nullptr);
    }
    // Every clip made here is called "walk", which the expected error texts rely on, and is owned
    // by the clips list. A test must not delete it, or TearDown would do so a second time.
    AnimationClip* Make() {
        AnimationClip* made = CreateObjectAtRuntime<AnimationClip>();
        made->SetName("walk");
        clips.push_back(made);
        return made;
    }
    // Class 4 is the transform class, so short calls address transform properties. A null curve
    // asks for removal.
    void Set(const char* path, const char* property, const AnimationCurve<float>* curve, int classID = 4) {
        clip->SetCurve(path, classID, PPtr<MonoScript>(), property, curve);
    }

    // Two rotation curves, a position, a scale and a float curve, events and settings.
    void Fill(AnimationClip& target) {
        QuaternionCurve rotation("Hips");
        // Signs and sizes differ between the components, so a swapped or dropped slope component
        // shows up in the comparison.
        Quaternionf slope(0.1f, 0.2f, -0.3f, 0.05f);
        rotation.curve.AddKey(Keyframe<Quaternionf>(0, Quaternionf(0, 0, 0, 1), slope, slope));
        rotation.curve.AddKey(Keyframe<Quaternionf>(0.5f, Quaternionf(0, 0.6f, 0, 0.8f), slope, slope));
        // The time lies slightly off a whole second on purpose: the compressed round trip brings
        // it back as 1.0, while the uncompressed one must keep 1.004.
        rotation.curve.AddKey(
            Keyframe<Quaternionf>(1.004f, Quaternionf(0.6f, 0, 0, 0.8f), slope, Quaternionf(0, 0, 0, 0)));
        rotation.curve.SetPostInfinity(kWrapModeLoop);
        target.GetRotationCurves().push_back(rotation);
        QuaternionCurve second("Hips/Head");
        // A curve of a single key; cutting the clip removes it.
        second.curve.AddKey(Keyframe<Quaternionf>(0.25f, Quaternionf(0.5f, 0.5f, 0.5f, 0.5f)));
        target.GetRotationCurves().push_back(second);
        Vector3Curve position("Hips");
        position.curve.AddKey(Keyframe<Vector3f>(0, Vector3f(1, 2, 3), Vector3f(0.1f, 0, 0), Vector3f(0.2f, 0, 0)));
        position.curve.AddKey(Keyframe<Vector3f>(2, Vector3f(-1, 5, 0.25f)));
        target.GetPositionCurves().push_back(position);
        Vector3Curve scale("Hips/Head");
        scale.curve.AddKey(Keyframe<Vector3f>(1, Vector3f(2, 2, 2)));
        target.GetScaleCurves().push_back(scale);
        FloatCurve value;
        value.path = "Hips";
        value.attribute = "m_Intensity";
        value.classID = 108;
        // The IDs 1234 and 5678 serve as plain numbers for comparing and remapping; no objects are
        // made for them here.
        value.script = PPtr<MonoScript>(1234);
        value.curve = FloatKeys({Keyframe<float>(0, 1), Keyframe<float>(1.5f, 3, -1, 2)});
        target.GetFloatCurves().push_back(value);
        AnimationEvent event = Event(0.75f, "Step");
        event.data = "left";
        event.objectReferenceParameter = PPtr<Object>(5678);
        event.floatParameter = 2.5f;
        event.intParameter = -3;
        event.messageOptions = 1;
        // This notifies the users, so tests that count calls clear the record after Fill.
        target.AddEvent(event);
        target.SetSampleRate(30);
        target.SetWrapMode(kWrapModeLoop);
        target.SetBounds(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
    }

    // Everything but the rotations, which compression changes.
    void ExpectSameClipExceptRotations(AnimationClip& expected, AnimationClip& read) {
        // Curves are compared with the expected clip, but names, event fields and settings with
        // the literals used in Fill. A change there has to be repeated here.
        ASSERT_EQ(1u, read.GetPositionCurves().size());
        EXPECT_EQ("Hips", read.GetPositionCurves()[0].path);
        ExpectSameKeys(expected.GetPositionCurves()[0].curve, read.GetPositionCurves()[0].curve);
        ASSERT_EQ(1u, read.GetScaleCurves().size());
        EXPECT_EQ("Hips/Head", read.GetScaleCurves()[0].path);
        ASSERT_EQ(1u, read.GetFloatCurves().size());
        const FloatCurve& value = read.GetFloatCurves()[0];
        EXPECT_EQ("Hips", value.path);
        EXPECT_EQ("m_Intensity", value.attribute);
        EXPECT_EQ(108, value.classID);
        EXPECT_EQ(1234, value.script.GetInstanceID());
        ExpectSameKeys(expected.GetFloatCurves()[0].curve, value.curve);
        ASSERT_EQ(1u, read.GetEvents().size());
        const AnimationEvent& event = read.GetEvents()[0];
        EXPECT_EQ(0.75f, event.time);
        EXPECT_EQ("Step", event.functionName);
        EXPECT_EQ("left", event.data);
        EXPECT_EQ(5678, event.objectReferenceParameter.GetInstanceID());
        EXPECT_EQ(2.5f, event.floatParameter);
        EXPECT_EQ(-3, event.intParameter);
        EXPECT_EQ(1, event.messageOptions);
        EXPECT_EQ(30.0f, read.GetSampleRate());
        EXPECT_EQ(kWrapModeLoop, read.GetWrapMode());
        EXPECT_TRUE(read.GetBounds().GetCenter() == Vector3f(1, 2, 3));
        EXPECT_TRUE(read.GetBounds().GetExtent() == Vector3f(4, 5, 6));
    }

    // The rotations a compressed clip reads back: what the packing keeps of the source.
    AnimationClip::QuaternionCurves Quantized(const AnimationClip::QuaternionCurves& source) {
        // Sends every curve through the same packing the clip uses, so the loss is already in the
        // expectation and the later comparison can be exact.
        AnimationClip::QuaternionCurves expected(source.size());
        for (size_t i = 0; i < source.size(); ++i) {
            CompressedAnimationCurve record;
            record.CompressQuatCurve(source[i]);
            record.DecompressQuatCurve(expected[i]);
        }
        return expected;
    }
    void ExpectRotations(const AnimationClip::QuaternionCurves& expected, AnimationClip& read) {
        // Checked first because the loop indexes the read curves by the expected count.
        ASSERT_EQ(expected.size(), read.GetRotationCurves().size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(expected[i].path, read.GetRotationCurves()[i].path);
            ExpectSameKeys(expected[i].curve, read.GetRotationCurves()[i].curve);
        }
    }

    // Reads by matching fields against the tree, which must describe the layout the bytes were
    // written with. Ending exactly at the size proves that the whole stream was consumed.
    void ReadTolerantly(AnimationClip& target, const dynamic_array<uint8_t>& bytes, const TypeTree& tree) {
        MemoryCacheReader source(bytes);
        SafeBinaryRead reader;
        reader.InitRead(source, 0, bytes.size(), tree);
        target.VirtualRedirectTransfer(reader);
        EXPECT_EQ(bytes.size(), reader.End());
    }
    void ReadSwapped(AnimationClip& target, const dynamic_array<uint8_t>& bytes) {
        // The bytes must already have been swapped; the read count is checked against their full
        // size.
        EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadSwapTransfer>(target, bytes, kSwapEndianness));
    }
    // Built from the given clip, so call it after the clip has been filled and its settings made.
    TypeTree TreeOf(AnimationClip& source) {
        TypeTree tree;
        BuildTypeTree(source, tree, 0);
        return tree;
    }

    AnimationClip* clip = nullptr;
    // Owns all clips from Make; TearDown deletes them.
    std::vector<AnimationClip*> clips;
};

}  // namespace

TEST_F(AnimationClipTest, RangeCoversCurvesAndEventsAndDefaultsToZeroToOne) {
    // With no curves and no events the range falls back to 0 to 1.
    EXPECT_EQ(std::make_pair(0.0f, 1.0f), clip->GetRange());
    EXPECT_EQ(1.0f, clip->GetLength());

    AnimationCurve<float> curve = FloatKeys({Keyframe<float>(0.5f, 0), Keyframe<float>(2, 1)});
    Set("", "m_Intensity", &curve, 108);
    // The first curve replaces the default range and is not merged with it, or the start would
    // still be 0.
    EXPECT_EQ(std::make_pair(0.5f, 2.0f), clip->GetRange());
    // The length is the end of the range, 2, and not the span of 1.5.
    EXPECT_EQ(2.0f, clip->GetLength());

    clip->AddEvent(Event(3, "Late"));
    EXPECT_EQ(std::make_pair(0.5f, 3.0f), clip->GetRange());
    clip->AddEvent(Event(0.25f, "Early"));
    // Events widen the range in both directions: the one at 3 moved the end, and this one at 0.25
    // moves the start.
    EXPECT_EQ(std::make_pair(0.25f, 3.0f), clip->GetRange());
}

TEST_F(AnimationClipTest, PositionComponentsMergeIntoOneRecord) {
    AnimationCurve<float> x = FloatKeys({Keyframe<float>(0, 1), Keyframe<float>(1, 2)});
    AnimationCurve<float> y1 = FloatKeys({Keyframe<float>(0, 5), Keyframe<float>(1, 6)});
    AnimationCurve<float> y2 = FloatKeys({Keyframe<float>(0, 7), Keyframe<float>(1, 8)});
    Set("Arm", "localPosition.x", &x);
    Set("Arm", "localPosition.y", &y1);
    // The short and the "m_" names mean the same component, so this replaces the y values 5 and 6
    // with 7 and 8 and leaves x alone.
    Set("Arm", "m_LocalPosition.y", &y2);
    ASSERT_EQ(1u, clip->GetPositionCurves().size());
    const AnimationCurve<Vector3f>& merged = clip->GetPositionCurves()[0].curve;
    ASSERT_EQ(2, merged.GetKeyCount());
    EXPECT_EQ(1.0f, merged.GetKey(0).value.x);
    EXPECT_EQ(2.0f, merged.GetKey(1).value.x);
    EXPECT_EQ(7.0f, merged.GetKey(0).value.y);
    EXPECT_EQ(8.0f, merged.GetKey(1).value.y);
    // No call sets z, so it stays zero in the merged keys.
    EXPECT_EQ(0.0f, merged.GetKey(1).value.z);
    // One notification for each of the three Set calls, including the one that replaced a
    // component.
    EXPECT_EQ(3u, UserCalls().size());
}

TEST_F(AnimationClipTest, FirstComponentGivesTheRecordItsInfinityModes) {
    AnimationCurve<float> curve = FloatKeys({Keyframe<float>(0, 0), Keyframe<float>(1, 1)});
    curve.SetPreInfinity(kWrapModePingPong);
    curve.SetPostInfinity(kWrapModeLoop);
    Set("", "localRotation.y", &curve);
    // Setting y alone leaves the record's mode constant. The modes come from component x,
    // whichever component is set first.
    EXPECT_EQ(kInfinityConstant, clip->GetRotationCurves()[0].curve.GetPostInfinityMode());
    Set("", "localRotation.x", &curve);
    EXPECT_EQ(kInfinityPingPong, clip->GetRotationCurves()[0].curve.GetPreInfinityMode());
    EXPECT_EQ(kInfinityRepeat, clip->GetRotationCurves()[0].curve.GetPostInfinityMode());
}

TEST_F(AnimationClipTest, MisusedTransformPropertiesReportAndLeaveTheClipAsTheyFindIt) {
    ReportRecorder reports;
    AnimationCurve<float> curve = FloatKeys({Keyframe<float>(0, 0), Keyframe<float>(1, 1)});
    // An unknown component is reported and adds no keys, but a record for the path exists
    // afterwards.
    Set("Arm", "m_LocalRotation.q", &curve);
    ASSERT_EQ(1u, clip->GetRotationCurves().size());
    EXPECT_EQ("Arm", clip->GetRotationCurves()[0].path);
    EXPECT_EQ(0, clip->GetRotationCurves()[0].curve.GetKeyCount());

    Set("Arm", "localScale.x", &curve);
    UserCalls().clear();
    // One component cannot be removed from a merged curve: the call reports, keeps the record and
    // does not notify.
    Set("Arm", "localScale.x", nullptr);
    EXPECT_EQ(1u, clip->GetScaleCurves().size());
    EXPECT_TRUE(UserCalls().empty());
    // The name without a component removes the whole record and notifies once.
    Set("Arm", "localScale", nullptr);
    EXPECT_TRUE(clip->GetScaleCurves().empty());
    EXPECT_EQ(1u, UserCalls().size());

    // A class ID of -1 stands for a type that is no component, so no float curve may be made.
    clip->SetCurve("Arm", -1, PPtr<MonoScript>(), "m_Intensity", &curve);
    EXPECT_TRUE(clip->GetFloatCurves().empty());
    const std::vector<std::string> expected = {
        "Can't assign curve because m_LocalRotation.q is not a valid Transform property.",
        "Can't remove individual scale animation curve localScale.x you must remove the entire animation curve with "
        "m_LocalScale.",
        "Can't assign curve because the type does not inherit from Component.",
    };
    EXPECT_EQ(expected, reports.messages());
}

TEST_F(AnimationClipTest, RemovalTextsNameTheWholeCurve) {
    ReportRecorder reports;
    // The clip has no curves at all here; the refusal depends on the property name and not on
    // whether a curve exists. The text repeats the name as the caller wrote it.
    Set("", "localRotation.w", nullptr);
    Set("", "m_LocalPosition.z", nullptr);
    const std::vector<std::string> expected = {
        "Can't remove individual animation rotation curve localRotation.w you must remove the entire animation curve "
        "with m_LocalRotation.",
        "Can't remove individual position animation curve m_LocalPosition.z you must remove the entire animation curve "
        "with m_LocalPosition.",
    };
    EXPECT_EQ(expected, reports.messages());
}

TEST_F(AnimationClipTest, FloatCurvesAreFoundByClassPathPropertyAndScript) {
    AnimationCurve<float> first = FloatKeys({Keyframe<float>(0, 1)});
    AnimationCurve<float> second = FloatKeys({Keyframe<float>(0, 2), Keyframe<float>(3, 4)});
    clip->SetCurve("", 114, PPtr<MonoScript>(10), "speed", &first);
    clip->SetCurve("", 114, PPtr<MonoScript>(11), "speed", &first);
    // Same class, path, property and script as the first call, so it replaces that curve, whose
    // key count goes from 1 to 2. Script 11 keeps a record of its own.
    clip->SetCurve("", 114, PPtr<MonoScript>(10), "speed", &second);
    // A property of the transform class that is not position, rotation or scale is stored as an
    // ordinary float curve.
    clip->SetCurve("", 4, PPtr<MonoScript>(), "m_Tag", &first);
    ASSERT_EQ(3u, clip->GetFloatCurves().size());
    EXPECT_EQ(2, clip->GetFloatCurves()[0].curve.GetKeyCount());
    EXPECT_EQ(1, clip->GetFloatCurves()[1].curve.GetKeyCount());

    UserCalls().clear();
    // No curve has script 12, so nothing is removed and nobody is notified.
    clip->SetCurve("", 114, PPtr<MonoScript>(12), "speed", nullptr);
    EXPECT_TRUE(UserCalls().empty());
    clip->SetCurve("", 114, PPtr<MonoScript>(11), "speed", nullptr);
    EXPECT_EQ(2u, clip->GetFloatCurves().size());
    EXPECT_EQ(1u, UserCalls().size());
}

TEST_F(AnimationClipTest, EventsStayInTimeOrderWithTheLaterAddedFirst) {
    clip->AddEvent(Event(1, "a"));
    clip->AddEvent(Event(0.5f, "b"));
    clip->AddEvent(Event(1, "c"));
    std::vector<std::string> names;
    for (const AnimationEvent& event : clip->GetEvents()) names.push_back(event.functionName);
    // An event goes in ahead of those with an equal time: after a and b the order is b, a, and c
    // at time 1 then lands before a.
    EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), names);
    EXPECT_EQ(3u, UserCalls().size());
}

TEST_F(AnimationClipTest, ClearCurvesKeepsEventsAndNotifies) {
    Fill(*clip);
    UserCalls().clear();
    clip->ClearCurves();
    EXPECT_TRUE(clip->GetRotationCurves().empty());
    EXPECT_TRUE(clip->GetPositionCurves().empty());
    EXPECT_TRUE(clip->GetScaleCurves().empty());
    EXPECT_TRUE(clip->GetFloatCurves().empty());
    EXPECT_EQ(1u, clip->GetEvents().size());
    // Only the event at 0.75 is left, so it forms both ends of the range, and the default of 0 to
    // 1 does not return.
    EXPECT_EQ(std::make_pair(0.75f, 0.75f), clip->GetRange());
    EXPECT_EQ(std::vector<AnimationClip*>{clip}, UserCalls());
}

TEST_F(AnimationClipTest, QuaternionContinuityFlipsSignsAndTellsTheUsersWithoutEmptyingTheRange) {
    QuaternionCurve rotation("");
    rotation.curve.AddKey(Keyframe<Quaternionf>(0, Quaternionf(0, 0, 0, 1)));
    // The negated quaternion is the same rotation, yet blending towards it from the first key
    // would pass through zero; the continuity pass has to flip its sign.
    rotation.curve.AddKey(Keyframe<Quaternionf>(1, Quaternionf(0, 0, 0, -1)));
    clip->GetRotationCurves().push_back(rotation);
    // This call also fills the cached range, which the check after the edit depends on.
    EXPECT_EQ(std::make_pair(0.0f, 1.0f), clip->GetRange());
    // Writes to the key directly, behind the clip's back. The range still reads 0 to 1 afterwards,
    // which shows that the continuity pass did not make the clip work it out again.
    clip->GetRotationCurves()[0].curve.GetKey(1).time = 5;
    clip->EnsureQuaternionContinuity();
    const AnimationCurve<Quaternionf>& curve = clip->GetRotationCurves()[0].curve;
    EXPECT_EQ(curve.GetKey(0).value.w, curve.GetKey(1).value.w);
    EXPECT_EQ(std::make_pair(0.0f, 1.0f), clip->GetRange());
    // Exactly one call: pushing a curve into the list and editing a key do not notify by
    // themselves.
    EXPECT_EQ(std::vector<AnimationClip*>{clip}, UserCalls());
}

TEST_F(AnimationClipTest, ClipAnimationCutsEveryListAndSetsConstantInfinity) {
    Fill(*clip);
    UserCalls().clear();
    // Frames 15..45 at 30 per second: 0.5 s to 1.5 s. Curves of one key have no span left.
    clip->ClipAnimation(45, 15, false);
    // The rotation for "Hips/Head" has one key and disappears; the three-key curve for "Hips"
    // remains.
    ASSERT_EQ(1u, clip->GetRotationCurves().size());
    EXPECT_EQ("Hips", clip->GetRotationCurves()[0].path);
    const AnimationCurve<Quaternionf>& rotation = clip->GetRotationCurves()[0].curve;
    // Keys are shifted so that the cut begins at zero.
    EXPECT_EQ(0.0f, rotation.GetKey(0).time);
    EXPECT_EQ(kInfinityConstant, rotation.GetPreInfinityMode());
    // The source curve looped after its end; the cut replaces that mode.
    EXPECT_EQ(kInfinityConstant, rotation.GetPostInfinityMode());
    EXPECT_EQ(1u, clip->GetPositionCurves().size());
    EXPECT_TRUE(clip->GetScaleCurves().empty());
    ASSERT_EQ(1u, clip->GetFloatCurves().size());
    // The float curve ran from 0 to 1.5, so cutting at 0.5 leaves one second.
    EXPECT_EQ(1.0f, clip->GetFloatCurves()[0].curve.GetRange().second);
    EXPECT_EQ(1u, clip->GetEvents().size());
    // Events within the cut keep their time and are not shifted as the keys are.
    EXPECT_EQ(0.75f, clip->GetEvents()[0].time);
    EXPECT_EQ(30.0f, clip->GetSampleRate());
    // Cutting does not notify, unlike SetCurve and ClearCurves.
    EXPECT_TRUE(UserCalls().empty());
}

TEST_F(AnimationClipTest, DestructionDetachesTheUsers) {
    // Made without the Make helper so that TearDown does not delete it again.
    AnimationClip* other = CreateObjectAtRuntime<AnimationClip>();
    UserCalls().clear();
    DeleteObjectNow(other);
    // The callback gets null in place of the dying clip, so users are detached and not handed an
    // object about to vanish.
    EXPECT_EQ(std::vector<AnimationClip*>{nullptr}, UserCalls());
}

TEST_F(AnimationClipTest, UncompressedClipRoundTripsExactlyNativelySwappedAndTolerantly) {
    Fill(*clip);
    dynamic_array<uint8_t> bytes = WriteToBytes(*clip);
    TypeTree tree = TreeOf(*clip);
    dynamic_array<uint8_t> swapped = bytes;
    // The swapper needs the tree to know the width of each field. It works on a copy, as the
    // native and tolerant reads still use the original bytes.
    StreamSwapper(swapped).Swap(tree);

    AnimationClip* native = Make();
    EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadTransfer>(*native, bytes));
    AnimationClip* fromSwapped = Make();
    ReadSwapped(*fromSwapped, swapped);
    AnimationClip* tolerant = Make();
    ReadTolerantly(*tolerant, bytes, tree);
    // All three readers must agree with the source; here even the rotations are compared exactly,
    // because nothing was packed.
    for (AnimationClip* read : {native, fromSwapped, tolerant}) {
        EXPECT_STREQ("walk", read->GetName());
        ExpectSameClipExceptRotations(*clip, *read);
        ExpectRotations(clip->GetRotationCurves(), *read);
    }
}

TEST_F(AnimationClipTest, CompressedClipRoundTripsQuantizedNativelySwappedAndTolerantly) {
    Fill(*clip);
    clip->SetCompressed(true);
    // Taken from the source rotations before the clip is written, so it does not depend on the
    // read paths under test.
    AnimationClip::QuaternionCurves expected = Quantized(clip->GetRotationCurves());
    dynamic_array<uint8_t> bytes = WriteToBytes(*clip);
    TypeTree tree = TreeOf(*clip);
    dynamic_array<uint8_t> swapped = bytes;
    StreamSwapper(swapped).Swap(tree);

    AnimationClip* native = Make();
    EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadTransfer>(*native, bytes));
    AnimationClip* fromSwapped = Make();
    ReadSwapped(*fromSwapped, swapped);
    AnimationClip* tolerant = Make();
    ReadTolerantly(*tolerant, bytes, tree);
    for (AnimationClip* read : {native, fromSwapped, tolerant}) {
        EXPECT_TRUE(read->GetCompressed());
        ExpectSameClipExceptRotations(*clip, *read);
        // Only the rotations are expected to be quantized; the other curves were compared exactly
        // in the line before.
        ExpectRotations(expected, *read);
    }
    // The key written at 1.004 comes back at 1.0, which confirms that the data really went through
    // the packing.
    EXPECT_EQ(1.0f, native->GetRotationCurves()[0].curve.GetKey(2).time);
}

TEST_F(AnimationClipTest, TolerantReadAcceptsTheOldCompressionFlagName) {
    Fill(*clip);
    clip->SetCompressed(true);
    AnimationClip::QuaternionCurves expected = Quantized(clip->GetRotationCurves());
    dynamic_array<uint8_t> bytes = WriteToBytes(*clip);
    TypeTree tree = TreeOf(*clip);
    // Only the tree is renamed and the bytes stay as they are, so the reader sees a stream that
    // claims the older field name. Without the alias the flag would stay false.
    FindNode(tree, "m_Compressed")->m_Name = "m_UseCompression";
    AnimationClip* read = Make();
    ReadTolerantly(*read, bytes, tree);
    EXPECT_TRUE(read->GetCompressed());
    ExpectRotations(expected, *read);
}

TEST_F(AnimationClipTest, TypeTreeListsBothRotationFieldsInStoredOrder) {
    Fill(*clip);
    // The clip is not compressed, yet the tree lists both rotation fields: the layout does not
    // depend on the flag.
    TypeTree tree = TreeOf(*clip);
    EXPECT_EQ(3, tree.m_Version);
    std::vector<std::string> names;
    // Joins name and type, so one comparison checks order, names and types of all direct children.
    for (const TypeTree& child : tree.m_Children) names.push_back(child.m_Name + " " + child.m_Type);
    const std::vector<std::string> expected = {
        "m_Name string",
        "m_Compressed bool",
        "m_RotationCurves vector",
        "m_CompressedRotationCurves vector",
        "m_PositionCurves vector",
        "m_ScaleCurves vector",
        "m_FloatCurves vector",
        "m_SampleRate float",
        "m_WrapMode int",
        "m_Bounds AABB",
        "m_Events vector",
    };
    EXPECT_EQ(expected, names);
    // An element's type sits below the vector node at "Array.data".
    EXPECT_EQ("QuaternionCurve", FindNode(tree, "m_RotationCurves.Array.data")->m_Type);
    EXPECT_EQ("CompressedAnimationCurve", FindNode(tree, "m_CompressedRotationCurves.Array.data")->m_Type);
    EXPECT_EQ("PackedBitVector", FindNode(tree, "m_CompressedRotationCurves.Array.data.m_Slopes")->m_Type);
    EXPECT_EQ("FloatCurve", FindNode(tree, "m_FloatCurves.Array.data")->m_Type);
    EXPECT_EQ("AnimationEvent", FindNode(tree, "m_Events.Array.data")->m_Type);
}

TEST_F(AnimationClipTest, ReferenceRemapCoversScriptsAndEventObjects) {
    Fill(*clip);
    // Notes each ID it is asked about and returns the next number, so a replaced reference can be
    // told from one left untouched.
    struct Remap : GenerateIDFunctor {
        std::vector<InstanceID> seen;
        InstanceID RemapInstanceID(InstanceID id, int) override {
            seen.push_back(id);
            return id + 1;
        }
    } remap;
    ReferenceRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&remap);
    clip->VirtualRedirectTransfer(transfer);
    // The script of the float curve comes before the object of the event, in the order the fields
    // are stored. An additional reference in the clip would lengthen this list.
    EXPECT_EQ((std::vector<InstanceID>{1234, 5678}), remap.seen);
    EXPECT_EQ(1235, clip->GetFloatCurves()[0].script.GetInstanceID());
    EXPECT_EQ(5679, clip->GetEvents()[0].objectReferenceParameter.GetInstanceID());
    // The remap transfer passes over the whole clip and must leave the curves that hold no
    // references in place.
    EXPECT_EQ(2u, clip->GetRotationCurves().size());
}

TEST_F(AnimationClipTest, NegativeKeyTimesAreLoggedOncePerCompression) {
    ReportRecorder reports;
    const std::string message =
        "Animation Clip walk contains negative time keys. This may cause your animation to look wrong, as negative "
        "time keys are not supported in compressed animation clips!";
    // Two curves with a negative key each, so a report per curve would give a count of 2.
    for (const char* path : {"a", "b"}) {
        QuaternionCurve rotation(path);
        rotation.curve.AddKey(Keyframe<Quaternionf>(-0.25f, Quaternionf()));
        rotation.curve.AddKey(Keyframe<Quaternionf>(0.5f, Quaternionf()));
        clip->GetRotationCurves().push_back(rotation);
    }
    AnimationClip::CompressedCurves compressed;
    clip->CompressRotationCurves(compressed);
    EXPECT_EQ(1, Count(reports.messages(), message));
    clip->DecompressRotationCurves(compressed);
    // The negative time comes back as 0.
    EXPECT_EQ(0.0f, clip->GetRotationCurves()[0].curve.GetKey(0).time);
    // The gap to the next key is kept: 0.5 - (-0.25) = 0.75, so the curve moves as a whole and its
    // second key does not stay at 0.5.
    EXPECT_EQ(0.75f, clip->GetRotationCurves()[0].curve.GetKey(1).time);
    // The times are no longer negative after the round trip, so compressing again adds no message
    // and the total remains 1.
    clip->CompressRotationCurves(compressed);
    EXPECT_EQ(1, Count(reports.messages(), message));
}

TEST_F(AnimationClipTest, BrokenCompressedRecordsGiveAnEmptyCurveAndAnErrorNamingTheClip) {
    Fill(*clip);
    AnimationClip::CompressedCurves compressed;
    clip->CompressRotationCurves(compressed);
    // Each record is damaged in a different way: the first loses value bytes, the second has a
    // slope count that does not fit its keys.
    compressed[0].m_Values.m_Data.resize(3);
    compressed[1].m_Slopes.m_NumItems = 5;
    // Created after the compression, so the list holds only what decompression reports.
    ReportRecorder reports;
    AnimationClip* read = Make();
    read->DecompressRotationCurves(compressed);
    // A damaged record still yields a curve with its path, so the number of curves and their order
    // are unchanged; only the keys are missing.
    ASSERT_EQ(2u, read->GetRotationCurves().size());
    EXPECT_EQ("Hips", read->GetRotationCurves()[0].path);
    EXPECT_EQ(0, read->GetRotationCurves()[0].curve.GetKeyCount());
    EXPECT_EQ(0, read->GetRotationCurves()[1].curve.GetKeyCount());
    const std::vector<std::string> expected = {
        "Animation Clip walk has a damaged compressed rotation curve for 'Hips'; the curve is left empty.",
        "Animation Clip walk has a damaged compressed rotation curve for 'Hips/Head'; the curve is left empty.",
    };
    EXPECT_EQ(expected, reports.messages());
}
