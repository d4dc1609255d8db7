/*
 * Lets managed scripts read and drive the legacy particle emitter, animator and renderer, and the
 * trail and line renderers. Each component has a small helper that resolves self or raises, and
 * the functions go through it to a public field or to a native accessor. Values that must not be
 * negative are clamped on the way in, while the others are passed on as given. Particles, colour
 * keys and UV tiles travel as managed arrays that are copied in or out, so editing a returned
 * array changes nothing until it is assigned back. The name and function tables at the end are
 * matched by position.
 */
#include "Runtime/ExportGenerated/TALO13Player/GraphicsLegacyParticles.h"

#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingRuns.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Mono/ScriptingManager.h"

#include <vector>

// The legacy particle chain's components and the trail and line renderers, in registration
// order: mostly their serialized fields, read and written as they stand.

namespace {

// Looks up the managed classes needed as element types when arrays are created for scripts. It
// asks the scripting manager each time and caches nothing, so it must not be called before that
// manager exists.
const CommonScriptingClasses& Classes() { return GetScriptingManager().GetCommonClasses(); }

// Clamps at zero: -0.5 gives 0 and 2.5 stays 2.5. NaN also passes through unchanged, since a
// comparison with NaN is false.
float NotNegative(float value) { return value < 0.0f ? 0.0f : value; }

// ---- ParticleEmitter --------------------------------------------------------------------

ParticleEmitter& EmitterSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<ParticleEmitter>(self); }

MonoBoolean ParticleEmitter_get_emit(MonoObject* self) { return EmitterSelf(self).m_Emit; }
// Goes through SetEmit instead of writing m_Emit, although the getter reads the field directly.
// Keep the call, so that anything the emitter does on a change still happens.
void ParticleEmitter_set_emit(MonoObject* self, MonoBoolean emit) { EmitterSelf(self).SetEmit(ManagedBool(emit)); }
float ParticleEmitter_get_minSize(MonoObject* self) { return EmitterSelf(self).m_MinSize; }
// A negative size is stored as 0 without an error. Minimum and maximum are not compared, so
// setting a minimum of 3 while the maximum is 1 leaves both as they are.
void ParticleEmitter_set_minSize(MonoObject* self, float value) { EmitterSelf(self).m_MinSize = NotNegative(value); }
float ParticleEmitter_get_maxSize(MonoObject* self) { return EmitterSelf(self).m_MaxSize; }
// Clamped only from below; it neither raises the maximum to the minimum nor lowers the minimum.
void ParticleEmitter_set_maxSize(MonoObject* self, float value) { EmitterSelf(self).m_MaxSize = NotNegative(value); }
float ParticleEmitter_get_minEnergy(MonoObject* self) { return EmitterSelf(self).m_MinEnergy; }
void ParticleEmitter_set_minEnergy(MonoObject* self, float value) {
    // Energy follows the same rule as size: -1 is stored as 0, and the maximum is left alone.
    EmitterSelf(self).m_MinEnergy = NotNegative(value);
}
float ParticleEmitter_get_maxEnergy(MonoObject* self) { return EmitterSelf(self).m_MaxEnergy; }
void ParticleEmitter_set_maxEnergy(MonoObject* self, float value) {
    // Independent of the minimum, so a script may set the two in either order.
    EmitterSelf(self).m_MaxEnergy = NotNegative(value);
}
float ParticleEmitter_get_minEmission(MonoObject* self) { return EmitterSelf(self).m_MinEmission; }
void ParticleEmitter_set_minEmission(MonoObject* self, float value) {
    // Clamped because the emission bounds, like size and energy, are kept at zero or above when
    // scripts set them.
    EmitterSelf(self).m_MinEmission = NotNegative(value);
}
float ParticleEmitter_get_maxEmission(MonoObject* self) { return EmitterSelf(self).m_MaxEmission; }
void ParticleEmitter_set_maxEmission(MonoObject* self, float value) {
    // A value of 0 is allowed and stored as is; only values below it are changed.
    EmitterSelf(self).m_MaxEmission = NotNegative(value);
}
float ParticleEmitter_get_emitterVelocityScale(MonoObject* self) { return EmitterSelf(self).m_EmitterVelocityScale; }
void ParticleEmitter_set_emitterVelocityScale(MonoObject* self, float value) {
    // Not clamped, unlike the ranges above: a negative scale is kept with its sign.
    EmitterSelf(self).m_EmitterVelocityScale = value;
}
// Vectors are exchanged through a pointer to the caller's storage, in both directions. The getter
// copies the field out, so later changes to the script's vector do not reach the emitter.
void ParticleEmitter_INTERNAL_get_worldVelocity(MonoObject* self, Vector3f* value) {
    *value = EmitterSelf(self).m_WorldVelocity;
}
void ParticleEmitter_INTERNAL_set_worldVelocity(MonoObject* self, Vector3f* value) {
    // All three components are stored as given, since a velocity may point in a negative
    // direction.
    EmitterSelf(self).m_WorldVelocity = *value;
}
void ParticleEmitter_INTERNAL_get_localVelocity(MonoObject* self, Vector3f* value) {
    *value = EmitterSelf(self).m_LocalVelocity;
}
void ParticleEmitter_INTERNAL_set_localVelocity(MonoObject* self, Vector3f* value) {
    // Held in a field separate from the world velocity, so setting one leaves the other untouched.
    EmitterSelf(self).m_LocalVelocity = *value;
}
void ParticleEmitter_INTERNAL_get_rndVelocity(MonoObject* self, Vector3f* value) {
    *value = EmitterSelf(self).m_RndVelocity;
}
void ParticleEmitter_INTERNAL_set_rndVelocity(MonoObject* self, Vector3f* value) {
    // The components are not passed through NotNegative, in contrast to the random angular
    // velocity further down.
    EmitterSelf(self).m_RndVelocity = *value;
}
MonoBoolean ParticleEmitter_get_useWorldSpace(MonoObject* self) { return EmitterSelf(self).m_UseWorldSpace; }
void ParticleEmitter_set_useWorldSpace(MonoObject* self, MonoBoolean value) {
    // ManagedBool turns the script's boolean byte into a native bool before it is stored. Only the
    // flag changes here; the particles already alive are not touched by this function.
    EmitterSelf(self).m_UseWorldSpace = ManagedBool(value);
}
MonoBoolean ParticleEmitter_get_rndRotation(MonoObject* self) { return EmitterSelf(self).m_RndRotation; }
void ParticleEmitter_set_rndRotation(MonoObject* self, MonoBoolean value) {
    EmitterSelf(self).m_RndRotation = ManagedBool(value);
}
float ParticleEmitter_get_angularVelocity(MonoObject* self) { return EmitterSelf(self).m_AngularVelocity; }
// Keeps its sign, so that scripts can ask for rotation in either direction.
void ParticleEmitter_set_angularVelocity(MonoObject* self, float value) { EmitterSelf(self).m_AngularVelocity = value; }
float ParticleEmitter_get_rndAngularVelocity(MonoObject* self) { return EmitterSelf(self).m_RndAngularVelocity; }
void ParticleEmitter_set_rndAngularVelocity(MonoObject* self, float value) {
    // Clamped, while the plain angular velocity is not: -30 is stored as 0 here but would stay -30
    // there.
    EmitterSelf(self).m_RndAngularVelocity = NotNegative(value);
}

// Returns a snapshot of the live particles in a new managed array. The usual pattern is to read
// it, edit it and hand it back through set_particles.
MonoArray* ParticleEmitter_get_particles(MonoObject* self) {
    ParticleEmitter& emitter = EmitterSelf(self);
    // The count is read once and used for both the allocation and the copy, so the two cannot
    // disagree.
    const int count = emitter.GetParticleCount();
    MonoArray* array = NewManagedArray(Classes().particle, count);
    // With no particles the script gets an empty array and not null, and the copy is skipped. The
    // null test covers an array that could not be created.
    if (array != nullptr && count > 0) {
        // The emitter writes straight into the managed array's storage, so ScriptParticle has to
        // match the managed particle struct in size and field order.
        emitter.GetParticles(static_cast<ScriptParticle*>(ScriptingArrayData(array, sizeof(ScriptParticle))), 0, count);
    }
    return array;
}
// The length of the script's array decides how many particles are handed over, with no check here
// against an upper limit. It need not equal the count that get_particles returned.
void ParticleEmitter_set_particles(MonoObject* self, MonoArray* particles) {
    ParticleEmitter& emitter = EmitterSelf(self);
    // A null array is passed on with a length of zero instead of raising, unlike the colour and UV
    // tile setters below.
    emitter.SetParticles(static_cast<const ScriptParticle*>(ScriptingArrayData(particles, sizeof(ScriptParticle))),
                         ManagedArrayLengthOrZero(particles));
}
int ParticleEmitter_get_particleCount(MonoObject* self) { return EmitterSelf(self).GetParticleCount(); }
void ParticleEmitter_INTERNAL_CALL_ClearParticles(MonoObject* self) { EmitterSelf(self).ClearParticles(); }
// The burst starts where the emitter is now, not spread along its last movement.
void ParticleEmitter_Emit2(MonoObject* self, int count) { EmitterSelf(self).Emit(count); }
// Emits one particle with explicit values. They arrive packed in one struct, passed by pointer,
// whose layout has to match the managed side.
void ParticleEmitter_Emit3(MonoObject* self, ScriptEmitParticleArguments* arguments) {
    ParticleEmitter& emitter = EmitterSelf(self);
    // The float colour is converted to bytes, so each channel keeps only 8 bits of precision.
    emitter.EmitParticle(arguments->position, arguments->velocity, arguments->size, arguments->energy,
                         ColorRGBAByte::FromColorRGBAFloat(arguments->color), arguments->rotation,
                         arguments->angularVelocity);
}
// Advances the emitter at once by the given time. The step is passed on as it is, with no clamping
// or splitting here.
void ParticleEmitter_Simulate(MonoObject* self, float deltaTime) { EmitterSelf(self).StepEmitter(deltaTime); }
MonoBoolean ParticleEmitter_get_enabled(MonoObject* self) { return EmitterSelf(self).m_Enabled; }
void ParticleEmitter_set_enabled(MonoObject* self, MonoBoolean enabled) {
    // Enabling goes through SetEnabled, as a bare write to m_Enabled would bypass whatever the
    // component does when its state changes.
    EmitterSelf(self).SetEnabled(ManagedBool(enabled));
}

// ---- ParticleAnimator -------------------------------------------------------------------

ParticleAnimator& AnimatorSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<ParticleAnimator>(self); }

MonoBoolean ParticleAnimator_get_doesAnimateColor(MonoObject* self) { return AnimatorSelf(self).m_DoesAnimateColor; }
void ParticleAnimator_set_doesAnimateColor(MonoObject* self, MonoBoolean value) {
    // The animator's plain settings are written straight to its fields; no method of the animator
    // is told about the change.
    AnimatorSelf(self).m_DoesAnimateColor = ManagedBool(value);
}
void ParticleAnimator_INTERNAL_get_worldRotationAxis(MonoObject* self, Vector3f* value) {
    *value = AnimatorSelf(self).m_WorldRotationAxis;
}
void ParticleAnimator_INTERNAL_set_worldRotationAxis(MonoObject* self, Vector3f* value) {
    // Stored as given and not normalised, so the length of the vector is kept along with its
    // direction.
    AnimatorSelf(self).m_WorldRotationAxis = *value;
}
void ParticleAnimator_INTERNAL_get_localRotationAxis(MonoObject* self, Vector3f* value) {
    *value = AnimatorSelf(self).m_LocalRotationAxis;
}
void ParticleAnimator_INTERNAL_set_localRotationAxis(MonoObject* self, Vector3f* value) {
    // Stored the same way as the world axis and independent of it; both can be non-zero at once.
    AnimatorSelf(self).m_LocalRotationAxis = *value;
}
float ParticleAnimator_get_sizeGrow(MonoObject* self) { return AnimatorSelf(self).m_SizeGrow; }
// May be negative, since no clamp is applied here.
void ParticleAnimator_set_sizeGrow(MonoObject* self, float value) { AnimatorSelf(self).m_SizeGrow = value; }
void ParticleAnimator_INTERNAL_get_rndForce(MonoObject* self, Vector3f* value) {
    *value = AnimatorSelf(self).m_RndForce;
}
void ParticleAnimator_INTERNAL_set_rndForce(MonoObject* self, Vector3f* value) {
    // Each component is stored with its sign; the random and the constant force are separate
    // fields, and setting one does not affect the other.
    AnimatorSelf(self).m_RndForce = *value;
}
void ParticleAnimator_INTERNAL_get_force(MonoObject* self, Vector3f* value) { *value = AnimatorSelf(self).m_Force; }
void ParticleAnimator_INTERNAL_set_force(MonoObject* self, Vector3f* value) { AnimatorSelf(self).m_Force = *value; }
float ParticleAnimator_get_damping(MonoObject* self) { return AnimatorSelf(self).m_Damping; }
// No range is enforced: values below 0 or above 1 are stored unchanged.
void ParticleAnimator_set_damping(MonoObject* self, float value) { AnimatorSelf(self).m_Damping = value; }
// Read through the accessor, because the stored state is more than a plain flag: the setter below
// has to reset it.
MonoBoolean ParticleAnimator_get_autodestruct(MonoObject* self) { return AnimatorSelf(self).GetAutodestruct(); }
// A script's assignment stores exactly 1 or 0: it re-arms an animator that has seen particles.
void ParticleAnimator_set_autodestruct(MonoObject* self, MonoBoolean value) {
    ParticleAnimator& animator = AnimatorSelf(self);
    // Clearing first means that a following true is applied to a cleared state, whatever was
    // stored before. Dropping this call as redundant would lose the re-arming when a script
    // assigns true to an animator already set. For false, the second call just repeats the first.
    animator.SetAutodestruct(false);
    animator.SetAutodestruct(ManagedBool(value));
}
// Copies the colour keys to a local buffer and from there to a new managed array. The array always
// has kColorKeys elements, which is also the only length the setter accepts.
MonoArray* ParticleAnimator_get_colorAnimation(MonoObject* self) {
    ColorRGBAFloat colors[ParticleAnimator::kColorKeys];
    AnimatorSelf(self).GetColorAnimation(colors);
    return CreateScriptingArray(colors, ParticleAnimator::kColorKeys, sizeof(ColorRGBAFloat), Classes().color);
}
// The array is checked before self, so a bad array is what a destroyed animator reports.
void ParticleAnimator_set_colorAnimation(MonoObject* self, MonoArray* colors) {
    // Has to precede the length test, which would otherwise read the length of a null array.
    RaiseIfNullArgument(colors);
    // Longer arrays are refused as well as shorter ones. The number in the message is literal
    // text, so it must be edited by hand if kColorKeys ever changes.
    if (ManagedArrayLength(colors) != ParticleAnimator::kColorKeys) {
        RaiseOrvexException(" Array needs to contain exactly 5 Colors for colorAnimation.");
    }
    // Only a pointer is passed, with no count, so the animator relies on the length test above to
    // have kColorKeys colours to read.
    AnimatorSelf(self).SetColorAnimation(
        static_cast<const ColorRGBAFloat*>(ScriptingArrayData(colors, sizeof(ColorRGBAFloat))));
}

// ---- TrailRenderer ----------------------------------------------------------------------

TrailRenderer& TrailSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<TrailRenderer>(self); }

// The trail's values are all reached through accessors, for reading as well as writing, unlike the
// particle components, whose fields are mostly used directly.
float TrailRenderer_get_time(MonoObject* self) { return TrailSelf(self).GetTime(); }
void TrailRenderer_set_time(MonoObject* self, float value) { TrailSelf(self).SetTime(value); }
float TrailRenderer_get_startWidth(MonoObject* self) { return TrailSelf(self).GetStartWidth(); }
// Start and end width are set one at a time here, whereas the line renderer takes both in a single
// call. Neither is clamped at this level.
void TrailRenderer_set_startWidth(MonoObject* self, float value) { TrailSelf(self).SetStartWidth(value); }
float TrailRenderer_get_endWidth(MonoObject* self) { return TrailSelf(self).GetEndWidth(); }
void TrailRenderer_set_endWidth(MonoObject* self, float value) { TrailSelf(self).SetEndWidth(value); }
MonoBoolean TrailRenderer_get_autodestruct(MonoObject* self) { return TrailSelf(self).GetAutodestruct(); }
void TrailRenderer_set_autodestruct(MonoObject* self, MonoBoolean value) {
    // One call is enough here; the clear-then-set sequence belongs to the particle animator alone.
    TrailSelf(self).SetAutodestruct(ManagedBool(value));
}

// ---- ParticleRenderer -------------------------------------------------------------------

ParticleRenderer& RendererSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<ParticleRenderer>(self); }

// The render mode is kept as an int in m_StretchParticles, so the field holds a mode number and
// not a yes or no.
int ParticleRenderer_get_particleRenderMode(MonoObject* self) { return RendererSelf(self).m_StretchParticles; }
void ParticleRenderer_set_particleRenderMode(MonoObject* self, int mode) {
    // The number is stored without a range check, so an unknown mode reaches the renderer
    // unchanged.
    RendererSelf(self).m_StretchParticles = mode;
}
float ParticleRenderer_get_lengthScale(MonoObject* self) { return RendererSelf(self).m_LengthScale; }
// The three scales of this renderer are stored as given, negative values included.
void ParticleRenderer_set_lengthScale(MonoObject* self, float value) { RendererSelf(self).m_LengthScale = value; }
float ParticleRenderer_get_velocityScale(MonoObject* self) { return RendererSelf(self).m_VelocityScale; }
void ParticleRenderer_set_velocityScale(MonoObject* self, float value) { RendererSelf(self).m_VelocityScale = value; }
float ParticleRenderer_get_cameraVelocityScale(MonoObject* self) { return RendererSelf(self).m_CameraVelocityScale; }
void ParticleRenderer_set_cameraVelocityScale(MonoObject* self, float value) {
    RendererSelf(self).m_CameraVelocityScale = value;
}
float ParticleRenderer_get_maxParticleSize(MonoObject* self) { return RendererSelf(self).m_MaxParticleSize; }
void ParticleRenderer_set_maxParticleSize(MonoObject* self, float value) {
    // Unlike the emitter's sizes, this one is not passed through NotNegative.
    RendererSelf(self).m_MaxParticleSize = value;
}
int ParticleRenderer_get_uvAnimationXTile(MonoObject* self) { return RendererSelf(self).m_UVAnimation.xTile; }
// Written through SetXTile but read straight from m_UVAnimation, so a script reads back what the
// field holds after the setter has run, which need not be the number it passed.
void ParticleRenderer_set_uvAnimationXTile(MonoObject* self, int tiles) { RendererSelf(self).SetXTile(tiles); }
int ParticleRenderer_get_uvAnimationYTile(MonoObject* self) { return RendererSelf(self).m_UVAnimation.yTile; }
// As for the X count, the setter method must be used and not the field, so that both tile counts
// are changed in the same way.
void ParticleRenderer_set_uvAnimationYTile(MonoObject* self, int tiles) { RendererSelf(self).SetYTile(tiles); }
float ParticleRenderer_get_uvAnimationCycles(MonoObject* self) { return RendererSelf(self).m_UVAnimation.cycles; }
// The cycles also go through a method, which keeps writes to the UV animation settings in the
// renderer's own hands.
void ParticleRenderer_set_uvAnimationCycles(MonoObject* self, float cycles) { RendererSelf(self).SetCycles(cycles); }
// Copies the renderer's tile rectangles to a new managed array. With no tiles the length passed is
// 0, so no element is read from the vector's data pointer.
MonoArray* ParticleRenderer_get_uvTiles(MonoObject* self) {
    const std::vector<Rectf>& tiles = RendererSelf(self).GetTiles();
    return CreateScriptingArray(tiles.data(), static_cast<int>(tiles.size()), sizeof(Rectf), Classes().rect);
}
// Replaces the whole tile list with the script's rectangles.
void ParticleRenderer_set_uvTiles(MonoObject* self, MonoArray* tiles) {
    // Checked before self, so a null array is what gets reported even when the renderer has no
    // native object either.
    RaiseIfNullArgument(tiles);
    ParticleRenderer& renderer = RendererSelf(self);
    // The elements are read in place as Rectf, which requires the managed rectangle to have the
    // same layout.
    const Rectf* first = static_cast<const Rectf*>(ScriptingArrayData(tiles, sizeof(Rectf)));
    // The range from first to first plus the length is copied into a new vector, so the renderer
    // never points into managed memory. An empty array gives an empty range and therefore an empty
    // list.
    renderer.SetUVTiles(std::vector<Rectf>(first, first + ManagedArrayLength(tiles)));
}

// ---- LineRenderer -----------------------------------------------------------------------

LineRenderer& LineSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<LineRenderer>(self); }

// Both ends are set together; a script that wants to change one must pass the other again, as the
// table below has no width getter for the line.
void LineRenderer_INTERNAL_CALL_SetWidth(MonoObject* self, float start, float end) {
    LineSelf(self).SetWidth(start, end);
}
// The two colours come in by pointer and are dereferenced at once, so neither may be null. They
// are passed on as floats, without the byte conversion used when emitting a particle.
void LineRenderer_INTERNAL_CALL_SetColors(MonoObject* self, ColorRGBAFloat* start, ColorRGBAFloat* end) {
    LineSelf(self).SetColors(*start, *end);
}
// The count is handed on unchecked; a negative number is left for the line renderer to deal with.
void LineRenderer_INTERNAL_CALL_SetVertexCount(MonoObject* self, int count) { LineSelf(self).SetVertexCount(count); }
// Sets one vertex per call. The index is not checked here against the number given to
// SetVertexCount.
void LineRenderer_INTERNAL_CALL_SetPosition(MonoObject* self, int index, Vector3f* position) {
    LineSelf(self).SetPosition(index, *position);
}
MonoBoolean LineRenderer_get_useWorldSpace(MonoObject* self) { return LineSelf(self).GetUseWorldSpace(); }
// The flag goes through the line renderer's accessor, while the emitter's flag of the same name is
// a direct field write.
void LineRenderer_set_useWorldSpace(MonoObject* self, MonoBoolean value) {
    LineSelf(self).SetUseWorldSpace(ManagedBool(value));
}

// Names of the managed methods, each belonging to the function at the same position in kFunctions.
// There are 89 names, followed by a null pointer that marks the end and has no counterpart. When
// adding a property, insert its getter and setter at the same place in both tables.
const char* const kNames[] = {
    "OrvexEngine.ParticleEmitter::get_emit",
    "OrvexEngine.ParticleEmitter::set_emit",
    "OrvexEngine.ParticleEmitter::get_minSize",
    "OrvexEngine.ParticleEmitter::set_minSize",
    "OrvexEngine.ParticleEmitter::get_maxSize",
    "OrvexEngine.ParticleEmitter::set_maxSize",
    "OrvexEngine.ParticleEmitter::get_minEnergy",
    "OrvexEngine.ParticleEmitter::set_minEnergy",
    "OrvexEngine.ParticleEmitter::get_maxEnergy",
    "OrvexEngine.ParticleEmitter::set_maxEnergy",
    "OrvexEngine.ParticleEmitter::get_minEmission",
    "OrvexEngine.ParticleEmitter::set_minEmission",
    "OrvexEngine.ParticleEmitter::get_maxEmission",
    "OrvexEngine.ParticleEmitter::set_maxEmission",
    "OrvexEngine.ParticleEmitter::get_emitterVelocityScale",
    "OrvexEngine.ParticleEmitter::set_emitterVelocityScale",
    "OrvexEngine.ParticleEmitter::INTERNAL_get_worldVelocity",
    "OrvexEngine.ParticleEmitter::INTERNAL_set_worldVelocity",
    "OrvexEngine.ParticleEmitter::INTERNAL_get_localVelocity",
    "OrvexEngine.ParticleEmitter::INTERNAL_set_localVelocity",
    "OrvexEngine.ParticleEmitter::INTERNAL_get_rndVelocity",
    "OrvexEngine.ParticleEmitter::INTERNAL_set_rndVelocity",
    "OrvexEngine.ParticleEmitter::get_useWorldSpace",
    "OrvexEngine.ParticleEmitter::set_useWorldSpace",
    "OrvexEngine.ParticleEmitter::get_rndRotation",
    "OrvexEngine.ParticleEmitter::set_rndRotation",
    "OrvexEngine.ParticleEmitter::get_angularVelocity",
    "OrvexEngine.ParticleEmitter::set_angularVelocity",
    "OrvexEngine.ParticleEmitter::get_rndAngularVelocity",
    "OrvexEngine.ParticleEmitter::set_rndAngularVelocity",
    "OrvexEngine.ParticleEmitter::get_particles",
    "OrvexEngine.ParticleEmitter::set_particles",
    "OrvexEngine.ParticleEmitter::get_particleCount",
    "OrvexEngine.ParticleEmitter::INTERNAL_CALL_ClearParticles",
    "OrvexEngine.ParticleEmitter::Emit2",
    "OrvexEngine.ParticleEmitter::Emit3",
    "OrvexEngine.ParticleEmitter::Simulate",
    "OrvexEngine.ParticleEmitter::get_enabled",
    "OrvexEngine.ParticleEmitter::set_enabled",
    "OrvexEngine.ParticleAnimator::get_doesAnimateColor",
    "OrvexEngine.ParticleAnimator::set_doesAnimateColor",
    "OrvexEngine.ParticleAnimator::INTERNAL_get_worldRotationAxis",
    "OrvexEngine.ParticleAnimator::INTERNAL_set_worldRotationAxis",
    "OrvexEngine.ParticleAnimator::INTERNAL_get_localRotationAxis",
    "OrvexEngine.ParticleAnimator::INTERNAL_set_localRotationAxis",
    "OrvexEngine.ParticleAnimator::get_sizeGrow",
    "OrvexEngine.ParticleAnimator::set_sizeGrow",
    "OrvexEngine.ParticleAnimator::INTERNAL_get_rndForce",
    "OrvexEngine.ParticleAnimator::INTERNAL_set_rndForce",
    "OrvexEngine.ParticleAnimator::INTERNAL_get_force",
    "OrvexEngine.ParticleAnimator::INTERNAL_set_force",
    "OrvexEngine.ParticleAnimator::get_damping",
    "OrvexEngine.ParticleAnimator::set_damping",
    "OrvexEngine.ParticleAnimator::get_autodestruct",
    "OrvexEngine.ParticleAnimator::set_autodestruct",
    "OrvexEngine.ParticleAnimator::get_colorAnimation",
    "OrvexEngine.ParticleAnimator::set_colorAnimation",
    "OrvexEngine.TrailRenderer::get_time",
    "OrvexEngine.TrailRenderer::set_time",
    "OrvexEngine.TrailRenderer::get_startWidth",
    "OrvexEngine.TrailRenderer::set_startWidth",
    "OrvexEngine.TrailRenderer::get_endWidth",
    "OrvexEngine.TrailRenderer::set_endWidth",
    "OrvexEngine.TrailRenderer::get_autodestruct",
    "OrvexEngine.TrailRenderer::set_autodestruct",
    "OrvexEngine.ParticleRenderer::get_particleRenderMode",
    "OrvexEngine.ParticleRenderer::set_particleRenderMode",
    "OrvexEngine.ParticleRenderer::get_lengthScale",
    "OrvexEngine.ParticleRenderer::set_lengthScale",
    "OrvexEngine.ParticleRenderer::get_velocityScale",
    "OrvexEngine.ParticleRenderer::set_velocityScale",
    "OrvexEngine.ParticleRenderer::get_cameraVelocityScale",
    "OrvexEngine.ParticleRenderer::set_cameraVelocityScale",
    "OrvexEngine.ParticleRenderer::get_maxParticleSize",
    "OrvexEngine.ParticleRenderer::set_maxParticleSize",
    "OrvexEngine.ParticleRenderer::get_uvAnimationXTile",
    "OrvexEngine.ParticleRenderer::set_uvAnimationXTile",
    "OrvexEngine.ParticleRenderer::get_uvAnimationYTile",
    "OrvexEngine.ParticleRenderer::set_uvAnimationYTile",
    "OrvexEngine.ParticleRenderer::get_uvAnimationCycles",
    "OrvexEngine.ParticleRenderer::set_uvAnimationCycles",
    "OrvexEngine.ParticleRenderer::get_uvTiles",
    "OrvexEngine.ParticleRenderer::set_uvTiles",
    "OrvexEngine.LineRenderer::INTERNAL_CALL_SetWidth",
    "OrvexEngine.LineRenderer::INTERNAL_CALL_SetColors",
    "OrvexEngine.LineRenderer::INTERNAL_CALL_SetVertexCount",
    "OrvexEngine.LineRenderer::INTERNAL_CALL_SetPosition",
    "OrvexEngine.LineRenderer::get_useWorldSpace",
    "OrvexEngine.LineRenderer::set_useWorldSpace",
    nullptr,
};

// Has to follow kNames entry by entry. Nothing in the pointer types reveals a mismatch: with two
// float setters exchanged, for example, scripts would silently write the wrong field.
const void* const kFunctions[] = {
    ORVEX_BINDING(ParticleEmitter_get_emit),
    ORVEX_BINDING(ParticleEmitter_set_emit),
    ORVEX_BINDING(ParticleEmitter_get_minSize),
    ORVEX_BINDING(ParticleEmitter_set_minSize),
    ORVEX_BINDING(ParticleEmitter_get_maxSize),
    ORVEX_BINDING(ParticleEmitter_set_maxSize),
    ORVEX_BINDING(ParticleEmitter_get_minEnergy),
    ORVEX_BINDING(ParticleEmitter_set_minEnergy),
    ORVEX_BINDING(ParticleEmitter_get_maxEnergy),
    ORVEX_BINDING(ParticleEmitter_set_maxEnergy),
    ORVEX_BINDING(ParticleEmitter_get_minEmission),
    ORVEX_BINDING(ParticleEmitter_set_minEmission),
    ORVEX_BINDING(ParticleEmitter_get_maxEmission),
    ORVEX_BINDING(ParticleEmitter_set_maxEmission),
    ORVEX_BINDING(ParticleEmitter_get_emitterVelocityScale),
    ORVEX_BINDING(ParticleEmitter_set_emitterVelocityScale),
    ORVEX_BINDING(ParticleEmitter_INTERNAL_get_worldVelocity),
    ORVEX_BINDING(ParticleEmitter_INTERNAL_set_worldVelocity),
    ORVEX_BINDING(ParticleEmitter_INTERNAL_get_localVelocity),
    ORVEX_BINDING(ParticleEmitter_INTERNAL_set_localVelocity),
    ORVEX_BINDING(ParticleEmitter_INTERNAL_get_rndVelocity),
    ORVEX_BINDING(ParticleEmitter_INTERNAL_set_rndVelocity),
    ORVEX_BINDING(ParticleEmitter_get_useWorldSpace),
    ORVEX_BINDING(ParticleEmitter_set_useWorldSpace),
    ORVEX_BINDING(ParticleEmitter_get_rndRotation),
    ORVEX_BINDING(ParticleEmitter_set_rndRotation),
    ORVEX_BINDING(ParticleEmitter_get_angularVelocity),
    ORVEX_BINDING(ParticleEmitter_set_angularVelocity),
    ORVEX_BINDING(ParticleEmitter_get_rndAngularVelocity),
    ORVEX_BINDING(ParticleEmitter_set_rndAngularVelocity),
    ORVEX_BINDING(ParticleEmitter_get_particles),
    ORVEX_BINDING(ParticleEmitter_set_particles),
    ORVEX_BINDING(ParticleEmitter_get_particleCount),
    ORVEX_BINDING(ParticleEmitter_INTERNAL_CALL_ClearParticles),
    ORVEX_BINDING(ParticleEmitter_Emit2),
    ORVEX_BINDING(ParticleEmitter_Emit3),
    ORVEX_BINDING(ParticleEmitter_Simulate),
    ORVEX_BINDING(ParticleEmitter_get_enabled),
    ORVEX_BINDING(ParticleEmitter_set_enabled),
    ORVEX_BINDING(ParticleAnimator_get_doesAnimateColor),
    ORVEX_BINDING(ParticleAnimator_set_doesAnimateColor),
    ORVEX_BINDING(ParticleAnimator_INTERNAL_get_worldRotationAxis),
    ORVEX_BINDING(ParticleAnimator_INTERNAL_set_worldRotationAxis),
    ORVEX_BINDING(ParticleAnimator_INTERNAL_get_localRotationAxis),
    ORVEX_BINDING(ParticleAnimator_INTERNAL_set_localRotationAxis),
    ORVEX_BINDING(ParticleAnimator_get_sizeGrow),
    ORVEX_BINDING(ParticleAnimator_set_sizeGrow),
    ORVEX_BINDING(ParticleAnimator_INTERNAL_get_rndForce),
    ORVEX_BINDING(ParticleAnimator_INTERNAL_set_rndForce),
    ORVEX_BINDING(ParticleAnimator_INTERNAL_get_force),
    ORVEX_BINDING(ParticleAnimator_INTERNAL_set_force),
    ORVEX_BINDING(ParticleAnimator_get_damping),
    ORVEX_BINDING(ParticleAnimator_set_damping),
    ORVEX_BINDING(ParticleAnimator_get_autodestruct),
    ORVEX_BINDING(ParticleAnimator_set_autodestruct),
    ORVEX_BINDING(ParticleAnimator_get_colorAnimation),
    ORVEX_BINDING(ParticleAnimator_set_colorAnimation),
    ORVEX_BINDING(TrailRenderer_get_time),
    ORVEX_BINDING(TrailRenderer_set_time),
    ORVEX_BINDING(TrailRenderer_get_startWidth),
    ORVEX_BINDING(TrailRenderer_set_startWidth),
    ORVEX_BINDING(TrailRenderer_get_endWidth),
    ORVEX_BINDING(TrailRenderer_set_endWidth),
    ORVEX_BINDING(TrailRenderer_get_autodestruct),
    ORVEX_BINDING(TrailRenderer_set_autodestruct),
    ORVEX_BINDING(ParticleRenderer_get_particleRenderMode),
    ORVEX_BINDING(ParticleRenderer_set_particleRenderMode),
    ORVEX_BINDING(ParticleRenderer_get_lengthScale),
    ORVEX_BINDING(ParticleRenderer_set_lengthScale),
    ORVEX_BINDING(ParticleRenderer_get_velocityScale),
    ORVEX_BINDING(ParticleRenderer_set_velocityScale),
    ORVEX_BINDING(ParticleRenderer_get_cameraVelocityScale),
    ORVEX_BINDING(ParticleRenderer_set_cameraVelocityScale),
    ORVEX_BINDING(ParticleRenderer_get_maxParticleSize),
    ORVEX_BINDING(ParticleRenderer_set_maxParticleSize),
    ORVEX_BINDING(ParticleRenderer_get_uvAnimationXTile),
    ORVEX_BINDING(ParticleRenderer_set_uvAnimationXTile),
    ORVEX_BINDING(ParticleRenderer_get_uvAnimationYTile),
    ORVEX_BINDING(ParticleRenderer_set_uvAnimationYTile),
    ORVEX_BINDING(ParticleRenderer_get_uvAnimationCycles),
    ORVEX_BINDING(ParticleRenderer_set_uvAnimationCycles),
    ORVEX_BINDING(ParticleRenderer_get_uvTiles),
    ORVEX_BINDING(ParticleRenderer_set_uvTiles),
    ORVEX_BINDING(LineRenderer_INTERNAL_CALL_SetWidth),
    ORVEX_BINDING(LineRenderer_INTERNAL_CALL_SetColors),
    ORVEX_BINDING(LineRenderer_INTERNAL_CALL_SetVertexCount),
    ORVEX_BINDING(LineRenderer_INTERNAL_CALL_SetPosition),
    ORVEX_BINDING(LineRenderer_get_useWorldSpace),
    ORVEX_BINDING(LineRenderer_set_useWorldSpace),
};

}  // namespace

// Ties the two tables together under this unit's own name. The tables can share their names with
// those of other binding units because the unnamed namespace keeps them private to this
// translation unit, whereas the unit name has to be different.
ORVEX_BINDING_UNIT(GraphicsLegacyParticleBindings, "Graphics", kNames, kFunctions)
