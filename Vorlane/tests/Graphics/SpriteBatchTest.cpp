/*
 * Checks the vertices a sprite batch produces and the way it groups calls into GL draws. A test
 * starts the batch, queues shapes and flushes, and a DrawCapture created beforehand records what
 * reaches GL. Shape tests compare positions, texture coordinates and packed colours; grouping
 * tests look at which calls share a draw and in what order the draws come. Further tests cover
 * blend state, refused input, reuse across frames and calls made outside a start and flush pair.
 */
#include "BatchFixture.h"
#include "DrawCapture.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/SpriteBatch.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Vorlane::Color;
using Vorlane::GraphicsGL;
using Vorlane::PositionTextureColorVert;
using Vorlane::Rect;
using Vorlane::SharedPtr;
using Vorlane::SpriteBatch;
using Vorlane::Texture;
using Vorlane::Vector2;
using VorlaneTest::CapturedDraw;
using VorlaneTest::DrawCapture;

namespace {

// One expected vertex, written in the order of the literals below: position, texture coordinate,
// packed colour.
struct Vert {
    float x, y, u, v;
    uint32_t color;
};

const uint32_t kWhite = 0xFFFFFFFFu;

// A wrong vertex count ends this helper before the loop can index past the shorter list, though
// the calling test goes on. Coordinates may differ by rounding, but packed colours must match
// exactly.
void expectVerts(const std::vector<PositionTextureColorVert>& actual, const std::vector<Vert>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("vertex " + std::to_string(i));
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f);
        EXPECT_NEAR(actual[i].u, expected[i].u, 1e-4f);
        EXPECT_NEAR(actual[i].v, expected[i].v, 1e-4f);
        EXPECT_EQ(actual[i].color, expected[i].color);
    }
}

class SpriteBatchTest : public VorlaneTest::BatchFixture {
protected:
    // The base set-up has to come first, since it prepares what the texture creation relies on.
    void SetUp() override {
        BatchFixture::SetUp();
        textures["A"] = makeTexture("a");
        textures["B"] = makeTexture("b");
    }

    // The vertices of the only draw of a batch that draws once.
    std::vector<PositionTextureColorVert> onlyDraw(const DrawCapture& capture) {
        // A fatal assertion cannot be used in a function that returns a value, so a missing draw
        // is reported here and an empty list is returned instead of reading draws()[0].
        EXPECT_EQ(capture.draws().size(), 1u);
        return capture.draws().empty() ? std::vector<PositionTextureColorVert>() : capture.draws()[0].verts;
    }

    // Textures by the short keys used in the case tables. Looking up an absent key with [] would
    // insert a null texture, so the keys in a table must match those set here or in the test.
    std::map<std::string, SharedPtr<Texture>> textures;
    // GoogleTest builds a new fixture for each test, so no test sees a batch left started by
    // another.
    SpriteBatch batch;
};

// The four corners form a triangle strip, with the first and last sent twice. When several quads
// share one strip, the repeated vertices make triangles without area between them, so no visible
// triangle links one quad to the next.
TEST_F(SpriteBatchTest, AQuadIsSixVerticesWithRepeatedEnds) {
    struct Case {
        const char* name;
        float angle;
        std::vector<Vert> expected;
    };
    // The batch takes radians, and HALF_PI is 90 degrees, the quarter turn of the second case.
    // There a corner offset (x, y) becomes (-y, x): (1, 1) turns into (-1, 1), which lands at (9,
    // 11).
    const float halfTurn = Vorlane::HALF_PI;
    const std::vector<Case> cases = {
        {"upright", 0.0f,
         {{9, 11, 0, 1, kWhite}, {9, 11, 0, 1, kWhite}, {11, 11, 1, 1, kWhite}, {9, 9, 0, 0, kWhite},
          {11, 9, 1, 0, kWhite}, {11, 9, 1, 0, kWhite}}},
        // A positive angle turns +x towards +y: corner (−1, +1) goes to (−1, −1).
        {"quarter turn", halfTurn,
         {{9, 9, 0, 1, kWhite}, {9, 9, 0, 1, kWhite}, {9, 11, 1, 1, kWhite}, {11, 9, 0, 0, kWhite},
          {11, 11, 1, 0, kWhite}, {11, 11, 1, 0, kWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawCapture capture;
        batch.start();
        batch.drawQuad(textures["A"], Vector2(10, 10), c.angle, Vector2(2, 2), Rect(0, 0, 1, 1), Color::White,
                       Vorlane::Multiply);
        batch.flush();
        expectVerts(onlyDraw(capture), c.expected);
        EXPECT_EQ(capture.draws()[0].mode, static_cast<GLenum>(GL_TRIANGLE_STRIP));
        EXPECT_EQ(capture.draws()[0].texture, textures["A"]->getName());
    }
}

TEST_F(SpriteBatchTest, FourCornerColoursAndARectangleGoToTheirCorners) {
    // The colours follow strip order, not the way round the quad: -x +y, +x +y, -x -y, +x -y. The
    // rectangle's far v edge, 0.5 + 0.25 = 0.75, belongs to the +y corners.
    const Color colours[4] = {Color::Red, Color::Green, Color::Blue, Color::Yellow};
    DrawCapture capture;
    batch.start(SpriteBatch::Optimal);
    batch.drawQuad(textures["A"], Vector2(0, 0), 0.0f, Vector2(4, 2), Rect(0.25f, 0.5f, 0.5f, 0.25f), colours,
                   Vorlane::Multiply);
    batch.flush();
    const uint32_t r = Vorlane::packColor(Color::Red), g = Vorlane::packColor(Color::Green),
                   b = Vorlane::packColor(Color::Blue), y = Vorlane::packColor(Color::Yellow);
    expectVerts(onlyDraw(capture), {{-2, 1, 0.25f, 0.75f, r},
                                    {-2, 1, 0.25f, 0.75f, r},
                                    {2, 1, 0.75f, 0.75f, g},
                                    {-2, -1, 0.25f, 0.5f, b},
                                    {2, -1, 0.75f, 0.5f, y},
                                    {2, -1, 0.75f, 0.5f, y}});
}

TEST_F(SpriteBatchTest, ACircleIsAnOctagonStripOfTenVertices) {
    DrawCapture capture;
    batch.start();
    batch.drawCircleColored(Vector2(10, 20), 2.0f, Color::Red);
    batch.flush();
    const uint32_t red = Vorlane::packColor(Color::Red);
    // The sine and cosine of 45 degrees. A diagonal corner lies 2 * 0.7071 = 1.4142 from the
    // centre on each axis, and its texture coordinate is 0.5 ± 0.5 * 0.7071, that is 0.8536 or
    // 0.1464.
    const float d = 0.70710677f;
    // The strip zigzags between left and right from the +y corner down to the -y corner, which
    // fills the octagon without a centre vertex. Eight corners plus the repeated first and last
    // make ten.
    std::vector<Vert> expected = {{10, 22, 0.5f, 1, red},
                                  {10, 22, 0.5f, 1, red},
                                  {10 - 2 * d, 20 + 2 * d, 0.14644662f, 0.85355335f, red},
                                  {10 + 2 * d, 20 + 2 * d, 0.85355335f, 0.85355335f, red},
                                  {8, 20, 0, 0.5f, red},
                                  {12, 20, 1, 0.5f, red},
                                  {10 - 2 * d, 20 - 2 * d, 0.14644662f, 0.14644662f, red},
                                  {10 + 2 * d, 20 - 2 * d, 0.85355335f, 0.14644662f, red},
                                  {10, 18, 0.5f, 0, red},
                                  {10, 18, 0.5f, 0, red}};
    expectVerts(onlyDraw(capture), expected);
    // Texture coordinates are filled in even though the circle is drawn without a texture.
    EXPECT_FALSE(capture.draws()[0].textured);
}

TEST_F(SpriteBatchTest, ATriangleWithoutColoursIsFiveWhiteVertices) {
    const Vector2 positions[3] = {Vector2(0, 0), Vector2(4, 0), Vector2(0, 4)};
    const Vector2 uvs[3] = {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)};
    DrawCapture capture;
    batch.start();
    // Null is allowed for the colours and stands for opaque white. The three corners grow to five
    // vertices because both ends are repeated, as for a quad.
    batch.drawTri(textures["A"], positions, uvs, nullptr, Vorlane::Multiply);
    batch.flush();
    expectVerts(onlyDraw(capture), {{0, 0, 0, 0, kWhite},
                                    {0, 0, 0, 0, kWhite},
                                    {4, 0, 1, 0, kWhite},
                                    {0, 4, 0, 1, kWhite},
                                    {0, 4, 0, 1, kWhite}});
}

TEST_F(SpriteBatchTest, ATeardropNarrowsToATipOutsideItsRadius) {
    const Color colour(10, 20, 30, 200);
    const uint32_t full = Vorlane::packColor(colour);
    // The same colour with zero alpha: the tip fades out while the body keeps the full alpha of
    // 200.
    const uint32_t clear = Vorlane::packColor(10, 20, 30, 0);
    DrawCapture capture;
    batch.start();
    // Inside the radius: the plain octagon.
    batch.drawTeardropColored(0, Vector2(0, 0), Vector2(0, 1), 2.0f, colour, Vorlane::Multiply, true);
    // A tip 10 away lies beyond the radius of 2, so the shape is drawn out to it. Its layer
    // differs from that of the round one, which keeps the two shapes in separate draws.
    batch.drawTeardropColored(1, Vector2(0, 0), Vector2(0, 10), 2.0f, colour, Vorlane::Multiply, true);
    batch.flush();
    ASSERT_EQ(capture.draws().size(), 2u);
    const std::vector<PositionTextureColorVert>& round = capture.draws()[0].verts;
    const std::vector<PositionTextureColorVert>& pointed = capture.draws()[1].verts;
    ASSERT_EQ(round.size(), 10u);
    ASSERT_EQ(pointed.size(), 10u);
    EXPECT_NEAR(round[0].y, 2.0f, 1e-5f);
    // The round shape keeps its full colour although the last argument is true for it as well, so
    // there is no fading without a drawn-out tip.
    EXPECT_EQ(round[0].color, full);
    // The tip points along +y, so the three tip vertices sit 0.3 radius around (0, 10).
    const float d = 0.70710677f * 0.6f;
    expectVerts(std::vector<PositionTextureColorVert>(pointed.begin(), pointed.begin() + 5),
                {{0, 10.6f, 0.5f, 1, clear},
                 {0, 10.6f, 0.5f, 1, clear},
                 {-d, 10 + d, 0.14644662f, 0.85355335f, clear},
                 {d, 10 + d, 0.85355335f, 0.85355335f, clear},
                 {-2, 0, 0, 0.5f, full}});
}

// Each call draws a quad centred at x = 10 × its index; a draw lists the calls it holds.
struct Call {
    int layer;  // kNoLayer: the form without a layer
    const char* texture;  // "0": an untextured quad
};
// Negative layers are valid and appear in the table, so the marker is a number that no case uses
// as a layer.
const int kNoLayer = -1000;

// The call numbers are listed in the order in which their quads must appear within the draw.
struct ExpectedDraw {
    const char* texture;
    std::vector<int> calls;
};

struct ModeCase {
    const char* name;
    SpriteBatch::BatchMode mode;
    std::vector<Call> calls;
    std::vector<ExpectedDraw> draws;
};

TEST_F(SpriteBatchTest, LayersAndModesDecideTheDrawsAndTheirOrder) {
    // In the second case the call without a layer comes when 5 is the highest so far, so it gets
    // layer 6. Sorting 2, 5, 6, 7 then gives the draws {1}, {0, 2}, {3}, {4}: calls 0 and 2 share
    // a draw because layer and texture both match, and the later layer 7 still goes on top.
    const std::vector<ModeCase> cases = {
        {"fresh layers for calls without one", SpriteBatch::OptimalLayered,
         {{kNoLayer, "A"}, {kNoLayer, "A"}},
         {{"A", {0}}, {"A", {1}}}},
        {"layers ascend, one action per layer and texture, fresh layer above the highest",
         SpriteBatch::OptimalLayered,
         {{5, "A"}, {2, "A"}, {5, "A"}, {kNoLayer, "B"}, {7, "A"}},
         {{"A", {1}}, {"A", {0, 2}}, {"B", {3}}, {"A", {4}}}},
        {"a negative layer draws first", SpriteBatch::OptimalLayered,
         {{0, "A"}, {-1, "B"}},
         {{"B", {1}}, {"A", {0}}}},
        {"untextured quads share their own action", SpriteBatch::OptimalLayered,
         {{0, "A"}, {0, "0"}, {0, "A"}, {0, "0"}},
         {{"A", {0, 2}}, {"0", {1, 3}}}},
        {"optimal: one action per texture, layers ignored", SpriteBatch::Optimal,
         {{5, "A"}, {1, "B"}, {kNoLayer, "A"}},
         {{"A", {0, 2}}, {"B", {1}}}},
        {"immediate: only neighbours of one texture merge", SpriteBatch::Immediate,
         {{kNoLayer, "A"}, {3, "A"}, {kNoLayer, "B"}, {kNoLayer, "A"}},
         {{"A", {0, 1}}, {"B", {2}}, {"A", {3}}}},
        {"immediate layered: calls without a layer never merge", SpriteBatch::ImmediateLayered,
         {{kNoLayer, "A"}, {kNoLayer, "A"}},
         {{"A", {0}}, {"A", {1}}}},
        {"immediate layered: neighbours on one layer merge", SpriteBatch::ImmediateLayered,
         {{3, "A"}, {3, "A"}, {3, "B"}, {1, "A"}},
         {{"A", {3}}, {"A", {0, 1}}, {"B", {2}}}},
    };
    // A null texture stands for the untextured quads, so the checks below can look up every key in
    // the same way and expect texture name 0 for it.
    textures["0"] = SharedPtr<Texture>();
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawCapture capture;
        batch.start(c.mode);
        for (size_t i = 0; i < c.calls.size(); ++i) {
            const Call& call = c.calls[i];
            // The x position encodes the call number, which is how a captured quad is traced back
            // to its call.
            Vector2 centre(10.0f * i, 0.0f);
            if (std::string(call.texture) == "0") {
                if (call.layer == kNoLayer) {
                    batch.drawQuadColored(centre, 0.0f, Vector2(2, 2), Color::White);
                } else {
                    batch.drawQuadColored(call.layer, centre, 0.0f, Vector2(2, 2), Color::White);
                }
            } else if (call.layer == kNoLayer) {
                batch.drawQuad(textures[call.texture], centre, 0.0f, Vector2(2, 2), Color::White, Vorlane::Multiply);
            } else {
                batch.drawQuad(call.layer, textures[call.texture], centre, 0.0f, Vector2(2, 2), Color::White,
                               Vorlane::Multiply);
            }
        }
        batch.flush();
        // Must be fatal: the loop below indexes the captured draws by the expected count.
        ASSERT_EQ(capture.draws().size(), c.draws.size());
        for (size_t d = 0; d < c.draws.size(); ++d) {
            SCOPED_TRACE("draw " + std::to_string(d));
            const CapturedDraw& draw = capture.draws()[d];
            const ExpectedDraw& expected = c.draws[d];
            SharedPtr<Texture> texture = textures[expected.texture];
            EXPECT_EQ(draw.textured, static_cast<bool>(texture));
            EXPECT_EQ(draw.texture, texture ? texture->getName() : 0u);
            ASSERT_EQ(draw.verts.size(), expected.calls.size() * 6);
            for (size_t q = 0; q < expected.calls.size(); ++q) {
                // Six vertices per quad, and the first is the left corner at centre - 1: call 3 is
                // centred at x = 30 and starts at 29.
                EXPECT_NEAR(draw.verts[q * 6].x, 10.0f * expected.calls[q] - 1.0f, 1e-4f) << "quad " << q;
            }
        }
        // After a flush the mode reads 0, meaning that no batch is open, so the same object can be
        // started again for the next case.
        EXPECT_EQ(batch.getBatchMode(), 0);
    }
}

TEST_F(SpriteBatchTest, BlendSectionsSwitchTheEnvironmentAndBlendingAndRestoreThem) {
    // All four quads share one texture and one layer, so only the blend modes can split them. The
    // two additive neighbours must stay together in one run.
    const std::vector<Vorlane::VertexColorBlendMode> modes = {Vorlane::Multiply, Vorlane::Additive, Vorlane::Additive,
                                                              Vorlane::Multiply};
    for (SpriteBatch::BatchMode mode : {SpriteBatch::OptimalLayered, SpriteBatch::Immediate}) {
        SCOPED_TRACE(mode);
        GraphicsGL::setBlending(true);
        // The source factor GL_ONE differs from the GL_SRC_ALPHA that additive runs use, so a
        // factor that is not put back shows up in the third draw and after the flush.
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        DrawCapture capture;
        batch.start(mode);
        for (size_t i = 0; i < modes.size(); ++i) {
            batch.drawQuad(0, textures["A"], Vector2(10.0f * i, 0), 0.0f, Vector2(2, 2), Color::White, modes[i]);
        }
        batch.flush();
        // One strip, drawn in three runs: 6 multiplied, 12 added, 6 multiplied.
        ASSERT_EQ(capture.draws().size(), 3u);
        // With six vertices per quad the runs start at 0, 6 and 6 + 12 = 18.
        const GLint firsts[3] = {0, 6, 18};
        const GLsizei counts[3] = {6, 12, 6};
        const GLint envModes[3] = {GL_MODULATE, GL_COMBINE, GL_MODULATE};
        const GLint sources[3] = {GL_ONE, GL_SRC_ALPHA, GL_ONE};
        for (int d = 0; d < 3; ++d) {
            const CapturedDraw& draw = capture.draws()[d];
            EXPECT_EQ(draw.first, firsts[d]);
            EXPECT_EQ(draw.count, counts[d]);
            EXPECT_EQ(draw.envMode, envModes[d]);
            EXPECT_TRUE(draw.blending);
            EXPECT_EQ(draw.blendSrc, sources[d]);
            EXPECT_EQ(draw.blendDst, GL_ONE_MINUS_SRC_ALPHA);
        }
        GLint env = 0, src = 0;
        // The surrounding state is read once more after the flush, because other drawing code
        // depends on finding its own settings unchanged.
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        glGetIntegerv(GL_BLEND_SRC, &src);
        EXPECT_EQ(env, GL_MODULATE);
        EXPECT_EQ(src, GL_ONE);
    }
}

TEST_F(SpriteBatchTest, VertexRunsArePaddedOnRequestAndTooShortRunsAreRefused) {
    const Vector2 positions[2] = {Vector2(1, 2), Vector2(3, 4)};
    const Vector2 uvs[2] = {Vector2(0, 0), Vector2(1, 1)};
    const Color colours[2] = {Color::Red, Color::Blue};
    const uint32_t red = Vorlane::packColor(Color::Red), blue = Vorlane::packColor(Color::Blue);
    VorlaneTest::LogCapture log;
    DrawCapture capture;
    batch.start();
    // One vertex is refused even with padding requested, so the count is judged before the ends
    // are repeated. The next call tries the layered form with no vertices; each of the two logs
    // one error.
    batch.drawVerts(textures["A"], 1, true, positions, uvs, colours, Vorlane::Multiply);
    batch.drawVerts(3, textures["A"], 0, false, positions, uvs, colours, Vorlane::Multiply);
    EXPECT_EQ(log.errorCount(), 2u);
    // Padding turns two vertices into four by repeating both ends. The call after it asks for none
    // and keeps its two, and its null colours become white.
    batch.drawVerts(textures["A"], 2, true, positions, uvs, colours, Vorlane::Multiply);
    batch.drawVerts(textures["B"], 2, false, positions, uvs, nullptr, Vorlane::Multiply);
    batch.flush();
    // The refused runs left no trace, not even a layer: the good runs are on layers 0 and 1.
    ASSERT_EQ(capture.draws().size(), 2u);
    expectVerts(capture.draws()[0].verts,
                {{1, 2, 0, 0, red}, {1, 2, 0, 0, red}, {3, 4, 1, 1, blue}, {3, 4, 1, 1, blue}});
    expectVerts(capture.draws()[1].verts, {{1, 2, 0, 0, kWhite}, {3, 4, 1, 1, kWhite}});
}

TEST_F(SpriteBatchTest, ALineIsAQuadAlongItsDirection) {
    DrawCapture capture;
    batch.start();
    batch.drawLineColored(Vector2(0, 0), Vector2(0, 10), 2.0f, Color::White);
    batch.flush();
    // The numbers fit a quad 10 long and 2 wide, centred at (0, 5) and turned by 90 degrees: its
    // corner (-5, 1) becomes (-1, -5), which lands at (-1, 0), and the opposite corner lands at
    // (1, 10).
    std::vector<PositionTextureColorVert> verts = onlyDraw(capture);
    ASSERT_EQ(verts.size(), 6u);
    // Length along y, width along x.
    EXPECT_NEAR(verts[0].x, -1.0f, 1e-4f);
    EXPECT_NEAR(verts[0].y, 0.0f, 1e-4f);
    EXPECT_NEAR(verts[5].x, 1.0f, 1e-4f);
    EXPECT_NEAR(verts[5].y, 10.0f, 1e-4f);
}

TEST_F(SpriteBatchTest, TheBatchIsReusedFrameAfterFrame) {
    for (int frame = 0; frame < 3; ++frame) {
        // A new capture for each frame makes the counts below those of this frame alone.
        DrawCapture capture;
        batch.start(SpriteBatch::OptimalLayered);
        // The higher layer is queued first on purpose: B on layer 1 must still be drawn before it,
        // in each frame.
        batch.drawQuad(2, textures["A"], Vector2(0, 0), 0.0f, Vector2(2, 2), Color::White, Vorlane::Multiply);
        batch.drawQuad(1, textures["B"], Vector2(10, 0), 0.0f, Vector2(2, 2), Color::White, Vorlane::Multiply);
        batch.flush();
        ASSERT_EQ(capture.draws().size(), 2u);
        EXPECT_EQ(capture.draws()[0].texture, textures["B"]->getName());
        // Vertices left over from an earlier frame would raise this count to 12 in the second one.
        EXPECT_EQ(capture.draws()[0].verts.size(), 6u);
        EXPECT_EQ(capture.draws()[1].verts.size(), 6u);
    }
}

using SpriteBatchDeathTest = SpriteBatchTest;

TEST_F(SpriteBatchDeathTest, MisuseStopsTheProgramWithItsMessage) {
    // EXPECT_DEATH runs its statement in a child process, so the batch in this process does not
    // change. That is why the flush after the failed second start is still valid.
    EXPECT_DEATH(batch.flush(), "ERROR: flush has been called before a call to start");
    EXPECT_DEATH(batch.drawCircleColored(Vector2(0, 0), 1.0f, Color::White),
                  "ERROR: draw has been called before a call to start");
    batch.start();
    EXPECT_DEATH(batch.start(), "ERROR: start has been called before calling flush after the last call to start");
    batch.flush();
    // A value outside the batch modes gets through start itself, but the batch then counts as not
    // started, and both draw and flush stop with the same messages as before any start.
    batch.start(static_cast<SpriteBatch::BatchMode>(9));
    EXPECT_DEATH(batch.drawQuadColored(Vector2(0, 0), 0.0f, Vector2(1, 1), Color::White),
                  "ERROR: draw has been called before a call to start");
    EXPECT_DEATH(batch.flush(), "ERROR: flush has been called before a call to start");
}

}  // namespace
