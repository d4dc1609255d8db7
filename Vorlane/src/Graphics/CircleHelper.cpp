/*
 * Draws filled circle slices and curved arrows with OpenGL from one shared vertex table. Each draw
 * refills the table around a unit circle, overwrites the points that differ, and lets the matrix
 * set up by startDrawing scale, turn and place the shape. finishDrawing must follow to restore the
 * matrix.
 */
#include "Graphics/CircleHelper.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"

#include <cmath>

namespace Vorlane {

// Three points of two floats per segment, with one packed colour per point in the table below.
float CircleHelper::mVerts[SegmentCount * 3 * 2];
uint32_t CircleHelper::mVertColors[SegmentCount * 3];
const float CircleHelper::mSegStep = 360.0f / static_cast<float>(SegmentCount);

namespace {

// Angle 0 points along positive y.
Vector2 direction(float radians) { return VectorTools::rotateVector(Vector2(0.0f, 1.0f), radians); }

void setPoint(int point, const Vector2& value) {
    CircleHelper::mVerts[point * 2] = value.x;
    CircleHelper::mVerts[point * 2 + 1] = value.y;
}

void startDrawing(const Vector2& centre, float angle, float scaleX, float scaleY) {
    GraphicsGL::setBlending(true);
    GraphicsGL::setTextureEnabled(false);
    // The strides are in bytes: 8 for two floats, 4 for one packed colour.
    gl().VertexPointer(2, GL_FLOAT, 8, CircleHelper::mVerts);
    GraphicsGL::enableVertexClientState();
    gl().ColorPointer(4, GL_UNSIGNED_BYTE, 4, CircleHelper::mVertColors);
    GraphicsGL::enableColorClientState();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The calls act on a point in reverse order, so it is scaled, then rotated, then moved to the
    // centre.
    glTranslatef(centre.x, centre.y, 0.0f);
    glRotatef(angle, 0.0f, 0.0f, 1.0f);
    glScalef(scaleX, scaleY, 1.0f);
}

void finishDrawing() {
    GraphicsGL::disableVertexClientState();
    GraphicsGL::disableColorClientState();
    glPopMatrix();
}

}  // namespace

uint32_t CircleHelper::packColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    return Vorlane::packColor(r, g, b, a);
}

void CircleHelper::_resetVerts(const Color& colour) {
    for (int i = 0; i < SegmentCount; ++i) {
        float from = static_cast<float>(i) / SegmentCount * TWO_PI;
        float to = static_cast<float>(i + 1) / SegmentCount * TWO_PI;
        setPoint(i * 3, Vector2(0.0f, 0.0f));
        setPoint(i * 3 + 1, direction(from));
        setPoint(i * 3 + 2, direction(to));
    }
    uint32_t packed = packColor(colour.r, colour.g, colour.b, colour.a);
    for (uint32_t& entry : mVertColors) {
        entry = packed;
    }
}

void CircleHelper::drawFilledCircleSegment(const Vector2& centre, float angle, float radius, float segment,
                                           bool flag, const Color& colour) {
    _resetVerts(colour);
    // Outside 0 to 360 the slice would ask for triangles the table does not hold.
    segment = std::isnan(segment) ? 0.0f : clampf(segment, 0.0f, 360.0f);
    float x = segment / 360.0f * SegmentCount;
    int count = static_cast<int>(x);
    // The last, partly covered triangle has its end pulled back to the exact angle. With 32
    // segments, 100 degrees gives x = 8.89: eight whole triangles and a cut ninth. At 360 every
    // triangle is whole and this is skipped.
    if (count <= SegmentCount - 1) {
        setPoint(count * 3 + 2, direction(degToRad(mSegStep * x)));
        ++count;
    }
    // A negative y scale mirrors the slice.
    startDrawing(centre, angle, radius, flag ? radius : -radius);
    gl().DrawArrays(GL_TRIANGLES, 0, 3 * count);
    finishDrawing();
}

void CircleHelper::drawCurvedArrow(const Vector2& centre, float angle, float radius, float arc, bool flag,
                                   float lineWidth, const Color& colour) {
    _resetVerts(colour);
    float step = arc / SegmentCount;
    for (int i = 0; i < SegmentCount; ++i) {
        // Stops one step short of the arc's end, which the tip supplies.
        setPoint(i, direction(degToRad(static_cast<float>(i) * step)));
    }
    Vector2 tip = direction(degToRad(arc));
    // Ten degrees back from the tip toward the start: 80 for an arc of 90, -80 for -90.
    float barb = degToRad(arc > 0.0f ? arc - 10.0f : arc + 10.0f);
    // The strip runs from the arc to the tip, outside the circle, inside it and back, closing the
    // head. Points 32 to 35 continue the arc when SegmentCount is 32, so these indices and the 36
    // below depend on it.
    setPoint(32, tip);
    setPoint(33, VectorTools::rotateVector(Vector2(0.0f, 1.1f), barb));
    setPoint(34, VectorTools::rotateVector(Vector2(0.0f, 0.85f), barb));
    setPoint(35, tip);
    startDrawing(centre, angle, flag ? radius : -radius, radius);
    glLineWidth(lineWidth);
    gl().DrawArrays(GL_LINE_STRIP, 0, 36);
    finishDrawing();
}

}  // namespace Vorlane
