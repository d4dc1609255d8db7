#pragma once

#include "Graphics/GUI/Widget.h"

#include <map>
#include <vector>

namespace Vorlane {

// Catches every finger that goes down on it and keeps where each caught finger was last
// seen, so that the screen can follow the fingers itself (the play screen digs with them).
// A finger that slides off counts as lost at once. It reports every frame: valInt1 the
// fingers held, valInt2 the lost ones that the screen has not handled yet.
class Widget_FingerCatcher : public Widget {
public:
    struct CaughtFingerInfo {
        // Updates since the catch in which the finger moved or stayed.
        int32_t framesHeld;
        FingerInfo* finger;
    };

    Widget_FingerCatcher(int id, Vector2 position, Vector2 size);
    ~Widget_FingerCatcher() override;

    void init();
    // Fingers that slide in are caught too; off by default.
    void setAcceptsEntered(bool accepts) { mAcceptsEntered = accepts; }

    const std::map<int, CaughtFingerInfo>& getFingerMap() const { return mFingerMap; }
    // Oldest first.
    const std::vector<int>& getLostFingerList() const { return mLostFingers; }
    // (0, 0) for an id never caught.
    Vector2 getLostFingerPosition(int fingerID) const;
    // Takes the id off the lost list once; its last position stays known.
    void lostFingerHandled(int fingerID);

    // Forgets the held fingers; the lost list and the positions stay.
    void reset() override;
    bool update(float dt, WidgetActionRet& ret) override;
    bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
    bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
    bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
    bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
    void releaseFingerUp(int fingerId, FingerInfo* finger) override;
    bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
    void notifyFingerLost(int fingerId, FingerInfo* finger) override;

private:
    void _catch(int fingerId, FingerInfo* finger);
    void _keep(int fingerId, FingerInfo* finger);
    void _lose(int fingerId, FingerInfo* finger);

    std::map<int, CaughtFingerInfo> mFingerMap;
    std::map<int, Vector2> mLastPositions;
    std::vector<int> mLostFingers;
    bool mAcceptsEntered;
};

}  // namespace Vorlane
