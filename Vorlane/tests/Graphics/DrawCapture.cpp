/*
 * Swaps the DrawArrays entry of the engine's GL table for a hook that copies GL state and vertices
 * into a list, then forwards to the real GL. The constructor empties the list and installs the
 * hook; the destructor puts the real entry back. The list belongs to this file, not to the object,
 * so two captures alive together would share it.
 */
#include "DrawCapture.h"

#include <cstring>

namespace VorlaneTest {

namespace {

std::vector<CapturedDraw> gDraws;

void readVertices(CapturedDraw& draw) {
    void* pointer = nullptr;
    GLint stride = 0;
    GLint size = 0;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &stride);
    glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &size);
    // A draw whose positions aren't two-component is still recorded, with no vertices.
    if (!pointer || size != 2) {
        return;
    }
    // GL takes stride 0 as tightly packed: two floats, 8 bytes.
    const size_t step = stride == 0 ? 2 * sizeof(float) : static_cast<size_t>(stride);
    const unsigned char* bytes = static_cast<const unsigned char*>(pointer) + step * draw.first;
    for (GLsizei i = 0; i < draw.count; ++i) {
        float xy[2];
        std::memcpy(xy, bytes + step * i, sizeof(xy));
        draw.positions.push_back(Vorlane::Vector2(xy[0], xy[1]));
        if (step == sizeof(Vorlane::PositionTextureColorVert)) {
            Vorlane::PositionTextureColorVert vert;
            std::memcpy(&vert, bytes + step * i, sizeof(vert));
            draw.verts.push_back(vert);
        }
    }
}

void drawArrays(GLenum mode, GLint first, GLsizei count) {
    CapturedDraw draw;
    draw.mode = mode;
    draw.first = first;
    draw.count = count;
    draw.textured = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    draw.texture = static_cast<GLuint>(texture);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &draw.envMode);
    draw.blending = glIsEnabled(GL_BLEND) == GL_TRUE;
    glGetIntegerv(GL_BLEND_SRC, &draw.blendSrc);
    glGetIntegerv(GL_BLEND_DST, &draw.blendDst);
    glGetFloatv(GL_MODELVIEW_MATRIX, draw.modelview);
    // Read before returning, while the caller's client-side array still holds this draw's
    // vertices.
    readVertices(draw);
    gDraws.push_back(draw);
    Vorlane::GLFunctions::real().DrawArrays(mode, first, count);
}

}  // namespace

DrawCapture::DrawCapture() {
    gDraws.clear();
    Vorlane::gl().DrawArrays = drawArrays;
}

DrawCapture::~DrawCapture() { Vorlane::gl().DrawArrays = Vorlane::GLFunctions::real().DrawArrays; }

const std::vector<CapturedDraw>& DrawCapture::draws() const { return gDraws; }

void DrawCapture::clear() { gDraws.clear(); }

}  // namespace VorlaneTest
