/*
 * Draws the duck in two passes. The plain pass draws its sprites and fill through _drawDuck; the
 * foreground pass adds shockwaves and the teleport intro, then may draw the duck again on top.
 * Both read the state and timers kept elsewhere in the class, and change only the fill level,
 * which eases toward its target. The effects switch GL state directly, so queued quads are flushed
 * before each switch and the state is put back afterwards.
 */
#include "Interactive/StarSeed.h"

#include "Graphics.h"
#include "World.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/SpriteBatch.h"
#include "Math/MathHelpers.h"
#include "SceneGraph/Sprite.h"

#include <GLES/gl.h>

#include <cmath>

using namespace Vorlane;

namespace Cascadoria {

namespace {

// Where sprite 2's current frame lands; false while it has none.
bool projectFrame(const Sprite* sprite, Vector2& centre, float& angle, Vector2& size) {
    // When this returns false the output arguments keep the caller's values, so callers must draw
    // only on true.
    const SharedPtr<SpriteAnimation>& animation = sprite->getCurrentAnimation();
    if (!animation || !animation->isBuilt()) {
        return false;
    }
    Rect textureRect;
    animation->projectCurrentFrame(sprite->getWorldPosition(), sprite->getWorldAngle(), sprite->getWorldScale(), centre,
                                   angle, size, textureRect, sprite->isScreenSpace());
    return true;
}

// Sends out what is queued under the current GL state and carries on in the same batch mode. Call
// it before changing blending, logic op or matrix, or earlier quads would be drawn with the new
// settings.
void restartBatch(SpriteBatch* batch) {
    const SpriteBatch::BatchMode mode = batch->getBatchMode();
    batch->flush();
    batch->start(mode);
}

}  // namespace

// The teleport intro is left out because drawForeground shows its own picture of the body during
// that state.
void StarSeed::draw(SpriteBatch* batch, bool, float) {
    if (!mVisible || mState == STATE_TELEPORT_INTRO || !_hasSprites()) {
        return;
    }
    _drawDuck(batch);
}

void StarSeed::_drawDuck(SpriteBatch* batch) {
    _sprite(0)->draw(batch);
    _sprite(1)->draw(batch);
    batch->flush();
    batch->start(SpriteBatch::OptimalLayered);
    // Closes half the remaining gap on each call, not per second: from 1.0 toward 0.5 it goes
    // 0.75, then 0.625. A foreground redraw counts as another step.
    mFillLevel += (getFillTarget() - mFillLevel) * 0.5f;
    drawMasked(_sprite(2), mFillTexture, Rect(mFillScroll, mFillLevel, 1.0f, 1.0f), mColor);
    _sprite(3)->draw(batch);
}

void StarSeed::drawForeground(SpriteBatch* batch, bool, float) {
    if (!mVisible || !_hasSprites() || (mStarType != ST_Mega && mStarType != ST_Teleport)) {
        return;
    }
    bool drawn = false;
    // The ring may outlast the intro state, so it goes on while the duck waits, until the timer
    // passes 2.5 s. INTRO_TIMER_DONE, at 3.5, lies beyond that and keeps it off.
    if (mState == STATE_WAITING && mStarType == ST_Teleport && mIntroTimer <= TSI_TOTAL_SHOCKWAVE_TIME) {
        _drawTeleportShockwaveIntro(batch);
        drawn = true;
    }
    if (mShockwaveTimer > 0.0f) {
        // The timer counts down, so k rises from 0 to 1. Cubing it makes the ring start slowly:
        // halfway through, progress is only 0.125.
        const float k = 1.0f - mShockwaveTimer / CascadoriaConstants::MEGADUCK_SHOCKWAVE_TIME;
        restartBatch(batch);
        drawShockwave(getWorldPosition(), k * k * k, Color::White, SHOCKWAVE_RADIUS, 4.0f, 32, true, 0.0f, 10, 7.5f);
        drawn = true;
    }
    // These branches leave drawn alone, so the intro by itself does not bring back the ordinary
    // duck.
    if (mState == STATE_TELEPORT_INTRO) {
        if (mIntroPhase == 0) {
            _drawTeleportSpiralIntro(batch);
        } else {
            _drawTeleportShockwaveIntro(batch);
        }
    }
    if (drawn) {
        // The duck again, on top of the effect.
        _drawDuck(batch);
    }
}

void StarSeed::_drawTeleportShockwaveIntro(SpriteBatch* batch) {
    const float t = mIntroTimer;
    if (t <= TSI_FLASH_TIME) {
        if (mWorld) {
            // A white flash that fades between 0.25 s and 0.75 s.
            const float f = (1.0f - clampf((t - 0.25f) / TSI_FLASH_TIME, 0.0f, 1.0f)) * TSI_FLASH_AMOUNT;
            const AABB bounds = mWorld->getBounds();
            batch->drawQuadColored(0, bounds.getCenter(), 0.0f, bounds.getSize(), Color(f, f, f, f));
        }
        Sprite* body = _sprite(2);
        Vector2 centre, size;
        float angle = 0.0f;
        if (projectFrame(body, centre, angle, size)) {
            float factor = 1.0f;
            Color colour = Color::White;
            if (t < TSI_SHOCK_DUCKSIZE_TIME) {
                factor = slerpin(1.0f, TSI_SHOCK_DUCKSIZE, t / TSI_SHOCK_DUCKSIZE_TIME);
            } else {
                const float m = slerpout(0.0f, 1.0f, (t - TSI_SHOCK_DUCKSIZE_TIME) / TSI_FLASH_TIME);
                factor = lerp(TSI_SHOCK_DUCKSIZE, 1.0f, m);
                // The picture is added to the screen, so darkening its colour fades it out while
                // it shrinks back from 1.5 times its size.
                colour = Color(1.0f - m, 1.0f - m, 1.0f - m, 1.0f);
            }
            batch->drawQuad(body->getLayer(), mEmptyHudTexture, centre, angle, size * factor, colour, Additive);
        }
    }
    // An inverting ring that sweeps outward.
    restartBatch(batch);
    // XOR with white inverts the colours beneath. The logic op must be off again before anything
    // else is drawn.
    glEnable(GL_COLOR_LOGIC_OP);
    glLogicOp(GL_XOR);
    const float progress = t / TSI_TOTAL_SHOCKWAVE_TIME;
    drawShockwave(mSpawnPosition, progress * progress * progress, Color::White, TSI_MAX_SHOCKWAVE_RADIUS,
                  TSI_SHOCKWAVE_THICKNESS, TSI_SHOCKWAVE_RESOLUTION, false, TSI_SHOCK_WOBBLE_AMP, TSI_SHOCK_WOBBLES,
                  TSI_SHOCK_WOBBLE_SPEED);
    glDisable(GL_COLOR_LOGIC_OP);
}

void StarSeed::_drawTeleportSpiralIntro(SpriteBatch* batch) {
    const float t = mIntroTimer;
    const Vector2 centre = mSpawnPosition;
    if (mWorld) {
        const AABB bounds = mWorld->getBounds();
        const float alpha = minf(1.0f, t / TSI_FADE_TIME) * TSI_FADE_AMOUNT;
        batch->drawQuadColored(bounds.getCenter(), 0.0f, bounds.getSize(), Color(0.0f, 0.0f, 0.0f, alpha));
    }
    restartBatch(batch);
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, 0.1f);

    // How far the streaks have travelled inward, head and tail.
    const float headTravel = slerpout(0.0f, TSI_TOTAL_DISTANCE, t / TSI_TOTAL_SPIRAL_TIME);
    const float tailTravel = slerpout(0.0f, TSI_TOTAL_DISTANCE, (t - TSI_TAIL_LAG) / TSI_TOTAL_SPIRAL_TIME);
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE);
    const Color streakColour(1.0f, 1.0f, 1.0f, 0.25f);
    const Vector2 starSize(2.25f, 2.25f);
    for (int i = 0; i < TSI_TOTAL_STREAK_PARTICLES; ++i) {
        const float ringRadius = TSI_SPAWN_RADIUS + TSI_STREAK_PARTICLE_DIST * static_cast<float>(i);
        const float r = ringRadius - headTravel;
        const float rTail = ringRadius - tailTravel;
        // A ring shows only between the spawn radius and the centre. Ring 0 is there from the
        // start; ring 14 appears once the travel reaches 70.
        if (r < 0.0f || r > TSI_SPAWN_RADIUS) {
            continue;
        }
        const float ring = static_cast<float>(i) / static_cast<float>(TSI_TOTAL_STREAK_PARTICLES - 1);
        // Outer rings carry fewer streaks: 24 for ring 0, 14 for ring 7, 4 for ring 14.
        const int streaks = static_cast<int>(lerp(static_cast<float>(TSI_NUM_STREAKS), 4.0f, ring));
        // Odd rings mirror the angle, so neighbouring rings wind in opposite directions.
        const float sign = i % 2 == 1 ? -1.0f : 1.0f;
        const float headAngle = sign * (TSI_SPIRAL_PER_RADIUS * r + TSI_ROTATION_SPEED * t);
        const float tailAngle = sign * (TSI_SPIRAL_PER_RADIUS * rTail + TSI_ROTATION_SPEED * (t - TSI_TAIL_LAG));
        for (int j = 0; j < streaks; ++j) {
            const float turn = 360.0f * static_cast<float>(j) / static_cast<float>(streaks);
            const float a = degToRad(headAngle + turn);
            const float b = degToRad(tailAngle + turn);
            const Vector2 head = Vector2(std::cos(a), std::sin(a)) * r;
            Vector2 tail = Vector2(std::cos(b), std::sin(b)) * rTail;
            Vector2 along = tail - head;
            // Keeps a streak at least 6 units long when head and tail come close together.
            if (along.length() < TSI_TAIL_CONCAT) {
                along.normalise();
                tail = head + along * TSI_TAIL_CONCAT;
            }
            batch->drawTeardropColored(0, centre + head, centre + tail, TSI_PARTICLE_SIZE * 0.5f, streakColour,
                                       Additive, true);
            batch->drawQuad(0, mYellowStarTexture, centre + head, 0.0f, starSize, Color::White, Additive);
        }
    }
    // The streaks are drawn while the additive blending holds.
    restartBatch(batch);
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glTranslatef(0.0f, 0.0f, 0.1f);

    // The duck flies out of the spiral's centre to its place.
    Sprite* body = _sprite(2);
    Vector2 frameCentre, frameSize;
    float frameAngle = 0.0f;
    if (projectFrame(body, frameCentre, frameAngle, frameSize)) {
        // k stays at 0.2 until ring 0 reaches the centre at a travel of 100. The 70 is the rest of
        // the 170, so it must follow those two constants. The same k drives both position and
        // size.
        const float k = slerp(0.2f, 1.0f, maxf(0.0f, (headTravel - TSI_SPAWN_RADIUS) / 70.0f));
        batch->drawQuad(body->getLayer(), mEmptyHudTexture, centre.lerp(body->getWorldPosition(), k), frameAngle,
                        frameSize * k, Color::White, Additive);
    }
    // The queued body must go out before the pop, which undoes both depth shifts at once.
    restartBatch(batch);
    glPopMatrix();
}

}  // namespace Cascadoria
