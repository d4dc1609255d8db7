#pragma once

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/WidgetManagerEventHandler.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/Texture.h"
#include "Screens/GameScreen.h"
#include "Text/BitmapFont.h"

#include "Utilities/Message.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace Vorlane {
class Widget_Group;
class Widget_ScrollableGroup;
}  // namespace Vorlane

namespace Cascadoria {

// The base of every screen of the game: a screen of the stack with one widget manager the
// size of the screen and one sprite batch. Touches go to the widgets, and push buttons make
// the standard press and release sounds. The protected helpers are the steps that nearly
// every screen shares: the enter announcement, its music, leaving and the banded draw.
class CDScreen : public Vorlane::GameScreen, public Vorlane::WidgetManagerEventHandler {
public:
    // One range of widget layers drawn and flushed together; -1 as last layer means the
    // highest. A band with a blend switches GL blending to its factors first.
    struct DrawBand {
        bool setsBlend;
        unsigned int sourceFactor;
        unsigned int destinationFactor;
        int firstLayer;
        int lastLayer;
    };

    static const unsigned int PressSoundGroup = 140;
    static const unsigned int ReleaseSoundGroup = 141;

    explicit CDScreen(unsigned int screenTypeId);
    ~CDScreen() override;

    // The fingers held on this screen's widgets will never see their lift once it is covered.
    void beingStacked() override;
    void touchDown(int touchId, Vorlane::Vector2 position) override;
    void touchMoved(int touchId, Vorlane::Vector2 position, Vorlane::Vector2 previousPosition) override;
    void touchUp(int touchId, Vorlane::Vector2 position) override;

    void handleFocus(Vorlane::Widget* widget, Vorlane::FocusEvent event) override;

    // Layer 0; layer 2 premultiplied; layer 3 and above with plain alpha. Layer 1 is left out.
    static const int StandardBandCount = 3;
    static const DrawBand StandardBands[StandardBandCount];

protected:
    // Message (16, 11) that every screen sends on enter, naming its class.
    void _broadcastScreenEnter(const char* className);
    // A game message (category 16) without properties.
    static void _broadcastGameMessage(unsigned int id);
    // The text screens' (tutorial, privacy, terms) enter: announced as such, their layout, the
    // menus' music; and, once the layout is built, its announcement and the scrolling
    // background of widget 0.
    void _enterTextScreen(const char* className, const std::string& layout);
    void _textScreenLayoutBuilt();
    // What the text screens (tutorial, privacy, terms) take without acting: message 16, and
    // the first answer of dialogue 2.
    static bool _isTextScreenMessage(const Vorlane::Message& message);
    // Starts the group unless it is already the one playing.
    void _playScreenMusic(int group);
    // Builds "/Data/SN_<name>.xml" into the widget manager; _finishedLoadingWidgets hears how
    // it went before this returns.
    void _loadLayout(const std::string& name);
    // Gets a WidgetHelper::FinishedLoadingWidgetsParameters; _layoutBuilt reads it.
    virtual void _finishedLoadingWidgets(void*) {}
    static bool _layoutBuilt(void* finishedParameters);
    // The standard leave: once only, pops this screen (pushing the fallback when it is the
    // only one, so that the stack never runs empty) behind the standard fade.
    void _leaveScreen(unsigned int fallbackScreen);
    // Once only, pops this screen at once, without a transition.
    void _popOnce();
    // The same leave, to one screen in place of the whole stack.
    void _leaveAllTo(unsigned int screen);
    // The queued changes behind the standard fade.
    static void _commitWithStandardFade();

    // Pass 0 draws nothing; every other pass draws the bands in order.
    void _drawBands(int pass, const DrawBand* bands, int bandCount);
    void _drawStandardBands(int pass) { _drawBands(pass, StandardBands, StandardBandCount); }
    // All widget layers between one start and one flush.
    void _drawAllWidgets(int pass);
    // Starts the batch and sets the pixel projection of the whole screen.
    void _beginScreenDraw();
    // For screens that draw more between their bands: one band, flushed; the batch is started
    // again when an earlier band flushed it.
    void _drawBand(const DrawBand& band);

    // The widget of that id when it is of that kind, else null: a layout may lack it or
    // give another kind.
    Vorlane::Widget_Label* _getLabel(int id) const;
    Vorlane::Widget_PushButton* _getPushButton(int id) const;

    // A widget of that id of the group kind, else null.
    Vorlane::Widget_Group* _getGroup(int id) const;
    // The ids that the layout lacks, logged once under the screen's name; true when none.
    bool _hasWidgets(const char* screenName, std::initializer_list<int> ids) const;

    // The scrolled content of the gallery screens: every existing widget of ids first to last
    // joins the group; the lowest edge among them (ids skipFirst to skipLast not counted, nor
    // hidden widgets when shownOnly) plus 5 percent of the screen height is returned.
    float _gatherScrolledContent(Vorlane::Widget_Group& group, int first, int last, int skipFirst, int skipLast,
                                 bool shownOnly = false) const;
    // Sizes the group's frame to the content between top and bottom and places it, not its
    // members, at the scroller's top end; the content's centre.
    static Vorlane::Vector2 _centreScrolledContent(Vorlane::Widget_Group& group, float top, float bottom);
    // Stretches the backdrop of scrolled content over the whole screen width and a screen height
    // beyond each end, so that no scroll position or overscroll bares the clear colour. One
    // stretched copy of the picture: its textures do not repeat, so a second tile would be bare.
    static void _coverScrolledContent(Vorlane::Widget_Label& backdrop, const Vorlane::Vector2& centre, float top,
                                      float bottom);
    // A screen-sized scroller that drags the group vertically, added under group 0.
    Vorlane::Widget_ScrollableGroup* _addVerticalScroller(int id, Vorlane::Widget_Group& group);

    // A picture from the texture manager, without a callback.
    static Vorlane::SharedPtr<Vorlane::Texture> _texture(const std::string& path);
    // A stored MusicOn that reads true turns the music up to full; a missing row leaves it.
    static void _applyStoredMusicSwitch();

    // The scale at which the font draws body text at the game's desired line height, growing
    // to twice that from narrow to wide screens.
    static float _bodyTextScale(const Vorlane::BitmapFont& font);
    // Rewraps the label's text to fit the box at the body text scale, shrinking it when it
    // does not fit; without the font "normal" (logged) the text stays as it is.
    static void _wrapTextInBox(Vorlane::Widget_Label& label, const Vorlane::Vector2& box);
    // The sibling game tears the sound system down while it runs: the sound set is read
    // again and the stored switches applied, then the menu music plays.
    static void _restoreSoundAfterDemo();

    Vorlane::SpriteBatch mSpriteBatch;
    // Hides the stack's pointer, which stays null so that no transition takes these widgets.
    std::unique_ptr<Vorlane::WidgetManager> mWidgetManager;
};

}  // namespace Cascadoria
