#pragma once

#include "Graphics/OpenGL/GLFunctions.h"
#include "Graphics/OpenGL/VertexFormats.h"
#include "Math/Vector2.h"

#include <vector>

namespace VorlaneTest {

// One glDrawArrays as GL saw it: the real GL state at the call and the vertices it read.
struct CapturedDraw {
    GLenum mode;
    GLint first;
    GLsizei count;
    bool textured;
    GLuint texture;
    GLint envMode;
    bool blending;
    GLint blendSrc;
    GLint blendDst;
    GLfloat modelview[16];
    // From the vertex array, whatever its stride.
    std::vector<Vorlane::Vector2> positions;
    // Only when the vertex array is the sprite batch's 20-byte vertex.
    std::vector<Vorlane::PositionTextureColorVert> verts;
};

// While it lives, every draw call of the engine's GL table is written down before it
// reaches GL.
class DrawCapture {
public:
    DrawCapture();
    ~DrawCapture();
    DrawCapture(const DrawCapture&) = delete;
    DrawCapture& operator=(const DrawCapture&) = delete;

    const std::vector<CapturedDraw>& draws() const;
    void clear();
};

}  // namespace VorlaneTest
