/*
 * Puts logging functions into the function table the device calls through, so tests can see which
 * GL calls it makes. Apart from the three query wrappers, each wrapper turns its call into one
 * line of text, appends that to a log and passes the call on unchanged, so real drawing still
 * happens. The query wrappers are not logged; they answer with values a test has set and otherwise
 * ask the real table. Log, overrides and queued errors are file-wide, because plain GL function
 * pointers carry no object, so one driver at most may live at a time.
 */
#include "Runtime/GfxDevice/Tests/GLES2TestDriver.h"

#include <cstdint>
#include <cstdio>
#include <deque>

namespace {

// Outlives the driver object: the destructor leaves the log alone and the next constructor empties
// it.
std::vector<std::string> gCalls;
std::map<GLenum, std::string> gStrings;
std::map<GLenum, int> gIntegers;
std::deque<GLenum> gErrors;

// Signed arguments convert to unsigned on the way in, so -1 is written as 0xffffffff.
std::string Hex(unsigned int value) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%x", value);
    return text;
}

// %g keeps six significant digits and drops trailing zeros, so 1.0f becomes 1 and 0.5f becomes
// 0.5. Expected strings have to be written in that form.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// Builds the exact text that tests compare, such as Enable(0xbe2), with a comma and a space
// between arguments. A change of format here breaks every expected string.
void Record(const std::string& name, const std::vector<std::string>& arguments) {
    std::string call = name + "(";
    for (size_t i = 0; i < arguments.size(); ++i) {
        call += (i == 0 ? "" : ", ") + arguments[i];
    }
    gCalls.push_back(call + ")");
}

// The wrappers forward through this table and not through gles2(), where they are installed
// themselves; going through gles2() would make a wrapper call itself without end.
const GLES2Functions& Real() { return GLES2Functions::Real(); }

// The pointer handed out for an overridden name belongs to the string in the map. It holds until
// that name is overridden again or the overrides are cleared, so a caller that needs the text
// longer must copy it.
const GLubyte* GetString(GLenum name) {
    auto found = gStrings.find(name);
    if (found == gStrings.end()) {
        return Real().GetString(name);
    }
    return reinterpret_cast<const GLubyte*>(found->second.c_str());
}

void GetIntegerv(GLenum name, GLint* values) {
    auto found = gIntegers.find(name);
    if (found == gIntegers.end()) {
        Real().GetIntegerv(name, values);
        return;
    }
    // Writes one value. An override for a name with several values, such as a viewport, leaves the
    // rest of the caller's array untouched.
    values[0] = found->second;
}

// Queued errors go first and are removed as they are read, while real errors stay pending in GL.
// With two queued, the first two calls return them in order and the third reaches the real driver.
GLenum GetError() {
    if (gErrors.empty()) {
        return Real().GetError();
    }
    GLenum error = gErrors.front();
    gErrors.pop_front();
    return error;
}

// From here on the wrappers log before they forward, so the log keeps the call order and includes
// calls that GL rejects.
void Enable(GLenum cap) { Record("Enable", {Hex(cap)}); Real().Enable(cap); }
void Disable(GLenum cap) { Record("Disable", {Hex(cap)}); Real().Disable(cap); }
void DepthFunc(GLenum func) { Record("DepthFunc", {Hex(func)}); Real().DepthFunc(func); }
void DepthMask(GLboolean flag) { Record("DepthMask", {Hex(flag)}); Real().DepthMask(flag); }
void BlendFuncSeparate(GLenum a, GLenum b, GLenum c, GLenum d) {
    Record("BlendFuncSeparate", {Hex(a), Hex(b), Hex(c), Hex(d)});
    Real().BlendFuncSeparate(a, b, c, d);
}
void BlendEquationSeparate(GLenum a, GLenum b) {
    Record("BlendEquationSeparate", {Hex(a), Hex(b)});
    Real().BlendEquationSeparate(a, b);
}
void ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
    Record("ColorMask", {Hex(r), Hex(g), Hex(b), Hex(a)});
    Real().ColorMask(r, g, b, a);
}
void CullFace(GLenum mode) { Record("CullFace", {Hex(mode)}); Real().CullFace(mode); }
void FrontFace(GLenum mode) { Record("FrontFace", {Hex(mode)}); Real().FrontFace(mode); }
void PolygonOffset(GLfloat factor, GLfloat units) {
    Record("PolygonOffset", {Number(factor), Number(units)});
    Real().PolygonOffset(factor, units);
}
void StencilFuncSeparate(GLenum face, GLenum func, GLint ref, GLuint mask) {
    Record("StencilFuncSeparate", {Hex(face), Hex(func), Hex(ref), Hex(mask)});
    Real().StencilFuncSeparate(face, func, ref, mask);
}
void StencilOpSeparate(GLenum face, GLenum a, GLenum b, GLenum c) {
    Record("StencilOpSeparate", {Hex(face), Hex(a), Hex(b), Hex(c)});
    Real().StencilOpSeparate(face, a, b, c);
}
void StencilFunc(GLenum func, GLint ref, GLuint mask) {
    Record("StencilFunc", {Hex(func), Hex(ref), Hex(mask)});
    Real().StencilFunc(func, ref, mask);
}
void RecordStencilOp(GLenum a, GLenum b, GLenum c) {
    Record("StencilOp", {Hex(a), Hex(b), Hex(c)});
    Real().StencilOp(a, b, c);
}
void StencilMask(GLuint mask) { Record("StencilMask", {Hex(mask)}); Real().StencilMask(mask); }
void Viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    Record("Viewport", {Hex(x), Hex(y), Hex(w), Hex(h)});
    Real().Viewport(x, y, w, h);
}
void Scissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    Record("Scissor", {Hex(x), Hex(y), Hex(w), Hex(h)});
    Real().Scissor(x, y, w, h);
}
void ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    Record("ClearColor", {Number(r), Number(g), Number(b), Number(a)});
    Real().ClearColor(r, g, b, a);
}
void ClearDepthf(GLfloat depth) { Record("ClearDepthf", {Number(depth)}); Real().ClearDepthf(depth); }
void ClearStencil(GLint stencil) { Record("ClearStencil", {Hex(stencil)}); Real().ClearStencil(stencil); }
void Clear(GLbitfield mask) { Record("Clear", {Hex(mask)}); Real().Clear(mask); }
void ActiveTexture(GLenum unit) { Record("ActiveTexture", {Hex(unit)}); Real().ActiveTexture(unit); }
void BindTexture(GLenum target, GLuint texture) {
    Record("BindTexture", {Hex(target), Hex(texture)});
    Real().BindTexture(target, texture);
}
void TexParameteri(GLenum target, GLenum name, GLint value) {
    Record("TexParameteri", {Hex(target), Hex(name), Hex(value)});
    Real().TexParameteri(target, name, value);
}
// Only the first name is logged, and it is read whatever the count, so textures must point to at
// least one name.
void DeleteTextures(GLsizei count, const GLuint* textures) {
    Record("DeleteTextures", {Hex(count), Hex(textures[0])});
    Real().DeleteTextures(count, textures);
}
void UseProgram(GLuint program) { Record("UseProgram", {Hex(program)}); Real().UseProgram(program); }
void BindBuffer(GLenum target, GLuint buffer) {
    Record("BindBuffer", {Hex(target), Hex(buffer)});
    Real().BindBuffer(target, buffer);
}
// Sizes are logged in decimal and enums in hex, so 2432 bytes reads as 2432 in an expectation. The
// data pointer is left out of the text.
void BufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    Record("BufferData", {Hex(target), std::to_string(size), Hex(usage)});
    Real().BufferData(target, size, data, usage);
}
void BufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    Record("BufferSubData", {Hex(target), std::to_string(offset), std::to_string(size)});
    Real().BufferSubData(target, offset, size, data);
}
void DeleteBuffers(GLsizei count, const GLuint* buffers) {
    Record("DeleteBuffers", {std::to_string(count)});
    Real().DeleteBuffers(count, buffers);
}
void EnableVertexAttribArray(GLuint index) {
    Record("EnableVertexAttribArray", {std::to_string(index)});
    Real().EnableVertexAttribArray(index);
}
// Offsets into a bound buffer are small; client pointers are not written down.
void VertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                         const void* pointer) {
    // With a buffer bound, GL takes pointer as a byte offset, so 44 is logged as 44 and null as 0.
    // From 65536 up the value is treated as an address, which would differ between runs, and is
    // logged as client.
    const uintptr_t offset = reinterpret_cast<uintptr_t>(pointer);
    Record("VertexAttribPointer", {std::to_string(index), std::to_string(size), Hex(type), Hex(normalized),
                                   std::to_string(stride), offset < 65536 ? std::to_string(offset) : "client"});
    Real().VertexAttribPointer(index, size, type, normalized, stride, pointer);
}
void DrawArrays(GLenum mode, GLint first, GLsizei count) {
    Record("DrawArrays", {Hex(mode), std::to_string(first), std::to_string(count)});
    Real().DrawArrays(mode, first, count);
}
void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    Record("DrawElements", {Hex(mode), std::to_string(count), Hex(type)});
    Real().DrawElements(mode, count, type, indices);
}
// size is the number of floats in one matrix, 16 or 9. Only the first matrix is logged even when
// count is larger, while the forwarded call still sends them all.
void RecordMatrix(const char* name, GLint location, int size, const GLfloat* value) {
    std::vector<std::string> arguments = {std::to_string(location)};
    for (int i = 0; i < size; ++i) arguments.push_back(Number(value[i]));
    Record(name, arguments);
}
void UniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
    RecordMatrix("UniformMatrix4fv", location, 16, value);
    Real().UniformMatrix4fv(location, count, transpose, value);
}
void UniformMatrix3fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
    RecordMatrix("UniformMatrix3fv", location, 9, value);
    Real().UniformMatrix3fv(location, count, transpose, value);
}
void TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                GLenum format, GLenum type, const void* pixels) {
    Record("TexImage2D", {Hex(target), Hex(level), Hex(internalFormat), Hex(width), Hex(height), Hex(border),
                          Hex(format), Hex(type)});
    Real().TexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}
void CompressedTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLsizei width, GLsizei height,
                          GLint border, GLsizei imageSize, const void* data) {
    Record("CompressedTexImage2D", {Hex(target), Hex(level), Hex(internalFormat), Hex(width), Hex(height),
                                    Hex(border), Hex(imageSize)});
    Real().CompressedTexImage2D(target, level, internalFormat, width, height, border, imageSize, data);
}
void TexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                   GLenum type, const void* pixels) {
    Record("TexSubImage2D", {Hex(target), Hex(level), Hex(x), Hex(y), Hex(width), Hex(height), Hex(format),
                             Hex(type)});
    Real().TexSubImage2D(target, level, x, y, width, height, format, type, pixels);
}
void PixelStorei(GLenum name, GLint value) { Record("PixelStorei", {Hex(name), Hex(value)}); Real().PixelStorei(name, value); }

}  // namespace

// Clears what an earlier driver left, then replaces entries in the live table. Entries not
// assigned here keep their current function and go unlogged, so a new wrapper needs a line here as
// well as its definition.
GLES2TestDriver::GLES2TestDriver() {
    gCalls.clear();
    gStrings.clear();
    gIntegers.clear();
    gErrors.clear();
    GLES2Functions& table = gles2();
    table.GetString = GetString;
    table.GetIntegerv = GetIntegerv;
    table.GetError = GetError;
    table.Enable = Enable;
    table.Disable = Disable;
    table.DepthFunc = DepthFunc;
    table.DepthMask = DepthMask;
    table.BlendFuncSeparate = BlendFuncSeparate;
    table.BlendEquationSeparate = BlendEquationSeparate;
    table.ColorMask = ColorMask;
    table.CullFace = CullFace;
    table.FrontFace = FrontFace;
    table.PolygonOffset = PolygonOffset;
    table.StencilFuncSeparate = StencilFuncSeparate;
    table.StencilOpSeparate = StencilOpSeparate;
    table.StencilFunc = StencilFunc;
    table.StencilOp = RecordStencilOp;
    table.StencilMask = StencilMask;
    table.Viewport = Viewport;
    table.Scissor = Scissor;
    table.ClearColor = ClearColor;
    table.ClearDepthf = ClearDepthf;
    table.ClearStencil = ClearStencil;
    table.Clear = Clear;
    table.ActiveTexture = ActiveTexture;
    table.BindTexture = BindTexture;
    table.TexParameteri = TexParameteri;
    table.DeleteTextures = DeleteTextures;
    table.UseProgram = UseProgram;
    table.BindBuffer = BindBuffer;
    table.BufferData = BufferData;
    table.BufferSubData = BufferSubData;
    table.DeleteBuffers = DeleteBuffers;
    table.EnableVertexAttribArray = EnableVertexAttribArray;
    table.VertexAttribPointer = VertexAttribPointer;
    table.DrawArrays = DrawArrays;
    table.DrawElements = DrawElements;
    table.UniformMatrix4fv = UniformMatrix4fv;
    table.UniformMatrix3fv = UniformMatrix3fv;
    table.TexImage2D = TexImage2D;
    table.CompressedTexImage2D = CompressedTexImage2D;
    table.TexSubImage2D = TexSubImage2D;
    table.PixelStorei = PixelStorei;
}

// Puts the whole real table back at once, which also drops any other replacement made in it
// meanwhile.
GLES2TestDriver::~GLES2TestDriver() {
    gles2() = GLES2Functions::Real();
    gStrings.clear();
    gIntegers.clear();
    gErrors.clear();
}

const std::vector<std::string>& GLES2TestDriver::calls() const { return gCalls; }

// A call shorter than the prefix does not match, and an empty prefix returns the whole log.
// "BufferData(" does not pick up BufferSubData, while "Draw" finds both DrawArrays and
// DrawElements.
std::vector<std::string> GLES2TestDriver::callsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : gCalls) {
        if (call.compare(0, prefix.size(), prefix) == 0) {
            found.push_back(call);
        }
    }
    return found;
}

void GLES2TestDriver::clear() { gCalls.clear(); }

void GLES2TestDriver::overrideString(GLenum name, const std::string& text) { gStrings[name] = text; }

void GLES2TestDriver::overrideInteger(GLenum name, int value) { gIntegers[name] = value; }

// Replaces whatever is still queued instead of adding to it.
void GLES2TestDriver::queueErrors(const std::vector<GLenum>& errors) { gErrors.assign(errors.begin(), errors.end()); }

// Falls to zero once GetError has been called as often as errors were queued.
size_t GLES2TestDriver::queuedErrors() const { return gErrors.size(); }
