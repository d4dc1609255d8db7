/*
 * Exposes particle systems and their renderers to scripts as Mono internal calls. Two resolvers
 * turn a managed wrapper into the native system or renderer, and the small functions built on them
 * read or change one property or start one action. Particle arrays are handed over as raw pointers
 * into managed memory, with their length beside them. The renderer's scalar properties are plain
 * field accesses, whereas its mesh travels as an instance ID. Names and functions are paired by
 * position in two tables that the unit at the end makes available for registration.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Math/Color.h"

namespace {

// Gives the PS_ functions a reference they can use at once, because a wrapper without a native
// system raises a script exception instead of returning.
ParticleSystem& System(MonoObject* self) { return ScriptingObjectToNativeOrRaise<ParticleSystem>(self); }
// Renderers need a resolver of their own: the PSR_ functions are bound to a different managed
// class, and their self wraps a ParticleSystemRenderer, not the system.
ParticleSystemRenderer& Renderer(MonoObject* self) { return ScriptingObjectToNativeOrRaise<ParticleSystemRenderer>(self); }

// The managed particle struct has the record's layout, so arrays are copied as they stand.
ParticleRecord* Records(MonoArray* particles) {
    // An empty array has no element 0 whose address could be taken, so it is treated like a null
    // one. Callers pair the null pointer with a length of 0 from ManagedArrayLengthOrZero.
    if (particles == nullptr || ManagedArrayLength(particles) == 0) {
        return nullptr;
    }
    // The pointer leads into the managed array itself, not to a copy, so whatever is written
    // through it shows up in the script's own elements. The stride is the size of the native
    // record, so a field added to ParticleRecord has to be added to the managed struct as well.
    return reinterpret_cast<ParticleRecord*>(mono_array_addr_with_size(particles, sizeof(ParticleRecord), 0));
}

float PS_get_startDelay(MonoObject* self) { return System(self).GetStartDelay(); }
// This setter and the other float setters below pass the script's value on unchanged, so any limit
// on it has to be applied inside ParticleSystem.
void PS_set_startDelay(MonoObject* self, float value) { System(self).SetStartDelay(value); }
bool PS_get_isPlaying(MonoObject* self) { return System(self).IsPlaying(); }
bool PS_get_loop(MonoObject* self) { return System(self).GetLooping(); }
// Script booleans arrive as MonoBoolean, an integer type, and ManagedBool turns them into a native
// bool before they reach the system.
void PS_set_loop(MonoObject* self, MonoBoolean value) { System(self).SetLooping(ManagedBool(value)); }
bool PS_get_playOnAwake(MonoObject* self) { return System(self).GetPlayOnAwake(); }
void PS_set_playOnAwake(MonoObject* self, MonoBoolean value) { System(self).SetPlayOnAwake(ManagedBool(value)); }
float PS_get_time(MonoObject* self) { return System(self).GetTime(); }
void PS_set_time(MonoObject* self, float value) { System(self).SetTime(value); }
// Scripts can only read the duration, as no matching setter is bound. The same holds for isPlaying
// and particleCount.
float PS_get_duration(MonoObject* self) { return System(self).GetDuration(); }
float PS_get_playbackSpeed(MonoObject* self) { return System(self).GetPlaybackSpeed(); }
void PS_set_playbackSpeed(MonoObject* self, float value) { System(self).SetPlaybackSpeed(value); }
int PS_get_particleCount(MonoObject* self) { return System(self).GetParticleCount(); }
bool PS_get_enableEmission(MonoObject* self) { return System(self).GetEnableEmission(); }
void PS_set_enableEmission(MonoObject* self, MonoBoolean value) { System(self).SetEnableEmission(ManagedBool(value)); }
float PS_get_emissionRate(MonoObject* self) { return System(self).GetEmissionRate(); }
void PS_set_emissionRate(MonoObject* self, float value) { System(self).SetEmissionRate(value); }
float PS_get_startSpeed(MonoObject* self) { return System(self).GetStartSpeed(); }
void PS_set_startSpeed(MonoObject* self, float value) { System(self).SetStartSpeed(value); }
float PS_get_startSize(MonoObject* self) { return System(self).GetStartSize(); }
void PS_set_startSize(MonoObject* self, float value) { System(self).SetStartSize(value); }
// The colour is a struct, so it is written into storage supplied by the caller instead of being
// returned. The pointer is dereferenced without a test and must refer to a valid colour.
void PS_INTERNAL_get_startColor(MonoObject* self, ColorRGBAFloat* value) { *value = System(self).GetStartColor(); }
// Takes a pointer for the same reason as the getter, although the colour is only read here.
void PS_INTERNAL_set_startColor(MonoObject* self, ColorRGBAFloat* value) { System(self).SetStartColor(*value); }
float PS_get_startRotation(MonoObject* self) { return System(self).GetStartRotation(); }
void PS_set_startRotation(MonoObject* self, float value) { System(self).SetStartRotation(value); }
float PS_get_startLifetime(MonoObject* self) { return System(self).GetStartLifetime(); }
void PS_set_startLifetime(MonoObject* self, float value) { System(self).SetStartLifetime(value); }
float PS_get_gravityModifier(MonoObject* self) { return System(self).GetGravityModifier(); }
void PS_set_gravityModifier(MonoObject* self, float value) { System(self).SetGravityModifier(value); }

// A size that is negative or beyond the array means the whole array.
void PS_SetParticles(MonoObject* self, MonoArray* particles, int size) {
    // Resolving the system first means that a dead wrapper raises before the array is touched.
    ParticleSystem& system = System(self);
    // Array length and requested size are passed separately, so the native side can compare them.
    // An array of 100 with size 30 is handed over as 100 and 30, and one with size -1 as 100 and
    // -1. A null array becomes a null pointer with length 0.
    system.SetParticles(Records(particles), ManagedArrayLengthOrZero(particles), size);
}
int PS_GetParticles(MonoObject* self, MonoArray* particles) {
    ParticleSystem& system = System(self);
    // The array length tells the system how many records there is room for, so the script has to
    // allocate the array beforehand: one of 50 elements is offered as 50 records. The count from
    // the system goes back to the script unchanged, and a null or empty array offers no room at
    // all.
    return system.GetParticles(Records(particles), ManagedArrayLengthOrZero(particles));
}

void PS_Internal_Simulate(MonoObject* self, float t) { System(self).Simulate(t); }
// The argument of Play is fixed here, so scripts have no say in it; the managed call passes only
// self.
void PS_Internal_Play(MonoObject* self) { System(self).Play(true); }
void PS_Internal_Stop(MonoObject* self) { System(self).Stop(); }
void PS_Internal_Pause(MonoObject* self) { System(self).Pause(); }
void PS_Internal_Clear(MonoObject* self) { System(self).Clear(); }
bool PS_Internal_IsAlive(MonoObject* self) { return System(self).IsAlive(); }
// The INTERNAL_CALL_ part belongs to the registered name, so it has to match the text in kNames
// and the declaration on the managed side.
void PS_INTERNAL_CALL_Emit(MonoObject* self, int count) { System(self).Emit(count); }

// The renderer's fields are written directly: it reads them when it next draws.
int PSR_get_renderMode(MonoObject* self) { return Renderer(self).m_RenderMode; }
// The mode is kept as the plain integer the script sent, with no conversion or check on the way.
void PSR_set_renderMode(MonoObject* self, int value) { Renderer(self).m_RenderMode = value; }
float PSR_get_lengthScale(MonoObject* self) { return Renderer(self).m_LengthScale; }
void PSR_set_lengthScale(MonoObject* self, float value) { Renderer(self).m_LengthScale = value; }
float PSR_get_velocityScale(MonoObject* self) { return Renderer(self).m_VelocityScale; }
void PSR_set_velocityScale(MonoObject* self, float value) { Renderer(self).m_VelocityScale = value; }
float PSR_get_cameraVelocityScale(MonoObject* self) { return Renderer(self).m_CameraVelocityScale; }
void PSR_set_cameraVelocityScale(MonoObject* self, float value) { Renderer(self).m_CameraVelocityScale = value; }
float PSR_get_maxParticleSize(MonoObject* self) { return Renderer(self).m_MaxParticleSize; }
void PSR_set_maxParticleSize(MonoObject* self, float value) { Renderer(self).m_MaxParticleSize = value; }
MonoObject* PSR_get_mesh(MonoObject* self) {
    // The wrapper is looked up from the instance ID, so this function never needs a pointer to the
    // mesh itself.
    return ScriptingWrapperForInstanceID(Renderer(self).GetMesh().GetInstanceID(), false);
}
void PSR_set_mesh(MonoObject* self, MonoObject* mesh) {
    ParticleSystemRenderer& renderer = Renderer(self);
    // A null mesh becomes instance ID 0, the ID that stands for no object, so assigning null
    // clears the reference. Unlike the scalar fields above, the mesh goes through SetMesh and not
    // straight into a member.
    renderer.SetMesh(PPtr<Mesh>(mesh != nullptr ? GetInstanceIDFromScriptingWrapper(mesh) : 0));
}

// One unit serves two managed classes, which works because each name carries its full class name:
// 38 entries for ParticleSystem come first, then 12 for ParticleSystemRenderer. The nullptr marks
// the end for the loops that walk the table.
const char* const kNames[] = {
    "OrvexEngine.ParticleSystem::get_startDelay",
    "OrvexEngine.ParticleSystem::set_startDelay",
    "OrvexEngine.ParticleSystem::get_isPlaying",
    "OrvexEngine.ParticleSystem::get_loop",
    "OrvexEngine.ParticleSystem::set_loop",
    "OrvexEngine.ParticleSystem::get_playOnAwake",
    "OrvexEngine.ParticleSystem::set_playOnAwake",
    "OrvexEngine.ParticleSystem::get_time",
    "OrvexEngine.ParticleSystem::set_time",
    "OrvexEngine.ParticleSystem::get_duration",
    "OrvexEngine.ParticleSystem::get_playbackSpeed",
    "OrvexEngine.ParticleSystem::set_playbackSpeed",
    "OrvexEngine.ParticleSystem::get_particleCount",
    "OrvexEngine.ParticleSystem::get_enableEmission",
    "OrvexEngine.ParticleSystem::set_enableEmission",
    "OrvexEngine.ParticleSystem::get_emissionRate",
    "OrvexEngine.ParticleSystem::set_emissionRate",
    "OrvexEngine.ParticleSystem::get_startSpeed",
    "OrvexEngine.ParticleSystem::set_startSpeed",
    "OrvexEngine.ParticleSystem::get_startSize",
    "OrvexEngine.ParticleSystem::set_startSize",
    "OrvexEngine.ParticleSystem::INTERNAL_get_startColor",
    "OrvexEngine.ParticleSystem::INTERNAL_set_startColor",
    "OrvexEngine.ParticleSystem::get_startRotation",
    "OrvexEngine.ParticleSystem::set_startRotation",
    "OrvexEngine.ParticleSystem::get_startLifetime",
    "OrvexEngine.ParticleSystem::set_startLifetime",
    "OrvexEngine.ParticleSystem::get_gravityModifier",
    "OrvexEngine.ParticleSystem::set_gravityModifier",
    "OrvexEngine.ParticleSystem::SetParticles",
    "OrvexEngine.ParticleSystem::GetParticles",
    "OrvexEngine.ParticleSystem::Internal_Simulate",
    "OrvexEngine.ParticleSystem::Internal_Play",
    "OrvexEngine.ParticleSystem::Internal_Stop",
    "OrvexEngine.ParticleSystem::Internal_Pause",
    "OrvexEngine.ParticleSystem::Internal_Clear",
    "OrvexEngine.ParticleSystem::Internal_IsAlive",
    "OrvexEngine.ParticleSystem::INTERNAL_CALL_Emit",
    "OrvexEngine.ParticleSystemRenderer::get_renderMode",
    "OrvexEngine.ParticleSystemRenderer::set_renderMode",
    "OrvexEngine.ParticleSystemRenderer::get_lengthScale",
    "OrvexEngine.ParticleSystemRenderer::set_lengthScale",
    "OrvexEngine.ParticleSystemRenderer::get_velocityScale",
    "OrvexEngine.ParticleSystemRenderer::set_velocityScale",
    "OrvexEngine.ParticleSystemRenderer::get_cameraVelocityScale",
    "OrvexEngine.ParticleSystemRenderer::set_cameraVelocityScale",
    "OrvexEngine.ParticleSystemRenderer::get_maxParticleSize",
    "OrvexEngine.ParticleSystemRenderer::set_maxParticleSize",
    "OrvexEngine.ParticleSystemRenderer::get_mesh",
    "OrvexEngine.ParticleSystemRenderer::set_mesh",
    nullptr,
};

// Must hold the same 50 entries in the same order as kNames. Getters and setters alternate in long
// stretches, so one forgotten line would shift every later pair and bind, for example, a getter's
// name to a setter.
const void* const kFunctions[] = {
    ORVEX_BINDING(PS_get_startDelay),
    ORVEX_BINDING(PS_set_startDelay),
    ORVEX_BINDING(PS_get_isPlaying),
    ORVEX_BINDING(PS_get_loop),
    ORVEX_BINDING(PS_set_loop),
    ORVEX_BINDING(PS_get_playOnAwake),
    ORVEX_BINDING(PS_set_playOnAwake),
    ORVEX_BINDING(PS_get_time),
    ORVEX_BINDING(PS_set_time),
    ORVEX_BINDING(PS_get_duration),
    ORVEX_BINDING(PS_get_playbackSpeed),
    ORVEX_BINDING(PS_set_playbackSpeed),
    ORVEX_BINDING(PS_get_particleCount),
    ORVEX_BINDING(PS_get_enableEmission),
    ORVEX_BINDING(PS_set_enableEmission),
    ORVEX_BINDING(PS_get_emissionRate),
    ORVEX_BINDING(PS_set_emissionRate),
    ORVEX_BINDING(PS_get_startSpeed),
    ORVEX_BINDING(PS_set_startSpeed),
    ORVEX_BINDING(PS_get_startSize),
    ORVEX_BINDING(PS_set_startSize),
    ORVEX_BINDING(PS_INTERNAL_get_startColor),
    ORVEX_BINDING(PS_INTERNAL_set_startColor),
    ORVEX_BINDING(PS_get_startRotation),
    ORVEX_BINDING(PS_set_startRotation),
    ORVEX_BINDING(PS_get_startLifetime),
    ORVEX_BINDING(PS_set_startLifetime),
    ORVEX_BINDING(PS_get_gravityModifier),
    ORVEX_BINDING(PS_set_gravityModifier),
    ORVEX_BINDING(PS_SetParticles),
    ORVEX_BINDING(PS_GetParticles),
    ORVEX_BINDING(PS_Internal_Simulate),
    ORVEX_BINDING(PS_Internal_Play),
    ORVEX_BINDING(PS_Internal_Stop),
    ORVEX_BINDING(PS_Internal_Pause),
    ORVEX_BINDING(PS_Internal_Clear),
    ORVEX_BINDING(PS_Internal_IsAlive),
    ORVEX_BINDING(PS_INTERNAL_CALL_Emit),
    ORVEX_BINDING(PSR_get_renderMode),
    ORVEX_BINDING(PSR_set_renderMode),
    ORVEX_BINDING(PSR_get_lengthScale),
    ORVEX_BINDING(PSR_set_lengthScale),
    ORVEX_BINDING(PSR_get_velocityScale),
    ORVEX_BINDING(PSR_set_velocityScale),
    ORVEX_BINDING(PSR_get_cameraVelocityScale),
    ORVEX_BINDING(PSR_set_cameraVelocityScale),
    ORVEX_BINDING(PSR_get_maxParticleSize),
    ORVEX_BINDING(PSR_set_maxParticleSize),
    ORVEX_BINDING(PSR_get_mesh),
    ORVEX_BINDING(PSR_set_mesh),
};

}  // namespace

// Defines the ParticleSystemBindings accessor that BindingTable lists. It needs a name visible to
// other source files, so it stays outside the unnamed namespace.
ORVEX_BINDING_UNIT(ParticleSystemBindings, "ParticleSystem", kNames, kFunctions)
