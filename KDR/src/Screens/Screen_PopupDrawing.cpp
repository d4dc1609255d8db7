// The results popup's curtain moves, particle bursts, the cloth's tilt, the stage offset the
// mystery show follows, and the drawing.
#include "Screens/Screen_Popup.h"

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/QuadHelper.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/RenderTexture2D.h"
#include "Math/MathHelpers.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"

#include <cstdio>
#include <cstdlib>

using namespace Vorlane;

namespace Cascadoria {

namespace {

// Played on opening as well as closing: both exit moves use it for character kinds other than 1
// and 2.
const int kEnterSoundGroup = 120;
const int kMysteryEnterSoundGroup = 295;
const int kPanelsEnterSoundGroup = 240;
const int kPanelsExitSoundGroup = 241;
const int kPanelsMeetSoundGroup = 242;
const int kPanelDustCount = 20;

void playGroup(int group) { SoundManager::getInstancePtr()->playSoundFromGroup(group, 1.0f, 1.0f); }

}  // namespace

// Gives every curtain the same progress and direction, so entry 0 can stand for all of them in
// later tests. The rate is progress per second: a duration of 0.4 gives 2.5, and a step of 0.1 s
// then moves the curtain by a quarter.
void Screen_Popup::_startCurtainMove(float duration, float progress, int direction) {
    for (int i = 0; i < mCurtainCount; ++i) {
        mCurtainValues[i].mProgress = progress;
        mCurtainValues[i].mDirection = direction;
    }
    // A move of no length (a tweak of 0) ends on its next step instead of dividing by 0.
    mCurtainRate = duration > 0.0f ? 1.0f / duration : 1.0e6f;
}

// Closing runs progress from 0 up to 1, from mStartPos to mEndPos. Only entry 0 gets its ends
// here; a second curtain keeps the ends it already has. For kind 1 the position is that of the
// right-hand panel, which comes from beyond the right edge to the middle.
void Screen_Popup::_transitionEnter(float duration) {
    if (mCharacterKind == 1) {
        mCurtainValues[0].mStartPos = _screenPoint(1.5f, 0.5f);
        mCurtainValues[0].mEndPos = _screenPoint(0.5f, 0.5f);
    } else {
        mCurtainValues[0].mStartPos = _screenPoint(1.2f, 0.0f);
        mCurtainValues[0].mEndPos = _screenPoint(-0.2f, 0.0f);
    }
    _startCurtainMove(duration, 0.0f, 1);
    playGroup(mCharacterKind == 1 ? kPanelsEnterSoundGroup
                                  : (mCharacterKind == 2 ? kMysteryEnterSoundGroup : kEnterSoundGroup));
}

// Opening keeps the same ends as closing and runs progress from 1 down to 0, so the curtain goes
// back along the path it came. Swapping the ends as well would make it close again. Kind 2 leaves
// without a sound.
void Screen_Popup::_transitionExit(float duration) {
    if (mCharacterKind == 1) {
        mCurtainValues[0].mStartPos = _screenPoint(1.5f, 0.5f);
        mCurtainValues[0].mEndPos = _screenPoint(0.5f, 0.5f);
    } else {
        mCurtainValues[0].mStartPos = _screenPoint(1.2f, 0.0f);
        mCurtainValues[0].mEndPos = _screenPoint(-0.2f, 0.0f);
    }
    _startCurtainMove(duration, 1.0f, -1);
    if (mCharacterKind != 2) {
        playGroup(mCharacterKind == 1 ? kPanelsExitSoundGroup : kEnterSoundGroup);
    }
}

// For kind 1 the move begins at progress 1 with the end at 0.75, so the panels start out already
// parted and slide on to 1.5. Other kinds set no ends and reuse those of the move before.
void Screen_Popup::_transitionExitLeft(float duration) {
    if (mCharacterKind == 1) {
        mCurtainValues[0].mStartPos = _screenPoint(1.5f, 0.5f);
        mCurtainValues[0].mEndPos = _screenPoint(0.75f, 0.5f);
    }
    _startCurtainMove(duration, 1.0f, -1);
    if (mCharacterKind != 2) {
        playGroup(mCharacterKind == 1 ? kPanelsExitSoundGroup : kEnterSoundGroup);
    }
}

void Screen_Popup::_transitionUpdate(float dt) {
    for (int i = 0; i < mCurtainCount; ++i) {
        CurtainValues& values = mCurtainValues[i];
        // A direction of 0 leaves the progress as it is. The clamp makes a finished move land on
        // exactly 0 or 1, which the equality test further down depends on: 0.75 plus a step of
        // 0.75 becomes 1, not 1.5.
        values.mProgress = clampf(values.mProgress + mCurtainRate * dt * static_cast<float>(values.mDirection), 0.0f,
                                  1.0f);
        if (mCharacterKind == 1) {
            Logger::printf("KDR", Logger::DEBUG, "Interp: %f\n", values.mProgress);
        }
    }
    if (mCharacterKind != 1) {
        for (int i = 0; i < mCurtainCount; ++i) {
            const CurtainValues& values = mCurtainValues[i];
            if (_transitionIsMoving()) {
                mCurtains[i].setTopLeftPosition(values.mStartPos.lerp(values.mEndPos, values.mProgress),
                                                lerp(values.mStartSpread, values.mEndSpread, values.mProgress));
            }
            // The cloth is stepped even when the curtain is at rest, so it can go on reacting to
            // the tilt after the move has ended.
            mCurtains[i].update(dt);
        }
    } else if (_transitionIsMoving()) {
        _placeBartlePanels(mCurtainValues[0].mProgress);
    }
    const CurtainValues& first = mCurtainValues[0];
    // This comes after the placing, so the last step still puts the curtain at its end position
    // before the direction is cleared. The block is entered on every step at rest too, but the
    // direction is 0 by then, so the meeting sound and dust come once per closing.
    if (first.mProgress == 0.0f || first.mProgress == 1.0f) {
        if (first.mDirection == 1 && mCharacterKind == 1) {
            playGroup(kPanelsMeetSoundGroup);
            _addPanelDust();
        }
        for (int i = 0; i < mCurtainCount; ++i) {
            mCurtainValues[i].mDirection = 0;
        }
    }
}

// Panels 72 and 73 form the right half and 70 and 71 its mirror image, so one interpolated point
// places all four. With a width of 1000 and q.x at 750, panel 72 goes to 750 and panel 70 to 250;
// at 500 the two halves meet.
void Screen_Popup::_placeBartlePanels(float progress) {
    const float width = ScreenCoord::getScreenResolution().x;
    const float t = slerpin(0.0f, 1.0f, progress);
    const Vector2 q = mCurtainValues[0].mStartPos.lerp(mCurtainValues[0].mEndPos, t);
    const auto baseWidth = [this](int id) { return _widget(id) ? _widget(id)->getBaseSize().x : 0.0f; };
    // Half the sum of two widths is the distance between the centres of panels that just touch;
    // the 1 or 2 taken off makes them overlap so no gap shows. Widths of 200 and 300 give 249
    // here. A missing widget counts as width 0.
    const float a = (baseWidth(70) + baseWidth(71)) / 2.0f - 1.0f;
    const float b = (baseWidth(72) + baseWidth(73)) / 2.0f - 2.0f;
    _place(72, q);
    _place(70, Vector2(width - q.x, q.y));
    _place(71, Vector2(width - q.x - a, q.y));
    _place(73, Vector2(q.x + b, q.y));
}

void Screen_Popup::_emit(ParticleSet& set, const Vector2& position, const Vector2& previous, float size,
                         float endSize, float life, float fadeLength, int texture) {
    const float angle = static_cast<float>(std::rand() % 360);
    const float spin = degToRad(180.0f + static_cast<float>(std::rand() % 180));
    const bool negated = std::rand() % 2 == 0;
    int index = -1;
    // The index is filled in by the call and stays -1 when no particle was added, so it must be
    // tested before the end size and fade are set through it.
    set.addParticle(1.0f, position, previous, angle, Vector2(size, size), Vector2::Zero, Vector2::Zero, life,
                    negated ? -spin : spin, texture, index);
    // A full set refuses the particle; there is nothing to finish then.
    if (index != -1) {
        set.setParticleEndSize(index, Vector2(endSize, endSize));
        set.setParticleFadeLength(index, fadeLength);
    }
}

// Spreads the dust along the seam in the middle, a little past the top and bottom edges. Without
// an ambient set the panels simply meet without dust.
void Screen_Popup::_addPanelDust() {
    if (!mAmbientParticles) {
        return;
    }
    const float width = ScreenCoord::getScreenResolution().x;
    for (int i = 0; i < kPanelDustCount; ++i) {
        const Vector2 position = _screenPoint(randomRange(0.465f, 0.535f), randomRange(-0.1f, 1.1f));
        // The sideways step is at least 0.5 in either direction, so no puff stays on the seam.
        const float x = randomRange(0, 1) == 0 ? randomRange(0.5f, 0.75f) : randomRange(-0.75f, -0.5f);
        const Vector2 step(x, randomRange(-2.25f, -1.75f));
        const float size = randomRange(0.24f, 0.3f) * width;
        const float life = randomRange(0.4f, 0.5f);
        _emit(*mAmbientParticles, position, position + step, size, 0.75f * size, life, 3.0f * life, randomRange(3, 9));
    }
}

void Screen_Popup::_addMysteryParticles(const Vector2& position, int count) {
    if (!mBurstParticles) {
        return;
    }
    const float width = ScreenCoord::getScreenResolution().x;
    for (int i = 0; i < count; ++i) {
        // Steps and sizes scale with the screen width, so a burst looks alike at every resolution:
        // at 1000 wide, a step is at most 20 on each axis and a size lies between 75 and 125.
        const Vector2 step(randomRange(-0.02f, 0.02f) * width, randomRange(-0.02f, 0.02f) * width);
        const float size = randomRange(0.075f, 0.125f) * width;
        const float life = randomRange(0.45f, 0.75f);
        _emit(*mBurstParticles, position, position + step, size, 0.75f * size, life, 1.1f * life,
              randomRange(18, 20));
    }
}

// Hurries the live particles of both sets to their end instead of removing them at once. Dead
// slots can lie below the highest live index, hence the alive test, and the totalLife test keeps
// the division from meeting 0.
void Screen_Popup::_particleFadeOut() {
    for (ParticleSet* set : {mAmbientParticles, mBurstParticles}) {
        if (!set) {
            continue;
        }
        for (int i = 0; i <= set->getHighestLiveIndex(); ++i) {
            Particle& particle = set->getParticle(i);
            if (!particle.alive || particle.totalLife <= 0.0f) {
                continue;
            }
            // Keeps the particle's share of its life but squeezes it into an eighth of a second: 1
            // out of 2 becomes 0.0625. totalLife is left alone, so calling this again shortens the
            // life further.
            particle.life = particle.life / particle.totalLife * 0.125f;
            particle.fadeLength = 0.25f;
        }
    }
}

void Screen_Popup::accelerometerChanged(float x, float, float) {
    for (int i = 0; i < mCurtainCount; ++i) {
        mCurtains[i].setTilt(x * 0.125f);
    }
}

// The offset is how far widget 200 has moved from its stored layout position, so whoever follows
// it moves along with that widget.
Vector2 Screen_Popup::getStageTranslation() const {
    const Vector2 offset = _position(200) - mLayoutVectors[2];
    if (mLevelReady && mStageTime > POLE_IN_DURATION) {
        const float height = ScreenCoord::getScreenResolution().y;
        // y grows downwards, so this drops the stage out below the screen. The seconds since
        // POLE_IN_DURATION serve directly as the fraction: with a height of 1000 and offset.y at
        // 0, half a second later y is 750.
        return Vector2(offset.x, lerp(offset.y, 1.5f * height, mStageTime - POLE_IN_DURATION));
    }
    return offset;
}

void Screen_Popup::draw(int pass) {
    if (!mDrawEnabled || pass == 0) {
        return;
    }
    _beginScreenDraw();
    if (mCurtainOnly) {
        _drawCurtainOnly();
    } else {
        _drawResults();
    }
}

void Screen_Popup::_drawCurtainOnly() {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    // The blending that the screen drawn before left would otherwise decide the cover.
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The black cover hides what lies behind while the curtain is closed or closing. Once the exit
    // begins it is left out, so the opening curtain uncovers the screen beneath.
    if (!mExiting) {
        mSpriteBatch.drawQuadColored(screen / 2.0f, 0.0f, screen, Color::Black);
    }
    // Puts the cover on screen before the curtains draw, so it stays behind them.
    mSpriteBatch.flush();
    for (int i = 0; i < mCurtainCount; ++i) {
        mCurtains[i].draw(&mSpriteBatch);
    }
    if (mCharacterKind == 2) {
        mSpriteBatch.start(SpriteBatch::OptimalLayered);
        for (int id : {200, 201}) {
            if (Widget* widget = _widget(id)) {
                widget->draw(&mSpriteBatch);
            }
        }
        mSpriteBatch.flush();
    }
}

// The order of the draws is the depth order. The character of kind 0 comes before the curtains and
// so stands behind the cloth, its silhouette goes over the cloth, and the burst particles end up
// on top of everything.
void Screen_Popup::_drawResults() {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    _drawBand(DrawBand{false, 0, 0, 0, 0});
    if (mLightingTexture) {
        // This blend darkens and never brightens for a premultiplied source: the result is the
        // picture times the source colour, plus the picture times one minus the source alpha.
        // Opaque white and fully transparent black both leave the picture unchanged, and opaque
        // mid-grey halves it.
        GraphicsGL::setAlphaBlending(true, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
        mSpriteBatch.start(SpriteBatch::OptimalLayered);
        mSpriteBatch.drawQuad(mLightingTexture, screen / 2.0f, 0.0f, screen, mLightingTint, Multiply);
        mSpriteBatch.flush();
    }
    _drawBand(DrawBand{true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, 1, 1});
    const bool showsCharacter = !mIsBonusLevel && mStage > 1 && !mExiting;
    if (mCharacterKind == 0 && showsCharacter && mCharacterActor) {
        mSpriteBatch.start(SpriteBatch::OptimalLayered);
        mCharacterActor->setColor(mCharacterColor);
        mCharacterActor->draw(&mSpriteBatch, true);
        mSpriteBatch.flush();
    }
    if (mCharacterKind != 1) {
        for (int i = 0; i < mCurtainCount; ++i) {
            mCurtains[i].draw(&mSpriteBatch);
        }
    }
    if (showsCharacter && mRenderTexture) {
        _drawIntoRenderTexture();
        const Rect area = mRenderTexture->getTextureRect();
        // For kind 0 the texture holds only a black figure on transparent ground, so ordinary
        // alpha blending lays a shadow on the cloth, as strong as mGlowAlpha.
        if (mCharacterKind == 0) {
            GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            QuadHelper::drawQuad(mRenderTexture->getName(), screen / 2.0f, 0.0f, screen, area,
                                 Color(255, 255, 255, static_cast<int>(mGlowAlpha)));
        } else if (!mExiting) {
            // Adding the texture makes the spotlight brighten the picture, while black adds
            // nothing. The black figure of kind 1 therefore shows as a gap in the light.
            GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE);
            QuadHelper::drawQuad(mRenderTexture->getName(), screen / 2.0f, 0.0f, screen, area, Color::White);
        }
    }
    _drawBand(DrawBand{true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, 2, 2});
    if (mAmbientParticles) {
        mSpriteBatch.start(SpriteBatch::OptimalLayered);
        mAmbientParticles->drawParticles(mSpriteBatch, mParticleTextures, Color::White, 2);
        mSpriteBatch.flush();
    }
    _drawBand(DrawBand{false, 0, 0, 3, -1});
    if (mBurstParticles) {
        mSpriteBatch.start(SpriteBatch::OptimalLayered);
        mBurstParticles->drawParticles(mSpriteBatch, mParticleTextures, Color::White, 0);
        mSpriteBatch.flush();
    }
}

// Needs mRenderTexture to be set, which the caller checks. The viewport is saved before binding
// because the texture has its own size and the bands drawn afterwards need the screen's again.
void Screen_Popup::_drawIntoRenderTexture() {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    GraphicsGL::getViewport(x, y, width, height);
    mRenderTexture->bind();
    const Vector2 size = mRenderTexture->getContentSize();
    GraphicsGL::setViewport(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    // The projection spans the screen and not the texture, so the figure and spotlight keep their
    // screen coordinates and are scaled to fit.
    GraphicsGL::createOrthoProjection(0.0f, screen.x, screen.y, 0.0f, 0.1f, 1.0f);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
    // Moves the quads just behind the near plane at 0.1; at depth 0 they would be clipped.
    GraphicsGL::translate(0.0f, 0.0f, -0.11f);
    // Clearing to zero alpha as well as black makes untouched pixels contribute nothing under
    // either of the blends used to show the texture.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    mSpriteBatch.start(SpriteBatch::OptimalLayered);
    if ((mCharacterKind == 1 || mCharacterKind == 2) && mSpotlightTexture) {
        const Color light = mCharacterKind == 2 ? Color(75, 75, 75, 75) : Color(200, 200, 200, 200);
        mSpriteBatch.drawQuad(mSpotlightTexture, mSpotlightPos, 0.0f, mSpotlightSize, light, Multiply);
    }
    if (mCharacterActor && mCharacterKind != 2) {
        mCharacterActor->setColor(Color::Black);
        mCharacterActor->draw(&mSpriteBatch, true);
    }
    // The batch must be drawn before unbinding, or its quads would land on the screen instead of
    // in the texture.
    mSpriteBatch.flush();
    mRenderTexture->unbind();
    GraphicsGL::setViewport(x, y, width, height);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    GraphicsGL::createOrthoProjection(0.0f, screen.x, screen.y, 0.0f, 0.1f, 1.0f);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
    GraphicsGL::translate(0.0f, 0.0f, -0.11f);
}

}  // namespace Cascadoria
