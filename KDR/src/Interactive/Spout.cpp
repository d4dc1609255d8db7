#include "Interactive/Spout.h"

#include "GameConstants.h"

#include "Text/StringHelper.h"

using namespace Vorlane;

namespace Cascadoria {

namespace {

Spout::SpoutType spoutTypeFromText(const std::string& text) {
    const std::string lower = StringHelper::toLower(text);
    if (lower == "openspout") {
        return Spout::ST_OpenSpout;
    }
    if (lower == "touchspout") {
        return Spout::ST_TouchSpout;
    }
    if (lower == "drain") {
        return Spout::ST_Drain;
    }
    return Spout::ST_PassThrough;
}

}  // namespace

Spout::Spout(const Vector2& position, float angle, const Vector2& scale, Fluids* fluids, SpoutType type)
    : InteractiveObject(position, angle, scale, true, false),
      mFluids(fluids),
      mSpoutType(type),
      mQueue(),
      mInfinite(false),
      mCutHole(true),
      mGoal(false),
      mGoalPreset(),
      mConnectedSpouts(),
      mGameStateCallback(),
      mFluidConverter(nullptr) {
    mInteractiveType = IT_Spout;
}

void Spout::setProperties(const PropertyList& properties) {
    InteractiveObject::setProperties(properties);
    if (const Property* type = properties.getValueForKey("SpoutType")) {
        setSpoutType(spoutTypeFromText(type->asString()));
    }
    if (const Property* noCutHole = properties.getValueForKey("NoCutHole")) {
        mCutHole = noCutHole->asInt() == 0;
    }
    if (const Property* fluid = properties.getValueForKey("FluidType")) {
        const int fluidType = CascadoriaConstants::stringToFluidType(fluid->asString());
        const Property* number = properties.getValueForKey("NumberParticles");
        const int count = number ? number->asInt() : -1;
        if (count == -1) {
            setInfiniteParticles(fluidType, true);
        } else {
            mQueue.insert(mQueue.end(), static_cast<size_t>(count > 0 ? count : 0), fluidType);
        }
    }
    if (const Property* goal = properties.getValueForKey("Goal")) {
        if (goal->asInt() != 0) {
            mGoal = true;
        }
        if (const Property* preset = properties.getValueForKey("GoalPreset")) {
            mGoalPreset = preset->asString();
        }
    }
}

void Spout::setSpoutType(SpoutType type) {
    mSpoutType = type;
    mActive = type != ST_TouchSpout;
    mInteractive = type == ST_TouchSpout;
}

void Spout::addConnectedSpout(Spout* output, float probability, YSwitchPort port) {
    mConnectedSpouts.push_back(SpoutConnection{output, probability, port});
    if (output && output->getSpoutType() == ST_TouchSpout) {
        output->setInfiniteParticles(CascadoriaConstants::FT_Rodur, false);
    }
}

void Spout::setInfiniteParticles(int fluidType, bool infinite) {
    mInfinite = infinite;
    mQueue.clear();
    if (infinite) {
        mQueue.push_back(fluidType);
    }
}

int Spout::getTouchSpoutFluidType() const {
    return mSpoutType == ST_TouchSpout ? nextFluidInQueue() : -1;
}

int Spout::getInfiniteSpoutFluidType() const {
    return mSpoutType == ST_OpenSpout && mInfinite ? nextFluidInQueue() : -1;
}

}  // namespace Cascadoria
