/*
 * Computes animated values and writes them straight into component memory. SampleStates goes
 * target by target: ComputeWeights shares out the influence of the blended states, BlendTarget
 * sums their curves and writes the result, and ApplyAdditive then adds offsets on top. Index k
 * means the same target in the bound curves and in each state's curve table. Transforms are
 * notified once at the end, while other components are woken through AfterLoadCalls.
 * SampleAnimationClip needs no states: it binds, writes and wakes curve by curve.
 */
#include "Runtime/Animation/AnimationSampler.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/CurveBinder.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"

#include <algorithm>
#include <vector>

namespace {

typedef AnimationState::BoundCurve BoundCurve;

// Serves both as the smallest weight total worth normalizing and as the smallest weight the slow
// blend evaluates.
constexpr float kWeightEpsilon = 0.0001f;

// A float array on the stack while it stays below 2000 bytes.
class TempFloats {
public:
    explicit TempFloats(size_t count) {
        // The limit matches the size of m_Stack: 496 floats give 4 * 500 - 1 = 1999 and stay on
        // the stack, 497 give 2003 and go to the heap.
        if (4 * (count + 4) - 1 < 2000) {
            m_Data = m_Stack;
        } else {
            m_Heap.resize(count);
            m_Data = m_Heap.data();
        }
        // ComputeWeights adds into its sums with +=, so the array has to start at zero.
        std::fill(m_Data, m_Data + count, 0.0f);
    }
    float& operator[](size_t i) { return m_Data[i]; }

private:
    float m_Stack[496];
    std::vector<float, stl_allocator<float, kMemAnimationTemp> > m_Heap;
    // May point into this object's own m_Stack, so pass a TempFloats by reference; a copy would
    // still point at the source's array.
    float* m_Data;
};

// The binding's type also packs a material property name and component, so it must be masked
// before it is compared with a kind.
uint32_t TypeOf(const CurveBinding& bound) { return bound.type & CurveBinder::kTypeMask; }

// Opposing rotations can cancel to almost nothing in a weighted sum; identity then avoids dividing
// by a length near zero.
Quaternionf NormalizeOrIdentity(const Quaternionf& q) {
    const float magnitude = QuaternionMagnitude(q);
    if (magnitude < 0.00001f) return Quaternionf(0, 0, 0, 1);
    return q / magnitude;
}

// Higher layers take their weight first; the result adds up to 1 whenever any is left.
// isCandidate(i) tells whether entry i takes part; raw(i) is its weight.
template <class Candidate, class Raw, class Layer>
void ComputeWeights(size_t count, Candidate isCandidate, Raw raw, Layer layerOf, TempFloats& weights) {
    // layerOf(0) below needs at least one entry.
    if (count == 0) return;
    TempFloats sums(count + 1);
    std::vector<size_t, stl_allocator<size_t, kMemAnimationTemp> > groupOf(count, 0);
    size_t group = 0;
    int reference = layerOf(0);
    for (size_t i = 0; i < count; ++i) {
        const int layer = layerOf(i);
        if (isCandidate(i)) {
            // Groups are runs of neighbouring entries, not a lookup by layer number, so the
            // caller's order decides which weights are served first.
            if (layer != reference) ++group;
            sums[group] += raw(i);
            weights[i] = raw(i);
        } else {
            // Callers reuse the array for the next target, so an entry that takes no part must
            // lose its old weight.
            weights[i] = 0.0f;
        }
        groupOf[i] = group;
        reference = layer;
    }
    TempFloats scales(group + 1);
    float remaining = 1.0f;
    for (size_t k = 0; k <= group; ++k) {
        // A group summing to more than 1 is scaled down to what remains; a smaller one leaves a
        // share for the next. Sums 0.4 and 1.0 give scales 1 and 0.6, so the final weights are 0.4
        // and 0.6. A first sum of 2.0 gives scale 0.5 and leaves 0 for the rest.
        scales[k] = remaining / std::max(sums[k], 1.0f);
        remaining = std::max(remaining - remaining * sums[k], 0.0f);
    }
    float total = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        weights[i] *= scales[groupOf[i]];
        total += weights[i];
    }
    // A lone weight of 0.3 becomes 0.3 / 0.3 = 1, so a partly weighted state with nothing beneath
    // it still applies fully. A total at or below the epsilon yields zeros instead of a huge
    // quotient.
    for (size_t i = 0; i < count; ++i) weights[i] = total > kWeightEpsilon ? weights[i] / total : 0.0f;
}

// Remembers the last component a field was written to and wakes it when the next one differs.
struct AfterLoadCalls {
    Component* last = nullptr;
    void Written(Component* component) {
        // Successive writes to one component share a single wake call. The last component is still
        // pending after the loop, so Finish must follow the final write.
        if (component == last) return;
        if (last != nullptr) last->WakeAfterLoad(0);
        last = component;
    }
    void Finish() {
        if (last != nullptr) last->WakeAfterLoad(0);
        last = nullptr;
    }
};

void SetMaterialProperty(Renderer& renderer, int materialIndex, uint32_t type, float value) {
    if (materialIndex >= renderer.GetMaterialCount()) return;
    Material* material = renderer.GetMaterialInstance(materialIndex, true);
    if (material == nullptr) return;
    // Property name and component index are both unpacked from the same type value.
    const int name = CurveBinder::PropertyNameOf(type);
    const int component = CurveBinder::ComponentOf(type);
    switch (type & CurveBinder::kTypeMask) {
        case CurveBinder::kBindMaterialFloat: material->SetFloat(name, value); break;
        case CurveBinder::kBindMaterialColor: material->SetColorComponent(name, component, value); break;
        case CurveBinder::kBindMaterialTextureRotation: material->SetTextureRotation(name, value); break;
        case CurveBinder::kBindMaterialScaleOffset: material->SetTextureScaleOffsetComponent(name, component, value); break;
        default: break;
    }
}

// Writes a blended float into a field, a bool or a material property.
void WriteScalar(Animation* animation, const CurveBinding& bound, float value, AfterLoadCalls& calls) {
    // Blended bools are numbers until here: anything further than 0.001 from zero counts as true,
    // so a true curve at weight 0.5 still sets the flag.
    const uint32_t type = TypeOf(bound);
    if (type == CurveBinder::kBindFloat) {
        *static_cast<float*>(bound.target) = value;
        calls.Written(bound.targetComponent);
    } else if (type == CurveBinder::kBindBool) {
        *static_cast<uint8_t*>(bound.target) = (value > 0.001f || value < -0.001f) ? 1 : 0;
        calls.Written(bound.targetComponent);
    } else if (animation != nullptr) {
        // With an animation, bound.material indexes its material bindings; without one it is the
        // material index on the renderer held in targetComponent. The binding must have been made
        // for the matching case.
        const MaterialBinding& material = animation->GetMaterialBindings()[static_cast<size_t>(bound.material)];
        SetMaterialProperty(*material.renderer, material.materialIndex, bound.type, value);
    } else {
        SetMaterialProperty(*static_cast<Renderer*>(bound.targetComponent), bound.material, bound.type, value);
    }
}

void WriteScale(const CurveBinding& bound, const Vector3f& value) {
    *static_cast<Vector3f*>(bound.target) = value;
    // The value was stored directly in the field, so the transform has to work out its scale kind
    // again.
    static_cast<Transform*>(bound.targetComponent)->RecalculateScaleKind();
}

// One target from the weighted curves of the states that take part (state i with weight[i]
// when takesPart(i)). False when no state took part.
template <class StateAt, class TakesPart>
bool BlendTarget(Animation& animation, size_t k, size_t count, StateAt stateAt, TakesPart takesPart,
                 TempFloats& weights, AfterLoadCalls& calls) {
    CurveBinding& bound = animation.GetBoundCurves()[k];
    const uint32_t type = TypeOf(bound);
    bool any = false;
    if (type == CurveBinder::kBindLocalRotation) {
        Quaternionf sum(0, 0, 0, 0);
        for (size_t i = 0; i < count; ++i) {
            if (!takesPart(i)) continue;
            AnimationState& state = *stateAt(i);
            Quaternionf value = state.GetCurveTable()[k].Rotation()->EvaluateClamp(state.GetWrappedTime());
            // q and -q are the same rotation, but summed with opposite signs they would cancel.
            // The first value meets a zero sum, gives a dot product of 0 and keeps its sign.
            if (Dot(value, sum) < 0.0f) value = value * -1.0f;
            sum = sum + value * weights[i];
            any = true;
        }
        if (any) *static_cast<Quaternionf*>(bound.target) = NormalizeOrIdentity(sum);
    } else if (type == CurveBinder::kBindLocalPosition || type == CurveBinder::kBindLocalScale) {
        Vector3f sum;
        for (size_t i = 0; i < count; ++i) {
            if (!takesPart(i)) continue;
            AnimationState& state = *stateAt(i);
            sum = sum + state.GetCurveTable()[k].Vector3()->EvaluateClamp(state.GetWrappedTime()) * weights[i];
            any = true;
        }
        // With no state taking part the target keeps its present value rather than being set to
        // zero.
        if (!any) return false;
        if (type == CurveBinder::kBindLocalScale) WriteScale(bound, sum);
        else *static_cast<Vector3f*>(bound.target) = sum;
    } else {
        float sum = 0.0f;
        for (size_t i = 0; i < count; ++i) {
            if (!takesPart(i)) continue;
            AnimationState& state = *stateAt(i);
            sum += state.GetCurveTable()[k].Scalar()->EvaluateClamp(state.GetWrappedTime()) * weights[i];
            any = true;
        }
        if (any) WriteScalar(&animation, bound, sum, calls);
    }
    return any;
}

void FastBlend(Animation& animation) {
    const int count = animation.GetActiveStateCount();
    AnimationState* const* states = animation.GetActiveStates();
    CurveBinder::BoundCurves& curves = animation.GetBoundCurves();
    TempFloats weights(static_cast<size_t>(count));
    AfterLoadCalls calls;
    uint32_t weightsFor = 0;
    bool haveWeights = false;
    for (size_t k = 0; k < curves.size(); ++k) {
        // Bit i stands for active state i, so the shifts below need an active count of at most 32.
        const uint32_t mask = curves[k].stateMask;
        if (mask == 0) continue;
        // The weights depend on the target only through its mask, so neighbouring targets with
        // equal masks reuse them.
        if (!haveWeights || mask != weightsFor) {
            ComputeWeights(
                static_cast<size_t>(count), [&](size_t i) { return (mask & (1u << i)) != 0; },
                [&](size_t i) { return states[i]->GetWeight(); }, [&](size_t i) { return states[i]->GetLayer(); },
                weights);
            weightsFor = mask;
            haveWeights = true;
        }
        BlendTarget(
            animation, k, static_cast<size_t>(count), [&](size_t i) { return states[i]; },
            [&](size_t i) { return (mask & (1u << i)) != 0; }, weights, calls);
    }
    calls.Finish();
}

void SlowBlend(Animation& animation) {
    const Animation::States& states = animation.GetStates();
    CurveBinder::BoundCurves& curves = animation.GetBoundCurves();
    TempFloats weights(states.size());
    AfterLoadCalls calls;
    for (size_t k = 0; k < curves.size(); ++k) {
        // A state's table can be shorter than the list of bound curves, so its size is checked
        // before indexing.
        auto hasCurve = [&](size_t i) {
            const AnimationState& state = *states[i];
            return state.IsContributing() && state.GetBlendMode() == AnimationState::kBlend &&
                   k < state.GetCurveTable().size() && state.GetCurveTable()[k].curve != nullptr;
        };
        // Which states have a curve can differ from target to target, so the weights are worked
        // out anew for each one.
        ComputeWeights(
            states.size(), hasCurve, [&](size_t i) { return states[i]->GetWeight(); },
            [&](size_t i) { return states[i]->GetLayer(); }, weights);
        // Negligible weights are left out; if that leaves no state, the target is not written.
        BlendTarget(
            animation, k, states.size(), [&](size_t i) { return states[i]; },
            [&](size_t i) { return hasCurve(i) && weights[i] > kWeightEpsilon; }, weights, calls);
    }
    calls.Finish();
}

// Blends linearly from no rotation (t = 0) to the full delta (t = 1) and renormalizes. Negating a
// delta on the far side of identity takes the shorter way round.
Quaternionf NLerpFromIdentity(Quaternionf delta, float t) {
    const Quaternionf identity(0, 0, 0, 1);
    if (Dot(delta, identity) < 0.0f) delta = delta * -1.0f;
    return NormalizeOrIdentity(identity + (delta - identity) * t);
}

void ApplyAdditive(Animation& animation) {
    std::vector<AnimationState*, stl_allocator<AnimationState*, kMemAnimationTemp> > additive;
    for (AnimationState* state : animation.GetStates()) {
        if (state->IsContributing() && state->GetBlendMode() == AnimationState::kAdditive) additive.push_back(state);
    }
    if (additive.empty()) return;
    CurveBinder::BoundCurves& curves = animation.GetBoundCurves();
    for (size_t k = 0; k < curves.size(); ++k) {
        CurveBinding& bound = curves[k];
        const uint32_t type = TypeOf(bound);
        // Only transform targets take additive states. The range test relies on rotation being the
        // first and scale the last of the adjacent local transform kinds.
        if (type < CurveBinder::kBindLocalRotation || type > CurveBinder::kBindLocalScale) continue;
        bool any = false;
        if (type == CurveBinder::kBindLocalRotation) {
            // Starts from what the target holds now, which is why the additive pass has to run
            // after the blend.
            Quaternionf value = *static_cast<Quaternionf*>(bound.target);
            for (AnimationState* state : additive) {
                if (k >= state->GetCurveTable().size() || state->GetCurveTable()[k].curve == nullptr) continue;
                const AnimationCurve<Quaternionf>& curve = *state->GetCurveTable()[k].Rotation();
                // Additive weights are clamped one by one and not normalized against each other:
                // two states at weight 1 both add their whole offset.
                const float w = std::clamp(state->GetWeight(), 0.0f, 1.0f);
                // The change since the clip's first key. Conjugate stands in for the inverse,
                // which holds for unit quaternions, and the curve needs at least one key.
                const Quaternionf delta = Conjugate(curve.GetKey(0).value) * curve.EvaluateClamp(state->GetWrappedTime());
                value = value * NLerpFromIdentity(delta, w);
                any = true;
            }
            if (any) *static_cast<Quaternionf*>(bound.target) = NormalizeOrIdentity(value);
        } else {
            Vector3f value = *static_cast<Vector3f*>(bound.target);
            for (AnimationState* state : additive) {
                if (k >= state->GetCurveTable().size() || state->GetCurveTable()[k].curve == nullptr) continue;
                const AnimationCurve<Vector3f>& curve = *state->GetCurveTable()[k].Vector3();
                const float w = std::clamp(state->GetWeight(), 0.0f, 1.0f);
                // With a first key of 2, a current value of 5 and weight 0.5, this adds 1.5.
                value = value + (curve.EvaluateClamp(state->GetWrappedTime()) - curve.GetKey(0).value) * w;
                any = true;
            }
            if (!any) continue;
            if (type == CurveBinder::kBindLocalScale) WriteScale(bound, value);
            else *static_cast<Vector3f*>(bound.target) = value;
        }
    }
}

}  // namespace

void AnimationSampler::SampleStates(Animation& animation) {
    if (animation.GetBoundCurves().empty()) return;
    // A false result means the cache cannot serve this frame, so the slow path reads the full
    // state list. With no active states the blend is skipped, yet additive states still apply.
    if (!animation.RebuildActiveStateCache()) SlowBlend(animation);
    else if (animation.GetActiveStateCount() > 0) FastBlend(animation);
    ApplyAdditive(animation);
    const int mask = animation.GetTransformChannelMask() | (animation.GetAnimatePhysics() ? 0x10 : 0);
    // The blend wrote into transform fields directly, so this runs after every write; sending it
    // earlier would announce values that are still changing.
    for (Transform* transform : animation.GetAnimatedTransforms()) transform->SendTransformChanged(mask);
}

void AnimationSampler::SampleAnimationClip(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode) {
    Transform* root = static_cast<Transform*>(gameObject.FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    if (root == nullptr) return;
    const std::pair<float, float> range = clip.GetRange();
    // Wrapped once against the range of the whole clip, so all curves are read at the same moment.
    const float t = AnimationState::WrapTime(time, range.first, range.second, wrapMode);
    CurveBinder& binder = CurveBinder::Get();
    auto bindTransformCurve = [&](const std::string& path, const char* attribute, CurveBinding& bound) {
        CurveTargetKey key;
        key.path = path;
        key.classID = CurveBinder::kTransformClassID;
        key.attribute = attribute;
        return binder.BindCurve(key, *root, bound);
    };
    // Reused for all curves and read only after a successful bind, since a failed one skips the
    // record.
    CurveBinding bound;
    for (QuaternionCurve& record : clip.GetRotationCurves()) {
        // A curve with fewer than two keys is ignored and its target left alone, as in the loops
        // below.
        if (record.curve.GetKeyCount() < 2 || !bindTransformCurve(record.path, "m_LocalRotation", bound)) continue;
        *static_cast<Quaternionf*>(bound.target) = NormalizeOrIdentity(record.curve.EvaluateClamp(t));
        bound.targetComponent->WakeAfterLoad(0);
    }
    for (Vector3Curve& record : clip.GetPositionCurves()) {
        if (record.curve.GetKeyCount() < 2 || !bindTransformCurve(record.path, "m_LocalPosition", bound)) continue;
        *static_cast<Vector3f*>(bound.target) = record.curve.EvaluateClamp(t);
        bound.targetComponent->WakeAfterLoad(0);
    }
    for (Vector3Curve& record : clip.GetScaleCurves()) {
        if (record.curve.GetKeyCount() < 2 || !bindTransformCurve(record.path, "m_LocalScale", bound)) continue;
        WriteScale(bound, record.curve.EvaluateClamp(t));
        bound.targetComponent->WakeAfterLoad(0);
    }
    for (FloatCurve& record : clip.GetFloatCurves()) {
        if (record.curve.GetKeyCount() < 2) continue;
        CurveTargetKey key;
        key.path = record.path;
        key.classID = record.classID;
        key.attribute = record.attribute;
        key.script = record.script;
        if (!binder.BindCurve(key, *root, bound)) continue;
        AfterLoadCalls calls;
        // Null makes WriteScalar use the renderer path for materials, as there is no animation to
        // hold material bindings.
        WriteScalar(nullptr, bound, record.curve.EvaluateClamp(t), calls);
        // Wakes the component of a float or bool field; after a material write nothing was
        // recorded and this does nothing.
        calls.Finish();
    }
}
