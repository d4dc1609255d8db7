#pragma once

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/GUI/WidgetManagerEventHandler.h"

#include <functional>
#include <string>
#include <vector>

namespace WidgetTest {

typedef std::vector<std::string> Lines;

// Everything the recording widgets and handlers were told, in order, as "<who> <what>".
inline Lines& journal() {
    static Lines lines;
    return lines;
}

inline void note(const std::string& line) { journal().push_back(line); }

inline const char* focusName(Vorlane::FocusEvent event) {
    static const char* const names[] = {"FE_DOWN", "FE_ENTERED", "FE_LEFT", "FE_MOVED",
                                        "FE_STAYED", "FE_UP",      "FE_LOST"};
    return names[event];
}

// A widget whose answers to finger offers are set per test and which notes every call it
// gets under its id ("w<id> ..."); it reports from update only when `reports` is set.
class RecordingWidget : public Vorlane::Widget {
public:
    RecordingWidget(int id, Vorlane::Vector2 position, Vorlane::Vector2 size)
        : Widget(id, Vorlane::WT_PUSH_BUTTON, position, size, Vorlane::WO_PORTRAIT_UP, 1),
          mLabel("w" + std::to_string(id)) {}
    ~RecordingWidget() override { note(mLabel + " deleted"); }

    using Widget::draw;
    void draw(Vorlane::SpriteBatch*) override {
        note(mLabel + " draw");
        drawnOffset = mDrawOffset;
    }
    bool update(float, WidgetActionRet& ret) override {
        note(mLabel + " update");
        if (onUpdate) {
            onUpdate();
        }
        if (reports) {
            ret.valInt1 = getWidgetNameAsInt();
        }
        return reports;
    }
    bool acceptNewFingerDown(int fingerId, Vorlane::FingerInfo*) override {
        note(mLabel + " acceptDown " + std::to_string(fingerId));
        return acceptsDown;
    }
    bool acceptNewFingerEntered(int fingerId, Vorlane::FingerInfo*) override {
        note(mLabel + " acceptEntered " + std::to_string(fingerId));
        return acceptsEntered;
    }
    bool releaseFingerMoved(int fingerId, Vorlane::FingerInfo*) override {
        note(mLabel + " releaseMoved " + std::to_string(fingerId));
        return releases;
    }
    bool releaseFingerStayed(int fingerId, Vorlane::FingerInfo*) override {
        note(mLabel + " releaseStayed " + std::to_string(fingerId));
        return releases;
    }
    void releaseFingerUp(int fingerId, Vorlane::FingerInfo*) override {
        note(mLabel + " up " + std::to_string(fingerId));
    }
    bool releaseFingerLeft(int fingerId, Vorlane::FingerInfo*) override {
        note(mLabel + " releaseLeft " + std::to_string(fingerId));
        return releases;
    }
    void notifyFingerLost(int fingerId, Vorlane::FingerInfo*) override {
        note(mLabel + " lost " + std::to_string(fingerId));
    }
    void reloadFont() override { note(mLabel + " reloadFont"); }

    // The angle that the kinds draw at, for tests.
    float drawAngle() const { return _getAngle(); }

    bool acceptsDown = true;
    bool acceptsEntered = true;
    bool releases = false;
    bool reports = false;
    std::function<void()> onUpdate;
    Vorlane::Vector2 drawnOffset;

private:
    std::string mLabel;
};

// A screen stand-in that notes focus reports as "focus w<id> FE_..." and events as
// "event <id> <valInt1>", and can act from inside either report.
class RecordingHandler : public Vorlane::WidgetManagerEventHandler {
public:
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& ret, Vorlane::Widget* widget) override {
        note("event " + std::to_string(widgetId) + " " + std::to_string(ret.valInt1));
        events.push_back(ret);
        if (onEvent) {
            onEvent(widgetId, widget);
        }
    }
    void handleFocus(Vorlane::Widget* widget, Vorlane::FocusEvent event) override {
        note("focus w" + std::to_string(widget->getWidgetNameAsInt()) + " " + focusName(event));
        if (onFocus) {
            onFocus(widget, event);
        }
    }

    std::vector<Vorlane::Widget::WidgetActionRet> events;
    std::function<void(int, Vorlane::Widget*)> onEvent;
    std::function<void(Vorlane::Widget*, Vorlane::FocusEvent)> onFocus;
};

}  // namespace WidgetTest
