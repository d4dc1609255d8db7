#pragma once

#include "Graphics/OpenGL/GLFunctions.h"
#include "Graphics/OpenGL/VertexColorBlendMode.h"

namespace Vorlane {

// The engine's one gateway to the fixed-function GL state that 2D drawing changes all the
// time. It keeps a shadow copy and calls GL only when a requested value differs; GL calls
// made behind its back are not noticed. Loop thread only, with the program's context current.
class GraphicsGL {
public:
    static const int TextureUnitCount = 2;

    struct State {
        struct Blending {
            bool enabled;
            unsigned int srcFactor;
            unsigned int dstFactor;
            Blending();
        };

        struct Texture {
            bool enabled;
            bool texCoordArrayEnabled;
            unsigned int boundTexture;
            VertexColorBlendMode envMode;
            // Puts the unit that GL has active into the same state.
            Texture();
        };

        bool vertexArrayEnabled;
        // Kept per texture unit, for the unit active at the time of the call.
        bool colorArrayEnabled[TextureUnitCount];
        Blending blending;
        int activeTexture;
        Texture textures[TextureUnitCount];
        int viewport[4];
        int boundFramebuffer;

        State();
    };

    struct Extensions {
        bool hasMapBuffer;
        bool hasFramebufferObject;
    };

    // A snapshot of the real GL state (not of the cache), for debugging.
    struct DumpedGLState {
        GLboolean blend;
        GLint blendSrc;
        GLint blendDst;
        GLint activeTexture;
        GLint texEnvMode[TextureUnitCount];
        GLboolean texture2D[TextureUnitCount];
        GLint textureBinding[TextureUnitCount];
        GLint arrayBufferBinding;
        GLint viewport[4];
        GLfloat currentColor[4];
        GLboolean depthTest;
        GLint depthFunc;
        GLboolean lineSmooth;
        GLfloat lineWidth;
        GLfloat modelviewMatrix[16];
        GLfloat projectionMatrix[16];
        GLfloat textureMatrix[16];

        void dump();
        void print() const;
        void printDiffs(const DumpedGLState& other) const;
    };

    static State& getState();

    static void setBlending(bool enabled);
    // The factors are recorded and set only while blending is enabled.
    static void setAlphaBlending(bool enabled, unsigned int src, unsigned int dst);
    static void getAlphaBlending(bool& enabled, unsigned int& src, unsigned int& dst);

    // Server and client active unit together.
    static void setActiveTexture(int unit);
    static int getActiveTexture();
    static void setTextureEnabled(bool enabled);
    static void bindTexture(unsigned int name);
    // After textures were deleted or reloaded: the next bind of any name reaches GL.
    static void invalidateTextures();
    static void setTextureEnvironmentMode(VertexColorBlendMode mode);

    static void enableVertexClientState();
    static void disableVertexClientState();
    static bool isVertexClientStateEnabled();
    static void enableColorClientState();
    static void disableColorClientState();
    static bool isColorClientStateEnabled();
    static void enableTextureClientState();
    static void disableTextureClientState();
    static bool isTextureClientStateEnabled();

    static void setViewport(int x, int y, int w, int h);
    static void getViewport(int& x, int& y, int& w, int& h);
    static void bindFramebuffer(int fbo);
    static int getBoundFramebuffer();

    static void setMatrixMode(unsigned int mode);
    static void loadIdentityMatrix();
    static void setMatrixModeAndLoadIdentity(unsigned int mode);
    static void createOrthoProjection(float left, float right, float bottom, float top, float near, float far);
    static void translate(float x, float y, float z);

    static const Extensions& getExtensions();
    // Reads one pending GL error, logs it and returns it; 0 when there is none.
    static unsigned int checkForError();

private:
    GraphicsGL() = delete;
};

}  // namespace Vorlane
