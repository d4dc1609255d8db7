/*
 * Checks the vertices that GroundTestAccess::buildBlock collects for one material in one block of
 * 32 by 32 cells, and how many of them reach the vertex buffers. In the fill list the rectangles
 * come first and the smoothing triangles after them; the rim goes to a separate outline list. The
 * last test goes through World::createPolygonsForGrid instead and checks which blocks a frame
 * rebuilds. The buffers need a GL context, so the tests share a fixture that demands one.
 */
#include "../Support/GroundTestAccess.h"

#include "World.h"

#include "TestSupport/HeadlessGLContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::GridCell;
using Cascadoria::GroundTestAccess;
using Cascadoria::World;
using Vorlane::Vector2;

namespace {

typedef std::vector<std::string> Map;
typedef GroundTestAccess::StripPass StripPass;

// Half of the 0.8 cell size that meshWorld gives to World; the two must change together.
const float kMeshHalf = 0.4f;

class MeshesTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so the tests do not run without a
    // valid context.
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 16, 16);
        ASSERT_TRUE(context.valid()) << context.error();
    }

    std::unique_ptr<World> meshWorld(const Map& rows) {
        std::unique_ptr<World> world(new World(0.8f, 213));
        GroundTestAccess::giveGround(*world, rows);
        GroundTestAccess::giveBuffers(*world);
        return world;
    }

    // The six vertices of the rectangle from the first cell's top-left corner to the last
    // cell's bottom-right corner, ends doubled.
    static void expectRectangle(World& world, const std::vector<Vorlane::PositionTextureVert>& fill, size_t at,
                                const GridCell& first, const GridCell& last) {
        // Keeps the reads below inside the list. A failure returns from this helper alone; the
        // calling test goes on.
        ASSERT_GE(fill.size(), at + 6);
        // World y grows upwards while rows count downwards, so the top-left corner lies at minus
        // half in x and plus half in y.
        const Vector2 a = GroundTestAccess::cellCentre(world, first.xDiv, first.yDiv) + Vector2(-kMeshHalf, kMeshHalf);
        const Vector2 b = GroundTestAccess::cellCentre(world, last.xDiv, last.yDiv) + Vector2(kMeshHalf, -kMeshHalf);
        // Drawn as a triangle strip, the doubled ends give triangles of no area, which lets
        // rectangles follow one another in a single list.
        const Vector2 corners[] = {a, a, Vector2(a.x, b.y), Vector2(b.x, a.y), b, b};
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_NEAR(fill[at + i].x, corners[i].x, 1e-4f) << at + i;
            EXPECT_NEAR(fill[at + i].y, corners[i].y, 1e-4f) << at + i;
        }
    }

    // Returns -1 when the block has no buffer for the material, to tell that from a buffer holding
    // 0 vertices. The count is that of the first buffer.
    static int uploaded(World& world, const GridCell& block, int material, bool fill) {
        std::vector<World::VBOData*> buffers = GroundTestAccess::buffersOf(world, block, material, fill);
        return buffers.empty() ? -1 : buffers[0]->vertexCount;
    }
};

TEST_F(MeshesTest, AnAllDirtBlockIsOneRectangle) {
    std::unique_ptr<World> world = meshWorld(Map(32, std::string(32, 'd')));
    StripPass pass;
    GroundTestAccess::buildBlock(*world, GridCell(0, 0), MT_Dirt, pass);
    ASSERT_EQ(pass.fill.size(), 6u) << "no edge inside the level, no smoothing";
    expectRectangle(*world, pass.fill, 0, GridCell(0, 0), GridCell(31, 31));
    EXPECT_EQ(uploaded(*world, GridCell(0, 0), MT_Dirt, true), 6);
    // The rim buffer exists but stays empty, since the dirt reaches the level's border on every
    // side.
    EXPECT_EQ(uploaded(*world, GridCell(0, 0), MT_Dirt, false), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MeshesTest, AnLShapeIsTwoRectanglesTheBarFirst) {
    // The first rectangle takes columns 0 and 1 down through all four rows, which leaves columns 2
    // to 5 of the bottom row for the second.
    std::unique_ptr<World> world = meshWorld({"dd....", "dd....", "dd....", "dddddd"});
    StripPass pass;
    GroundTestAccess::buildBlock(*world, GridCell(0, 0), MT_Dirt, pass);
    expectRectangle(*world, pass.fill, 0, GridCell(0, 0), GridCell(1, 3));
    expectRectangle(*world, pass.fill, 6, GridCell(2, 3), GridCell(5, 3));
    // Then the smoothing triangles of the edges, five vertices each.
    EXPECT_EQ((pass.fill.size() - 12) % 5, 0u);
    EXPECT_FALSE(pass.outline.empty()) << "dirt has a rim";
}

TEST_F(MeshesTest, ARectangleStopsAtItsBlocksBorderAndRockGetsItsOwnFill) {
    // Each row has 40 cells: dirt in columns 0 to 35, rock in 36 to 39. The block border at column
    // 32 splits the unbroken dirt into 32 and 4 columns.
    std::unique_ptr<World> world = meshWorld(Map(4, std::string(36, 'd') + "rrrr"));
    StripPass first;
    GroundTestAccess::buildBlock(*world, GridCell(0, 0), MT_Dirt, first);
    expectRectangle(*world, first.fill, 0, GridCell(0, 0), GridCell(31, 3));
    StripPass second;
    GroundTestAccess::buildBlock(*world, GridCell(1, 0), MT_Dirt, second);
    expectRectangle(*world, second.fill, 0, GridCell(32, 0), GridCell(35, 3));
    StripPass rock;
    GroundTestAccess::buildBlock(*world, GridCell(1, 0), MT_Rock, rock);
    expectRectangle(*world, rock.fill, 0, GridCell(36, 0), GridCell(39, 3));
}

TEST_F(MeshesTest, MoreVerticesThanABufferHoldsAreCutToItsCapacity) {
    Map checkers(32, std::string(32, '.'));
    for (int y = 0; y < 32; ++y) {
        // Starting at y % 2 shifts the odd rows by one. That gives 16 cells a row, 512 in all, no
        // two sharing a side, so no rectangle can cover two of them.
        for (int x = (y % 2); x < 32; x += 2) {
            checkers[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'd';
        }
    }
    std::unique_ptr<World> world = meshWorld(checkers);
    StripPass pass;
    GroundTestAccess::buildBlock(*world, GridCell(0, 0), MT_Dirt, pass);
    // The pass keeps the whole list, and the cut shows in the uploaded count. Both lists must
    // exceed their capacity, or the checks below would prove no cut.
    ASSERT_GT(pass.fill.size(), static_cast<size_t>(MATERIAL_FILL_MAX_VERTS));
    ASSERT_GT(pass.outline.size(), static_cast<size_t>(MATERIAL_EDGE_MAX_VERTS));
    EXPECT_EQ(uploaded(*world, GridCell(0, 0), MT_Dirt, true), MATERIAL_FILL_MAX_VERTS);
    EXPECT_EQ(uploaded(*world, GridCell(0, 0), MT_Dirt, false), MATERIAL_EDGE_MAX_VERTS);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MeshesTest, TheFrameRebuildCleansUpOnlyTheFlaggedBlocksAndGivesThemOutlines) {
    // Two rows of sky: a single row along the level's top would be a passage to widen.
    Map rows(9, std::string(70, 'd'));
    rows[0] = std::string(70, '.');
    rows[1] = std::string(70, '.');
    std::unique_ptr<World> world = meshWorld(rows);
    // A lone cell of dirt in each of the first two blocks.
    GroundTestAccess::clearCell(*world, 5, 4);
    // Column 45 lies in the second block, which spans columns 32 to 63.
    GroundTestAccess::clearCell(*world, 45, 4);
    // Drops any flags set while the map was made, so that flagging cell (15, 4) leaves the first
    // block as the one to rebuild.
    GroundTestAccess::clearRedrawFlags(*world);
    GroundTestAccess::flagCell(*world, 15, 4);
    world->createPolygonsForGrid();

    // The hole at (5, 4) grows to its diagonal neighbour (6, 5). Cell (46, 5) lies in the same
    // place beside the hole at (45, 4).
    EXPECT_EQ(GroundTestAccess::material(*world, 6, 5), MT_Empty) << "the hole in the flagged block opened";
    EXPECT_EQ(GroundTestAccess::material(*world, 46, 5), MT_Dirt) << "the other block waits for its flag";
    EXPECT_EQ(GroundTestAccess::info(*world, 10, 2).collisionStatus, World::CS_Edge);
    EXPECT_EQ(GroundTestAccess::info(*world, 10, 6).collisionStatus, World::CS_Interior);
    // Interior cells next to the outline point at it.
    const World::MaterialInfo& belowTop = GroundTestAccess::info(*world, 10, 3);
    ASSERT_EQ(belowTop.collisionStatus, World::CS_Interior);
    // An edge index is row times grid width plus column: 2 * 70 + 10 = 150 stands for cell (10,
    // 2).
    EXPECT_EQ(belowTop.closestEdgeIndex, 2 * 70 + 10) << "the edge cell above it";
    EXPECT_GT(uploaded(*world, GridCell(0, 0), MT_Dirt, true), 0);
    // 0 and not -1: the second block has its buffer, but no vertices went into it.
    EXPECT_EQ(uploaded(*world, GridCell(1, 0), MT_Dirt, true), 0);
}

}  // namespace
