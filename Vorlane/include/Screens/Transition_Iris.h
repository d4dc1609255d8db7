#pragma once

#include "Containers/SharedPtr.h"
#include "Math/Color.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"
#include "Screens/Transition.h"

#include <vector>

namespace Vorlane {

class Texture;

// Kind 4: a ring of square blades anchored around the screen centre that turn inwards and
// shrink to close over the display, then turn back and grow to open it again. Blades are
// grey squares unless "irisTextureName" gives them a picture. Frames longer than 1/30 s
// count as 1/30 s.
class Transition_Iris : public Transition {
public:
    struct BladeInfo {
        Vector2 anchor;   // pixels
        float baseAngle;  // radians
    };

    static constexpr int DefaultBladeCount = 8;

    Transition_Iris();

    void setup(float duration) override;
    void setup(float duration, const PropertyList& properties) override;
    unsigned int update(float elapsedSeconds) override;
    void draw() override;

    const std::vector<BladeInfo>& getBlades() const { return mBlades; }
    int getBladeCount() const { return mBladeCount; }
    // Degrees.
    float getBladeAngle() const { return mBladeAngle; }
    float getMaxBladeAngle() const { return mMaxBladeAngle; }
    // 1.8 open, 1.0 closed.
    float getSizeFactor() const { return mSizeFactor; }
    // The side of every blade now, in pixels.
    float getBladeSide() const;
    // Where blade i's square is centred now.
    Vector2 getBladeCenter(int blade) const;
    // Radians.
    float getBladeRotation(int blade) const;
    const SharedPtr<Texture>& getBladeTexture() const { return mBladeTexture; }

private:
    void _initBladeAnchors();
    void _setClosure(float closed);

    int mBladeCount;
    float mBladeAngle;
    float mMaxBladeAngle;
    float mOpenSizeFactor;
    float mClosedSizeFactor;
    float mSizeFactor;
    std::vector<BladeInfo> mBlades;
    SharedPtr<Texture> mBladeTexture;
    Color mVertexColors[4];
    Rect mTextureRect;
};

}  // namespace Vorlane
