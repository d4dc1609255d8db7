/*
 * Draws a masked quad, a ring and a gradient directly through fixed-function OpenGL ES, and a
 * stretched quad through a sprite batch. The direct drawers build triangle strips in client
 * memory, so no vertex buffer may be bound while their pointers are set. The ring and the gradient
 * share one strip routine that leaves blending as it finds it, whereas the masked quad sets its
 * own and puts the former state back. They change GL state in place, so the order of the calls
 * matters.
 */
#include "Graphics.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/OpenGL/VertexFormats.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/Texture.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"
#include "SceneGraph/Sprite.h"
#include "SceneGraph/SpriteAnimation.h"

#include <GLES/gl.h>

#include <cmath>
#include <vector>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const float TWO_PI = 6.2831855f;

// A missing or invalid texture gives 0, GL's default texture name, so that binding it replaces
// whatever texture was bound before.
unsigned int nameOf(const SharedPtr<Texture>& texture) {
    return texture && texture->isValid() ? texture->getName() : 0u;
}

// Untextured, from client memory, with whatever blending is in force.
void drawColouredStrip(const std::vector<PositionColorVert>& vertices) {
    // With a buffer bound, GL would take the pointers below as offsets into that buffer. The
    // vector must not be empty, since its first element is addressed; the callers here pass at
    // least four vertices.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    GraphicsGL::setActiveTexture(0);
    GraphicsGL::setTextureEnabled(false);
    GraphicsGL::disableTextureClientState();
    GraphicsGL::enableVertexClientState();
    gl().VertexPointer(2, GL_FLOAT, sizeof(PositionColorVert), &vertices[0].x);
    GraphicsGL::enableColorClientState();
    gl().ColorPointer(4, GL_UNSIGNED_BYTE, sizeof(PositionColorVert), &vertices[0].color);
    gl().DrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertices.size()));
    // Texturing on unit 0 is switched on again for later drawing, but the texture coordinate array
    // stays disabled, so a textured draw has to enable it itself.
    GraphicsGL::setTextureEnabled(true);
}

// Unit 1: the mask's colour over the frame's by the mask's alpha; the frame's alpha stays.
void combineMaskOverFrame() {
    GraphicsGL::setTextureEnvironmentMode(Multiply);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    // Interpolation computes source 0 * source 2 + source 1 * (1 - source 2). At a mask alpha of
    // 0.25 the result is a quarter of the mask's colour and three quarters of what unit 0 put out.
    // The vertex colour is no source here, so it does not tint the mask.
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
    // Alpha comes from unit 0 unchanged, so an opaque mask cannot paint where the frame is
    // transparent.
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
}

}  // namespace

void drawMasked(Sprite* sprite, const SharedPtr<Texture>& mask, const Rect& maskRect, const Color& colour) {
    const SharedPtr<SpriteAnimation>& animation = sprite->getCurrentAnimation();
    if (!animation || !animation->isBuilt()) {
        return;
    }
    Vector2 centre;
    float angle = 0.0f;
    Vector2 size;
    Rect frameRect;
    animation->projectCurrentFrame(sprite->getWorldPosition(), sprite->getWorldAngle(),
                                   sprite->getWorldScale() * Vector2(1.0f, -1.0f), centre, angle, size, frameRect,
                                   false);

    // Corners, frame coordinates and mask coordinates share one index and must keep the same
    // order: left pair, then right pair, the zigzag a strip needs.
    const Vector2 corners[4] = {Vector2(-0.5f, 0.5f), Vector2(-0.5f, -0.5f), Vector2(0.5f, 0.5f),
                                Vector2(0.5f, -0.5f)};
    const Vector2 tl = frameRect.upper_left;
    const Vector2 br = frameRect.upper_left + frameRect.size;
    const Vector2 frameUVs[4] = {tl, Vector2(tl.x, br.y), Vector2(br.x, tl.y), br};
    // Only the used part of the mask's texture is addressed: with a texture rectangle 0.5 wide, a
    // mask coordinate of 1 becomes 0.5.
    const Vector2 maskScale = mask ? mask->getTextureRect().size : Vector2(1.0f, 1.0f);
    const Vector2 mtl = maskRect.upper_left * maskScale;
    const Vector2 mbr = (maskRect.upper_left + maskRect.size) * maskScale;
    const Vector2 maskUVs[4] = {mtl, Vector2(mtl.x, mbr.y), Vector2(mbr.x, mtl.y), mbr};
    const unsigned int packed = packColor(colour);
    // The first and the last corner twice, so that strips could be chained.
    const int order[6] = {0, 0, 1, 2, 3, 3};
    PositionTwoTextureColorVert vertices[6];
    for (int i = 0; i < 6; ++i) {
        const int corner = order[i];
        // The corner is scaled before it is rotated; the other way round, a quad that is not
        // square would be skewed.
        const Vector2 position = centre + VectorTools::rotateVector(corners[corner] * size, angle);
        vertices[i] = PositionTwoTextureColorVert(position, frameUVs[corner], maskUVs[corner], packed);
    }

    bool blending = false;
    unsigned int source = 0;
    unsigned int destination = 0;
    // Read before the change below, so that the last call of the function can restore it.
    GraphicsGL::getAlphaBlending(blending, source, destination);
    GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLsizei stride = sizeof(PositionTwoTextureColorVert);
    GraphicsGL::enableVertexClientState();
    gl().VertexPointer(2, GL_FLOAT, stride, &vertices[0].x);
    GraphicsGL::enableColorClientState();
    gl().ColorPointer(4, GL_UNSIGNED_BYTE, stride, &vertices[0].color);

    GraphicsGL::setActiveTexture(0);
    GraphicsGL::setTextureEnabled(true);
    GraphicsGL::bindTexture(nameOf(animation->getTexture()));
    GraphicsGL::enableTextureClientState();
    gl().TexCoordPointer(2, GL_FLOAT, stride, &vertices[0].u0);

    GraphicsGL::setActiveTexture(1);
    GraphicsGL::setTextureEnabled(true);
    GraphicsGL::bindTexture(nameOf(mask));
    GraphicsGL::enableTextureClientState();
    gl().TexCoordPointer(2, GL_FLOAT, stride, &vertices[0].u1);
    combineMaskOverFrame();

    gl().DrawArrays(GL_TRIANGLE_STRIP, 0, 6);

    // Unit 1 is reset while it is still the active one. After a switch to unit 0 these calls would
    // hit the wrong unit, and the mask would stay on in later drawing.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    GraphicsGL::disableTextureClientState();
    GraphicsGL::setTextureEnabled(false);
    GraphicsGL::setActiveTexture(0);
    GraphicsGL::setAlphaBlending(blending, source, destination);
}

void drawShockwave(Vector2 centre, float progress, Color colour, float maxRadius, float thickness, int segments,
                   bool fadeInner, float wobbleAmplitude, int wobbleCount, float wobbleSpeed) {
    if (segments < 1) {
        return;
    }
    // Kept between calls, so that a ring drawn every frame allocates only once.
    static std::vector<PositionColorVert> vertices;
    vertices.clear();
    // Thickness and wobble are part of the distance travelled, so that the inner edge also reaches
    // maxRadius and the ring closes to nothing. With radius 100, thickness 20 and no wobble,
    // progress 0.5 gives a ring from 40 to 60, and progress 1 gives 100 for both edges.
    const float outerBase = (maxRadius + thickness + wobbleAmplitude) * progress;
    const unsigned int outerColour = packColor(colour);
    const unsigned int innerColour = fadeInner ? packColor(Color(0, 0, 0, 0)) : outerColour;
    const float n = static_cast<float>(segments);
    // One step more than there are segments: the last pair lies on the first and closes the ring.
    // 32 segments make 66 vertices.
    for (int i = 0; i <= segments; ++i) {
        const float along = static_cast<float>(i) / n;
        // The whole number of waves makes the wobble equal at both ends of the strip, so no step
        // shows at the seam.
        const float wobble = std::cos(progress * wobbleSpeed + along * TWO_PI * static_cast<float>(wobbleCount)) *
                             wobbleAmplitude;
        const float outer = clampf(outerBase + wobble, 0.0f, maxRadius);
        // The clamp at 0 keeps the inner edge from crossing the centre while the ring is still
        // narrower than its thickness; until then it is a filled disc.
        const float inner = clampf(outerBase - thickness + wobble, 0.0f, maxRadius);
        const float angle = static_cast<float>(i) * TWO_PI / n;
        const Vector2 direction(std::cos(angle), std::sin(angle));
        vertices.push_back(PositionColorVert(centre + direction * outer, outerColour));
        vertices.push_back(PositionColorVert(centre + direction * inner, innerColour));
    }
    drawColouredStrip(vertices);
}

void drawMiddleGradient(SpriteBatch* batch, const Vector2& centre, const Vector2& size, const Color& colour) {
    // A null batch counts as mode 0, not batching, and is then neither flushed nor started.
    const SpriteBatch::BatchMode mode = batch ? batch->getBatchMode() : static_cast<SpriteBatch::BatchMode>(0);
    const bool batching = mode != 0;
    if (batching) {
        // The strip bypasses the batch, so sprites queued earlier must be drawn first or they
        // would land on top of it.
        batch->flush();
    }
    static std::vector<PositionColorVert> vertices;
    vertices.clear();
    const unsigned int edge = packColor(colour);
    const unsigned int clear = packColor(Color(0, 0, 0, 0));
    const Vector2 half = size * 0.5f;
    // The middle column carries the clear colour; with the two outer columns alone there would be
    // no vertex to fade towards. Centre 100 and width 40 give columns at 80, 100 and 120.
    const float columns[3] = {centre.x - half.x, centre.x, centre.x + half.x};
    for (int column = 0; column < 3; ++column) {
        const unsigned int packed = column == 1 ? clear : edge;
        vertices.push_back(PositionColorVert(Vector2(columns[column], centre.y - half.y), packed));
        vertices.push_back(PositionColorVert(Vector2(columns[column], centre.y + half.y), packed));
    }
    drawColouredStrip(vertices);
    if (batching) {
        batch->start(mode);
    }
}

// The extra length is shared by both ends. From (0, 0) to (3, 4) with size.x 2, the quad is 7
// long, centred on (1.5, 2), and reaches 1 past each point. Equal points give angle 0 and the
// plain size. The batch must not be null.
void stretchQuad(SpriteBatch* batch, const SharedPtr<Texture>& texture, const Vector2& a, const Vector2& b,
                 const Vector2& size, Color colour, VertexColorBlendMode mode) {
    const Vector2 d = b - a;
    batch->drawQuad(texture, (a + b) * 0.5f, std::atan2(d.y, d.x), Vector2(size.x + d.length(), size.y), colour,
                    mode);
}

}  // namespace Cascadoria
