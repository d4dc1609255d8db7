#pragma once

#include "Screens/CDScreen.h"

#include "Containers/SharedPtr.h"
#include "Math/Curve.h"
#include "Math/Vector2.h"
#include "Utilities/Callback.h"
#include "Utilities/MessageReceiver.h"
#include "Utilities/PropertyList.h"

#include <string>

namespace Cascadoria {

// What the three settings pages share: the panel that slides in from one side and out to
// the other between them, the background whose scroll position is handed from page to page,
// their draw bands and the cloud-sync request on leaving.
class SettingsScreen : public CDScreen, public Vorlane::MessageReceiver {
public:
    ~SettingsScreen() override;

    void exit() override;
    void regainedTop() override {}
    void draw(int pass) override;

    float getSlideTimer() const { return mSlideTimer; }
    bool isLeaving() const { return mLeaving; }

    static const char* const SlideCurveName;

protected:
    enum WidgetIds { WI_BACKGROUND = 0 };

    explicit SettingsScreen(unsigned int screenTypeId);

    // Asks for the ease curve; _curveLoadCallback hears of its arrival.
    void _requestSlideCurve();
    virtual void _curveLoadCallback(void*) {}
    static const std::string& _loadedCurveName(void* parameters);

    // The panel's offset at slide time t: the far end at the slide's start, the resting
    // place at its end; swapped for the exit slide, mirrored when reversed.
    Vorlane::Vector2 _slideOffset(float t) const;
    // Moves the panel widgets that exist by the entry slide's start and starts it.
    void _startEntrySlide(int firstWidget, int lastWidget);
    void _startExitSlide(unsigned int nextScreen, bool reverse);
    // One update of a slide that moves the panel widgets step by step; at the end of an exit
    // slide the next page replaces the stack.
    void _updatePanelSlide(float dt, int firstWidget, int lastWidget);
    // The keys every page hands on (the background's scroll position, the mirrored slide)
    // and the page's own, then the whole stack is replaced at the next update.
    void _pushNextScreen(Vorlane::PropertyList properties);
    virtual void _addLeavingKeys(Vorlane::PropertyList&) const {}

    // Starts the background's scrolling where the page before left it.
    void _startBackground();
    Vorlane::Vector2 _backgroundTileOffset() const;
    // Gives the button of that id (when it is one) its normal and highlight pictures.
    void _setButtonTextures(int id, const char* normal, const char* hilight);

    Vorlane::Vector2 mTileOffset;
    Vorlane::SharedPtr<Vorlane::Curve> mSlideCurve;
    float mSlideTimer;
    bool mReverseIntro;
    bool mLeaving;
    unsigned int mNextScreen;

private:
    void _moveWidgets(int firstWidget, int lastWidget, const Vorlane::Vector2& offset);
};

}  // namespace Cascadoria
