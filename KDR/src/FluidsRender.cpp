/*
 * Draws the particle fluids as strips of textured sprites, either straight into the bound
 * framebuffer or, at higher GPU quality, composed in two offscreen targets and shown as one quad.
 * renderOffscreenTargets() lets a callback paint the background into the small target, then builds
 * the fluid in the large one from sprites, a wobbling grid textured with that background, and more
 * sprites. draw() fills a vertex buffer and then shows the large target, or runs the pass itself
 * when there are no targets. Two vertex buffers take turns, with separate indices for writing and
 * drawing and sprite counts stored per buffer. The composed pass leaves the large target and its
 * viewport set, so the caller has to bind the screen again before draw().
 */
#include "Fluids.h"

#include "GameSettings.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/QuadHelper.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"
#include "Math/MathHelpers.h"
#include "Math/Rect.h"
#include "Platform/OESExtensions.h"
#include "Utilities/Logger.h"
#include "Utilities/PlatformManager.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cmath>
#include <cstdio>
#include <cstring>

using Vorlane::Color;
using Vorlane::FluidParticleSet;
using Vorlane::GraphicsGL;
using Vorlane::Logger;
using Vorlane::PlatformManager;
using Vorlane::PositionTextureColorVert;
using Vorlane::QuadHelper;
using Vorlane::Rect;
using Vorlane::SpriteBatch;
using Vorlane::Vector2;

namespace Cascadoria {

namespace {

// At this quality the fluid is drawn directly, without targets. MEDIUM_QUALITY is the lowest that
// gets targets, and only qualities above it get the alpha threshold in _showLargeTarget().
const int LOW_QUALITY = PlatformManager::GPU_QUALITY_LOW;
const int MEDIUM_QUALITY = PlatformManager::GPU_QUALITY_MEDIUM;
// Up to this quality the large target is half the screen.
const int HALF_SIZE_QUALITY_MAX = 511;

const GLsizeiptr VERTEX_BYTES = Fluids::VERTEX_COUNT * static_cast<GLsizeiptr>(sizeof(PositionTextureColorVert));
const GLsizei VERTEX_STRIDE = static_cast<GLsizei>(sizeof(PositionTextureColorVert));

// Brightness of the background seen through the fluid: 150 of 255 lets about 59% of it through.
const unsigned char REFRACTION_GREY = 150;
// Measured in texture coordinates, so the shift grows with the texture: on one 512 texels wide it
// is at most about 2.6 texels.
const float REFRACTION_WOBBLE = 0.005f;
// In radians per composed pass; a full wobble takes 2 pi / 0.1, or about 63 passes.
const float REFRACTION_PHASE_STEP = 0.1f;
// The wobble's phase runs on from pass to pass, whichever fluid system draws.
float sRefractionPhase = 0.0f;

// Alpha of the fading quad, out of 255. Each pass keeps 1 - 100/255 of the old alpha, so 255
// becomes 155, then about 94. With a target frame rate set, 35 keeps more: 255 becomes 220, then
// about 190.
const int MOTION_BLUR_FADE = 100;
const int MOTION_BLUR_FADE_TARGET_FRAME_RATE = 35;
// The alpha the threshold takes away before it scales what is left by 4.
const int THRESHOLD_ALPHA = 32;
const int THRESHOLD_SCALE = 4;

// The longer trail step, for cheaper and smoother sprites.
const int LONG_TRAIL_STEP = 3;
const int SHORT_TRAIL_STEP = 1;
// Draw pass 1 keeps every fourth particle for its second sprites.
const int SECOND_SPRITE_DIVISOR = 4;

// Compared with a description's renderStyle. Styles 0 and 1 draw their main sprites beneath the
// refraction grid and style 2 above it; style 1 also gets a second run of sprites on top at the
// end.
enum DrawPass : int { DRAW_PASS_REFRACTIVE = 0, DRAW_PASS_OVERLAY = 1, DRAW_PASS_OPAQUE = 2 };

int gpuQuality() { return PlatformManager::getInstancePtr()->getGPUQuality(); }

// Any nonzero setting counts. It selects 8-bit channels for the large target, the long trail step
// for all sprites and the slower motion blur fade.
bool targetFrameRateSet() { return GameSettings::TargetFramerate != 0; }

// The part of the power-of-two texture that the target really covers. For 400 x 240 the texture is
// 512 x 256 and the extent is (0.78125, 0.9375); sampling beyond it would show texels outside the
// picture.
Vector2 uvExtent(int width, int height) {
    const uint32_t potWidth = Vorlane::nextPOT(static_cast<uint32_t>(width));
    const uint32_t potHeight = Vorlane::nextPOT(static_cast<uint32_t>(height));
    return Vector2(static_cast<float>(width) / static_cast<float>(potWidth),
                   static_cast<float>(height) / static_cast<float>(potHeight));
}

// Acts on the currently bound texture, so the target's texture must be bound first. Sizes are
// rounded up because OpenGL ES 1 only guarantees power-of-two textures, and the internal format
// repeats the format because ES requires the two to match.
void allocateTargetTexture(const Fluids::RenderTarget& target, GLenum format, GLenum type) {
    const GLsizei width = static_cast<GLsizei>(Vorlane::nextPOT(static_cast<uint32_t>(target.width)));
    const GLsizei height = static_cast<GLsizei>(Vorlane::nextPOT(static_cast<uint32_t>(target.height)));
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, type, nullptr);
}

// A clear obeys the colour mask but not the viewport: channels masked off keep their contents, and
// the whole framebuffer is affected.
void clearToTransparent() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Makes the target bound, cleared and complete if GL allows: an incomplete framebuffer gets
// its texture once more as 8-bit RGBA, and whatever that gives is used.
void createTarget(Fluids::RenderTarget& target, int width, int height, GLint filter, GLenum format, GLenum type,
                  const char* message) {
    // The real size is kept, not the rounded one: the passes use it for the viewport, and uvExtent
    // relates it to the texture.
    target.width = width;
    target.height = height;
    target.uvExtent = uvExtent(width, height);
    glGenFramebuffersOES(1, &target.framebuffer);
    GraphicsGL::bindFramebuffer(static_cast<int>(target.framebuffer));
    // The message serves as the printf format, so it must hold exactly one integer conversion for
    // the framebuffer name.
    Logger::printf("KDR", Logger::DEBUG, message, target.framebuffer);

    glGenTextures(1, &target.texture);
    GraphicsGL::bindTexture(target.texture);
    // The default minification filter expects mipmaps. With only level 0 allocated, the texture
    // would count as incomplete unless this is set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    allocateTargetTexture(target, format, type);
    glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, target.texture, 0);
    // The texture must not stay bound for sampling while the framebuffer that draws into it is in
    // use.
    GraphicsGL::bindTexture(0);

    const GLenum status = glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
    if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
        Logger::printf("KDR", Logger::ERROR, "failed to make complete framebuffer object %x\n", status);
        GraphicsGL::bindTexture(target.texture);
        allocateTargetTexture(target, GL_RGBA, GL_UNSIGNED_BYTE);
        glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, target.texture, 0);
        GraphicsGL::bindTexture(0);
    }
    clearToTransparent();
}

void deleteTarget(Fluids::RenderTarget& target) {
    if (target.framebuffer != 0) {
        // GL falls back to the screen when the bound framebuffer goes; the cache must too.
        if (GraphicsGL::getBoundFramebuffer() == static_cast<int>(target.framebuffer)) {
            GraphicsGL::bindFramebuffer(0);
        }
        glDeleteFramebuffersOES(1, &target.framebuffer);
    }
    if (target.texture != 0) {
        glDeleteTextures(1, &target.texture);
        // GL unbinds a deleted texture; a name it hands out again must not pass for bound.
        for (GraphicsGL::State::Texture& unit : GraphicsGL::getState().textures) {
            if (unit.boundTexture == target.texture) {
                unit.boundTexture = 0;
            }
        }
    }
    // Zeroed names turn a second call into a no-op and make _drawQuality() report that there is no
    // target.
    target = Fluids::RenderTarget();
}

void setColorMask(bool colour, bool alpha) {
    const GLboolean c = colour ? GL_TRUE : GL_FALSE;
    glColorMask(c, c, c, alpha ? GL_TRUE : GL_FALSE);
}

// The source colour is added unscaled, so it has to be premultiplied by its alpha already.
// _showLargeTarget() is the exception and scales by source alpha.
void useNormalBlending() { GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }

// Zero is GL's default texture name. Binding it for a missing texture keeps the previous fluid's
// texture from being used by mistake.
unsigned int textureName(const CascadoriaConstants::FluidDescription::TexturePtr& texture) {
    return texture && texture->isValid() ? texture->getName() : 0u;
}

// The colours one colour group's sprites blend between.
struct SpriteColours {
    // These are references into a fluid's description, so a SpriteColours may not outlive it.
    // _fillType() builds and uses them within one call.
    const Color& low;
    const Color& high;
    const Color& dry;
};

// One run of sprites written at the given vertex; the number of vertices written.
int writeSprites(const FluidParticleSet& set, PositionTextureColorVert* at, bool mapped,
                 const CascadoriaConstants::FluidDescription& d, const SpriteColours& colours, bool secondSprites,
                 int divisor, bool selection, int trailStep, int group) {
    const float low = d.colorDensityMin;
    const float high = d.colorDensityMax;
    // The two ways of writing report their result differently: writeIntoBuffer() returns bytes,
    // which are divided by the vertex size here, while drawIntoVertBuffer() counts vertices in an
    // argument that starts at 0.
    if (mapped) {
        const int bytes =
            secondSprites ? set.writeIntoBuffer(at, colours.low, colours.high, low, high, d.overlaySizeMin,
                                                d.overlaySizeMax, divisor, selection, trailStep, colours.dry, group)
                          : set.writeIntoBuffer(at, colours.low, colours.high, low, high, divisor, selection,
                                                trailStep, colours.dry, group);
        return bytes / VERTEX_STRIDE;
    }
    unsigned int count = 0;
    if (secondSprites) {
        set.drawIntoVertBuffer(at, count, colours.low, colours.high, low, high, d.overlaySizeMin, d.overlaySizeMax,
                               divisor, selection, trailStep, 0.0f, colours.dry, group);
    } else {
        set.drawIntoVertBuffer(at, count, colours.low, colours.high, low, high, divisor, selection, trailStep, 0.0f,
                               colours.dry, group);
    }
    return static_cast<int>(count);
}

}  // namespace

// Render targets

void Fluids::_setupRenderTextureBuffer() {
    const int previous = GraphicsGL::getBoundFramebuffer();
    Logger::printf("KDR", Logger::DEBUG, "Fluids::_setupRenderTextureBuffer() - prev buffer [%d]\n", previous);
    // The old names are dropped here without being deleted. They must have been deleted before, or
    // have gone with their context, otherwise they leak.
    mLargeTarget = RenderTarget();
    mSmallTarget = RenderTarget();

    const int quality = gpuQuality();
    if (quality < MEDIUM_QUALITY) {
        return;
    }
    const Vector2 screen = Vorlane::ScreenCoord::getScreenResolution();
    int width = static_cast<int>(screen.x);
    int height = static_cast<int>(screen.y);
    // On a 1024 x 600 screen this gives a large target of 512 x 300 and a small one of 256 x 150.
    // Above the limit they are 1024 x 600 and 512 x 300.
    if (quality <= HALF_SIZE_QUALITY_MAX) {
        width /= 2;
        height /= 2;
    }
    // Half of the large target must still hold a pixel; without a screen there is none.
    if (width < 2 || height < 2) {
        Logger::printf("KDR", Logger::WARN,
                       "Fluids: a screen of %g x %g leaves no room for the fluid's render targets; the fluid is "
                       "drawn straight onto the screen\n",
                       static_cast<double>(screen.x), static_cast<double>(screen.y));
        return;
    }

    // The large target needs alpha, as that decides where the fluid shows; without a target frame
    // rate it makes do with 4 bits per channel. The small target holds only background colour, so
    // it has no alpha at all.
    const bool fullChannels = targetFrameRateSet();
    createTarget(mLargeTarget, width, height, GL_LINEAR, GL_RGBA,
                 fullChannels ? GL_UNSIGNED_BYTE : GL_UNSIGNED_SHORT_4_4_4_4,
                 "Fluids::_setupRenderTextureBuffer() - frame buffer 1 [%d]\n");
    createTarget(mSmallTarget, width / 2, height / 2, GL_NEAREST, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                 "Fluids::_setupRenderTextureBuffer() - frame buffer 2 [%d]\n");
    // createTarget() leaves its own framebuffer bound, so the caller's is put back once both are
    // made.
    GraphicsGL::bindFramebuffer(previous);
}

void Fluids::_setupVertexBuffers() {
    glGenBuffers(2, mVertexBuffers);
    // The new buffers hold nothing yet. Zero counts keep _drawSprites() from drawing them before
    // their first upload.
    std::memset(mMainCounts, 0, sizeof(mMainCounts));
    std::memset(mSecondCounts, 0, sizeof(mSecondCounts));
    // Each row of the grid takes two vertices per column plus one repeated vertex at either end.
    mRefractionVertices.reserve(REFRACTION_ROWS * (2 * REFRACTION_COLUMNS + 2));

    for (int buffer = 0; buffer < 2; ++buffer) {
        // Without a GL context no name is given, and the fluid draws nothing.
        if (mVertexBuffers[buffer] == 0) {
            continue;
        }
        Vorlane::VertexArraysObject& arrays = mVertexArrays[buffer];
        arrays.create(mVertexBuffers[buffer]);
        arrays.bind();
        // Storage is allocated by _uploadVertices() on the buffer's first use, so only the name
        // exists at this point.
        mVertexStorage[buffer] = false;
        // The pointers are byte offsets into the buffer: two floats of position at 0, two of
        // texture coordinates at 8, and four colour bytes at 16. They must follow the layout of
        // PositionTextureColorVert.
        arrays.setVertexPointer(2, GL_FLOAT, VERTEX_STRIDE, reinterpret_cast<const GLvoid*>(0));
        arrays.setTexCoordPointer(2, GL_FLOAT, VERTEX_STRIDE, reinterpret_cast<const GLvoid*>(8));
        arrays.setColorPointer(4, GL_UNSIGNED_BYTE, VERTEX_STRIDE, reinterpret_cast<const GLvoid*>(16));
        arrays.unbind();
    }
}

void Fluids::_deleteGraphicsNames() {
    deleteTarget(mLargeTarget);
    deleteTarget(mSmallTarget);
    for (int buffer = 0; buffer < 2; ++buffer) {
        mVertexArrays[buffer].destroy();
        if (mVertexBuffers[buffer] != 0) {
            glDeleteBuffers(1, &mVertexBuffers[buffer]);
            mVertexBuffers[buffer] = 0;
            mVertexStorage[buffer] = false;
        }
    }
}

void Fluids::recreateGraphicsContext() {
    // Whatever quality made them, the names still held exist in this context.
    _deleteGraphicsNames();
    _setupRenderTextureBuffer();
    _setupVertexBuffers();
}

// For a context that is already gone: the target and buffer names are forgotten, not deleted,
// since in a new context the same numbers may belong to other objects. Until
// recreateGraphicsContext() runs, uploads and sprite draws return at once and _drawQuality()
// answers LOW_QUALITY.
void Fluids::invalidateGraphicsContext() {
    mLargeTarget = RenderTarget();
    mSmallTarget = RenderTarget();
    for (int buffer = 0; buffer < 2; ++buffer) {
        mVertexArrays[buffer].destroy();
        mVertexBuffers[buffer] = 0;
        mVertexStorage[buffer] = false;
    }
}

// The quality the pass can really use. A GPU rated higher still gets LOW_QUALITY when the large
// target does not exist, for instance below MEDIUM_QUALITY or when the screen was too small.
int Fluids::_drawQuality() const {
    const int quality = gpuQuality();
    return quality > LOW_QUALITY && mLargeTarget.framebuffer != 0 ? quality : LOW_QUALITY;
}

// Sprites

void Fluids::_fillType(int fluidType, PositionTextureColorVert* region, bool mapped) {
    int& mainCount = mMainCounts[mWriteBuffer][fluidType];
    int& secondCount = mSecondCounts[mWriteBuffer][fluidType];
    // The counts are reset before the early return. Otherwise a fluid without live particles would
    // keep the counts of this buffer's last fill and be drawn again.
    mainCount = 0;
    secondCount = 0;
    if (getNumLiveParticles(fluidType) == 0) {
        return;
    }
    const Fluid& fluid = _fluid(fluidType);
    const CascadoriaConstants::FluidDescription& d = fluid.description;
    const FluidParticleSet& set = *fluid.particles;
    const int quality = gpuQuality();
    const bool longTrails = targetFrameRateSet();
    // Without a target frame rate, MEDIUM_QUALITY gives a main step of 1 and a second step of 3.
    // Above it both are 1; at LOW_QUALITY both are 3.
    const int mainStep = longTrails || quality <= LOW_QUALITY ? LONG_TRAIL_STEP : SHORT_TRAIL_STEP;
    const int secondStep = longTrails || quality <= MEDIUM_QUALITY ? LONG_TRAIL_STEP : SHORT_TRAIL_STEP;

    const SpriteColours mainColours[2] = {{d.lowDensityColor, d.highDensityColor, d.dryColor},
                                          {d.cementLowDensityColor, d.cementHighDensityColor, d.cementDryColor}};
    const bool overlay = d.renderStyle == DRAW_PASS_OVERLAY;
    // For the overlay style the main run passes selection false and the second run true with the
    // same divisor, so the two runs make opposite choices. Other styles use divisor 1 and have one
    // run.
    const int divisor = overlay ? SECOND_SPRITE_DIVISOR : 1;
    for (int group = 0; group < 2; ++group) {
        mainCount += writeSprites(set, region + mainCount, mapped, d, mainColours[group], false, divisor, !overlay,
                                  mainStep, group);
    }
    if (!overlay) {
        return;
    }
    const SpriteColours secondColours[2] = {
        {d.overlayLowDensityColor, d.overlayHighDensityColor, d.dryColor},
        {d.cementOverlayLowDensityColor, d.cementOverlayHighDensityColor, d.cementDryColor}};
    // Second sprites follow directly after both colour groups of the main ones. _drawSprites()
    // relies on this when it starts them at mainCount.
    PositionTextureColorVert* second = region + mainCount;
    for (int group = 0; group < 2; ++group) {
        secondCount += writeSprites(set, second + secondCount, mapped, d, secondColours[group], true, divisor, true,
                                    secondStep, group);
    }
}

// Every type has a region of fixed size, so a type's first vertex does not depend on how many
// sprites the others wrote. Type 2, for example, starts at 2 * VERTICES_PER_TYPE.
void Fluids::_fillVertices(PositionTextureColorVert* vertices, bool mapped) {
    for (int type = 0; type < CascadoriaConstants::FT_Size; ++type) {
        _fillType(type, vertices + type * VERTICES_PER_TYPE, mapped);
    }
}

// False means that nothing was written and the caller must upload from memory. A failed unmap
// still returns true: the counts are zeroed, so this buffer simply draws no sprites until it is
// filled again. A failed mapping is logged once but tried again on each upload.
bool Fluids::_uploadMapped(unsigned int buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    void* memory = glMapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES);
    if (!memory) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        if (!mMapFailureLogged) {
            Logger::printf("KDR", Logger::WARN,
                           "Fluids: mapping vertex buffer %u failed; the sprites are uploaded from memory\n", buffer);
            mMapFailureLogged = true;
        }
        return false;
    }
    _fillVertices(static_cast<PositionTextureColorVert*>(memory), true);
    if (!glUnmapBufferOES(GL_ARRAY_BUFFER)) {
        // The contents are lost: fresh storage, and nothing of this frame to draw from it.
        glBufferData(GL_ARRAY_BUFFER, VERTEX_BYTES, nullptr, GL_DYNAMIC_DRAW);
        std::memset(mMainCounts[mWriteBuffer], 0, sizeof(mMainCounts[mWriteBuffer]));
        std::memset(mSecondCounts[mWriteBuffer], 0, sizeof(mSecondCounts[mWriteBuffer]));
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void Fluids::_uploadVertices() {
    const unsigned int buffer = mVertexBuffers[mWriteBuffer];
    if (buffer == 0) {
        return;
    }
    // Mapping and glBufferSubData() both need storage to exist, so it is allocated once per buffer
    // name before either is used.
    if (!mVertexStorage[mWriteBuffer]) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, VERTEX_BYTES, nullptr, GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        mVertexStorage[mWriteBuffer] = true;
    }
    if (!GraphicsGL::getExtensions().hasMapBuffer || !_uploadMapped(buffer)) {
        // Made on the first upload that needs it, not with every level: where the buffers
        // map, or a level is never drawn, it is never needed.
        if (!mVertexStore) {
            mVertexStore.reset(new PositionTextureColorVert[VERTEX_COUNT]);
            std::memset(static_cast<void*>(mVertexStore.get()), 0, static_cast<size_t>(VERTEX_BYTES));
        }
        _fillVertices(mVertexStore.get(), false);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        // The whole store is sent, because the used parts lie in separate regions with gaps
        // between them.
        glBufferSubData(GL_ARRAY_BUFFER, 0, VERTEX_BYTES, mVertexStore.get());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    // The next upload goes to the other buffer, so that it need not wait for the GPU to finish
    // with this one.
    mWriteBuffer ^= 1;
}

// Draws one run for each fluid type whose style belongs to it; the continue statements in the
// switch skip to the next type. With 300 main vertices, the second sprites of type 1 start at
// VERTICES_PER_TYPE + 300.
void Fluids::_drawSprites(SpriteRun run) {
    if (mVertexBuffers[mDrawBuffer] == 0) {
        return;
    }
    Vorlane::VertexArraysObject& arrays = mVertexArrays[mDrawBuffer];
    arrays.bind();
    for (int type = 0; type < CascadoriaConstants::FT_Size; ++type) {
        const CascadoriaConstants::FluidDescription& d = _fluid(type).description;
        const int mainCount = mMainCounts[mDrawBuffer][type];
        int first = 0;
        int count = mainCount;
        unsigned int texture = textureName(d.secondTexture);
        switch (run) {
            case SPRITES_BEFORE_REFRACTION:
                if (d.renderStyle != DRAW_PASS_REFRACTIVE && d.renderStyle != DRAW_PASS_OVERLAY) {
                    continue;
                }
                texture = textureName(d.colorTexture);
                break;
            case SPRITES_AFTER_REFRACTION:
                if (d.renderStyle != DRAW_PASS_OPAQUE) {
                    continue;
                }
                break;
            case SECOND_SPRITES:
                if (d.renderStyle != DRAW_PASS_OVERLAY) {
                    continue;
                }
                first = mainCount;
                count = mSecondCounts[mDrawBuffer][type];
                break;
        }
        if (count == 0) {
            continue;
        }
        GraphicsGL::bindTexture(texture);
        Vorlane::gl().DrawArrays(GL_TRIANGLE_STRIP, type * VERTICES_PER_TYPE + first, count);
    }
    arrays.unbind();
}

// Refraction

void Fluids::_buildRefractionGrid(const Vector2& cameraPosition, const Vector2& cameraSize, unsigned char grey) {
    mRefractionVertices.clear();
    // Columns count vertices, so there is one gap fewer than columns. Rows count strips, each
    // using the vertex lines row and row + 1, so there are as many steps as rows.
    const float columnSteps = static_cast<float>(REFRACTION_COLUMNS - 1);
    const float rowSteps = static_cast<float>(REFRACTION_ROWS);
    const Vector2 topLeft = cameraPosition + Vector2(-cameraSize.x * 0.5f, cameraSize.y * 0.5f);
    const Vector2 step(cameraSize.x / columnSteps, -cameraSize.y / rowSteps);
    const Vector2& extent = mSmallTarget.uvExtent;
    const Vector2 uvTopLeft(0.0f, extent.y);
    const Vector2 uvStep(extent.x / columnSteps, -extent.y / rowSteps);
    const float s = std::sin(sRefractionPhase);
    const float k = std::cos(sRefractionPhase);
    const uint32_t colour = Vorlane::packColor(grey, grey, grey, 0);

    auto vertexAt = [&](int i, int j) {
        const float x = static_cast<float>(i);
        const float y = static_cast<float>(j);
        // With phase 0, sine is 0 and cosine 1: m from 0 to 3 shifts by (0.005, 0), m = 4 not at
        // all, and m from 5 to 8 by (0, 0.005). The shift depends only on i, j and the phase, so
        // neighbouring rows agree on the vertices they share and no seams open.
        const int m = (i + j) % 9;
        const Vector2 offset = Vector2(m < 4 ? k : s, m < 5 ? s : k) * REFRACTION_WOBBLE;
        const Vector2 position = topLeft + Vector2(x * step.x, y * step.y);
        const Vector2 uv = uvTopLeft + Vector2(x * uvStep.x, y * uvStep.y) + offset;
        return PositionTextureColorVert(position, uv.x, uv.y, colour);
    };
    for (int row = 0; row < REFRACTION_ROWS; ++row) {
        // The repeated first and last vertices make triangles without area that join the rows into
        // one strip. With 3 columns a row has 8 vertices; the number is always even, so each row
        // starts with the same winding.
        mRefractionVertices.push_back(vertexAt(0, row));
        for (int column = 0; column < REFRACTION_COLUMNS; ++column) {
            mRefractionVertices.push_back(vertexAt(column, row));
            mRefractionVertices.push_back(vertexAt(column, row + 1));
        }
        mRefractionVertices.push_back(mRefractionVertices.back());
    }
    sRefractionPhase += REFRACTION_PHASE_STEP;
}

void Fluids::_drawRefractionGrid() {
    // The pointers below are addresses in memory. With a buffer still bound, GL would take them
    // for offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const PositionTextureColorVert* vertices = mRefractionVertices.data();
    GraphicsGL::setActiveTexture(0);
    GraphicsGL::setTextureEnabled(true);
    GraphicsGL::bindTexture(mSmallTarget.texture);
    GraphicsGL::enableVertexClientState();
    Vorlane::gl().VertexPointer(2, GL_FLOAT, VERTEX_STRIDE, &vertices->x);
    GraphicsGL::enableTextureClientState();
    Vorlane::gl().TexCoordPointer(2, GL_FLOAT, VERTEX_STRIDE, &vertices->u);
    GraphicsGL::enableColorClientState();
    Vorlane::gl().ColorPointer(4, GL_UNSIGNED_BYTE, VERTEX_STRIDE, &vertices->color);
    Vorlane::gl().DrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(mRefractionVertices.size()));
}

// The passes

void Fluids::_invokeDrawCallback(const Vorlane::CallbackPtr& callback, SpriteBatch& batch,
                                 const Vector2& cameraPosition, const Vector2& cameraSize) {
    if (!callback) {
        return;
    }
    DrawBackgroundCallbackParameters parameters;
    parameters.spriteBatch = &batch;
    parameters.cameraPosition = cameraPosition;
    parameters.cameraSize = cameraSize;
    // Start and flush enclose the callback so that whatever it batches reaches GL while the
    // framebuffer, colour mask and blending chosen by the pass still apply.
    batch.start(SpriteBatch::OptimalLayered);
    callback->invoke(&parameters);
    batch.flush();
}

// Below the composed qualities only the three sprite runs are drawn, into whatever framebuffer is
// bound. When composed, colour and alpha are built separately: alpha marks where the fluid is, and
// colour masks keep the background steps from changing it.
void Fluids::_renderPass(SpriteBatch& batch, const Vector2& cameraPosition, const Vector2& cameraSize,
                         int quality) {
    const bool composed = quality > LOW_QUALITY;
    GraphicsGL::setBlending(true);
    if (composed) {
        GraphicsGL::bindFramebuffer(static_cast<int>(mSmallTarget.framebuffer));
        GraphicsGL::setViewport(0, 0, mSmallTarget.width, mSmallTarget.height);
        clearToTransparent();
        _invokeDrawCallback(mDrawBackgroundCallback, batch, cameraPosition, cameraSize);

        GraphicsGL::bindFramebuffer(static_cast<int>(mLargeTarget.framebuffer));
        GraphicsGL::setViewport(0, 0, mLargeTarget.width, mLargeTarget.height);
        // Only alpha is open here, so both the fade and the clear below leave the target's colours
        // alone.
        setColorMask(false, true);
        if (mAllowMotionBlur) {
            // The last frame's fluid fades instead of vanishing.
            GraphicsGL::setAlphaBlending(true, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
            const int fade = targetFrameRateSet() ? MOTION_BLUR_FADE_TARGET_FRAME_RATE : MOTION_BLUR_FADE;
            QuadHelper::drawQuadColored(cameraPosition, 0.0f, cameraSize, Color(255, 255, 255, fade));
        } else {
            clearToTransparent();
        }
    }
    useNormalBlending();
    GraphicsGL::setTextureEnabled(true);
    if (composed && mDrawRefractionColorCallback) {
        setColorMask(true, false);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        _invokeDrawCallback(mDrawRefractionColorCallback, batch, cameraPosition, cameraSize);
    }

    setColorMask(true, true);
    _drawSprites(SPRITES_BEFORE_REFRACTION);
    useNormalBlending();
    GraphicsGL::setTextureEnabled(true);

    if (composed) {
        // Adds the dimmed background to the sprites' colours. The grid covers the whole target,
        // but as alpha stays untouched it only shows later where sprites have left some.
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE);
        setColorMask(true, false);
        _buildRefractionGrid(cameraPosition, cameraSize, REFRACTION_GREY);
        _drawRefractionGrid();
    }

    setColorMask(true, true);
    useNormalBlending();
    _drawSprites(SPRITES_AFTER_REFRACTION);

    if (composed && mDrawRefractionAlphaCallback) {
        // Whatever this callback draws changes only how strongly the target shows, not its
        // colours. It comes before the second sprites, which therefore still lie on top.
        setColorMask(false, true);
        _invokeDrawCallback(mDrawRefractionAlphaCallback, batch, cameraPosition, cameraSize);
    }

    setColorMask(true, true);
    useNormalBlending();
    _drawSprites(SECOND_SPRITES);
    setColorMask(true, true);
    // Flipped once per pass, apart from mWriteBuffer, which flips once per upload. Running a pass
    // an extra time would change which filled buffer the following one draws.
    mDrawBuffer ^= 1;
}

void Fluids::renderOffscreenTargets(SpriteBatch& batch, const Vector2& cameraPosition, const Vector2& cameraSize) {
    const int quality = _drawQuality();
    // Without targets the fluid goes straight onto the screen in draw(), once per frame.
    if (quality <= LOW_QUALITY && gpuQuality() > LOW_QUALITY) {
        return;
    }
    _renderPass(batch, cameraPosition, cameraSize, quality);
}

void Fluids::_showLargeTarget(const Vector2& cameraPosition, const Vector2& cameraSize, bool threshold) {
    setColorMask(true, true);
    GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GraphicsGL::setActiveTexture(0);
    GraphicsGL::setTextureEnabled(true);
    // Limited to the used part of the texture, since the rounding to powers of two leaves unused
    // texels beside it.
    const Rect textureRect(0.0f, 0.0f, mLargeTarget.uvExtent.x, mLargeTarget.uvExtent.y);
    // The target holds its rows bottom first: a negative height shows it upright.
    const Vector2 size(cameraSize.x, -cameraSize.y);
    if (!threshold) {
        QuadHelper::drawQuad(mLargeTarget.texture, cameraPosition, 0.0f, size, textureRect, Color::White);
        return;
    }
    // Alpha = (texture alpha - 32/255) x 4: thin sprite edges vanish and the rest turns
    // opaque, so that overlapping sprites merge into one surface.
    GraphicsGL::setTextureEnvironmentMode(Vorlane::Multiply);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_SUBTRACT);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_ALPHA_SCALE, THRESHOLD_SCALE);
    // Colour comes from the texture alone, so the white has no effect and only the quad's alpha
    // counts, as the amount subtracted. A texture alpha of 32 or less gives 0, 40 gives 32, and
    // from 96 up the result is clamped to 255.
    QuadHelper::drawQuad(mLargeTarget.texture, cameraPosition, 0.0f, size, textureRect,
                         Color(255, 255, 255, THRESHOLD_ALPHA));
    // The scale is part of the texture environment and would go on multiplying alpha in later
    // combine draws.
    glTexEnvi(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void Fluids::draw(SpriteBatch& batch, Vector2 cameraPosition, Vector2 cameraSize) {
    // The upload comes first because the direct path draws sprites right after it. In the composed
    // path the target was already drawn by renderOffscreenTargets(), so these vertices can only
    // appear in a later pass.
    _uploadVertices();
    const int quality = _drawQuality();
    if (quality <= LOW_QUALITY) {
        useNormalBlending();
        _renderPass(batch, cameraPosition, cameraSize, quality);
        return;
    }
    _showLargeTarget(cameraPosition, cameraSize, quality > MEDIUM_QUALITY);
}

}  // namespace Cascadoria
