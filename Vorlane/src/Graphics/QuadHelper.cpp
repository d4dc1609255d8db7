/*
 * Draws single quads at once through OpenGL client arrays, without batching. Each draw call sets
 * the shared colour array and the texture state, then _draw places a unit quad with the modelview
 * matrix. The vertex, texture coordinate and colour arrays are static and shared by the calls, so
 * a call has to finish before the next one starts. Angles are in degrees.
 */
#include "Graphics/QuadHelper.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"

namespace Vorlane {

// A quad of side 1 around the origin in triangle strip order, so that scaling by size gives the
// final dimensions.
const float QuadHelper::mVerts[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
// In the same vertex order as mVerts; v runs against y, with v = 1 at y = -0.5.
const float QuadHelper::mTexCoords[8] = {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f};
// Scratch space, overwritten by each draw with a texture rectangle.
float QuadHelper::mCustomTexCoords[8] = {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f};
uint32_t QuadHelper::mColors[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};

namespace {

void setColours(const Color& colour) {
    uint32_t packed = QuadHelper::packColor(colour.r, colour.g, colour.b, colour.a);
    for (uint32_t& entry : QuadHelper::mColors) {
        entry = packed;
    }
}

void useTexCoords(const float* texCoords) {
    GraphicsGL::setTextureEnabled(true);
    // The stride of 8 bytes is one pair of floats. OpenGL keeps the pointer and reads the array
    // when drawing, so it must outlive this call, as the static arrays do.
    gl().TexCoordPointer(2, GL_FLOAT, 8, texCoords);
    GraphicsGL::enableTextureClientState();
}

}  // namespace

uint32_t QuadHelper::packColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    return Vorlane::packColor(r, g, b, a);
}

void QuadHelper::_draw(const Vector2& centre, float angle, const Vector2& size) {
    gl().VertexPointer(2, GL_FLOAT, 8, mVerts);
    GraphicsGL::enableVertexClientState();
    gl().ColorPointer(4, GL_UNSIGNED_BYTE, 4, mColors);
    GraphicsGL::enableColorClientState();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The calls apply to a vertex in reverse: scale, then rotate, then move. Scaling after the
    // rotation would skew a quad that is not square. With size (4, 2), corner (0.5, 0.5) first
    // becomes (2, 1).
    glTranslatef(centre.x, centre.y, 0.0f);
    glRotatef(angle, 0.0f, 0.0f, 1.0f);
    glScalef(size.x, size.y, 1.0f);
    gl().DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glPopMatrix();
}

void QuadHelper::drawQuad(unsigned int texture, const Vector2& centre, float angle, const Vector2& size,
                          const Color& colour) {
    setColours(colour);
    GraphicsGL::setBlending(true);
    GraphicsGL::setTextureEnabled(true);
    GraphicsGL::bindTexture(texture);
    useTexCoords(mTexCoords);
    _draw(centre, angle, size);
}

void QuadHelper::drawQuad(unsigned int texture, const Vector2& centre, float angle, const Vector2& size,
                          const Rect& texRect, const Color& colour) {
    drawQuad(texture, centre, angle, size, texRect, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, false, colour);
}

// The unnamed parameters have no effect here, so the texture's wrap settings stay as they are.
void QuadHelper::drawQuad(unsigned int texture, const Vector2& centre, float angle, const Vector2& size,
                          const Rect& texRect, unsigned int, unsigned int, bool, const Color& colour) {
    float left = texRect.upper_left.x;
    float top = texRect.upper_left.y;
    float right = left + texRect.size.x;
    float bottom = top + texRect.size.y;
    // Ordered to match mVerts, bottom edge first. An upper left of (0.25, 0) with size (0.5, 0.5)
    // gives u from 0.25 to 0.75 and v from 0.5 to 0.
    const float coords[8] = {left, bottom, right, bottom, left, top, right, top};
    for (int i = 0; i < 8; ++i) {
        mCustomTexCoords[i] = coords[i];
    }
    setColours(colour);
    GraphicsGL::setBlending(true);
    GraphicsGL::setTextureEnabled(true);
    GraphicsGL::bindTexture(texture);
    useTexCoords(mCustomTexCoords);
    _draw(centre, angle, size);
}

// Binds no texture: the quad shows whichever one is bound already.
void QuadHelper::drawQuad(const Vector2& centre, float angle, const Vector2& size, const Color& colour) {
    setColours(colour);
    GraphicsGL::setBlending(true);
    useTexCoords(mTexCoords);
    _draw(centre, angle, size);
}

void QuadHelper::drawQuadColored(const Vector2& centre, float angle, const Vector2& size, const Color& colour) {
    setColours(colour);
    GraphicsGL::setBlending(true);
    GraphicsGL::setTextureEnabled(false);
    GraphicsGL::disableTextureClientState();
    _draw(centre, angle, size);
}

void QuadHelper::drawQuadOutline(const Vector2& centre, float angle, const Vector2& size, float thickness,
                                 const Color& colour) {
    // The bar offsets are rotated in radians, while drawQuadColored takes the angle in degrees.
    float radians = degToRad(angle);
    // The bars are centred on the edges and meet at the corners without overlapping, so a
    // translucent colour is not blended twice there. For size (10, 6) and thickness 2 the
    // horizontal bars are 8 by 2 and span x from -4 to 4; the vertical ones are 2 by 8 and cover x
    // from 4 to 6 on the right.
    Vector2 horizontal(size.x - thickness, thickness);
    Vector2 vertical(thickness, size.y + thickness);
    drawQuadColored(centre + VectorTools::rotateVector(Vector2(0.0f, size.y * 0.5f), radians), angle, horizontal,
                    colour);
    drawQuadColored(centre + VectorTools::rotateVector(Vector2(0.0f, -size.y * 0.5f), radians), angle, horizontal,
                    colour);
    drawQuadColored(centre + VectorTools::rotateVector(Vector2(-size.x * 0.5f, 0.0f), radians), angle, vertical,
                    colour);
    drawQuadColored(centre + VectorTools::rotateVector(Vector2(size.x * 0.5f, 0.0f), radians), angle, vertical,
                    colour);
}

}  // namespace Vorlane
