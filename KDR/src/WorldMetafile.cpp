/*
 * Reads a level's XML metafile, creates the objects it describes and wires them together before
 * handing over to loadLevelPart2. Loading runs in two passes: readElements makes objects and notes
 * their connections by name, and finish resolves those names, so an object may refer to one that
 * comes later in the file. Finishing also adds the character, his spout and food, sets fluid in
 * motion inside regions and starts the goals. The goal preset found while connecting spouts steers
 * several later steps, so their order matters. Results go into the World, while the name tables
 * last only as long as the reader.
 */
#include "World.h"

#include "Fluids.h"
#include "GameSettings.h"
#include "GameState.h"
#include "Interactive/AlgaeHider.h"
#include "Interactive/Bomb.h"
#include "Interactive/Collectible.h"
#include "Interactive/DirtyWall.h"
#include "Interactive/Fan.h"
#include "Interactive/Floater.h"
#include "Interactive/FluidConverter.h"
#include "Interactive/IcyHot.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/MysteryCave.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Spout.h"
#include "Interactive/StarSeed.h"
#include "Interactive/Switch.h"
#include "Interactive/YSwitch.h"
#include "PlayerDatabase.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "IO/XML.h"
#include "Math/MathHelpers.h"
#include "SceneGraph/PCSNode.h"
#include "Text/StringHelper.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"

#include <libxml/tree.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// Metafile connections may use this name although no such object is listed; _connectSpouts then
// creates the spout on demand.
const char* const kCharacterSpoutName = "TOBBLE_SPOUT";
const char* const kTobbleSpoutFile = "/Objects/tobble_shower_head.hs";
const char* const kBartleSpoutFile = "/Objects/shower_head_bartle.hs";
const char* const kVacuumTubeFile = "/Objects/fan_vacuum_tube.hs";
// Marks a level without a room. Steps that place the character, or his spout, compare against this
// exact value first.
const Vector2 kNoRoom(-1.0f, -1.0f);

// The type is tested first so that the text nodes libxml makes from white space between elements
// are passed over.
bool isElement(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

int lineOf(const xmlNode* node) { return static_cast<int>(xmlGetLineNo(node)); }

std::string propertyText(const PropertyList& properties, const std::string& key, const std::string& fallback) {
    const Property* property = properties.getValueForKey(key);
    return property ? property->asString() : fallback;
}

int propertyInt(const PropertyList& properties, const std::string& key, int fallback) {
    const Property* property = properties.getValueForKey(key);
    return property ? property->asInt() : fallback;
}

float propertyFloat(const PropertyList& properties, const std::string& key, float fallback) {
    const Property* property = properties.getValueForKey(key);
    return property ? property->asFloat() : fallback;
}

// Object files are named below the content folder; a name that climbs out of it is refused.
bool isSafeObjectFile(const std::string& file) { return file.find("..") == std::string::npos; }

// A Y switch counts as a spout here, and callers rely on that when they cast to Spout after this
// test. Null is accepted and gives false, so the result of _named can be passed in directly.
bool isSpout(const InteractiveObject* object) {
    return object && (object->getInteractiveType() == InteractiveObject::IT_Spout ||
                      object->getInteractiveType() == InteractiveObject::IT_YSwitch);
}

bool isOfType(const InteractiveObject* object, int type) { return object && object->getInteractiveType() == type; }

}  // namespace

// The working tables of one metafile and the steps that read its elements and then
// connect what they made. The tables go with the reader when the file is done.
class World::MetafileReader {
public:
    explicit MetafileReader(World& world) : mWorld(world), mCharacterSpoutCreated(false) {}

    void readElements(xmlNode* root);
    void finish();

private:
    // Source object name to target object name. A multimap lets one source have several targets.
    typedef std::multimap<std::string, std::string> NameTable;

    void _readObject(xmlNode* element);
    void _readRoom(xmlNode* element);
    void _readRegion(xmlNode* element);
    void _readLevelProperties(xmlNode* element);
    // A GridLocation or AbsoluteLocation child; false when it gives no position.
    bool _readLocation(xmlNode* element, Vector2& position) const;
    std::string _objectName(xmlNode* element) const;
    std::string _duckFile(std::string file) const;
    // Null when the element is a teleport stop of an existing duck.
    StarSeed* _createDuck(const PropertyList& properties, const Vector2& position, float angle);
    // Null for a skipped collectible.
    InteractiveObject* _createObject(const std::string& kind, const Vector2& position, float angle);
    void _recordConnections(const std::string& name, const InteractiveObject* object,
                            const PropertyList& properties);
    // The run filter: whether an object takes part in this run of the level.
    bool _staysInLevel(InteractiveObject* object) const;
    void _dropObject(const std::string& name, InteractiveObject* object);

    void _connectSpouts();
    Spout* _createCharacterSpout(bool bartle);
    void _markTouchSpoutFluids();
    void _createBartleFood();
    void _placeCharacter();
    std::string _foodName() const;
    void _connectSwitches();
    void _connectConverters();
    void _connectBalloonsAndFans();
    void _applyRegionVelocities();
    void _connectFanPumps();
    void _initGoals();

    InteractiveObject* _named(const std::string& name) const;
    Vector2 _scale() const { return mWorld.mGrid->getCellSize(); }

    World& mWorld;
    // Holds the objects that passed the run filter, plus the spout and food made while finishing.
    // If a name occurs twice, the later object replaces the earlier one here, though both stay in
    // the world's list.
    std::map<std::string, InteractiveObject*> mObjectsByName;
    std::multimap<std::string, WorldSpoutConnection> mSpoutConnections;
    NameTable mSwitchTargets;
    NameTable mConverters;
    NameTable mBalloonSpouts;
    NameTable mFanDrains;
    // Set when a connection has already produced the character's spout, so that finish does not
    // add a second one.
    bool mCharacterSpoutCreated;
};

void World::loadLevelMetaFile() {
    FileManager::getInstancePtr()->readFile(mMetaFileName, makeMemberCallback(this, &World::loadLevelMetaFileCallback),
                                            PropertyList(), FileManager::PP_EXACT);
}

void World::loadLevelMetaFileCallback(void* data) {
    auto* result = static_cast<FileManager::ReadFileCallbackParameters*>(data);
    // Ownership of the buffer moves here, and the pointer in the result is cleared so that it is
    // not freed twice.
    std::unique_ptr<char[]> bytes(result->buffer);
    result->buffer = nullptr;
    xmlDoc* doc = nullptr;
    xmlNode* root = XML::loadReadFile(result->path, bytes.get(), bytes ? result->length : 0, "Objects", doc);
    bytes.reset();
    // A missing or broken file does not stop the load. The failure is noted in mLevelFilesIntact,
    // and the finishing steps still run so that goals and character are set up.
    if (!root) {
        Logger::printf("KDR", Logger::ERROR, "level metafile %s is missing or broken; the level has no objects from it\n",
                       mMetaFileName.c_str());
        mLevelFilesIntact = false;
    }

    // The reading itself counts as one pending load until the reader is done.
    mPendingLoads = 1;
    {
        MetafileReader reader(*this);
        if (root) {
            reader.readElements(root);
        }
        reader.finish();
    }
    // The nodes the reader walked belong to this document, so it is released only after the reader
    // has finished.
    XML::cleanupDoc(doc);
    --mPendingLoads;
    // Parents are resolved only now because finish may still change them: _connectFanPumps clears
    // the parent name of the tubes it hands to a fan.
    _setupObjectParents();
    loadLevelPart2();
}

// Keeps an existing character spout in step with the room. The character is not moved here;
// poseCharacter uses the new position the next time it runs.
void World::setRoomPosition(Vector2 position) {
    mRoomPosition = position;
    for (InteractiveObject* object : mObjects) {
        if (object->getName() == kCharacterSpoutName) {
            object->setLocalPosition(position + TOBBLE_SPOUT_OFFSET);
        }
    }
}

// Elements

void World::MetafileReader::readElements(xmlNode* root) {
    // Elements are handled in file order and unknown ones are skipped. Order matters for
    // teleporting ducks: the first with a given id becomes the duck and the later ones become its
    // stops.
    for (xmlNode* child = root->children; child; child = child->next) {
        if (isElement(child, "Object")) {
            _readObject(child);
        } else if (isElement(child, "Room")) {
            _readRoom(child);
        } else if (isElement(child, "Region")) {
            _readRegion(child);
        } else if (isElement(child, "Properties")) {
            _readLevelProperties(child);
        }
    }
}

// An unnamed object is called by the number of objects kept so far, so with 7 in the list it
// becomes "7". The length limit is that of scene graph nodes. A cut name no longer matches
// connections that spell it in full.
std::string World::MetafileReader::_objectName(xmlNode* element) const {
    std::string name =
        XML::attrExists(element, "name") ? XML::parseString(element, "name") : std::to_string(mWorld.mObjects.size());
    if (name.size() > PCSNode::MAX_NAME_LENGTH) {
        Logger::printf("KDR", Logger::ERROR, "object name %s on line %d is longer than %zu characters; cut\n",
                       name.c_str(), lineOf(element), PCSNode::MAX_NAME_LENGTH);
        name.resize(PCSNode::MAX_NAME_LENGTH);
    }
    return name;
}

// Position is written only on success, so after a failed read the caller keeps what it had.
bool World::MetafileReader::_readLocation(xmlNode* element, Vector2& position) const {
    if (!XML::attrExists(element, "value")) {
        Logger::printf("KDR", Logger::ERROR, "%s on line %d of %s has no value; ignored\n",
                       reinterpret_cast<const char*>(element->name), lineOf(element), mWorld.mMetaFileName.c_str());
        return false;
    }
    const std::string value = XML::parseString(element, "value");
    if (isElement(element, "GridLocation")) {
        GridCell cell(0, 0);
        // A grid location is column then row, parted by a comma: "12,5" is column 12, row 5. The
        // %i format also takes other bases, so "010" reads as 8. Parts that cannot be read stay 0.
        std::sscanf(value.c_str(), "%i,%i", &cell.xDiv, &cell.yDiv);
        position = mWorld.mGrid->getCellPos(cell);
        return true;
    }
    Vector2 point(0.0f, 0.0f);
    // Absolute locations are parted by white space instead of a comma, as in "0.5 -1.25".
    std::sscanf(value.c_str(), "%f %f", &point.x, &point.y);
    position = point;
    return true;
}

// The rules run in sequence, each seeing the result of the one before. With Tobble and Halloween
// ducks required, star_poison.hs becomes star.hs and then star_halloween.hs. With Bartle ducks and
// Halloween, star.hs turns into star_poison.hs and the Halloween rule no longer matches. Other
// files pass through unchanged.
std::string World::MetafileReader::_duckFile(std::string file) const {
    if (mWorld.mRequireBartleDucks && file == "/Objects/star.hs") {
        file = "/Objects/star_poison.hs";
    }
    if (mWorld.mRequireTobbleDucks && file == "/Objects/star_poison.hs") {
        file = "/Objects/star.hs";
    }
    if (mWorld.mRequireHalloweenDucks && file == "/Objects/star.hs") {
        file = "/Objects/star_halloween.hs";
    }
    return file;
}

// Children are all read before anything is created, so location and properties may come in either
// order. With several locations the last readable one wins; with none the object sits at the
// origin.
void World::MetafileReader::_readObject(xmlNode* element) {
    const std::string name = _objectName(element);
    Vector2 position(0.0f, 0.0f);
    PropertyList properties;
    for (xmlNode* child = element->children; child; child = child->next) {
        if (isElement(child, "GridLocation") || isElement(child, "AbsoluteLocation")) {
            _readLocation(child, position);
        } else if (isElement(child, "Properties")) {
            XML::parsePropertyList(child, properties);
        }
    }
    const std::string kind = StringHelper::toLower(propertyText(properties, "Type", ""));
    const std::string file = _duckFile(propertyText(properties, "Filename", ""));
    if (!isSafeObjectFile(file)) {
        Logger::printf("KDR", Logger::ERROR, "object %s on line %d names the file %s outside the objects; skipped\n",
                       name.c_str(), lineOf(element), file.c_str());
        return;
    }
    // Metafile angles are in degrees, objects take radians: 90 becomes about 1.5708.
    const float angle = propertyFloat(properties, "Angle", 0.0f) * 0.017453292f;

    InteractiveObject* object =
        kind == "star" ? _createDuck(properties, position, angle) : _createObject(kind, position, angle);
    if (!object) {
        return;
    }
    // Connections are noted before the run filter decides, so _dropObject has to take them out
    // again. Only an object that passes the filter reaches the lists below.
    _recordConnections(name, object, properties);
    mWorld._startObjectLoad(object, name, file, properties);
    if (!_staysInLevel(object)) {
        _dropObject(name, object);
        return;
    }
    mWorld.mObjects.push_back(object);
    mObjectsByName[name] = object;
}

// Several teleport stars with the same TeleportID describe one duck. The first creates it; each
// later one adds its position and timing as a stop and gives null, so no second object appears.
StarSeed* World::MetafileReader::_createDuck(const PropertyList& properties, const Vector2& position, float angle) {
    const StarSeed::StarType starType = StarSeed::strToStarType(propertyText(properties, "StarType", ""));
    const bool platinum = !mWorld.mEditorMode && StarSeed::isTypePlatinum(starType);
    // In the editor the merging is skipped, and every stop remains a duck of its own.
    if (!mWorld.mEditorMode && starType == StarSeed::ST_Teleport) {
        // Stops without a TeleportID all get 0 and therefore share one duck.
        const int teleportId = propertyInt(properties, "TeleportID", 0);
        for (InteractiveObject* object : mWorld.mObjects) {
            if (object->getInteractiveType() != InteractiveObject::IT_StarSeed) {
                continue;
            }
            StarSeed* duck = static_cast<StarSeed*>(object);
            if (duck->getStarType() == StarSeed::ST_Teleport && duck->getTeleportID() == teleportId) {
                const Property* ease = properties.getValueForKey("TeleportMoveEase");
                duck->addTeleport(position, propertyFloat(properties, "TeleportWaitTime", 4.0f),
                                  propertyFloat(properties, "TeleportMoveTime", 0.0f),
                                  ease ? InteractiveObject::strToMoveEase(ease->asString()) : InteractiveObject::ME_Out,
                                  propertyInt(properties, "Burst", 1) != 0,
                                  propertyInt(properties, "CutsRock", 0) != 0);
                return nullptr;
            }
            // If the search meets a baby duck before a matching teleport duck, this star's
            // position is kept for the babies and no duck is made. The outcome therefore depends
            // on the order of objects in the file.
            if (duck->getStarType() == StarSeed::ST_Baby) {
                mWorld.mMysteryDuckPosForBabies = position;
                return nullptr;
            }
        }
    }
    StarSeed* duck = new StarSeed(position, angle, _scale());
    duck->setStateChangeCallback(makeMemberCallback(&mWorld, &World::_starSeedStateChangeCallback));
    if (mWorld.mGameState) {
        duck->setGameStateCallback(makeMemberCallback(mWorld.mGameState.get(), &GameState::_starChangeCallback));
    }
    // The duck enters these lists before the run filter has seen it, which is why _dropObject
    // tells the world to forget an object before deleting it.
    mWorld.mDucks.push_back(duck);
    if (platinum) {
        mWorld.mPlatinumDucks.push_back(duck);
    }
    return duck;
}

// Kind must already be in lower case. Each branch attaches the world's callbacks for its type;
// objects that have none are returned directly.
InteractiveObject* World::MetafileReader::_createObject(const std::string& kind, const Vector2& position,
                                                        float angle) {
    const Vector2 scale = _scale();
    Fluids* fluids = mWorld.mFluids.get();
    if (kind == "spout") {
        Spout* spout = new Spout(position, angle, scale, fluids, Spout::ST_OpenSpout);
        spout->setStateChangeCallback(makeMemberCallback(&mWorld, &World::_spoutStateChangeCallback));
        return spout;
    }
    if (kind == "bomb") {
        Bomb* bomb = new Bomb(position, angle, scale);
        bomb->setStateChangeCallback(makeMemberCallback(&mWorld, &World::_bombStateChangeCallback));
        return bomb;
    }
    if (kind == "switch") {
        Switch* lever = new Switch(position, angle, scale);
        lever->setStateChangeCallback(makeMemberCallback(&mWorld, &World::_switchStateChangeCallback));
        return lever;
    }
    if (kind == "collectible") {
        if (mWorld.mSkipCollectibles) {
            return nullptr;
        }
        Collectible* collectible = new Collectible(position, angle, scale);
        collectible->setCollectedCallback(makeMemberCallback(&mWorld, &World::_collectibleCollected));
        return collectible;
    }
    if (kind == "fluidconverter") {
        return new FluidConverter(position, angle, scale);
    }
    if (kind == "icyhot") {
        IcyHot* icyHot = new IcyHot(position, angle, scale, fluids);
        icyHot->setStateChangeCallback(makeMemberCallback(&mWorld, &World::_icyHotStateChangeCallback));
        return icyHot;
    }
    if (kind == "dirtywall") {
        DirtyWall* wall = new DirtyWall(position, angle, scale, fluids);
        wall->setStateChangeCallback(makeMemberCallback(&mWorld, &World::_dirtyWallStateChangeCallback));
        return wall;
    }
    if (kind == "floater") {
        return new Floater(position, angle, scale);
    }
    if (kind == "waterballoon") {
        RodurBalloon* balloon = new RodurBalloon(position, angle, scale);
        balloon->setCallback(makeMemberCallback(&mWorld, &World::_rodurBalloonCallback));
        return balloon;
    }
    if (kind == "algaehider") {
        AlgaeHider* food = new AlgaeHider(position, angle, scale);
        food->setStateChangeCallback(makeMemberCallback(&mWorld, &World::_algaeHiderCallback));
        return food;
    }
    if (kind == "fan") {
        Fan* fan = new Fan(position, angle, scale);
        fan->setStateChangeCallback(makeMemberCallback(&mWorld, &World::_fanCallback));
        fan->setParticleCallback(makeMemberCallback(&mWorld, &World::_fanParticleCallback));
        return fan;
    }
    if (kind == "yswitch") {
        YSwitch* junction = new YSwitch(position, angle, scale);
        junction->setStateChangeCallback(makeMemberCallback(&mWorld, &World::_ySwitchStateChangeCallback));
        junction->setSwitchedCallback(makeMemberCallback(&mWorld, &World::_ySwitchSwitchedCallback));
        return junction;
    }
    if (kind == "mysterycave") {
        MysteryCave* cave = new MysteryCave(position, angle, scale);
        cave->setStateChangeCallback(makeMemberCallback(&mWorld, &World::_mysteryCaveStateChangeCallback));
        return cave;
    }
    // An unknown or missing type is not an error: it gives a plain object that still takes part in
    // the level.
    return new InteractiveObject(position, angle, scale, true, false);
}

// Numbered keys must start at 0 and have no gaps, because counting stops at the first one missing.
// With ConnectedSpout0, ConnectedSpout1 and ConnectedSpout3, the last is never read. Targets are
// kept as names, since they may not exist yet.
void World::MetafileReader::_recordConnections(const std::string& name, const InteractiveObject* object,
                                               const PropertyList& properties) {
    for (int n = 0;; ++n) {
        const std::string index = std::to_string(n);
        const Property* target = properties.getValueForKey("ConnectedSpout" + index);
        if (!target) {
            break;
        }
        // Each numbered spout has its own optional probability and port under the same number;
        // without a probability it gets 1.
        const float probability = propertyFloat(properties, "ConnectedSpoutProbability" + index, 1.0f);
        const YSwitchPort port = YSwitch::strToYSwitchPort(propertyText(properties, "ConnectedYSwitchPort" + index, ""));
        mSpoutConnections.insert(std::make_pair(name, WorldSpoutConnection(target->asString(), probability, port)));
    }
    for (int n = 0;; ++n) {
        const Property* target = properties.getValueForKey("ConnectedObject" + std::to_string(n));
        if (!target) {
            break;
        }
        mSwitchTargets.insert(std::make_pair(name, target->asString()));
    }
    if (const Property* converter = properties.getValueForKey("ConnectedConverter")) {
        mConverters.insert(std::make_pair(name, converter->asString()));
    }
    // The key without a number is separate from ConnectedSpout0 and has a meaning only for
    // balloons and fans, which use different tables.
    if (const Property* spout = properties.getValueForKey("ConnectedSpout")) {
        if (isOfType(object, InteractiveObject::IT_RodurBalloon)) {
            mBalloonSpouts.insert(std::make_pair(name, spout->asString()));
        } else if (isOfType(object, InteractiveObject::IT_Fan)) {
            mFanDrains.insert(std::make_pair(name, spout->asString()));
        }
    }
}

bool World::MetafileReader::_staysInLevel(InteractiveObject* object) const { return mWorld._shouldCutHoleFor(object); }

// Removes the connections that start at this name. Those of other objects that lead to it may
// stay, because _named later gives null for it and they are passed over.
void World::MetafileReader::_dropObject(const std::string& name, InteractiveObject* object) {
    mSpoutConnections.erase(name);
    mSwitchTargets.erase(name);
    mConverters.erase(name);
    mBalloonSpouts.erase(name);
    mFanDrains.erase(name);
    mWorld._forgetObject(object);
    delete object;
}

void World::MetafileReader::_readRoom(xmlNode* element) {
    for (xmlNode* child = element->children; child; child = child->next) {
        if (!isElement(child, "GridLocation") && !isElement(child, "AbsoluteLocation")) {
            continue;
        }
        Vector2 position(0.0f, 0.0f);
        // The first position found wins. A room position set before the file was read also stands,
        // and then the location is not even parsed.
        if (mWorld.mRoomPosition == kNoRoom && _readLocation(child, position)) {
            mWorld.mRoomPosition = position;
        }
    }
}

// Regions are only collected here, and both corners are needed. Their effect on the fluid comes
// later, in _applyRegionVelocities.
void World::MetafileReader::_readRegion(xmlNode* element) {
    if (!XML::attrExists(element, "tlCell") || !XML::attrExists(element, "brCell")) {
        Logger::printf("KDR", Logger::ERROR, "Region on line %d of %s lacks tlCell or brCell; ignored\n",
                       lineOf(element), mWorld.mMetaFileName.c_str());
        return;
    }
    RegionInfo region;
    std::sscanf(XML::parseString(element, "tlCell").c_str(), "%i,%i", &region.topLeft.xDiv, &region.topLeft.yDiv);
    std::sscanf(XML::parseString(element, "brCell").c_str(), "%i,%i", &region.bottomRight.xDiv,
                &region.bottomRight.yDiv);
    for (xmlNode* child = element->children; child; child = child->next) {
        if (isElement(child, "Properties")) {
            XML::parsePropertyList(child, region.properties);
        }
    }
    mWorld.mRegions.push_back(region);
}

// A flag whose key is absent keeps its present value, and only the number 1 switches it on.
void World::MetafileReader::_readLevelProperties(xmlNode* element) {
    PropertyList& properties = mWorld.mWorldProperties;
    XML::parsePropertyList(element, properties);
    if (properties.keyExists("BonusLevel")) {
        mWorld.mBonusLevel = properties["BonusLevel"].asInt() == 1;
    }
    if (properties.keyExists("MysteryLevel")) {
        mWorld.mMysteryLevel = properties["MysteryLevel"].asInt() == 1;
        // A mystery level is a bonus level too.
        mWorld.mBonusLevel = mWorld.mMysteryLevel;
    }
}

// Finishing steps

void World::MetafileReader::finish() {
    // A bonus level has no character. Clearing the room position also keeps the steps below from
    // making his spout, and this must wait until the whole file is read, as the level's properties
    // may come after its room.
    if (mWorld.mBonusLevel) {
        mWorld.mTobble = nullptr;
        mWorld.mRoomPosition = kNoRoom;
    }
    // Runs first because it finds the goal preset and the spouts that feed the goals, and may
    // create the character's spout. The food, the character and the goals all depend on those
    // results.
    _connectSpouts();
    _markTouchSpoutFluids();
    // Covers a room whose spout no connection mentioned, so nothing has yet said which character
    // it is for.
    if (mWorld.mRoomPosition != kNoRoom && !mCharacterSpoutCreated) {
        _createCharacterSpout(false);
    }
    if (mWorld.mGoalPreset == "Bartle") {
        _createBartleFood();
    }
    _placeCharacter();
    _connectSwitches();
    _connectConverters();
    _connectBalloonsAndFans();
    _applyRegionVelocities();
    _connectFanPumps();
    _initGoals();
}

// Null covers names that are misspelled as well as objects dropped by the run filter; callers must
// test for it, and skip the connection.
InteractiveObject* World::MetafileReader::_named(const std::string& name) const {
    const auto found = mObjectsByName.find(name);
    return found == mObjectsByName.end() ? nullptr : found->second;
}

void World::MetafileReader::_connectSpouts() {
    for (const auto& entry : mSpoutConnections) {
        const std::string& source = entry.first;
        const WorldSpoutConnection& connection = entry.second;
        if (mWorld.mRoomPosition != kNoRoom && (source == kCharacterSpoutName || connection.name == kCharacterSpoutName)) {
            // The spout at the other end tells whose spout is needed: if its preset is "Bartle",
            // Bartle's file and offset are used, otherwise Tobble's.
            const InteractiveObject* other = _named(source == kCharacterSpoutName ? connection.name : source);
            const bool bartle = isSpout(other) && static_cast<const Spout*>(other)->getGameStatePreset() == "Bartle";
            _createCharacterSpout(bartle);
        }
        // Looked up after the step above, so that a character spout just created is found under
        // its name.
        InteractiveObject* from = _named(source);
        InteractiveObject* to = _named(connection.name);
        if (!isSpout(from) || !isSpout(to)) {
            continue;
        }
        Spout* sourceSpout = static_cast<Spout*>(from);
        Spout* targetSpout = static_cast<Spout*>(to);
        sourceSpout->addConnectedSpout(targetSpout, connection.probability, static_cast<YSwitchPort>(connection.port));

        // The world records the spout that feeds a goal, not the goal itself. If pipe A leads to
        // goal B, A is stored and the preset comes from B. The link may also be written from the
        // goal's side. When several goals are connected, the preset of the last one handled
        // remains.
        Spout* feeder = nullptr;
        if (targetSpout->isGoal()) {
            feeder = sourceSpout;
            mWorld.mGoalPreset = targetSpout->getGameStatePreset();
        } else if (sourceSpout->isGoal()) {
            feeder = targetSpout;
            mWorld.mGoalPreset = sourceSpout->getGameStatePreset();
        }
        if (feeder) {
            mWorld.mSpouts.push_back(feeder);
            if (mWorld.mGameState) {
                feeder->setGameStateCallback(
                    makeMemberCallback(mWorld.mGameState.get(), &GameState::_addParticleCallback));
            }
        }
    }
}

// Needs a valid room position. The spout is registered by name like an object from the file, so
// connections can find it, but it does not go through the run filter.
Spout* World::MetafileReader::_createCharacterSpout(bool bartle) {
    const Vector2 position = mWorld.mRoomPosition + (bartle ? BARTLE_SPOUT_OFFSET : TOBBLE_SPOUT_OFFSET);
    Spout* spout = new Spout(position, 0.0f, _scale(), mWorld.mFluids.get(), Spout::ST_OpenSpout);
    spout->setStateChangeCallback(makeMemberCallback(&mWorld, &World::_spoutStateChangeCallback));
    mWorld._startObjectLoad(spout, kCharacterSpoutName, bartle ? kBartleSpoutFile : kTobbleSpoutFile, PropertyList());
    mWorld.mObjects.push_back(spout);
    mObjectsByName[kCharacterSpoutName] = spout;
    mCharacterSpoutCreated = true;
    return spout;
}

void World::MetafileReader::_markTouchSpoutFluids() {
    for (InteractiveObject* object : mWorld.mObjects) {
        // The exact type is tested instead of isSpout, so Y switches are left out here.
        if (object->getInteractiveType() != InteractiveObject::IT_Spout) {
            continue;
        }
        const Spout* spout = static_cast<const Spout*>(object);
        const int fluid = spout->getTouchSpoutFluidType();
        // The fluid type indexes an array, so values outside its range are ruled out before the
        // write.
        if (fluid >= 0 && fluid < FT_Size && spout->isInfinite()) {
            mWorld.mTouchSpoutFluidTypes[fluid] = true;
        }
    }
}

// The first level of the first pack has its own food and the character's first-level scene.
static bool isFirstLevelOfFirstPack() {
    return GameSettings::currentLevelPackIndex == 0 && GameSettings::currentLevelIndex == 0;
}

// Picks one row at random among the foods with the Unlocked field set to 1, or the fixed food on
// the first level. The result is empty when no row matches.
std::string World::MetafileReader::_foodName() const {
    const bool firstLevel = isFirstLevelOfFirstPack();
    const std::string condition =
        std::string(firstLevel ? FoodInfoFieldNames[FI_Basename] : FoodInfoFieldNames[FI_Unlocked]) + " = ?";
    const DatabaseValues values{firstLevel ? Property("food_drumstick") : Property(1)};
    const std::string column = FoodInfoFieldNames[FI_ObjectName];
    // Counting and reading use the same column, condition and values, so the draw fits the rows
    // read below.
    const int rows = DatabaseManager::numResults(column, PlayerDatabase::FoodInfoTable, condition, values);
    const int draw = rows > 0 ? randomRange(0, rows - 1) : 0;
    DatabaseIterator food(column, PlayerDatabase::FoodInfoTable, condition, values);
    // Skips the rows before the chosen one. With 3 rows and a draw of 2, two are passed here and
    // the next call below lands on the third; a draw of 0 takes the first.
    for (int step = 0; step < draw && food.next(); ++step) {
    }
    return food.next() ? food.getStringAtIndex(0) : std::string();
}

void World::MetafileReader::_createBartleFood() {
    const std::string name = _foodName();
    // Foods are the player's finds: until the first is found (outside the first level, which
    // has its own) the character has nothing to eat, and his level has no food.
    if (name.empty()) {
        Logger::printf("KDR", Logger::INFO, "no food found yet for the second character; the level has none\n");
        return;
    }
    // The name becomes part of a file path below, so it gets the same check as file names from the
    // metafile.
    if (!isSafeObjectFile(name)) {
        Logger::printf("KDR", Logger::ERROR, "no usable food for the second character (\"%s\"); the level has none\n",
                       name.c_str());
        return;
    }
    AlgaeHider* food = new AlgaeHider(mWorld.mRoomPosition + BARTLE_FOOD_OFFSET, 0.0f, _scale());
    food->setStateChangeCallback(makeMemberCallback(&mWorld, &World::_algaeHiderCallback));
    mWorld._startObjectLoad(food, "BARTLE_FOOD", "/Objects/" + name + ".hs", PropertyList());
    mWorld.mObjects.push_back(food);
    mObjectsByName["BARTLE_FOOD"] = food;
    // A second pointer to an object that is already in the list, not a separate one; it must not
    // be deleted through both.
    mWorld.mBartleAlgaeHider = food;
}

// The character actors outlive the level in the character manager, so that the next level
// finds them loaded; the world only borrows one.
void World::MetafileReader::_placeCharacter() {
    if (mWorld.mRoomPosition == kNoRoom || mWorld.mBonusLevel) {
        return;
    }
    const bool bartle = mWorld.mGoalPreset == "Bartle";
    // The ids are 0 for Tobble and 1 for Bartle, so 1 - id names the other character, whom the
    // editor removes when the level changes hands.
    const int id = bartle ? 1 : 0;
    CharacterManager* characters = CharacterManager::getInstancePtr();
    if (mWorld.mEditorMode) {
        characters->removeSkeletonActorWithID(1 - id);
        TextureManager* textures = TextureManager::getManager();
        // Warnings are let through just for this one call, then ignored again.
        textures->setIgnoreMemoryWarnings(false);
        textures->memoryWarning(true);
        textures->setIgnoreMemoryWarnings(true);
    }
    // An actor left by an earlier level is reused as it is; skeleton and animations are loaded
    // only when it is first created.
    SkeletonActor* actor = characters->getSkeletonActorWithID(id);
    if (!actor) {
        actor = characters->createSkeletonActorWithID(id);
        if (bartle) {
            actor->loadSkeletonWithAnimationDescriptions("BARTLE", "/Skeletons/bartleNew.skeleton",
                                                         "/Animations/BartleNew.xml");
        } else {
            actor->loadSkeletonWithAnimationDescriptions("TOBBLE", "/Skeletons/Armature_51.skeleton",
                                                         "/Animations/Tobble.xml");
        }
    }
    // Holds whichever character the level has, Bartle included, in spite of its name.
    mWorld.mTobble = actor;
    mWorld.poseCharacter();
}

// Puts the character at his starting place and pose. It needs only the world's own state, not the
// reader, and does nothing in a level without a character.
void World::poseCharacter() {
    if (!mTobble) {
        return;
    }
    if (mGoalPreset == "Bartle") {
        mTobble->init(mRoomPosition + BARTLE_OFFSET, "GeneralLevel", Vector2(0.104f, 0.104f), false);
        _hookChompAnimation(mTobble);
    } else {
        const char* scene = isFirstLevelOfFirstPack() ? "FirstLevel" : "GeneralLevel";
        mTobble->init(mRoomPosition + TOBBLE_OFFSET, scene, Vector2(0.1f, 0.1f), false);
    }
    // The actor may have been used in an earlier level, so leftover emitters and colour are
    // cleared before the idle animation starts.
    mTobble->clearEmitters();
    mTobble->setColor(Color(255, 255, 255, 255));
    mTobble->playAnimationFromGroup("Idle", SkeletonActor::ASS_SOUNDS_ON, APM_ONCE, 0, false);
}

// The source must be a switch, but the target can be an object of any type. Pairs that do not fit
// are ignored without a message.
void World::MetafileReader::_connectSwitches() {
    for (const auto& entry : mSwitchTargets) {
        InteractiveObject* source = _named(entry.first);
        InteractiveObject* target = _named(entry.second);
        if (isOfType(source, InteractiveObject::IT_Switch) && target) {
            static_cast<Switch*>(source)->connectObject(target);
        }
    }
}

void World::MetafileReader::_connectConverters() {
    for (const auto& entry : mConverters) {
        InteractiveObject* source = _named(entry.first);
        InteractiveObject* target = _named(entry.second);
        if (!isSpout(source) || !isOfType(target, InteractiveObject::IT_FluidConverter)) {
            continue;
        }
        FluidConverter* converter = static_cast<FluidConverter*>(target);
        for (int fluid = 0; fluid < FT_Size; ++fluid) {
            // Both the converter's own fluid and those it can create are marked for the world. A
            // converter that no spout is connected to marks nothing.
            if (converter->getFluidType() == fluid || converter->canCreateFluidType(fluid)) {
                mWorld.mConverterFluidTypes[fluid] = true;
            }
        }
        static_cast<Spout*>(source)->setFluidConverter(converter);
    }
}

// Both tables came from the same metafile key and were split by the type of the source. The types
// are checked again because a name may by now stand for another object.
void World::MetafileReader::_connectBalloonsAndFans() {
    for (const auto& entry : mBalloonSpouts) {
        InteractiveObject* balloon = _named(entry.first);
        InteractiveObject* spout = _named(entry.second);
        if (isOfType(balloon, InteractiveObject::IT_RodurBalloon) && isSpout(spout)) {
            static_cast<RodurBalloon*>(balloon)->attachToSpout(static_cast<Spout*>(spout));
        }
    }
    for (const auto& entry : mFanDrains) {
        InteractiveObject* fan = _named(entry.first);
        InteractiveObject* drain = _named(entry.second);
        if (isOfType(fan, InteractiveObject::IT_Fan) && isSpout(drain)) {
            static_cast<Fan*>(fan)->connectDrain(static_cast<Spout*>(drain));
        }
    }
}

void World::MetafileReader::_applyRegionVelocities() {
    const Grid& grid = *mWorld.mGrid;
    const Vector2 half = grid.getCellSize() * 0.5f;
    for (const RegionInfo& region : mWorld.mRegions) {
        const Vector2 topLeft = grid.getCellPos(region.topLeft);
        const Vector2 bottomRight = grid.getCellPos(region.bottomRight);
        // Region corners are cell centres, so half a cell is added on each side to take in the
        // outer cells whole. Rows count downwards while y points up: with cells of size 1 and
        // centres at (2, 8) and (4, 6), the box runs from (1.5, 5.5) to (4.5, 8.5).
        const AABB box(Vector2(topLeft.x - half.x, bottomRight.y - half.y),
                       Vector2(bottomRight.x + half.x, topLeft.y + half.y));
        const Property* fluidName = region.properties.getValueForKey("FluidType");
        // A region that names no fluid acts on FT_Rodur, and one without a velocity brings its
        // particles to rest.
        const int fluid = fluidName ? stringToFluidType(fluidName->asString()) : FT_Rodur;
        const Property* velocityText = region.properties.getValueForKey("InitialVelocity");
        const Vector2 velocity = velocityText ? velocityText->asVector2() : Vector2(0.0f, 0.0f);
        if (fluid < 0 || fluid >= FT_Size || !mWorld.mFluids) {
            continue;
        }
        FluidParticleSet* particles = mWorld.mFluids->getParticlesForFluid(fluid);
        // The highest live index is itself included, and dead particles can lie below it, hence
        // the alive test.
        for (int i = 0; i <= particles->getHighestLiveIndex(); ++i) {
            FluidParticle& particle = particles->getParticle(i);
            if (particle.alive && box.contains(particle.position)) {
                // A particle's speed is held as the distance between its old and present
                // positions. With a step of 0.02 and a velocity of (0, -5), the old position lies
                // 0.1 above the present one, so the particle starts out falling.
                particle.oldPosition = particle.position - velocity * PhysicsUpdateRate;
            }
        }
    }
}

// Tubes are matched to vacuum fans by place, not by name: a tube belongs to a fan when their boxes
// overlap. The outcome depends on where the boxes are at this moment.
void World::MetafileReader::_connectFanPumps() {
    for (InteractiveObject* object : mWorld.mObjects) {
        // The type test comes first, as the cast behind it is valid only for a fan.
        if (!isOfType(object, InteractiveObject::IT_Fan) || static_cast<Fan*>(object)->getFanType() != Fan::FT_Vacuum) {
            continue;
        }
        Fan* fan = static_cast<Fan*>(object);
        for (InteractiveObject* tube : mWorld.mObjects) {
            if (tube != object && tube->getFilename() == kVacuumTubeFile && tube->getAABB().intersects(fan->getAABB())) {
                fan->connectPump(tube);
                // The fan moves its tubes itself.
                tube->setParentName("");
            }
        }
    }
}

// Comes last because it hands over the complete lists of feeding spouts and ducks. Without a
// feeding spout the level is played for ducks alone, whatever preset was set before.
void World::MetafileReader::_initGoals() {
    if (!mWorld.mGameState) {
        return;
    }
    if (!mWorld.mSpouts.empty()) {
        mWorld.mGameState->init(mWorld.mGoalPreset, mWorld.mSpouts, mWorld.mDucks);
    } else {
        mWorld.mGameState->init(GameState::PRESET_DUCKS_ONLY, mWorld.mSpouts, mWorld.mDucks);
    }
}

}  // namespace Cascadoria
