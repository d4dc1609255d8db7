// The play screen's drawing: the level through its camera in pass 0, with the end caps
// past the level's edges; the HUD in screen pixels in pass 1; the in-screen transition on top.
#include "Screens/Screen_RodurTest.h"

#include "Fluids.h"
#include "GameConstants.h"
#include "Graphics.h"
#include "World.h"

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/Texture.h"
#include "SceneGraph/Camera.h"
#include "SceneGraph/Sprite.h"
#include "Screens/Transition.h"
#include "Utilities/PlatformManager.h"

#include <GLES/gl.h>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// Fills one sprite batch per call to draw(), which starts it, picks the helper for the pass and
// flushes it at the end. For pass 0, _drawLevel lets the fluids render offscreen on stronger GPUs,
// then draws the world, the end caps, the duck and the mystery veil in that order. For pass 1,
// _drawHud replaces the camera's matrices with a pixel projection. The end caps take their width
// from the camera's home size, while the current view bounds decide which edge gets them.
const float kDepthOffset = -0.11f;
const int kHighQualityGPU = 64;
const Color kMysteryVeil(0, 0, 0, 128);

}  // namespace

void Screen_RodurTest::draw(int pass) {
    // The helpers use mWorld without testing it again, so this guard must stay ahead of them.
    // While it holds, the transition is drawn in whichever pass is asked for.
    if (!mLevelReady || mDrawPaused || !mWorld) {
        if (mTransition) {
            mTransition->draw();
        }
        return;
    }
    mSpriteBatch.start(SpriteBatch::OptimalLayered);
    if (pass == 0) {
        _drawLevel();
    } else if (pass == 1) {
        _drawHud();
    }
    mSpriteBatch.flush();
}

void Screen_RodurTest::_drawLevel() {
    mCamera->updateViewport();
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
    GraphicsGL::translate(0.0f, 0.0f, kDepthOffset);
    if (PlatformManager::getInstancePtr()->getGPUQuality() > kHighQualityGPU && mWorld->getFluids()) {
        // The fluids render into their own targets and change the framebuffer, viewport and
        // matrices on the way.
        mSpriteBatch.flush();
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        GraphicsGL::getViewport(x, y, w, h);
        GraphicsGL::setMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        GraphicsGL::setMatrixMode(GL_PROJECTION);
        glPushMatrix();
        const int framebuffer = GraphicsGL::getBoundFramebuffer();
        mWorld->getFluids()->renderOffscreenTargets(mSpriteBatch, mCamera->getPosition(), mCamera->getSize());
        // Each matrix mode has its own stack, so the mode is chosen before each pop. Modelview
        // comes last because the level is drawn with that mode current.
        GraphicsGL::setMatrixMode(GL_PROJECTION);
        glPopMatrix();
        GraphicsGL::setMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        GraphicsGL::bindFramebuffer(framebuffer);
        GraphicsGL::setViewport(x, y, w, h);
        mSpriteBatch.start(SpriteBatch::OptimalLayered);
    }
    mWorld->draw(&mSpriteBatch, mCamera->getPosition(), mCamera->getSize(), World::DL_All);
    _drawEndcaps();
    _drawPlatinumDuck(&mSpriteBatch);
    if (mIsMysteryLevel) {
        const AABB bounds = mWorld->getBounds();
        drawMiddleGradient(&mSpriteBatch, bounds.getCenter(), bounds.getSize(), kMysteryVeil);
    }
}

void Screen_RodurTest::_drawHud() {
    if (_playing()) {
        const Vector2 screen = ScreenCoord::getScreenResolution();
        GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
        // Top is 0 and bottom is the screen height, so y grows downwards in pixels. The visible
        // depth runs from -0.1 to -1.0, and the offset of -0.11 lands just inside the near plane.
        GraphicsGL::createOrthoProjection(0.0f, screen.x, screen.y, 0.0f, 0.1f, 1.0f);
        GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
        GraphicsGL::translate(0.0f, 0.0f, kDepthOffset);
        if (!mPerformanceTest) {
            mWidgetManager->drawAll(mSpriteBatch);
        }
        mSpriteBatch.flush();
        mSpriteBatch.start(SpriteBatch::OptimalLayered);
        if (mTiltPromptSprite) {
            mTiltPromptSprite->draw(&mSpriteBatch);
        }
    }
    if (mTransition) {
        mTransition->draw();
    }
}

void Screen_RodurTest::_drawEndcaps() {
    const AABB b = mWorld->getBounds();
    const AABB& v = mViewBounds;
    const float hc = mCamera->getSize().y;
    const float homeW = mCameraHomeSize.x;
    const float homeX = mCameraHomePos.x;
    // Keeps the picture's proportions at the home width: content of 1000 by 250 over a width of 20
    // gives 5. A missing texture or a zero content width gives 0 instead of a division by zero.
    const auto capHeight = [&]() {
        const Vector2 content = mLevelEndCapTexture ? mLevelEndCapTexture->getContentSize() : Vector2();
        return content.x > 0.0f ? homeW * content.y / content.x : 0.0f;
    };
    if (v.max.y > b.max.y) {
        if (!mShowTopEdge || !mLevelEndCapTexture || !mEndcapGradientTexture) {
            return;
        }
        const float hCap = capHeight();
        // With the edge at 10 and a cap height of 4, the cap is centred at 12 and spans 10 to 14;
        // the gradient, one cap higher, spans 14 to 18.
        const Vector2 centre(homeX, b.max.y + hCap / 2.0f);
        mSpriteBatch.drawQuad(0, mLevelEndCapTexture, centre, 0.0f, Vector2(homeW, -hCap), Color::White, Multiply);
        mSpriteBatch.drawQuad(0, mEndcapGradientTexture, centre + Vector2(0.0f, hCap), 0.0f, Vector2(homeW, hCap),
                              Color::White, Multiply);
        return;
    }
    if (v.min.y >= b.min.y) {
        return;
    }
    if (mShowBottomEdge) {
        const SharedPtr<Texture> background = mWorld->getBGTex();
        if (background) {
            const Rect r = background->getTextureRect();
            const Vector2 c(r.upper_left.x + r.size.x / 2.0f, r.upper_left.y + r.size.y / 2.0f);
            const float s = mWorld->getBGUVScale();
            // homeW cancels out of the second term, so one world unit takes the same fraction of
            // the texture rectangle across and down.
            const Vector2 half(homeW * 0.5f * s * r.size.x, homeW * 0.5f * s * r.size.y * (hc * 0.5f) / homeW);
            const Vector2 offset(homeX * s * r.size.x, 0.0f);
            const Rect source(c - half + offset, half * 2.0f);
            // The centre lies half the strip's height below b.min.y + hc *
            // CAMERA_SCROLL_EXTRA_BUFFER, which makes that point the strip's top.
            const Vector2 centre(homeX, b.min.y + hc * CAMERA_SCROLL_EXTRA_BUFFER - hc * 0.25f);
            mSpriteBatch.drawQuad(0, background, centre, 0.0f, Vector2(homeW, hc * 0.5f), source, Color::White,
                                  Multiply);
        }
        if (mLevelEndCapTexture) {
            const float hCap = capHeight();
            mSpriteBatch.drawQuad(0, mLevelEndCapTexture, Vector2(homeX, b.min.y - hCap / 2.0f), 0.0f,
                                  Vector2(homeW, -hCap), Color::White, Multiply);
        }
    }
    if (!mEndcapTexture) {
        return;
    }
    const Vector2 content = mEndcapTexture->getContentSize();
    // Converts screen pixels to world units: with a home width of 20 on a screen 1000 pixels wide,
    // content 200 pixels high becomes 4.
    const float height = homeW * content.y / ScreenCoord::getScreenResolution().x;
    const Vector2 centre(homeX, b.min.y + hc * CAMERA_SCROLL_EXTRA_BUFFER - hc * 0.5f + 0.3f * height);
    mSpriteBatch.drawQuad(0, mEndcapTexture, centre, 0.0f, Vector2(homeW, -height), Color::White, Multiply);
    if (mBartleActor) {
        // The quad's top edge is at 0.5 of its height above the centre, so 0.55 places the actor
        // just over it.
        mBartleActor->setPosition(centre + Vector2(-0.225f * homeW, 0.55f * height));
        mBartleActor->draw(&mSpriteBatch, true);
    }
}

}  // namespace Cascadoria
