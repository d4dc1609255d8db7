#pragma once

#include "Grid.h"
#include "Interactive/InteractiveObject.h"

#include "Utilities/Callback.h"

#include <vector>

namespace Cascadoria {

// Food covered by a patch of algae dots that the world places in the ground around it.
class AlgaeHider : public InteractiveObject {
public:
    // Type 3 one cell removed, 4 all algae burnt away.
    struct AlgaeHiderCallbackParameters {
        int type;
        AlgaeHider* food;
        Vorlane::Vector2 position;
        GridCell cell;
        bool multiple;
    };

    AlgaeHider(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale);

    void setProperties(const Vorlane::PropertyList& properties) override;
    void setStateChangeCallback(const Vorlane::CallbackPtr& callback) { mStateChangeCallback = callback; }

    int getAlgaeCount() const { return mAlgaeCount; }
    // Whether there is still room after the cell was taken.
    bool addAlgae(GridCell cell);
    // Reports every cell, the last first, and forgets it.
    void removeAll();

private:
    Vorlane::CallbackPtr mStateChangeCallback;
    int mAlgaeCount;
    std::vector<GridCell> mAlgaeCells;
};

}  // namespace Cascadoria
