/*
 * Collects quads, circles, teardrops and vertex runs between start and flush, then sends them to
 * OpenGL as triangle strips. A draw call picks a layer, gets a DrawAction for its texture on that
 * layer, and appends vertices along with a count per blend mode. flush walks the layers in
 * ascending order and recycles the actions. Optimal modes gather a layer's draws by texture, while
 * immediate modes keep call order and join only neighbours with the same texture. In modes that
 * are not layered, everything lands on layer 0.
 */
#include "Graphics/SpriteBatch.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/Texture.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Vorlane {

namespace {

// Stands in for vertex colours when a vertex run comes without them.
const uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// Circles and teardrops: eight directions plus the two repeats that join them to the strip.
const unsigned int kOctagonVertexCount = 10;
// Four corners, with the first and last repeated to join the quad to its neighbours in the strip.
const unsigned int kQuadVertexCount = 6;

// Relies on Immediate being the lowest mode and Optimal the highest. Outside a batch the mode is
// 0, which has to stay out of this range.
bool isBatchMode(int mode) { return mode >= SpriteBatch::Immediate && mode <= SpriteBatch::Optimal; }

bool isLayered(int mode) { return mode == SpriteBatch::ImmediateLayered || mode == SpriteBatch::OptimalLayered; }

bool isOptimal(int mode) { return mode == SpriteBatch::OptimalLayered || mode == SpriteBatch::Optimal; }

// A programming error: told on standard error beside the assertion it ends in.
void misuse(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    VORLANE_ASSERT(!"sprite batch misuse");
}

// Angle 0 points along +y; _addTeardropToBatch depends on this when it turns the shape towards its
// tip.
Vector2 unitDirection(float angle) { return VectorTools::rotateVector(Vector2(0.0f, 1.0f), angle); }

void fillColours(const Color& colour, uint32_t colours[4]) {
    uint32_t packed = packColor(colour);
    colours[0] = colours[1] = colours[2] = colours[3] = packed;
}

void appendVertex(std::vector<PositionTextureColorVert>& verts, const Vector2& position, const Vector2& uv,
                  uint32_t colour) {
    verts.emplace_back(position, uv.x, uv.y, colour);
}

}  // namespace

// The angles alternate between the two sides, from 0 to PI, so that a triangle strip through them
// fills the octagon. The first three lie around angle 0 and become the tip of a teardrop, so the
// order matters twice.
const float SpriteBatch::mTeardropAngles[8] = {0.0f,      PI_OVER_FOUR,       -PI_OVER_FOUR,       HALF_PI,
                                               -HALF_PI,  3.0f * PI_OVER_FOUR, -3.0f * PI_OVER_FOUR, PI};

// Built from the angles above, and the UVs below are built from these. Objects in one source file
// are initialised in the order of their definitions, so the three tables must keep theirs.
const Vector2 SpriteBatch::mTeardropOffsets[8] = {
    unitDirection(mTeardropAngles[0]), unitDirection(mTeardropAngles[1]), unitDirection(mTeardropAngles[2]),
    unitDirection(mTeardropAngles[3]), unitDirection(mTeardropAngles[4]), unitDirection(mTeardropAngles[5]),
    unitDirection(mTeardropAngles[6]), unitDirection(mTeardropAngles[7]),
};

// Maps directions from the range -1 to 1 onto texture coordinates from 0 to 1: (0, 1) becomes
// (0.5, 1).
const Vector2 SpriteBatch::mTeardropUVs[8] = {
    mTeardropOffsets[0] * 0.5f + Vector2(0.5f, 0.5f), mTeardropOffsets[1] * 0.5f + Vector2(0.5f, 0.5f),
    mTeardropOffsets[2] * 0.5f + Vector2(0.5f, 0.5f), mTeardropOffsets[3] * 0.5f + Vector2(0.5f, 0.5f),
    mTeardropOffsets[4] * 0.5f + Vector2(0.5f, 0.5f), mTeardropOffsets[5] * 0.5f + Vector2(0.5f, 0.5f),
    mTeardropOffsets[6] * 0.5f + Vector2(0.5f, 0.5f), mTeardropOffsets[7] * 0.5f + Vector2(0.5f, 0.5f),
};

SpriteBatch::SpriteBatch()
    : mBatchMode(static_cast<BatchMode>(0)),
      mNextLayer(0),
      mCurrentLayer(0),
      mCachedLayer(0),
      mCachedTexture(0),
      mCachedAction(nullptr),
      mLayersInUse(0) {}

// An action is in either the free or the used list, never in both, so each is deleted once. Layers
// only borrow their pointers.
SpriteBatch::~SpriteBatch() {
    for (DrawAction* action : mFreeActions) {
        delete action;
    }
    for (DrawAction* action : mUsedActions) {
        delete action;
    }
}

void SpriteBatch::start() { start(OptimalLayered); }

void SpriteBatch::start(BatchMode mode) {
    // A mode other than 0 means that the last batch was not flushed, and its actions would still
    // be in the layers.
    if (mBatchMode != 0) {
        misuse("ERROR: start has been called before calling flush after the last call to start");
    }
    mBatchMode = mode;
    mNextLayer = 0;
}

void SpriteBatch::flush() {
    if (!isBatchMode(mBatchMode)) {
        misuse("ERROR: flush has been called before a call to start");
    }
    if (isOptimal(mBatchMode)) {
        _flushOptimal();
    } else {
        _flushImmediate();
    }
    // Has to come after the drawing, since it hands the actions back for reuse and sets the mode
    // to 0, ready for the next start.
    _reset();
}

void SpriteBatch::_checkDraw() const {
    if (!isBatchMode(mBatchMode)) {
        misuse("ERROR: draw has been called before a call to start");
    }
}

// In a layered mode a draw without a layer number gets a new layer above the ones used so far, so
// it covers what came before. In the other modes the current layer stays at 0.
void SpriteBatch::_chooseLayer() {
    if (isLayered(mBatchMode)) {
        mCurrentLayer = mNextLayer++;
    }
}

void SpriteBatch::_chooseLayer(int layer) {
    if (!isLayered(mBatchMode)) {
        return;
    }
    mCurrentLayer = layer;
    // Keeps later draws without a number on top. After a draw on layer 5 the next free number is
    // 6, and a following draw on layer 2 leaves it at 6.
    if (layer >= mNextLayer) {
        mNextLayer = layer + 1;
    }
}

// mLayers is sorted by number, which gives both a binary search and the drawing order at flush. A
// missing layer is taken from the pool and inserted where the search ended, so the order holds.
SpriteBatch::Layer& SpriteBatch::_getLayer(int layer) {
    auto found = std::lower_bound(mLayers.begin(), mLayers.end(), layer,
                                  [](const Layer* entry, int value) { return entry->layer < value; });
    if (found != mLayers.end() && (*found)->layer == layer) {
        return **found;
    }
    // The pool holds pointers, so its growth does not move the layers that mLayers already points
    // to.
    if (mLayersInUse == mLayerPool.size()) {
        mLayerPool.emplace_back(new Layer());
    }
    Layer* entry = mLayerPool[mLayersInUse++].get();
    entry->layer = layer;
    // A recycled layer still lists the actions of an earlier batch, which by now may serve other
    // textures.
    entry->actions.clear();
    mLayers.insert(found, entry);
    return *entry;
}

// Prefers a recycled action, whose cleared vectors keep their memory. The texture name may be left
// over from an earlier use, so the caller has to set it. Listing the action as used lets _reset
// reclaim it.
SpriteBatch::DrawAction* SpriteBatch::_getDrawAction() {
    DrawAction* action = nullptr;
    if (mFreeActions.empty()) {
        action = new DrawAction();
    } else {
        action = mFreeActions.back();
        mFreeActions.pop_back();
        action->verts.clear();
        action->blendSections.clear();
    }
    mUsedActions.push_back(action);
    return action;
}

// Gives one action per texture and layer, in the order in which the textures first appeared. Draws
// with textures A, B, A on one layer therefore come out as both A draws, then B; where overlap
// between textures matters, they need separate layers.
SpriteBatch::DrawAction* SpriteBatch::_getDrawActionForTextureOnLayer(int layer, unsigned int textureName) {
    Layer& entry = _getLayer(layer);
    for (DrawAction* action : entry.actions) {
        if (action->textureName == textureName) {
            return action;
        }
    }
    DrawAction* action = _getDrawAction();
    action->textureName = textureName;
    entry.actions.push_back(action);
    return action;
}

SpriteBatch::DrawAction* SpriteBatch::_actionForCachedPath(unsigned int textureName) {
    if (!isOptimal(mBatchMode)) {
        return _actionForUncachedPath(textureName);
    }
    // Runs of draws with the same texture and layer skip both lookups. The pointer stays good
    // until _reset, which clears it before the action can be reused.
    if (mCachedAction == nullptr || mCachedTexture != textureName || mCachedLayer != mCurrentLayer) {
        mCachedAction = _getDrawActionForTextureOnLayer(mCurrentLayer, textureName);
        mCachedTexture = textureName;
        mCachedLayer = mCurrentLayer;
    }
    return mCachedAction;
}

// Leaves the cached action alone, so an untextured shape between two textured draws on one layer
// does not cost the second its shortcut.
SpriteBatch::DrawAction* SpriteBatch::_actionForUncachedPath(unsigned int textureName) {
    if (isOptimal(mBatchMode)) {
        return _getDrawActionForTextureOnLayer(mCurrentLayer, textureName);
    }
    // Immediate modes start a new action for each draw to record the call order; _flushImmediate
    // joins them later where it can.
    DrawAction* action = _getDrawAction();
    action->textureName = textureName;
    _getLayer(mCurrentLayer).actions.push_back(action);
    return action;
}

// Extends the last section if the blend mode is the same, else opens a new one: two Multiply quads
// and an Additive circle give sections of 12 and 10 vertices. Counts must equal the vertices
// appended, because _flushToGL finds the start of each section by adding them up.
void SpriteBatch::_updateBlendSectionList(std::vector<BlendSection>& sections, unsigned int count,
                                          VertexColorBlendMode mode) {
    if (sections.empty() || sections.back().blendMode != mode) {
        sections.push_back(BlendSection(mode));
    }
    sections.back().vertexCount += count;
}

// The angle is in radians. Colours go to the corners in the order (-x, +y), (+x, +y), (-x, -y),
// (+x, -y), and the +y corners take the bottom of the texture rectangle.
void SpriteBatch::_addQuadToBatchUVRect(DrawAction& action, const Vector2& centre, float angle, const Vector2& size,
                                        const Rect& rect, const uint32_t colours[4], VertexColorBlendMode blend) {
    _updateBlendSectionList(action.blendSections, kQuadVertexCount, blend);
    Vector2 half = size * 0.5f;
    float cosAngle = cosf(angle);
    float sinAngle = sinf(angle);
    Vector2 a = centre + VectorTools::rotateVector(Vector2(-half.x, half.y), cosAngle, sinAngle);
    Vector2 b = centre + VectorTools::rotateVector(Vector2(half.x, half.y), cosAngle, sinAngle);
    Vector2 c = centre + VectorTools::rotateVector(Vector2(-half.x, -half.y), cosAngle, sinAngle);
    Vector2 d = centre + VectorTools::rotateVector(Vector2(half.x, -half.y), cosAngle, sinAngle);
    float left = rect.upper_left.x;
    float top = rect.upper_left.y;
    float right = left + rect.size.x;
    float bottom = top + rect.size.y;
    std::vector<PositionTextureColorVert>& verts = action.verts;
    // The strip a a b c d d contains two visible triangles, a b c and b c d. The repeated corners
    // make triangles without area, also between this shape and the next, so no stray surface links
    // them.
    verts.emplace_back(a, left, bottom, colours[0]);
    verts.emplace_back(a, left, bottom, colours[0]);
    verts.emplace_back(b, right, bottom, colours[1]);
    verts.emplace_back(c, left, top, colours[2]);
    verts.emplace_back(d, right, top, colours[3]);
    verts.emplace_back(d, right, top, colours[3]);
}

void SpriteBatch::_addCircleToBatch(DrawAction& action, const Vector2& centre, float radius, uint32_t colour,
                                    VertexColorBlendMode blend) {
    _updateBlendSectionList(action.blendSections, kOctagonVertexCount, blend);
    // The offsets are the directions of the angles, the UVs their texture coordinates.
    for (int i = 0; i < 8; ++i) {
        Vector2 position = centre + mTeardropOffsets[i] * radius;
        appendVertex(action.verts, position, mTeardropUVs[i], colour);
        // The repeats at both ends bring the eight corners to the ten vertices counted above.
        if (i == 0 || i == 7) {
            appendVertex(action.verts, position, mTeardropUVs[i], colour);
        }
    }
}

// Draws an octagon whose front three corners are pulled out to a small cap around the tip. A tip
// within the radius leaves nothing to pull out, and the shape is the same as a circle.
void SpriteBatch::_addTeardropToBatch(DrawAction& action, const Vector2& centre, const Vector2& tip, float radius,
                                      const Color& colour, VertexColorBlendMode blend, bool fadeTip) {
    _updateBlendSectionList(action.blendSections, kOctagonVertexCount, blend);
    uint32_t full = packColor(colour);
    // Same colour with zero alpha, so a fading tip goes transparent without shifting in hue.
    uint32_t transparent = packColor(colour.r, colour.g, colour.b, 0);
    Vector2 toTip = tip - centre;
    // Comparing squares saves the square root.
    bool pointed = toTip.lengthSquared() > radius * radius;
    // atan2f measures from +x but the first offset points along +y, hence the quarter turn less. A
    // tip straight along +y gives HALF_PI - HALF_PI = 0, no turn at all.
    float turn = pointed ? atan2f(toTip.y, toTip.x) - HALF_PI : 0.0f;
    float cosTurn = cosf(turn);
    float sinTurn = sinf(turn);
    for (int j = 0; j < 8; ++j) {
        Vector2 offset = VectorTools::rotateVector(mTeardropOffsets[j], cosTurn, sinTurn);
        bool atTip = pointed && j <= 2;
        // Corners 0 to 2 form the cap at 0.3 of the radius; the other five stay on the body. A
        // radius of 10 gives a cap of radius 3.
        Vector2 position = atTip ? tip + offset * (radius * 0.3f) : centre + offset * radius;
        uint32_t vertexColour = atTip && fadeTip ? transparent : full;
        appendVertex(action.verts, position, mTeardropUVs[j], vertexColour);
        if (j == 0 || j == 7) {
            appendVertex(action.verts, position, mTeardropUVs[j], vertexColour);
        }
    }
}

// The vertices must already be in strip order. Padding repeats the first and last, so three
// vertices become five; without it the run connects directly to its neighbours in the same blend
// section, and the caller has to supply any joining vertices. Only the colours may be null.
void SpriteBatch::_addVertsToBatch(DrawAction& action, unsigned int count, bool padded, const Vector2* positions,
                                   const Vector2* texCoords, const Color* colours, VertexColorBlendMode blend) {
    _updateBlendSectionList(action.blendSections, padded ? count + 2 : count, blend);
    for (unsigned int i = 0; i < count; ++i) {
        uint32_t colour = colours ? packColor(colours[i]) : kOpaqueWhite;
        appendVertex(action.verts, positions[i], texCoords[i], colour);
        if (padded && (i == 0 || i == count - 1)) {
            appendVertex(action.verts, positions[i], texCoords[i], colour);
        }
    }
}

// Quads.

void SpriteBatch::_quad(const SharedPtr<Texture>& texture, const Vector2& centre, float angle, const Vector2& size,
                        const Rect& textureRect, const uint32_t colours[4], VertexColorBlendMode blend) {
    // The action is looked up on mCurrentLayer, so the caller must have chosen the layer already.
    DrawAction* action = _actionForCachedPath(texture->getName());
    _addQuadToBatchUVRect(*action, centre, angle, size, textureRect, colours, blend);
}

void SpriteBatch::drawQuad(const SharedPtr<Texture>& texture, const Vector2& centre, float angle,
                           const Vector2& size, const Color& colour, VertexColorBlendMode blend) {
    // Without a rectangle of its own the quad shows the one the texture reports.
    drawQuad(texture, centre, angle, size, texture->getTextureRect(), colour, blend);
}

void SpriteBatch::drawQuad(int layer, const SharedPtr<Texture>& texture, const Vector2& centre, float angle,
                           const Vector2& size, const Color& colour, VertexColorBlendMode blend) {
    drawQuad(layer, texture, centre, angle, size, texture->getTextureRect(), colour, blend);
}

void SpriteBatch::drawQuad(const SharedPtr<Texture>& texture, const Vector2& centre, float angle,
                           const Vector2& size, const Rect& textureRect, const Color& colour,
                           VertexColorBlendMode blend) {
    _checkDraw();
    _chooseLayer();
    uint32_t colours[4];
    fillColours(colour, colours);
    _quad(texture, centre, angle, size, textureRect, colours, blend);
}

void SpriteBatch::drawQuad(int layer, const SharedPtr<Texture>& texture, const Vector2& centre, float angle,
                           const Vector2& size, const Rect& textureRect, const Color& colour,
                           VertexColorBlendMode blend) {
    _checkDraw();
    // Modes without layers ignore the number, and the quad goes to layer 0.
    _chooseLayer(layer);
    uint32_t colours[4];
    fillColours(colour, colours);
    _quad(texture, centre, angle, size, textureRect, colours, blend);
}

void SpriteBatch::drawQuad(const SharedPtr<Texture>& texture, const Vector2& centre, float angle,
                           const Vector2& size, const Rect& textureRect, const Color* colours,
                           VertexColorBlendMode blend) {
    _checkDraw();
    _chooseLayer();
    // Reads four colours, one per corner, in the corner order of _addQuadToBatchUVRect.
    uint32_t packed[4] = {packColor(colours[0]), packColor(colours[1]), packColor(colours[2]), packColor(colours[3])};
    _quad(texture, centre, angle, size, textureRect, packed, blend);
}

void SpriteBatch::drawQuad(int layer, const SharedPtr<Texture>& texture, const Vector2& centre, float angle,
                           const Vector2& size, const Rect& textureRect, const Color* colours,
                           VertexColorBlendMode blend) {
    _checkDraw();
    _chooseLayer(layer);
    uint32_t packed[4] = {packColor(colours[0]), packColor(colours[1]), packColor(colours[2]), packColor(colours[3])};
    _quad(texture, centre, angle, size, textureRect, packed, blend);
}

void SpriteBatch::drawQuadColored(const Vector2& centre, float angle, const Vector2& size, const Color& colour) {
    _checkDraw();
    _chooseLayer();
    uint32_t colours[4];
    fillColours(colour, colours);
    // Texture name 0 makes _flushToGL switch texturing off, so the unit rectangle only fills the
    // vertex fields.
    _addQuadToBatchUVRect(*_actionForUncachedPath(0), centre, angle, size, Rect::UnitRect, colours, Multiply);
}

void SpriteBatch::drawQuadColored(int layer, const Vector2& centre, float angle, const Vector2& size,
                                  const Color& colour) {
    _checkDraw();
    _chooseLayer(layer);
    uint32_t colours[4];
    fillColours(colour, colours);
    _addQuadToBatchUVRect(*_actionForUncachedPath(0), centre, angle, size, Rect::UnitRect, colours, Multiply);
}

// A line is a quad around the midpoint, as long as the distance and turned along it. From (0, 0)
// to (3, 4) with width 2 the centre is (1.5, 2) and the size (5, 2). Equal end points give a quad
// of length zero.
void SpriteBatch::drawLineColored(const Vector2& from, const Vector2& to, float width, const Color& colour) {
    Vector2 along = to - from;
    drawQuadColored((from + to) * 0.5f, atan2f(along.y, along.x), Vector2(along.length(), width), colour);
}

// Circles.

void SpriteBatch::drawCircle(const SharedPtr<Texture>& texture, const Vector2& centre, float radius,
                             const Color& colour, VertexColorBlendMode blend) {
    _checkDraw();
    _chooseLayer();
    // The radius reaches to the corners of the octagon, so its sides lie slightly inside the true
    // circle.
    _addCircleToBatch(*_actionForUncachedPath(texture->getName()), centre, radius, packColor(colour), blend);
}

void SpriteBatch::drawCircle(int layer, const SharedPtr<Texture>& texture, const Vector2& centre, float radius,
                             const Color& colour, VertexColorBlendMode blend) {
    _checkDraw();
    _chooseLayer(layer);
    _addCircleToBatch(*_actionForUncachedPath(texture->getName()), centre, radius, packColor(colour), blend);
}

void SpriteBatch::drawCircleColored(const Vector2& centre, float radius, const Color& colour) {
    _checkDraw();
    _chooseLayer();
    // Shares the untextured action of its layer with coloured quads in the optimal modes.
    _addCircleToBatch(*_actionForUncachedPath(0), centre, radius, packColor(colour), Multiply);
}

// Triangles and vertex runs.

void SpriteBatch::_verts(const SharedPtr<Texture>& texture, unsigned int count, bool padded,
                         const Vector2* positions, const Vector2* texCoords, const Color* colours,
                         VertexColorBlendMode blend) {
    DrawAction* action = _actionForCachedPath(texture->getName());
    _addVertsToBatch(*action, count, padded, positions, texCoords, colours, blend);
}

void SpriteBatch::drawTri(const SharedPtr<Texture>& texture, const Vector2* positions, const Vector2* texCoords,
                          const Color* colours, VertexColorBlendMode blend) {
    // Padded, so that separate triangles in one batch do not become connected.
    drawVerts(texture, 3, true, positions, texCoords, colours, blend);
}

void SpriteBatch::drawTri(int layer, const SharedPtr<Texture>& texture, const Vector2* positions,
                          const Vector2* texCoords, const Color* colours, VertexColorBlendMode blend) {
    drawVerts(layer, texture, 3, true, positions, texCoords, colours, blend);
}

namespace {

// A padded run repeats its first and last vertex: with fewer than two there is nothing
// to repeat, and the blend run would count vertices that are not there.
bool acceptableRun(unsigned int count, bool padded) {
    // Padded runs need two vertices and plain ones need one. This also keeps count - 1 in
    // _addVertsToBatch from wrapping round at zero.
    if (count >= (padded ? 2u : 1u)) {
        return true;
    }
    Logger::printf("Vorlane", Logger::ERROR, "SpriteBatch::drawVerts: refused a %s run of %u vertices",
                   padded ? "padded" : "plain", count);
    return false;
}

}  // namespace

void SpriteBatch::drawVerts(const SharedPtr<Texture>& texture, unsigned int count, bool padded,
                            const Vector2* positions, const Vector2* texCoords, const Color* colours,
                            VertexColorBlendMode blend) {
    _checkDraw();
    // Tested before a layer is chosen, so a refused run neither uses up a layer number nor leaves
    // an empty action behind.
    if (!acceptableRun(count, padded)) {
        return;
    }
    _chooseLayer();
    _verts(texture, count, padded, positions, texCoords, colours, blend);
}

void SpriteBatch::drawVerts(int layer, const SharedPtr<Texture>& texture, unsigned int count, bool padded,
                            const Vector2* positions, const Vector2* texCoords, const Color* colours,
                            VertexColorBlendMode blend) {
    _checkDraw();
    if (!acceptableRun(count, padded)) {
        return;
    }
    _chooseLayer(layer);
    _verts(texture, count, padded, positions, texCoords, colours, blend);
}

// Teardrops.

void SpriteBatch::_teardrop(unsigned int textureName, const Vector2& centre, const Vector2& tip, float radius,
                            const Color& colour, VertexColorBlendMode blend, bool fadeTip) {
    // Takes a texture name rather than a texture, so that the coloured variant can pass 0 for
    // none.
    DrawAction* action = _actionForCachedPath(textureName);
    _addTeardropToBatch(*action, centre, tip, radius, colour, blend, fadeTip);
}

void SpriteBatch::drawTeardrop(int layer, const SharedPtr<Texture>& texture, const Vector2& centre,
                               const Vector2& tip, float radius, const Color& colour, VertexColorBlendMode blend,
                               bool fadeTip) {
    _checkDraw();
    _chooseLayer(layer);
    _teardrop(texture->getName(), centre, tip, radius, colour, blend, fadeTip);
}

void SpriteBatch::drawTeardropColored(int layer, const Vector2& centre, const Vector2& tip, float radius,
                                      const Color& colour, VertexColorBlendMode blend, bool fadeTip) {
    _checkDraw();
    _chooseLayer(layer);
    _teardrop(0, centre, tip, radius, colour, blend, fadeTip);
}

// Flushing.

void SpriteBatch::_flushOptimal() {
    // Ascending layer numbers make higher layers cover lower ones; within a layer, textures follow
    // their order of first use.
    for (const Layer* layer : mLayers) {
        for (const DrawAction* action : layer->actions) {
            _flushToGL(action->textureName, action->verts, action->blendSections);
        }
    }
}

// Joins consecutive actions of a layer that share a texture into one, without changing the order.
// Textures A, A, B, A take three flushes: the joined A pair, B, and the last A.
void SpriteBatch::_flushImmediate() {
    for (const Layer* layer : mLayers) {
        // front() needs at least one action.
        if (layer->actions.empty()) {
            continue;
        }
        DrawAction* current = layer->actions.front();
        for (size_t i = 1; i < layer->actions.size(); ++i) {
            DrawAction* next = layer->actions[i];
            if (next->textureName != current->textureName) {
                _flushToGL(current->textureName, current->verts, current->blendSections);
                current = next;
                continue;
            }
            // The vertices move into the first action of the run, and the sections below grow by
            // the same counts, so both lists stay in step. The emptied role of next ends here: it
            // is not flushed itself.
            current->verts.insert(current->verts.end(), next->verts.begin(), next->verts.end());
            for (const BlendSection& section : next->blendSections) {
                _updateBlendSectionList(current->blendSections, section.vertexCount, section.blendMode);
            }
        }
        _flushToGL(current->textureName, current->verts, current->blendSections);
    }
}

void SpriteBatch::_reset() {
    mBatchMode = static_cast<BatchMode>(0);
    mNextLayer = 0;
    mCurrentLayer = 0;
    // In order to the front of the free list, whose front is its back.
    for (auto used = mUsedActions.rbegin(); used != mUsedActions.rend(); ++used) {
        mFreeActions.push_back(*used);
    }
    mUsedActions.clear();
    mLayers.clear();
    // The layers stay in the pool; a count of zero makes them available again.
    mLayersInUse = 0;
    // The action is now in the free list and may be given out for another texture, so the cached
    // pointer must not survive the batch.
    mCachedAction = nullptr;
    mCachedLayer = 0;
    mCachedTexture = 0;
}

void SpriteBatch::_flushToGL(unsigned int textureName, const std::vector<PositionTextureColorVert>& verts,
                             const std::vector<BlendSection>& blendSections) {
    GraphicsGL::setBlending(true);
    bool blendEnabled = false;
    unsigned int blendSrc = 0;
    unsigned int blendDst = 0;
    // The caller's blend factors are kept here, since Additive sections replace them below.
    GraphicsGL::getAlphaBlending(blendEnabled, blendSrc, blendDst);

    const PositionTextureColorVert* first = verts.data();
    if (textureName != 0) {
        GraphicsGL::setTextureEnabled(true);
        GraphicsGL::bindTexture(textureName);
        // Position, texture coordinates and colour lie interleaved in one vertex, so the three
        // pointers share a stride and differ in their starting field. They point into the vector,
        // which must not change until the last DrawArrays.
        gl().TexCoordPointer(2, GL_FLOAT, sizeof(PositionTextureColorVert), &first->u);
        GraphicsGL::enableTextureClientState();
    } else {
        GraphicsGL::setTextureEnabled(false);
        // Untextured vertices carry coordinates as well, but with the texture array disabled these
        // are not read.
        GraphicsGL::bindTexture(0);
        GraphicsGL::disableTextureClientState();
    }
    gl().VertexPointer(2, GL_FLOAT, sizeof(PositionTextureColorVert), &first->x);
    GraphicsGL::enableVertexClientState();
    gl().ColorPointer(4, GL_UNSIGNED_BYTE, sizeof(PositionTextureColorVert), &first->color);
    GraphicsGL::enableColorClientState();

    GLint firstVertex = 0;
    for (const BlendSection& section : blendSections) {
        GraphicsGL::setTextureEnvironmentMode(section.blendMode);
        // Additive sections use a fixed blend by source alpha, whatever the caller had set; other
        // sections get the caller's factors back, even straight after an Additive one.
        if (section.blendMode == Additive) {
            GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            GraphicsGL::setAlphaBlending(blendEnabled, blendSrc, blendDst);
        }
        gl().DrawArrays(GL_TRIANGLE_STRIP, firstVertex, static_cast<GLsizei>(section.vertexCount));
        // Sections lie one after another in the vertices, so sections of 12 and 10 start at 0 and
        // 12.
        firstVertex += static_cast<GLint>(section.vertexCount);
    }
    // The last section may have been Additive. Later drawing finds Multiply and the caller's blend
    // factors again.
    GraphicsGL::setTextureEnvironmentMode(Multiply);
    GraphicsGL::setAlphaBlending(blendEnabled, blendSrc, blendDst);
}

// Projections.

void SpriteBatch::setDefaultProjectionMatrix() {
    // Read at the time of the call, so a change of resolution needs another call. The y limits go
    // in as height then 0, the reverse of setCameraProjectionMatrix, so y runs the opposite way.
    Vector2 screen = ScreenCoord::getScreenResolution();
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    GraphicsGL::createOrthoProjection(0.0f, screen.x, screen.y, 0.0f, 0.1f, 1.0f);
    // Selecting the modelview matrix last makes later matrix calls act on it and not on the
    // projection.
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
}

// Shows the world rectangle of the given size around centre. Centre (100, 50) with size (40, 20)
// covers x from 80 to 120 and y from 40 to 60. Both arguments are only read.
void SpriteBatch::setCameraProjectionMatrix(Vector2& centre, Vector2& size) {
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    GraphicsGL::createOrthoProjection(centre.x - size.x * 0.5f, centre.x + size.x * 0.5f, centre.y - size.y * 0.5f,
                                      centre.y + size.y * 0.5f, 0.1f, 1.0f);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
}

}  // namespace Vorlane
