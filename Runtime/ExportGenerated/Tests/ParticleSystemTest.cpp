#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"

namespace {

class ParticleBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        GameObject* gameObject = Make("particles");
        system = static_cast<ParticleSystem*>(
            ProduceAndAttachComponent(*gameObject, ParticleSystem::GetClassIDStatic(), nullptr, nullptr));
        system->emission.settings.rate.SetScalar(0.0f);
    }
    ManagedOutcome Call(const char* method, std::vector<void*> arguments) {
        return InvokeManaged(GameMethod("ParticleScripts", method), nullptr, arguments.data());
    }
    std::string Text(const char* method, std::vector<void*> arguments) {
        ManagedOutcome outcome = Call(method, arguments);
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return ManagedText(outcome.result);
    }
    int Number(const char* method, std::vector<void*> arguments) {
        ManagedOutcome outcome = Call(method, arguments);
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return outcome.result != nullptr ? *static_cast<int*>(mono_object_unbox(outcome.result)) : -1;
    }
    MonoObject* Wrapper() { return GetScriptingObject(system); }

    ParticleSystem* system = nullptr;
};

}  // namespace

TEST_F(ParticleBindingTest, GetParticlesCopiesNoMoreThanTheArrayHolds) {
    int length = 25;
    int whole = -1;
    ASSERT_EQ(25, Number("Set", {Wrapper(), &length, &whole}));
    struct Case {
        int arrayLength;
        const char* expected;
    } cases[] = {{10, "10 1 10"}, {40, "25 1 25"}, {0, "0"}, {-1, "0"}};
    for (const Case& c : cases) {
        int arrayLength = c.arrayLength;
        EXPECT_EQ(c.expected, Text("Get", {Wrapper(), &arrayLength})) << c.arrayLength;
    }
}

TEST_F(ParticleBindingTest, SetParticlesTakesTheWholeArrayForASizeOutsideIt) {
    struct Case {
        int size;
        int expected;
    } cases[] = {{-1, 10}, {100, 10}, {4, 4}, {0, 0}};
    for (const Case& c : cases) {
        int length = 10;
        int size = c.size;
        EXPECT_EQ(c.expected, Number("Set", {Wrapper(), &length, &size})) << c.size;
    }
}

TEST_F(ParticleBindingTest, PropertiesReachTheSystem) {
    EXPECT_EQ("7.000000 3.000000 False 0.500000 1.000000 0.000000 True", Text("Properties", {Wrapper()}));
    EXPECT_FLOAT_EQ(7.0f, system->initial.startSpeed.scalar);
    EXPECT_FLOAT_EQ(3.0f, system->emission.settings.rate.scalar);
    EXPECT_FALSE(system->GetConfig().looping);
}

TEST_F(ParticleBindingTest, LengthScaleTakesEffectWithoutAnyOtherCall) {
    ParticleSystemRenderer* renderer = system->EnsureRenderer();
    ASSERT_NE(nullptr, renderer);
    float value = 4.5f;
    ManagedOutcome outcome = Call("LengthScale", {GetScriptingObject(renderer), &value});
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    EXPECT_FLOAT_EQ(4.5f, renderer->m_LengthScale);
}

TEST_F(ParticleBindingTest, ADestroyedSystemRaisesWithoutMessage) {
    MonoObject* wrapper = Wrapper();
    DestroyObjectWithChecks(system);
    int length = 10;
    EXPECT_EQ("System.NullReferenceException: ", Call("Get", {wrapper, &length}).Exception());
}
