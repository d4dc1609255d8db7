// The hub's storyline list: one row of template copies per entry of HubInfo, gathered into
// one group that a vertical scroll list shows.
#include "Screens/Screen_Hub.h"

#include "GameConstants.h"
#include "GameSettings.h"

#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "Text/StringHelper.h"
#include "Text/TextManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// Builds the storyline list once the layout has loaded. The template widgets are looked up, the
// row height is measured from them, and each accepted row of HubInfo gets its own copies, shifted
// down by its place in the list. The copies are then found again by id and moved into one group,
// which a scroll list shows. On the way mButtonInfos, mLockedWidgets and mGiftRowID are filled,
// which the handling of presses depends on. The order matters: gathering looks up widgets that the
// rows must already have added to the manager.
const int kRowGroup = 100;
const int kScrollList = 101;
const int kListTop = 102;
const int kHeader = 1030;
const int kHeaderLeft = 1031;
const int kHeaderRight = 1032;
// The range must cover the copies from WN_Picture + 0 = 2000 to WN_Lock + MaxRowID = 3500. A new
// template or a higher MaxRowID that goes past the end needs a change here too, or its copies stay
// outside the scrolled group.
const int kFirstGathered = 1999;
const int kLastGathered = 3500;
const int kContentGroup = 5;
const int kButtonGroup = 1;
const float kFocusSeconds = 0.25f;
// Start value for finding the smaller of two text scales; it is meant to lie above any real scale
// and is not applied when no label was found.
const float kUnsetTextScale = 100000.0f;
const Color kLockedTexture(128, 128, 128, 255);
const Color kLockedText(0, 0, 0, 128);

// Lets the smart pointer finalize the statement on every way out of the functions below.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
typedef std::unique_ptr<sqlite3_stmt, StatementFinalizer> Statement;

// Prepares the text's one statement; null (logged) when it is not exactly one statement
// that only reads, since the database that holds it can be written by the player.
Statement prepareReadOnlyStatement(const std::string& sql, int rowId) {
    sqlite3* database = DatabaseManager::getDatabase();
    if (!database) {
        return Statement();
    }
    sqlite3_stmt* raw = nullptr;
    const char* rest = nullptr;
    // SQLite reports success but gives no statement for text that is empty or only a comment,
    // hence the extra test of raw. Finalizing a null statement does nothing, so the failure path
    // needs no distinction.
    if (sqlite3_prepare_v2(database, sql.c_str(), static_cast<int>(sql.size()), &raw, &rest) != SQLITE_OK || !raw) {
        Logger::printf("KDR", Logger::ERROR, "Hub: row %d: the count statement does not prepare (%s): %s\n", rowId,
                       sqlite3_errmsg(database), sql.c_str());
        sqlite3_finalize(raw);
        return Statement();
    }
    Statement statement(raw);
    // SQLite prepares one statement at a time and leaves rest at the text behind it. Preparing
    // that too shows whether more follows: trailing blanks or a comment give success and null and
    // are accepted, while "SELECT 1; DELETE FROM t" gives a second statement and is refused. The
    // second one is finalized without being stepped, so it does not run.
    sqlite3_stmt* second = nullptr;
    const int restLength = static_cast<int>(sql.c_str() + sql.size() - rest);
    const bool more = sqlite3_prepare_v2(database, rest, restLength, &second, nullptr) != SQLITE_OK || second;
    sqlite3_finalize(second);
    // Text behind the statement that does not even parse counts as more and is refused as well.
    // Returning an empty Statement lets the first one be finalized by its owner.
    if (more || !sqlite3_stmt_readonly(raw)) {
        Logger::printf("KDR", Logger::ERROR,
                       "Hub: row %d: a count statement must be one statement that only reads; refused: %s\n", rowId,
                       sql.c_str());
        return Statement();
    }
    return statement;
}

// Column 0 of the first row; false when the statement is refused or gives no row.
bool firstText(const std::string& sql, int rowId, std::string& text) {
    Statement statement = prepareReadOnlyStatement(sql, rowId);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) {
        return false;
    }
    // An SQL NULL comes back as a null pointer and becomes an empty text, still with a true
    // result. The text must be copied here because SQLite's pointer ends with the statement.
    const unsigned char* value = sqlite3_column_text(statement.get(), 0);
    text = value ? reinterpret_cast<const char*>(value) : "";
    return true;
}

// On failure value keeps what the caller put in, which _buildRow relies on with its -1. An SQL
// NULL reads as 0.
bool firstInt(const std::string& sql, int rowId, int& value) {
    Statement statement = prepareReadOnlyStatement(sql, rowId);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) {
        return false;
    }
    value = sqlite3_column_int(statement.get(), 0);
    return true;
}

// Lists the columns in the order of the HI_ fields, so a field's number is also its column index
// in the result. The getStringAtIndex(HI_...) calls depend on this.
std::string hubColumns() {
    std::string columns;
    for (int field = 0; field < HI_Count; ++field) {
        columns += (field ? ", " : "") + std::string(HubInfoFieldNames[field]);
    }
    return columns;
}

SharedPtr<Texture> fetchTexture(const std::string& name) {
    return TextureManager::getManager()->getTexture("/Textures/" + name, CallbackPtr(), FileManager::PP_TAGGED,
                                                    false);
}

// The type is checked before the cast; a widget of another kind gives null, which _findTemplates
// treats like a missing one.
Widget_Group* groupWidget(WidgetManager& widgets, int id) {
    Widget* widget = widgets.getWidget(id);
    return widget && widget->getWidgetType() == WT_GROUP ? static_cast<Widget_Group*>(widget) : nullptr;
}

Vector2 midpoint(const Widget& a, const Widget& b) { return (a.getLocalPosition() + b.getLocalPosition()) / 2.0f; }

}  // namespace

bool Screen_Hub::_findTemplates(Templates& templates) const {
    WidgetManager& widgets = *mWidgetManager;
    templates.title = _getLabel(WN_Title);
    templates.picture = _getPushButton(WN_Picture);
    templates.frame = _getLabel(WN_Frame);
    templates.panel = _getLabel(WN_Panel);
    templates.textLine1 = _getLabel(WN_TextLine1);
    templates.textLine2 = _getLabel(WN_TextLine2);
    templates.duckCount = _getLabel(WN_DuckCount);
    templates.duckIcon = _getLabel(WN_DuckIcon);
    templates.itemCount = _getLabel(WN_ItemCount);
    templates.itemIcon = _getLabel(WN_ItemIcon);
    templates.playButton = _getPushButton(WN_PlayButton);
    templates.whatsNew = _getPushButton(WN_WhatsNew);
    templates.lock = _getLabel(WN_Lock);
    templates.rows = groupWidget(widgets, kRowGroup);
    templates.top = widgets.getWidget(kListTop);
    templates.header = widgets.getWidget(kHeader);
    templates.headerLeft = widgets.getWidget(kHeaderLeft);
    templates.headerRight = widgets.getWidget(kHeaderRight);
    // Pointers to void let widgets of different types be searched together. A member added to
    // Templates must be added here as well, or its absence goes unnoticed and the code that builds
    // the rows dereferences null.
    const void* all[] = {templates.title,     templates.picture,    templates.frame,     templates.panel,
                         templates.textLine1, templates.textLine2,  templates.duckCount, templates.duckIcon,
                         templates.itemCount, templates.itemIcon,   templates.playButton, templates.whatsNew,
                         templates.lock,      templates.rows,       templates.top,       templates.header,
                         templates.headerLeft, templates.headerRight};
    if (std::find(std::begin(all), std::end(all), nullptr) == std::end(all)) {
        return true;
    }
    Logger::printf("KDR", Logger::ERROR,
                   "Hub: the layout lacks a widget of the storyline list (labels 2100 to 2900 and 3400, buttons 2000, "
                   "3000 and 3300, group 100, 102, 1030 to 1032); no list is built\n");
    return false;
}

void Screen_Hub::_finishedLoadingWidgets(void* parameters) {
    const bool newPlayer = GameSettings::getStarCount(SL_Tobble) == 0;
    if (!_layoutBuilt(parameters)) {
        return;
    }
    Templates templates;
    if (!_findTemplates(templates)) {
        return;
    }
    _spreadHeader(templates);
    const Widget& title = *templates.title;
    const Widget& button = *templates.playButton;
    // The distance from the upper edge of the title to the lower edge of the play button, plus 5
    // percent as a gap. With the title at y 100 and 40 high and the button at 300 and 60 high,
    // that is 200 + 50 = 250, so rows stand 262.5 apart.
    const Vector2 spacing(0.0f, 1.05f * (button.getWorldPosition().y - title.getWorldPosition().y +
                                         (button.getSize().y + title.getSize().y) / 2.0f));
    DatabaseIterator rows(hubColumns(), "HubInfo");
    int index = 0;
    while (rows.next()) {
        const int id = rows.getIntAtIndex(HI_ID);
        // Beyond 100 the ids leave their blocks: row 101 would give its lock the id 3501, past the
        // last one gathered, and its picture 2101, which is the panel of row 1.
        if (id < 0 || id > MaxRowID) {
            Logger::printf("KDR", Logger::ERROR, "Hub: row ID %d lies outside 0 to %d; the row is not shown\n", id,
                           MaxRowID);
            continue;
        }
        _buildRow(templates, rows, index, spacing, newPlayer);
        // Counts only the rows shown, so a skipped one leaves no gap in the list.
        ++index;
    }
    Widget* all[] = {templates.title,     templates.picture,  templates.frame,      templates.panel,
                     templates.textLine1, templates.textLine2, templates.duckCount,  templates.duckIcon,
                     templates.itemCount, templates.itemIcon, templates.playButton, templates.whatsNew,
                     templates.lock};
    // The first row stands exactly where the templates are, so they would show through it. They
    // are hidden rather than removed, as gathering still reads the position of the picture
    // template.
    for (Widget* widget : all) {
        widget->setVisible(false);
    }
    _gatherRowsIntoList(templates);
}

// The side pieces of the header stand at the ends of its middle piece.
void Screen_Hub::_spreadHeader(const Templates& templates) {
    // Half the header's width less half a side piece's puts the outer edges level. For a header
    // 600 wide and pieces 100 wide the shift is 300 - 50 = 250 to either side. The pieces are
    // moved relative to where the layout has them, so this may run once per loaded layout.
    Vector2 spread = templates.header->getSize() / 2.0f - templates.headerLeft->getSize() / 2.0f;
    spread.y = 0.0f;
    templates.headerLeft->applyPositionOffset(-spread);
    templates.headerRight->applyPositionOffset(spread);
}

// Makes the copies for one entry and fits them to each other. A part the entry has no content for
// comes back as null, so the later steps test for it. Texts, sizes and positions depend on one
// another: missing parts are settled first, then the second line is resized, and only then are the
// lines wrapped and their scales evened out.
void Screen_Hub::_buildRow(const Templates& templates, const DatabaseIterator& row, int index,
                           const Vector2& spacing, bool newPlayer) {
    const int id = row.getIntAtIndex(HI_ID);
    const int storyline = row.getIntAtIndex(HI_Storyline);
    auto text = [&row](int field) { return row.getStringAtIndex(field); };
    const Color textColour = row.getColorAtIndex(HI_TextColor);
    // If an ID occurs twice, the later entry replaces the earlier, and presses on either row
    // follow the later one.
    mButtonInfos[id] = ButtonInfo(storyline, text(HI_AlertText));

    auto add = [this](Widget* widget, int group) {
        if (widget) {
            mWidgetManager->addWidget(widget, group);
        }
    };
    Widget_Label* title = _copyAndFormatLabel(*templates.title, id, index, spacing, "", text(HI_TitleTexture), false,
                                              true, true);
    Widget_PushButton* picture = _copyAndFormatButton(*templates.picture, id, index, spacing, "",
                                                      text(HI_MainTexture), "", false, true);
    add(title, kContentGroup);
    add(picture, kContentGroup);
    add(_copyAndFormatLabel(*templates.frame, id, index, spacing, "", text(HI_FrameTexture), false, false, true),
        kContentGroup);
    add(_copyAndFormatLabel(*templates.panel, id, index, spacing, "", "", false, false, true), kContentGroup);
    if (title && title->getBGTexture()) {
        const Vector2 content = title->getBGTexture()->getContentSize();
        const Vector2 size = title->getSize();
        // Keeps the title's height and fits its width to the texture's proportions. A texture of
        // 300 by 100 on a label of 200 by 50 gives the factor 50 * 3 / 200 = 0.75, so the width
        // becomes 150. The test avoids dividing by zero.
        if (content.y > 0.0f && size.x > 0.0f) {
            const float ratio = content.x / content.y;
            title->setLocalScale(title->getLocalScale() * Vector2(size.y * ratio / size.x, 1.0f));
        }
    }

    Widget_Label* line1 = _copyAndFormatLabel(*templates.textLine1, id, index, spacing, text(HI_TextLine1), "", true,
                                              false, true);
    Widget_Label* line2 = _copyAndFormatLabel(*templates.textLine2, id, index, spacing, text(HI_TextLine2), "", true,
                                              false, true);
    for (Widget_Label* line : {line1, line2}) {
        if (line) {
            add(line, kContentGroup);
            line->setTextDisplayColor(textColour);
        }
    }

    std::string itemCharacter = text(HI_ItemCharacter);
    int itemsCollected = -1;
    int itemsTotal = -1;
    if (!itemCharacter.empty()) {
        if (!text(HI_ItemSQL1).empty()) {
            firstInt(text(HI_ItemSQL1), id, itemsCollected);
        }
        if (!text(HI_ItemSQL2).empty()) {
            firstInt(text(HI_ItemSQL2), id, itemsTotal);
        }
    }
    // Items show only once at least one is collected. Without a statement, or when it is refused,
    // the count is still -1; the emptied character then makes both the item count and its icon
    // come back as null.
    if (itemsCollected <= 0) {
        itemCharacter.clear();
    }
    // The count label gets the character just so that it is created, since an empty text would
    // skip it; the numbers replace it further down. The icon keeps the character and shows it
    // without localisation.
    const std::string duckCharacter = text(HI_DuckCharacter);
    Widget_Label* duckCount =
        _copyAndFormatLabel(*templates.duckCount, id, index, spacing, duckCharacter, "", true, false, true);
    Widget_Label* duckIcon =
        _copyAndFormatLabel(*templates.duckIcon, id, index, spacing, duckCharacter, "", true, false, false);
    Widget_Label* itemCount =
        _copyAndFormatLabel(*templates.itemCount, id, index, spacing, itemCharacter, "", true, false, true);
    Widget_Label* itemIcon =
        _copyAndFormatLabel(*templates.itemIcon, id, index, spacing, itemCharacter, "", true, false, false);
    for (Widget_Label* count : {duckCount, itemCount}) {
        if (count) {
            add(count, kContentGroup);
            count->setTextDisplayColor(textColour);
        }
    }
    add(duckIcon, kContentGroup);
    add(itemIcon, kContentGroup);

    // With lines missing, the second line takes the room that is left.
    if (line2 && !(line1 && duckCount && itemCount)) {
        // Alone in the row, the second line only grows in height and stays where it is.
        if (!line1 && !duckCount && !itemCount) {
            line2->applyScaleOffset(Vector2(0.0f, 1.5f));
        } else if (!line1) {
            // The line moves halfway towards the missing first line: with the slots at y 100 and
            // 140 the middle is 120, the offset -20, and the line ends at 120.
            const Vector2 middle = midpoint(*templates.textLine1, *templates.textLine2);
            line2->applyPositionOffset(templates.textLine1->getLocalPosition() - middle);
            line2->applyScaleOffset(Vector2(0.0f, 0.675f));
        } else if (!duckCount && !itemCount) {
            // Here the room is below, so the line moves halfway towards the counts, vertically
            // only. With line and count at y 140 and 180 the offset is 20 and the line ends at
            // 160. If just one count is missing and the first line is there, nothing moves.
            const Vector2 middle = midpoint(*templates.textLine2, *templates.duckCount);
            line2->applyPositionOffset(Vector2(0.0f, templates.duckCount->getLocalPosition().y - middle.y));
            line2->applyScaleOffset(Vector2(0.0f, 0.675f));
        }
    }

    PropertyList levels;
    // The lines may hold a placeholder named d for the storyline's number of levels. It is filled
    // in before wrapping, so that the final text is what gets fitted.
    levels.setValueForKey("d", Property(GameSettings::getTotalLevelCount(static_cast<StorylineType>(storyline), false)));
    float lineScale = kUnsetTextScale;
    for (Widget_Label* line : {line1, line2}) {
        if (line) {
            line->setText(StringHelper::formatString(line->getText(), levels));
            _wrapTextInLabel(*line);
            // Both lines end up with the smaller scale, so that they look alike: 0.8 and 0.6 both
            // become 0.6.
            lineScale = std::min(lineScale, line->getTextScale());
        }
    }
    for (Widget_Label* line : {line1, line2}) {
        if (line) {
            line->setTextScale(lineScale);
        }
    }

    // True when exactly one of the two counts exists; it then moves to the middle between both
    // places. With ducks at x 100 and items at 300 the offset is 100, so ducks go to 200, and
    // items, moved by -100, also to 200. The icon moves by the same amount and keeps its distance.
    if ((duckCount != nullptr) != (itemCount != nullptr)) {
        const Vector2 offset = midpoint(*templates.duckCount, *templates.itemCount) -
                               templates.duckCount->getLocalPosition();
        for (Widget_Label* part : {duckCount, duckIcon}) {
            if (part) {
                part->applyPositionOffset(offset);
            }
        }
        for (Widget_Label* part : {itemCount, itemIcon}) {
            if (part) {
                part->applyPositionOffset(-offset);
            }
        }
    }

    if (duckCount) {
        std::string earned;
        std::string total;
        // An entry can bring its own statements for the two numbers; without them the storyline's
        // star counts are used. The results are taken as text, so they need not be integers.
        if (!text(HI_DuckSQL1).empty()) {
            firstText(text(HI_DuckSQL1), id, earned);
        } else {
            earned = StringHelper::intToStr(GameSettings::getStarCount(static_cast<StorylineType>(storyline)));
        }
        if (!text(HI_DuckSQL2).empty()) {
            firstText(text(HI_DuckSQL2), id, total);
        } else {
            total = StringHelper::intToStr(GameSettings::getTotalStarCount(static_cast<StorylineType>(storyline)));
        }
        duckCount->setText(earned + "/" + total);
    }
    if (itemCount) {
        itemCount->setText(StringHelper::intToStr(itemsCollected) + "/" + StringHelper::intToStr(itemsTotal));
    }
    float countScale = kUnsetTextScale;
    for (Widget_Label* count : {duckCount, itemCount}) {
        if (count) {
            countScale = std::min(countScale, count->getTextScale());
        }
    }
    for (Widget_Label* count : {duckCount, itemCount}) {
        if (count) {
            count->setTextScale(countScale);
        }
    }

    // Not null, because skipWithoutText is false, so the locked branch can use it without a test.
    Widget_PushButton* play =
        _copyAndFormatButton(*templates.playButton, id, index, spacing, text(HI_TextButton), "", "", false, true);
    add(play, kButtonGroup);
    // Until a star is earned in SL_Tobble, storylines above 0 are locked; storyline 0 and rows
    // with -1 stay open.
    const bool locked = newPlayer && storyline > 0;
    if (locked) {
        play->setTextureColor(kLockedTexture);
        play->setTextDisplayColor(kLockedText);
        play->setTextHilightColor(kLockedText);
        // handleEvent recognises a locked button by this pointer, not by its id.
        mLockedWidgets.insert(play);
    }
    if (!text(HI_AlertText).empty()) {
        add(_copyAndFormatButton(*templates.whatsNew, id, index, spacing, "", "", "", false, true), kButtonGroup);
    }
    if (locked) {
        add(_copyAndFormatLabel(*templates.lock, id, index, spacing, "", "", false, false, true), kButtonGroup);
    }
    // Compares the key from the table, not the localised label, so the row is found in any
    // language. If several rows have it, the last one counts.
    if (text(HI_TextButton) == "GIFT") {
        mGiftRowID = id;
    }
}

void Screen_Hub::_gatherRowsIntoList(const Templates& templates) {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    Widget_Group* group = templates.rows;
    const float top = templates.top->getWorldPosition().y;
    float bottom = 0.0f;
    for (int id = kFirstGathered; id <= kLastGathered; ++id) {
        // Many ids in the range have no widget, as rows lack parts or IDs are unused. The hidden
        // templates fall in the range too, but stand at the first row's place and so do not
        // lengthen the list beyond it.
        Widget* widget = mWidgetManager->getWidget(id);
        if (!widget) {
            continue;
        }
        group->addWidget(widget);
        // Positions are centres, so half the height is added to reach the lower edge: a widget at
        // y 500 and 80 high ends at 540.
        bottom = std::max(bottom, widget->getWorldPosition().y + widget->getSize().y / 2.0f);
    }
    // Leaves a margin below the last row, half the vertical distance between the list's top and
    // the first picture. At y 100 and 300 that adds 100.
    bottom += (templates.picture->getLocalPosition().y - templates.top->getLocalPosition().y) / 2.0f;
    // Through the widget's own operation only the group's box moves, not its members.
    static_cast<Widget*>(group)->setLocalPosition(Vector2(screen.x / 2.0f, (top + bottom) / 2.0f));
    // Together with the centre set above, this makes the box reach exactly from top to bottom: for
    // 100 and 1300 the centre is 700 and the height 1200. The width stays as the layout has it.
    group->setBaseSize(Vector2(group->getBaseSize().x, bottom - top));
    // Its id 102 lies outside the gathered range, so it is added by hand.
    group->addWidget(templates.top);

    auto* list = new Widget_ScrollableGroup(kScrollList, screen / 2.0f, screen);
    list->setGroup(group);
    list->setDirectionMask(Vector2(0.0f, 1.0f));
    mWidgetManager->addWidget(list, 0);
    // Sets the starting position first; the two steps below may then replace it.
    list->snapTo(Vector2(0.5f, -1.0f));
    // Back from a storyline, its row is in view at once.
    const int currentRow = _firstRowOfStoryline(GameSettings::currentStoryline);
    // SL_Tobble needs no jump and stays at the start, as does a storyline without a row.
    if (GameSettings::currentStoryline != SL_Tobble && currentRow >= 0) {
        list->snapTo(WN_Picture + currentRow);
    }
    const int focusRow = _firstRowOfStoryline(mFocusStoryline);
    // Glides from wherever the list was just put, so both steps can apply in one build: first the
    // jump to the current row, then the move to the requested one.
    if (mHasFocusStoryline && mFocusStoryline != 0 && focusRow >= 0) {
        list->dollyTo(WN_Picture + focusRow, kFocusSeconds);
    }
}

int Screen_Hub::_firstRowOfStoryline(int storyline) const {
    // The map is sorted by row ID, so the first match is the smallest.
    for (const auto& entry : mButtonInfos) {
        if (entry.second.storyline == storyline) {
            return entry.first;
        }
    }
    return -1;
}

// Gives a new widget that the caller must hand to the manager, or null when a required text or
// texture is empty. rowId sets the id and index the place: row ID 7 shown third gets 2200 + 7 =
// 2207 for its first line and sits two spacings down.
Widget_Label* Screen_Hub::_copyAndFormatLabel(const Widget_Label& source, int rowId, int index,
                                              const Vector2& spacing, const std::string& text,
                                              const std::string& texture, bool skipWithoutText,
                                              bool skipWithoutTexture, bool localise) {
    if ((skipWithoutText && text.empty()) || (skipWithoutTexture && texture.empty())) {
        return nullptr;
    }
    auto* copy = new Widget_Label(source);
    copy->setName(StringHelper::intToStr(source.getWidgetNameAsInt() + rowId));
    copy->applyPositionOffset(spacing * static_cast<float>(index));
    if (!texture.empty()) {
        copy->setBGTexture(fetchTexture(texture));
    }
    // With an empty text the copy keeps whatever the template holds.
    if (!text.empty()) {
        copy->setText(localise ? TextManager::getString(text) : text);
    }
    return copy;
}

// Works like _copyAndFormatLabel, with a second texture for the highlighted state. A missing
// texture does not skip the button; it keeps the template's.
Widget_PushButton* Screen_Hub::_copyAndFormatButton(const Widget_PushButton& source, int rowId, int index,
                                                    const Vector2& spacing, const std::string& text,
                                                    const std::string& texture, const std::string& hilightTexture,
                                                    bool skipWithoutText, bool localise) {
    if (skipWithoutText && text.empty()) {
        return nullptr;
    }
    auto* copy = new Widget_PushButton(source);
    copy->setName(StringHelper::intToStr(source.getWidgetNameAsInt() + rowId));
    copy->applyPositionOffset(spacing * static_cast<float>(index));
    if (!texture.empty()) {
        copy->setTexture(fetchTexture(texture));
    }
    if (!hilightTexture.empty()) {
        copy->setHilightTexture(fetchTexture(hilightTexture));
    }
    if (!text.empty()) {
        copy->setDisplayText(localise ? TextManager::getString(text) : text);
    }
    return copy;
}

// The box is the label's size at the time of the call, so moves and changes of scale that alter it
// must come first.
void Screen_Hub::_wrapTextInLabel(Widget_Label& label) { _wrapTextInBox(label, label.getSize()); }

}  // namespace Cascadoria
