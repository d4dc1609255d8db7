#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/OpenGL/VertexColorBlendMode.h"
#include "Graphics/OpenGL/VertexFormats.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Color.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorlane {

class BitmapFont;

// The engine's 2D renderer. Between start() and flush() it collects quads, circles,
// teardrops, triangles, vertex runs and text as triangle strips grouped by layer and
// texture, and flush() draws them layer by layer from the lowest up, with as few binds and
// draw calls as the batch mode allows. Angles are radians; a positive angle turns +x
// towards +y. Owned by one drawer, reused frame after frame: after the first frames it
// allocates nothing. Misuse (drawing or flushing outside a batch, starting twice) stops
// the program.
class SpriteBatch {
public:
    // start() takes any value; one outside these makes later draws and flushes fail.
    enum BatchMode : int {
        // Everything on layer 0; every call its own action (neighbours of one texture
        // merge at flush).
        Immediate = 1,
        // Layers as given, or a fresh one above all used so far; every call its own action.
        ImmediateLayered = 2,
        // Layers as for ImmediateLayered; one action per layer and texture.
        OptimalLayered = 3,
        // Everything on layer 0; one action per texture.
        Optimal = 4,
    };

    // Any value other than Center and Right acts as Left.
    enum Justification : int {
        Center = 0,
        Right = 1,
        Left = 2,
    };

    // A run of consecutive vertices of one action drawn with one texture environment.
    struct BlendSection {
        VertexColorBlendMode blendMode;
        unsigned int vertexCount;

        explicit BlendSection(VertexColorBlendMode mode) : blendMode(mode), vertexCount(0) {}
    };

    // One triangle strip of one texture (0: untextured); every primitive in it starts and
    // ends with a repeated vertex. The sections' counts add up to the vertex count.
    struct DrawAction {
        unsigned int textureName;
        std::vector<PositionTextureColorVert> verts;
        std::vector<BlendSection> blendSections;

        DrawAction() : textureName(0) {}
    };

    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // start(OptimalLayered).
    void start();
    void start(BatchMode mode);
    void flush();
    // 0 outside a batch.
    BatchMode getBatchMode() const { return mBatchMode; }

    // Textures must be set. A call without a layer takes a fresh layer in the layered modes.
    void drawQuad(const SharedPtr<Texture>& texture, const Vector2& centre, float angle, const Vector2& size,
                  const Color& colour, VertexColorBlendMode blend);
    void drawQuad(int layer, const SharedPtr<Texture>& texture, const Vector2& centre, float angle,
                  const Vector2& size, const Color& colour, VertexColorBlendMode blend);
    void drawQuad(const SharedPtr<Texture>& texture, const Vector2& centre, float angle, const Vector2& size,
                  const Rect& textureRect, const Color& colour, VertexColorBlendMode blend);
    void drawQuad(int layer, const SharedPtr<Texture>& texture, const Vector2& centre, float angle,
                  const Vector2& size, const Rect& textureRect, const Color& colour, VertexColorBlendMode blend);
    // Four colours, in the corner order (−x, +y), (+x, +y), (−x, −y), (+x, −y) before rotation.
    void drawQuad(const SharedPtr<Texture>& texture, const Vector2& centre, float angle, const Vector2& size,
                  const Rect& textureRect, const Color* colours, VertexColorBlendMode blend);
    void drawQuad(int layer, const SharedPtr<Texture>& texture, const Vector2& centre, float angle,
                  const Vector2& size, const Rect& textureRect, const Color* colours, VertexColorBlendMode blend);
    void drawQuadColored(const Vector2& centre, float angle, const Vector2& size, const Color& colour);
    void drawQuadColored(int layer, const Vector2& centre, float angle, const Vector2& size, const Color& colour);

    void drawCircle(const SharedPtr<Texture>& texture, const Vector2& centre, float radius, const Color& colour,
                    VertexColorBlendMode blend);
    void drawCircle(int layer, const SharedPtr<Texture>& texture, const Vector2& centre, float radius,
                    const Color& colour, VertexColorBlendMode blend);
    void drawCircleColored(const Vector2& centre, float radius, const Color& colour);
    void drawLineColored(const Vector2& from, const Vector2& to, float width, const Color& colour);

    // Null colours mean opaque white.
    void drawTri(const SharedPtr<Texture>& texture, const Vector2* positions, const Vector2* texCoords,
                 const Color* colours, VertexColorBlendMode blend);
    void drawTri(int layer, const SharedPtr<Texture>& texture, const Vector2* positions, const Vector2* texCoords,
                 const Color* colours, VertexColorBlendMode blend);
    // A padded run repeats its first and last vertex so that it joins the strip on its own;
    // an unpadded run must continue the strip itself. A run too short for its kind (none,
    // or one padded) is refused with a logged error.
    void drawVerts(const SharedPtr<Texture>& texture, unsigned int count, bool padded, const Vector2* positions,
                   const Vector2* texCoords, const Color* colours, VertexColorBlendMode blend);
    void drawVerts(int layer, const SharedPtr<Texture>& texture, unsigned int count, bool padded,
                   const Vector2* positions, const Vector2* texCoords, const Color* colours,
                   VertexColorBlendMode blend);

    // An octagon around the centre that narrows to the tip when the tip lies outside the
    // radius; fadeTip makes the tip's vertices transparent.
    void drawTeardrop(int layer, const SharedPtr<Texture>& texture, const Vector2& centre, const Vector2& tip,
                      float radius, const Color& colour, VertexColorBlendMode blend, bool fadeTip);
    void drawTeardropColored(int layer, const Vector2& centre, const Vector2& tip, float radius, const Color& colour,
                             VertexColorBlendMode blend, bool fadeTip);

    // Text with a bitmap font: one quad per glyph, in the action of its page texture on the
    // call's layer whatever the mode.
    void drawString(BitmapFont* font, const std::string& text, const Vector2& pos, float angle, float scale,
                    const Color& colour, Justification justification);
    void drawString(int layer, BitmapFont* font, const std::string& text, const Vector2& pos, float angle,
                    float scale, const Color& colour, Justification justification);
    // Only glyphs (or the parts of them) between the clip rectangle's left and right edges.
    void drawStringClipped(BitmapFont* font, const std::string& text, const Vector2& pos, const Rect& clip,
                           float angle, float scale, const Color& colour, Justification justification);
    void drawStringClipped(int layer, BitmapFont* font, const std::string& text, const Vector2& pos,
                           const Rect& clip, float angle, float scale, const Color& colour,
                           Justification justification);

    // Pixel coordinates of the screen: origin top left, y down.
    static void setDefaultProjectionMatrix();
    // World coordinates around a centre, y up.
    static void setCameraProjectionMatrix(Vector2& centre, Vector2& size);

    // The eight directions of circles and teardrops, in strip order.
    static const float mTeardropAngles[8];
    static const Vector2 mTeardropOffsets[8];
    static const Vector2 mTeardropUVs[8];

private:
    // A layer of the batch in progress; pooled, so that its list keeps its capacity.
    struct Layer {
        int layer;
        std::vector<DrawAction*> actions;
    };

    void _checkDraw() const;
    void _chooseLayer();
    void _chooseLayer(int layer);
    Layer& _getLayer(int layer);
    DrawAction* _getDrawAction();
    DrawAction* _getDrawActionForTextureOnLayer(int layer, unsigned int textureName);
    // The action the quad, vertex and teardrop paths fill.
    DrawAction* _actionForCachedPath(unsigned int textureName);
    // The action the circle and coloured-quad paths fill.
    DrawAction* _actionForUncachedPath(unsigned int textureName);

    static void _updateBlendSectionList(std::vector<BlendSection>& sections, unsigned int count,
                                        VertexColorBlendMode mode);
    static void _addQuadToBatchUVRect(DrawAction& action, const Vector2& centre, float angle, const Vector2& size,
                                      const Rect& rect, const uint32_t colours[4], VertexColorBlendMode blend);
    static void _addCircleToBatch(DrawAction& action, const Vector2& centre, float radius, uint32_t colour,
                                  VertexColorBlendMode blend);
    static void _addTeardropToBatch(DrawAction& action, const Vector2& centre, const Vector2& tip, float radius,
                                    const Color& colour, VertexColorBlendMode blend, bool fadeTip);
    static void _addVertsToBatch(DrawAction& action, unsigned int count, bool padded, const Vector2* positions,
                                 const Vector2* texCoords, const Color* colours, VertexColorBlendMode blend);

    void _quad(const SharedPtr<Texture>& texture, const Vector2& centre, float angle, const Vector2& size,
               const Rect& textureRect, const uint32_t colours[4], VertexColorBlendMode blend);
    void _verts(const SharedPtr<Texture>& texture, unsigned int count, bool padded, const Vector2* positions,
                const Vector2* texCoords, const Color* colours, VertexColorBlendMode blend);
    void _teardrop(unsigned int textureName, const Vector2& centre, const Vector2& tip, float radius,
                   const Color& colour, VertexColorBlendMode blend, bool fadeTip);

    void _flushOptimal();
    void _flushImmediate();
    void _reset();
    static void _flushToGL(unsigned int textureName, const std::vector<PositionTextureColorVert>& verts,
                           const std::vector<BlendSection>& blendSections);

    // Text.
    void _drawText(BitmapFont* font, const std::string& text, const Vector2& pos, float angle, float scale,
                   const Color& colour, Justification justification);
    void _drawTextClipped(BitmapFont* font, const std::string& text, const Vector2& pos, const Rect& clip,
                          float angle, float scale, const Color& colour, Justification justification);
    void _drawStringLeft(BitmapFont* font, const std::string& text, const Vector2& pos, float angle, float scale,
                         uint32_t colour);
    void _drawStringLeftClipped(BitmapFont* font, const std::string& text, const Vector2& pos, const Rect& clip,
                                float angle, float scale, uint32_t colour);
    // The action of the glyph's page on the current layer; null when the font has no such page.
    DrawAction* _actionForGlyphPage(BitmapFont* font, int page, int& lastPage, DrawAction* lastAction);

    std::vector<Layer*> mLayers;
    BatchMode mBatchMode;
    int mNextLayer;
    int mCurrentLayer;
    int mCachedLayer;
    unsigned int mCachedTexture;
    DrawAction* mCachedAction;
    // Taken from the back; the back is the front of the pool.
    std::vector<DrawAction*> mFreeActions;
    std::vector<DrawAction*> mUsedActions;
    std::vector<std::unique_ptr<Layer>> mLayerPool;
    size_t mLayersInUse;
    // The line of centred text being laid out, kept for its capacity.
    std::string mTextLine;
};

}  // namespace Vorlane
