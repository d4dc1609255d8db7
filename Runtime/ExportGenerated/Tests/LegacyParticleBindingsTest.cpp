/*
 * Drives the bindings of the legacy particle emitter, animator and renderer and of the trail and
 * line renderers through LegacyParticleScripts, comparing what the script reads back with what the
 * native component holds. The fixture puts the three particle components on one game object and
 * the trail and line on their own, with emission off so that particle counts stay exact. Wrap
 * turns a native object into a script argument, while Destroyed gives a wrapper whose native
 * object is gone, for the null reference cases. Several expected texts carry values multiplied by
 * 100, so 0.25 appears as 25.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/ExportGenerated/Tests/ManagedLayoutSupport.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingRuns.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsLegacyParticles.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

const float kPi = 3.14159265f;
// The two spaces after the colon belong to the text that is compared.
const char kNotFiveColors[] =
    "OrvexEngine.OrvexException:  Array needs to contain exactly 5 Colors for colorAnimation.";
// This and kNullSelf differ in the part after the colon, which is how the tests tell a refused
// null array from a missing component.
const char kParticleNullArgument[] = "System.NullReferenceException: (null)";
const char kNullSelf[] = "System.NullReferenceException: ";

class LegacyParticleBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        particles = Make("particles");
        emitter = &Add<EllipsoidParticleEmitter>(*particles);
        // With a zero ellipsoid, burst particles start exactly at the emitter's position, which
        // the Emit test relies on.
        emitter->m_Ellipsoid = Vector3f(0, 0, 0);
        // Both rates are zero, so simulation adds no particles until a test raises them.
        emitter->m_MinEmission = emitter->m_MaxEmission = 0.0f;
        animator = &Add<ParticleAnimator>(*particles);
        renderer = &Add<ParticleRenderer>(*particles);
        trail = &Add<TrailRenderer>(*Make("trail"));
        line = &Add<LineRenderer>(*Make("line"));
    }
    // The cast holds because the component is created from T's own class ID.
    template <class T>
    static T& Add(GameObject& gameObject) {
        return *static_cast<T*>(ProduceAndAttachComponent(gameObject, T::GetClassIDStatic(), nullptr, nullptr));
    }
    ManagedOutcome Call(const char* method, std::vector<void*> arguments) {
        return InvokeManaged(GameMethod("LegacyParticleScripts", method), nullptr, arguments.data());
    }
    // T must be the unboxed form of the managed return type, hence MonoBoolean for a managed bool.
    // A null result gives T() instead of being unboxed.
    template <class T>
    T Result(const char* method, std::vector<void*> arguments) {
        ManagedOutcome outcome = Call(method, arguments);
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return outcome.result != nullptr ? *static_cast<T*>(mono_object_unbox(outcome.result)) : T();
    }
    std::string Text(const char* method, std::vector<void*> arguments) {
        ManagedOutcome outcome = Call(method, arguments);
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return ManagedText(outcome.result);
    }
    static MonoObject* Wrap(Object* object) { return GetScriptingObject(object); }
    // The wrapper of a component of the class whose engine object is gone.
    template <class T>
    MonoObject* Destroyed() {
        T& component = Add<T>(*Make("destroyed"));
        // The wrapper is taken while the component still exists, since it is looked up from the
        // native object.
        MonoObject* wrapper = Wrap(&component);
        DestroyObjectWithChecks(&component);
        return wrapper;
    }

    // These point at components made in SetUp; the fixture does not delete them itself.
    GameObject* particles = nullptr;
    EllipsoidParticleEmitter* emitter = nullptr;
    ParticleAnimator* animator = nullptr;
    ParticleRenderer* renderer = nullptr;
    TrailRenderer* trail = nullptr;
    LineRenderer* line = nullptr;
};

// Compares axis by axis within 1e-5, so a failure names the axis as well as the text in what.
void ExpectNear(const Vector3f& expected, const Vector3f& actual, const char* what) {
    EXPECT_NEAR(expected.x, actual.x, 1e-5f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-5f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-5f) << what;
}

TEST(LegacyParticleBindings, TheRunHoldsItsEightyNineEntries) {
    const BindingUnit& run = GraphicsLegacyParticleBindings();
    // With 89 entries the last index is 88. Checking the first and last names along with the count
    // catches a run that has been shifted or cut short.
    EXPECT_EQ(89, BindingUnitEntryCount(run));
    EXPECT_STREQ("OrvexEngine.ParticleEmitter::get_emit", run.names[0]);
    EXPECT_STREQ("OrvexEngine.LineRenderer::set_useWorldSpace", run.names[88]);
}

TEST_F(LegacyParticleBindingTest, TheParticleAndTheEmitRecordLieAsTheirNativeMirrors) {
    // These structs cross between managed and native code as raw memory, so the size and the field
    // offsets must agree on both sides. A moved field would give wrong values without raising an
    // error.
    ExpectManagedValueLayout("Particle", sizeof(ScriptParticle),
                             {{"position", offsetof(ScriptParticle, position)},
                              {"velocity", offsetof(ScriptParticle, velocity)},
                              {"size", offsetof(ScriptParticle, size)},
                              {"rotation", offsetof(ScriptParticle, rotation)},
                              {"angularVelocity", offsetof(ScriptParticle, angularVelocity)},
                              {"energy", offsetof(ScriptParticle, energy)},
                              {"startEnergy", offsetof(ScriptParticle, startEnergy)},
                              {"color", offsetof(ScriptParticle, color)}});
    ExpectManagedValueLayout("EmitParticleArguments", sizeof(ScriptEmitParticleArguments),
                             {{"position", offsetof(ScriptEmitParticleArguments, position)},
                              {"velocity", offsetof(ScriptEmitParticleArguments, velocity)},
                              {"size", offsetof(ScriptEmitParticleArguments, size)},
                              {"energy", offsetof(ScriptEmitParticleArguments, energy)},
                              {"color", offsetof(ScriptEmitParticleArguments, color)},
                              {"rotation", offsetof(ScriptEmitParticleArguments, rotation)},
                              {"angularVelocity", offsetof(ScriptEmitParticleArguments, angularVelocity)}});
}

// Sizes, energies, emissions and the random angular velocity are never negative; nothing
// else is clamped.
TEST_F(LegacyParticleBindingTest, OnlyTheNonNegativeFieldsAreClampedAtZero) {
    struct Case {
        const char* name;
        float value;
        float stored;
        // A pointer to member lets one loop check the native field that belongs to the name passed
        // to the script.
        float ParticleEmitter::*field;
    };
    const Case cases[] = {
        {"minSize", -2.0f, 0.0f, &ParticleEmitter::m_MinSize},
        {"maxSize", -2.0f, 0.0f, &ParticleEmitter::m_MaxSize},
        {"minEnergy", -0.5f, 0.0f, &ParticleEmitter::m_MinEnergy},
        {"maxEnergy", 7.0f, 7.0f, &ParticleEmitter::m_MaxEnergy},
        {"minEmission", -1.0f, 0.0f, &ParticleEmitter::m_MinEmission},
        {"maxEmission", 3.0f, 3.0f, &ParticleEmitter::m_MaxEmission},
        {"rndAngularVelocity", -2.0f, 0.0f, &ParticleEmitter::m_RndAngularVelocity},
        {"emitterVelocityScale", -2.0f, -2.0f, &ParticleEmitter::m_EmitterVelocityScale},
        {"angularVelocity", 45.0f, 45.0f, &ParticleEmitter::m_AngularVelocity},
        {"angularVelocity", -45.0f, -45.0f, &ParticleEmitter::m_AngularVelocity},
        // A minimum above its maximum is kept as it is.
        {"minSize", 5.0f, 5.0f, &ParticleEmitter::m_MinSize},
    };
    for (const Case& c : cases) {
        // The argument list holds void pointers, so the const case value is copied into a variable
        // first.
        float value = c.value;
        EXPECT_EQ(c.stored, Result<float>("SetEmitterValue", {Wrap(emitter), NewManagedString(c.name), &value}))
            << c.name << " " << c.value;
        EXPECT_EQ(c.stored, emitter->*c.field) << c.name << " " << c.value;
    }
}

TEST_F(LegacyParticleBindingTest, TheVelocityVectorsAreWrittenAsTheyAre) {
    // Each vector has its own non-zero axis, and the text shows world x, local y and random z.
    // Swapping two of the vectors would therefore change the result.
    Vector3f world(2, 0, 0), local(0, -3, 0), random(0, 0, 4);
    EXPECT_EQ("2 -3 4", Text("SetEmitterVectors", {Wrap(emitter), &world, &local, &random}));
    EXPECT_EQ(world, emitter->m_WorldVelocity);
    EXPECT_EQ(local, emitter->m_LocalVelocity);
    EXPECT_EQ(random, emitter->m_RndVelocity);
}

TEST_F(LegacyParticleBindingTest, ParticlesCrossInDegreesAndFloatColoursAndNullRemovesThemAll) {
    int three = 3;
    EXPECT_EQ(3, Result<int>("SetParticles", {Wrap(emitter), &three}));
    // Angles are stored natively in radians and colours in bytes. The text below shows 9000 and
    // 4500, which are 90 and 45 degrees times 100, matching pi/2 and pi/4 here, so reading
    // converts back to degrees.
    const Particle& first = emitter->GetParticleArray()[0];
    EXPECT_NEAR(kPi / 2, first.rotation, 1e-5f);
    EXPECT_NEAR(kPi / 4, first.angularVelocity, 1e-5f);
    EXPECT_EQ(ColorRGBAByte(255, 128, 0, 255), first.color);
    EXPECT_EQ("0 50 9000 4500 200 300 100 50 0;100 50 9000 4500 200 300 100 50 0;200 50 9000 4500 200 300 100 50 0;",
              Text("Particles", {Wrap(emitter)}));

    // A length of -1 makes the script pass a null array. For particles that means an empty set,
    // while the colour animation and the UV tiles raise on it.
    int none = -1;
    EXPECT_EQ(0, Result<int>("SetParticles", {Wrap(emitter), &none}));
    EXPECT_EQ(0, emitter->GetParticleCount());
    EXPECT_EQ("", Text("Particles", {Wrap(emitter)}));
}

// The burst starts from where the emitter is now; nothing else changes.
TEST_F(LegacyParticleBindingTest, EmittingNoParticlesOnlyMovesTheEmissionPositionsToTheEmitter) {
    // Moving the transform is the setup: the emission positions have to pick up the new place when
    // Emit is called, even with a count of zero. Current and previous positions end up equal, so
    // no path is left between the old place and the new one.
    TransformOf(*particles).SetPosition(Vector3f(3, 4, 5));
    int zero = 0;
    Call("Emit", {Wrap(emitter), &zero});
    ExpectNear(Vector3f(3, 4, 5), emitter->GetEmitterPosition(), "world space");
    ExpectNear(Vector3f(3, 4, 5), emitter->GetPreviousEmitterPosition(), "world space, previous");
    EXPECT_EQ(0, emitter->GetParticleCount());
    EXPECT_EQ(0.0f, emitter->GetEmissionAccumulator());

    // In local space the emission position is the origin, although the transform still stands at
    // (3, 4, 5).
    emitter->m_UseWorldSpace = false;
    Call("Emit", {Wrap(emitter), &zero});
    ExpectNear(Vector3f(0, 0, 0), emitter->GetEmitterPosition(), "local space");
    ExpectNear(Vector3f(0, 0, 0), emitter->GetPreviousEmitterPosition(), "local space, previous");

    emitter->m_UseWorldSpace = true;
    int two = 2;
    Call("Emit", {Wrap(emitter), &two});
    ASSERT_EQ(2, emitter->GetParticleCount());
    // The second particle is checked as well as the count, because the whole burst should start at
    // the emitter and not be spread along a path.
    ExpectNear(Vector3f(3, 4, 5), emitter->GetParticleArray()[1].position, "burst");
}

TEST_F(LegacyParticleBindingTest, EmittingOneParticleConvertsItsAnglesAndClampsItsColour) {
    ASSERT_FALSE(Call("EmitOne", {Wrap(emitter)}).raised);
    ASSERT_EQ(1, emitter->GetParticleCount());
    const Particle& particle = emitter->GetParticleArray()[0];
    EXPECT_EQ(Vector3f(1, 2, 3), particle.position);
    EXPECT_EQ(Vector3f(0, 1, 0), particle.velocity);
    EXPECT_EQ(0.5f, particle.size);
    EXPECT_EQ(4.0f, particle.energy);
    // The native angles are radians: pi is 180 degrees and pi/2 is 90.
    EXPECT_NEAR(kPi, particle.rotation, 1e-5f);
    EXPECT_NEAR(kPi / 2, particle.angularVelocity, 1e-5f);
    EXPECT_EQ(ColorRGBAByte(255, 128, 0, 255), particle.color);
}

TEST_F(LegacyParticleBindingTest, SimulatingStepsAnActiveEnabledEmitterOnly) {
    // SetUp turned emission off, so it has to be raised here; otherwise the disabled case below
    // would pass without proving anything. The exact count is left open.
    emitter->m_MinEmission = emitter->m_MaxEmission = 10.0f;
    float second = 1.0f;
    Call("Simulate", {Wrap(emitter), &second});
    EXPECT_GT(emitter->GetParticleCount(), 0);

    // Cleared first, so that a count of zero after the next Simulate means that the disabled
    // emitter added nothing.
    Call("ClearParticles", {Wrap(emitter)});
    EXPECT_EQ(0, emitter->GetParticleCount());
    MonoBoolean off = 0;
    EXPECT_FALSE(Result<MonoBoolean>("SetEmitterEnabled", {Wrap(emitter), &off}));
    Call("Simulate", {Wrap(emitter), &second});
    EXPECT_EQ(0, emitter->GetParticleCount());
}

// The array is checked before the animator, so a missing animator reports a bad array.
TEST_F(LegacyParticleBindingTest, TheColourAnimationTakesExactlyFiveColours) {
    // Kept to show that a refused array leaves the animator's colours as they were.
    const std::string defaults = Text("ColorAnimation", {Wrap(animator)});
    MonoObject* gone = Destroyed<ParticleAnimator>();
    struct Case {
        int length;
        bool destroyedSelf;
        std::string raised;
    };
    // Four colours with a destroyed animator still report the bad length, and five colours get as
    // far as the check of the animator itself. The accepted case must stay last, because the
    // earlier ones compare against the defaults and the final check reads the colours it stores.
    const Case cases[] = {
        {-1, false, kParticleNullArgument}, {4, false, kNotFiveColors}, {6, false, kNotFiveColors},
        {4, true, kNotFiveColors},  {5, true, kNullSelf},       {5, false, "none"},
    };
    for (const Case& c : cases) {
        int length = c.length;
        ManagedOutcome outcome = Call("SetColorAnimation", {c.destroyedSelf ? gone : Wrap(animator), &length});
        EXPECT_EQ(c.raised, outcome.Exception()) << c.length << " " << c.destroyedSelf;
        if (outcome.raised) {
            EXPECT_EQ(defaults, Text("ColorAnimation", {Wrap(animator)})) << c.length;
        }
    }
    EXPECT_EQ("0/100 25/75 50/50 75/25 100/0 ", Text("ColorAnimation", {Wrap(animator)}));
}

TEST_F(LegacyParticleBindingTest, AutodestructIsStoredAsOneOrZero) {
    // An animator that has seen particles holds its own third state; a script re-arms it.
    animator->SetAutodestruct(true);
    // Update needs a live particle to move the state from 1 to 2, so one is set before the
    // animator runs.
    int one = 1;
    Call("SetParticles", {Wrap(emitter), &one});
    animator->Update(*emitter, 0.01f);
    ASSERT_EQ(2, animator->GetAutodestructState());
    MonoBoolean on = 1, off = 0;
    // Setting true writes 1 over the 2, so the state does not stay at the value the animator
    // reached by itself.
    EXPECT_TRUE(Result<MonoBoolean>("SetAnimatorAutodestruct", {Wrap(animator), &on}));
    EXPECT_EQ(1, animator->GetAutodestructState());
    EXPECT_FALSE(Result<MonoBoolean>("SetAnimatorAutodestruct", {Wrap(animator), &off}));
    EXPECT_EQ(0, animator->GetAutodestructState());

    EXPECT_TRUE(Result<MonoBoolean>("SetTrailAutodestruct", {Wrap(trail), &on}));
    EXPECT_EQ(1, trail->GetAutodestructState());
    EXPECT_FALSE(Result<MonoBoolean>("SetTrailAutodestruct", {Wrap(trail), &off}));
    EXPECT_EQ(0, trail->GetAutodestructState());
}

TEST_F(LegacyParticleBindingTest, TheAnimatorsAndTrailsPlainFieldsAreWrittenAsTheyAre) {
    Vector3f force(0, -9, 0);
    float damping = 3.0f;
    // The first number is the force's y. The script also turns colour animation off, which is why
    // the native flag is false below.
    EXPECT_EQ("-9 3 False", Text("SetAnimatorFields", {Wrap(animator), &force, &damping}));
    EXPECT_EQ(force, animator->m_Force);
    EXPECT_EQ(3.0f, animator->m_Damping);
    EXPECT_FALSE(animator->m_DoesAnimateColor);

    // A negative time is stored unchanged and appears in the text as -100, that is -1 times 100.
    float time = -1.0f, start = 0.25f, end = 2.0f;
    EXPECT_EQ("-100 25 200", Text("SetTrailWidths", {Wrap(trail), &time, &start, &end}));
    EXPECT_EQ(-1.0f, trail->GetTime());
}

TEST_F(LegacyParticleBindingTest, TileCountsAreAtLeastOneAndCyclesNotNegative) {
    struct Case {
        int x, y;
        float cycles;
        const char* read;
    };
    // The text gives the x tiles, y tiles, cycles times 100 and the tile count. In the last case
    // -3 becomes 1, so the count is 1 * 3 = 3, and 2 by 2 gives 4. The first case has a single
    // tile and no cycles, and its count reads 0.
    const Case cases[] = {
        {0, 1, -1.0f, "1 1 0 0"},
        {2, 2, 1.5f, "2 2 150 4"},
        {-3, 3, 2.0f, "1 3 200 3"},
    };
    for (const Case& c : cases) {
        int x = c.x, y = c.y;
        float cycles = c.cycles;
        EXPECT_EQ(c.read, Text("SetUVAnimation", {Wrap(renderer), &x, &y, &cycles})) << c.x << " " << c.y;
    }
    // The native fields hold the values of the last case after clamping, not those that were
    // passed in.
    EXPECT_EQ(1, renderer->m_UVAnimation.xTile);
    EXPECT_EQ(3, renderer->m_UVAnimation.yTile);
    EXPECT_EQ(2.0f, renderer->m_UVAnimation.cycles);
}

TEST_F(LegacyParticleBindingTest, UVTilesAreReplacedByACopyAndANullArrayIsRefusedFirst) {
    int five = 5, none = -1;
    EXPECT_EQ(5, Result<int>("SetUVTiles", {Wrap(renderer), &five}));
    EXPECT_EQ(5, renderer->GetTileCount());
    // The refused null array leaves the five tiles from before in place.
    EXPECT_EQ(kParticleNullArgument, Call("SetUVTiles", {Wrap(renderer), &none}).Exception());
    // Both the renderer and the array are missing here, and the array's message comes out, so the
    // array is checked first.
    EXPECT_EQ(kParticleNullArgument, Call("SetUVTiles", {Destroyed<ParticleRenderer>(), &none}).Exception());
    EXPECT_EQ(5, renderer->GetTileCount());
}

TEST_F(LegacyParticleBindingTest, LineColoursAreClampedToBytesAndWidthsStored) {
    // Channels are clamped to the range 0 to 1 and then scaled to bytes with rounding: 1.5 gives
    // 255, -1 gives 0, 0.5 gives 127.5 and so 128, and 0.25 gives 63.75 and so 64.
    ColorRGBAFloat start(1.5f, -1.0f, 0.5f, 1.0f), end(0.0f, 0.25f, 2.0f, 0.5f);
    ASSERT_FALSE(Call("SetLineColors", {Wrap(line), &start, &end}).raised);
    EXPECT_EQ(ColorRGBAByte(255, 0, 128, 255), line->GetParameters().m_StartColor);
    EXPECT_EQ(ColorRGBAByte(0, 64, 255, 128), line->GetParameters().m_EndColor);

    float from = 2.0f, to = 3.0f;
    Call("SetLineWidth", {Wrap(line), &from, &to});
    EXPECT_EQ(2.0f, line->GetParameters().startWidth);
    EXPECT_EQ(3.0f, line->GetParameters().endWidth);

    MonoBoolean local = 0;
    EXPECT_FALSE(Result<MonoBoolean>("SetLineWorldSpace", {Wrap(line), &local}));
    EXPECT_FALSE(line->GetUseWorldSpace());
}

TEST_F(LegacyParticleBindingTest, APositionOutsideTheLineIsReportedAndChangesNothing) {
    // With two vertices the valid indices are 0 and 1, so 2 is the first one outside.
    int two = 2, outside = 2, inside = 1;
    Vector3f point(7, 8, 9);
    // The count is set natively first, so that there is a second vertex whose position can be
    // remembered. The script then sets the same count again.
    line->SetVertexCount(2);
    const Vector3f before = line->GetPosition(1);
    // The recorder has to exist before the call, since the bad index is reported as a message and
    // not raised as an exception.
    ReportRecorder reports;
    ASSERT_FALSE(Call("SetLinePoints", {Wrap(line), &two, &outside, &point}).raised);
    EXPECT_EQ(std::vector<std::string>({"LineRenderer.SetPosition index out of bounds!"}), reports.messages());
    ASSERT_EQ(2, line->GetVertexCount());
    EXPECT_EQ(before, line->GetPosition(1));
    Call("SetLinePoints", {Wrap(line), &two, &inside, &point});
    EXPECT_EQ(point, line->GetPosition(1));
}

TEST_F(LegacyParticleBindingTest, EveryClassRaisesAnEmptyNullReferenceWithoutItsComponent) {
    float value = 1.0f;
    int count = 1;
    MonoBoolean on = 1;
    struct Case {
        const char* method;
        std::vector<void*> arguments;
    };
    // The other arguments are valid, so the missing component is the only reason to raise.
    // SetUVTiles gets a length of 1 because a null array would be refused first, with the other
    // message.
    const Case cases[] = {
        {"SetEmitterValue", {Destroyed<EllipsoidParticleEmitter>(), NewManagedString("minSize"), &value}},
        {"Particles", {Destroyed<EllipsoidParticleEmitter>()}},
        {"SetAnimatorAutodestruct", {Destroyed<ParticleAnimator>(), &on}},
        {"SetTrailAutodestruct", {Destroyed<TrailRenderer>(), &on}},
        {"SetUVTiles", {Destroyed<ParticleRenderer>(), &count}},
        {"SetLineWidth", {Destroyed<LineRenderer>(), &value, &value}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kNullSelf, Call(c.method, c.arguments).Exception()) << c.method;
    }
}

}  // namespace
