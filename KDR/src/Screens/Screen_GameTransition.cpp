/*
 * Shows a plain layout for a moment and then releases characters, sounds and texture atlases.
 * Everything hangs on one counter: update raises it, the unloading runs at a fixed value of it,
 * and draw stops once it has passed that value. loadPropertyList resets the counter and decides
 * whether the unloading happens at all, so it belongs before the first update.
 */
#include "Screens/Screen_GameTransition.h"

#include "ScreenTypes.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/Textures/TextureManager.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"

#include <cstdio>

using namespace Vorlane;

namespace Cascadoria {

namespace {

// The layout shows on the counted updates before this one; on it the unloading runs.
const int kUnloadUpdate = 2;
const int kMainCharacter = 0;
const int kSecondCharacter = 1;

}  // namespace

Screen_GameTransition::Screen_GameTransition()
    : CDScreen(ST_GameTransition), MessageReceiver(MC_GAME), mUpdateCount(0), mUnloadCharacters(false) {}

Screen_GameTransition::~Screen_GameTransition() = default;

void Screen_GameTransition::loadPropertyList(const PropertyList& properties) {
    Logger::printf("KDR", Logger::DEBUG, "[Rodur_Screen_GameTransition] loadPropertyList.\n");
    mUpdateCount = 0;
    mUnloadCharacters = false;
    const Property* unload = properties.getValueForKey("UnloadCharacters");
    // Only the value 1 turns the unloading on; a missing key or another number leaves it off.
    if (unload && unload->asInt() == 1) {
        mUnloadCharacters = true;
    }
}

void Screen_GameTransition::enter() {
    _broadcastScreenEnter("Screen_GameTransition");
    Logger::printf("KDR", Logger::DEBUG, "[Rodur_Screen_GameTransition] enter\n");
    _buildUI();
}

void Screen_GameTransition::_buildUI() {
    WidgetHelper::loadWidgetsXML("/Data/SN_GameTransition.xml", mWidgetManager.get(),
                                 makeMemberCallback(this, &Screen_GameTransition::_finishedLoadingWidgets));
}

void Screen_GameTransition::_finishedLoadingWidgets(void* parameters) {
    if (_layoutBuilt(parameters)) {
        Logger::printf("KDR", Logger::DEBUG, "[Rodur_Screen_GameTransition] finishedLoadingWidgets\n");
    }
}

void Screen_GameTransition::update(float elapsed, bool) {
    // Frames of the push's fade are not counted.
    if (ScreenManager::isTransitioning()) {
        return;
    }
    // Comes before the counter check, so the widgets go on updating even after they are no longer
    // drawn.
    mWidgetManager->update(elapsed);
    if (mUpdateCount > kUnloadUpdate) {
        return;
    }
    // The counter goes 0, 1, 2: the first two counted updates just raise it, the third finds 2 and
    // unloads. The message goes out after the unloading, so whoever receives it can count on the
    // release calls having been made.
    if (mUpdateCount == kUnloadUpdate && mUnloadCharacters) {
        _unloadSharedResources();
        _broadcastGameMessage(UnloadedMessage);
    }
    // Ends at 3, which both stops draw and keeps the unloading from running twice.
    ++mUpdateCount;
}

void Screen_GameTransition::_unloadSharedResources() {
    CharacterManager* characters = CharacterManager::getInstancePtr();
    Logger::printf("KDR", Logger::DEBUG, "[Rodur_Screen_GameTransition] unloading tobble.\n");
    characters->removeSkeletonActorWithID(kMainCharacter);
    Logger::printf("KDR", Logger::DEBUG, "[Rodur_Screen_GameTransition] unloading bartle.\n");
    characters->removeSkeletonActorWithID(kSecondCharacter);
    SoundManager::teardown();
    TextureManager* textures = TextureManager::getManager();
    textures->unloadTextureAtlas("/Textures/objects.imagelist");
    textures->unloadTextureAtlas("/Textures/particles.imagelist");
}

void Screen_GameTransition::draw(int pass) {
    if (mUpdateCount > kUnloadUpdate) {
        return;
    }
    _drawAllWidgets(pass);
}

}  // namespace Cascadoria
