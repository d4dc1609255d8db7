/*
 * Checks how a text and a font become a mesh, a set of cursor positions and bounds, and how the
 * finished generators are cached. Get returns a cached generator when the key matches and lays out
 * a new one otherwise; GarbageCollect drops those unused for too long, judged by the time
 * manager's frame count. The cache is static, so the fixture empties it after each test, and tests
 * that count its entries depend on that. Positions are in layout space, with y growing downwards
 * by 12 a line.
 */
#include "Runtime/GUI/TextMeshGenerator2.h"

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/GUI/Tests/GUITestFont.h"
#include "Runtime/Input/TimeManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class TextMeshGenerator2Test : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        SetPlayerRunning(true);
        // The cache reads the frame count from the global time manager, so one must be registered
        // before the first Get and stay until the cache has been flushed.
        time.reset(new ScopedGlobalManager<TimeManager>(kTimeManager));
        // 'a' and 'w' differ from the usual 10 so that the pen can stop short of a tab stop or
        // exactly on one.
        font = MakeGUITestFont({{'a', 5.0f}, {'w', 16.0f}, {' ', 10.0f}});
    }
    // Generators go first, while the font they were laid out with and the time manager still
    // exist.
    void TearDown() override {
        TextMeshGenerator2::Flush();
        DestroyObjectFromInstanceID(font->GetInstanceID());
        time.reset();
    }
    // Tab stops are fixed at 16 units, and size and style 0 mean no override. The reference points
    // into the cache and is good only until that generator is collected or flushed.
    TextMeshGenerator2& Get(const char* text, int anchor = 0, float wrap = 0.0f, int size = 0, int style = 0) {
        return TextMeshGenerator2::Get(UTF16String::FromLatin1(text), font, anchor, wrap, 16.0f, size, style);
    }
    void NextFrame() { (*time)->Update(); }
    int Frame() { return (*time)->GetFrameCount(); }
    static Vector2f Cursor(const TextMeshGenerator2& generator, int index) {
        return generator.GetCursorPositions()[static_cast<size_t>(index)];
    }
    // Each character takes four vertices, spaces and the closing line break included, so character
    // i starts at vertex 4 * i: 'C' in "AB CD" is at 12.
    static Vector3f Vertex(const TextMeshGenerator2& generator, int index) {
        return generator.GetMesh()->GetVertexBegin()[static_cast<size_t>(index)];
    }

    std::unique_ptr<ScopedGlobalManager<TimeManager> > time;
    Font* font = nullptr;
};

TEST_F(TextMeshGenerator2Test, TabsMoveThePenToTheNextStopAfterIt) {
    // 'a' leaves the pen at 5, 'w' at 16: a tab goes on to 16 and to 32.
    const TextMeshGenerator2& fromFive = Get("a\tb");
    EXPECT_FLOAT_EQ(16.0f, Cursor(fromFive, 2).x);
    EXPECT_FLOAT_EQ(16.0f, Vertex(fromFive, 4).x);
    // A pen already on a stop moves on to the next one, so a tab is never without width.
    const TextMeshGenerator2& fromStop = Get("w\tb");
    EXPECT_FLOAT_EQ(32.0f, Cursor(fromStop, 2).x);
}

TEST_F(TextMeshGenerator2Test, AWordWiderThanTheWrapWidthBreaksAtEachOverflowingGlyph) {
    const TextMeshGenerator2& generator = Get("AAAAA", 0, 25.0f);
    // Two glyphs fill 20 of the 25 units and a third would reach 30, so each line holds two. The
    // sixth entry is the position after the last glyph.
    const float expected[][2] = {{0, 0}, {10, 0}, {0, 12}, {10, 12}, {0, 24}, {10, 24}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(expected[i][0], Cursor(generator, i).x) << i;
        EXPECT_FLOAT_EQ(expected[i][1], Cursor(generator, i).y) << i;
    }
    // Three lines of 12, the widest being two glyphs.
    EXPECT_FLOAT_EQ(36.0f, generator.GetBounds().height);
    EXPECT_FLOAT_EQ(20.0f, generator.GetBounds().width);
    // The moved glyph's quad went with it.
    EXPECT_FLOAT_EQ(0.0f, Vertex(generator, 8).x);
    EXPECT_FLOAT_EQ(12.0f, Vertex(generator, 8).y);
}

TEST_F(TextMeshGenerator2Test, TheSecondWordMovesToTheNextLineAndTheFirstLineAlignsToTheFirstWord) {
    // First word 20 wide; word, space and 'C' reach 40; the wrap width lies between.
    const TextMeshGenerator2& generator = Get("AB CD", 2, 35.0f);
    // The first line is right-aligned by its 20 units of word alone. Counting the space at the
    // break would put it at -30.
    EXPECT_FLOAT_EQ(-20.0f, Cursor(generator, 0).x);
    EXPECT_FLOAT_EQ(-20.0f, Vertex(generator, 0).x);
    EXPECT_FLOAT_EQ(0.0f, Cursor(generator, 0).y);
    EXPECT_FLOAT_EQ(-20.0f, Cursor(generator, 3).x);
    EXPECT_FLOAT_EQ(12.0f, Cursor(generator, 3).y);
    EXPECT_FLOAT_EQ(-20.0f, Vertex(generator, 12).x);
    EXPECT_FLOAT_EQ(20.0f, generator.GetBounds().width);
    EXPECT_FLOAT_EQ(-20.0f, generator.GetBounds().x);
    EXPECT_FLOAT_EQ(24.0f, generator.GetBounds().height);
}

TEST_F(TextMeshGenerator2Test, AnEmptyTextIsOneImplicitLineBreak) {
    const TextMeshGenerator2& generator = Get("");
    EXPECT_FLOAT_EQ(12.0f, generator.GetBounds().height);
    EXPECT_FLOAT_EQ(0.0f, generator.GetBounds().width);
    // The line break gets four vertices but no triangles, and it supplies the single position at
    // which a cursor in an empty text can stand.
    EXPECT_EQ(4u, generator.GetMesh()->GetVertexCount());
    EXPECT_EQ(0u, generator.GetMesh()->GetTotalTriangleCount());
    ASSERT_EQ(1u, generator.GetCursorPositions().size());
    EXPECT_FLOAT_EQ(0.0f, Cursor(generator, 0).x);
    EXPECT_FLOAT_EQ(0.0f, Cursor(generator, 0).y);
}

TEST_F(TextMeshGenerator2Test, GlyphQuadsUvsAndIndices) {
    const TextMeshGenerator2& generator = Get("AF");
    Mesh& mesh = *generator.GetMesh();
    EXPECT_EQ(9u, mesh.GetAvailableChannels());
    // Two glyphs and the closing line break make 3 * 4 vertices, but only the glyphs have
    // triangles, two each.
    EXPECT_EQ(12u, mesh.GetVertexCount());
    EXPECT_EQ(4u, mesh.GetTotalTriangleCount());
    // Quads hang below the pen: vert.y 0, height -10 puts vertices 2 and 3 at y 10.
    EXPECT_FLOAT_EQ(10.0f, Vertex(generator, 2).y);
    EXPECT_FLOAT_EQ(20.0f, Vertex(generator, 5).x);
    StrideIterator<Vector2f> uv = mesh.GetUVIterator(0);
    // The glyph's uv rectangle starts at y 0.5 and is 0.125 high, so its top is 0.625.
    EXPECT_FLOAT_EQ(0.625f, uv[0].y);  // not flipped: vertex 0 at the top
    EXPECT_FLOAT_EQ(0.5f, uv[4].y);    // flipped 'F': vertex 0 and 2 exchanged
    // The exchange swaps both coordinates: vertex 4 takes the far corner's x, 0.25 + 0.25.
    EXPECT_FLOAT_EQ(0.5f, uv[4].x);
    const uint16_t* indices = mesh.GetSubMeshIndexPointer(0);
    const uint16_t expected[12] = {1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(expected[i], indices[i]) << i;
}

TEST_F(TextMeshGenerator2Test, PairKerningMovesThePen) {
    // Only the pair 'A' then 'V' is listed. 'V' moves from 10 to 8, and the last 'A' follows at 18
    // without a correction of its own.
    font->GetKerningValues() = {{{'A', 'V'}, -2.0f}};
    const TextMeshGenerator2& generator = Get("AVA");
    EXPECT_FLOAT_EQ(8.0f, Vertex(generator, 4).x);
    EXPECT_FLOAT_EQ(18.0f, Cursor(generator, 2).x);
}

TEST_F(TextMeshGenerator2Test, AnchorsPlaceTheBoundsAndTheLines) {
    struct Case {
        int anchor;
        float boundsX, firstX;
        float offsetX, offsetY;
    };
    // Text "AAA" 30 wide, one line of 12, in the rectangle (10, 20, 100, 50).
    const Case cases[] = {
        {0, 0, 0, 10, 20},      {1, -15, -15, 60, 20},  {2, -30, -30, 110, 20},
        {4, -15, -15, 60, 39},  {8, -30, -30, 110, 58}, {7, -15, -15, 60, 58},
        // Anchors past 8 lay out as the left column and have no offset.
        {10, 0, 0, 0, 0},       {11, 0, 0, 0, 0},       {-1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const TextMeshGenerator2& generator = Get("AAA", c.anchor);
        EXPECT_FLOAT_EQ(c.boundsX, generator.GetBounds().x) << c.anchor;
        EXPECT_FLOAT_EQ(c.firstX, Cursor(generator, 0).x) << c.anchor;
        const Vector2f offset = generator.GetAnchorOffset(Rectf(10, 20, 100, 50));
        EXPECT_FLOAT_EQ(c.offsetX, offset.x) << c.anchor;
        EXPECT_FLOAT_EQ(c.offsetY, offset.y) << c.anchor;
    }
}

TEST_F(TextMeshGenerator2Test, AnyAnchorFindsEveryAnchorAndIsStoredAsZero) {
    TextMeshGenerator2& created = Get("Hi", TextMeshGenerator2::kAnyAnchor);
    EXPECT_EQ(0, created.GetAnchor());
    TextMeshGenerator2& right = Get("Hi", 5);
    EXPECT_NE(&created, &right);
    // Both generators would match here; the one made first is returned.
    EXPECT_EQ(&created, &Get("Hi", TextMeshGenerator2::kAnyAnchor));
    EXPECT_EQ(&right, &Get("Hi", 5));
    EXPECT_EQ(2, TextMeshGenerator2::GetCacheSize());
}

TEST_F(TextMeshGenerator2Test, TheKeyTellsGeneratorsApart) {
    // Stays in the cache throughout, so a different address below really means a different
    // generator.
    TextMeshGenerator2& first = Get("Hi");
    EXPECT_EQ(&first, &Get("Hi"));
    EXPECT_NE(&first, &Get("Ho"));
    EXPECT_NE(&first, &Get("Hi", 0, 100.0f));
    EXPECT_NE(&first, &TextMeshGenerator2::Get(UTF16String::FromLatin1("Hi"), font, 0, 0.0f, 8.0f, 0, 0));
    Font* other = MakeGUITestFont();
    EXPECT_NE(&first, &TextMeshGenerator2::Get(UTF16String::FromLatin1("Hi"), other, 0, 0.0f, 16.0f, 0, 0));
    // Before `other` is destroyed, since a cached generator was made with it.
    TextMeshGenerator2::Flush();
    EXPECT_EQ(0, TextMeshGenerator2::GetCacheSize());
    DestroyObjectFromInstanceID(other->GetInstanceID());
}

TEST_F(TextMeshGenerator2Test, GeneratorsLiveFiveFramesAfterTheirLastUse) {
    // Moves the frame count far enough from 0 that a generator still stamped 0 is already too old
    // for the first collection.
    for (int i = 0; i < 10; ++i) NextFrame();
    const int used = Frame();
    // Mesh ids are compared instead of generator addresses, because a new generator could be given
    // the memory of a collected one.
    const int meshOfKept = Get("kept").GetMesh()->GetInstanceID();
    const int meshOfIdle = Get("idle").GetMesh()->GetInstanceID();
    Get("kept");
    const int meshOfCreated = Get("created").GetMesh()->GetInstanceID();
    // Only a hit stamps the frame; a generator that was only made keeps frame 0.
    EXPECT_EQ(0, Get("created", 0, 7.0f).GetLastUsedFrame());
    // This request is itself the hit that stamps "idle", so its five frames count from here.
    EXPECT_EQ(used, Get("idle").GetLastUsedFrame());
    TextMeshGenerator2::GarbageCollect();
    EXPECT_NE(meshOfCreated, Get("created").GetMesh()->GetInstanceID());
    for (int frame = 1; frame <= 5; ++frame) {
        NextFrame();
        TextMeshGenerator2::GarbageCollect();
        EXPECT_EQ(meshOfKept, Get("kept").GetMesh()->GetInstanceID());
    }
    EXPECT_EQ(used + 5, Frame());
    // Five frames without use are still allowed. Asking for it now stamps it again, so it is six
    // frames old at the last collection of the loop below.
    EXPECT_EQ(meshOfIdle, Get("idle").GetMesh()->GetInstanceID());
    for (int frame = 6; frame <= 11; ++frame) {
        NextFrame();
        TextMeshGenerator2::GarbageCollect();
        EXPECT_EQ(meshOfKept, Get("kept").GetMesh()->GetInstanceID());
    }
    // Last asked for at F + 5, the idle text is laid out anew at F + 11; the kept one never.
    EXPECT_NE(meshOfIdle, Get("idle").GetMesh()->GetInstanceID());
    // The mesh is destroyed together with its generator.
    EXPECT_EQ(nullptr, Object::LookupObjectById(meshOfIdle));
}

TEST_F(TextMeshGenerator2Test, CursorIndexSearch) {
    // Two lines: "AB" at y 0 and "CD" at y 12; cursor positions 0..5.
    const TextMeshGenerator2& generator = Get("AB\nCD");
    const Rectf rect(100, 200, 300, 100);
    struct Case {
        float x, y;
        int index;
    };
    // Less the corner (100, 200), the y picks the line and the x the nearest position in it: 4
    // goes to 0, 9 to 10 and 16 to 20. Above the text the answer is 0 and below it the last index,
    // even for a point far to the left.
    const Case cases[] = {
        {104, 205, 0}, {109, 205, 1}, {116, 205, 2}, {200, 205, 2},  // right of line 1's end: its last position
        {50, 215, 3},                                                 // left of line 2: its first character
        {112, 215, 4}, {400, 215, 5}, {50, 195, 0},  {50, 300, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.index, generator.GetCursorIndex(rect, Vector2f(c.x, c.y))) << c.x << "," << c.y;
    }
    // Indices out of range are clamped: 99 becomes 5, at (20, 12) in the text, and -3 becomes 0.
    EXPECT_FLOAT_EQ(120.0f, generator.GetCursorPosition(rect, 99).x);
    EXPECT_FLOAT_EQ(212.0f, generator.GetCursorPosition(rect, 99).y);
    EXPECT_FLOAT_EQ(100.0f, generator.GetCursorPosition(rect, -3).x);
}

TEST_F(TextMeshGenerator2Test, SizeOverridesOnAPlainFontWarnOncePerNewGenerator) {
    ReportRecorder reports;
    Get("Hi", 0, 0.0f, 14, 0);
    Get("Hi", 0, 0.0f, 14, 0);
    Get("Hi", 0, 0.0f, 0, 1);
    // The repeated request and the change from a size to a style override add no message; the new
    // text below does.
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("Font size and style overrides are only supported for dynamic fonts.", reports.messages()[0]);
    Get("Ho", 0, 0.0f, 0, 2);
    EXPECT_EQ(2u, reports.messages().size());
}

TEST_F(TextMeshGenerator2Test, LongTextsAreCutAfterTheLastUnitAMeshHolds) {
    const std::string text(20000, 'A');
    const TextMeshGenerator2& generator = Get(text.c_str());
    // The text is kept whole and only the layout is cut. 16383 units of four vertices make 65532,
    // which 16-bit indices can address; the last unit is the line break, leaving 16382 glyphs with
    // triangles.
    EXPECT_EQ(20000, generator.GetText().length);
    EXPECT_EQ(4u * 16383u, generator.GetMesh()->GetVertexCount());
    EXPECT_EQ(16383u, generator.GetCursorPositions().size());
    EXPECT_EQ(16382u * 2u, generator.GetMesh()->GetTotalTriangleCount());
}

}  // namespace
