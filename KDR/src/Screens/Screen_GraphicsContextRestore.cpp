/*
 * Reloads the textures lost with the graphics context while showing a loading bar. The few
 * textures the screen itself needs are read first, in _buildUI, since nothing could be shown
 * without them. After that each update reloads one texture and moves the bar, and the first update
 * that finds none left recreates the context for the screens and pops this one. The two counters
 * filled in enter and update drive the bar alone; the end is decided by the texture manager.
 */
#include "Screens/Screen_GraphicsContextRestore.h"

#include "GameSettings.h"

#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "Screens/ScreenManager.h"
#include "Text/BitmapFont.h"
#include "Text/FontManager.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"

#include <algorithm>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const char* const kFont = "outlined";
const float kBarAspect = 2.8764f;
const Color kTextColour(34, 124, 158, 255);

// What differs between the storylines: the tiled background and the bar's fill. The bar's own
// background is common to both.
struct Look {
    const char* background;
    Vector2 tiles;
    float tileAspect;
    const char* fill;
};

const Look kStandardLook = {"/Textures/hexagon_tiles.jpg", Vector2(5.0f, 0.0f), 0.554217f,
                            "/Textures/ui_progress_bar_fg.png"};
const Look kBartleLook = {"/Textures/bartle_bricks_green.jpg", Vector2(1.875f, 0.0f), 1.0f,
                          "/Textures/Bartle_Loading_Bar.png"};
const char* const kBarBackground = "/Textures/ui_progress_bar_bg.png";

// The texture of that path, read again at once: the context that held it is gone.
SharedPtr<Texture> reloadedTexture(const char* path) {
    SharedPtr<Texture> texture =
        TextureManager::getManager()->getTexture(path, CallbackPtr(), FileManager::PP_TAGGED, false);
    if (texture) {
        texture->reload(CallbackPtr(), FileManager::PP_TAGGED);
    }
    return texture;
}

}  // namespace

Screen_GraphicsContextRestore::Screen_GraphicsContextRestore()
    : CDScreen(ScreenName), mTexturesToLoad(0), mTexturesLoaded(0), mFinished(false) {}

void Screen_GraphicsContextRestore::enter() {
    _buildUI();
    mTexturesLoaded = 0;
    // Counted after _buildUI, so the total is taken once this screen's own reloads have been
    // requested. A negative count becomes 0; cast directly, -1 would turn into a huge unsigned
    // total and the bar would hardly move.
    mTexturesToLoad = static_cast<unsigned int>(std::max(0, TextureManager::getManager()->countInvalidateTextures()));
}

void Screen_GraphicsContextRestore::_buildUI() {
    const Look& look = GameSettings::currentStoryline == 1 ? kBartleLook : kStandardLook;
    SharedPtr<Texture> background = reloadedTexture(look.background);
    SharedPtr<Texture> barBackground = reloadedTexture(kBarBackground);
    SharedPtr<Texture> fill = reloadedTexture(look.fill);
    BitmapFont* font = FontManager::getInstancePtr()->getFont(kFont);
    // The pages of the font hold the glyphs, so they need reloading like the other pictures.
    // Without the font the label is left out below, and the bar and background still appear.
    if (font) {
        for (int page = 0; page < font->getNumTexturePages(); ++page) {
            if (SharedPtr<Texture> texture = font->getTexture(page)) {
                texture->reload(CallbackPtr(), FileManager::PP_TAGGED);
            }
        }
    }

    const Vector2 screen = ScreenCoord::getScreenResolution();
    const Vector2 barCentre = ScreenCoord(0.5f, 0.6875f).toScreen();
    // The height follows from the width: on a screen 1000 wide the bar is 400 wide and about 139
    // high.
    const Vector2 barSize(0.4f * screen.x, 0.4f * screen.x / kBarAspect);
    if (font) {
        // Same size as the bar and one bar height further down, so the label sits directly beneath
        // it.
        auto* text = new Widget_Label(WI_TEXT, Vector2(barCentre.x, barCentre.y + barSize.y), barSize, SharedPtr<Texture>(),
                                      TextManager::getString("LOADING"), kFont, 0.0f, Widget_Label::VA_CENTER,
                                      Widget_Label::HA_CENTER);
        text->setLayer(1);
        text->setTextDisplayColor(kTextColour);
        mWidgetManager->addWidget(text, 0);
    }
    auto* bar = new Widget_ProgressBar(WI_PROGRESS, barCentre, barSize, barBackground, fill, 0.0f,
                                       Widget_ProgressBar::FM_STRETCH);
    bar->setLayer(1);
    bar->updateValue(0.0f);
    mWidgetManager->addWidget(bar, 0);
    auto* backdrop = new Widget_Label(WI_BACKGROUND, screen * 0.5f, screen, background);
    // Below the text and the bar, which are on layer 1, although it is added after them.
    backdrop->setLayer(0);
    backdrop->setTile(look.tiles, look.tileAspect);
    mWidgetManager->addWidget(backdrop, 0);
}

float Screen_GraphicsContextRestore::_progress() const {
    // 0 of 0 is a finished restore, not a division by zero.
    if (mTexturesToLoad == 0) {
        return 1.0f;
    }
    // The casts keep the fraction: 3 of 12 gives 0.25, where whole numbers would give 0. The clamp
    // holds the bar at full if more textures turn up than were counted, as with 12 of 10.
    return std::clamp(static_cast<float>(mTexturesLoaded) / static_cast<float>(mTexturesToLoad), 0.0f, 1.0f);
}

void Screen_GraphicsContextRestore::update(float dt, bool) {
    mWidgetManager->update(dt);
    if (mFinished) {
        return;
    }
    TextureManager* textures = TextureManager::getManager();
    // One texture per update lets the bar be redrawn in between. With three textures, updates one
    // to three reload them and the fourth finishes.
    if (textures->reloadNextInvalidTexture()) {
        ++mTexturesLoaded;
        Logger::printf("KDR", Logger::INFO, "Loaded texture %d/%d", mTexturesLoaded, mTexturesToLoad);
        if (Widget* bar = mWidgetManager->getWidget(WI_PROGRESS); bar && bar->getWidgetType() == WT_PROGRESS_BAR) {
            static_cast<Widget_ProgressBar*>(bar)->updateValue(_progress());
        }
        return;
    }
    // Set before the pop, so that a further update of this screen cannot pop another one from the
    // stack.
    mFinished = true;
    textures->reloadSubTextures();
    ScreenManager::recreateGraphicsContext();
    ScreenManager::popScreen();
    ScreenManager::commitScreenChanges();
    Logger::printf("KDR", Logger::INFO, "All textures loaded");
}

void Screen_GraphicsContextRestore::draw(int pass) {
    mSpriteBatch.start(SpriteBatch::OptimalLayered);
    if (pass == 1) {
        const Vector2 screen = ScreenCoord::getScreenResolution();
        mSpriteBatch.drawQuadColored(screen * 0.5f, 0.0f, screen, Color::Black);
        GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
        // Puts the origin at the top left with y growing downwards, one unit to each unit of
        // screen resolution, matching the positions used in _buildUI.
        GraphicsGL::createOrthoProjection(0.0f, screen.x, screen.y, 0.0f, -1.0f, 1.0f);
        GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        mWidgetManager->drawAll(mSpriteBatch);
    }
    mSpriteBatch.flush();
}

}  // namespace Cascadoria
