/*
 * Sorts shader program texts by their leading tag, tells whether the current device can use one,
 * and builds the device program through a replaceable factory function. Both entry points share
 * the same classification, but the usability check asks the current device for its renderer while
 * creation takes the renderer from its caller. Only texts tagged for GLES reach the factory.
 */
#include "Runtime/GfxDevice/GpuProgramFactory.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstring>

namespace {

enum ProgramTextKind { kTextUnusable, kTextAtiFragment, kTextGles, kTextUnknown };

// Kinds compiled for other devices; never run here.
const char* const kForeignTags[] = {
    "!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL", "vs_1_1",  "vs_2_0",
    "vs_3_0",     "ps_2_0",         "ps_3_0",     "vs_dx11",        "ps_dx11", "vs_360", "ps_360",
    "sce_vp_rsx", "sce_fp_rsx",     "agal_vs",    "agal_ps",
};
const char kAtiFragmentTag[] = "!!ATIfs1.0";
const char kGlesTag[] = "!!GLES";

GlslGpuProgramFactory gGlslFactory = CreateGlslGpuProgramGLES20;

// A text shorter than the tag simply fails to match, since strncmp stops at its terminator.
bool StartsWith(const char* text, const char* tag) { return std::strncmp(text, tag, std::strlen(tag)) == 0; }

ProgramTextKind KindOfText(const char* text) {
    // The foreign "!!GLSL" and the accepted "!!GLES" differ at their fifth character, so neither
    // is taken for the other.
    for (const char* tag : kForeignTags) {
        if (StartsWith(text, tag)) {
            return kTextUnusable;
        }
    }
    if (StartsWith(text, kAtiFragmentTag)) {
        return kTextAtiFragment;
    }
    if (StartsWith(text, kGlesTag)) {
        return kTextGles;
    }
    return kTextUnknown;
}

bool IsGlesRenderer(int renderer) { return renderer == 8 || renderer == 10; }

int CurrentRenderer() {
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    // Without a device the result is 0, which is no GLES renderer, so GLES texts then count as
    // unusable.
    return device != nullptr ? device->GetRenderer() : 0;
}

}  // namespace

bool IsGpuProgramTextUsable(const char* text) {
    int renderer = CurrentRenderer();
    if (renderer == 4) {
        return true;
    }
    switch (KindOfText(text)) {
        case kTextUnusable:
            return false;
        case kTextAtiFragment:
            ConsolePrintf("ATI fragment programs are no longer supported\n");
            return false;
        case kTextGles:
            return IsGlesRenderer(renderer);
        case kTextUnknown:
            // An untagged or empty text passes as usable; CreateGpuProgramFromText is where it
            // gets reported and yields null.
            break;
    }
    return true;
}

GpuProgram* CreateGpuProgramFromText(int renderer, Lumeloom::SubProgram* subProgram, const std::string& text,
                                     ShaderErrorList& errors) {
    switch (KindOfText(text.c_str())) {
        case kTextUnusable:
            return nullptr;
        case kTextAtiFragment:
            ConsolePrintf("ATI fragment programs are no longer supported\n");
            return nullptr;
        case kTextGles:
            if (!IsGlesRenderer(renderer) || gGlslFactory == nullptr) {
                return nullptr;
            }
            // Skips the six tag characters. The pointer leads into the caller's string, so it is
            // valid only while that string lives unchanged.
            return gGlslFactory(subProgram, text.c_str() + std::strlen(kGlesTag));
        case kTextUnknown:
            break;
    }
    // The marker may stand anywhere in the text; this case goes to the console only and adds
    // nothing to the error list.
    if (text.find("!!error") != std::string::npos) {
        ConsolePrintf("Shader had programs with errors, disabling subshader\n");
    } else if (text.empty()) {
        errors.Add("Empty program string", -1, false, false);
    } else {
        // Quotes at most ten characters: "hello world" is reported as "hello worl ...".
        std::string start = text.substr(0, std::min<size_t>(text.size(), 10));
        errors.Add("Unrecognized program string: " + start + " ...", -1, false, false);
    }
    return nullptr;
}

void SetGlslGpuProgramFactory(GlslGpuProgramFactory factory) {
    gGlslFactory = factory != nullptr ? factory : CreateGlslGpuProgramGLES20;
}
