/*
 * Keeps a list of output fluids and, when dynamic, moves on to the next entry after its lever is
 * touched. The touch just starts the cycle; update then carries it through pull, wind-up, spin and
 * settle, animating mWheelPosition and mIconScale on the way. The selected index advances when the
 * settling ends, so the getters report the old fluid until then. Drawing works from the distance
 * between wheel position and index, which is why the two must be equal whenever the converter is
 * at rest.
 */
#include "Interactive/FluidConverter.h"

#include "Graphics.h"

#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"
#include "SceneGraph/Sprite.h"
#include "Sound/SoundManager.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include <string>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// The order must match the numbers returned by iconIndexFor, which index the textures loaded from
// this list.
const char* const kIconTextures[FluidConverter::ICON_COUNT] = {
    "/Textures/Convert_Icon_Standalone_Steam.png",  "/Textures/Convert_Icon_Standalone_Rodur.png",
    "/Textures/Convert_Icon_Standalone_MudWet.png", "/Textures/Convert_Icon_Standalone_MudDry.png",
    "/Textures/Convert_Icon_Standalone_Poison.png", "/Textures/Convert_Icon_Standalone_Ooze.png"};

const int kPullSoundGroup = 170;
const int kWindUpSoundGroup = 171;
// Reaching this angle ends the pull. The lowest angle below is a separate stop, for a long time
// step that carries the handle further.
const float kPulledAngle = -75.0f * PI_OVER_ONE_EIGHTY;
const float kLowestAngle = -90.0f * PI_OVER_ONE_EIGHTY;
// The icon window inside each icon texture, and the share of it one wheel step slides.
const float kWindowInset = 0.046875f;
// Twice the inset plus this size is exactly 1, so the window sits centred in the texture.
const float kWindowSize = 0.90625f;

FluidConverter::FluidEntry entryFromText(const std::string& text) {
    return FluidConverter::FluidEntry(stringToFluidType(text), stringToDryness(text));
}

}  // namespace

FluidConverter::FluidConverter(const Vector2& position, float angle, const Vector2& scale)
    : InteractiveObject(position, angle, scale, false, false),
      mConverterType(CT_Static),
      mFluidTypes(),
      mFluidIndex(0),
      mMaskSpriteIndex(0),
      mOutlineSpriteIndex(0),
      mCycleState(CS_Idle),
      mHandleSpriteIndex(0),
      mHandleBasePosition(0.0f, 0.0f),
      mHandleAngle(0.0f),
      mWheelPosition(0.0f),
      mIconScale(1.0f, 1.0f),
      mCycleTimer(0.0f) {
    mInteractiveType = IT_FluidConverter;
    // Loaded for static converters too, since the type is not known until setProperties runs.
    for (int i = 0; i < ICON_COUNT; ++i) {
        mIcons[i] =
            TextureManager::getManager()->getTexture(kIconTextures[i], CallbackPtr(), FileManager::PP_TAGGED, false);
    }
}

FluidConverter::~FluidConverter() {}

// Properties

void FluidConverter::setProperties(const PropertyList& properties) {
    InteractiveObject::setProperties(properties);
    if (const Property* type = properties.getValueForKey("ConverterType")) {
        // The comparison ignores case, and an unknown word leaves the type as it was.
        const std::string lower = StringHelper::toLower(type->asString());
        if (lower == "static") {
            mConverterType = CT_Static;
        } else if (lower == "dynamic") {
            mConverterType = CT_Dynamic;
            mInteractive = true;
        }
    }
    if (const Property* single = properties.getValueForKey("FluidType")) {
        mFluidTypes.assign(1, entryFromText(single->asString()));
    }
    // A numbered list takes precedence over the single FluidType read above. It must start at 0
    // and ends at the first missing number.
    if (properties.keyExists("FluidType0")) {
        mFluidTypes.clear();
        // The object keeps exactly the incoming list, not a longer one from earlier.
        for (int index = 0; mProperties.keyExists("FluidType" + std::to_string(index)); ++index) {
            mProperties.removeValueForKey("FluidType" + std::to_string(index));
        }
        for (int index = 0;; ++index) {
            const std::string key = "FluidType" + std::to_string(index);
            const Property* entry = properties.getValueForKey(key);
            if (!entry) {
                break;
            }
            mFluidTypes.push_back(entryFromText(entry->asString()));
            mProperties.setValueForKey(key, *entry);
        }
    }
    if (const Property* handle = properties.getValueForKey("HandleSpriteIndex")) {
        mHandleSpriteIndex = handle->asInt();
    }
    if (const Property* mask = properties.getValueForKey("MaskSpriteIndex")) {
        mMaskSpriteIndex = mask->asInt();
    }
    if (const Property* outline = properties.getValueForKey("OutlineSpriteIndex")) {
        mOutlineSpriteIndex = outline->asInt();
    }
    // Goes back to the first entry on each call, since the old index may not fit the new list. It
    // stays 0 when the starting fluid is not in the list.
    mFluidIndex = 0;
    if (const Property* starting = properties.getValueForKey("StartingFluidType")) {
        const FluidEntry wanted = entryFromText(starting->asString());
        for (size_t i = 0; i < mFluidTypes.size(); ++i) {
            // Fluid and dryness must both match, so the same fluid with another dryness is passed
            // over.
            if (mFluidTypes[i] == wanted) {
                mFluidIndex = static_cast<int>(i);
                break;
            }
        }
    }
    // Guarantees at least one entry from here on, so the index 0 is valid.
    if (mFluidTypes.empty()) {
        mFluidTypes.push_back(FluidEntry(FT_Rodur, 0.0f));
    }
    mWheelPosition = static_cast<float>(mFluidIndex);
}

void FluidConverter::_initFinished() {
    if (Sprite* handle = _sprite(mHandleSpriteIndex)) {
        // The placement from the loaded sprite is kept as the rest position, which _placeHandle
        // rotates afresh in each update.
        mHandleBasePosition = handle->getLocalPosition();
    }
    mHandleAngle = 0.0f;
    if (mConverterType != CT_Dynamic) {
        return;
    }
    const int indices[] = {mHandleSpriteIndex, mMaskSpriteIndex, mOutlineSpriteIndex};
    for (int index : indices) {
        if (!_sprite(index)) {
            Logger::printf("KDR", Logger::ERROR, "FluidConverter %s: sprite %d does not exist; it is not drawn\n",
                           getName().c_str(), index);
        }
    }
}

// The output list

CascadoriaConstants::FluidType FluidConverter::getFluidType() const {
    // The list is still empty between construction and the first setProperties or setFluidType, so
    // the getters need an answer of their own.
    if (mFluidTypes.empty()) {
        return FT_Rodur;
    }
    return mFluidTypes[static_cast<size_t>(mFluidIndex)].first;
}

float FluidConverter::getFluidDryness() const {
    if (mFluidTypes.empty()) {
        return 0.0f;
    }
    return mFluidTypes[static_cast<size_t>(mFluidIndex)].second;
}

bool FluidConverter::canCreateFluidType(int fluidType) const {
    for (const FluidEntry& entry : mFluidTypes) {
        // Matches the fluid alone; dryness plays no part.
        if (entry.first == fluidType) {
            return true;
        }
    }
    return false;
}

void FluidConverter::setFluidType(CascadoriaConstants::FluidType fluid, float dryness) {
    mFluidTypes.assign(1, FluidEntry(fluid, dryness));
    // The former index may lie past the one entry left.
    mFluidIndex = 0;
    // The wheel must follow the index. Left at 2 with index 0, it would make the drawing code see
    // a wheel two steps ahead and slide the icon out of its window.
    mWheelPosition = 0.0f;
}

void FluidConverter::addFluidType(CascadoriaConstants::FluidType fluid, float dryness) {
    mFluidTypes.push_back(FluidEntry(fluid, dryness));
}

int FluidConverter::_nextIndex() const {
    if (mFluidTypes.empty()) {
        return 0;
    }
    // Wraps at the end: after index 2 of three entries comes 0, and a single entry is followed by
    // itself.
    return (mFluidIndex + 1) % static_cast<int>(mFluidTypes.size());
}

// The lever and the wheel

void FluidConverter::handleTouchDown(const Vector2&) {
    // A touch during a running cycle is ignored, so the cycle cannot restart halfway or skip an
    // entry.
    if (mConverterType != CT_Dynamic || mCycleState != CS_Idle) {
        return;
    }
    mCycleState = CS_Pulled;
    SoundManager::getInstancePtr()->playSoundFromGroup(kPullSoundGroup, 1.0f, 1.0f);
}

void FluidConverter::update(float dt) {
    InteractiveObject::update(dt);
    _updateCycle(dt);
    // The handle springs back at twice the pulling speed while the wheel is already turning.
    // Because the cycle is updated first, the return begins in the same step in which the pull
    // ends.
    if (mCycleState != CS_Pulled && mHandleAngle < 0.0f) {
        mHandleAngle += 2.0f * HANDLE_PULL_RATE * PI_OVER_ONE_EIGHTY * dt;
    }
    // Catches overshoot at both ends, past the lowest angle while pulling and past 0 on the way
    // back.
    mHandleAngle = clampf(mHandleAngle, kLowestAngle, 0.0f);
    _placeHandle();
}

void FluidConverter::_updateCycle(float dt) {
    // The index does not change until the settling ends, so the stages below share this as their
    // fixed starting point.
    const float i = static_cast<float>(mFluidIndex);
    switch (mCycleState) {
        case CS_Pulled:
            mHandleAngle -= HANDLE_PULL_RATE * PI_OVER_ONE_EIGHTY * dt;
            if (mHandleAngle <= kPulledAngle) {
                mCycleState = CS_WindUp;
                SoundManager::getInstancePtr()->playSoundFromGroup(kWindUpSoundGroup, 1.0f, 1.0f);
            }
            break;
        case CS_WindUp: {
            mCycleTimer += dt;
            const float t = mCycleTimer / WIND_UP_TIME;
            // Draws the wheel back a little before the spin. Each stage starts from the position
            // and scale at which the one before it ends, so a change to one end value needs the
            // same change in its neighbour.
            mWheelPosition = slerp(i, i - 0.075f, t);
            mIconScale = Vector2(slerp(1.0f, 1.2f, t), slerp(1.0f, 0.83f, t));
            if (mCycleTimer >= WIND_UP_TIME) {
                // Subtracting keeps the time left over, so a step ending 0.01 s past the wind-up
                // starts the spin 0.01 s in.
                mCycleTimer -= WIND_UP_TIME;
                mCycleState = CS_Spin;
            }
            break;
        }
        case CS_Spin: {
            mCycleTimer += dt;
            const float t = mCycleTimer / SPIN_TIME;
            mWheelPosition = slerp(i - 0.075f, i + 1.1f, t);
            // The two halves meet at a scale of (0.29, 3.5), the icon's narrowest and tallest
            // point. Both 2t and 2t - 1 run from 0 to 1 within their half.
            if (t <= 0.5f) {
                mIconScale = Vector2(slerpin(1.2f, 0.29f, 2.0f * t), slerpin(0.83f, 3.5f, 2.0f * t));
            } else {
                mIconScale = Vector2(slerpout(0.29f, 1.25f, 2.0f * t - 1.0f), slerpout(3.5f, 0.8f, 2.0f * t - 1.0f));
            }
            if (mCycleTimer >= SPIN_TIME) {
                mCycleTimer -= SPIN_TIME;
                mCycleState = CS_Settle;
            }
            break;
        }
        case CS_Settle: {
            mCycleTimer += dt;
            const float t = mCycleTimer / SETTLE_TIME;
            mWheelPosition = slerp(i + 1.1f, i + 1.0f, t);
            mIconScale = Vector2(slerp(1.25f, 1.0f, t), slerp(0.8f, 1.0f, t));
            if (mCycleTimer >= SETTLE_TIME) {
                // No stage follows, so the leftover time is dropped and the next wind-up starts
                // from zero.
                mCycleTimer = 0.0f;
                mIconScale = Vector2(1.0f, 1.0f);
                mCycleState = CS_Idle;
                // Index and wheel change together, so the picture does not jump. At index 2 of
                // three entries the wheel has reached 3 and shows entry 0 unshifted; afterwards
                // both are 0 and show the same.
                mFluidIndex = _nextIndex();
                mWheelPosition = static_cast<float>(mFluidIndex);
            }
            break;
        }
        default:
            break;
    }
}

void FluidConverter::_placeHandle() {
    Sprite* handle = _sprite(mHandleSpriteIndex);
    if (!handle) {
        return;
    }
    // Turned from the stored rest position and not from the current one, so rounding errors do not
    // build up over many updates.
    handle->setLocalPosition(VectorTools::rotateVector(mHandleBasePosition, mHandleAngle));
    handle->setLocalAngle(mHandleAngle);
}

// Drawing

Sprite* FluidConverter::_sprite(int index) const {
    if (index < 0 || index >= static_cast<int>(mSprites.size())) {
        return nullptr;
    }
    return mSprites[static_cast<size_t>(index)].sprite;
}

int FluidConverter::iconIndexFor(int fluid, float dryness) {
    switch (fluid) {
        case FT_Steam:
            return 0;
        case FT_Rodur:
            return 1;
        case FT_Mud:
            // Any dryness other than exactly 0 selects the second mud icon.
            return dryness == 0.0f ? 2 : 3;
        case FT_Contaminated:
            return 4;
        default:
            return 5;
    }
}

SharedPtr<Texture> FluidConverter::_fluidTypeAndDrynessToTexturePtr(int fluid, float dryness) const {
    return mIcons[iconIndexFor(fluid, dryness)];
}

int FluidConverter::_shownEntry() const {
    const float f = mWheelPosition - static_cast<float>(mFluidIndex);
    // Past the halfway point the next entry is shown, although the index still names the old one.
    return f < 0.5f ? mFluidIndex : _nextIndex();
}

Rect FluidConverter::_iconWindow() const {
    const float f = mWheelPosition - static_cast<float>(mFluidIndex);
    // At 0.4 of a step the slide is 0.8, and at 0.6 it is -0.8. The old icon thus leaves on one
    // side and the next one enters from the other, reaching 0 at a full step.
    const float slide = f < 0.5f ? 2.0f * f : 2.0f * (f - 1.0f);
    const Vector2 half(0.5f, 0.5f);
    Rect window(kWindowInset, kWindowInset, kWindowSize, kWindowSize);
    // Dividing by the scale shrinks the window, which makes the icon look larger. At scale 2 the
    // corner moves from 0.046875 to about 0.273 and the size halves, so the window stays centred
    // on 0.5.
    window.upper_left = (window.upper_left - half) / mIconScale + half;
    window.size = window.size / mIconScale;
    window.upper_left.y -= slide * kWindowSize;
    return window;
}

void FluidConverter::draw(SpriteBatch* batch, bool, float lineWidth) {
    if (mConverterType != CT_Dynamic) {
        InteractiveObject::draw(batch, false, lineWidth);
        return;
    }
    if (Sprite* handle = _sprite(mHandleSpriteIndex)) {
        handle->draw(batch);
    }
    // drawMasked is not given the batch, so the queued handle is flushed first to keep it ahead of
    // the icon in drawing order. The batch is then started again for the outline, which follows
    // the icon.
    batch->flush();
    batch->start(SpriteBatch::OptimalLayered);
    Sprite* mask = _sprite(mMaskSpriteIndex);
    if (mask && !mFluidTypes.empty()) {
        const FluidEntry& shown = mFluidTypes[static_cast<size_t>(_shownEntry())];
        drawMasked(mask, _fluidTypeAndDrynessToTexturePtr(shown.first, shown.second), _iconWindow(), Color::White);
    }
    if (Sprite* outline = _sprite(mOutlineSpriteIndex)) {
        outline->draw(batch);
    }
}

}  // namespace Cascadoria
