// The world select screen's tiles, built from the layout's hidden templates: one tile per
// LevelPackInfo row, its lock when it cannot be played yet, the special entries' own looks,
// and the choice of what the arrival presents.
#include "Screens/Screen_WorldSelect.h"

#include "GameSettings.h"
#include "PlayerDatabase.h"

#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableSet.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/MathHelpers.h"
#include "SceneGraph/Sprite.h"
#include "Text/BitmapFont.h"
#include "Text/FontManager.h"
#include "Text/StringHelper.h"
#include "Text/TextManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"
#include "Utilities/PlatformManager.h"

using namespace CascadoriaConstants;
using namespace Vorlane;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

// The slider appears from the sixth group on.
const int kSliderShownAbove = 5;
// The comparison is strict, so the highlight starts at 31 stars.
const int kSecondStorylineHighlightStars = 30;

const char* const kLockWater = "/Textures/lock_gray_rodur.png";

std::string packColumn(int field) { return LevelPackInfoFieldNames[field]; }

SharedPtr<Texture> texture(const std::string& path) {
    return TextureManager::getManager()->getTexture(path, CallbackPtr(), FileManager::PP_TAGGED, false);
}

SharedPtr<Texture> packTexture(const std::string& name) { return texture("/Textures/" + name + ".png"); }

// How far a screen is between the smallest and the largest the art was drawn for.
float screenWidthFactor() {
    // A width of 320 or less gives 0, 544 gives 0.5, and 768 or more gives 1.
    return clampf((ScreenCoord::getScreenResolution().x - 320.0f) / (768.0f - 320.0f), 0.0f, 1.0f);
}

BitmapFont* normalFont() { return FontManager::getInstancePtr()->getFont("normal"); }

// The scale at which "normal" draws lines of the game's text height on this screen.
float normalTextScale(float factor) {
    BitmapFont* font = normalFont();
    if (!font || font->getLineHeight() <= 0.0f) {
        Logger::printf("KDR", Logger::ERROR, "World select: font \"normal\" is missing; texts keep scale 1\n");
        return factor * (1.0f + screenWidthFactor());
    }
    // Dividing by the line height makes the result independent of the size the font was made at.
    // The last factor runs from 1 to 2 with the screen width, so a 544 wide screen draws text 1.5
    // times as large as a 320 wide one.
    return DESIRED_TEXT_LINE_HEIGHT / font->getLineHeight() * factor * (1.0f + screenWidthFactor());
}

// Pass the same scale that is later given to setTextScale; with another one the line breaks would
// not fit the drawn text. Without the font the text stays unwrapped.
std::string wrapNormal(const std::string& text, float scale, float width) {
    BitmapFont* font = normalFont();
    return font ? font->wrapString(text, scale, width) : text;
}

// Repeats the texture three times across and lets it drift sideways, tinted with the pack's lock
// colour. The overloads differ only in the tint call: labels take a background blend, buttons a
// texture colour.
void giveLockWater(Widget_Label* label, const Color& lockColor) {
    label->setTile(Vector2(3.0f, 1.0f));
    label->setTileOffset(Vector2(0.0f, -0.05f));
    label->setTileAnimation(Vector2(0.01f, 0.0f));
    label->setBGColorBlend(lockColor);
}

void giveLockWater(Widget_PushButton* button, const Color& lockColor) {
    button->setTile(Vector2(3.0f, 1.0f));
    button->setTileOffset(Vector2(0.0f, -0.05f));
    button->setTileAnimation(Vector2(0.01f, 0.0f));
    button->setTextureColor(lockColor);
}

Vector2 times(const Vector2& a, const Vector2& b) { return Vector2(a.x * b.x, a.y * b.y); }

}  // namespace

void Screen_WorldSelect::_finishedLoadingWidgets(void* result) {
    // The steps below depend on their order: templates before tiles, tiles before the name scales,
    // the slider and the reveal, because those look up or count widgets that _buildTile created.
    // Missing templates leave the set without tiles, but the remaining steps still run.
    if (!_layoutBuilt(result)) {
        return;
    }
    Widget* set = _widget(FW_TileSet);
    if (set && set->getWidgetType() == WT_SCROLLABLE_SET) {
        static_cast<Widget_ScrollableSet*>(set)->setDistanceBetween(ScreenCoord(Vector2(0.25f, 0.0f)).toScreen().x);
    } else {
        Logger::printf("KDR", Logger::ERROR, "World select: the layout has no scrollable set %d\n", FW_TileSet);
    }
    TileTemplates templates;
    if (_readTemplates(templates)) {
        // The loop below reads these columns by position, 0 to 6. A column inserted or moved here
        // needs the same change in the get calls.
        std::string columns = packColumn(PI_ID) + ", " + packColumn(PI_PackName) + ", " + packColumn(PI_Unlocked) +
                              ", " + packColumn(PI_PackType) + ", " + packColumn(PI_PackIcon) + ", " +
                              packColumn(PI_LockColor) + ", " + packColumn(PI_DisplayPackName);
        DatabaseIterator rows(columns, LevelPackInfoTable, _visibleRowsCondition(), packColumn(PI_ID) + " ASC",
                              _visibleRowsValues());
        int rowIndex = 0;
        while (rows.next()) {
            TileRow row;
            row.id = rows.getIntAtIndex(0);
            // Rows outside the tile IDs were reported by enter.
            if (!_isTileId(row.id)) {
                continue;
            }
            // Advances only for rows that get a tile, so it matches the tile's place in the set. A
            // skipped row in the middle leaves no gap. mMoveToPack is compared with this number.
            row.rowIndex = rowIndex++;
            row.packName = rows.getStringAtIndex(1);
            row.unlocked = rows.getBoolAtIndex(2);
            row.packType = rows.getIntAtIndex(3);
            row.packIcon = rows.getStringAtIndex(4);
            row.lockColor = rows.getColorAtIndex(5);
            // A row without a display name uses its pack name as the text key.
            row.nameKey = rows.getStringAtIndex(6).empty() ? row.packName : rows.getStringAtIndex(6);
            row.comingSoon = !GameSettings::packContainsLevels(row.packName);
            // A pack marked unlocked still counts as locked while it has no levels. PT_NoLevels
            // rows are exempt, as having none is normal for them, and follow the unlocked column
            // alone.
            row.locked = !row.unlocked || (row.comingSoon && row.packType != PT_NoLevels);
            _buildTile(templates, row);
        }
    }
    // Counts the visible level packs of this storyline without the special entries; _chooseReveal
    // uses the number as the upper bound for a pack index. The values are bound by position, so
    // their order must follow the question marks in the condition.
    int levelPackCount = DatabaseManager::numResults(
        packColumn(PI_ID), LevelPackInfoTable,
        packColumn(PI_ID) + " >= ? AND " + packColumn(PI_ID) + " <= ? AND " + isParameter(packColumn(PI_Hidden)) +
            " AND " + isParameter(packColumn(PI_Storyline)) + " AND " + packColumn(PI_PackType) + " IN (?, ?)",
        {Property(LOWEST_TILE_ID), Property(HIGHEST_TILE_ID), Property(0), Property(GameSettings::currentStoryline),
         Property(static_cast<int>(PT_Regular)), Property(static_cast<int>(PT_ComingSoon))});
    _equaliseNameScales();
    Widget* slider = _widget(FW_Slider);
    if (slider && slider->getWidgetType() == WT_SLIDER && set && set->getWidgetType() == WT_SCROLLABLE_SET) {
        auto* tileSet = static_cast<Widget_ScrollableSet*>(set);
        tileSet->linkSlider(static_cast<Widget_Slider*>(slider));
        // Read after the tiles are built, because the group count decides whether the slider is
        // worth showing.
        slider->setVisible(tileSet->getGroupCount() > kSliderShownAbove);
    } else {
        Logger::printf("KDR", Logger::ERROR, "World select: the layout has no slider %d for set %d\n", FW_Slider,
                       FW_TileSet);
    }
    _chooseReveal(levelPackCount);
    _setStarTotal();
    _finishRevealSetUp();
}

bool Screen_WorldSelect::_readTemplates(TileTemplates& templates) {
    // Apart from the button, the templates carry the bare TP_ offsets as IDs, as a tile with ID 0
    // would. Built tiles add their own ID to the same offsets.
    templates.button = _widget(FW_ButtonTemplate);
    templates.name = _label(TP_Name);
    // The names are crossed between the layout and the built tiles. The template under
    // TP_StarsNeeded supplies the star picture and the one under TP_StarIcon the text, while on a
    // built tile id + TP_StarsNeeded is the text and id + TP_StarIcon the picture.
    templates.star = _label(TP_StarsNeeded);
    templates.starText = _label(TP_StarIcon);
    templates.lockTop = _widget(TP_LockTop);
    templates.lockBody = _widget(TP_LockBody);
    templates.frame = _label(TP_Frame);
    templates.packIcon = _widget(TP_PackIcon);
    const struct {
        int id;
        const Widget* widget;
    } pieces[] = {{FW_ButtonTemplate, templates.button}, {TP_Name, templates.name},
                  {TP_StarsNeeded, templates.star},      {TP_StarIcon, templates.starText},
                  {TP_LockTop, templates.lockTop},       {TP_LockBody, templates.lockBody},
                  {TP_Frame, templates.frame},           {TP_PackIcon, templates.packIcon}};
    // The loop goes on after the first gap, so one run of the log names each missing template.
    bool complete = true;
    for (const auto& piece : pieces) {
        if (!piece.widget) {
            Logger::printf("KDR", Logger::ERROR, "World select: the layout lacks tile template %d; no tiles built\n",
                           piece.id);
            complete = false;
        }
    }
    if (!complete) {
        return false;
    }
    // These sizes outlive this call: _updateJiggle scales from them, and the lock pieces use the
    // icon size. They are taken only when the set of templates is complete, so no null pointer is
    // read here.
    mPackButtonSize = templates.button->getSize();
    mSpecialButtonSize = templates.frame->getSize();
    mSubButtonSize = templates.packIcon->getSize() * 0.5f;
    // The templates serve as patterns only; tiles copy their positions, sizes and layers, then
    // show widgets of their own.
    for (const auto& piece : pieces) {
        _widget(piece.id)->setVisible(false);
    }
    return true;
}

void Screen_WorldSelect::_buildTile(const TileTemplates& templates, const TileRow& row) {
    const int id = row.id;
    Tile tile;
    // Each part gets the tile's ID plus a fixed offset. That is how the reveal and the jiggle find
    // the parts of a tile later without keeping pointers to them.
    tile.group = new Widget_Group(id + TP_Group, Vector2(0.0f, 0.0f), templates.button->getSize());
    tile.button = new Widget_PushButton(id, templates.button->getWorldPosition(), templates.button->getSize(),
                                        packTexture(row.packIcon), false);
    tile.name = new Widget_Label(id + TP_Name, templates.name->getWorldPosition(), templates.name->getSize(),
                                 SharedPtr<Texture>(), TextManager::getString(row.nameKey), "outlined", 0.0f,
                                 Widget_Label::VA_CENTER, Widget_Label::HA_CENTER);
    tile.frame = new Widget_Label(id + TP_Frame, templates.frame->getWorldPosition(), templates.frame->getSize(),
                                  templates.frame->getBGTexture());
    tile.button->setLayer(templates.button->getLayer());
    tile.name->setLayer(templates.name->getLayer());
    tile.frame->setLayer(templates.frame->getLayer());
    tile.name->setTextDisplayColor(templates.name->getTextDisplayColor());
    mWidgetManager->addWidget(tile.group, 0);
    mWidgetManager->addWidget(tile.button, 1);
    mWidgetManager->addWidget(tile.name, 2);
    mWidgetManager->addWidget(tile.frame, 2);
    tile.group->addWidget(tile.button);
    tile.group->addWidget(tile.name);
    tile.group->addWidget(tile.frame);

    // The calendar entry never gets lock pieces, whatever its state, and its name is cleared
    // further down. Its look comes from _shapeCalendarPromo alone.
    const bool calendarPromo = id == mCalendarPromoID;
    if (calendarPromo) {
        _shapeCalendarPromo(templates, tile, row.unlocked);
    }
    // A pack that has just been unlocked is still built with its lock, even if its row already
    // says unlocked, because the arrival animation needs the pieces to turn and fade.
    const bool unlockingNow = row.rowIndex == mMoveToPack && mPackJustUnlocked;
    if (row.locked || unlockingNow) {
        if (!calendarPromo) {
            _addLockPieces(templates, row, tile);
        }
    } else if (id == mGiftAppID || id == mBartleTeaserID || id == mMerchCalloutID) {
        _restyleSpecialEntry(templates, row, tile);
    }
    if (calendarPromo) {
        tile.name->clearText();
    }
    _addPromotionBanner(templates, row, tile);
    Widget* set = _widget(FW_TileSet);
    if (set && set->getWidgetType() == WT_SCROLLABLE_SET) {
        // The group is handed over last, once its parts have been added to it.
        static_cast<Widget_ScrollableSet*>(set)->addGroup(tile.group);
    }
}

void Screen_WorldSelect::_addLockPieces(const TileTemplates& templates, const TileRow& row, const Tile& tile) {
    const int id = row.id;
    // With the button covered or replaced by water, this smaller icon is what shows the pack's
    // picture on a locked tile.
    auto* packIcon = new Widget_Label(id + TP_PackIcon, templates.button->getWorldPosition(), mSubButtonSize,
                                      packTexture(row.packIcon));
    // Only level packs have a star count; other locked rows show none.
    const int packIndex = _levelPackIndexOfId(id);
    // A pack that needs 12 stars shows "X 12". The index is negative for rows that are not level
    // packs, so it is tested before the array is read.
    std::string starsText = packIndex >= 0 ? "X " + StringHelper::intToStr(mPackStarsNeeded[packIndex]) : std::string();
    auto* starText = new Widget_Label(id + TP_StarsNeeded, templates.starText->getWorldPosition(),
                                      templates.starText->getSize(), SharedPtr<Texture>(), starsText, "outlined", 0.0f,
                                      Widget_Label::VA_CENTER, Widget_Label::HA_LEFT);
    auto* star = new Widget_Label(id + TP_StarIcon, templates.star->getWorldPosition(), templates.star->getSize(),
                                  templates.star->getBGTexture());
    auto* lockBody = new Widget_Label(id + TP_LockBody, templates.lockBody->getWorldPosition(),
                                      templates.lockBody->getSize(), texture("/Textures/Lock_button_body.png"));
    auto* lockTop = new Widget_Label(id + TP_LockTop, templates.lockTop->getWorldPosition(),
                                     templates.lockTop->getSize(), texture("/Textures/Lock_button_top.png"));

    // Both conditions count: a PT_ComingSoon row whose pack does contain levels falls through to
    // the ordinary lock look.
    const bool comingSoonTile = row.packType == PT_ComingSoon && row.comingSoon;
    if (comingSoonTile) {
        Widget_PushButton* button = tile.button;
        button->setTexture(texture("/Textures/dialogue_vinette_dark.png"));
        button->setTextureColor(Color(0.85f, 0.85f, 0.85f, 0.85f));
        button->setTextDisplayColor(Color::White);
        // Padding is 40 percent of the width and 15 percent of the height, in world scale. A base
        // of 200 by 200 at scale 1 gives 80 and 30.
        button->setEdgePadding(times(times(Vector2(0.4f, 0.15f), button->getBaseSize()), button->getWorldScale()));
        starText->setVisible(false);
        star->setVisible(false);
        const float scale = normalTextScale(0.95f);
        // Wrapped at the scale set on the next line, to 85 percent of the button's width, which
        // leaves a margin at the sides.
        button->setDisplayText(wrapNormal(TextManager::getString("COMING_SOON"), scale, button->getSize().x * 0.85f));
        button->setTextScale(scale);
        button->setLayer(templates.frame->getLayer() - 1);
    }
    packIcon->setLayer(templates.packIcon->getLayer() - 1);
    starText->setLayer(templates.star->getLayer());
    star->setLayer(templates.starText->getLayer());
    lockBody->setLayer(templates.lockBody->getLayer());
    lockTop->setLayer(templates.lockTop->getLayer());
    starText->setTextDisplayColor(templates.starText->getTextDisplayColor());
    mWidgetManager->addWidget(packIcon, 1);
    mWidgetManager->addWidget(starText, 2);
    mWidgetManager->addWidget(star, 2);
    mWidgetManager->addWidget(lockBody, 2);
    mWidgetManager->addWidget(lockTop, 2);
    for (Widget* piece : {static_cast<Widget*>(packIcon), static_cast<Widget*>(starText), static_cast<Widget*>(star),
                          static_cast<Widget*>(lockBody), static_cast<Widget*>(lockTop)}) {
        tile.group->addWidget(piece);
    }

    // One of three looks is chosen: a fading overlay for the pack being unlocked, water on the
    // button itself for an ordinary lock, and a separate water label for a coming-soon tile. Only
    // one row can match mMoveToPack, so the overlay's fixed ID is used once.
    if (row.rowIndex == mMoveToPack && mPackJustUnlocked) {
        mAnimPackID = id;
        // The button keeps the pack's picture and the water lies one layer above it, so fading the
        // overlay uncovers the finished tile.
        auto* overlay = new Widget_Label(FW_UnlockOverlay, templates.button->getWorldPosition(),
                                         templates.button->getSize(), texture(kLockWater));
        overlay->setLayer(templates.button->getLayer() + 1);
        mWidgetManager->addWidget(overlay, 1);
        tile.group->addWidget(overlay);
        // _runPhaseAnimation starts its fades from these two colours, so they are stored before
        // anything changes them.
        mPackTextColor = starText->getTextDisplayColor();
        mPackLockColor = row.lockColor;
        giveLockWater(overlay, row.lockColor);
    } else if (!comingSoonTile) {
        // Here the water replaces the button's picture. The button also shrinks by 4 percent, for
        // example from 200 to 192.
        tile.button->setTexture(texture(kLockWater));
        giveLockWater(tile.button, row.lockColor);
        tile.button->setBaseSize(tile.button->getSize() * 0.96f);
    } else {
        // The button already carries the dark picture and the coming-soon text, so the water needs
        // a widget of its own.
        auto* water = new Widget_Label(FW_ComingSoonWater, tile.button->getLocalPosition(), tile.button->getSize(),
                                       texture(kLockWater));
        giveLockWater(water, row.lockColor);
        water->setBaseSize(tile.button->getSize() * 0.96f);
        water->setLayer(templates.button->getLayer() + 1);
        tile.group->addWidget(water);
        mWidgetManager->addWidget(water, 5);
    }
}

void Screen_WorldSelect::_shapeCalendarPromo(const TileTemplates& templates, const Tile& tile, bool unlocked) {
    tile.frame->setVisible(false);
    const Vector2 frameSize = tile.frame->getBaseSize();
    // The entry shows no frame and its button takes the frame's size, which is also the size the
    // opening sprite is fitted to.
    tile.button->setBaseSize(frameSize);
    if (mCalendarPackID != -1 && mCalendarSprite) {
        const Vector2 spriteSize = mCalendarSprite->getCurrentSize();
        // Guards the division. A frame of 300 by 300 and a sprite of 150 by 200 give a scale of 2
        // by 1.5, so the animation covers the tile exactly.
        if (spriteSize.x > 0.0f && spriteSize.y > 0.0f) {
            mCalendarSprite->setLocalScale(Vector2(frameSize.x / spriteSize.x, frameSize.y / spriteSize.y));
        } else {
            Logger::printf("KDR", Logger::ERROR, "World select: the calendar sprite has no size; left unscaled\n");
        }
        mCalendarSprite->setLayer(templates.frame->getLayer() + 1);
    }
    if (unlocked) {
        tile.button->setTexture(texture("/Textures/world_calendar_promo_3.png"));
        // The opened picture is larger than the frame: 300 by 300 becomes 390 by 337. The flag set
        // next tells _updateJiggle to start from the enlarged size as well.
        tile.button->setBaseSize(times(frameSize, Vector2(1.3f, 337.0f / 300.0f)));
        mCalendarPromoOpen = true;
    }
}

void Screen_WorldSelect::_restyleSpecialEntry(const TileTemplates& templates, const TileRow& row, const Tile& tile) {
    const int id = row.id;
    const bool gift = id == mGiftAppID;
    const bool teaser = id == mBartleTeaserID;
    const Vector2 framePosition = templates.frame->getWorldPosition();
    const Vector2 frameSize = templates.frame->getSize();
    if (gift) {
        tile.button->setTexture(packTexture(GameSettings::appendTheme(row.packIcon)));
    }
    // The factors enlarge the button past the frame. With a frame of 325 by 325 the gift becomes
    // 448 by 353, the teaser 392 by 392 and the merch entry 419 by 354.
    Vector2 factor = gift     ? Vector2(448.0f / 325.0f, 353.0f / 325.0f)
                     : teaser ? Vector2(392.0f / 325.0f, 392.0f / 325.0f)
                              : Vector2(419.0f / 325.0f, 354.0f / 325.0f);
    const Vector2 base = times(frameSize, factor);
    tile.button->setBaseSize(base);
    Vector2 position = framePosition;
    // Shifts by a quarter of the added height. For the gift on a 325 frame that is (353 - 325) / 4
    // = 7.
    position.y -= (base.y - frameSize.y) / 4.0f;
    // Only the teaser is moved further, by screen fractions converted to this screen's units plus
    // a fortieth of the frame width.
    if (teaser) {
        const float width = ScreenCoord(Vector2(0.06354167f, 0.0f)).toScreen().x;
        const float shift = ScreenCoord(Vector2(0.0984375f, 0.0f)).toScreen().x;
        position.x += width / 2.0f;
        position.y -= shift / 4.0f;
        position.x += frameSize.x / 40.0f;
    }
    tile.button->setLocalPosition(position);
    tile.frame->setVisible(false);

    Widget_Label* name = tile.name;
    // The font must be the one wrapNormal measures with, or the line breaks below would be worked
    // out for other letter widths.
    name->setFont("normal");
    name->setTextDisplayColor(Color(2, 70, 105, 255));
    name->setLayer(tile.frame->getLayer() + 10);
    Vector2 namePosition = framePosition;
    // On a frame 325 high the name is moved by 130 for the gift and the teaser, and by about 93
    // for the merch entry.
    namePosition.y += frameSize.y / (gift || teaser ? 2.5f : 3.5f);
    if (gift || teaser) {
        namePosition.x -= name->getSize().x / 40.0f;
    }
    name->setLocalPosition(namePosition);
    // Narrowed before the text is wrapped, because the wrap width is read back from the label.
    name->setBaseSize(Vector2(name->getBaseSize().x * 0.8f, name->getBaseSize().y));
    const float scale = normalTextScale(0.75f);
    name->setText(wrapNormal(TextManager::getString(row.nameKey), scale, name->getSize().x));
    name->setTextScale(scale);
    if (teaser) {
        // Comes after the name's layer is set, since the badge is placed one layer above the name.
        _addNewContentBadge(templates, tile);
    }
}

void Screen_WorldSelect::_addNewContentBadge(const TileTemplates& templates, const Tile& tile) {
    // Looks for a player data row that records the event with value 1. Without one the teaser
    // keeps its plain look and the slider is not marked here.
    DatabaseIterator event(
        PlayerDataFieldNames[PD_ID], PlayerDataFieldNames[PD_Table],
        isParameter(PlayerDataFieldNames[PD_EventName]) + " AND " + isParameter(PlayerDataFieldNames[PD_EventValue]),
        {Property("NewBartleContent"), Property(1)});
    if (!event.next()) {
        return;
    }
    // Lets update pulse the badge.
    mNewBadgeShown = true;
    Widget* slider = _widget(FW_Slider);
    if (slider && slider->getWidgetType() == WT_SLIDER) {
        static_cast<Widget_Slider*>(slider)->setDrawStepHilightID(mBartleTeaserRow, Color::Red);
    }
    const Vector2 frameSize = templates.frame->getSize();
    // On a 325 by 325 frame the badge is about 93 wide and sits about 144 from the frame's
    // position on both axes, near a corner.
    auto* badge = new Widget_Label(FW_NewBadge, templates.frame->getWorldPosition() - frameSize / 2.25f,
                                   frameSize / 3.5f, texture("/Textures/bartle_new_badge.png"));
    badge->setLocalAngle(-20.0f);
    badge->setLayer(tile.name->getLayer() + 1);
    tile.group->addWidget(badge);
    mWidgetManager->addWidget(badge, 1);
}

void Screen_WorldSelect::_addPromotionBanner(const TileTemplates& templates, const TileRow& row, const Tile& tile) {
    // Both the promotion and the pack have to match, so at most the tiles of this one pack carry
    // the banner.
    if (GameSettings::promotionSuffix != "VIZUVU_2012" || row.packName != "LP_DAYS_OF_SUMMER") {
        return;
    }
    const Vector2 size1 = templates.button->getSize();
    const Vector2 position = templates.button->getWorldPosition() + Vector2(size1.x * 0.025f, size1.y / 2.35f);
    // One and a half times the button's width, with the height kept at 59 to 234. A button 156
    // wide gives a banner of 234 by 59.
    const Vector2 size(1.5f * size1.x, 1.5f * size1.x * 59.0f / 234.0f);
    auto* back = new Widget_Label(FW_Banner, position, size, texture("/Textures/target_world_banner_back.png"));
    auto* front = new Widget_Label(FW_Banner, position, size, texture("/Textures/target_world_banner_front.png"));
    back->setLayer(2);
    // The front goes above the pack's name and the back stays on a fixed layer, so the two halves
    // can enclose parts of the tile.
    front->setLayer(tile.name->getLayer() + 1);
    tile.group->addWidget(back);
    tile.group->addWidget(front);
    mWidgetManager->addWidget(back, 3);
    mWidgetManager->addWidget(front, 3);
}

// Every level-pack name is drawn at the size the longest one needed.
void Screen_WorldSelect::_equaliseNameScales() {
    std::vector<Widget_Label*> names;
    for (int id = 1; id <= 100; ++id) {
        // Only level packs and the coming-soon entry share a scale; IDs outside these keep the one
        // they were given. IDs without a tile yield no label and are passed over.
        if ((id < mMinPackID || id > mMaxPackID) && id != mComingSoonID) {
            continue;
        }
        if (Widget_Label* name = _label(id + TP_Name)) {
            names.push_back(name);
        }
    }
    // A negative value means none found yet. Scales of 1.0, 0.8 and 0.9 all become 0.8. With no
    // names the second loop does not run either, so -1 is never applied.
    float smallest = -1.0f;
    for (Widget_Label* name : names) {
        if (smallest < 0.0f || name->getTextScale() < smallest) {
            smallest = name->getTextScale();
        }
    }
    for (Widget_Label* name : names) {
        name->setTextScale(smallest);
    }
}

void Screen_WorldSelect::_chooseReveal(int levelPackCount) {
    // -1 means there is no tile to move to. Otherwise the arrival waits 2.25 seconds, and the
    // tile's state picks the first phase. The picks and teaser checks further down run later and
    // override this choice, the teaser last.
    if (mMoveToPack != -1) {
        mAnimTimer = 2.25f;
        const int packIndex = mMoveToPack - mLeadingSpecialCount;
        // Special entries end up here: with 2 leading specials, tile 1 gives -1 and arrives
        // quietly. An index at or past the counted packs does too.
        if (packIndex < 0 || packIndex >= levelPackCount || !_isLevelPackIndex(packIndex)) {
            mAnimState = AS_ArrivalQuiet;
        } else if (mPackUnlocked[packIndex] || mPackJustUnlocked) {
            if (mPackJustUnlocked) {
                // Brings the cached state in line with the unlock, so code that asks about this
                // pack now treats it as open.
                mPackUnlocked[packIndex] = true;
                mAnimState = AS_LockWait;
                if (mMoveToPack == GameSettings::currentLevelPackIndex) {
                    // When the target is already the current pack there is no need to wait. The
                    // value must stay above 0, because update only runs a phase whose timer is
                    // positive; 0 would leave the state waiting with the navigation disabled.
                    mAnimTimer = 0.0001f;
                }
            } else {
                mAnimState = AS_ArrivalQuiet;
            }
        } else {
            mAnimState = AS_ArrivalDialogue;
        }
        // The phase actions enable this again at the end of each path, directly or after the
        // calendar opening. A new path has to do the same.
        _setNavigationEnabled(false);
    }
    if (mPicksRevealed) {
        mAnimTimer = 2.025f;
        mAnimState = AS_LockWait;
    }
    if (mBartleTeaserReveal) {
        // A teaser reveal uses the dialogue phase, whose action shows the teaser text in place of
        // the locked-pack one.
        mAnimTimer = 2.025f;
        mAnimState = AS_ArrivalDialogue;
    }
}

void Screen_WorldSelect::_setStarTotal() {
    const StorylineType storyline = static_cast<StorylineType>(GameSettings::currentStoryline);
    // The stars of the storyline shown, over its total; the mystery-only count would be 0 or
    // every storyline's stars outside the mystery storyline.
    mStoryStarCount = GameSettings::getStarCount(storyline);
    Widget_Label* total = _label(FW_StarTotal);
    if (!total) {
        Logger::printf("KDR", Logger::ERROR, "World select: the layout has no star total label %d\n", FW_StarTotal);
        return;
    }
    // Reads as earned over available, for example "12/90".
    total->setText(StringHelper::intToStr(mStoryStarCount) + "/" +
                   StringHelper::intToStr(GameSettings::getTotalStarCount(storyline)));
    if (PlatformManager::getInstancePtr()->getFormFactor() == PlatformManager::FORM_FACTOR_TABLET &&
        TextManager::getCurrentLanguage() == JAPANESE) {
        total->setTextScale(2.0f);
    }
}

void Screen_WorldSelect::_finishRevealSetUp() {
    // The tile stays hidden while the sprite plays in its place; _finishCalendarOpening shows it
    // again.
    if (mCalendarPackID != -1) {
        if (Widget* tile = _widget(mCalendarPackID)) {
            tile->setVisible(false);
        }
    }
    if (mPicksRevealed) {
        // The tile, frame and name start fully transparent, matching the first step of the fade in
        // _runPhaseAnimation. Otherwise they would be visible during the wait and then vanish.
        if (Widget_PushButton* tile = _button(mAnimPackID)) {
            tile->setTextureColor(Color(0, 0, 0, 0));
        }
        if (Widget_Label* frame = _label(mAnimPackID + TP_Frame)) {
            frame->setBGColorBlend(Color(0, 0, 0, 0));
        }
        if (Widget_Label* name = _label(mAnimPackID + TP_Name)) {
            // The colour has to be saved before the name is made transparent. In the other order
            // the fade would run from transparent to transparent and the name would stay
            // invisible.
            mPackTextColor = name->getTextDisplayColor();
            name->setTextDisplayColor(Color(0, 0, 0, 0));
        }
    }
    // Points the player to the second storyline: the slider step is marked when the first one has
    // more than 30 stars, the second has none, and the teaser has a row. A negative row means
    // there is no step to mark.
    const bool secondStorylineUntouched = GameSettings::getStarCount(SL_Bartle) == 0;
    if (GameSettings::currentStoryline == SL_Tobble && secondStorylineUntouched &&
        GameSettings::getStarCount(SL_Tobble) > kSecondStorylineHighlightStars && mBartleTeaserRow >= 0) {
        Widget* slider = _widget(FW_Slider);
        if (slider && slider->getWidgetType() == WT_SLIDER) {
            static_cast<Widget_Slider*>(slider)->setDrawStepHilightID(mBartleTeaserRow, Color::Red);
        }
    }
}

void Screen_WorldSelect::_setNavigationEnabled(bool enabled) {
    for (int id : {FW_Collectibles, FW_Achievements, FW_Back}) {
        if (Widget* button = _widget(id)) {
            button->setEnabled(enabled);
        }
    }
    // The food button follows the challenges button: in a layout without challenges its state is
    // left as it is.
    if (Widget* challenges = _widget(FW_Challenges)) {
        challenges->setEnabled(enabled);
        if (Widget* food = _widget(FW_Food)) {
            food->setEnabled(enabled);
        }
    }
}

}  // namespace Cascadoria
