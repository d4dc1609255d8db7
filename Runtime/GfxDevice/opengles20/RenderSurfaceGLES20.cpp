/*
 * Creates the colour and depth surfaces behind render textures, switches rendering between them
 * and the window, and destroys them. A surface draws into a texture or into a renderbuffer of its
 * own, and SetRenderTargetGLES20 attaches whichever it has to the framebuffer passed in. The
 * active pair, the cube face and the window's framebuffer name are kept in gTarget, which the
 * queries read and which lets a repeated switch return early. The window's name has to be read
 * while the window is still bound, so that happens before the first switch.
 */
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GLES2Functions.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

namespace {

// Null handles stand for the window. The framebuffer name starts at -1 for not read yet, because 0
// is a valid name.
struct RenderTargetState {
    RenderSurfaceHandle color = nullptr;
    RenderSurfaceHandle depth = nullptr;
    int cubeFace = 0;
    int defaultFramebuffer = -1;
};

RenderTargetState gTarget;

struct SurfaceFormatGLES20 {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
};

// In GLES 2.0 the internal format of a texture must equal its format, so the two match in each
// row. GetCurrentTargetFormatGLES20 maps back to the same numbers, so both must change together.
SurfaceFormatGLES20 ColorSurfaceFormat(int format) {
    switch (format) {
        case 0: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE};
        case 4: return {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case 5: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        case 6: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
        default: return {0, 0, 0};
    }
}

// Works on the 2D texture bound to the active unit, so the caller binds first. GLES 2.0 can sample
// a texture whose size is not a power of two only with clamped edges and a filter without mip
// maps.
void ClampedParameters(GLenum filter) {
    GLES2Functions& gl = gles2();
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The new renderbuffer stays bound on return. Its name goes into the surface, and
// DestroySurfaceGLES20 deletes it.
GLuint MakeRenderbuffer(GLenum format, int width, int height) {
    GLES2Functions& gl = gles2();
    GLuint renderbuffer = 0;
    gl.GenRenderbuffers(1, &renderbuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    gl.RenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return renderbuffer;
}

}  // namespace

RenderSurfaceHandle CreateColorSurfaceGLES20(GfxDevice& device, TextureID texture, int width, int height, int format,
                                             int flags) {
    const DeviceCapabilities& caps = GetDeviceCaps();
    // The range test must come before the table lookup that uses format as its index.
    if (!caps.hasRenderToTexture || format < 0 || format >= DeviceCapabilities::kRenderTextureFormatCount ||
        !caps.supportedRenderTextureFormats[format]) {
        return nullptr;
    }
    RenderSurfaceGLES20* surface = new RenderSurfaceGLES20();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->isColor = true;
    surface->format = format;
    surface->flags = flags;
    if (IsDepthRenderTextureFormat(format)) {
        // Depth is rendered into the texture by the depth surface; colour still needs a home.
        surface->renderbuffer = MakeRenderbuffer(GL_RGBA4, width, height);
        return surface;
    }
    SurfaceFormatGLES20 gl = ColorSurfaceFormat(format);
    if ((flags & kSurfaceCubeMap) != 0) {
        device.SetTexture(0, texture, kTexDimCUBE);
        // The six face targets are consecutive GL values, so adding the face number to positive X
        // reaches each one. Null data reserves storage without filling it.
        for (int face = 0; face < 6; ++face) {
            gles2().TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, gl.internalFormat, width, height, 0, gl.format,
                               gl.type, nullptr);
        }
        return surface;
    }
    device.SetTexture(0, texture, kTexDim2D);
    ClampedParameters(GL_NEAREST);
    gles2().TexImage2D(GL_TEXTURE_2D, 0, gl.internalFormat, width, height, 0, gl.format, gl.type, nullptr);
    // The chain is built from level 0, so that level must have its storage first.
    // SetRenderTargetGLES20 rebuilds the chain whenever it switches away from the surface.
    if ((flags & kSurfaceMipMaps) != 0) {
        ConsolePrintf("WARNING: Render target created with mip-map chain - potential performance penalty!\n");
        gles2().GenerateMipmap(GL_TEXTURE_2D);
    }
    return surface;
}

RenderSurfaceHandle CreateDepthSurfaceGLES20(GfxDevice& device, TextureID texture, int width, int height,
                                             int depthFormat) {
    const DeviceCapabilities& caps = GetDeviceCaps();
    if (!caps.hasRenderToTexture) {
        return nullptr;
    }
    RenderSurfaceGLES20* surface = new RenderSurfaceGLES20();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->format = depthFormat;
    GLenum format = GL_DEPTH_COMPONENT;
    GLenum type = GL_UNSIGNED_INT;
    // The renderbuffer format matters only without a texture, while format and type matter only
    // with one.
    GLenum renderbufferFormat = GL_DEPTH_COMPONENT16;
    if (depthFormat == 2 && caps.hasPackedDepthStencil) {
        format = GL_DEPTH_STENCIL_OES;
        type = GL_UNSIGNED_INT_24_8_OES;
        renderbufferFormat = GL_DEPTH24_STENCIL8_OES;
    } else if (depthFormat == 2) {
        type = caps.hasDepth24 ? GL_UNSIGNED_BYTE : GL_UNSIGNED_INT;
        renderbufferFormat = caps.hasDepth24 ? GL_DEPTH_COMPONENT24_OES : GL_DEPTH_COMPONENT16;
    }
    // A texture takes precedence over a renderbuffer. With neither a texture nor a depth format
    // the surface holds no storage, and attaching its renderbuffer 0 leaves the target without
    // depth.
    if (texture != 0) {
        device.SetTexture(0, texture, kTexDim2D);
        gles2().TexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, type, nullptr);
        ClampedParameters(GL_LINEAR);
    } else if (depthFormat != 0) {
        surface->renderbuffer = MakeRenderbuffer(renderbufferFormat, width, height);
    }
    return surface;
}

bool SetRenderTargetGLES20(GfxDevice& device, RenderSurfaceHandle color, RenderSurfaceHandle depth, int cubeFace,
                           unsigned int framebuffer) {
    // The framebuffer name is not compared: the same handles and face count as no change, whatever
    // framebuffer is passed.
    if (color == gTarget.color && depth == gTarget.depth && cubeFace == gTarget.cubeFace) {
        return false;
    }
    GLES2Functions& gl = gles2();
    // This must run before the first bind below; afterwards the query would return the render
    // texture's framebuffer instead of the window's.
    if (gTarget.defaultFramebuffer == -1) {
        GLint current = 0;
        gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &current);
        gTarget.defaultFramebuffer = current;
    }
    ++device.GetFrameStats().counters.renderTargetChanges;
    // Rendering to a texture needs both surfaces; if either is null, the window's framebuffer is
    // bound.
    if (color != nullptr && depth != nullptr) {
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        if (IsDepthRenderTextureFormat(color->format) || color->textureID == 0) {
            if (color->renderbuffer != 0) {
                gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color->renderbuffer);
            }
        } else {
            // Face 0 is positive X and face 3 is negative Y, so cubeFace must be from 0 to 5 for a
            // cube map.
            GLenum target = (color->flags & kSurfaceCubeMap) != 0 ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + cubeFace
                                                                  : GL_TEXTURE_2D;
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, color->textureID, 0);
        }
        if (depth->textureID != 0) {
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth->textureID, 0);
        } else {
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->renderbuffer);
        }
    } else {
        GLint current = 0;
        gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &current);
        // Detaching acts on the framebuffer that is bound, so it comes before the window is bound
        // again. If the window is bound already, the step is skipped, as it would strip the
        // window's own attachments.
        if (current != gTarget.defaultFramebuffer) {
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        }
        gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(gTarget.defaultFramebuffer));
    }
    // Drawing changed only level 0 of the old target, so its smaller levels are rebuilt now that
    // the framebuffer has been switched. gTarget still names the old target because it is updated
    // last.
    RenderSurfaceHandle previous = gTarget.color;
    if (previous != nullptr && (previous->flags & kSurfaceMipMaps) != 0) {
        device.SetTexture(0, previous->textureID, kTexDim2D);
        gl.GenerateMipmap(GL_TEXTURE_2D);
    }
    gTarget.color = color;
    gTarget.depth = depth;
    gTarget.cubeFace = cubeFace;
    return true;
}

// Takes the handle by reference and sets the caller's variable to null; other copies of the handle
// are left pointing to freed memory.
void DestroySurfaceGLES20(GfxDevice& device, RenderSurfaceHandle& handle) {
    if (handle == nullptr) {
        return;
    }
    if (handle->textureID != 0) {
        device.DeleteTexture(handle->textureID);
    }
    // The switch must come before the delete, because it reads the old colour surface through
    // gTarget and then clears both handles there. Destroying just one of the active pair therefore
    // drops the other from the target as well.
    if (handle == gTarget.color || handle == gTarget.depth) {
        ErrorString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        SetRenderTargetGLES20(device, nullptr, nullptr, -1, static_cast<unsigned int>(GetDefaultFramebufferGLES20()));
    }
    if (handle->renderbuffer != 0) {
        gles2().DeleteRenderbuffers(1, &handle->renderbuffer);
    }
    delete handle;
    handle = nullptr;
}

RenderSurfaceHandle GetActiveColorSurfaceGLES20() { return gTarget.color; }
RenderSurfaceHandle GetActiveDepthSurfaceGLES20() { return gTarget.depth; }

// The window, with no colour handle, counts as having colour; a surface of a depth format does
// not.
bool IsActiveRenderTargetWithColorGLES20() {
    return gTarget.color == nullptr || !IsDepthRenderTextureFormat(gTarget.color->format);
}

int GetCurrentTargetFormatGLES20() {
    // A render texture answers with its stored format, which can also be a depth format.
    if (gTarget.color != nullptr) {
        return gTarget.color->format;
    }
    GLES2Functions& gl = gles2();
    GLint renderbuffer = 0;
    gl.GetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    // With a renderbuffer bound, its storage format decides; otherwise the channel depths of the
    // current framebuffer do.
    if (renderbuffer != 0) {
        GLint internalFormat = 0;
        gl.GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &internalFormat);
        switch (internalFormat) {
            case GL_RGBA4: return 5;
            case GL_RGB5_A1: return 6;
            case GL_RGB565: return 4;
            default: return 0;
        }
    }
    GLint red = 0, green = 0, blue = 0, alpha = 0;
    gl.GetIntegerv(GL_RED_BITS, &red);
    gl.GetIntegerv(GL_GREEN_BITS, &green);
    gl.GetIntegerv(GL_BLUE_BITS, &blue);
    gl.GetIntegerv(GL_ALPHA_BITS, &alpha);
    // Only exact matches count: 5, 6, 5, 0 bits give 4, while 8, 8, 8, 8 and other layouts fall
    // through to 0.
    if (red == 4 && green == 4 && blue == 4 && alpha == 4) {
        return 5;
    }
    if (red == 5 && green == 5 && blue == 5 && alpha == 1) {
        return 6;
    }
    if (red == 5 && green == 6 && blue == 5 && alpha == 0) {
        return 4;
    }
    return 0;
}

// The first call must come while the window's framebuffer is bound, since whatever is bound then
// is kept as the window's.
int GetDefaultFramebufferGLES20() {
    if (gTarget.defaultFramebuffer == -1) {
        GLint current = 0;
        gles2().GetIntegerv(GL_FRAMEBUFFER_BINDING, &current);
        gTarget.defaultFramebuffer = current;
    }
    return gTarget.defaultFramebuffer;
}

// No GL object is deleted here. The name returns to -1, so the next switch or query reads it from
// GL again.
void ResetRenderTargetStateGLES20() { gTarget = RenderTargetState(); }
