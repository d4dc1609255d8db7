/*
 * Runs vertex buffers, dynamic chunks, immediate mode, batching and skinning on a real GLES device
 * with a 64 by 64 headless context. Tests draw and read pixels back, or install a GLES2TestDriver
 * and compare the logged GL calls, and some do both. Installing the driver late keeps the setup
 * calls out of the log. Device counters are compared as well, once statsEnabled is switched on.
 * Pixels count from the lower left, and the centre of pixel p lies at (p + 0.5) / 32 - 1 in clip
 * space.
 */
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/Tests/GLES2TestDriver.h"
#include "Runtime/GfxDevice/opengles20/CapabilitiesGLES20.h"
#include "Runtime/GfxDevice/opengles20/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Threads/JobScheduler.h"

#include <TestSupport/CapturedOutput.h>
#include <TestSupport/HeadlessGLContext.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Calls;

// The smallest program the draws need: position at 0, colour at 1, the MVP matrix.
class ColorProgram {
public:
    ColorProgram() {
        const char* vertexSource =
            "attribute vec4 position; attribute vec4 color; uniform mat4 glstate_matrix_mvp; varying vec4 c;\n"
            "void main() { gl_Position = glstate_matrix_mvp * position; c = color; }\n";
        const char* fragmentSource = "precision mediump float; varying vec4 c; void main() { gl_FragColor = c; }\n";
        program = glCreateProgram();
        const GLuint shaders[2] = {Compile(GL_VERTEX_SHADER, vertexSource), Compile(GL_FRAGMENT_SHADER, fragmentSource)};
        glAttachShader(program, shaders[0]);
        glAttachShader(program, shaders[1]);
        // Attribute locations take effect at the next link, so both are bound before
        // glLinkProgram.
        glBindAttribLocation(program, 0, "position");
        glBindAttribLocation(program, 1, "color");
        glLinkProgram(program);
        glDeleteShader(shaders[0]);
        glDeleteShader(shaders[1]);
        // -1 marks a matrix the program lacks, the same value glGetUniformLocation returns for an
        // unknown name. The array starts uninitialised and the device is handed all of it, so each
        // slot has to be set.
        for (GLint& location : locations) location = -1;
        locations[kPerDrawMVP] = glGetUniformLocation(program, "glstate_matrix_mvp");
    }
    ~ColorProgram() { glDeleteProgram(program); }
    // Shader compile errors show up here too, since a program with a shader that failed to compile
    // does not link. The matrix uniform is required because without it the draws would ignore the
    // world matrix.
    bool linked() const {
        GLint status = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &status);
        return status == GL_TRUE && locations[kPerDrawMVP] >= 0;
    }

    GLuint program;
    GLint locations[kPerDrawMatrixCount];

private:
    static GLuint Compile(GLenum kind, const char* source) {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }
};

// Gives each test a fresh device as the active one, with a viewport over the whole target and the
// colour program built but not in use. No driver is installed until a test makes one.
class GLES2VBOTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(2, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        context.makeCurrent();
        context.resetState();
        ResetExtensionCache();
        TestSupport::CapturedOutput output;
        device.reset(static_cast<GfxDeviceGLES20*>(CreateGLES20GfxDevice()));
        savedCaps = GetDeviceCaps();
        SetGfxDevice(device.get());
        device->SetViewport(0, 0, 64, 64);
        program.reset(new ColorProgram());
    }
    void TearDown() override {
        // The driver goes first, so that the real GL table is back before the program and the
        // device are destroyed.
        driver.reset();
        program.reset();
        SetGfxDevice(nullptr);
        device.reset();
        GetDeviceCaps() = savedCaps;
        ResetExtensionCache();
    }

    // A failed ASSERT returns from this helper alone; the calling test runs on.
    void UseColorProgram() {
        ASSERT_TRUE(program->linked());
        device->UseGLProgram(program->program);
        device->SetPerDrawMatrixLocations(program->locations);
    }

    void ReadPixel(int x, int y, uint8_t rgba[4]) { device->ReadBackBufferPixels(x, y, 1, 1, rgba); }

    static VertexChannelBinding PositionAndColor() {
        VertexChannelBinding binding;
        binding.Bind(kShaderChannelVertex, 1);
        binding.Bind(kShaderChannelColor, 2);
        return binding;
    }

    std::unique_ptr<GfxDeviceGLES20> device;
    std::unique_ptr<GLES2TestDriver> driver;
    DeviceCapabilities savedCaps;
    std::unique_ptr<ColorProgram> program;
};

// Twelve bytes of position and four of colour with no padding, which gives the stride of 16.
struct ColoredVertex {
    float position[3];
    uint8_t color[4];
};

TEST_F(GLES2VBOTest, ATriangleInAVertexBufferIsDrawnWhereItsMatrixPutsIt) {
    UseColorProgram();
    // The left half of the screen, in clip space once the world matrix shifts it left.
    const ColoredVertex vertices[3] = {{{0, -1, 0}, {255, 0, 0, 255}},
                                       {{1, -1, 0}, {255, 0, 0, 255}},
                                       {{0, 1, 0}, {255, 0, 0, 255}}};
    VertexStreamBuffer streams;
    streams.channels[kShaderChannelVertex] = const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(vertices[0].position));
    streams.channels[kShaderChannelColor] = const_cast<uint8_t*>(vertices[0].color);
    streams.stride = sizeof(ColoredVertex);
    streams.vertexCount = 3;
    const uint16_t indices[3] = {0, 1, 2};
    IndexBufferData indexData;
    indexData.indices = indices;
    indexData.count = 3;

    VBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(streams);
    vbo->UpdateIndexData(indexData);
    EXPECT_EQ(16, vbo->GetVertexStride());
    EXPECT_EQ(1, device->GetVBOCount());

    device->Clear(kGfxClearColor, ColorRGBAFloat(0, 0, 1, 1), 1.0f, 0);
    device->GetFrameStats().statsEnabled = true;
    Matrix4x4f world;
    world.SetTranslate(Vector3f(-0.9f, 0, 0));
    device->SetWorldMatrix(world);
    vbo->DrawVBO(PositionAndColor(), 0, 3, 0, 1, 0, 3, 0);

    // Shifted by -0.9, the corners lie at (-0.9, -1), (0.1, -1) and (-0.9, 1). Pixel (8, 20) is
    // about (-0.73, -0.36), inside, and would be missed without the shift; pixel (56, 20) is at x
    // 0.77, outside.
    uint8_t inside[4], outside[4];
    ReadPixel(8, 20, inside);
    ReadPixel(56, 20, outside);
    EXPECT_EQ(255, inside[0]);
    EXPECT_EQ(0, inside[2]);
    EXPECT_EQ(0, outside[0]);
    EXPECT_EQ(255, outside[2]);
    EXPECT_EQ(1, device->GetFrameStats().counters.drawCalls);
    device->DeleteVBO(vbo);
    EXPECT_EQ(0, device->GetVBOCount());
}

// A position and a normal take 12 bytes each, so 100 vertices need 32 + 100 * 24 = 2432 bytes, and
// 50 vertices need 32 + 50 * 24 = 1232.
TEST_F(GLES2VBOTest, InterleavesThePresentChannelsAfterThirtyTwoBytes) {
    std::vector<float> positions(300, 1.0f), normals(300, 0.0f);
    VertexStreamBuffer streams;
    streams.channels[kShaderChannelVertex] = reinterpret_cast<uint8_t*>(positions.data());
    streams.channels[kShaderChannelNormal] = reinterpret_cast<uint8_t*>(normals.data());
    streams.vertexCount = 100;
    driver.reset(new GLES2TestDriver());
    GLES2VBO vbo(*device);
    device->GetFrameStats().statsEnabled = true;
    vbo.UpdateVertexData(streams);
    EXPECT_EQ(1, device->GetFrameStats().counters.uploads);
    EXPECT_EQ(2432, device->GetFrameStats().counters.uploadBytes);
    EXPECT_EQ(24, vbo.GetVertexStride());
    EXPECT_EQ(2432, vbo.GetAllocatedSize());
    // The layout holds byte offsets stored as pointers, hence the casts to integers. Positions
    // start at 32 and normals 12 bytes later at 44; a channel that was not supplied stays null.
    EXPECT_EQ(32, reinterpret_cast<intptr_t>(vbo.GetChannelLayout().channels[kShaderChannelVertex]));
    EXPECT_EQ(44, reinterpret_cast<intptr_t>(vbo.GetChannelLayout().channels[kShaderChannelNormal]));
    EXPECT_EQ(nullptr, vbo.GetChannelLayout().channels[kShaderChannelColor]);
    EXPECT_EQ((Calls{"BufferData(0x8892, 2432, 0x88e4)"}), driver->callsStartingWith("BufferData("));

    // The same size again goes through BufferSubData, another size through BufferData.
    driver->clear();
    vbo.UpdateVertexData(streams);
    EXPECT_EQ((Calls{"BufferSubData(0x8892, 0, 2432)"}), driver->callsStartingWith("BufferSub"));
    EXPECT_TRUE(driver->callsStartingWith("BufferData(").empty());
    streams.vertexCount = 50;
    driver->clear();
    vbo.UpdateVertexData(streams);
    EXPECT_EQ((Calls{"BufferData(0x8892, 1232, 0x88e4)"}), driver->callsStartingWith("BufferData("));
}

TEST_F(GLES2VBOTest, DynamicModeKeepsThreeBuffersAndMapsTheNextOneEachTime) {
    std::vector<float> positions(30, 2.0f);
    VertexStreamBuffer streams;
    streams.channels[kShaderChannelVertex] = reinterpret_cast<uint8_t*>(positions.data());
    streams.vertexCount = 10;
    GLES2VBO vbo(*device);
    vbo.SetDynamicMode(1);
    vbo.UpdateVertexData(streams);
    for (int index = 0; index < 3; ++index) EXPECT_NE(0u, vbo.GetVertexBuffer(index)) << index;

    VertexStreamBuffer mapped;
    ASSERT_TRUE(vbo.MapVertexStream(mapped));
    EXPECT_TRUE(vbo.IsMapped());
    ASSERT_NE(nullptr, mapped.channels[kShaderChannelVertex]);
    // Index 29 is the z of the tenth and last vertex, so the mapped memory must already hold the
    // earlier upload up to its end.
    EXPECT_EQ(2.0f, reinterpret_cast<float*>(mapped.channels[kShaderChannelVertex])[29]);
    vbo.UnmapVertexStream();
    EXPECT_FALSE(vbo.IsMapped());

    vbo.SetDynamicMode(0);
    // Installed after the mode switch, so the two deletions in the log belong to the next upload:
    // that is when the extra buffers go.
    driver.reset(new GLES2TestDriver());
    vbo.UpdateVertexData(streams);
    EXPECT_EQ(0u, vbo.GetVertexBuffer(1));
    EXPECT_EQ(0u, vbo.GetVertexBuffer(2));
    EXPECT_EQ((Calls{"DeleteBuffers(1)", "DeleteBuffers(1)"}), driver->callsStartingWith("DeleteBuffers"));
}

TEST_F(GLES2VBOTest, DynamicChunksReserveWholeKilobytesAndDrawWholeQuads) {
    DynamicGLES2VBO& dynamic = device->GetDynamicGLES2VBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Bits 0 and 1 select two channels of three floats, giving the stride of 24. The request is
    // for no vertices, yet the chunk has a real pointer and room for at least 1024.
    const uint32_t positionsAndNormals = 3;
    ASSERT_TRUE(dynamic.GetChunk(positionsAndNormals, 0, 0, DynamicVBO::kIndexedTriangles, &vertices, &indices));
    EXPECT_NE(nullptr, vertices);
    EXPECT_EQ(24, dynamic.GetStride());
    EXPECT_GE(dynamic.GetVertexCapacity(), 1024);

    driver.reset(new GLES2TestDriver());
    // A chunk is taken, filled, released with the counts really used and then drawn, in that
    // order. Here nothing was used, so the draw must issue no GL call.
    dynamic.ReleaseChunk(0, 0);
    dynamic.DrawChunk(PositionAndColor(), 0);
    EXPECT_TRUE(driver->callsStartingWith("Draw").empty()) << "an empty chunk draws nothing";

    // A whole quad becomes two triangles, or six indices. 8 vertices make 2 quads and 12 indices;
    // 6 vertices make 1 quad and 6 indices, and the last two vertices are left out.
    const struct {
        int vertices;
        std::string draw;
    } quads[] = {{8, "DrawElements(0x4, 12, 0x1403)"}, {6, "DrawElements(0x4, 6, 0x1403)"}};
    for (const auto& c : quads) {
        ASSERT_TRUE(dynamic.GetChunk(1, c.vertices, 0, DynamicVBO::kQuads, &vertices, &indices));
        std::memset(vertices, 0, c.vertices * 12);
        dynamic.ReleaseChunk(c.vertices, 0);
        driver->clear();
        dynamic.DrawChunk(PositionAndColor(), c.vertices / 2);
        EXPECT_EQ(Calls{c.draw}, driver->callsStartingWith("DrawElements")) << c.vertices;
    }
}

TEST_F(GLES2VBOTest, ImmediateQuadsDrawTheSharedIndicesAndReadBack) {
    UseColorProgram();
    device->Clear(kGfxClearColor, ColorRGBAFloat(0, 0, 0, 1), 1.0f, 0);
    device->GetFrameStats().statsEnabled = true;
    driver.reset(new GLES2TestDriver());
    device->ImmediateBegin(kPrimitiveQuads);
    device->ImmediateColor(0, 1, 0, 1);
    device->ImmediateVertex(-1, -1, 0);
    device->ImmediateVertex(0, -1, 0);
    device->ImmediateVertex(0, 0, 0);
    device->ImmediateVertex(-1, 0, 0);
    device->ImmediateEnd();
    // The draw uses six indices, yet the index upload is 12288 bytes. At two bytes an index that
    // is 6144 indices, enough for 1024 quads, so later quad draws can share them.
    EXPECT_EQ((Calls{"DrawElements(0x4, 6, 0x1403)"}), driver->callsStartingWith("Draw"));
    EXPECT_EQ((Calls{"BufferData(0x8893, 12288, 0x88e4)"}), driver->callsStartingWith("BufferData"));
    EXPECT_EQ(2, device->GetFrameStats().counters.triangles);
    EXPECT_TRUE(device->GetImmediateVertices().empty());

    // The quad covers clip -1 to 0 both ways, which is pixels 0 to 31, so (10, 10) is green and
    // (50, 50) keeps the black clear colour.
    uint8_t pixel[4];
    ReadPixel(10, 10, pixel);
    EXPECT_EQ(255, pixel[1]);
    ReadPixel(50, 50, pixel);
    EXPECT_EQ(0, pixel[1]);

    // One vertex is no quad at all; an empty array draws nothing.
    driver->clear();
    // The single vertex still leads to a draw call, with a count of 0, while the second pair, with
    // no vertex, adds none. That is why the log holds one entry.
    device->ImmediateBegin(kPrimitiveQuads);
    device->ImmediateVertex(0, 0, 0);
    device->ImmediateEnd();
    device->ImmediateBegin(kPrimitiveQuads);
    device->ImmediateEnd();
    EXPECT_EQ((Calls{"DrawElements(0x4, 0, 0x1403)"}), driver->callsStartingWith("Draw"));
}

TEST_F(GLES2VBOTest, ImmediateModeFlushesAtAWholePrimitivePastTheCount) {
    driver.reset(new GLES2TestDriver());
    device->ImmediateBegin(kPrimitiveTriangles);
    // The flush comes inside the loop, before ImmediateEnd. 2046 vertices are 682 whole triangles,
    // so no triangle is split between two draws, and ImmediateEnd sends the two left over.
    for (int i = 0; i < 2048; ++i) device->ImmediateVertex(0, 0, 0);
    EXPECT_EQ((Calls{"DrawArrays(0x4, 0, 2046)"}), driver->callsStartingWith("Draw"));
    device->ImmediateEnd();
    EXPECT_EQ((Calls{"DrawArrays(0x4, 0, 2046)", "DrawArrays(0x4, 0, 2)"}), driver->callsStartingWith("Draw"));

    driver->clear();
    device->ImmediateBegin(kPrimitiveLines);
    // Lines flush at 2044 vertices, which is 1022 whole lines, leaving 6 of the 2050 for
    // ImmediateEnd.
    for (int i = 0; i < 2050; ++i) device->ImmediateVertex(0, 0, 0);
    device->ImmediateEnd();
    EXPECT_EQ((Calls{"DrawArrays(0x1, 0, 2044)", "DrawArrays(0x1, 0, 6)"}), driver->callsStartingWith("Draw"));
}

TEST_F(GLES2VBOTest, ImmediateAttributesAreStoredForTheNextVertex) {
    device->ImmediateColor(1.5f, -0.2f, 0.5f, 1.0f);
    // Colours are clamped to 0..1, scaled by 255 and cut, not rounded: 1.5 gives 255, -0.2 gives
    // 0, and 0.5 gives 127 from 127.5.
    const uint8_t expected[4] = {255, 0, 127, 255};
    EXPECT_EQ(0, std::memcmp(expected, device->GetCurrentImmediateVertex().color, 4));
    device->ImmediateTexCoord(3, 1, 2, 3);
    EXPECT_EQ(2.0f, device->GetCurrentImmediateVertex().texCoords[3][1]);
    TestSupport::CapturedOutput output;
    device->ImmediateTexCoord(8, 9, 9, 9);
    EXPECT_NE(std::string::npos, output.text().find("Invalid unit for texcoord"));
}

TEST_F(GLES2VBOTest, FogParametersFollowTheFogMode) {
    // x is density / sqrt(ln 2) and y is density / ln 2, here from 0.5. z is -1 / (end - start)
    // and w is end / (end - start): 10 and 30 give -0.05 and 1.5, so z * distance + w falls from 1
    // at 10 to 0 at 30. Equal start and end would divide by zero, and there both are expected to
    // be 0.
    const struct {
        float start, end;
        Vector4f expected;
    } cases[] = {{10, 10, Vector4f(0.6005612f, 0.7213475f, 0, 0)}, {10, 30, Vector4f(0.6005612f, 0.7213475f, -0.05f, 1.5f)}};
    for (const auto& c : cases) {
        FogParams fog;
        fog.mode = kFogLinear;
        fog.start = c.start;
        fog.end = c.end;
        fog.density = 0.5f;
        device->EnableFog(fog);
        device->PrepareDrawState(false);
        const Vector4f params = device->GetBuiltinParamValues().GetVectorParam(kShaderVecFFFogParams);
        EXPECT_NEAR(c.expected.x, params.x, 1e-6f);
        EXPECT_NEAR(c.expected.y, params.y, 1e-6f);
        EXPECT_NEAR(c.expected.z, params.z, 1e-6f);
        EXPECT_NEAR(c.expected.w, params.w, 1e-6f);
    }
}

TEST_F(GLES2VBOTest, OnlyTheMatricesTheProgramHasAreSent) {
    // A lit key with a light is the emulation that needs the normal matrix.
    device->SetFixedLighting(true, false, kColorMatDisabled);
    GfxVertexLight light;
    light.type = 1;
    device->SetLight(0, light);
    device->DisableLights(1);
    Matrix4x4f view;
    view.SetScale(Vector3f(2, 4, 6));
    device->SetViewMatrix(view);
    device->SetNormalizeAndWinding(kUniformScaleTransformType, false);
    device->SetNormalScale(0.5f);
    // This local hides the fixture's program. It is the emulation program for the state set above,
    // so its slots tell which matrices the draw state has to send.
    FixedFunctionProgramGLES20* program = GetFixedFunctionProgram(device->MakeFixedFunctionState());
    const BuiltinMatrixParamSlot* slots = program->GetParams().GetBuiltinMatrixParams();
    size_t used = 0;
    // Counts the slots with a real location; one matrix upload is expected for each.
    for (int slot = 0; slot < kPerDrawMatrixCount; ++slot) used += slots[slot].location >= 0 ? 1 : 0;
    ASSERT_GE(slots[kPerDrawNormalMatrix].location, 0);
    driver.reset(new GLES2TestDriver());
    device->PrepareDrawState(false);
    EXPECT_EQ(used, driver->callsStartingWith("UniformMatrix").size());
    const Calls normal = driver->callsStartingWith("UniformMatrix3fv");
    ASSERT_EQ(1u, normal.size());
    // GL chooses the location at the front of the text, so the search starts at the comma after
    // it. The view scale (2, 4, 6) times the normal scale 0.5 gives the diagonal 1, 2, 3.
    EXPECT_NE(std::string::npos, normal[0].find(", 1, 0, 0, 0, 2, 0, 0, 0, 3)")) << normal[0];
}

TEST_F(GLES2VBOTest, ATriangleDrawnWithoutAProgramGoesThroughTheFixedFunctionEmulation) {
    const ColoredVertex vertices[3] = {{{-1, -1, 0}, {0, 255, 0, 255}},
                                       {{0, -1, 0}, {0, 255, 0, 255}},
                                       {{-1, 1, 0}, {0, 255, 0, 255}}};
    VertexStreamBuffer streams;
    streams.channels[kShaderChannelVertex] = const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(vertices[0].position));
    streams.channels[kShaderChannelColor] = const_cast<uint8_t*>(vertices[0].color);
    streams.stride = sizeof(ColoredVertex);
    streams.vertexCount = 3;
    const uint16_t indices[3] = {0, 1, 2};
    IndexBufferData indexData;
    indexData.indices = indices;
    indexData.count = 3;
    VBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(streams);
    vbo->UpdateIndexData(indexData);
    // Guards the premise of the test: the emulation is for draws made with no program bound.
    ASSERT_FALSE(device->IsGpuProgramBound());

    device->Clear(kGfxClearColor, ColorRGBAFloat(0, 0, 1, 1), 1.0f, 0);
    vbo->DrawVBO(PositionAndColor(), 0, 3, 0, 1, 0, 3, 0);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLint>(GetFixedFunctionProgram(device->MakeFixedFunctionState())->GetGLProgram()), current);

    // Pixel (4, 4) is near (-0.86, -0.86), inside the green triangle; (60, 60) lies beyond it and
    // keeps the blue clear colour.
    uint8_t inside[4], outside[4];
    ReadPixel(4, 4, inside);
    ReadPixel(60, 60, outside);
    EXPECT_EQ((std::vector<int>{0, 255, 0}), (std::vector<int>{inside[0], inside[1], inside[2]}));
    EXPECT_EQ((std::vector<int>{0, 0, 255}), (std::vector<int>{outside[0], outside[1], outside[2]}));
    device->DeleteVBO(vbo);
}

TEST_F(GLES2VBOTest, StaticBatchDrawsOneListOverTheSharedBuffer) {
    UseColorProgram();
    const ColoredVertex vertices[6] = {{{-1, -1, 0}, {0, 255, 0, 255}}, {{0, -1, 0}, {0, 255, 0, 255}},
                                       {{-1, 0, 0}, {0, 255, 0, 255}},  {{0, 0, 0}, {255, 0, 0, 255}},
                                       {{1, 0, 0}, {255, 0, 0, 255}},   {{0, 1, 0}, {255, 0, 0, 255}}};
    VertexStreamBuffer streams;
    streams.channels[kShaderChannelVertex] = const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(vertices[0].position));
    streams.channels[kShaderChannelColor] = const_cast<uint8_t*>(vertices[0].color);
    streams.stride = sizeof(ColoredVertex);
    streams.vertexCount = 6;
    VBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(streams);
    const uint16_t indices[6] = {0, 1, 2, 3, 4, 5};

    device->Clear(kGfxClearColor, ColorRGBAFloat(0, 0, 0, 1), 1.0f, 0);
    device->GetFrameStats().statsEnabled = true;
    device->StartStaticBatch(PositionAndColor(), false);
    // The third argument is a byte offset into indices: 6 skips three two-byte indices, so the
    // second call adds 3, 4, 5. The first two arguments give a start and a count, so 100 to 120
    // and 40 to 50 merge into 40 to 120, end exclusive. The ranges are only bookkeeping here, as
    // the indices drawn are 0 to 5.
    ASSERT_TRUE(device->AddToStaticBatch(100, 20, 0, indices, 3));
    ASSERT_TRUE(device->AddToStaticBatch(40, 10, 6, indices, 3));
    EXPECT_EQ(40u, device->GetStaticBatchMinVertex());
    EXPECT_EQ(120u, device->GetStaticBatchMaxVertex());
    driver.reset(new GLES2TestDriver());
    device->DrawStaticBatch(vbo, Matrix4x4f(), 0, 2, 0);
    EXPECT_EQ((Calls{"DrawElements(0x4, 6, 0x1403)"}), driver->callsStartingWith("Draw"));
    const GfxDeviceStats::Counters& counters = device->GetFrameStats().counters;
    EXPECT_EQ(1, counters.batches);
    EXPECT_EQ(2, counters.batchedDrawCalls);
    EXPECT_EQ(2, counters.batchedTriangles);

    // Green at (8, 8) comes from the first triangle and red at (36, 36) from the second, so both
    // parts of the joined list were drawn.
    uint8_t pixel[4];
    ReadPixel(8, 8, pixel);
    EXPECT_EQ(255, pixel[1]);
    ReadPixel(36, 36, pixel);
    EXPECT_EQ(255, pixel[0]);

    // What would pass the index limit is refused and leaves the batch as it was.
    device->StartStaticBatch(PositionAndColor(), false);
    std::vector<uint16_t> many(GetStaticBatchIndexLimit() + 3, 0);
    TestSupport::CapturedOutput output;
    EXPECT_FALSE(device->AddToStaticBatch(0, 1, 0, many.data(), static_cast<int>(many.size())));
    EXPECT_EQ(0, device->GetStaticBatchIndexCount());
    // Exactly the limit is still accepted, which also shows that the refused call used up no room.
    EXPECT_TRUE(device->AddToStaticBatch(0, 1, 0, many.data(), GetStaticBatchIndexLimit()));
    device->DeleteVBO(vbo);
}

TEST_F(GLES2VBOTest, DynamicBatchTransformsMeshesIntoOneDraw) {
    UseColorProgram();
    const ColoredVertex triangle[3] = {{{0, 0, 0}, {0, 0, 255, 255}}, {{0.5f, 0, 0}, {0, 0, 255, 255}},
                                       {{0, 0.5f, 0}, {0, 0, 255, 255}}};
    VertexStreamBuffer streams;
    streams.channels[kShaderChannelVertex] = const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(triangle[0].position));
    streams.channels[kShaderChannelColor] = const_cast<uint8_t*>(triangle[0].color);
    streams.stride = sizeof(ColoredVertex);
    streams.vertexCount = 3;
    const uint16_t indices[3] = {0, 1, 2};
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);

    device->Clear(kGfxClearColor, ColorRGBAFloat(0, 0, 0, 1), 1.0f, 0);
    device->StartDynamicBatch(PositionAndColor(), mask, 6, 6, false);
    ASSERT_TRUE(device->IsDynamicBatchGranted());
    Matrix4x4f left, right;
    left.SetTranslate(Vector3f(-0.9f, -0.9f, 0));
    right.SetTranslate(Vector3f(0.3f, 0.3f, 0));
    // Two matrices share one draw, so the positions must be transformed before it. The second
    // mesh's indices 0, 1, 2 must also end up naming the three vertices after the first mesh's.
    ASSERT_TRUE(device->AddToDynamicBatch(left, streams, 0, 3, indices, 3));
    ASSERT_TRUE(device->AddToDynamicBatch(right, streams, 0, 3, indices, 3));
    TestSupport::CapturedOutput output;
    // Six vertices were reserved and both triangles have used them up. The refusal must leave
    // those two intact, so the draw below still has 6 indices.
    EXPECT_FALSE(device->AddToDynamicBatch(right, streams, 0, 3, indices, 3)) << "past maxVertices";
    driver.reset(new GLES2TestDriver());
    device->DrawDynamicBatch(0, 2);
    EXPECT_EQ((Calls{"DrawElements(0x4, 6, 0x1403)"}), driver->callsStartingWith("Draw"));

    // (6, 6) falls in the triangle moved to (-0.9, -0.9) and (45, 45) in the one moved to (0.3,
    // 0.3); (32, 6) lies outside both.
    uint8_t pixel[4];
    ReadPixel(6, 6, pixel);
    EXPECT_EQ(255, pixel[2]);
    ReadPixel(45, 45, pixel);
    EXPECT_EQ(255, pixel[2]);
    ReadPixel(32, 6, pixel);
    EXPECT_EQ(0, pixel[2]);
}

TEST_F(GLES2VBOTest, SkinningJobsWriteTheMappedBuffersEvenPastTheReservedCount) {
    // SetUp creates no scheduler, so the test makes its own and destroys it last, after the jobs
    // are finished and the buffers deleted.
    CreateJobScheduler(4);
    const int kMeshes = 6;
    std::vector<float> positions(3 * 4, 0.0f);
    VertexStreamBuffer streams;
    streams.channels[kShaderChannelVertex] = reinterpret_cast<uint8_t*>(positions.data());
    streams.vertexCount = 4;
    // The vector kernels' position-and-two-words layout stands in for a mesh; one vertex
    // fits the positions-only buffer. The leak checker sees every bone matrix freed.
    std::vector<float> source(5, 1.0f);
    const int32_t influences[4] = {0, 0, 0, 0};
    std::vector<VBO*> buffers;

    // Two jobs are announced but six are queued, and each QueueSkinningJob call still has to
    // return true.
    device->StartSkinningJobs(2);
    for (int mesh = 0; mesh < kMeshes; ++mesh) {
        VBO* vbo = device->CreateVBO();
        vbo->SetDynamicMode(1);
        vbo->UpdateVertexData(streams);
        buffers.push_back(vbo);
        // info lasts for one pass of the loop and carries only pointers to source and influences.
        // Those are declared outside so that they outlive the jobs, which may run until
        // FinishSkinningJobs.
        SkinningJobInfo info;
        info.bonesPerVertex = 1;
        info.influences = influences;
        info.source = source.data();
        // A vertex is 20 bytes: 12 of position, then 8 copied from offset 12. One such vertex fits
        // in the buffer's four positions of 12 bytes, 48 in all.
        info.sourceStride = info.destinationStride = 20;
        info.copyOffset = 12;
        info.copySize = 8;
        info.vertexCount = 1;
        info.AllocateBoneMatrices(1)->SetTranslate(Vector3f(1, 2, 3));
        EXPECT_TRUE(device->QueueSkinningJob(info, vbo));
    }
    EXPECT_TRUE(device->AreSkinningJobsOutstanding());
    device->FinishSkinningJobs();
    EXPECT_FALSE(device->AreSkinningJobsOutstanding());
    // Finishing the jobs must also have unmapped the buffers, which is checked before each is
    // deleted.
    for (VBO* vbo : buffers) {
        EXPECT_FALSE(vbo->IsMapped());
        device->DeleteVBO(vbo);
    }
    DestroyJobScheduler();
}

}  // namespace
