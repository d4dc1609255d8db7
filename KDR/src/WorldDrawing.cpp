/*
 * Draws the world in layers, and supplies the background and the haze that the fluids ask for
 * through their callback record. World::draw goes through the layer groups chosen by a bit mask
 * and shifts the modelview matrix in z between them, so that the depth test keeps them apart.
 * Blending and matrix changes are made between batches, because queued quads reach GL when the
 * batch is flushed. The ground meshes bypass the batch and come from vertex buffers kept per block
 * and material. Those buffers depend on the graphics context: they are forgotten when it is
 * invalidated and built again when it is recreated.
 */
#include "World.h"

#include "Fluids.h"
#include "GameSettings.h"
#include "Interactive/InteractiveObject.h"

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/Particles/RibbonParticleSet.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/Texture.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/MathHelpers.h"

#include <GLES/gl.h>

#include <algorithm>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// Depths of the layer groups, from the ground up.
const float GROUND_DEPTH = -2.8f;
// The translations add up, so each step counts from the depth reached before it: the ground lies
// at -2.8 and the background at -2.8 - 0.2 = -3.0. INNER_STEP parts batches inside one group,
// LAYER_STEP parts the groups.
const float BACKGROUND_STEP = -0.2f;
const float INNER_STEP = 0.01f;
const float LAYER_STEP = 0.05f;
const float FLUID_TO_SPRITES_STEP = 0.1f;
const float TOP_EFFECTS_STEP = 0.25f;

const float PARALLAX_FACTOR = 0.7f;
// Of the mystery background's texture width per second of world time.
const float MYSTERY_SCROLL_SPEED = 0.0035f;
const Color MYSTERY_TINT(96, 96, 96, 255);
const Color ROOM_BEHIND_WATER_TINT(65, 65, 65, 255);

// At most what a block's buffers hold.
const int EDGE_DRAW_MAX = MATERIAL_EDGE_MAX_VERTS;
const int FILL_DRAW_MAX = MATERIAL_FILL_MAX_VERTS;
const int FIRST_MESH_MATERIAL = MT_Dirt;
const int LAST_MESH_MATERIAL = 4;

const size_t COAL_GLOW_TEXTURE = 49;
const float COAL_GLOW_TIME = 2.5f;
const float COAL_GLOW_SIZE_FACTOR = 3.0f;
const float COAL_GLOW_DROP = 0.75f;
const Color COAL_GLOW_BASE(255, 167, 0, 255);
const Color COAL_GLOW_BASE_MOON(0, 0, 0, 255);
const float COAL_GLOW_WHITENING = 0.9f;

const char* const REFRACTION_HAZE_TEXTURE = "/Textures/coal_haze.png";
// All four channels are equal because the blending in use expects colours already multiplied by
// their alpha.
const Color HAZE_ALPHA_COLOUR(10, 10, 10, 10);
const float HAZE_COLOUR_SIZE = 2.0f;
const float HAZE_ALPHA_SIZE = 1.0f;

void translateDepth(float z) { GraphicsGL::translate(0.0f, 0.0f, z); }

// Draws what is queued under the present matrix and blending, then opens a new batch. Call it
// before changing either of them, or quads queued earlier would be drawn with the new state.
void restart(SpriteBatch* batch) {
    batch->flush();
    batch->start(SpriteBatch::OptimalLayered);
}

// The source factor GL_ONE means that colours must come already multiplied by alpha. A colour with
// full channels and a low alpha would add light instead of fading out.
void useNormalBlending() { GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }

bool usable(const SharedPtr<Texture>& texture) { return texture && texture->isValid(); }

// The entry of the list for an index read from level data; null when there is none.
const SharedPtr<Texture>* textureAt(const std::vector<SharedPtr<Texture>>& textures, int index) {
    // The range is tested before the element is read. The result points into the vector itself, so
    // it holds only as long as the list is not changed.
    if (index < 0 || static_cast<size_t>(index) >= textures.size() || !textures[static_cast<size_t>(index)]) {
        return nullptr;
    }
    return &textures[static_cast<size_t>(index)];
}

void drawBlockBuffer(World::VBOData& buffer, int maxVertices) {
    // Buffer name 0 is never a real buffer, and an empty block has nothing to draw. The count is
    // also capped at the buffer's capacity, so that a larger vertexCount cannot make GL read past
    // its end.
    if (buffer.bufferId == 0 || buffer.vertexCount <= 0) {
        return;
    }
    buffer.arrays.bind();
    gl().DrawArrays(GL_TRIANGLE_STRIP, 0, std::min(buffer.vertexCount, maxVertices));
    buffer.arrays.unbind();
}

World::VBOData* bufferFor(std::map<int, World::VBOData>& buffers, int material) {
    // Uses find() because operator[] would insert an empty entry for every material that a block
    // lacks.
    std::map<int, World::VBOData>::iterator found = buffers.find(material);
    return found == buffers.end() ? nullptr : &found->second;
}

}  // namespace

// Expects a batch that is already started and hands it back started. The matrix is restored at the
// end, but the depth test is left off whatever it was before. The INNER_STEP shifts happen only
// for groups that are drawn, so the exact depth of later groups depends on the mask, while their
// order does not.
void World::draw(SpriteBatch* batch, Vector2 cameraPos, Vector2 cameraSize, int layers) {
    // Quads queued by the caller must go out before the matrix and the depth test change.
    batch->flush();
    GraphicsGL::setMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glEnable(GL_DEPTH_TEST);
    // With GL_LEQUAL, something drawn later at the same depth still passes, so the draw order
    // decides within one layer.
    glDepthFunc(GL_LEQUAL);
    translateDepth(GROUND_DEPTH);

    if (layers & DL_Ground) {
        batch->start(SpriteBatch::OptimalLayered);
        _drawGrid(batch, cameraPos, cameraSize);
        batch->flush();
    }
    // This step goes backwards: the background is drawn after the ground but lies behind it, so
    // the depth test keeps it off pixels where the ground has written its depth.
    translateDepth(BACKGROUND_STEP);

    if (layers & DL_Scenery) {
        batch->start(SpriteBatch::OptimalLayered);
        useNormalBlending();
        if (usable(mBGTexture)) {
            batch->drawQuad(WORLD_LAYER_BG, mBGTexture, cameraPos, 0.0f, cameraSize,
                            _backgroundWindow(mBGTexture, cameraPos, cameraSize), Color::White, Multiply);
        }
        restart(batch);
        translateDepth(INNER_STEP);
        // Additive blending: the tinted mystery texture brightens the background instead of
        // covering it. The restart above has already sent the background out with normal blending.
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE);
        _drawMysteryBackground(batch, MYSTERY_TINT);
        batch->flush();
    }

    translateDepth(LAYER_STEP);
    if (layers & DL_Character) {
        batch->start(SpriteBatch::OptimalLayered);
        useNormalBlending();
        // Besides the room itself, this guards the use of mTobble, which may be null.
        if (_hasRoom()) {
            _drawRoom(batch, mRoomTexture, Color::White, WORLD_LAYER_PARTICLES);
            restart(batch);
            translateDepth(INNER_STEP);
            mTobble->draw(batch, false);
        }
        batch->flush();
    }

    translateDepth(LAYER_STEP);
    if (layers & DL_Objects) {
        batch->start(SpriteBatch::OptimalLayered);
        for (InteractiveObject* object : mObjects) {
            object->drawBackground(batch);
        }
        if (mCaveParticles) {
            mCaveParticles->drawParticles(*batch, mEffectTextures, Color::White, WORLD_LAYER_BG);
        }
        batch->flush();
    }

    translateDepth(LAYER_STEP);
    if ((layers & DL_Fluid) && mFluids) {
        mFluids->draw(*batch, cameraPos, cameraSize);
    }

    translateDepth(FLUID_TO_SPRITES_STEP);
    if (layers & DL_Scenery) {
        // Blending is set again because which groups ran before this one, and what they left
        // behind, depends on the mask.
        useNormalBlending();
        batch->start(SpriteBatch::OptimalLayered);
        _drawGridSprites(batch);
        batch->flush();
        translateDepth(INNER_STEP);
        batch->start(SpriteBatch::OptimalLayered);
        if (mEffectParticles) {
            mEffectParticles->drawParticles(*batch, mEffectTextures, Color::White, WORLD_LAYER_PARTICLES);
        }
        if (mFanRibbons2 && mRibbonTexture) {
            mFanRibbons2->drawParticles(*batch, mRibbonTexture, Color::White, WORLD_LAYER_PARTICLES);
        }
        batch->flush();
        // The objects' main pictures need both DL_Scenery and DL_Objects. With DL_Objects alone,
        // only their backgrounds and foregrounds and the cave particles are drawn.
        if (layers & DL_Objects) {
            translateDepth(INNER_STEP);
            batch->start(SpriteBatch::OptimalLayered);
            for (InteractiveObject* object : mObjects) {
                object->draw(batch);
            }
            batch->flush();
        }
    }

    translateDepth(TOP_EFFECTS_STEP);
    if (layers & DL_Character) {
        batch->start(SpriteBatch::OptimalLayered);
        if (mSecondaryParticles) {
            mSecondaryParticles->drawParticles(*batch, mEffectTextures, Color::White, WORLD_LAYER_TOP_PARTICLES);
        }
        if (mFanRibbons && mRibbonTexture) {
            mFanRibbons->drawParticles(*batch, mRibbonTexture, Color::White, WORLD_LAYER_TOP_PARTICLES);
        }
        batch->flush();
        batch->start(SpriteBatch::OptimalLayered);
        if (_hasRoom()) {
            restart(batch);
            translateDepth(INNER_STEP);
            _drawRoom(batch, mRoomOverlayTexture, Color::White, WORLD_LAYER_PARTICLES);
            restart(batch);
            translateDepth(INNER_STEP);
            mTobble->drawProps(batch);
        }
        batch->flush();
    }

    translateDepth(LAYER_STEP);
    if (layers & DL_Objects) {
        batch->start(SpriteBatch::OptimalLayered);
        for (InteractiveObject* object : mObjects) {
            object->drawForeground(batch);
        }
        batch->flush();
    }

    glDisable(GL_DEPTH_TEST);
    GraphicsGL::setMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    batch->start(SpriteBatch::OptimalLayered);
}

// Draws the visible blocks of each material in two passes, first the edges without texture, then
// the fill with the material's texture. The batch is not used, so it must hold nothing that still
// waits to be drawn.
void World::_drawGrid(SpriteBatch*, const Vector2& cameraPos, const Vector2& cameraSize) {
    GraphicsGL::setBlending(false);
    if (mVisGrid && mFillVBOs && mEdgeVBOs) {
        const Vector2 half = cameraSize * 0.5f;
        // The first cell is taken at the view's top left and the last at its bottom right, since
        // yDiv grows as y falls. Swapping the signs of half.y would leave the loop over y empty
        // whenever the view spans several rows.
        const GridCell first = mVisGrid->getCellForPos(cameraPos + Vector2(-half.x, half.y));
        const GridCell last = mVisGrid->getCellForPos(cameraPos + Vector2(half.x, -half.y));
        // One block index serves both grids, so it is limited to the smaller of the two.
        const int blocks = std::min(mFillVBOs->getNumCells(), mEdgeVBOs->getNumCells());
        for (int material = FIRST_MESH_MATERIAL; material <= LAST_MESH_MATERIAL; ++material) {
            // Material m uses entry m - 1: material 4 reads entry 3 and needs a list of at least
            // four. A material beyond the list is skipped in both passes.
            if (mMaterialTextures.size() < static_cast<size_t>(material)) {
                continue;
            }
            for (int pass = 0; pass < 2; ++pass) {
                const bool fill = pass == 1;
                GraphicsGL::setTextureEnabled(fill);
                if (fill) {
                    const TexturePtr& texture = mMaterialTextures[static_cast<size_t>(material - 1)];
                    // Binding 0 keeps the previous material's texture from showing on this fill.
                    GraphicsGL::bindTexture(usable(texture) ? texture->getName() : 0u);
                }
                for (int y = first.yDiv; y <= last.yDiv; ++y) {
                    for (int x = first.xDiv; x <= last.xDiv; ++x) {
                        const int block = mFillVBOs->getIndexForGridCell(GridCell(x, y));
                        if (block < 0 || block >= blocks) {
                            continue;
                        }
                        VBOGrid& grid = fill ? *mFillVBOs : *mEdgeVBOs;
                        VBOData* buffer = bufferFor(grid.getValueForIndex(static_cast<unsigned int>(block)), material);
                        if (buffer) {
                            drawBlockBuffer(*buffer, fill ? FILL_DRAW_MAX : EDGE_DRAW_MAX);
                        }
                    }
                }
            }
        }
    }
    // While a buffer is bound, GL reads vertex pointers as offsets into it, so it is unbound
    // before other code draws from client memory. Texturing and blending are restored too, as the
    // passes above switch them off.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    GraphicsGL::setTextureEnabled(true);
    useNormalBlending();
}

void World::_drawGridSprites(SpriteBatch* batch) {
    // Level data picks the textures by index: a dot whose index names no texture is skipped.
    for (const auto& entry : mAlgaeDots) {
        const AlgaeDot& dot = entry.second;
        if (const TexturePtr* texture = textureAt(mAlgaeTextures, dot.imageIndex)) {
            batch->drawQuad(WORLD_LAYER_TOP_PARTICLES, *texture, dot.position, dot.angle, dot.size, Color::White,
                            Multiply);
        }
    }
    for (const auto& entry : mCoalDots) {
        const CoalDot& dot = entry.second;
        if (const TexturePtr* texture = textureAt(mCoalTextures, dot.imageIndex)) {
            batch->drawQuad(WORLD_LAYER_TOP_PARTICLES, *texture, dot.position, dot.angle, dot.size, dot.color,
                            Multiply);
        }
    }
    const TexturePtr* glow = textureAt(mEffectTextures, static_cast<int>(COAL_GLOW_TEXTURE));
    if (!glow) {
        return;
    }
    const bool moon = GameSettings::currentLevelPackName == "LP_MOON";
    for (const auto& entry : mCoalDots) {
        const CoalDot& dot = entry.second;
        if (!dot.hasGlow) {
            continue;
        }
        // The alpha falls as glowPhase rises: at 0 it is 256 - int(0.85 * 256) = 256 - 217 = 39,
        // and at COAL_GLOW_TIME it is 256 - 243 = 13.
        const int alpha = 256 - static_cast<int>(lerp(0.85f, 0.95f, dot.glowPhase / COAL_GLOW_TIME) * 256.0f);
        Color base = moon ? COAL_GLOW_BASE_MOON : COAL_GLOW_BASE;
        base.a = static_cast<unsigned char>(clampi(alpha, 0, 255));
        // Nine tenths of the way from the base to an even grey at the glow's alpha. With alpha 39
        // the base (255, 167, 0) becomes about (60, 51, 35), a faint warm light; the black moon
        // base gives a neutral grey of about 35.
        const Color colour = base.lerp(Color(alpha, alpha, alpha, alpha), COAL_GLOW_WHITENING);
        // The glow is three times the dot's size and hangs lower: for a dot 2 units high it is 6
        // high, with its centre 1.5 below the dot's.
        const Vector2 position = dot.position + Vector2(0.0f, -COAL_GLOW_DROP * dot.size.y);
        batch->drawQuad(WORLD_LAYER_TOP_PARTICLES, *glow, position, dot.angle, dot.size * COAL_GLOW_SIZE_FACTOR,
                        colour, Multiply);
    }
}

// Computes the part of the texture that a quad covering the view shows. The window's size follows
// the view, but its centre moves at only 0.7 of the camera: when the camera goes 10 units right,
// the picture slides 7 units left on the screen while the ground slides 10, so it seems farther
// away. The window is not clamped to the texture's rectangle.
Rect World::_backgroundWindow(const TexturePtr& texture, const Vector2& cameraPos, const Vector2& cameraSize) const {
    const Rect rect = texture->getTextureRect();
    const Vector2 centre = rect.upper_left + rect.size * 0.5f;
    const Vector2 offset = cameraPos * PARALLAX_FACTOR * mBGUVScale * rect.size;
    const Vector2 half = cameraSize * 0.5f * mBGUVScale * rect.size;
    return Rect(centre - half + offset, half * 2.0f);
}

void World::_drawMysteryBackground(SpriteBatch* batch, const Color& colour) {
    if (!usable(mMysteryBGTexture)) {
        return;
    }
    const Vector2 content = mMysteryBGTexture->getContentSize();
    const float width = mBounds.max.x - mBounds.min.x;
    // The picture spans the level's width at twice its natural height: a level 40 wide with a 512
    // by 256 texture gives 40 * 0.5 * 2 = 40. A content width of zero gives height 0 instead of a
    // division by zero.
    const float height = content.x > 0.0f ? width * content.y / content.x * 2.0f : 0.0f;
    // Centred so that the quad's top edge lies on the top of the level bounds.
    const Vector2 position((mBounds.min.x + mBounds.max.x) * 0.5f, mBounds.max.y - height * 0.5f);
    // The window is one texture wide and flipped vertically, with v running from 1 to 0. Its left
    // edge drifts with level time, one full texture width in about 286 seconds.
    const Rect window(Vector2(-MYSTERY_SCROLL_SPEED * mLevelTime, 1.0f), Vector2(1.0f, -1.0f));
    batch->drawQuad(WORLD_LAYER_BG, mMysteryBGTexture, position, 0.0f, Vector2(width, height), window, colour,
                    Multiply);
}

// The position (-1, -1) stands for no room. Callers use mTobble without a further check once this
// returns true.
bool World::_hasRoom() const { return mTobble && mRoomPosition != Vector2(-1.0f, -1.0f); }

void World::_drawRoom(SpriteBatch* batch, const TexturePtr& texture, const Color& colour, int layer) {
    if (usable(texture)) {
        batch->drawQuad(layer, texture, mRoomPosition, 0.0f, mRoomSize, colour, Multiply);
    }
}

// The record must be a DrawBackgroundCallbackParameters, as the cast cannot check it. The batch
// has to be started already, and the last quads are still queued on return, so the caller must
// flush it.
void World::_drawRodurBG(void* record) {
    const Fluids::DrawBackgroundCallbackParameters& view = *static_cast<Fluids::DrawBackgroundCallbackParameters*>(record);
    SpriteBatch* batch = view.spriteBatch;
    useNormalBlending();
    if (usable(mBGTexture2)) {
        batch->drawQuad(WORLD_LAYER_BG, mBGTexture2, view.cameraPosition, 0.0f, view.cameraSize,
                        _backgroundWindow(mBGTexture2, view.cameraPosition, view.cameraSize), Color::White,
                        Multiply);
    }
    restart(batch);
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE);
    _drawMysteryBackground(batch, Color::White);
    // The additive quads must go out before normal blending returns for the objects and the room.
    restart(batch);
    useNormalBlending();
    for (InteractiveObject* object : mObjects) {
        object->drawBackground(batch);
    }
    if (_hasRoom()) {
        _drawRoom(batch, mRoomTexture, ROOM_BEHIND_WATER_TINT, WORLD_LAYER_BG);
        mTobble->draw(batch, true);
    }
}

void World::_drawRefractionHaze(void* record, const Color& colour, float sizeFactor) {
    if (!mGlowParticles) {
        return;
    }
    SpriteBatch* batch = static_cast<Fluids::DrawBackgroundCallbackParameters*>(record)->spriteBatch;
    // Loaded on first use and then kept. While the pointer stays null each call asks again, but a
    // texture that was returned and is not valid is not requested a second time.
    if (!mRefractionHazeTexture) {
        mRefractionHazeTexture = TextureManager::getManager()->getTexture(REFRACTION_HAZE_TEXTURE, CallbackPtr(),
                                                                         FileManager::PP_TAGGED, false);
    }
    if (!usable(mRefractionHazeTexture)) {
        return;
    }
    mGlowParticles->drawParticles(*batch, mRefractionHazeTexture, colour, WORLD_LAYER_TOP_PARTICLES, sizeFactor,
                                  false);
}

void World::_drawFluidRefractionColor(void* record) { _drawRefractionHaze(record, Color::White, HAZE_COLOUR_SIZE); }

void World::_drawFluidRefractionAlpha(void* record) {
    _drawRefractionHaze(record, HAZE_ALPHA_COLOUR, HAZE_ALPHA_SIZE);
}

// Graphics context

void World::recreateGraphicsContext() {
    // The names of the blocks' buffers still exist, whatever quality made them: creating the
    // buffers again over them would leak every one.
    _destroyMaterialVBOs();
    _initializeMaterialVBOs();
    // New buffers hold no geometry yet, so the polygons are built again, provided the redraw flags
    // exist.
    if (mVisRedrawFlags) {
        rebuildPolygonsForGrid();
    }
    if (mFluids) {
        mFluids->recreateGraphicsContext();
    }
}

void World::invalidateGraphicsContext() {
    _forgetMaterialVBOs();
    if (mFluids) {
        mFluids->invalidateGraphicsContext();
    }
}

// Drops the buffer records without a GL delete call of its own for their names, which died with
// the old context. The grids and their blocks stay, so bufferFor finds nothing and _drawGrid skips
// every block until the buffers are made again.
void World::_forgetMaterialVBOs() {
    for (VBOGrid* grid : {mFillVBOs.get(), mEdgeVBOs.get()}) {
        if (!grid) {
            continue;
        }
        for (int block = 0; block < grid->getNumCells(); ++block) {
            std::map<int, VBOData>& buffers = grid->getValueForIndex(static_cast<unsigned int>(block));
            for (auto& entry : buffers) {
                entry.second.arrays.destroy();
            }
            buffers.clear();
        }
    }
}

}  // namespace Cascadoria
