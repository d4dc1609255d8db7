#include "Interactive/AlgaeHider.h"

using namespace Vorlane;

namespace Cascadoria {

AlgaeHider::AlgaeHider(const Vector2& position, float angle, const Vector2& scale)
    : InteractiveObject(position, angle, scale, false, false), mStateChangeCallback(), mAlgaeCount(0), mAlgaeCells() {
    mInteractiveType = IT_AlgaeHider;
}

void AlgaeHider::setProperties(const PropertyList& properties) {
    InteractiveObject::setProperties(properties);
    const Property* count = properties.getValueForKey("AlgaeCount");
    if (count) {
        mAlgaeCount = count->asInt();
    }
}

bool AlgaeHider::addAlgae(GridCell cell) {
    const size_t count = mAlgaeCount > 0 ? static_cast<size_t>(mAlgaeCount) : 0;
    if (mAlgaeCells.size() < count) {
        mAlgaeCells.push_back(cell);
    }
    return mAlgaeCells.size() < count;
}

void AlgaeHider::removeAll() {
    while (!mAlgaeCells.empty()) {
        if (mStateChangeCallback) {
            AlgaeHiderCallbackParameters removed{3, this, Vector2(0.0f, 0.0f), mAlgaeCells.back(), false};
            mStateChangeCallback->invoke(&removed);
        }
        mAlgaeCells.pop_back();
    }
}

}  // namespace Cascadoria
