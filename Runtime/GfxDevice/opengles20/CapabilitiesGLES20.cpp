/*
 * Fills the GLES 2.0 device's capability record and answers small driver queries. InitGLES20 reads
 * the renderer strings first, because its later GPU name tests search them, then sets flags from
 * fixed values, extension lookups, integer limits and trial framebuffers. Extension lookups share
 * one cached copy of the driver's extension string until ResetExtensionCache drops it. Apart from
 * the fillrate table search and the cache reset, the public functions here talk to GL and so need
 * a current context.
 */
#include "Runtime/GfxDevice/opengles20/CapabilitiesGLES20.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles20/GLES2Functions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Kept apart from the string so that an empty extension list still counts as fetched, while a
// failed fetch does not.
bool gExtensionsFetched = false;
std::string gExtensions;

// Replaces a null answer with readable text, because building a std::string from a null pointer is
// undefined behaviour.
const char* GLStringOrUnknown(GLenum name) {
    const GLubyte* text = gles2().GetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "<unknown>";
}

// A GL query that raises an error writes nothing, so startValue doubles as the fallback result.
int GetGLInteger(GLenum name, int startValue) {
    GLint value = startValue;
    gles2().GetIntegerv(name, &value);
    return value;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Returns 0 when the system cannot tell, since sysconf reports failure as -1.
int PhysicalMemoryMB() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    // The widening comes before the product: 524288 pages of 4096 bytes are 2^31 bytes, too many
    // for a signed 32-bit long, and give 2048 here.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

// An 8 x 8 texture of the format attached with a 16-bit depth buffer completes the
// framebuffer.
bool RenderTextureFormatWorks(GLuint texture, GLuint depth, GLenum format, GLenum type) {
    // Works on the framebuffer the caller has bound, and the same texture and depth buffer serve
    // every trial.
    GLES2Functions& gl = gles2();
    gl.BindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 is ever defined, while the default minification filter expects mipmaps, so a
    // filter without them keeps the texture complete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Respecifies the storage left by the previous trial. ES 2.0 wants the internal format to
    // equal the pixel format, hence format is passed twice; the null pointer allocates without
    // uploading.
    gl.TexImage2D(GL_TEXTURE_2D, 0, format, 8, 8, 0, format, type, nullptr);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindTexture(GL_TEXTURE_2D, 0);
    return complete;
}

// Tests formats by building real framebuffers rather than by extension name. It leaves the
// framebuffer, renderbuffer and 2D texture bindings at 0 instead of restoring earlier ones, so it
// belongs in start-up, before other code depends on them.
void ProbeRenderTextureFormats(DeviceCapabilities& caps) {
    GLES2Functions& gl = gles2();
    GLuint framebuffer = 0;
    GLuint depth = 0;
    GLuint texture = 0;
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.GenRenderbuffers(1, &depth);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depth);
    // The depth storage is 8 x 8 like the trial textures, because ES 2.0 calls a framebuffer with
    // attachments of different sizes incomplete.
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 8);
    gl.GenTextures(1, &texture);

    bool* formats = caps.supportedRenderTextureFormats;
    formats[4] = RenderTextureFormatWorks(texture, depth, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
    formats[5] = RenderTextureFormatWorks(texture, depth, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
    formats[6] = RenderTextureFormatWorks(texture, depth, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);

    // Attachments are taken off while the framebuffer is still bound, since these calls act on the
    // bound one; after that the objects can be deleted without anything referring to them.
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.DeleteFramebuffers(1, &framebuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.DeleteRenderbuffers(1, &depth);
    gl.DeleteTextures(1, &texture);
}

// Needs no trial textures: each entry is either fixed or follows from the extension string.
void ProbeTextureFormats(DeviceCapabilities& caps) {
    bool* formats = caps.supportedTextureFormats;
    formats[5] = formats[8] = formats[9] = false;
    // The full S3TC extension covers DXT1, DXT3 and DXT5, so it alone enables all three entries.
    // Without it each entry depends on its own narrower extension, and a driver may offer just one
    // of them.
    bool s3tc = QueryExtension("GL_EXT_texture_compression_s3tc");
    formats[10] = s3tc || QueryExtension("GL_EXT_texture_compression_dxt1");
    formats[11] = s3tc || QueryExtension("GL_CHROMIUM_texture_compression_dxt3");
    formats[12] = s3tc || QueryExtension("GL_CHROMIUM_texture_compression_dxt5");
    bool pvrtc = QueryExtension("GL_IMG_texture_compression_pvrtc");
    for (int format = 30; format <= 33; ++format) {
        formats[format] = pvrtc;
    }
    formats[34] = QueryExtension("GL_OES_compressed_ETC1_RGB8_texture");
    // Drivers announce ATC under either of two names, and one is enough for both entries.
    bool atc = QueryExtension("GL_AMD_compressed_ATC_texture") || QueryExtension("GL_ATI_texture_compression_atitc");
    formats[35] = formats[36] = atc;
    formats[37] = QueryExtension("GL_APPLE_texture_format_BGRA8888");
}

// One row of a vendor's table. A row with deviceID 0 ends the table, so 0 cannot be used for a
// real device and each new table needs that last row.
struct FillrateDevice {
    int deviceID;
    const char* name;
    int megapixelsPerSecond;
};

const FillrateDevice kAMDDevices[] = {{0x3150, "Mobility Radeon X600 M24", 1600}, {0, nullptr, 0}};
const FillrateDevice kNVIDIADevices[] = {
    {0x0020, "Riva TNT", 180}, {0x1251, "GeForce GTX 560M", 18600}, {0, nullptr, 0}};
const FillrateDevice kIntelDevices[] = {{0x0042, "GMA HD", 1466}, {0, nullptr, 0}};
const FillrateDevice kSiSDevices[] = {{0x6330, "Mirage", 268}, {0, nullptr, 0}};
const FillrateDevice kVIADevices[] = {{0x3371, "Chrome9", 502}, {0, nullptr, 0}};
const FillrateDevice kVMwareDevices[] = {{0x0405, "Software", 1000}, {0, nullptr, 0}};

// Maps a vendor ID to its device table; GetGraphicsPixelFillrate walks this list first and then
// the table it points to.
const struct {
    int vendorID;
    const FillrateDevice* devices;
} kFillrateVendors[] = {
    {0x1002, kAMDDevices}, {0x10de, kNVIDIADevices}, {0x8086, kIntelDevices},
    {0x1039, kSiSDevices}, {0x1106, kVIADevices},    {0x15ad, kVMwareDevices},
};

// Returns string literals, so the caller has nothing to free and may keep the pointer.
const char* GLErrorName(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM: enum argument out of range";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE: Numeric argument out of range";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION: Operation illegal in current state";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY: Not enough memory left to execute command";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION_EXT";
        default:
            return "Unknown error";
    }
}

}  // namespace

void DeviceCapabilities::ReadRendererStrings() {
    vendorID = 0;
    rendererID = 0;
    rendererString = GLStringOrUnknown(GL_RENDERER);
    vendorString = GLStringOrUnknown(GL_VENDOR);
    versionString = GLStringOrUnknown(GL_VERSION);
    deviceVersionString = versionString;
    // Read straight from the driver, not through the cache, so the log shows the current answer,
    // including a failure.
    const GLubyte* extensions = gles2().GetString(GL_EXTENSIONS);
    ConsolePrintf("Renderer: %s\n", rendererString.c_str());
    ConsolePrintf("Vendor:   %s\n", vendorString.c_str());
    ConsolePrintf("Version:  %s\n", versionString.c_str());
    ConsolePrintf("%s\n\n", extensions != nullptr ? reinterpret_cast<const char*>(extensions)
                                                  : "glGetString(GL_EXTENSIONS) - failure");
    // A fixed figure rather than a measurement, as core ES 2.0 has no query for video memory. The
    // log line repeats the same constant.
    videoMemoryMB = 80.0f;
    ConsolePrintf("VRAM: %f Total System Memory: %d\n", 80.0, PhysicalMemoryMB());
}

// Order matters in three places: the renderer string must be read before the name tests, the depth
// flags before those derived from them, and the Tegra override after both.
void DeviceCapabilities::InitGLES20() {
    ReadRendererStrings();
    hasVertexPrograms = true;
    shaderCaps = 30;
    hasShadowSupport = true;
    maxLights = 4;

    hasAnisoFilter = QueryExtension("GL_EXT_texture_filter_anisotropic");
    // The limit is asked for only when the extension exists, because its enum is otherwise invalid
    // and would leave a GL error pending. A value of 1 means no anisotropic filtering.
    maxAnisoLevel = hasAnisoFilter ? GetGLInteger(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 1) : 1;

    // Clamps to 1..8: a driver reporting 32 gives 8, one reporting 0 gives 1, and a failed query
    // keeps the starting 8.
    int units = std::min(std::max(GetGLInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 8), 1), 8);
    maxTexUnits = maxTexCoords = maxTexImageUnits = units;
    // The size fields pass their present value as the fallback, so a failed query leaves them
    // unchanged.
    maxTextureSize = GetGLInteger(GL_MAX_TEXTURE_SIZE, maxTextureSize);
    maxCubeMapSize = GetGLInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE, maxCubeMapSize);
    maxRenderTextureSize = GetGLInteger(GL_MAX_RENDERBUFFER_SIZE, maxRenderTextureSize);

    hasMipLevelBias = QueryExtension("GL_EXT_texture_lod_bias");
    hasMipMaxLevel = QueryExtension("GL_APPLE_texture_max_level");
    hasMultiSample = QueryExtension("GL_APPLE_framebuffer_multisample");
    hasBlendSquare = hasSeparateAlphaBlend = true;
    hasBlendMinMax = QueryExtension("GL_EXT_blend_minmax");
    hasDXTCompressionOnLoad = false;
    hasRenderTextureMipMaps = false;
    hasRenderToCubemap = true;
    // The conditional binds more loosely than ||, so either extension gives 2 and having neither
    // gives 1.
    npotSupport = QueryExtension("GL_OES_texture_npot") || QueryExtension("GL_ARB_texture_non_power_of_two") ? 2 : 1;

    hasRenderToTexture = true;
    hasPackedDepthStencil = hasTwoSidedStencil = QueryExtension("GL_OES_packed_depth_stencil");
    hasAdvancedRenderTargets = true;
    hasDiscardFramebuffer = QueryExtension("GL_EXT_discard_framebuffer");

    ProbeTextureFormats(*this);
    supportedRenderTextureFormats[0] = true;
    ProbeRenderTextureFormats(*this);

    hasDepthTexture = QueryExtension("GL_OES_depth_texture") || QueryExtension("GL_GOOGLE_depth_texture");
    supportedRenderTextureFormats[1] = hasDepthTexture;
    supportedRenderTextureFormats[2] = supportedRenderTextureFormats[8] = supportedRenderTextureFormats[10] = false;
    // Derived from two earlier flags, so it has to follow both. The Tegra branch below sets it
    // again by itself because it changes those inputs.
    hasDepthStencilTexture = hasDepthTexture && hasPackedDepthStencil;
    hasDepth24 = QueryExtension("GL_OES_depth24");

    // On these GPUs depth textures and packed depth-stencil are switched on whatever the extension
    // string says. Moving this above the assignments it overrides would undo it.
    if (Contains(rendererString, "Tegra")) {
        hasDepthTexture = supportedRenderTextureFormats[1] = true;
        hasPackedDepthStencil = hasDepthStencilTexture = hasTwoSidedStencil = true;
    }

    maxVertexAttribs = 16;
    hasGLSLPrograms = true;
    hasVertexArrayObject = QueryExtension("GL_OES_vertex_array_object");
    hasMapBuffer = QueryExtension("GL_OES_mapbuffer");
    isAdreno = Contains(rendererString, "Adreno");
    isMali = Contains(rendererString, "Mali");
    // Uses isAdreno, so it must come after that flag is set.
    isPowerVROrAdreno = Contains(rendererString, "PowerVR") || isAdreno;
    useDynamicVBORing = false;
    useClientArraysForDynamicGeometry = true;
    QueryExtension("GL_NV_timer_query");
    // The 16 assigned earlier serves as the fallback if this query fails.
    maxVertexAttribs = GetGLInteger(GL_MAX_VERTEX_ATTRIBS, maxVertexAttribs);
}

bool QueryExtension(const char* name) {
    // A name containing a space could match across two neighbouring extensions, so it is refused
    // along with null and empty names.
    if (name == nullptr || name[0] == '\0' || std::strchr(name, ' ') != nullptr) {
        return false;
    }
    if (!gExtensionsFetched) {
        const GLubyte* extensions = gles2().GetString(GL_EXTENSIONS);
        // The fetched flag is set only on success. A call made too early, when the driver returns
        // null, answers false and the next call tries again.
        if (extensions != nullptr) {
            gExtensions = reinterpret_cast<const char*>(extensions);
            gExtensionsFetched = true;
        }
    }
    if (!gExtensionsFetched) {
        return false;
    }
    size_t length = std::strlen(name);
    // A hit inside a longer word does not end the search. Looking for GL_EXT_texture in
    // "GL_EXT_texture_lod_bias GL_EXT_texture" finds position 0, rejects it because an underscore
    // follows, then goes on from position 1 and accepts the second word.
    for (size_t at = gExtensions.find(name); at != std::string::npos; at = gExtensions.find(name, at + 1)) {
        bool startsWord = at == 0 || gExtensions[at - 1] == ' ';
        size_t end = at + length;
        bool endsWord = end == gExtensions.size() || gExtensions[end] == ' ';
        if (startsWord && endsWord) {
            return true;
        }
    }
    return false;
}

// Needed when the extension string may differ, as with a new context; capability flags already set
// from the old string are not recomputed.
void ResetExtensionCache() {
    gExtensionsFetched = false;
    gExtensions.clear();
}

// An unknown vendor and an unlisted device of a known vendor both give -1. For example, 0x10de
// with 0x1251 gives 18600, while 0x10de with an ID missing from its table gives -1.
int GetGraphicsPixelFillrate(int vendorID, int deviceID) {
    for (const auto& vendor : kFillrateVendors) {
        if (vendor.vendorID != vendorID) {
            continue;
        }
        for (const FillrateDevice* device = vendor.devices; device->deviceID != 0; ++device) {
            if (device->deviceID == deviceID) {
                return device->megapixelsPerSecond;
            }
        }
    }
    return -1;
}

void CheckGLESError(const char* prefix, const char* file, int line) {
    const int kMaxReports = 10;
    int reported = 0;
    // Each GetError call returns and clears one recorded error, so the loop runs until none is
    // left.
    for (GLenum error = gles2().GetError(); error != GL_NO_ERROR; error = gles2().GetError()) {
        std::string message = prefix != nullptr ? std::string(prefix) + ": " + GLErrorName(error) : GLErrorName(error);
        LogDebugMessage(message, 0, file, line, kAssert);
        // The count passes 10 on the eleventh error, which is still reported before the loop
        // stops. The cap also guarantees an end if the driver never returns GL_NO_ERROR; errors
        // left over stay pending for the next call.
        if (++reported > kMaxReports) {
            ConsolePrintf("GLES: error count exceeds %i, stop reporting errors\n", kMaxReports);
            return;
        }
    }
}

void DumpVertexArrayState() {
    GLES2Functions& gl = gles2();
    GLint arrayBuffer = 0;
    GLint elementBuffer = 0;
    GLint attributes = 0;
    gl.GetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    gl.GetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
    gl.GetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    ConsolePrintf("---> VertexArray State: vbo:%d ibo:%d\n", arrayBuffer, elementBuffer);
    // attributes stays 0 if its query fails, and then no attribute is printed.
    for (GLint index = 0; index < attributes; ++index) {
        GLint enabled = 0, type = 0, size = 0, stride = 0, normalized = 0, buffer = 0;
        void* pointer = nullptr;
        gl.GetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        gl.GetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
        gl.GetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        gl.GetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        gl.GetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalized);
        gl.GetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        // With a nonzero vbo this value is a byte offset into that buffer, otherwise it is an
        // address in client memory.
        gl.GetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        ConsolePrintf("       attr[%d] --- %s type:%d size:%d stride:%d norm:%d vbo:%d, %p\n", index,
                      enabled ? "On " : "Off", type, size, stride, normalized, buffer, pointer);
    }
}
