/*
 * Checks how the tag at the start of a program text and the renderer number of the device decide
 * whether a program is made, silently skipped or reported. A fake GLSL program is plugged in
 * through the global factory hook, so no GL context is needed and the text passed on can be
 * inspected. Creation takes its renderer from the device it is called on, while the usability
 * check reads it from the global current device, which therefore has to be set first.
 */
#include "Runtime/GfxDevice/GpuProgramFactory.h"

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "TestSupport/CapturedOutput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps its own copy of the text it was given, so a test can see exactly what was left after the
// tag was removed.
class FakeGlslProgram : public GpuProgram {
public:
    // The kind has to be set here, as the base class starts out as unknown.
    explicit FakeGlslProgram(const std::string& text) : text(text) { m_Kind = kKindGLSL; }
    void ApplyGpuProgram(const Lumeloom::PropertySheet&) override {}
    std::string text;
};

GpuProgram* MakeFakeGlslProgram(Lumeloom::SubProgram*, const char* text) { return new FakeGlslProgram(text); }

// A null device that differs only in its renderer number, which is what the factory decides by.
class RendererDevice : public NullGfxDevice {
public:
    explicit RendererDevice(int renderer) { m_Renderer = renderer; }
};

// The factory hook and the current device are global, so both are cleared after each test and
// nothing carries over into the next.
class GpuProgramFactoryTest : public ::testing::Test {
protected:
    void SetUp() override { SetGlslGpuProgramFactory(MakeFakeGlslProgram); }
    void TearDown() override {
        SetGlslGpuProgramFactory(nullptr);
        SetGfxDevice(nullptr);
    }
};

// Reduces the list to its texts for comparison, and checks on the way that each entry is a plain
// error without a line number.
std::vector<std::string> Messages(const ShaderErrorList& errors) {
    std::vector<std::string> messages;
    for (const ShaderError& error : errors.GetErrors()) {
        EXPECT_EQ(-1, error.line);
        EXPECT_FALSE(error.warning);
        EXPECT_FALSE(error.runtimeError);
        messages.push_back(error.message);
    }
    return messages;
}

}  // namespace

TEST_F(GpuProgramFactoryTest, KindTagDecidesWhatIsCreatedAndWhatIsReported) {
    struct Case {
        const char* text;
        int renderer;
        const char* glslText;  // null: no program
        const char* error;     // null: nothing in the error list
        const char* console;
    };
    // The same GLES text gives a program on renderers 8 and 10 and nothing, without a word, on 0.
    // Only the tag is cut off, so a newline after it stays. An unknown text is quoted by its first
    // ten characters, "garbage te", and a shorter one whole.
    const Case cases[] = {
        {"!!GLESxyz", 8, "xyz", nullptr, ""},
        {"!!GLES\nvoid main() {}", 10, "\nvoid main() {}", nullptr, ""},
        {"!!GLESxyz", 0, nullptr, nullptr, ""},
        {"!!GLSL void main() {}", 8, nullptr, nullptr, ""},
        {"!!ARBvp1.0 MOV", 8, nullptr, nullptr, ""},
        {"3.0-!!ARBfp1.0", 8, nullptr, nullptr, ""},
        {"vs_2_0 dcl_position", 8, nullptr, nullptr, ""},
        {"agal_ps", 8, nullptr, nullptr, ""},
        {"!!ATIfs1.0 StartConstants;", 8, nullptr, nullptr, "ATI fragment programs are no longer supported\n"},
        {"!!errorFoo", 8, nullptr, nullptr, "Shader had programs with errors, disabling subshader\n"},
        {"garbage text here", 8, nullptr, "Unrecognized program string: garbage te ...", ""},
        {"!!GL", 8, nullptr, "Unrecognized program string: !!GL ...", ""},
        {"", 8, nullptr, "Empty program string", ""},
    };
    for (const Case& c : cases) {
        RendererDevice device(c.renderer);
        ShaderErrorList errors;
        TestSupport::CapturedOutput output;
        std::unique_ptr<GpuProgram> program(device.CreateGpuProgram(nullptr, c.text, errors));
        EXPECT_EQ(c.console, output.text()) << c.text;
        if (c.glslText == nullptr) {
            EXPECT_EQ(nullptr, program) << c.text;
        } else {
            // Stops before the cast below reads through a null program.
            ASSERT_NE(nullptr, program) << c.text;
            EXPECT_EQ(GpuProgram::kKindGLSL, program->GetKind());
            EXPECT_EQ(c.glslText, static_cast<FakeGlslProgram*>(program.get())->text);
        }
        std::vector<std::string> expectedErrors;
        if (c.error != nullptr) {
            expectedErrors.push_back(c.error);
        }
        EXPECT_EQ(expectedErrors, Messages(errors)) << c.text;
    }
}

TEST_F(GpuProgramFactoryTest, UsableKindsFollowTheRenderer) {
    struct Case {
        const char* text;
        int renderer;
        bool usable;
    };
    // Text with no known tag counts as usable here, although creating a program from it reports an
    // error. Known kinds depend on the renderer: !!GLSL is turned down on 8 and accepted on 4.
    const Case cases[] = {
        {"!!GLES", 8, true},      {"!!GLES", 10, true},          {"!!GLES", 0, false},
        {"!!GLSL", 8, false},     {"!!ARBfp1.0", 8, false},      {"ps_3_0", 8, false},
        {"sce_fp_rsx", 8, false}, {"anything else", 8, true},    {"!!GLSL", 4, true},
        {"vs_dx11", 4, true},     {"!!ATIfs1.0", 8, false},
    };
    for (const Case& c : cases) {
        RendererDevice device(c.renderer);
        SetGfxDevice(&device);
        TestSupport::CapturedOutput output;
        EXPECT_EQ(c.usable, IsGpuProgramTextUsable(c.text)) << c.text << " " << c.renderer;
        // The device is a local of this loop, so the global pointer is cleared before it goes out
        // of scope.
        SetGfxDevice(nullptr);
    }
}

TEST_F(GpuProgramFactoryTest, NewProgramsAreSupportedWithUnknownKind) {
    FakeGlslProgram program("x");
    EXPECT_TRUE(program.IsSupported());
    // Implements only the apply call and leaves the kind as the base class set it.
    struct Bare : GpuProgram {
        void ApplyGpuProgram(const Lumeloom::PropertySheet&) override {}
    } bare;
    EXPECT_EQ(GpuProgram::kKindUnknown, bare.GetKind());
}
