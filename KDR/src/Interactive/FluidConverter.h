#pragma once

#include "GameConstants.h"
#include "Interactive/InteractiveObject.h"

#include "Containers/SharedPtr.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

#include <utility>
#include <vector>

namespace Vorlane {
class Sprite;
class SpriteBatch;
class Texture;
}  // namespace Vorlane

namespace Cascadoria {

// Decides which fluid the spouts connected to it give out: the current entry of its list of
// output fluids. A dynamic converter is a lever the player pulls; each pull spins a wheel of
// fluid icons one step and, once it settles, makes the next entry the output.
class FluidConverter : public InteractiveObject {
public:
    enum ConverterType : int { CT_Static = 0, CT_Dynamic = 1 };

    // The lever and wheel.
    enum CycleState : int { CS_Idle = 0, CS_Pulled = 1, CS_WindUp = 2, CS_Spin = 3, CS_Settle = 4 };

    static const int ICON_COUNT = 6;
    static constexpr float WIND_UP_TIME = 0.3f;
    static constexpr float SPIN_TIME = 0.4f;
    static constexpr float SETTLE_TIME = 0.15f;
    // Degrees per second; the lever springs back twice as fast.
    static constexpr float HANDLE_PULL_RATE = 150.0f;

    typedef std::pair<CascadoriaConstants::FluidType, float> FluidEntry;

    FluidConverter(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale);
    ~FluidConverter() override;

    void setProperties(const Vorlane::PropertyList& properties) override;
    void update(float dt) override;
    void draw(Vorlane::SpriteBatch* batch, bool debug, float lineWidth) override;
    void handleTouchDown(const Vorlane::Vector2& position) override;

    // The current output; water with dryness 0 when the list is empty.
    CascadoriaConstants::FluidType getFluidType() const;
    float getFluidDryness() const;
    bool canCreateFluidType(int fluidType) const;
    // The list becomes this one entry, which is then current.
    void setFluidType(CascadoriaConstants::FluidType fluid, float dryness);
    void addFluidType(CascadoriaConstants::FluidType fluid, float dryness);

    int getConverterType() const { return mConverterType; }
    const std::vector<FluidEntry>& getFluidTypes() const { return mFluidTypes; }
    int getFluidIndex() const { return mFluidIndex; }
    int getCycleState() const { return mCycleState; }
    // Radians, within [-pi/2, 0].
    float getHandleAngle() const { return mHandleAngle; }
    float getWheelPosition() const { return mWheelPosition; }
    const Vorlane::Vector2& getIconScale() const { return mIconScale; }

    // The icon of a fluid and dryness: steam, water, wet mud, dry mud, contaminated, ooze.
    static int iconIndexFor(int fluid, float dryness);
    Vorlane::SharedPtr<Vorlane::Texture> _fluidTypeAndDrynessToTexturePtr(int fluid, float dryness) const;
    // The icon the wheel shows now and the window into it, slid by the wheel's turn.
    int _shownEntry() const;
    Vorlane::Rect _iconWindow() const;

protected:
    void _initFinished() override;

private:
    void _updateCycle(float dt);
    void _placeHandle();
    Vorlane::Sprite* _sprite(int index) const;
    // Index of the entry after the current one, wrapping.
    int _nextIndex() const;

    int mConverterType;
    std::vector<FluidEntry> mFluidTypes;
    int mFluidIndex;
    Vorlane::SharedPtr<Vorlane::Texture> mIcons[ICON_COUNT];
    int mMaskSpriteIndex;
    int mOutlineSpriteIndex;
    int mCycleState;
    int mHandleSpriteIndex;
    Vorlane::Vector2 mHandleBasePosition;
    float mHandleAngle;
    float mWheelPosition;
    Vorlane::Vector2 mIconScale;
    float mCycleTimer;
};

}  // namespace Cascadoria
