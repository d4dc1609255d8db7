/*
 * Fills a skeleton actor's tables from an animation list in XML once the file read has ended. The
 * callback parses the buffer, passes the document through one reader per section, then marks the
 * actor loaded and runs the pending initialisation. Scenes and groups become mask bits that the
 * later readers ask for by name, so the section order matters. Animations also place markers on
 * the skeleton's armature animations, while props and emitters become nodes, attached to the
 * skeleton where the list asks for it. Elements lacking a required attribute are passed over and
 * reading goes on.
 */
#include "Animation/SkeletalAnimation/SkeletonActor.h"

#include "Animation/AnimationManager.h"
#include "Animation/SkeletalAnimation/Bone.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Graphics/Particles/ParticleEmitter.h"
#include "IO/FileManager.h"
#include "IO/XMLDocument.h"
#include "SceneGraph/Sprite.h"
#include "SceneGraph/SpriteAnimation.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include "NodeNames.h"

#include <algorithm>

namespace Vorlane {

namespace {

typedef XMLDocument::Iterator Element;

// Bits go to the first 32 declarations; later ones share bit 0, and no shift reaches 32.
uint32_t bitForDeclaration(int index) { return index < 32 ? (1u << index) : 0u; }

bool attribute(const Element& element, const char* name, Property& value) {
    return element.getAttribute(name, value);
}

// The fallback stands in for a missing attribute, not for an empty one: name="" gives an empty
// string, which is why _readProps still has to test for it.
std::string text(const Element& element, const char* name, const std::string& fallback = std::string()) {
    Property value;
    return attribute(element, name, value) ? value.asString() : fallback;
}

int integer(const Element& element, const char* name, int fallback) {
    Property value;
    return attribute(element, name, value) ? value.asInt() : fallback;
}

float real(const Element& element, const char* name, float fallback) {
    Property value;
    return attribute(element, name, value) ? value.asFloat() : fallback;
}

// Flags are integers, any value but 0 true.
bool flag(const Element& element, const char* name, bool fallback) {
    Property value;
    return attribute(element, name, value) ? value.asInt() != 0 : fallback;
}

// True only for the value 1.
bool flagOne(const Element& element, const char* name, bool fallback) {
    Property value;
    return attribute(element, name, value) ? value.asInt() == 1 : fallback;
}

// Tells a missing attribute from one that happens to hold the fallback value, which the readers
// above cannot do.
bool has(const Element& element, const char* name) {
    Property value;
    return attribute(element, name, value);
}

// Each child element that has a "name", in document order.
template <typename Visit>
void forEachNamedChild(const Element& parent, Visit visit) {
    // A child without a name is passed over before visit runs, so it uses up no bit in _readScenes
    // or _readGroups. A return inside visit ends the work on that child, not the loop.
    for (Element child = parent.getChildIterator(); child; ++child) {
        Property name;
        if (child.getAttribute("name", name)) {
            visit(child, name.asString());
        }
    }
}

// Builds the action that one child of an event describes. The result is null when the node name is
// not known or its key attribute is missing, and _readAnimations leaves nulls out. The new object
// belongs to the returned SharedPtr, so several event lists can hold the same action.
SharedPtr<SkeletonActor::EventActionData> readAction(const Element& element) {
    const std::string kind = element.getNodeName();
    if (kind == "SoundAction") {
        SkeletonActor::SoundActionData* sound = new SkeletonActor::SoundActionData();
        // A "sound" attribute wins, and soundFile and isVO are then not read. With neither
        // attribute the action is still made, as SOURCE_FILE with an empty file name.
        if (has(element, "sound")) {
            sound->sound = integer(element, "sound", -1);
            sound->soundSpecific = integer(element, "soundSpecific", -1);
            sound->source = SkeletonActor::SoundActionData::SOURCE_GROUP;
        } else {
            sound->soundFile = text(element, "soundFile");
            sound->isVO = flagOne(element, "isVO", false);
            sound->source = SkeletonActor::SoundActionData::SOURCE_FILE;
        }
        return SharedPtr<SkeletonActor::EventActionData>(sound);
    }
    if (kind == "PropAction" && has(element, "propName")) {
        SkeletonActor::PropActionData* prop = new SkeletonActor::PropActionData();
        prop->propName = text(element, "propName");
        // The flags record which attributes were present, because the values alone cannot say so:
        // an element with just visible="0" gets FLAG_VISIBLE, and its animation and layer fields
        // keep their defaults with no flag added.
        if (has(element, "animationName")) {
            prop->animationName = text(element, "animationName");
            prop->flags |= SkeletonActor::PropActionData::FLAG_ANIMATION;
        }
        // numLoops counts only next to a playbackMode and is ignored without one. No flag marks
        // this pair, so the constructor's values stand when it is absent.
        if (has(element, "playbackMode")) {
            prop->playbackMode = SpriteAnimation::_parsePlaybackMode(text(element, "playbackMode"));
            prop->numLoops = static_cast<int16_t>(integer(element, "numLoops", prop->numLoops));
        }
        if (has(element, "visible")) {
            prop->visible = flag(element, "visible", true);
            prop->flags |= SkeletonActor::PropActionData::FLAG_VISIBLE;
        }
        if (has(element, "relativeLayer")) {
            prop->relativeLayer = static_cast<int16_t>(integer(element, "relativeLayer", -1));
            prop->flags |= SkeletonActor::PropActionData::FLAG_RELATIVE_LAYER;
        }
        return SharedPtr<SkeletonActor::EventActionData>(prop);
    }
    if (kind == "AnimationAction" && has(element, "animation")) {
        SkeletonActor::AnimationActionData* animation = new SkeletonActor::AnimationActionData();
        animation->animation = text(element, "animation");
        animation->isSpecific = flag(element, "isSpecific", false);
        animation->crossFade = flag(element, "crossFade", true);
        animation->loops = integer(element, "loops", 0);
        animation->playOffset = real(element, "playOffset", 0.0f);
        return SharedPtr<SkeletonActor::EventActionData>(animation);
    }
    if (kind == "EmitterAction" && has(element, "emitterIndex")) {
        SkeletonActor::EmitterActionData* emitter = new SkeletonActor::EmitterActionData();
        emitter->emitterIndex = integer(element, "emitterIndex", -1);
        emitter->active = flag(element, "active", false);
        emitter->numParticles = integer(element, "numParticles", -2);
        return SharedPtr<SkeletonActor::EventActionData>(emitter);
    }
    return SharedPtr<SkeletonActor::EventActionData>();
}

// Event names of a "type" and the event each stands for; the pieces are not trimmed.
int eventTypeForName(const std::string& name) {
    // The comparison is exact, so the caller lowers the case first and "Began" arrives as "began".
    // AET_NONE tells it to skip the piece.
    if (name == "began") return AET_STARTED;
    if (name == "pause") return AET_PAUSED;
    if (name == "stopped") return AET_STOPPED;
    if (name == "looped") return AET_LOOPED;
    if (name == "finished") return AET_FINISHED;
    if (name == "marker") return AET_MARKER;
    return AET_NONE;
}

}  // namespace

// Completion callback of the file read. It takes over the buffer, and it ends in the loaded state
// whether the file was missing, malformed or fine.
void SkeletonActor::_xmlFileLoaded(void* parameters) {
    FileManager::ReadFileCallbackParameters& file = *static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    if (file.buffer) {
        // The document lives in this inner block, so it is destroyed before the buffer it was
        // built on is released below.
        XMLDocument document(file.buffer, file.length, "AnimationList");
        if (document) {
            _readList(document);
        } else {
            Logger::printf("Vorlane", Logger::ERROR, "SkeletonActor: %s is not an animation list\n",
                           file.path.c_str());
        }
    } else {
        Logger::printf("Vorlane", Logger::ERROR, "SkeletonActor: animation list %s not found\n", file.path.c_str());
    }
    // Deleting a null buffer does nothing, so the missing file can share this path. The parameters
    // are held by reference, and clearing the pointer keeps their owner from seeing a dangling
    // one.
    delete[] file.buffer;
    file.buffer = nullptr;
    // Set before _applyPendingInit and also after a failure, so that initialisation put off until
    // the load is not held up forever by a bad file. The tables are then simply left as they were.
    mLoaded = true;
    _applyPendingInit();
}

void SkeletonActor::_readList(const XMLDocument& document) {
    if (!mSkeleton) {
        Logger::printf("Vorlane", Logger::ERROR,
                       "SkeletonActor: animation list read without a skeleton; markers, bone props, prop "
                       "placement and emitter nodes are skipped\n");
    }
    // Scenes and groups go first because animations ask _sceneBit and _groupBit for their masks,
    // and props ask _sceneBit. Groups after animations would also lose data: _readGroups assigns
    // an empty list to mGroupAnimations for each bit it hands out, wiping the names
    // _readAnimations had collected there.
    _readScenes(document);
    _readGroups(document);
    _readAnimations(document);
    _readProps(document);
    _readEmitters(document);
}

void SkeletonActor::_readScenes(const XMLDocument& document) {
    Element scenes = document.getIteratorTo("Scenes");
    if (!scenes) {
        return;
    }
    int declared = 0;
    forEachNamedChild(scenes, [&](const Element&, const std::string& name) {
        // Bits follow document order: the first named scene gets 1, the second 2, the third 4. A
        // name declared twice uses up two bits and keeps the later one.
        mSceneBits[name] = bitForDeclaration(declared++);
    });
}

void SkeletonActor::_readGroups(const XMLDocument& document) {
    Element groups = document.getIteratorTo("Groups");
    if (!groups) {
        return;
    }
    // Follow-up choices are gathered first and resolved after the loop, because a group may name
    // one that is declared further down and has no bit yet.
    std::vector<std::pair<int32_t, std::vector<AnimationGroupDataAux> > > choices;
    int declared = 0;
    forEachNamedChild(groups, [&](const Element& group, const std::string& name) {
        // "none" in any letter case means no bit and does not advance the count: the groups walk,
        // None, run get 1, 0 and 2. The key keeps the spelling of the file.
        if (StringHelper::toLower(name) == "none") {
            mGroupBits[name] = 0;
            return;
        }
        // The 32nd group takes the top bit, which is negative as an int32_t, so the signed sort
        // below puts it ahead of the others.
        const int32_t bit = static_cast<int32_t>(bitForDeclaration(declared++));
        mGroupBits[name] = bit;
        mGroupAnimations[bit] = std::vector<std::string>();
        std::vector<AnimationGroupDataAux> collected;
        for (Element child = group.getChildIterator(); child; ++child) {
            if (child.getNodeName() != "NextAnimationGroup") {
                continue;
            }
            AnimationGroupDataAux choice;
            choice.name = text(child, "name");
            choice.crossFade = flag(child, "crossFade", true);
            choice.loops = integer(child, "loops", 0);
            choice.probability = integer(child, "probability", 1);
            collected.push_back(choice);
        }
        if (!collected.empty()) {
            choices.push_back(std::make_pair(bit, collected));
        }
    });
    // The sort is stable so that groups sharing bit 0 stay in document order, which decides whose
    // choices are kept below.
    std::stable_sort(choices.begin(), choices.end(),
                     [](const std::pair<int32_t, std::vector<AnimationGroupDataAux> >& a,
                        const std::pair<int32_t, std::vector<AnimationGroupDataAux> >& b) { return a.first < b.first; });
    for (const auto& group : choices) {
        // Asked before the operator[] on the next line, which creates the entry and would make the
        // answer true every time. A bit that already has a list keeps it, so of several groups on
        // bit 0 the first one with choices wins and the rest are ignored.
        const bool hadList = mNextGroups.count(group.first) > 0;
        std::vector<AnimationGroupData>& list = mNextGroups[group.first];
        if (hadList) {
            continue;
        }
        for (const AnimationGroupDataAux& choice : group.second) {
            auto next = mGroupBits.find(choice.name);
            // A choice naming an undeclared group is dropped. The lookup uses find because
            // operator[] would add the unknown name to mGroupBits with the value 0.
            if (next == mGroupBits.end()) {
                continue;
            }
            AnimationGroupData data;
            data.nextGroup = next->second;
            data.loops = choice.loops;
            data.probability = choice.probability;
            data.crossFade = choice.crossFade;
            list.push_back(data);
        }
    }
}

void SkeletonActor::_readAnimations(const XMLDocument& document) {
    Element animations = document.getIteratorTo("Animations");
    if (!animations) {
        return;
    }
    for (Element element = animations.getChildIterator(); element; ++element) {
        const std::string name = text(element, "name");
        const std::string armature = text(element, "armatureName");
        if (!has(element, "name") || !has(element, "armatureName")) {
            continue;
        }
        // Taken before the two pushes, so it is the position this animation gets in both
        // mArmatureNames and mAnimationNames. The two lists must grow together for one index to
        // serve both.
        const int32_t index = static_cast<int32_t>(mAnimationNames.size());
        mArmatureNames.push_back(armature);
        mAnimationNames.push_back(name);
        mAnimationIndices[name] = index;
        mIndexNames[index] = name;
        AnimationData& data = mAnimationData[name];
        // Starts from fresh defaults, so a name listed twice ends with the data of its last
        // element instead of a mix of scenes, groups and events. Its earlier rows in the name
        // lists stay.
        data = AnimationData();
        data.canCrossFade = flagOne(element, "canCrossFade", true);

        for (Element section = element.getChildIterator(); section; ++section) {
            const std::string kind = section.getNodeName();
            if (kind == "Scenes") {
                bool first = true;
                forEachNamedChild(section, [&](const Element&, const std::string& scene) {
                    const uint32_t bit = _sceneBit(scene);
                    // The first named scene replaces the default mask and later ones are added:
                    // scenes with bits 1 and 4 give 1, then 5. Without a named scene the default
                    // stands.
                    data.scenes = first ? bit : (data.scenes | bit);
                    first = false;
                });
            } else if (kind == "Groups") {
                forEachNamedChild(section, [&](const Element&, const std::string& group) {
                    const int32_t bit = _groupBit(group);
                    data.groups |= bit;
                    // The reverse table, from group bit to animation names, is filled along with
                    // the mask. Animations in "none" are listed under key 0, although they add
                    // nothing to data.groups.
                    mGroupAnimations[bit].push_back(name);
                });
            } else if (kind == "Events") {
                // Links a marker on the armature animation to its actions: both carry this number,
                // counted from 0 within the section.
                int32_t markerId = 0;
                for (Element event = section.getChildIterator(); event; ++event) {
                    Property type;
                    if (!event.getAttribute("type", type)) {
                        continue;
                    }
                    // Read once per event and then shared by every type it names. For
                    // "began|finished" both lists point to the same action objects, not to copies.
                    ActionList actions;
                    for (Element child = event.getChildIterator(); child; ++child) {
                        SharedPtr<EventActionData> action = readAction(child);
                        if (action) {
                            actions.push_back(action);
                        }
                    }
                    for (const std::string& piece : StringHelper::split(type.asString(), '|')) {
                        const int eventType = eventTypeForName(StringHelper::toLower(piece));
                        if (eventType == AET_NONE) {
                            continue;
                        }
                        ActionList& list = data.events[eventType];
                        if (eventType != AET_MARKER) {
                            list.insert(list.end(), actions.begin(), actions.end());
                            continue;
                        }
                        const float time = real(event, "time", -1.0f);
                        // -1 stands for no time, so a missing time and a literal -1 both add no
                        // marker. The actions are still listed and the id still advances.
                        if (time != -1.0f) {
                            // The marker goes on the armature animation, found by armatureName and
                            // not by the list's own name. Without a skeleton there is no target,
                            // and the message below appears for each timed marker.
                            Animation* target =
                                mSkeleton ? mSkeleton->getAnimationManager()->getAnimation(armature) : nullptr;
                            if (target) {
                                target->addMarker(time, markerId);
                            } else {
                                Logger::printf("Vorlane", Logger::ERROR,
                                               "SkeletonActor: no armature animation '%s' for the marker of %s\n",
                                               armature.c_str(), name.c_str());
                            }
                        }
                        for (SharedPtr<EventActionData>& action : actions) {
                            action->id = static_cast<int16_t>(markerId);
                            list.push_back(action);
                        }
                        // Sorted again after each marker so the list is always in the predicate's
                        // order. Being stable, the sort keeps actions the predicate holds equal in
                        // document order.
                        std::stable_sort(list.begin(), list.end(), eventActionPtrPredicate);
                        ++markerId;
                    }
                }
            }
        }
    }
}

void SkeletonActor::_readProps(const XMLDocument& document) {
    Element props = document.getIteratorTo("Props");
    if (!props) {
        return;
    }
    // Supplies default names: if the second Prop has no name, it becomes "prop1".
    int position = 0;
    for (Element element = props.getChildIterator(); element; ++element) {
        if (element.getNodeName() != "Prop") {
            continue;
        }
        // Every Prop counts for the default names, read or not.
        const std::string name = text(element, "name", "prop" + StringHelper::intToStr(position));
        ++position;
        if (!has(element, "sprite")) {
            continue;
        }
        if (name.empty() || !NodeNames::fits(name)) {
            Logger::printf("Vorlane", Logger::ERROR, "SkeletonActor: prop name '%s' is empty or too long; skipped\n",
                           name.c_str());
            continue;
        }
        uint32_t types = 0;
        for (const std::string& piece : StringHelper::split(text(element, "type"), '|')) {
            // The match is exact, and an unknown piece adds no bit. A mask of 0 is valid and means
            // a prop that stands in the world by itself.
            types |= piece == "skeleton" ? PT_SKELETON : (piece == "scene" ? PT_SCENE : 0u);
        }
        Vector2 scale(1.0f, 1.0f);
        Property relativeScale;
        if (element.getAttribute("relativeScale", relativeScale)) {
            // The y part is negated when the attribute is given, so "2 3" becomes (2, -3). Without
            // the attribute the scale stays (1, 1).
            scale = Vector2(relativeScale.asVector2().x, -relativeScale.asVector2().y);
        }
        Node* parent = nullptr;
        if ((types & PT_SKELETON) && mSkeleton) {
            parent = mSkeleton;
            if (has(element, "bone")) {
                // With a bone named, the prop hangs on it instead of on the skeleton. An unknown
                // bone drops the prop here, before the sprite is created, so there is nothing to
                // release.
                parent = mSkeleton->getBone(text(element, "bone"));
                if (!parent) {
                    Logger::printf("Vorlane", Logger::ERROR, "SkeletonActor: prop %s names no bone '%s'; dropped\n",
                                   name.c_str(), text(element, "bone").c_str());
                    continue;
                }
            }
        }
        Sprite* sprite = new Sprite(name, Vector2(0.0f, 0.0f), real(element, "relativeAngle", 0.0f), scale, 0);
        sprite->loadFromXML(text(element, "sprite"), CallbackPtr());
        if (has(element, "visible")) {
            sprite->setVisible(flag(element, "visible", true));
        }
        if (parent) {
            parent->addChild(sprite);
        }
        Prop* prop = new Prop{sprite, types, 0u, integer(element, "relativeLayer", 0), text(element, "startAnimation")};
        if (types & PT_SCENE) {
            for (const std::string& scene : StringHelper::split(text(element, "scenes"), '|')) {
                prop->scenes |= _sceneBit(scene);
            }
        }
        Vector2 placement = Property(text(element, "relativePos", "0 0")).asVector2();
        // Skeleton and scene props keep relativePos as it is. For the others it is scaled and
        // offset, but not rotated: with the skeleton at (100, 50) and scale 2, "10 0" becomes
        // (120, 50).
        if (!(types & (PT_SKELETON | PT_SCENE)) && mSkeleton) {
            // Placed in the world once, where the skeleton stands now.
            placement = mSkeleton->getWorldPosition() + mSkeleton->getWorldScale() * placement;
        }
        // A prop placed in the world was given no parent above, so its local position is its world
        // position.
        sprite->setLocalPosition(placement);
        auto previous = mProps.find(name);
        if (previous != mProps.end()) {
            // A repeated name replaces the earlier prop. Its active entry is removed before the
            // prop is deleted, so mActiveProps does not keep a name whose prop is gone, and the
            // new prop is not made active here.
            mActiveProps.erase(name);
            _deleteProp(previous->second);
            previous->second = prop;
        } else {
            mProps[name] = prop;
        }
    }
}

void SkeletonActor::_readEmitters(const XMLDocument& document) {
    Element emitters = document.getIteratorTo("Emitters");
    if (!emitters) {
        return;
    }
    for (Element element = emitters.getChildIterator(); element; ++element) {
        if (element.getNodeName() != "Emitter" || !has(element, "path")) {
            continue;
        }
        // Created after the path test, so a skipped element leaves no emitter behind and takes no
        // position in mEmitters.
        ParticleEmitter* emitter = new ParticleEmitter(0);
        emitter->loadFromXML(text(element, "path"), CallbackPtr());
        if (has(element, "baseNode") && mSkeleton) {
            // An unknown node is no reason to drop the emitter: it stays without a parent but is
            // still added to mEmitters, so the positions of later emitters do not shift.
            if (Node* base = mSkeleton->getNode(text(element, "baseNode"))) {
                base->addChild(emitter);
            } else {
                Logger::printf("Vorlane", Logger::WARN, "SkeletonActor: emitter %s names no node '%s'; left free\n",
                               text(element, "path").c_str(), text(element, "baseNode").c_str());
            }
        }
        for (Element zone = element.getChildIterator(); zone; ++zone) {
            Property position;
            // The position is required, and a zone without one is ignored. The other values have
            // defaults: zero radius, zero rectangle and one ring particle at ring radius 0.
            if (zone.getNodeName() != "EmitterZone" || !zone.getAttribute("position", position)) {
                continue;
            }
            ParticleEmitter::EmitterZone emitterZone;
            emitterZone.position = position.asVector2();
            emitterZone.radius = real(zone, "radius", 0.0f);
            emitterZone.rectSize = Property(text(zone, "rect", "0 0")).asVector2();
            emitterZone.ringParticles = integer(zone, "ringparticles", 1);
            emitterZone.ringRadius = real(zone, "ringradius", 0.0f);
            emitter->addEmitterZone(emitterZone);
        }
        mEmitters.push_back(emitter);
    }
}

}  // namespace Vorlane
