/*
 * Draws a picture of the untouched ground over each cave, or asks for particles at a steady pace,
 * according to the role read from the properties. _initFinished widens a shared rectangle for each
 * cave, the first cave update with a world renders it into one texture, and draw cuts each cave's
 * piece out of it. Requests and news for the world go out through _report. After triggerDeath,
 * update fades the cave and sends its dust puffs, and a spawner falls silent.
 */
#include "Interactive/MysteryCave.h"

#include "GameConstants.h"
#include "World.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/RenderTexture2D.h"
#include "Math/MathHelpers.h"
#include "Platform/OpenGLES.h"
#include "Utilities/Logger.h"
#include "Utilities/PlatformManager.h"

#include <algorithm>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

SharedPtr<RenderTexture2D> MysteryCave::sRockTex;
Rect MysteryCave::sRockTexCoords;
Rect MysteryCave::sRockTexUVs;
bool MysteryCave::sRockTexInit = false;
int MysteryCave::sLiveCount = 0;

namespace {

const Color kCaveBackground(47, 43, 136, 255);
const Vector2 kCaveBackgroundSize(3.2f, 3.2f);

unsigned int powerOfTwoAtLeast(int value) {
    unsigned int size = 1;
    while (static_cast<int>(size) < value) {
        size *= 2;
    }
    return size;
}

Color editorColor(bool spawner, int material) {
    if (spawner) {
        return Color(192, 192, 0, 255);
    }
    if (material == -1) {
        return Color(192, 192, 192, 255);
    }
    return material == MT_Dirt ? Color(229, 141, 78, 255) : Color(170, 160, 219, 255);
}

}  // namespace

MysteryCave::MysteryCave(const Vector2& position, float angle, const Vector2& scale)
    : InteractiveObject(position, angle, scale, true, false),
      mStateChangeCallback(),
      mDying(false),
      mAnnounced(false),
      mDeathFade(0.0f),
      mDeathParticlesLeft(NUM_PARTICLES),
      mSpawnTimer(0.0f),
      mParticleSpawner(false),
      mMaterial(0) {
    mInteractiveType = IT_MysteryCave;
    ++sLiveCount;
}

MysteryCave::~MysteryCave() {
    --sLiveCount;
    // Spawners are counted too, so the picture can outlast the last cave while a spawner still
    // lives.
    if (sLiveCount == 0) {
        _resetPicture();
    }
}

// All four go together: a size left behind would make the next level's first cave extend the old
// rectangle, and a flag left set would keep its picture from being rendered.
void MysteryCave::_resetPicture() {
    sRockTex = SharedPtr<RenderTexture2D>();
    sRockTexCoords = Rect();
    sRockTexUVs = Rect();
    sRockTexInit = false;
}

void MysteryCave::setProperties(const PropertyList& properties) {
    InteractiveObject::setProperties(properties);
    if (const Property* material = properties.getValueForKey("MaterialType")) {
        mMaterial = material->asInt();
    }
    if (const Property* spawner = properties.getValueForKey("ParticleSpawner")) {
        mParticleSpawner = spawner->asInt() == 1;
    }
}

void MysteryCave::_initFinished() {
    if (mParticleSpawner || !mWorld) {
        return;
    }
    const Vector2 p = getWorldPosition();
    const Vector2 c = mWorld->getMaterialCellSize();
    const Vector2 lo = p - c * 2.0f;
    const Vector2 hi = p + c * 2.0f;
    setLocalPosition(mWorld->snapPositionToGridCenters(p));
    // A zero size means that no cave has been counted yet.
    if (sRockTexCoords.size == Vector2(0.0f, 0.0f)) {
        sRockTexCoords = Rect(lo, c * 4.0f);
        return;
    }
    // With cells of 1, caves at (10, 10) and (20, 12) give a rectangle from (8, 8) of size 14 x 6.
    // Caves have to be in before the first update, since the picture is rendered only once.
    const Vector2 lower(minf(sRockTexCoords.upper_left.x, lo.x), minf(sRockTexCoords.upper_left.y, lo.y));
    const Vector2 corner = sRockTexCoords.getBottomRight();
    const Vector2 upper(maxf(corner.x, hi.x), maxf(corner.y, hi.y));
    sRockTexCoords = Rect(lower, upper - lower);
}

void MysteryCave::update(float dt) {
    if (mParticleSpawner) {
        _updateSpawner(dt);
    } else {
        _updateCave(dt);
    }
}

void MysteryCave::_updateSpawner(float dt) {
    if (mDying) {
        return;
    }
    mSpawnTimer += dt;
    if (mSpawnTimer < SPAWN_PERIOD) {
        return;
    }
    // Subtracting keeps the remainder: steps of 0.1 report on the second one, at 0.2, and carry
    // 0.05 on. A step asks for one particle at most, however long it is.
    mSpawnTimer -= SPAWN_PERIOD;
    _report(MCCT_SpawnParticle, this, getLocalAngle());
}

void MysteryCave::_updateCave(float dt) {
    if (!sRockTexInit) {
        _renderPicture();
    }
    // Waits until a callback is set, so that the ready report is not lost.
    if (!mAnnounced && mStateChangeCallback) {
        mAnnounced = true;
        _report(MCCT_CaveReady, this, 0.0f);
    }
    if (!mDying) {
        return;
    }
    // Serves as a share as well as a time, here and in draw, which works because FADE_TIME is 1.
    mDeathFade = minf(mDeathFade + dt, FADE_TIME);
    // At a fade of 0.25, 6 is below the 8 left, so one puff is sent and 7 remain. At full fade the
    // test holds until none is left, so long steps delay puffs but do not lose them.
    if ((1.0f - mDeathFade) * static_cast<float>(NUM_PARTICLES) < static_cast<float>(mDeathParticlesLeft)) {
        --mDeathParticlesLeft;
        _report(MCCT_DustPuff, nullptr, 0.0f);
    }
}

void MysteryCave::_renderPicture() {
    if (!mWorld) {
        return;
    }
    // Tried once per level: a refused picture is not retried every step.
    sRockTexInit = true;
    const Vector2 bounds = mWorld->getBounds().getSize();
    const Vector2 area = sRockTexCoords.size;
    if (!(bounds.x > 0.0f && bounds.y > 0.0f && area.x > 0.0f && area.y > 0.0f)) {
        Logger::printf("KDR", Logger::ERROR,
                       "Mystery cave %s: no ground picture for an area of %f x %f in a level of %f x %f\n",
                       getName().c_str(), area.x, area.y, bounds.x, bounds.y);
        return;
    }
    const Vector2 screen = ScreenCoord::getScreenResolution();
    const float displayScale = PlatformManager::getInstancePtr()->getDisplayScale();
    const int sw = static_cast<int>(static_cast<float>(static_cast<int>(screen.x)) * displayScale);
    const int sh = static_cast<int>(static_cast<float>(static_cast<int>(screen.y)) * displayScale);
    // Gives the picture the density of the screen: 40 of 400 units on 2000 pixels make 200, in a
    // texture 256 wide, of which sRockTexUVs marks 0.78125.
    const int w = maxi(1, static_cast<int>(area.x / bounds.x * static_cast<float>(sw)));
    const int h = maxi(1, static_cast<int>(area.y / bounds.y * static_cast<float>(sh)));
    const unsigned int tw = powerOfTwoAtLeast(w);
    const unsigned int th = powerOfTwoAtLeast(h);
    sRockTexUVs = Rect(0.0f, 0.0f, static_cast<float>(w) / static_cast<float>(tw),
                       static_cast<float>(h) / static_cast<float>(th));
    sRockTex = SharedPtr<RenderTexture2D>(new RenderTexture2D(tw, th, RenderTexture2D::R8G8B8A8));
    sRockTex->bind();
    glViewport(0, 0, w, h);
    const Vector2 centre = sRockTexCoords.upper_left + area * 0.5f;
    SpriteBatch batch;
    batch.start();
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    GraphicsGL::createOrthoProjection(centre.x - area.x * 0.5f, centre.x + area.x * 0.5f, centre.y - area.y * 0.5f,
                                      centre.y + area.y * 0.5f, 0.05f, 5.0f);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
    // The ground as it is before any cave stamps its material.
    mWorld->draw(&batch, centre, area, World::DL_Ground);
    // Flushed while the texture is still bound, so that the batched quads land in it.
    batch.flush();
    sRockTex->unbind();
}

void MysteryCave::_report(MysteryCaveCallbackType type, MysteryCave* cave, float angle) {
    if (mStateChangeCallback) {
        // The report lives on the stack, so a callback must copy what it wants to keep.
        MysteryCaveCallbackParameters report(type, getWorldPosition(), cave, angle);
        mStateChangeCallback->invoke(&report);
    }
}

// Replaces the base response, so the particle is not moved to an edge. Contacts are reported again
// and again until the cave is dying.
void MysteryCave::particleHasCollided(Fluids*, const ParticleDescription&, int, bool&) {
    if (mParticleSpawner || mDying) {
        return;
    }
    _report(MCCT_FluidTouched, nullptr, 0.0f);
}

void MysteryCave::draw(SpriteBatch* batch, bool, float) {
    if (mWorld && mWorld->isEditorMode()) {
        debugDrawShapes(batch, editorColor(mParticleSpawner, mMaterial), 0.25f);
        return;
    }
    if (mParticleSpawner || !sRockTexInit || !sRockTex || !mWorld) {
        return;
    }
    Color colour(255, 255, 255, 255);
    colour *= 1.0f - mDeathFade;
    const Vector2 p = getWorldPosition();
    const Vector2 c = mWorld->getMaterialCellSize();
    const Vector2 lo = p - c * 2.0f;
    const Vector2 hi = p + c * 2.0f;
    const Vector2& origin = sRockTexCoords.upper_left;
    const Vector2& area = sRockTexCoords.size;
    const Rect& uvs = sRockTexUVs;
    // World x 18 in an area that starts at 8 and is 14 wide lies 10/14 of the way along; with a
    // picture width of 0.78125 that gives a u of about 0.558.
    const Vector2 uvLo(lerp(uvs.upper_left.x, uvs.upper_left.x + uvs.size.x, (lo.x - origin.x) / area.x),
                       lerp(uvs.upper_left.y, uvs.upper_left.y + uvs.size.y, (lo.y - origin.y) / area.y));
    const Vector2 uvHi(lerp(uvs.upper_left.x, uvs.upper_left.x + uvs.size.x, (hi.x - origin.x) / area.x),
                       lerp(uvs.upper_left.y, uvs.upper_left.y + uvs.size.y, (hi.y - origin.y) / area.y));
    batch->drawQuad(sRockTex, p, 0.0f, c * 4.0f, Rect(uvLo, uvHi - uvLo), colour, Multiply);
}

void MysteryCave::drawBackground(SpriteBatch* batch, bool, float) {
    if (mParticleSpawner) {
        return;
    }
    if (!mWorld || !mWorld->isEditorMode()) {
        batch->drawQuadColored(WORLD_LAYER_BG, getLocalPosition(), 0.0f, kCaveBackgroundSize, kCaveBackground);
    }
    // Sends off what is queued so far, before anything later enters the batch.
    batch->flush();
    batch->start();
}

}  // namespace Cascadoria
