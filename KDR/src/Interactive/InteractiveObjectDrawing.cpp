/*
 * Keeps an object's sprites sized and draws the object in three passes: background, main and
 * foreground. A sprite is stored with its wanted size as its scale, and when its load is reported
 * that scale is divided by the frame size and the pending count drops; the last one finishes the
 * loading. The background pass also draws the vacuum's wind, rebuilding its vertices from the
 * global volume shape on each call. Debug outlines are drawn from the same global shapes, path and
 * pin data, so those must be up to date before drawing.
 */
#include "Interactive/InteractiveObject.h"

#include "GameConstants.h"
#include "World.h"

#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/VectorTools.h"
#include "SceneGraph/Sprite.h"
#include "Utilities/Logger.h"

#include <cmath>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

const float kDefaultLineWidth = 0.2f;
const char* const kWindTexture = "/Textures/pattern_wind_zone.png";
// Seconds of fading when the vacuum switches, and of drawing after it went off.
const float kWindFadeTime = 0.5f;
const float kWindShownAfterOff = 1.0f;
// Vacuum forces between which the wind scrolls from its slowest to its fastest.
const float kWindForceLow = 10.0f;
const float kWindForceHigh = 100.0f;
// Source ends closer than this draw as one point, with the sine profile.
const float kNarrowSource = 2.0f;
const float kNarrowAlphaBoost = 1.5f;
const float kAABBMargin = 1.25f;

// Clamps before the cast, because converting an out-of-range float to a byte is undefined. The
// fraction is dropped: 254.9 gives 254.
unsigned char toByte(float value) { return static_cast<unsigned char>(clampf(value, 0.0f, 255.0f)); }

// Puts the value in all four channels, so colour and alpha fade together.
Color grey(unsigned char value) { return Color(value, value, value, value); }

// A line is a thin quad centred on the midpoint and turned along the segment: (0, 0) to (3, 4)
// gives centre (1.5, 2) and length 5.
void drawLine(SpriteBatch* batch, const Vector2& a, const Vector2& b, const Color& color, float lineWidth) {
    const Vector2 d = b - a;
    batch->drawQuadColored((a + b) * 0.5f, atan2f(d.y, d.x), Vector2(d.length(), lineWidth), color);
}

}  // namespace

// Sprites

void InteractiveObject::addSprite(Sprite* sprite, const Vector2& position, float angle, const Vector2& size,
                                  bool front, const std::string& sizeRefAnim) {
    // The load is not counted here; mPendingLoads is left as it is.
    SpriteInfo info{sprite, 0, sizeRefAnim};
    sprite->setLocalPosition(position);
    sprite->setLocalAngle(angle);
    sprite->setLocalScale(size);
    (front ? mSprites : mBackgroundSprites).push_back(info);
    addChild(sprite);
}

void InteractiveObject::_spriteLoaded(void* parameters) {
    Sprite* sprite = static_cast<Sprite::LoadedCallbackParameters*>(parameters)->sprite;
    SpriteInfo* found = nullptr;
    bool front = false;
    for (SpriteInfo& info : mSprites) {
        if (info.sprite == sprite) {
            found = &info;
            front = true;
        }
    }
    for (SpriteInfo& info : mBackgroundSprites) {
        if (!found && info.sprite == sprite) {
            found = &info;
        }
    }
    // A sprite that reports twice sizes and counts once.
    if (!found || found->loaded) {
        return;
    }
    // Sizing comes before the count, so that _finishLoading runs with the last sprite already at
    // its final scale.
    _sizeSprite(*found, front);
    // The check for a positive count keeps a sprite that loads after the count reached zero from
    // making it negative or finishing twice.
    if (mPendingLoads > 0 && --mPendingLoads == 0) {
        _finishLoading();
    }
}

void InteractiveObject::_sizeSprite(SpriteInfo& info, bool useSizeRefAnim) {
    info.loaded = 1;
    Sprite* sprite = info.sprite;
    // The frame size may depend on the animation, so the reference one is set before the size is
    // read. Only front sprites ask for this.
    if (useSizeRefAnim && !info.sizeRefAnim.empty()) {
        sprite->setAnimation(info.sizeRefAnim);
    }
    const Vector2 frame = sprite->getCurrentSize();
    if (frame.x == 0.0f || frame.y == 0.0f) {
        Logger::printf("KDR", Logger::WARN, "Object %s: a sprite of %s has no frame size; its scale is kept\n",
                       getNameText(), mFilename.c_str());
    } else {
        // Turns the wanted world size into a scale: a size of 10 x 5 with a frame of 200 x 100
        // gives 0.05 on both axes.
        sprite->setLocalScale(sprite->getLocalScale() / frame);
    }
    // Both hooks run even when the scale was kept, and after loaded was set.
    _updateSpriteTransforms();
    _spriteHasLoaded(sprite);
}

Vector2 InteractiveObject::getSpriteWorldSizeAt(int index) const {
    if (index < 0) {
        return Vector2(0.0f, 0.0f);
    }
    const size_t i = static_cast<size_t>(index);
    const Sprite* sprite = nullptr;
    // The index is not shifted for the second list: with two background sprites, index 2 gives
    // mSprites[2], not mSprites[0].
    if (i < mBackgroundSprites.size()) {
        sprite = mBackgroundSprites[i].sprite;
    } else if (i < mSprites.size()) {
        sprite = mSprites[i].sprite;
    }
    return sprite ? sprite->getWorldScale() * sprite->getCurrentSize() : Vector2(0.0f, 0.0f);
}

// Passes

void InteractiveObject::draw(SpriteBatch* batch) { draw(batch, false, kDefaultLineWidth); }

void InteractiveObject::drawBackground(SpriteBatch* batch) { drawBackground(batch, false, kDefaultLineWidth); }

void InteractiveObject::drawForeground(SpriteBatch* batch) { drawForeground(batch, false, kDefaultLineWidth); }

void InteractiveObject::drawBackground(SpriteBatch* batch, bool debug, float lineWidth) {
    for (const SpriteInfo& info : mBackgroundSprites) {
        info.sprite->draw(batch);
    }
    // hasVacuum is false while the volume is merely requested, so the placeholder index never
    // reaches mGlobalShapes.
    if (hasVacuum() && (mVacuumOn || mVacuumTimer < kWindShownAfterOff)) {
        _buildWindStrip();
        // Fetched on first use and then kept. While there is no texture the strip is skipped and
        // the next draw asks again.
        if (!mWindTexture) {
            mWindTexture = TextureManager::getManager()->getTexture(kWindTexture, CallbackPtr(),
                                                                     FileManager::PP_TAGGED, false);
        }
        if (mWindTexture) {
            batch->drawVerts(WORLD_LAYER_BG - 1, mWindTexture, static_cast<unsigned int>(mWindPositions.size()), true,
                             mWindPositions.data(), mWindTexCoords.data(), mWindColors.data(), Multiply);
        }
    }
    if (debug) {
        debugDrawShapes(batch, Color::Red, lineWidth);
        debugDrawConstraints(batch, lineWidth);
    } else if (mWorld && mWorld->isEditorMode() && hasVacuum()) {
        debugDrawShape(static_cast<unsigned int>(mVolumeShapeIndex), batch, Color::Red, lineWidth);
    }
}

void InteractiveObject::draw(SpriteBatch* batch, bool debug, float lineWidth) {
    for (const SpriteInfo& info : mSprites) {
        info.sprite->draw(batch);
    }
    if (debug) {
        debugDrawShapes(batch, Color::Red, lineWidth);
        debugDrawConstraints(batch, lineWidth);
    }
}

void InteractiveObject::drawForeground(SpriteBatch*, bool, float) {}

// The wind strip: one pair of vertices per ray, fading toward each tip.
void InteractiveObject::_buildWindStrip() {
    // Requires a built volume. Its corners are one or two source points, then one tip per ray.
    const std::vector<Vector2>& volume = mGlobalShapes[static_cast<size_t>(mVolumeShapeIndex)];
    const Vector2 a = volume[0];
    // With a single source point both ends coincide, which always takes the narrow branch.
    const Vector2 b = mVacuumCenterCount == 2 ? volume[1] : a;
    const bool narrow = (b - a).length() < kNarrowSource;
    const float reach = transformVector(Vector2(mVacuumMaxD, 0.0f)).length();
    const float width = (volume.back() - volume[0]).length();
    // A force of 55 is halfway between the limits and scrolls at the mean of the two speeds.
    float speed = lerp(mWindSpeedMin, mWindSpeedMax,
                       clampf((mVacuumForce - kWindForceLow) / (kWindForceHigh - kWindForceLow), 0.0f, 1.0f));
    if (!mVacuumBlows) {
        speed = -speed;
    }
    const Vector2 scroll(0.0f, mWindTime * speed);
    // Switched off for 0.25 seconds, fade is 0.5 and half the base opacity is left; from 0.5
    // seconds on the strip is fully transparent.
    const float fade = clampf(mVacuumTimer / kWindFadeTime, 0.0f, 1.0f);
    const unsigned char alpha =
        static_cast<unsigned char>(static_cast<float>(FAN_OPACITY_BASE) * (mVacuumOn ? fade : 1.0f - fade));
    const unsigned char narrowAlpha = toByte(static_cast<float>(alpha) * kNarrowAlphaBoost);
    const int rays = mVacuumRayCount;
    for (int r = 0; r < rays; ++r) {
        const float f = static_cast<float>(r) / static_cast<float>(rays - 1);
        // Ray 0 starts at b and the last ray at a, matching the corner order a, b, first tip to
        // last tip.
        const Vector2 start = b + (a - b) * f;
        const Vector2 tip = volume[static_cast<size_t>(mVacuumCenterCount + r)];
        const float share = reach > 0.0f ? (tip - start).length() / reach : 0.0f;
        const size_t source = static_cast<size_t>(2 * r);
        // Written in place: the three arrays must already hold two entries per ray.
        mWindPositions[source] = start;
        mWindPositions[source + 1] = tip;
        mWindTexCoords[source] = Vector2(f * width, reach) * mWindTexScale + scroll;
        // The tip's coordinate falls by the ray's real length, so a shortened ray cuts the pattern
        // off instead of squeezing it. At half the reach, share is 0.5 and the tip gets half the
        // source's value before scrolling.
        mWindTexCoords[source + 1] = Vector2(f * width, (1.0f - share) * reach) * mWindTexScale + scroll;
        if (narrow) {
            // The sine is 0 at the outer rays and 1 in the middle, giving soft sides.
            mWindColors[source] = grey(toByte(static_cast<float>(narrowAlpha) * clampf(sinf(f * PI), 0.0f, 1.0f)));
        } else {
            // Transparent outer rays soften the sides of a wide strip.
            mWindColors[source] = grey(r == 0 || r == rays - 1 ? 0 : alpha);
        }
        mWindColors[source + 1] = grey(0);
    }
}

// Debug outlines

void InteractiveObject::debugDrawShapes(SpriteBatch* batch, const Color& color, float lineWidth) {
    for (size_t shape = 0; shape < mGlobalShapes.size(); ++shape) {
        debugDrawShape(static_cast<unsigned int>(shape), batch, color, lineWidth);
    }
}

void InteractiveObject::debugDrawShape(unsigned int shapeIndex, SpriteBatch* batch, const Color& color,
                                       float lineWidth) {
    if (shapeIndex >= mGlobalShapes.size()) {
        return;
    }
    const std::vector<Vector2>& points = mGlobalShapes[shapeIndex];
    for (size_t i = 0; i < points.size(); ++i) {
        // The modulo joins the last corner to the first.
        drawLine(batch, points[i], points[(i + 1) % points.size()], color, lineWidth);
    }
}

void InteractiveObject::debugDrawConstraints(SpriteBatch* batch, float lineWidth) {
    if (mConstraintType == CT_Path) {
        const int segments = _pathSegmentCount();
        for (int i = 0; i < segments; ++i) {
            // The wrap matters when the segment count includes the one from the last point back to
            // the first.
            drawLine(batch, mPath[static_cast<size_t>(i)], mPath[static_cast<size_t>(i + 1) % mPath.size()],
                     Color::Green, lineWidth);
        }
    } else if (mConstraintType == CT_Pin) {
        // Yellow arms show the two angle limits, the green one the current angle.
        drawLine(batch, mPinPoint, mPinPoint + VectorTools::rotateVector(mPinOffset, mPinMinAngle), Color::Yellow,
                 lineWidth);
        drawLine(batch, mPinPoint, mPinPoint + VectorTools::rotateVector(mPinOffset, mPinMaxAngle), Color::Yellow,
                 lineWidth);
        drawLine(batch, mPinPoint, mPinPoint + VectorTools::rotateVector(mPinOffset, mPinAngle), Color::Green,
                 lineWidth);
    }
}

void InteractiveObject::debugDrawAABB(SpriteBatch* batch, const Color& color, float lineWidth) {
    const Vector2 centre = mAABB.getCenter();
    // Drawn larger than the real box: a width of 10 is outlined at 12.5, 1.25 beyond each side.
    const Vector2 size = mAABB.getSize() * kAABBMargin;
    const Vector2 half = size * 0.5f;
    batch->drawQuadColored(Vector2(centre.x, centre.y + half.y), 0.0f, Vector2(size.x, lineWidth), color);
    batch->drawQuadColored(Vector2(centre.x, centre.y - half.y), 0.0f, Vector2(size.x, lineWidth), color);
    batch->drawQuadColored(Vector2(centre.x + half.x, centre.y), 0.0f, Vector2(lineWidth, size.y), color);
    batch->drawQuadColored(Vector2(centre.x - half.x, centre.y), 0.0f, Vector2(lineWidth, size.y), color);
}

}  // namespace Cascadoria
