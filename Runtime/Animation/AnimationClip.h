/*
 * Holds the data of one clip: curves addressed by path, events, playback settings and a cached
 * time range, along with the templates that serialize them. Positions and scales share a record
 * type, while other properties use one that also names the component class, script and attribute.
 * Rotations are the special case, because they are stored either plain or compressed. m_Compressed
 * picks the form, so Transfer moves that flag before it calls TransferRotationCurves. The time
 * range and the list of users aren't stored.
 */
#pragma once

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/QuaternionCurve.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Filters/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LinkedList.h"

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// The position or scale curve of the transform at a path below the animated root.
struct Vector3Curve {
    std::string path;
    AnimationCurve<Vector3f> curve;
    // Left out of Transfer, so a newly constructed record has 0 here whatever the stored data
    // held.
    int hash = 0;

    Vector3Curve() {}
    explicit Vector3Curve(const std::string& curvePath) : path(curvePath) {}

    static const char* GetTypeString() { return "Vector3Curve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};

// The curve of one float property of a component (of a script class, for script components).
struct FloatCurve {
    std::string path;
    std::string attribute;
    int classID = 0;
    // Tells script classes apart, since they share one classID; it takes part in the lookup in
    // SetFloatCurve.
    PPtr<MonoScript> script;
    AnimationCurve<float> curve;
    int hash = 0;

    static const char* GetTypeString() { return "FloatCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(path, "path");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};

// One animation: curves for the transforms and component properties of a hierarchy,
// events, a sample rate, a wrap mode and local bounds. The states that play it link
// themselves into its users and hear of every change through the process-wide callback.
class AnimationClip : public NamedObject {
public:
    template <class T>
    using CurveList = std::vector<T, stl_allocator<T, kMemAnimation> >;
    typedef CurveList<QuaternionCurve> QuaternionCurves;
    typedef CurveList<Vector3Curve> Vector3Curves;
    typedef CurveList<FloatCurve> FloatCurves;
    typedef CurveList<AnimationEvent> Events;
    // Uses the default allocator, unlike the lists above. Such lists are built while rotations are
    // transferred and aren't kept in the clip.
    typedef std::vector<CompressedAnimationCurve> CompressedCurves;
    // clip is null when the clip goes away.
    typedef void (*UsersCallback)(AnimationClip* clip, List& users);

    AnimationClip(MemoryLabel label, ObjectCreationMode mode);
    ~AnimationClip() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 74; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    void WakeAfterLoad(int mode) override;
    // Counts the object itself and not the heap memory of its curves and events, so a large clip
    // reports the same size as an empty one.
    int GetRuntimeMemorySize() const override { return static_cast<int>(sizeof(AnimationClip)); }

    // (start, stop) of every curve and event; (0, 1) for a clip without either.
    std::pair<float, float> GetRange();
    // The script's length: the stop of the range.
    float GetLength() { return GetRange().second; }

    // A null curve removes the property's curve. Otherwise a transform property is merged into the
    // combined curve at the path, and any other property has its curve added or replaced.
    void SetCurve(const std::string& path, int classID, const PPtr<MonoScript>& script, const std::string& property,
                  const AnimationCurve<float>* curve);
    void ClearCurves();
    void AddEvent(const AnimationEvent& event);
    void EnsureQuaternionContinuity();
    // Keeps frames a..b of every curve, for a fresh copy of a clip; notifies nobody.
    void ClipAnimation(int a, int b, bool addLoopFrame);
    void NotifyClipChanged();

    // Resizes out to one entry per rotation curve in the same order, which lets
    // DecompressRotationCurves pair them again by index.
    void CompressRotationCurves(CompressedCurves& out) const;
    void DecompressRotationCurves(const CompressedCurves& curves);

    static void SetUsersCallback(UsersCallback callback);

    float GetSampleRate() const { return m_SampleRate; }
    // Stores the rate without touching the keys or notifying the users. ClipAnimation passes it on
    // with the frame numbers, so set it before cutting.
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    bool GetCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int wrapMode) { m_WrapMode = wrapMode; }
    const AABB& GetBounds() const { return m_Bounds; }
    void SetBounds(const AABB& bounds) { m_Bounds = bounds; }

    // These getters expose the lists themselves. After changing keys through them, call
    // NotifyClipChanged, or GetRange may return an old value and the users won't hear of the
    // change.
    QuaternionCurves& GetRotationCurves() { return m_RotationCurves; }
    Vector3Curves& GetPositionCurves() { return m_PositionCurves; }
    Vector3Curves& GetScaleCurves() { return m_ScaleCurves; }
    FloatCurves& GetFloatCurves() { return m_FloatCurves; }
    // Keep the events sorted by time when editing them here, because GetRange reads just the first
    // and the last.
    Events& GetEvents() { return m_Events; }
    List& GetUsers() { return m_Users; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    template <class TransferFunction>
    void TransferRotationCurves(TransferFunction& transfer);
    template <class Record>
    bool SetComponentCurve(CurveList<Record>& records, const std::string& path, const std::string& property,
                           const AnimationCurve<float>* curve, const char* components, const char* const* names,
                           const char* removalKind, const char* wholeName);
    bool SetFloatCurve(const std::string& path, int classID, const PPtr<MonoScript>& script,
                       const std::string& property, const AnimationCurve<float>* curve);

    // Runtime links of the states that use this clip; Transfer doesn't store them.
    List m_Users;
    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    int m_WrapMode = 0;
    QuaternionCurves m_RotationCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    Events m_Events;
    // Infinite and inverted until GetRange computes it; NotifyClipChanged puts it back to that
    // value.
    std::pair<float, float> m_CachedRange;
    AABB m_Bounds;
};

// The plain list and the compressed list are transferred in that order in each branch, even when
// one is empty, so the layout is the same for both settings of the flag. Dropping the empty one
// would make readers and writers disagree about what follows.
template <class TransferFunction>
void AnimationClip::TransferRotationCurves(TransferFunction& transfer) {
    // An empty list that fills the plain slot when the rotations are compressed.
    QuaternionCurves storedRotations;
    CompressedCurves compressed;
    if constexpr (std::is_same_v<TransferFunction, StreamWriteTransfer>) {
        if (m_Compressed) CompressRotationCurves(compressed);
        // With three curves and compression on, this writes an empty list and the next line writes
        // three compressed entries. m_RotationCurves itself isn't changed by writing.
        transfer.Transfer(m_Compressed ? storedRotations : m_RotationCurves, "m_RotationCurves");
        transfer.Transfer(compressed, "m_CompressedRotationCurves");
    } else if constexpr (std::is_same_v<TransferFunction, StreamReadTransfer> ||
                         std::is_same_v<TransferFunction, StreamReadSwapTransfer> ||
                         std::is_same_v<TransferFunction, SafeBinaryRead>) {
        if (!m_Compressed) {
            transfer.Transfer(m_RotationCurves, "m_RotationCurves");
            // Read to move the stream past the second list; its content is dropped.
            transfer.Transfer(compressed, "m_CompressedRotationCurves");
            return;
        }
        // Takes up the plain slot without touching m_RotationCurves, which is replaced below from
        // the compressed entries.
        transfer.Transfer(storedRotations, "m_RotationCurves");
        // A stored layout without the compressed list keeps the current rotations.
        if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>) CompressRotationCurves(compressed);
        transfer.Transfer(compressed, "m_CompressedRotationCurves");
        // Needed after the read because the local list is thrown away; this is where the clip gets
        // its rotations.
        DecompressRotationCurves(compressed);
    } else {
        // Type trees and reference remapping: rotations hold no references.
        transfer.Transfer(storedRotations, "m_RotationCurves");
        transfer.Transfer(compressed, "m_CompressedRotationCurves");
    }
}

template <class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.SetVersion(3);
    // Comes before the curves because TransferRotationCurves branches on the value just read.
    // Moved below, a load would choose the branch from the object's previous flag.
    transfer.Transfer(m_Compressed, "m_Compressed");
    // Pads after the single bool, so that the lists start on an alignment boundary.
    transfer.Align();
    TransferRotationCurves(transfer);
    transfer.Transfer(m_PositionCurves, "m_PositionCurves");
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves");
    transfer.Transfer(m_FloatCurves, "m_FloatCurves");
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Bounds, "m_Bounds");
    // Events keep their stored order, as nothing sorts them on load. GetRange therefore relies on
    // the list having been sorted when it was saved.
    transfer.Transfer(m_Events, "m_Events");
}
