#pragma once

#include "GameConstants.h"
#include "GameState.h"
#include "Interactive/InteractiveObject.h"

#include "Utilities/Callback.h"

#include <string>
#include <vector>

namespace Cascadoria {

// A duck: a secondary goal that fills with its allowed fluid and is lost to any other.
class StarSeed : public InteractiveObject {
public:
    // 1 to 3 are the platinum kinds.
    enum StarType : int { ST_Normal = 0, ST_Mega = 1, ST_Baby = 2, ST_Teleport = 3 };

    // What the duck hands its game-state callback when it is filled or lost.
    typedef GameState::StarChangeParameters StarChangeCallbackParameters;

    // One more place a teleporting duck visits.
    struct TeleportStop {
        Vorlane::Vector2 position;
        float waitTime;
        float moveTime;
        MoveEase ease;
        bool burst;
        bool cutsRock;
    };

    StarSeed(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale);

    void setProperties(const Vorlane::PropertyList& properties) override;

    StarType getStarType() const { return mStarType; }
    int getAllowedFluid() const { return mAllowedFluid; }
    // 5, 6, 7 for the mega, baby and teleporting kinds; otherwise the allowed fluid.
    int getDuckType() const;
    // The ground the world clears around the duck when it has loaded.
    float getCutRadius() const { return mCutRadius; }
    int getTeleportID() const { return mTeleportID; }

    void addTeleport(const Vorlane::Vector2& position, float waitTime, float moveTime, MoveEase ease, bool burst,
                     bool cutsRock);
    const std::vector<TeleportStop>& getTeleports() const { return mTeleports; }

    void setGameStateCallback(const Vorlane::CallbackPtr& callback) { mGameStateCallback = callback; }
    const Vorlane::CallbackPtr& getGameStateCallback() const { return mGameStateCallback; }

    static bool isTypePlatinum(StarType type) { return type >= ST_Mega && type <= ST_Teleport; }
    // Lower-cased: "mega", "baby", "teleport", anything else normal.
    static StarType strToStarType(const std::string& text);

private:
    StarType mStarType;
    int mAllowedFluid;
    float mCutRadius;
    int mTeleportID;
    std::vector<TeleportStop> mTeleports;
    Vorlane::CallbackPtr mGameStateCallback;
};

}  // namespace Cascadoria
