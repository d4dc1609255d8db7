/*
 * Checks the search for static methods that carry a given attribute, and the calling of those
 * found. A method qualifies when it is static and its parameters match a signature method, or when
 * it has no parameters if no signature is given; the others are reported. The called methods
 * append their names to one static string, which shows both which ran and in what order.
 */
#include "Runtime/Mono/MonoAttributeHelpers.h"

#include "Runtime/Mono/Tests/MonoTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class MonoAttributeHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(MonoManager::kReloadSucceeded, loaded.Load());
        // The record is reset for each test, so the string compared later holds only what that
        // test's calls appended.
        MonoString* empty = NewManagedString("");
        mono_field_static_set_value(mono_class_vtable(mono_domain_get(), GameClass("AttributedMethods")),
                                    mono_class_get_field_from_name(GameClass("AttributedMethods"), "calls"), empty);
    }
    LoadedMonoManager loaded;
};

}  // namespace

TEST_F(MonoAttributeHelpersTest, CallsTheParameterlessStaticMethodsInOrderPastAnException) {
    ReportRecorder reports;
    ::testing::internal::CaptureStdout();
    CallAttributedStaticMethods(GameClass("RunAtLoad"), nullptr, nullptr);
    std::string printed = ::testing::internal::GetCapturedStdout();
    // The method that throws records itself first, and Last still follows it: one exception does
    // not end the run.
    EXPECT_EQ("First;Throws;Last;", StaticStringField(GameClass("AttributedMethods"), "calls"));
    std::vector<std::string> messages = reports.messages();
    EXPECT_EQ(1, std::count(messages.begin(), messages.end(),
                            "OrvexException: An [RunAtLoad] attributed method is not static"));
    EXPECT_EQ(1, std::count(messages.begin(), messages.end(),
                            "OrvexException: An [RunAtLoad] attributed method parameter count do not match signature"));
    EXPECT_NE(std::string::npos, printed.find("InvalidOperationException: attributed"));
}

TEST_F(MonoAttributeHelpersTest, ASignatureMethodSelectsMethodsOfTheSameSignature) {
    std::vector<MonoMethod*> methods;
    ReportRecorder reports;
    // TakesInt serves only as a pattern for the parameters and is not itself called.
    FindAttributedStaticMethods(GameClass("RunAtLoad"), GameMethod("Calls", "TakesInt"), methods);
    ASSERT_EQ(1u, methods.size());
    EXPECT_STREQ("WithParameter", mono_method_get_name(methods[0]));
    // Emptied so that the first search's match cannot be taken for a result of the second.
    methods.clear();
    FindAttributedStaticMethods(GameClass("RunAtLoad"), GameMethod("Calls", "TakesDouble"), methods);
    EXPECT_TRUE(methods.empty());
    EXPECT_NE(reports.messages().end(),
              std::find(reports.messages().begin(), reports.messages().end(),
                        "OrvexException: An [RunAtLoad] attributed method parameters do not match signature"));
}
