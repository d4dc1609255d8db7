/*
 * Builds a skeleton, a tree of bones with sprites hung on them, from XML, then updates, poses and
 * draws it. An asynchronous load parks its callback in a static map until the file handler
 * answers; that answer and the direct createFromXml both end in createFromXmlNode, which recurses
 * through the elements. Bones and sprites are held twice: in the scene tree, which gives parent
 * and child, and in maps by name, which serve lookups and decide what the destructor deletes.
 * Animations come from a further file whose answer may arrive later, so a new skeleton can exist
 * before its animations do.
 */
#include "Animation/SkeletalAnimation/Skeleton.h"

#include "Animation/Animation.h"
#include "Animation/SkeletalAnimation/Bone.h"
#include "IO/FileManager.h"
#include "IO/XML.h"
#include "Math/CurveManager.h"
#include "Math/MathHelpers.h"
#include "SceneGraph/Sprite.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"
#include "Utilities/PlatformManager.h"

#include "../../SceneGraph/XmlElements.h"
#include "DetachableFileListener.h"
#include "NodeNames.h"

#include <vector>

namespace Vorlane {

// Shared by the loads of all skeletons. An entry lives from the request until its answer or its
// cancellation. No lock is taken around it here, so requests, cancellations and answers have to
// run on one thread.
Skeleton::CallbackMap Skeleton::mCallbackMap;

Skeleton::Skeleton(const std::string& name)
    : DrawableNode(NodeNames::fitted(name, "skeleton"), GROUP_ID), mColor(Color::White), mScreenSpace(false) {}

// Bones and sprites are deleted through the maps, not through the tree, so a node that was refused
// registration is not covered here and stays with its creator.
Skeleton::~Skeleton() {
    // The listener holds a plain pointer to this skeleton, so it is cut off before an answer to
    // the animations request can reach a deleted object.
    if (mAnimationsListener) {
        mAnimationsListener->detach();
    }
    for (auto& bone : mBones) {
        delete bone.second;
    }
    for (auto& sprite : mSprites) {
        delete sprite.second;
    }
    if (!mCurveCollectionName.empty()) {
        CurveManager::getManager()->unloadCurveCollection(mCurveCollectionName);
    }
}

void Skeleton::loadSkeletonWithCallback(const std::string& path, SharedPtr<Callback> callback, const Vector2& position,
                                        float angle, const Vector2& scale, const std::string& name) {
    // Requests of one path in flight at once are told apart by their number.
    const int pending = static_cast<int>(mCallbackMap.count(path));
    // The property list travels with the read and comes back as userData, which is how the
    // placement and name reach _skeletonHasLoaded without being stored here.
    PropertyList request;
    if (pending > 0) {
        request.setValueForKey("file_num", Property(pending));
    }
    request.setValueForKey("pos", Property(position));
    request.setValueForKey("angle", Property(angle));
    request.setValueForKey("name", Property(name));
    request.setValueForKey("scale", Property(scale));
    const std::string key = pending > 0 ? path + StringHelper::intToStr(pending) : path;
    // The entry must be in the map before the read starts: _skeletonHasLoaded builds no skeleton
    // for an answer whose key it can't find.
    mCallbackMap.insert(std::make_pair(key, callback));
    FileManager::getInstancePtr()->readFile(path, SharedPtr<Callback>(new Callback(&Skeleton::_skeletonHasLoaded)),
                                            request, FileManager::PP_TAGGED);
}

// Compares callbacks by address and drops each entry that holds this one. The read itself goes on;
// when its answer finds no entry, _skeletonHasLoaded just frees the buffer. A caller about to be
// destroyed uses this so that its callback is not invoked afterwards.
void Skeleton::cancelPendingLoads(const SharedPtr<Callback>& callback) {
    for (auto it = mCallbackMap.begin(); it != mCallbackMap.end();) {
        if (it->second.get() == callback.get()) {
            it = mCallbackMap.erase(it);
        } else {
            ++it;
        }
    }
}

// Static receiver of the skeleton reads. It rebuilds the map key from the answer, builds the
// skeleton, applies the placement carried by the request and hands the result over. The buffer
// belongs to this method once it is non-null and is freed on each path after that test.
void Skeleton::_skeletonHasLoaded(void* parameters) {
    FileManager::ReadFileCallbackParameters& file = *static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    if (!file.buffer) {
        return;
    }
    const PropertyList& request = file.userData;
    // The handler may have answered for a platform-tagged variant of the requested name.
    std::string key = PlatformManager::getInstancePtr()->stripPlatformSpecificFilename(file.path);
    if (request.keyExists("file_num")) {
        key += StringHelper::intToStr(request["file_num"].asInt());
    }
    CallbackMap::iterator entry = mCallbackMap.find(key);
    if (entry != mCallbackMap.end()) {
        // The local copy keeps the callback alive after its entry is erased, even if the receiver
        // drops its own reference while being called. Erasing before the call also lets the
        // receiver start or cancel loads without upsetting an iterator in use here.
        SharedPtr<Callback> callback = entry->second;
        mCallbackMap.erase(entry);
        _xmlDoc* doc = nullptr;
        _xmlNode* root = XML::loadReadFile(file.path, file.buffer, file.length, "Skeleton", doc);
        if (root) {
            Skeleton* skeleton = createFromXmlNode(root);
            // The name from the request replaces the one read from the XML.
            skeleton->setName(NodeNames::fitted(request["name"].asString(), "skeleton"));
            skeleton->setLocalPosition(request["pos"].asVector2());
            skeleton->setLocalAngle(request["angle"].asFloat());
            skeleton->setLocalScale(request["scale"].asVector2());
            XML::cleanupDoc(doc);
            SkeletonLoadedCallbackParameters loaded = {skeleton};
            if (callback) {
                // Ownership of the skeleton passes to the receiver here. With a null callback
                // nobody could take it, so it is deleted instead.
                callback->invoke(&loaded);
            } else {
                delete skeleton;
            }
        }
    }
    delete[] file.buffer;
    file.buffer = nullptr;
}

// The direct counterpart of loadSkeletonWithCallback: returns null if the document yields no root,
// otherwise a skeleton the caller owns. The document may go only after the build, which reads its
// nodes.
Skeleton* Skeleton::createFromXml(const std::string& path) {
    _xmlDoc* doc = nullptr;
    _xmlNode* root = XML::loadDoc(path, "Skeleton", doc);
    if (!root) {
        return nullptr;
    }
    Skeleton* skeleton = createFromXmlNode(root);
    XML::cleanupDoc(doc);
    return skeleton;
}

// Builds in a fixed order: curve collection, bones and sprites, animations. The animations come
// last because each one is created against this skeleton. A missing name is only warned about and
// does not stop the build.
Skeleton* Skeleton::createFromXmlNode(_xmlNode* root) {
    if (!root) {
        return nullptr;
    }
    if (!XML::attrExists(root, "name")) {
        Logger::printf("Vorlane", Logger::WARN, "Skeleton element on line %d has no name\n",
                       static_cast<int>(root->line));
    }
    Skeleton* skeleton = new Skeleton(XML::parseString(root, "name"));
    if (XML::attrExists(root, "curveCollection")) {
        // The collection name is kept because the destructor uses it to unload the collection; an
        // empty name there means nothing was loaded.
        skeleton->mCurveCollectionName = XML::parseString(root, "curveCollection");
        CurveManager::getManager()->loadCurveCollection(skeleton->mCurveCollectionName, CallbackPtr());
    }
    skeleton->_recursiveBuildSkeleton(root, nullptr);
    if (XML::attrExists(root, "animations")) {
        skeleton->loadAnimationsFromXml(XML::parseString(root, "animations"));
    }
    return skeleton;
}

// Recurses together with _buildBone, which calls back with the new bone as parent. A null parent
// stands for the top level, where bones become roots and sprites are refused. Elements of other
// names are passed over.
void Skeleton::_recursiveBuildSkeleton(_xmlNode* element, Bone* parent) {
    for (_xmlNode* child = element->children; child; child = child->next) {
        if (isElementNamed(child, "Bone")) {
            _buildBone(child, parent);
        } else if (isElementNamed(child, "Sprite")) {
            _buildSprite(child, parent);
        }
    }
}

void Skeleton::_buildBone(_xmlNode* element, Bone* parent) {
    const std::string name = XML::parseString(element, "name");
    if (!NodeNames::usable(element, "name", "Bone")) {
        return;
    }
    Bone* bone = new Bone(name);
    // Registration has to come before the recursion: it sets the bone's skeleton, which
    // addChildBone checks when the children name this bone as their parent.
    const bool added = parent ? addChildBone(parent, bone) : addRootBone(bone);
    if (!added) {
        // Its subtree goes with it: the children's names belong to a bone that is not there.
        delete bone;
        return;
    }
    _recursiveBuildSkeleton(element, bone);
    _setNodeProperties(element, bone);
}

// A sprite needs a parent bone, a usable name, a path and a local layer; lacking one of them, it
// is skipped and the rest of the skeleton still builds.
void Skeleton::_buildSprite(_xmlNode* element, Bone* parent) {
    if (!parent) {
        Logger::printf("Vorlane", Logger::ERROR, "Skeleton %s: Sprite on line %d is not inside a Bone; skipped\n",
                       getNameText(), static_cast<int>(element->line));
        return;
    }
    if (!NodeNames::usable(element, "name", "Sprite") || !NodeNames::required(element, "relativePath", "Sprite") ||
        !NodeNames::required(element, "localLayer", "Sprite")) {
        return;
    }
    Sprite* sprite = new Sprite(XML::parseString(element, "name"), Vector2(0.0f, 0.0f), 0.0f, Vector2::One, 0);
    // Adding comes before loading, so a sprite refused for a repeated name or layer is deleted
    // without having started a file read.
    if (!addSpriteAsChildToBone(parent, sprite, XML::parseInt(element, "localLayer"))) {
        delete sprite;
        return;
    }
    sprite->loadFromXML(XML::parseString(element, "relativePath"), CallbackPtr());
    _setNodeProperties(element, sprite);
}

// Attributes that are absent leave the node's current value alone. If both angle attributes are
// present, degrees win: localAngleDeg="180" sets about 3.1416 and localAngleRad is not read.
void Skeleton::_setNodeProperties(_xmlNode* element, Node* node) {
    if (XML::attrExists(element, "localPos")) {
        node->setLocalPosition(XML::parseVector2(element, "localPos"));
    }
    if (XML::attrExists(element, "localScale")) {
        node->setLocalScale(XML::parseVector2(element, "localScale"));
    }
    if (XML::attrExists(element, "localAngleDeg")) {
        node->setLocalAngle(degToRad(XML::parseFloat(element, "localAngleDeg")));
    } else if (XML::attrExists(element, "localAngleRad")) {
        node->setLocalAngle(XML::parseFloat(element, "localAngleRad"));
    }
}

// Common gate for root and child bones. Names must be unique within the skeleton, since the map
// has one slot per name and also decides what is deleted. On success the bone's present local
// transform is recorded as its bind pose.
bool Skeleton::_registerBone(Bone* bone) {
    VORLANE_ASSERT(bone);
    if (mBones.count(bone->getName()) > 0) {
        Logger::printf("Vorlane", Logger::ERROR, "Skeleton %s: bone %s repeated; skipped\n", getNameText(),
                       bone->getNameText());
        return false;
    }
    mBones[bone->getName()] = bone;
    mBindPose[bone] = BoneLocalData(bone->getLocalPosition(), bone->getLocalScale(), bone->getLocalAngle());
    bone->setSkeleton(this);
    return true;
}

// When this returns false the bone was not taken and still belongs to the caller; after true the
// skeleton deletes it. The same holds for addChildBone.
bool Skeleton::addRootBone(Bone* bone) {
    if (!_registerBone(bone)) {
        return false;
    }
    addChild(bone);
    return true;
}

bool Skeleton::addChildBone(Bone* parent, Bone* child) {
    VORLANE_ASSERT(parent);
    if (parent->getSkeleton() != this) {
        Logger::printf("Vorlane", Logger::ERROR, "Skeleton %s: bone %s is not one of its bones; %s skipped\n",
                       getNameText(), parent->getNameText(), child ? child->getNameText() : "");
        return false;
    }
    if (!_registerBone(child)) {
        return false;
    }
    parent->addChild(child);
    return true;
}

// Both keys are tested before anything changes, so a refused sprite is left in neither map nor the
// tree and remains the caller's. The local layer must be unique because it is a key of its own.
bool Skeleton::addSpriteAsChildToBone(Bone* bone, Sprite* sprite, int localLayer) {
    VORLANE_ASSERT(bone && sprite);
    if (mSprites.count(sprite->getName()) > 0 || mSpritesByLayer.count(localLayer) > 0) {
        Logger::printf("Vorlane", Logger::ERROR, "Skeleton %s: sprite %s or its local layer %d repeated; skipped\n",
                       getNameText(), sprite->getNameText(), localLayer);
        return false;
    }
    bone->addChild(sprite);
    mSprites[sprite->getName()] = sprite;
    mSpritesByLayer[localLayer] = sprite;
    return true;
}

Bone* Skeleton::getBone(const std::string& name) const {
    auto found = mBones.find(name);
    return found == mBones.end() ? nullptr : found->second;
}

Sprite* Skeleton::getSprite(const std::string& name) const {
    auto found = mSprites.find(name);
    return found == mSprites.end() ? nullptr : found->second;
}

// Bones are searched first, so a bone hides a sprite of the same name.
Node* Skeleton::getNode(const std::string& name) const {
    if (Bone* bone = getBone(name)) {
        return bone;
    }
    return getSprite(name);
}

void Skeleton::printBoneNames() { PCSNode::printTree(this); }

// Visits the nodes below the skeleton, parents before children, using its own stack instead of
// recursion. The child is pushed after the sibling and so popped first: for A with child B and
// sibling C the order is A, B, C. The visitor must not delete the node, whose links are read after
// the call.
template <typename Visit>
void Skeleton::_walkTree(Visit visit) {
    std::vector<PCSNode*> stack;
    if (getChild()) {
        stack.push_back(getChild());
    }
    while (!stack.empty()) {
        PCSNode* node = stack.back();
        stack.pop_back();
        visit(node);
        if (node->getSibling()) {
            stack.push_back(node->getSibling());
        }
        if (node->getChild()) {
            stack.push_back(node->getChild());
        }
    }
}

// Takes the current local transforms as the new bind pose, overwriting earlier records. The walk
// meets sprites as well, so the group id is compared before the cast singles out bones.
void Skeleton::setBindPose() {
    _walkTree([this](PCSNode* node) {
        Bone* bone = node->getGroupID() == Bone::GROUP_ID ? dynamic_cast<Bone*>(node) : nullptr;
        if (bone) {
            mBindPose[bone] = BoneLocalData(bone->getLocalPosition(), bone->getLocalScale(), bone->getLocalAngle());
        }
    });
}

// Puts recorded bones back to their bind pose. Sprites and bones without a record fall through the
// same end() test and keep their transform.
void Skeleton::setSkeletonToBindPose() {
    _walkTree([this](PCSNode* node) {
        Bone* bone = node->getGroupID() == Bone::GROUP_ID ? dynamic_cast<Bone*>(node) : nullptr;
        auto record = bone ? mBindPose.find(bone) : mBindPose.end();
        if (record != mBindPose.end()) {
            bone->setLocalPosition(record->second.localPosition);
            bone->setLocalScale(record->second.localScale);
            bone->setLocalAngle(record->second.localAngle);
        }
    });
}

// On false, out is left untouched. The lookup goes by the bone's address, not its name.
bool Skeleton::getBindPoseDataForBone(Bone* bone, BoneLocalData& out) const {
    auto record = mBindPose.find(bone);
    if (record == mBindPose.end()) {
        return false;
    }
    out = record->second;
    return true;
}

void Skeleton::update(float dt) {
    for (auto& sprite : mSprites) {
        sprite.second->update(dt);
    }
    mAnimationManager.update(dt);
}

// Goes through the map keyed by local layer rather than the one keyed by name, so that the layers
// given in the XML govern the drawing order.
void Skeleton::draw(SpriteBatch* batch) {
    for (auto& sprite : mSpritesByLayer) {
        sprite.second->draw(batch);
    }
}

// Every sprite gets the same layer value; the local layers are not added to it.
void Skeleton::setLayer(int layer) {
    DrawableNode::setLayer(layer);
    for (auto& sprite : mSprites) {
        sprite.second->setLayer(layer);
    }
}

void Skeleton::setColor(const Color& color) {
    mColor = color;
    for (auto& sprite : mSprites) {
        sprite.second->setColor(color);
    }
}

void Skeleton::setScreenSpace(bool screenSpace) {
    // Negating y only while it is positive keeps repeated calls from flipping the skeleton back: a
    // y scale of 2 becomes -2, and a second call leaves it at -2.
    if (screenSpace && getLocalScale().y > 0.0f) {
        setLocalScale(Vector2(getLocalScale().x, -getLocalScale().y));
    }
    mScreenSpace = screenSpace;
    mAnimationManager.setScreenSpace(screenSpace);
    for (auto& sprite : mSprites) {
        sprite.second->setScreenSpace(screenSpace);
    }
}

// Multiplies the present scale, so calls add up: two calls with (0.5, 0.5) leave a sprite at a
// quarter of its size.
void Skeleton::scaleSpriteScale(const Vector2& factor) {
    for (auto& sprite : mSprites) {
        sprite.second->setLocalScale(sprite.second->getLocalScale() * factor);
    }
}

void Skeleton::loadAnimationsFromXml(const std::string& path) {
    // Detaching the earlier listener keeps the answer to an older request from reaching this
    // skeleton once a newer one is made.
    if (mAnimationsListener) {
        mAnimationsListener->detach();
    }
    mAnimationsListener = SharedPtr<DetachableFileListener<Skeleton> >(
        new DetachableFileListener<Skeleton>(this, &Skeleton::_animationsHaveLoaded));
    FileManager::getInstancePtr()->readFile(path, SharedPtr<Callback>(mAnimationsListener), PropertyList(),
                                            FileManager::PP_TAGGED);
}

void Skeleton::_animationsHaveLoaded(void* parameters) {
    FileManager::ReadFileCallbackParameters& file = *static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    if (!file.buffer) {
        Logger::printf("Vorlane", Logger::ERROR, "Skeleton %s: animations file %s not found\n", getNameText(),
                       file.path.c_str());
        return;
    }
    _xmlDoc* doc = nullptr;
    _xmlNode* root = XML::loadDocMemory(file.buffer, file.length, "Animations", doc);
    // The parsed document no longer needs the raw text, so the buffer can go at once, which also
    // covers the early return for a file that did not parse.
    delete[] file.buffer;
    file.buffer = nullptr;
    if (!root) {
        return;
    }
    for (_xmlNode* child = root->children; child; child = child->next) {
        if (isElementNamed(child, "Animation")) {
            // New animations join those already in the manager; nothing is cleared first.
            mAnimationManager.addAnimation(Animation::createAnimationFromXmlNode(child, this));
        }
    }
    XML::cleanupDoc(doc);
}

}  // namespace Vorlane
