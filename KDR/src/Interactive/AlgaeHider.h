#pragma once

#include "Grid.h"
#include "Interactive/InteractiveObject.h"

#include "Math/Vector2.h"
#include "Utilities/Callback.h"

#include <vector>

namespace Cascadoria {

// Food covered by a patch of algae dots that the world places in the ground around it.
// Contaminated water eats one dot per particle; ooze burns the whole patch at once. Other
// fluids pass through.
class AlgaeHider : public InteractiveObject {
public:
    // Type 3 one dot removed, 4 ooze reached the patch.
    struct AlgaeHiderCallbackParameters {
        int type;
        AlgaeHider* food;
        // Of the particle that removed the dot; (0, 0) when none.
        Vorlane::Vector2 position;
        GridCell cell;
        // The dot went together with others.
        bool multiple;

        AlgaeHiderCallbackParameters() : type(0), food(nullptr), position(0.0f, 0.0f), cell(0, 0), multiple(false) {}
        AlgaeHiderCallbackParameters(int reportType, AlgaeHider* sender, const Vorlane::Vector2& at, GridCell dot,
                                     bool many)
            : type(reportType), food(sender), position(at), cell(dot), multiple(many) {}
    };

    AlgaeHider(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale);

    void setProperties(const Vorlane::PropertyList& properties) override;
    void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                             bool& remove) override;
    void setStateChangeCallback(const Vorlane::CallbackPtr& callback) { mStateChangeCallback = callback; }

    // 0 until the object file or the level gives AlgaeCount.
    int getAlgaeCount() const { return mAlgaeCount; }
    // Whether there is still room after the cell was taken.
    bool addAlgae(GridCell cell);
    // Reports every dot, the last first, and forgets it.
    void removeAll();
    const std::vector<GridCell>& getAlgaeCells() const { return mAlgaeCells; }

private:
    // Takes the newest dot off and reports it.
    void _removeLast(const Vorlane::Vector2& position, bool multiple);

    Vorlane::CallbackPtr mStateChangeCallback;
    int mAlgaeCount;
    std::vector<GridCell> mAlgaeCells;
};

}  // namespace Cascadoria
