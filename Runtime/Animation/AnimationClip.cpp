/*
 * Edits, cuts and compresses the curves of a clip and keeps the states that play it informed.
 * Adding or removing curves and events ends in NotifyClipChanged, which drops the cached time
 * range and passes the list of users to one process-wide callback; GetRange fills the cache again
 * on demand. SetCurve routes by class and property name: transform properties are merged component
 * by component, anything else becomes a float curve. Cutting and compression notify nobody, so the
 * code that uses them has to; after loading, WakeAfterLoad does it.
 */
#include "Runtime/Animation/AnimationClip.h"

#include "Runtime/Animation/AnimationBindings.h"
#include "Runtime/Animation/AnimationCurveUtility.h"
#include "Runtime/Mono/InternalCall.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

IMPLEMENT_OBJECT_SERIALIZE(AnimationClip)

namespace {

const float kInfinity = std::numeric_limits<float>::infinity();
// Start above stop can't come from real keys, so this pair marks an empty cache. It is also the
// neutral start for min and max: min(inf, 2) is 2 and max(-inf, 5) is 5, so the first curve sets
// both ends.
const std::pair<float, float> kRangeNotComputed(kInfinity, -kInfinity);
const int kTransformClassID = 4;

// Stands in when no callback is set, so the call sites can call gUsersCallback without a null
// test.
void IgnoreUsers(AnimationClip*, List&) {}

AnimationClip::UsersCallback gUsersCallback = IgnoreUsers;

// Searching backwards from position 0 can match just at the start, so the rest of the text isn't
// scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Widens the range it is given, so calls for several lists accumulate: (2, 5) followed by a curve
// over (1, 3) gives (1, 5). An empty list leaves it unchanged.
template <class Record>
void ExtendRange(const std::vector<Record, stl_allocator<Record, kMemAnimation> >& records,
                 std::pair<float, float>& range) {
    for (const Record& record : records) {
        std::pair<float, float> curveRange = record.curve.GetRange();
        range.first = std::min(range.first, curveRange.first);
        range.second = std::max(range.second, curveRange.second);
    }
}

template <class Records>
typename Records::iterator FindPath(Records& records, const std::string& path) {
    return std::find_if(records.begin(), records.end(), [&](const auto& record) { return record.path == path; });
}

// Cuts every curve of the list, dropping records that lose every key.
template <class Records, class AfterClip>
void ClipRecords(Records& records, int first, int last, float rate, bool addLoopFrame, AfterClip afterLoopFrame) {
    // The index advances at the end of the body, because erasing moves the next record into slot
    // i. Advancing after an erase would skip that record.
    for (size_t i = 0; i < records.size();) {
        auto& curve = records[i].curve;
        if (!ClipCurveRange(curve, first, last, rate)) {
            records.erase(records.begin() + i);
            continue;
        }
        // Both ends are forced to play once, so the extrapolation modes of the source curve don't
        // survive the cut.
        curve.SetPostInfinity(kWrapModeOnce);
        curve.SetPreInfinity(kWrapModeOnce);
        if (addLoopFrame) {
            // Passes the number of frames with both ends counted: frames 10 to 20 give 11.
            AddLoopFrame(curve, last - first + 1, rate);
            afterLoopFrame(curve);
        }
        ++i;
    }
}

}  // namespace

AnimationClip::AnimationClip(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_CachedRange(kRangeNotComputed) {}

// The list of users is a member and still exists while this body runs. Null is passed instead of
// this, so that users drop their link and don't read a clip that is being destroyed.
AnimationClip::~AnimationClip() { gUsersCallback(nullptr, m_Users); }

void AnimationClip::RegisterClass() {
    RegisterClassOf<AnimationClip>(NamedObject::GetClassIDStatic(), "AnimationClip", false);
}

void AnimationClip::InitializeClass() {
    // Lets data saved under the older field name load into m_Compressed.
    TransferNameConversions::Register("AnimationClip", "m_UseCompression", "m_Compressed");
    // Hands over the function without calling it here.
    AddInternalCallRegistration(RegisterAnimationBindings);
}

// Mapping null to the no-op keeps gUsersCallback callable at all times.
void AnimationClip::SetUsersCallback(UsersCallback callback) {
    gUsersCallback = callback != nullptr ? callback : IgnoreUsers;
}

void AnimationClip::WakeAfterLoad(int mode) {
    (void)mode;
    // Loading replaces curves and events, so a range computed earlier no longer holds, whatever
    // the mode.
    NotifyClipChanged();
}

void AnimationClip::NotifyClipChanged() {
    // Cleared before the callback, so that a user asking for the range while it is being notified
    // gets the new one.
    m_CachedRange = kRangeNotComputed;
    gUsersCallback(this, m_Users);
}

std::pair<float, float> AnimationClip::GetRange() {
    if (m_CachedRange != kRangeNotComputed) return m_CachedRange;
    std::pair<float, float> range = kRangeNotComputed;
    ExtendRange(m_RotationCurves, range);
    ExtendRange(m_PositionCurves, range);
    ExtendRange(m_ScaleCurves, range);
    ExtendRange(m_FloatCurves, range);
    // The first and last event are enough because AddEvent keeps the list sorted by time. A list
    // filled in another way must be sorted too, or the range comes out too small.
    if (!m_Events.empty()) {
        range.first = std::min(range.first, m_Events.front().time);
        range.second = std::max(range.second, m_Events.back().time);
    }
    // Without this, a clip with neither curves nor events would report a length of minus infinity.
    if (range == kRangeNotComputed) range = std::make_pair(0.0f, 1.0f);
    m_CachedRange = range;
    return range;
}

// Merges one component into the combined curve at a path, or removes that whole curve when curve
// is null. names holds the two accepted spellings of the whole property, and the result tells
// SetCurve whether to notify.
template <class Record>
bool AnimationClip::SetComponentCurve(CurveList<Record>& records, const std::string& path,
                                      const std::string& property, const AnimationCurve<float>* curve,
                                      const char* components, const char* const* names, const char* removalKind,
                                      const char* wholeName) {
    auto found = FindPath(records, path);
    if (curve == nullptr) {
        // The components share the keys of one curve, so x can't be taken out alone:
        // "localPosition" removes the curve, while "localPosition.x" is refused with an error.
        if (property != names[0] && property != names[1]) {
            ErrorString(std::string("Can't remove individual ") + removalKind + " " + property +
                        " you must remove the entire animation curve with " + wholeName + ".");
            return false;
        }
        if (found == records.end()) return false;
        records.erase(found);
        return true;
    }
    if (found == records.end()) {
        records.emplace_back(path);
        // Appending may reallocate the vector, so the iterator has to be taken again.
        found = records.end() - 1;
    }
    const char last = property.empty() ? '\0' : property.back();
    // The last character picks the component: "localPosition.y" gives 'y' and index 1. A null
    // character is kept out of strchr because it would match the terminator of the letters and
    // give an index one past the last component.
    const char* letter = last != '\0' ? std::strchr(components, last) : nullptr;
    if (letter == nullptr) {
        ErrorString("Can't assign curve because " + property + " is not a valid Transform property.");
        return true;
    }
    const int component = static_cast<int>(letter - components);
    CombineComponentCurve(*curve, component, found->curve);
    // The combined curve has a single pair of extrapolation modes, so x decides them and those of
    // the other components are ignored.
    if (component == 0) {
        found->curve.SetPreInfinity(curve->GetPreInfinity());
        found->curve.SetPostInfinity(curve->GetPostInfinity());
    }
    return true;
}

bool AnimationClip::SetFloatCurve(const std::string& path, int classID, const PPtr<MonoScript>& script,
                                  const std::string& property, const AnimationCurve<float>* curve) {
    // A float curve is identified by class, path, property and script together. The same property
    // on two script classes therefore gives two records.
    auto found = std::find_if(m_FloatCurves.begin(), m_FloatCurves.end(), [&](const FloatCurve& record) {
        return record.classID == classID && record.path == path && record.attribute == property &&
               record.script == script;
    });
    if (curve == nullptr) {
        if (found == m_FloatCurves.end()) return false;
        m_FloatCurves.erase(found);
        return true;
    }
    if (found == m_FloatCurves.end()) {
        m_FloatCurves.emplace_back();
        found = m_FloatCurves.end() - 1;
        found->path = path;
        found->attribute = property;
        found->classID = classID;
        found->script = script;
    }
    // Replaces the stored keys as a whole; nothing is merged, unlike the transform components.
    found->curve = *curve;
    return true;
}

void AnimationClip::SetCurve(const std::string& path, int classID, const PPtr<MonoScript>& script,
                             const std::string& property, const AnimationCurve<float>* curve) {
    static const char* const kRotationNames[] = {"m_LocalRotation", "localRotation"};
    static const char* const kPositionNames[] = {"m_LocalPosition", "localPosition"};
    static const char* const kScaleNames[] = {"m_LocalScale", "localScale"};
    if (classID == -1) {
        ErrorString("Can't assign curve because the type does not inherit from Component.");
        return;
    }
    bool changed = false;
    const bool transform = classID == kTransformClassID;
    // The class is tested along with the prefix, so a property called localScale on another
    // component still becomes a float curve. A prefix test is used because the name normally
    // carries a component suffix, as in "m_LocalRotation.w".
    if (transform && (StartsWith(property, kRotationNames[0]) || StartsWith(property, kRotationNames[1]))) {
        changed = SetComponentCurve(m_RotationCurves, path, property, curve, "xyzw", kRotationNames,
                                    "animation rotation curve", kRotationNames[0]);
    } else if (transform && (StartsWith(property, kPositionNames[0]) || StartsWith(property, kPositionNames[1]))) {
        changed = SetComponentCurve(m_PositionCurves, path, property, curve, "xyz", kPositionNames,
                                    "position animation curve", kPositionNames[0]);
    } else if (transform && (StartsWith(property, kScaleNames[0]) || StartsWith(property, kScaleNames[1]))) {
        changed = SetComponentCurve(m_ScaleCurves, path, property, curve, "xyz", kScaleNames, "scale animation curve",
                                    kScaleNames[0]);
    } else {
        changed = SetFloatCurve(path, classID, script, property, curve);
    }
    // A refused or pointless removal changes nothing, so the states are spared a notification.
    if (changed) NotifyClipChanged();
}

// Removes curves of the four kinds. Events, bounds, sample rate and wrap mode stay.
void AnimationClip::ClearCurves() {
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    NotifyClipChanged();
}

void AnimationClip::AddEvent(const AnimationEvent& event) {
    // Inserting before the first event that isn't earlier keeps the list sorted. On a tie the new
    // event goes first: adding one at 2 to events at 1, 2 and 3 puts it at index 1.
    auto position = std::find_if(m_Events.begin(), m_Events.end(),
                                 [&](const AnimationEvent& other) { return other.time >= event.time; });
    AnimationEvent copy = event;
    // The sender points to a state, which can go away before the clip does, so the stored copy
    // must not keep it.
    copy.stateSender = nullptr;
    m_Events.insert(position, copy);
    NotifyClipChanged();
}

void AnimationClip::EnsureQuaternionContinuity() {
    for (QuaternionCurve& record : m_RotationCurves) EnsureQuaternionContinuityAndRecalculateSlope(record.curve);
    // Calls the callback directly, so the cached range is kept. A change that moved key times
    // would have to go through NotifyClipChanged instead.
    gUsersCallback(this, m_Users);
}

// Accepts the two frames in either order: 30 and 10 cut to 10..30. Events and bounds are left
// alone and the cached range isn't reset, so call NotifyClipChanged afterwards if the range may
// have been read before.
void AnimationClip::ClipAnimation(int a, int b, bool addLoopFrame) {
    const float rate = m_SampleRate;
    const int first = std::min(a, b);
    const int last = std::max(a, b);
    // A quaternion and its negation are the same rotation, so an added loop key may have the
    // opposite sign of its neighbour and make the blend take the long way round. The extra step
    // deals with that key; vectors and floats don't have this ambiguity.
    ClipRecords(m_RotationCurves, first, last, rate, addLoopFrame,
                [](AnimationCurve<Quaternionf>& curve) { EnsureLastKeyContinuity(curve); });
    auto nothing = [](auto&) {};
    ClipRecords(m_PositionCurves, first, last, rate, addLoopFrame, nothing);
    ClipRecords(m_ScaleCurves, first, last, rate, addLoopFrame, nothing);
    ClipRecords(m_FloatCurves, first, last, rate, addLoopFrame, nothing);
}

void AnimationClip::CompressRotationCurves(CompressedCurves& out) const {
    out.resize(m_RotationCurves.size());
    bool reported = false;
    for (size_t i = 0; i < m_RotationCurves.size(); ++i) {
        const AnimationCurve<Quaternionf>& curve = m_RotationCurves[i].curve;
        out[i].CompressQuatCurve(m_RotationCurves[i]);
        // Looks at the first key alone, which is the earliest when the keys are in time order. The
        // small tolerance lets rounding noise such as -0.000001 pass. One message per call is
        // enough, and the curve is compressed either way.
        if (!reported && curve.GetKeyCount() > 0 && curve.GetKey(0).time < -0.00001f) {
            reported = true;
            char message[1024];
            // snprintf cuts a very long clip name to the buffer instead of writing past it.
            std::snprintf(message, sizeof(message),
                          "Animation Clip %s contains negative time keys. This may cause your animation to look wrong, "
                          "as negative time keys are not supported in compressed animation clips!",
                          GetName());
            LogDebugMessage(message, 0, ORVEX_SOURCE_UNIT(), __LINE__, kLog, GetInstanceID());
        }
    }
}

void AnimationClip::DecompressRotationCurves(const CompressedCurves& curves) {
    m_RotationCurves.resize(curves.size());
    for (size_t i = 0; i < curves.size(); ++i) {
        // A damaged curve is reported and the loop goes on, so the remaining curves still load and
        // record i keeps matching entry i.
        if (curves[i].DecompressQuatCurve(m_RotationCurves[i])) continue;
        const std::string message = "Animation Clip " + std::string(GetName()) +
                                    " has a damaged compressed rotation curve for '" + curves[i].m_Path +
                                    "'; the curve is left empty.";
        ErrorStringObject(message, this);
    }
}
