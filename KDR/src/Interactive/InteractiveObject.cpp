#include "Interactive/InteractiveObject.h"

#include "GameConstants.h"

#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"
#include "Text/StringHelper.h"
#include "Utilities/Assert.h"

#include <cmath>

using namespace Vorlane;

namespace Cascadoria {

InteractiveObject::InteractiveObject(const Vector2& position, float angle, const Vector2& scale, bool active,
                                     bool interactive)
    : DrawableNode(),
      mFilename(),
      mParentName(),
      mWorld(nullptr),
      mProperties(),
      mInteractiveType(IT_Object),
      mKill(false),
      mInteractive(interactive),
      mActive(active),
      mClearMaterialGrid(false),
      mAABB(),
      mPlatinumType(PLATINUM_TYPE_BOTH),
      mInitCallback(),
      mFileRequest(),
      mShapesDirty(true) {
    setLocalPosition(position);
    setLocalAngle(angle);
    setLocalScale(scale);
    _resetAABB();
}

InteractiveObject::~InteractiveObject() {
    if (mFileRequest) {
        mFileRequest->forget();
    }
    if (getParent()) {
        getParent()->removeChild(this);
    }
    removeChildren();
}

void InteractiveObject::setProperties(const PropertyList& properties) {
    for (const auto& entry : properties) {
        mProperties.setValueForKey(entry.first, entry.second);
    }
    if (const Property* parent = properties.getValueForKey("Parent")) {
        mParentName = parent->asString();
    }
    if (const Property* interactive = properties.getValueForKey("Interactive")) {
        mInteractive = interactive->asInt() != 0;
    }
    if (const Property* clear = properties.getValueForKey("ClearMaterialGrid")) {
        mClearMaterialGrid = clear->asInt() != 0;
    }
    if (const Property* platinumType = properties.getValueForKey("PlatinumType")) {
        mPlatinumType = strToPlatinumType(platinumType->asString());
    }
}

void InteractiveObject::update(float) {}

void InteractiveObject::_resetAABB() {
    const Vector2 scale = getWorldScale();
    const Vector2 half(absf(scale.x) * 0.5f, absf(scale.y) * 0.5f);
    const Vector2 centre = getWorldPosition();
    mAABB = AABB(centre - half, centre + half);
}

InteractiveObject::PlatinumType InteractiveObject::strToPlatinumType(const std::string& text) {
    const std::string lower = StringHelper::toLower(text);
    if (lower == "platinum") {
        return PLATINUM_TYPE_PLATINUM;
    }
    if (lower == "normal") {
        return PLATINUM_TYPE_NORMAL;
    }
    return PLATINUM_TYPE_BOTH;
}

InteractiveObject::MoveEase InteractiveObject::strToMoveEase(const std::string& text) {
    if (text == "in") {
        return ME_In;
    }
    if (text == "out") {
        return ME_Out;
    }
    if (text == "both") {
        return ME_Both;
    }
    return ME_Linear;
}

float InteractiveObject::getTouchRadiusSlop() { return CascadoriaConstants::INTERACTIVE_OBJECT_TOUCH_SLOP_RADIUS; }

void InteractiveObject::addShape(const std::vector<Vector2>& points) {
    mLocalShapes.push_back(points);
    mGlobalShapes.push_back(points);
    _updateGlobalShape(false);
}

void InteractiveObject::_updateGlobalShape(bool force) {
    if ((!mShapesDirty && !force) || mLocalShapes.empty()) {
        return;
    }
    mShapesDirty = false;
    const Vector2 position = getWorldPosition();
    const Vector2 scale = getWorldScale();
    const float angle = getWorldAngle();
    mAABB.clear();
    for (size_t shape = 0; shape < mLocalShapes.size(); ++shape) {
        const std::vector<Vector2>& local = mLocalShapes[shape];
        std::vector<Vector2>& global = mGlobalShapes[shape];
        for (size_t corner = 0; corner < local.size(); ++corner) {
            global[corner] = VectorTools::rotateVector(local[corner] * scale, angle) + position;
            mAABB.expandToInclude(global[corner]);
        }
    }
}

bool InteractiveObject::contains(const Vector2& p, int& shapeIndex) const {
    for (int shape = 0; shape < static_cast<int>(mGlobalShapes.size()); ++shape) {
        if (shapeContains(p, shape)) {
            shapeIndex = shape;
            return true;
        }
    }
    shapeIndex = -1;
    return false;
}

// Winding number: edges crossing p's row upwards count +1 when p lies left of them,
// downwards -1 when it lies right.
bool InteractiveObject::shapeContains(const Vector2& p, int shapeIndex) const {
    VORLANE_ASSERT(shapeIndex >= 0 && shapeIndex < static_cast<int>(mGlobalShapes.size()));
    const std::vector<Vector2>& points = mGlobalShapes[static_cast<size_t>(shapeIndex)];
    int winding = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector2& a = points[i];
        const Vector2& b = points[(i + 1) % points.size()];
        const float cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        if (a.y <= p.y && b.y > p.y && cross > 0.0f) {
            ++winding;
        } else if (a.y > p.y && b.y <= p.y && cross < 0.0f) {
            --winding;
        }
    }
    return winding != 0;
}

float InteractiveObject::getClosestPoint(const Vector2& p, Vector2& point, Vector2& normal) const {
    float best = 1000.0f;
    for (const std::vector<Vector2>& shape : mGlobalShapes) {
        for (int edge = 0; edge < static_cast<int>(shape.size()); ++edge) {
            Vector2 edgePoint;
            Vector2 edgeNormal;
            float t = 0.0f;
            const float distance = getClosestPointOnEdge(p, shape, edge, edgePoint, edgeNormal, t);
            if (distance < best) {
                best = distance;
                point = edgePoint;
                normal = edgeNormal;
            }
        }
    }
    return best;
}

float InteractiveObject::getClosestPointOnEdge(const Vector2& p, const std::vector<Vector2>& points, int edgeIndex,
                                               Vector2& point, Vector2& normal, float& t) const {
    const Vector2& a = points[static_cast<size_t>(edgeIndex)];
    const Vector2& b = points[(static_cast<size_t>(edgeIndex) + 1) % points.size()];
    Vector2 e = b - a;
    const float length = e.normalise();
    normal = e.getPerpendicular();
    const Vector2 d = p - a;
    const float r = d.dotProduct(e);
    if (r <= 0.0f) {
        point = a;
        t = 0.0f;
        return d.length();
    }
    if (r >= length) {
        point = b;
        t = 1.0f;
        return (p - b).length();
    }
    point = a + e * r;
    t = r / length;
    return std::fabs(d.x * e.y - d.y * e.x);
}

}  // namespace Cascadoria
