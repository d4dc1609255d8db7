/*
 * Replaces a set of entries in the engine's GL table with wrappers that append the call as text to
 * one list and then forward it unchanged to the real GL. Installing empties the list, and calls(),
 * count() and clear() work on that same list, which is shared by the whole file rather than kept
 * per object.
 */
#include "GLCallLog.h"

#include <cstdio>

namespace VorlaneTest {

namespace {

std::vector<std::string> gCalls;

std::string hex(unsigned int value) {
    // Sixteen characters hold "0x", eight digits and the terminator of a 32-bit value.
    char text[16];
    std::snprintf(text, sizeof(text), "0x%x", value);
    return text;
}

// Joins the arguments with commas: BlendFunc with 0x302 and 0x303 becomes "BlendFunc(0x302,
// 0x303)".
void record(const std::string& name, std::initializer_list<unsigned int> arguments) {
    std::string call = name + "(";
    bool first = true;
    for (unsigned int argument : arguments) {
        call += (first ? "" : ", ") + hex(argument);
        first = false;
    }
    gCalls.push_back(call + ")");
}

// The wrappers forward through this table, because a call through gl() would land in the wrapper
// again and recurse.
const Vorlane::GLFunctions& real() { return Vorlane::GLFunctions::real(); }

void enable(GLenum cap) { record("Enable", {cap}); real().Enable(cap); }
void disable(GLenum cap) { record("Disable", {cap}); real().Disable(cap); }
void blendFunc(GLenum src, GLenum dst) { record("BlendFunc", {src, dst}); real().BlendFunc(src, dst); }
void activeTexture(GLenum unit) { record("ActiveTexture", {unit}); real().ActiveTexture(unit); }
void clientActiveTexture(GLenum unit) { record("ClientActiveTexture", {unit}); real().ClientActiveTexture(unit); }
void bindTexture(GLenum target, GLuint name) { record("BindTexture", {target, name}); real().BindTexture(target, name); }
void texEnvi(GLenum target, GLenum name, GLint value) {
    // Braces refuse a narrowing GLint, hence the cast; -1 is logged as 0xffffffff.
    record("TexEnvi", {target, name, static_cast<unsigned int>(value)});
    real().TexEnvi(target, name, value);
}
void enableClientState(GLenum array) { record("EnableClientState", {array}); real().EnableClientState(array); }
void disableClientState(GLenum array) { record("DisableClientState", {array}); real().DisableClientState(array); }
void viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    record("Viewport", {static_cast<unsigned int>(x), static_cast<unsigned int>(y), static_cast<unsigned int>(w),
                        static_cast<unsigned int>(h)});
    real().Viewport(x, y, w, h);
}
void bindFramebuffer(GLenum target, GLuint name) {
    record("BindFramebufferOES", {target, name});
    real().BindFramebufferOES(target, name);
}
void color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    // Channels are scaled to 255 and cut, not rounded: 0.5 is logged as 0x7f. GL still gets the
    // exact floats.
    record("Color4f", {static_cast<unsigned int>(r * 255), static_cast<unsigned int>(g * 255),
                       static_cast<unsigned int>(b * 255), static_cast<unsigned int>(a * 255)});
    real().Color4f(r, g, b, a);
}
void bindBuffer(GLenum target, GLuint name) { record("BindBuffer", {target, name}); real().BindBuffer(target, name); }
void logDrawArrays(GLenum mode, GLint first, GLsizei count) {
    record("DrawArrays", {mode, static_cast<unsigned int>(first), static_cast<unsigned int>(count)});
    real().DrawArrays(mode, first, count);
}

}  // namespace

GLCallLog::GLCallLog() {
    gCalls.clear();
    Vorlane::GLFunctions& table = Vorlane::gl();
    table.Enable = enable;
    table.Disable = disable;
    table.BlendFunc = blendFunc;
    table.ActiveTexture = activeTexture;
    table.ClientActiveTexture = clientActiveTexture;
    table.BindTexture = bindTexture;
    table.TexEnvi = texEnvi;
    table.EnableClientState = enableClientState;
    table.DisableClientState = disableClientState;
    table.Viewport = viewport;
    table.BindFramebufferOES = bindFramebuffer;
    table.Color4f = color4f;
    table.BindBuffer = bindBuffer;
    table.DrawArrays = logDrawArrays;
}

// Puts the whole table back, so a replacement made by anyone else is undone too.
GLCallLog::~GLCallLog() { Vorlane::gl() = Vorlane::GLFunctions::real(); }

const std::vector<std::string>& GLCallLog::calls() const { return gCalls; }

size_t GLCallLog::count(const std::string& prefix) const {
    size_t matches = 0;
    for (const std::string& call : gCalls) {
        // The bracket matters in a prefix: "Enable(" leaves out "EnableClientState(...)", while
        // "Enable" would count both. A call shorter than the prefix doesn't match.
        if (call.compare(0, prefix.size(), prefix) == 0) {
            ++matches;
        }
    }
    return matches;
}

void GLCallLog::clear() { gCalls.clear(); }

}  // namespace VorlaneTest
