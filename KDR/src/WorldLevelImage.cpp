/*
 * Turns a level image into ground, one grid cell per pixel. createGridFromFile asks for the file,
 * _levelImageHeaderRead turns away sizes above the limit, _readLevelImagePixels has the image
 * decoded, and createGridFromFileDataCallback hands the pixels to _buildGridFromPixels. That
 * method makes the grids and the fluid system, then fills cells, dots and spawned fluid from the
 * colours, and reads the metafile last. Failures take the same road without pixels, which gives a
 * single empty cell and clears mLevelFilesIntact, so a load still goes on to its metafile.
 */
#include "World.h"

#include "Fluids.h"

#include "Graphics/Textures/ImageFileCheck.h"
#include "Graphics/Textures/Texture.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Math/MathHelpers.h"
#include "Utilities/Logger.h"

#include <cmath>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// Far beyond any level, and small enough that cell counts stay in range.
const int kLargestImageSide = 1 << 14;
// Levels are 60 rows and a few hundred columns at most. A larger image is no level: decoding
// a 4096-pixel one and building its ground would hold the loop for seconds.
const unsigned int kMostLevelSide = 512;

// The negated test also sends NaN to 0. Large values are capped before the cast, since converting
// a float beyond the int range is undefined; 60.7 becomes 60.
int pixelCount(float size) {
    if (!(size >= 1.0f)) {
        return 0;
    }
    return size >= static_cast<float>(kLargestImageSide) ? kLargestImageSide : static_cast<int>(size);
}

// The fluid that a spawn colour pours; -1 for the other materials.
int spawnFluidType(int material) {
    switch (material) {
        case MT_SpawnContaminated: return FT_Contaminated;
        case MT_SpawnRodur: return FT_Rodur;
        case MT_SpawnLava: return FT_Lava;
        case MT_SpawnSteam: return FT_Steam;
        case MT_SpawnMud: return FT_Mud;
        default: return -1;
    }
}

}  // namespace

void World::createGridFromFile(const std::string& imageName) {
    // Cleared before anything is requested, because _readLevelImagePixels tells by this flag
    // whether a build has already run.
    mLevelImageRead = false;
    // The header is read first, so that an image too large for a level is never decoded.
    FileManager::getInstancePtr()->readFile(imageName, makeMemberCallback(this, &World::_levelImageHeaderRead),
                                            PropertyList(), FileManager::PP_EXACT);
}

void World::_levelImageHeaderRead(void* data) {
    const auto& result = *static_cast<FileManager::ReadFileCallbackParameters*>(data);
    unsigned int width = 0;
    unsigned int height = 0;
    const bool sized = ImageFileCheck::readHeaderSize(reinterpret_cast<const unsigned char*>(result.buffer),
                                                      result.length, width, height);
    // The buffer is this callback's to free. The size has been copied out by now, and only the
    // path is used below.
    delete[] result.buffer;
    // A side of exactly 512 still passes. An unreadable header passes too and is dealt with when
    // the texture is fetched.
    if (sized && (width > kMostLevelSide || height > kMostLevelSide)) {
        Logger::printf("KDR", Logger::ERROR,
                       "level image %s is %u x %u pixels, more than %u a side; the level has no ground\n",
                       result.path.c_str(), width, height, kMostLevelSide);
        mLevelFilesIntact = false;
        _buildGridFromPixels(0, 0, 0, nullptr);
        return;
    }
    // A missing or unreadable file is the texture service's case, placeholder and all.
    _readLevelImagePixels(result.path);
}

// The pixels may arrive during getData or later. If the texture is valid and they have not come
// yet, nothing more happens here and the callback builds the level when they do.
void World::_readLevelImagePixels(const std::string& imageName) {
    SharedPtr<Texture> texture =
        TextureManager::getManager()->getTexture(imageName, CallbackPtr(), FileManager::PP_EXACT, false);
    if (texture) {
        texture->getData(makeMemberCallback(this, &World::createGridFromFileDataCallback));
    }
    // A texture that failed to load never delivers pixels.
    if (!mLevelImageRead && (!texture || !texture->isValid())) {
        Logger::printf("KDR", Logger::ERROR, "level image %s could not be read; the level has no ground\n",
                       imageName.c_str());
        mLevelFilesIntact = false;
        _buildGridFromPixels(0, 0, 0, nullptr);
    }
}

// Only the first delivery counts: a second build would replace grids and fluid that the level
// already uses.
void World::createGridFromFileDataCallback(void* data) {
    if (mLevelImageRead) {
        Logger::printf("KDR", Logger::WARN, "pixels of level image %s arrived after the level was built; ignored\n",
                       mLevelName.c_str());
        return;
    }
    const auto* record = static_cast<Texture::TextureDataCallbackParameters*>(data);
    const Texture* texture = record ? record->texture : nullptr;
    if (!texture) {
        _buildGridFromPixels(0, 0, 0, nullptr);
        return;
    }
    // The picture can be smaller than the texture that stores it, so the storage width serves as
    // the row stride. A 300 pixel wide picture in 512 wide storage has its row 2 starting at pixel
    // 1024.
    const Vector2 content = texture->getContentSize();
    const Vector2 storage = texture->getTextureSize();
    _buildGridFromPixels(pixelCount(content.x), pixelCount(content.y), pixelCount(storage.x), record->data.get());
}

void World::_buildGridFromPixels(int imageWidth, int imageHeight, int stride, const std::vector<Color>* pixels) {
    // Set before any work, so that a delivery arriving from here on is ignored.
    mLevelImageRead = true;
    int width = imageWidth;
    int height = imageHeight;
    if (width < 1 || height < 1) {
        Logger::printf("KDR", Logger::ERROR, "level image %s is %d x %d pixels; the level is one empty cell\n",
                       mLevelName.c_str(), imageWidth, imageHeight);
        mLevelFilesIntact = false;
        width = maxi(width, 1);
        height = maxi(height, 1);
    }
    // Full rows of storage are expected: a stride of 512 and a height of 60 need 30720 pixels. A
    // shortfall is logged, and the build goes on with what came.
    const size_t delivered = pixels ? pixels->size() : 0;
    const size_t expected = static_cast<size_t>(stride) * static_cast<size_t>(height);
    if (imageWidth >= 1 && imageHeight >= 1 && delivered < expected) {
        Logger::printf("KDR", Logger::ERROR,
                       "level image %s delivered %zu of its %zu pixels; the missing ones are empty\n",
                       mLevelName.c_str(), delivered, expected);
        mLevelFilesIntact = false;
    }

    // A picture that is too wide is cropped evenly on both sides. With 400 columns and a limit of
    // 300, skip is 50 and columns 50 to 349 are read.
    int skip = 0;
    if (mMaxGridWidth > 0 && width > mMaxGridWidth) {
        skip = (width - mMaxGridWidth) / 2;
        width = mMaxGridWidth;
    }
    // The top rows stay, so that the metafile's cells keep their places.
    const int mostRows = static_cast<int>(kMostLevelSide);
    if (height > mostRows) {
        Logger::printf("KDR", Logger::ERROR, "level image %s is %d rows tall; only its first %d are read\n",
                       mLevelName.c_str(), height, mostRows);
        height = mostRows;
    }
    // Must come before the loop, which writes to the material grid, takes cell centres from mGrid
    // and adds particles to mFluids.
    _createGrids(width, height);

    Vector2 firstMarker(0.0f, 0.0f);
    Vector2 lastMarker(0.0f, 0.0f);
    bool sawMarker = false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int column = x + skip;
            const size_t index = static_cast<size_t>(column) + static_cast<size_t>(y) * static_cast<size_t>(stride);
            // A null pixel makes an empty cell. The column test keeps a short row from reading on
            // into the next one, and the index test keeps the read within the delivered pixels.
            const Color* pixel = column < stride && index < delivered ? &(*pixels)[index] : nullptr;
            _fillCellFromPixel(x, y, pixel, firstMarker, lastMarker, sawMarker);
        }
    }
    // The room sits midway between the first and the last solid cell in reading order. Without any
    // solid cell mRoomPosition keeps its earlier value.
    if (sawMarker) {
        mRoomPosition = (firstMarker + lastMarker) * 0.5f;
    }
    mStrokeDugDirt = false;
    mDugStrokes = 0;
    mHasSolidifiedAlgae = false;
    // Comes last because loaded objects cut into the material grid, which therefore has to be
    // filled by then.
    loadLevelMetaFile();
}

// Centres the level on the world origin with row 0 at the top; the negative grid height makes rows
// run down while world y runs up. For 100 by 60 cells of size 2 the bounds are -100 to 100 and -60
// to 60, and the origin is (-100, 60).
void World::_createGrids(int width, int height) {
    const float s = mCellSize;
    const float halfWidth = static_cast<float>(width) * s * 0.5f;
    const float halfHeight = static_cast<float>(height) * s * 0.5f;
    mBounds = AABB(Vector2(-halfWidth, -halfHeight), Vector2(halfWidth, halfHeight));
    const Vector2 origin(mBounds.min.x, mBounds.max.y);
    mGrid.reset(new Grid(origin, static_cast<float>(width) * s, -(static_cast<float>(height) * s), width, height));
    mMaterialGrid.reset(new IndexGrid<MaterialInfo>(width, height));
    mQuadCoverage.reset(new IndexGrid<int>(width, height));

    // The shift rounds down, so one more block covers the remainder. With a shift of 4, 100
    // columns would give 6 + 1 = 7 blocks; an exact multiple gets a spare block.
    const int visWidth = (width >> VIS_BLOCK_SHIFT_SIZE) + 1;
    const int visHeight = (height >> VIS_BLOCK_SHIFT_SIZE) + 1;
    const int blockSide = 1 << VIS_BLOCK_SHIFT_SIZE;
    // These work buffers depend on the block size alone, so they are made once and serve later
    // levels too.
    if (!mEdgeStripCells) {
        mEdgeStripCellCount = blockSide * blockSide;
        mEdgeStripCells.reset(new EdgeStripCell[static_cast<size_t>(mEdgeStripCellCount)]);
        mEdgeStripPoints.reset(new Vector2[static_cast<size_t>(mEdgeStripCellCount)]);
    }
    // The buffers of an earlier level go with the block grids they were made for.
    _destroyMaterialVBOs();
    // Blocks are sized in whole cells, so their borders fall on cell borders even where the last
    // block reaches past the level.
    const Vector2& cell = mGrid->getCellSize();
    mVisGrid.reset(new Grid(origin, cell.x * static_cast<float>(visWidth * blockSide),
                            -(cell.y * static_cast<float>(visHeight * blockSide)), visWidth, visHeight));
    mVisRedrawFlags.reset(new IndexGrid<int>(visWidth, visHeight));
    mFillVBOs.reset(new VBOGrid(visWidth, visHeight));
    mEdgeVBOs.reset(new VBOGrid(visWidth, visHeight));
    mBGUVScale = mUVScale.x;

    // The new system takes the room of the one it follows, which then goes.
    const std::unique_ptr<Fluids> earlier = std::move(mEarlierFluids ? mEarlierFluids : mFluids);
    // loadLevel parks the old system in mEarlierFluids, otherwise mFluids itself is taken over.
    // The local pointer keeps it alive while the new constructor reads from it.
    mFluids.reset(earlier ? new Fluids(NUM_PARTICLES, mBounds, *earlier) : new Fluids(NUM_PARTICLES, mBounds));
    mFluids->setDrawBackgroundCallback(makeMemberCallback(this, &World::_drawRodurBG));
    mFluids->setDrawRefractionColorCallback(makeMemberCallback(this, &World::_drawFluidRefractionColor));
    mFluids->setDrawRefractionAlphaCallback(makeMemberCallback(this, &World::_drawFluidRefractionAlpha));
    _setupFluidCollisions();
}

// Builds the cell's record in a local and stores it at the end, with algae, coal and fluid added
// on the way. Calls must go in reading order for the marker pair to mean first and last.
void World::_fillCellFromPixel(int x, int y, const Color* pixel, Vector2& firstMarker, Vector2& lastMarker,
                               bool& sawMarker) {
    const GridCell cell(x, y);
    const Vector2 centre = mGrid->getCellPos(cell);
    MaterialInfo info;
    info.outlineStart = centre;
    info.outlineEnd = Vector2(0.0f, 0.0f);
    info.closestEdgeIndex = mMaterialGrid->getIndexForGridCell(cell);
    info.material = MT_Empty;
    info.hitCount = 0;
    info.collisionStatus = CS_Free;
    info.collisionLayer = 3;
    // The masks stay clear at this point: they depend on neighbours, and those to the right and
    // below are not filled yet.
    info.edgeSmoothing = 0;
    info.edgeOutline = 0;
    info.edgeCollision = 0;

    const int material = pixel ? _getMaterialForColor(*pixel) : MT_Empty;
    // Relies on the order of the material enum: values outside this span leave the cell empty and
    // free.
    if (material >= MT_Dirt && material <= MT_Solid) {
        info.material = static_cast<unsigned char>(material);
        info.collisionStatus = CS_Interior;
    }
    if (material == MT_Algae) {
        _addAlgaeDot(cell);
        // Level algae starts grown and sways at a phase of its own.
        mAlgaeDots[cell].age = randomRange(0.0f, 30.0f) + 0.5f;
    } else if (material == MT_Coal) {
        _addCoalDot(cell);
    } else if (material == MT_Solid) {
        if (!sawMarker) {
            firstMarker = centre;
            sawMarker = true;
        }
        lastMarker = centre;
    }
    const int fluid = spawnFluidType(material);
    // Thins the fluid to one particle in three cells, along diagonals: (4, 1) gets one since both
    // remainders are 1, (4, 2) gets none.
    if (fluid >= 0 && x % 3 == y % 3) {
        const FluidDescription& description = FluidDescriptions[fluid];
        mFluids->addParticle(fluid, description.particleMass, centre, description.initialTemperature);
    }
    mMaterialGrid->setValueForGridCell(cell, info);
}

// Finds the palette entry nearest in squared RGB distance, ignoring alpha. On a tie the earlier
// entry wins, and an exact match ends the search.
MaterialType World::_getMaterialForColor(const Color& color) {
    // Above the largest possible distance, 3 * 255 * 255 = 195075, so the first entry is taken
    // whatever the colour.
    float best = 200000.0f;
    int index = 0;
    for (int i = 0; i < NumColorsInLevelEditorPalette; ++i) {
        const Color& entry = LevelEditorPalette[i];
        const float dr = static_cast<float>(entry.r) - static_cast<float>(color.r);
        const float dg = static_cast<float>(entry.g) - static_cast<float>(color.g);
        const float db = static_cast<float>(entry.b) - static_cast<float>(color.b);
        const float distance = dr * dr + dg * dg + db * db;
        if (distance == 0.0f) {
            index = i;
            break;
        }
        if (distance < best) {
            index = i;
            best = distance;
        }
    }
    // Palette positions double as material numbers, so the palette must keep the enum's order.
    // Entries past MT_SpawnMud count as empty.
    return static_cast<MaterialType>(index <= MT_SpawnMud ? index : MT_Empty);
}

}  // namespace Cascadoria
