#include "Graphics/OpenGL/GraphicsGL.h"
#include "GLQueries.h"

#include "Graphics/Textures/TextureManager.h"
#include "Utilities/Logger.h"

#include <cstring>
#include <string>

namespace Vorlane {

namespace {


void printBool(const std::string& label, GLboolean value) {
    Logger::printf("Vorlane", Logger::DEBUG, "%s: %s", label.c_str(), value ? "YES" : "NO");
}

void printEnum(const std::string& label, GLint value) {
    Logger::printf("Vorlane", Logger::DEBUG, "%s: %d", label.c_str(), value);
}


void printUInt(const std::string& label, GLint value) {
    Logger::printf("Vorlane", Logger::DEBUG, "%s: %u", label.c_str(), static_cast<unsigned int>(value));
}

void printTexture(const std::string& label, GLint name) {
    unsigned int texture = static_cast<unsigned int>(name);
    std::string fileName = TextureManager::getManager()->getTextureFileName(texture);
    Logger::printf("Vorlane", Logger::DEBUG, "%s: %10u (%s)", label.c_str(), texture, fileName.c_str());
}

void printFloat(const std::string& label, GLfloat value) {
    Logger::printf("Vorlane", Logger::DEBUG, "%s: %f", label.c_str(), value);
}

void print4Ints(const std::string& label, const GLint* values) {
    Logger::printf("Vorlane", Logger::DEBUG, "%s: %d %d %d %d", label.c_str(), values[0], values[1], values[2],
                   values[3]);
}

void print4Floats(const std::string& label, const GLfloat* values) {
    Logger::printf("Vorlane", Logger::DEBUG, "%s: %f %f %f %f", label.c_str(), values[0], values[1], values[2],
                   values[3]);
}

void printMatrix(const std::string& label, const GLfloat* values) {
    for (int row = 0; row < 4; ++row) {
        print4Floats(label, values + row * 4);
    }
}

bool cmp4Ints(const GLint* a, const GLint* b) { return std::memcmp(a, b, 4 * sizeof(GLint)) == 0; }
bool cmp4Floats(const GLfloat* a, const GLfloat* b) { return std::memcmp(a, b, 16) == 0; }
bool cmpMatrices(const GLfloat* a, const GLfloat* b) { return std::memcmp(a, b, 64) == 0; }

// Prints both values under "A <label>" and "B <label>" when they differ.
template <typename T, typename Print>
void printDiff(const std::string& label, const T& a, const T& b, bool same, Print print) {
    if (same) {
        return;
    }
    print("A " + label, a);
    print("B " + label, b);
}

template <typename T, typename Print>
void printDiff(const std::string& label, const T& a, const T& b, Print print) {
    printDiff(label, a, b, a == b, print);
}

// Both units print under the same labels, unit 0 first.
const char* const kEnvModeLabel = "GL_TEXTURE_ENV_MODE";
const char* const kTexture2DLabel = "GL_TEXTURE_2D";
const char* const kBindingLabel = "GL_TEXTURE_BIDING_2D";

}  // namespace

void GraphicsGL::DumpedGLState::dump() {
    blend = getGLBool(GL_BLEND);
    blendSrc = getGLInt(GL_BLEND_SRC);
    blendDst = getGLInt(GL_BLEND_DST);
    activeTexture = getGLInt(GL_ACTIVE_TEXTURE);
    for (int unit = 0; unit < TextureUnitCount; ++unit) {
        gl().ActiveTexture(GL_TEXTURE0 + unit);
        texEnvMode[unit] = 0;
        gl().GetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &texEnvMode[unit]);
        texture2D[unit] = getGLBool(GL_TEXTURE_2D);
        textureBinding[unit] = getGLInt(GL_TEXTURE_BINDING_2D);
    }
    gl().ActiveTexture(static_cast<GLenum>(activeTexture));
    arrayBufferBinding = getGLInt(GL_ARRAY_BUFFER_BINDING);
    std::memset(viewport, 0, sizeof(viewport));
    gl().GetIntegerv(GL_VIEWPORT, viewport);
    std::memset(currentColor, 0, sizeof(currentColor));
    gl().GetFloatv(GL_CURRENT_COLOR, currentColor);
    depthTest = getGLBool(GL_DEPTH_TEST);
    depthFunc = getGLInt(GL_DEPTH_FUNC);
    lineSmooth = getGLBool(GL_LINE_SMOOTH);
    lineWidth = 0.0f;
    gl().GetFloatv(GL_LINE_WIDTH, &lineWidth);
    std::memset(modelviewMatrix, 0, sizeof(modelviewMatrix));
    std::memset(projectionMatrix, 0, sizeof(projectionMatrix));
    std::memset(textureMatrix, 0, sizeof(textureMatrix));
    gl().GetFloatv(GL_MODELVIEW_MATRIX, modelviewMatrix);
    gl().GetFloatv(GL_PROJECTION_MATRIX, projectionMatrix);
    gl().GetFloatv(GL_TEXTURE_MATRIX, textureMatrix);
}

void GraphicsGL::DumpedGLState::print() const {
    printBool("GL_BLEND", blend);
    printEnum("GL_BLEND_SRC", blendSrc);
    printEnum("GL_BLEND_DST", blendDst);
    printEnum("GL_ACTIVE_TEXTURE", activeTexture);
    for (int unit = 0; unit < TextureUnitCount; ++unit) {
        printEnum(kEnvModeLabel, texEnvMode[unit]);
        printBool(kTexture2DLabel, texture2D[unit]);
        printTexture(kBindingLabel, textureBinding[unit]);
    }
    printUInt("GL_ARRAY_BUFFER_BINDING", arrayBufferBinding);
    print4Ints("GL_VIEWPORT", viewport);
    print4Floats("GL_CURRNET_COLOR", currentColor);
    printBool("GL_DEPTH_TEST", depthTest);
    printEnum("GL_DEPTH_FUNC", depthFunc);
    printBool("GL_LINE_SMOOTH", lineSmooth);
    printFloat("GL_LINE_WIDTH", lineWidth);
    printMatrix("GL_MODELVIEW_MATRIX", modelviewMatrix);
    printMatrix("GL_PROJECTION_MATRIX", projectionMatrix);
    printMatrix("GL_TEXTURE_MATRIX", textureMatrix);
}

void GraphicsGL::DumpedGLState::printDiffs(const DumpedGLState& other) const {
    printDiff("GL_BLEND", blend, other.blend, printBool);
    printDiff("GL_BLEND_SRC", blendSrc, other.blendSrc, printEnum);
    printDiff("GL_BLEND_DST", blendDst, other.blendDst, printEnum);
    printDiff("GL_ACTIVE_TEXTURE", activeTexture, other.activeTexture, printEnum);
    for (int unit = 0; unit < TextureUnitCount; ++unit) {
        printDiff(kTexture2DLabel, texture2D[unit], other.texture2D[unit], printBool);
        printDiff(kBindingLabel, textureBinding[unit], other.textureBinding[unit], printTexture);
        printDiff(kEnvModeLabel, texEnvMode[unit], other.texEnvMode[unit], printEnum);
    }
    printDiff("GL_ARRAY_BUFFER_BINDING", arrayBufferBinding, other.arrayBufferBinding, printUInt);
    printDiff("GL_VIEWPORT", viewport, other.viewport, cmp4Ints(viewport, other.viewport), print4Ints);
    printDiff("GL_CURRNET_COLOR", currentColor, other.currentColor, cmp4Floats(currentColor, other.currentColor),
              print4Floats);
    printDiff("GL_DEPTH_TEST", depthTest, other.depthTest, printBool);
    printDiff("GL_DEPTH_FUNC", depthFunc, other.depthFunc, printEnum);
    printDiff("GL_LINE_SMOOTH", lineSmooth, other.lineSmooth, printBool);
    printDiff("GL_LINE_WIDTH", lineWidth, other.lineWidth, printFloat);
    printDiff("GL_MODELVIEW_MATRIX", modelviewMatrix, other.modelviewMatrix,
              cmpMatrices(modelviewMatrix, other.modelviewMatrix), printMatrix);
    printDiff("GL_PROJECTION_MATRIX", projectionMatrix, other.projectionMatrix,
              cmpMatrices(projectionMatrix, other.projectionMatrix), printMatrix);
    printDiff("GL_TEXTURE_MATRIX", textureMatrix, other.textureMatrix, cmpMatrices(textureMatrix, other.textureMatrix),
              printMatrix);
}

}  // namespace Vorlane
