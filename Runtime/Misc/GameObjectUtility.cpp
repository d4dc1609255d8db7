/*
 * Creates game objects, adds components to them, finds objects by tag or class, and destroys
 * single objects or whole hierarchies. Additions by name or from a list end in AddComponent, which
 * checks the class, adds what it requires by calling itself, and only then lets
 * ProduceAndAttachComponent make the object. Destroying a hierarchy takes two passes: the
 * notifications run over all of it first, then the parts are deleted from the children up. A
 * delete can be refused, so the second pass also repairs the component and child lists of whatever
 * stays. The shared state is the installed requirements function and a stack of the scripts whose
 * requirements are being added.
 */
#include "Runtime/Misc/GameObjectUtility.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Mono/ScriptClassCache.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Graphics/ComponentRequirement.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

const int kAssetBundleClassID = 142;
const int kMonoBehaviourClassID = 114;
const int kCameraClassID = 20;
const int kMainCameraTag = 5;
// Blocks adding components only together with IsPersistent: a flagged game object that is not
// persistent can still be changed.
const int kGeneratedPrefabHideFlag = 8;
// Tested against the Mono class flags. Interfaces carry the abstract flag too, so CheckScript
// looks for this one inside its abstract case to give the more exact message.
const unsigned kInterfaceFlag = 0x20;
// Used both ways: AddComponentByName strips it from a requested name, and ObjectToString puts it
// before an engine class name. Its length is taken as sizeof minus one, to leave out the
// terminating zero.
const char kEngineNamespacePrefix[] = "OrvexEngine.";

// Null until SetScriptRequirementsFunction installs one; until then scripts are added without
// their requirements.
ScriptRequirementsFunction gScriptRequirements = nullptr;

// An unknown class ID gives an empty string, so the result can go straight into a %s format or a
// std::string, where a null pointer could not.
const char* ClassName(int classID) {
    const char* name = Object::ClassIDToString(classID);
    return name ? name : "";
}

void SetError(std::string* error, const std::string& text) {
    if (error) {
        *error = text;
    }
}

// Mono puts a backtick and the parameter count in the name of a generic class, as in Pool`1, which
// catches the open definition; the type check catches an instance such as Pool<int>.
bool IsGenericClass(MonoClass* klass) {
    const char* name = mono_class_get_name(klass);
    MonoType* type = mono_class_get_type(klass);
    return (name && std::strchr(name, '`')) || (type && mono_type_get_type(type) == MONO_TYPE_GENERICINST);
}

// The refusal of a script that cannot become a script component, or empty.
std::string CheckScript(MonoScript* script) {
    if (!script) {
        return "Can't add script behaviour because the script couldn't be found.";
    }
    const char* name = script->GetName();
    int type = script->GetScriptType();
    // Tested first because a class that was not found has a cause of its own, the file name, which
    // the messages below would hide.
    if (type == MonoScript::kScriptTypeClassNotFound) {
        return FormatString("Can't add script behaviour %s. The scripts file name does not match the name of the class "
                            "defined in the script!",
                            name);
    }
    if (type != MonoScript::kScriptTypeMonoBehaviourDerived) {
        // Comes before the other reasons, so an editor script gets this message even when it is
        // also abstract or not yet compiled.
        if (script->IsEditorScript()) {
            return FormatString("Can't add script behaviour %s because it is an editor script. To attach a script it "
                                "needs to be outside the 'Editor' folder.",
                                name);
        }
        if (type == MonoScript::kScriptTypeNotInitialized) {
            return FormatString("Script %s has not finished compilation yet. Please wait until compilation of the script "
                                "has finished and try again.",
                                name);
        }
        if (type == MonoScript::kScriptTypeClassIsAbstract) {
            MonoClass* klass = script->GetClass();
            if (klass && (mono_class_get_flags(klass) & kInterfaceFlag)) {
                return FormatString("Can't add script behaviour %s. The script can't be an interface!", name);
            }
            return FormatString("Can't add script behaviour %s. The script class can't be abstract!", name);
        }
        return FormatString("Can't add script behaviour %s. The script needs to derive from MonoBehaviour!", name);
    }
    // The script type alone does not prove that there is a class to use, and the generic test
    // below reads the class, so a null one has to stop here.
    if (!script->GetClass()) {
        return FormatString("Can't add script behaviour '%s'. The script needs to derive from MonoBehaviour!", name);
    }
    if (IsGenericClass(script->GetClass())) {
        return FormatString("Can't add script behaviour '%s'. Generic MonoBehaviours are not supported.", name);
    }
    return std::string();
}

// The scripts whose requirements are being added right now, innermost last.
std::vector<MonoScript*>& ScriptsBeingAdded() {
    // One stack serves every game object, since adding a requirement can start further additions
    // before the outer one ends. AddScriptRequirements pushes and pops in balance.
    static std::vector<MonoScript*> scripts;
    return scripts;
}

// An engine class is satisfied by any component derived from it, but a required script only by a
// component with that very script: one whose class derives from the required class does not count.
// A script requirement without a script accepts any MonoBehaviour.
bool HoldsRequirement(GameObject& gameObject, const ScriptRequirement& requirement) {
    if (requirement.classID != kMonoBehaviourClassID || !requirement.script) {
        return gameObject.CountComponentsDerivedFrom(requirement.classID) > 0;
    }
    return FindComponentByClassOrScript(gameObject, kMonoBehaviourClassID, requirement.script) != nullptr;
}

// Failures here are logged and the loop goes on, so a script is still attached when one of its
// requirements could not be added.
void AddScriptRequirements(GameObject& gameObject, MonoScript& script) {
    if (!gScriptRequirements) {
        return;
    }
    std::vector<MonoScript*>& adding = ScriptsBeingAdded();
    // Pushed before the loop, so that a script requiring itself is found on the stack as well.
    adding.push_back(&script);
    for (const ScriptRequirement& requirement : gScriptRequirements(script)) {
        if (HoldsRequirement(gameObject, requirement)) {
            continue;
        }
        // A script that needs itself, directly or through others, would be added for ever.
        if (requirement.script && std::find(adding.begin(), adding.end(), requirement.script) != adding.end()) {
            // With A requiring B and B requiring A, adding A stacks A and adds B, which stacks B.
            // A is not attached yet, so HoldsRequirement says no, but A is on the stack: the
            // message is logged, B is attached, and then A.
            ErrorStringObject(FormatString("Can't add script %s, which script %s requires: they require each other.",
                                           requirement.script->GetName(), script.GetName()),
                              &gameObject);
            continue;
        }
        std::string error;
        // Asked before AddComponent because for an abstract class it names the concrete classes to
        // choose from, where AddComponent only says that the class is abstract.
        if (!CanAddAbstractRequirement(gameObject, requirement.classID, &error) ||
            !AddComponent(gameObject, requirement.classID, requirement.script, &error)) {
            ErrorStringObject(error, &gameObject);
        }
    }
    // Both continues above stay inside the loop, so each push meets its pop. The reference remains
    // valid through nested pushes, as it names the vector and not its buffer.
    adding.pop_back();
}
const char* const kDestroyingMultipleTimes =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";

Transform* TransformOf(GameObject& gameObject) {
    return static_cast<Transform*>(gameObject.FindComponentDerivedFrom(Transform::GetClassIDStatic()));
}

// Notifies the parent before its children and deletes nothing itself, so the deleting pass starts
// only after the whole hierarchy has been told. The transform is looked up after the notification,
// to walk the children as that left them.
void PrepareHierarchyForDestruction(GameObject& gameObject) {
    gameObject.BeforeGameObjectDestroy();
    if (Transform* transform = TransformOf(gameObject)) {
        ForEachChildGameObject(*transform, [&](GameObject& child) { PrepareHierarchyForDestruction(child); });
    }
}

// What a hierarchy's delete left: a part another thread still reads stays loaded (see
// DeleteObjectNow), and with it whatever holds it.
enum class HierarchyLeft { kNothing, kTransform, kGameObjectAlone };

// Declared ahead because the two functions call each other: a game object deletes its children's
// hierarchies, and each of those is a game object again.
HierarchyLeft DeleteHierarchy(GameObject& gameObject);

// A refused delete is rare: what stays listed is moved to the front of its list as the walk
// goes, so the ordinary path, which deletes the whole list with its holder, keeps no record and
// changes nothing. A deleted entry is never read again: its reference points at freed memory.
struct ChildrenLeft {
    // Set only by a child game object whose transform stays. An entry without a game object
    // remains listed but does not set it, so it cannot hold the parent back.
    bool childKept = false;
    // How many entries at the front of the child list are still good; whatever follows may refer
    // to deleted transforms.
    size_t listed = 0;
};

ChildrenLeft DeleteChildHierarchies(Transform& transform) {
    Transform::TransformComList& list = transform.GetChildrenInternal();
    ChildrenLeft left;
    for (size_t i = 0; i < list.size(); ++i) {
        Transform* child = transform.GetChild(static_cast<int>(i));
        GameObject* childObject = child ? child->GetGameObjectPtr() : nullptr;
        // A child of which only the game object is left counts as gone here: its transform was
        // deleted, and the entry in this list refers to that transform.
        const bool stays = !childObject || DeleteHierarchy(*childObject) == HierarchyLeft::kTransform;
        left.childKept = left.childKept || (childObject && stays);
        if (!stays) continue;
        // With children A, B and C of which only B stays, i is 1 and listed is 0, so B is copied
        // over A's entry and listed becomes 1. While everything is deleted, or everything stays,
        // no entry is written.
        if (left.listed != i) list[left.listed] = list[i];
        ++left.listed;
    }
    return left;
}

// Only for a transform that stays: the children its walk deleted go from its list.
void KeepListedChildren(Transform& transform, size_t listed) {
    Transform::TransformComList& list = transform.GetChildrenInternal();
    // In the example of A, B and C the list now reads B, B, C with one listed, and cutting from
    // index 1 leaves B alone.
    list.erase(list.begin() + listed, list.end());
}

// A transform stays while a child's does, and its game object while any of its components
// does; the transform goes last, so a game object kept for a component keeps its place in the
// hierarchy. Nothing kept lists a deleted part.
HierarchyLeft DeleteHierarchy(GameObject& gameObject) {
    Transform* transform = TransformOf(gameObject);
    // Children go first, because a transform kept below must keep this one too. A game object
    // without a transform has no children to walk.
    const ChildrenLeft children = transform ? DeleteChildHierarchies(*transform) : ChildrenLeft();
    GameObject::Container& list = gameObject.GetComponentContainer();
    // Starts from the children's result, so a kept child has the same effect as a kept component:
    // the transform and the game object both stay.
    bool componentKept = children.childKept;
    size_t listed = 0;
    // The transform's position in the shortened list, not in the original one, because it is used
    // after the list has been cut.
    size_t transformAt = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* component = gameObject.GetComponentAtIndex(static_cast<int>(i));
        const bool isTransform = transform && component == transform;
        // The transform test comes first and stops the evaluation, so the loop never deletes the
        // transform. Its turn comes below, once it is known whether anything else was kept.
        const bool stays = isTransform || !DeleteObjectNow(component);
        componentKept = componentKept || (stays && !isTransform);
        if (!stays) continue;
        if (isTransform) transformAt = listed;
        if (listed != i) list[listed] = list[i];
        ++listed;
    }
    // Not even tried when a component or child was kept. From here on, a transform that is gone
    // means that every other component is gone as well.
    const bool transformGone = transform && !componentKept && DeleteObjectNow(transform);
    // The game object is deleted last and only when nothing it lists is left. A transform that
    // refused its delete therefore keeps its game object too.
    if (!componentKept && (transformGone || !transform) && DeleteObjectNow(&gameObject)) {
        return HierarchyLeft::kNothing;
    }
    // For a list of transform, A, B where only B is kept, the loop leaves transform, B, B with two
    // listed, and this cuts the third entry.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(listed), list.end());
    if (transformGone) {
        // Reached when the transform was deleted but the game object then refused: the loop had
        // kept the transform's entry, and it must not outlive the transform.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(transformAt));
    } else if (transform) {
        // Needed only while the transform lives; a deleted one took its child list with it.
        KeepListedChildren(*transform, children.listed);
    }
    // Called once the lists are trimmed, so that it finds no entries of deleted parts.
    gameObject.DestroyRefused();
    return transformGone || !transform ? HierarchyLeft::kGameObjectAlone : HierarchyLeft::kTransform;
}

}  // namespace

Component* ProduceAndAttachComponent(GameObject& gameObject, int classID, MonoScript* script, std::string* error) {
    Object* produced = Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (!produced || !produced->IsDerivedFrom(Component::GetClassIDStatic())) {
        // Nothing owns an object that is not a component, so it is deleted here before the failure
        // is reported.
        if (produced) {
            DeleteObjectNow(produced);
        }
        if (error) {
            *error = FormatString("Can't add component because the component '%s' can't be produced.",
                                  Object::ClassIDToString(classID));
        }
        return nullptr;
    }
    Component* component = static_cast<Component*>(produced);
    // Reset runs here on the bare component and again below, when it has its game object and, for
    // a script component, its script.
    component->Reset();
    gameObject.AddComponentInternal(component);
    if (classID == kMonoBehaviourClassID) {
        // Set before the second Reset, ResetToContext and the wake, so that all three run with the
        // script in place. A null script is passed on as it is; AddComponent has already refused
        // one.
        static_cast<MonoBehaviour*>(component)->SetScript(PPtr<MonoScript>(script));
    }
    component->Reset();
    component->ResetToContext();
    component->WakeAfterLoad(4);
    if (classID == kMonoBehaviourClassID && script != nullptr) {
        // The first notice went out before the script was set: the components that take
        // what a script offers (audio sources and listeners its filter) look again.
        MessageData data;
        // The payload is the component's address carried as an integer, and the type tells the
        // receiver to read it as a Component.
        data.type = Component::GetClassIDStatic();
        data.data = reinterpret_cast<intptr_t>(component);
        gameObject.SendMessage(kDidAddComponent, data);
    }
    return component;
}

void SetScriptRequirementsFunction(ScriptRequirementsFunction function) { gScriptRequirements = function; }

// The name is set after Reset, so resetting cannot undo it, and before the wake, so the object
// wakes under its final name.
void ResetNameAndWake(Object& object, const std::string& name) {
    object.Reset();
    object.SetName(name.c_str());
    object.WakeAfterLoad(4);
}

// Activation comes last, on an object that is already named and awake. The creating functions add
// their components after this, so those join an active game object.
void ResetNameWakeAndActivate(GameObject& gameObject, const std::string& name) {
    ResetNameAndWake(gameObject, name);
    gameObject.Activate();
}

void ResetObjectToContext(Object& object) {
    object.Reset();
    object.ResetToContext();
    object.WakeAfterLoad(0);
}

namespace {

// The result is raw: the caller still has to reset, name and wake it, which ResetNameAndWake does.
GameObject* ProduceGameObject() {
    return static_cast<GameObject*>(
        Object::CreateByClassID(GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
}

void AddComponentsFromList(GameObject& gameObject, const char* className, va_list names) {
    // The names must end with a null pointer, as nothing else marks the end of the list; a null
    // first name means no components at all. Order matters: a component that needs another finds
    // it present if that one is named earlier.
    for (const char* name = className; name; name = va_arg(names, const char*)) {
        std::string error;
        if (!AddComponentByName(gameObject, name, &error)) {
            // A name that fails is logged and the rest are still tried, so the caller gets its
            // game object with whatever could be added.
            ErrorStringObject(error, &gameObject);
        }
    }
}

}  // namespace

// Reads through the caller's va_list, so the caller keeps the duty of va_start and va_end and must
// not read further names from it afterwards.
GameObject* CreateGameObjectWithVAList(const std::string& name, const char* className, va_list names) {
    GameObject* gameObject = ProduceGameObject();
    ResetNameWakeAndActivate(*gameObject, name);
    AddComponentsFromList(*gameObject, className, names);
    return gameObject;
}

GameObject* CreateGameObject(const std::string& name, const char* className, ...) {
    va_list names;
    va_start(names, className);
    GameObject* gameObject = CreateGameObjectWithVAList(name, className, names);
    va_end(names);
    return gameObject;
}

GameObject* CreateFlaggedGameObject(const std::string& name, bool activate, int hideFlags, const char* className, ...) {
    GameObject* gameObject = ProduceGameObject();
    // Set before the object is woken or activated, and before components are added, because
    // AddComponent reads the hide flags.
    gameObject->SetHideFlags(hideFlags);
    if (activate) {
        ResetNameWakeAndActivate(*gameObject, name);
    } else {
        ResetNameAndWake(*gameObject, name);
    }
    va_list names;
    va_start(names, className);
    AddComponentsFromList(*gameObject, className, names);
    va_end(names);
    return gameObject;
}

void AddComponents(GameObject& gameObject, const char* className, ...) {
    va_list names;
    va_start(names, className);
    AddComponentsFromList(gameObject, className, names);
    va_end(names);
}

Component* AddComponentByName(GameObject& gameObject, const char* className, std::string* error) {
    std::string name = className ? className : "";
    // Comparing is valid for a name shorter than the prefix too: compare uses the characters there
    // are and finds them unequal. The prefix followed by Camera becomes Camera.
    if (name.compare(0, sizeof(kEngineNamespacePrefix) - 1, kEngineNamespacePrefix) == 0) {
        name.erase(0, sizeof(kEngineNamespacePrefix) - 1);
    }
    // Engine classes are looked up before scripts, so an engine component wins over a script of
    // the same name. A name that belongs to an engine class other than a component still gets its
    // chance as a script.
    int classID = Object::StringToClassID(name.c_str());
    if (classID != -1 && Object::IsClassDerivedFrom(classID, Component::GetClassIDStatic())) {
        return AddComponent(gameObject, classID, nullptr, error);
    }
    // Scripts exist only once the scripting runtime's manager is loaded.
    MonoScript* script = GetScriptingManagerPtr() ? ScriptClassCache::FindByName(name.c_str()) : nullptr;
    if (script) {
        return AddComponent(gameObject, kMonoBehaviourClassID, script, error);
    }
    if (classID == -1) {
        SetError(error, FormatString("Can't add component because class '%s' doesn't exist!", name.c_str()));
    } else {
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", name.c_str()));
    }
    return nullptr;
}

// Passes concrete classes and unknown IDs alike; the latter are left for AddComponent to judge.
// Only an abstract class is refused, because nobody but the user can choose which derived class to
// add.
bool CanAddAbstractRequirement(GameObject& gameObject, int classID, std::string* error) {
    const ClassRecord* record = Object::ClassInfoForId(classID);
    if (!record || !record->isAbstract) {
        return true;
    }
    std::vector<int> derived;
    Object::FindAllDerivedClasses(classID, derived, true);
    // Sorted by class ID so that the message lists the choices in a steady order.
    std::sort(derived.begin(), derived.end());
    std::string choices;
    for (int id : derived) {
        // Each name is quoted and all but the first get a separator: two classes A and B give 'A'
        // or 'B', with the quotes.
        choices += (choices.empty() ? "'" : " or '") + std::string(ClassName(id)) + "'";
    }
    SetError(error, FormatString("Adding component failed. Add required component of type %s to the game object '%s' "
                                 "first.",
                                 choices.c_str(), gameObject.GetName()));
    return false;
}

// The checks on the class and the game object come before anything is added, so a refusal by one
// of them leaves the game object unchanged. Requirements follow, and the component itself is made
// last.
Component* AddComponent(GameObject& gameObject, int classID, MonoScript* script, std::string* error) {
    const char* name = ClassName(classID);
    if (!Object::IsClassDerivedFrom(classID, Component::GetClassIDStatic())) {
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", name));
        return nullptr;
    }
    // The count includes derived classes, so a component of a subclass already present blocks a
    // second one, unless the class allows several.
    if (gameObject.CountComponentsDerivedFrom(classID) > 0 && !DoesClassAllowMultipleComponents(classID)) {
        SetError(error, FormatString("Can't add component '%s' to %s because such a component is already added to the "
                                     "game object!",
                                     name, gameObject.GetName()));
        return nullptr;
    }
    if ((gameObject.GetHideFlags() & kGeneratedPrefabHideFlag) && gameObject.IsPersistent()) {
        SetError(error, FormatString("Can't add component '%s' to %s because the game object is a generated prefab and "
                                     "can only be modified through an AssetPostprocessor.",
                                     name, gameObject.GetName()));
        return nullptr;
    }
    // Each missing requirement is added through this same function and so brings its own
    // requirements first. A derived component already present satisfies one.
    for (int required : FindRequiredComponents(classID)) {
        if (gameObject.CountComponentsDerivedFrom(required) > 0) {
            continue;
        }
        std::string inner;
        if (!CanAddAbstractRequirement(gameObject, required, &inner) ||
            !AddComponent(gameObject, required, nullptr, &inner)) {
            // The reason goes to the log with this game object as context, and the caller's error
            // text is not set. Requirements added before the failing one stay.
            ErrorStringObject(inner, &gameObject);
            return nullptr;
        }
    }
    if (classID == kMonoBehaviourClassID) {
        // Checked before the script's requirements, so a refused script does not leave their
        // components behind. An empty refusal also proves that the script is not null, which the
        // dereference below relies on.
        std::string refusal = CheckScript(script);
        if (!refusal.empty()) {
            SetError(error, refusal);
            return nullptr;
        }
        AddScriptRequirements(gameObject, *script);
    }
    const ClassRecord* record = Object::ClassInfoForId(classID);
    if (record && record->isAbstract) {
        SetError(error, FormatString("Cannot add component of type '%s' because it is abstract. Add component of type "
                                     "that is derived from '%s' instead.",
                                     name, name));
        return nullptr;
    }
    return ProduceAndAttachComponent(gameObject, classID, script, error);
}

Component* FindComponentByClassOrScript(GameObject& gameObject, int classID, MonoScript* script) {
    if (classID != kMonoBehaviourClassID) {
        return gameObject.FindComponentDerivedFrom(classID);
    }
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        if (gameObject.GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID) {
            continue;
        }
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentAtIndex(i));
        // Compares instance IDs instead of script pointers, so the behaviour's script reference
        // need not be resolved. A null script accepts the first MonoBehaviour in the list.
        if (script == nullptr || behaviour->GetScript().GetInstanceID() == script->GetInstanceID()) {
            return behaviour;
        }
    }
    return nullptr;
}

// Walks the list of active tagged objects, so an inactive game object is not found. With several
// matches the first in list order wins.
GameObject* FindGameObjectWithTag(unsigned tag) {
    List& tagged = GetActiveGameObjectLists().tagged;
    for (ListNode* node = tagged.First(); node != tagged.End(); node = node->GetNext()) {
        GameObject* gameObject = static_cast<GameObjectListNode*>(node)->GetOwner();
        if (gameObject->GetTag() == tag) {
            return gameObject;
        }
    }
    return nullptr;
}

// Appends to the vector without clearing it, as FindAllGameObjects does too.
void FindGameObjectsWithTag(unsigned tag, std::vector<GameObject*>& out) {
    List& tagged = GetActiveGameObjectLists().tagged;
    for (ListNode* node = tagged.First(); node != tagged.End(); node = node->GetNext()) {
        GameObject* gameObject = static_cast<GameObjectListNode*>(node)->GetOwner();
        if (gameObject->GetTag() == tag) {
            out.push_back(gameObject);
        }
    }
}

Behaviour* FindMainCamera() {
    std::vector<GameObject*> candidates;
    FindGameObjectsWithTag(kMainCameraTag, candidates);
    for (GameObject* gameObject : candidates) {
        Behaviour* camera = static_cast<Behaviour*>(gameObject->FindComponentDerivedFrom(kCameraClassID));
        // A tagged object without a camera, or with a disabled one, is passed over and the search
        // goes on, so the result is the first enabled camera and not merely the first tagged
        // object.
        if (camera && camera->GetEnabled()) {
            return camera;
        }
    }
    return nullptr;
}

void FindAllGameObjects(std::vector<GameObject*>& out) {
    std::vector<Object*> objects;
    Object::FindObjectsOfType(GameObject::GetClassIDStatic(), &objects, false);
    for (Object* object : objects) {
        out.push_back(static_cast<GameObject*>(object));
    }
}

void SendMessageToAllGameObjects(const MessageIdentifier& message, MessageData& data) {
    std::vector<GameObject*> all;
    FindAllGameObjects(all);
    // Keeps IDs and not pointers, since a receiver may destroy other game objects while the
    // message goes round. The set also fixes the order by ID, and objects created during the send
    // are not reached.
    std::set<InstanceID> active;
    for (GameObject* gameObject : all) {
        if (gameObject->IsActive()) {
            active.insert(gameObject->GetInstanceID());
        }
    }
    for (InstanceID id : active) {
        Object* object = Object::LookupObjectById(id);
        // Checked again for each receiver, because an earlier one may have destroyed or
        // deactivated it since the IDs were collected.
        if (object && static_cast<GameObject*>(object)->IsActive()) {
            static_cast<GameObject*>(object)->SendMessage(message, data);
        }
    }
}

std::string ObjectToString(Object* object) {
    if (!object) {
        return "null";
    }
    // A script component shows the full name of its script class, since its engine class name
    // would be the same for every script.
    std::string typeName = object->GetClassID() == kMonoBehaviourClassID
                               ? static_cast<MonoBehaviour*>(object)->GetScriptFullClassName()
                               : std::string(kEngineNamespacePrefix) + object->GetClassName();
    return FormatString("%s (%s)", object->GetName(), typeName.c_str());
}

namespace {

// The component types a script class requires through its attributes.
std::vector<MonoClass*> RequiredScriptingClasses(MonoClass* klass) {
    std::vector<MonoClass*> classes;
    // Without the scripting manager or its helper method the list is empty, so the removal check
    // sees no script dependants.
    MonoMethod* method = GetScriptingManagerPtr() ? GetScriptingManager().GetCommonClasses().getRequiredComponents : nullptr;
    if (method == nullptr) {
        return classes;
    }
    void* arguments[1] = {TypeObjectForClass(klass)};
    MonoArray* types = reinterpret_cast<MonoArray*>(CallStaticMethod(method, arguments));
    // The length helper turns a null array into zero, so a class without requirements simply skips
    // the loop. Null types inside the array are skipped below.
    for (int i = 0; i < ManagedArrayLengthOrZero(types); ++i) {
        MonoReflectionType* type = mono_array_get(types, MonoReflectionType*, i);
        if (MonoClass* required = type != nullptr ? ClassFromReflectionType(type) : nullptr) {
            classes.push_back(required);
        }
    }
    return classes;
}

}  // namespace

bool IsComponentOfScriptingClass(Component& component, MonoClass* klass) {
    MonoClass* componentClass = nullptr;
    if (component.GetClassID() == kMonoBehaviourClassID) {
        componentClass = static_cast<MonoBehaviour&>(component).GetScriptClass();
    } else if (GetScriptingManagerPtr() && component.GetClassID() < GetScriptingManager().GetClassIDTableSize()) {
        componentClass = GetScriptingManager().ClassIDToScriptingClass(component.GetClassID());
    }
    // A subclass test and not equality: a component of a derived class meets a requirement for its
    // base class.
    return ScriptingClassIsSubclassOf(componentClass, klass);
}

std::string GetComponentDisplayName(Component& component) {
    if (component.GetClassID() == kMonoBehaviourClassID) {
        // When the script itself is not available, the name falls back to the engine class name
        // below.
        if (MonoScript* script = static_cast<MonoBehaviour&>(component).GetScriptPtr()) {
            return std::string(script->GetName()) + " (Script)";
        }
    }
    return component.GetClassName();
}

bool CanRemoveComponent(Component& component, std::string* error) {
    if (error) {
        // Cleared first because a refusal can come without a text: a component that is not listed
        // on a game object returns false with the error empty.
        error->clear();
    }
    GameObject* gameObject = component.GetGameObjectPtr();
    if (!gameObject || gameObject->GetComponentIndex(&component) == -1) {
        return false;
    }
    int classID = component.GetClassID();
    if (classID == Transform::GetClassIDStatic()) {
        if (error) {
            *error = "Can't destroy Transform component. If you want to destroy the game object please call 'Destroy' "
                     "on the game object instead. Destroying the transform component is not allowed.";
        }
        return false;
    }
    std::string dependants;
    auto addDependant = [&](const std::string& name) {
        if (!dependants.empty()) {
            dependants += ", ";
        }
        dependants += name;
    };
    MonoClass* componentScriptClass =
        classID == kMonoBehaviourClassID ? static_cast<MonoBehaviour&>(component).GetScriptClass() : nullptr;
    // The loop also passes the component itself, so this ends at one when it is the only one of
    // its kind.
    int sameKind = 0;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i) {
        int entryClassID = gameObject->GetComponentClassIDAtIndex(i);
        // Scripts all share one class ID, so two of them are of the same kind only when their
        // script classes match; everything else is compared by class ID.
        if (entryClassID == kMonoBehaviourClassID && classID == kMonoBehaviourClassID) {
            MonoClass* entryClass = static_cast<MonoBehaviour*>(gameObject->GetComponentAtIndex(i))->GetScriptClass();
            sameKind += entryClass == componentScriptClass ? 1 : 0;
        } else {
            sameKind += entryClassID == classID ? 1 : 0;
        }
        const std::vector<int>& required = FindRequiredComponents(entryClassID);
        // Engine requirements are matched by the exact class ID here, unlike the script
        // requirements below, which accept derived classes.
        if (std::find(required.begin(), required.end(), classID) != required.end()) {
            addDependant(Object::ClassIDToString(entryClassID));
        }
        if (entryClassID != kMonoBehaviourClassID) {
            continue;
        }
        MonoClass* entryClass = static_cast<MonoBehaviour*>(gameObject->GetComponentAtIndex(i))->GetScriptClass();
        if (entryClass == nullptr) {
            continue;
        }
        for (MonoClass* requiredClass : RequiredScriptingClasses(entryClass)) {
            if (IsComponentOfScriptingClass(component, requiredClass)) {
                addDependant(GetClassName(entryClass) + " (Script)");
            }
        }
    }
    // Another component of the same kind satisfies the dependants.
    if (dependants.empty() || sameKind >= 2) {
        return true;
    }
    if (error) {
        *error = FormatString("Can't remove %s because %s depends on it", GetComponentDisplayName(component).c_str(),
                              dependants.c_str());
    }
    return false;
}

namespace {

void DestroyWhenDue(Object* object, void* userData) {
    (void)userData;
    // The checks run when the call is due, not when it was queued, so a dependant added in the
    // meantime still blocks the removal.
    DestroyObjectWithChecks(object, false);
}

}  // namespace

void DestroyObjectDelayed(Object* object, float delay) {
    DelayedCallManager* manager = GetDelayedCallManagerPtr();
    // Without the manager nothing is queued, and the object stays.
    if (!object || !manager) {
        return;
    }
    manager->CallDelayed(DestroyWhenDue, object, delay, nullptr, 0.0f, nullptr,
                         DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate);
}

// Deletes directly, without the destroy notifications, and holds the object map's lock from the
// first component to the game object. The optional vector receives the IDs of the game object and
// its components, including those not loaded.
void DeleteGameObjectAndComponentsLocked(GameObject& gameObject, std::vector<InstanceID>* queuedToDrop) {
    LockObjectMap();
    if (queuedToDrop) queuedToDrop->push_back(gameObject.GetInstanceID());
    for (GameObject::ComponentPair& entry : gameObject.GetComponentContainer()) {
        // A component not loaded has nothing to delete. Loading it here would wait for the
        // persistent manager's read lock inside the object map's lock, against a loading
        // thread that takes the object map's inside the read lock.
        Object* component = entry.second.IsResolved() ? entry.second.Resolve()
                                                      : Object::LookupObjectById(entry.second.GetInstanceID());
        // The ID is recorded whether or not the component was found in memory; zero marks an empty
        // reference and is left out.
        if (queuedToDrop && entry.second.GetInstanceID() != 0) queuedToDrop->push_back(entry.second.GetInstanceID());
        if (component) Object::DeleteObjectInternal(component);
    }
    // Comes after the loop, which still walks the container this game object owns.
    Object::DeleteObjectInternal(&gameObject);
    UnlockObjectMap();
}

void DestroyGameObjectHierarchy(GameObject& gameObject) {
    PrepareHierarchyForDestruction(gameObject);
    Transform* transform = TransformOf(gameObject);
    // Read before RemoveFromParent, which ends the link, because it is needed again if the delete
    // is refused.
    Transform* father = transform ? transform->GetParent() : nullptr;
    if (transform) {
        transform->RemoveFromParent();
    }
    // Only a transform that stayed has to return to its father's list. After a complete delete, or
    // when just the game object is left, there is nothing to list.
    if (DeleteHierarchy(gameObject) != HierarchyLeft::kTransform || !father) {
        return;
    }
    // Kept with its transform, whose father still names it: the father lists it again.
    if (Transform* kept = TransformOf(gameObject)) {
        Transform::TransformComList::value_type child;
        child.SetObject(kept);
        // Added at the end, so a kept child may no longer stand at its former place among its
        // siblings.
        father->GetChildrenInternal().push_back(child);
    }
}

// Deletes the children's hierarchies and leaves the transform itself to the caller. True means
// that no child holds it back; its child list is then left untrimmed and may refer to deleted
// transforms, so the caller must not walk it again. False means that it must stay, with only the
// kept entries listed.
bool DestroyTransformChildren(Transform& transform) {
    ForEachChildGameObject(transform, [&](GameObject& child) { PrepareHierarchyForDestruction(child); });
    transform.RemoveFromParent();
    const ChildrenLeft left = DeleteChildHierarchies(transform);
    if (!left.childKept) return true;
    KeepListedChildren(transform, left.listed);
    return false;
}

namespace {

// Answers whether the component may still be deleted by the caller; the entry taken off its
// game object and where it stood, if it was taken off.
bool DestroyComponentWithChecks(Component& component, bool skipDependencyCheck, GameObject::ComponentPair* taken,
                                int* takenAt) {
    // Saved now, because after a callback the component may be gone and its own ID could not be
    // read.
    InstanceID id = component.GetInstanceID();
    GameObject* gameObject = component.GetGameObjectPtr();
    // A component off any game object has no dependants and no list entry, so it only gets its
    // notification. takenAt keeps its -1, and a refused delete puts nothing back.
    if (!gameObject) {
        component.BeforeComponentDestroy();
        return true;
    }
    bool scriptBeingDestroyed = component.GetClassID() == kMonoBehaviourClassID &&
                                static_cast<MonoBehaviour&>(component).IsBeingDestroyed();
    // Catches a destroy call made from inside the callbacks of a destruction that is already
    // running.
    if (scriptBeingDestroyed || gameObject->IsBeingDestroyed()) {
        ErrorStringObject(kDestroyingMultipleTimes, &component);
        return false;
    }
    std::string error;
    if (!skipDependencyCheck && !CanRemoveComponent(component, &error)) {
        ErrorStringObject(error, &component);
        return false;
    }
    // Callbacks may destroy the component themselves; the saved id tells.
    if (gameObject->IsActive()) {
        component.Deactivate(GameObject::kWillDestroySingleComponentDeactivate);
        // Compares the address as well as asking whether the ID is still known. False tells the
        // caller to leave the pointer alone, as the object may already have been freed.
        if (Object::LookupObjectById(id) != &component) {
            return false;
        }
    }
    component.BeforeComponentDestroy();
    if (Object::LookupObjectById(id) != &component) {
        return false;
    }
    // Looked up after the callbacks, which may have added or removed components and so shifted the
    // index.
    int index = gameObject->GetComponentIndex(&component);
    if (index == -1) {
        ErrorStringObject("Component Removing internal failure", &component);
    } else {
        *taken = gameObject->GetComponentContainer()[static_cast<size_t>(index)];
        *takenAt = index;
        // The entry and its index are copied out first, since PutComponentBack needs both if the
        // delete is refused.
        gameObject->RemoveComponentAtIndex(index);
    }
    return true;
}

// A component whose delete was refused goes back where it was: left live off its game object
// it would be stored nowhere. Its game object stays active, so it is woken again as an
// activation wakes it: left deactivated it would be enabled yet not running.
void PutComponentBack(Component& component, GameObject& gameObject, const GameObject::ComponentPair& entry,
                      int index) {
    GameObject::Container& list = gameObject.GetComponentContainer();
    // The index is limited to the current size, because the list may have become shorter since the
    // entry was taken. With index 3 and two entries left, it goes to the end.
    list.insert(list.begin() + std::min<std::ptrdiff_t>(index, static_cast<std::ptrdiff_t>(list.size())), entry);
    // The list entry and this link back are both restored before the component is told of the
    // refusal and woken, so it finds itself attached again.
    component.SetGameObjectInternal(&gameObject);
    component.DestroyRefused();
    if (gameObject.IsActive()) component.WakeAfterLoad(8);
    // The list has changed, so the messages the game object supports have to be worked out anew.
    gameObject.SetSupportedMessagesDirty();
}

}  // namespace

void DestroyObjectWithChecks(Object* object, bool skipDependencyCheck) {
    // Checked before anything else, so the object is left untouched while immediate destruction is
    // switched off.
    if (GetDisableImmediateDestruction()) {
        ErrorStringObject("Destroying object immediately is not permitted during physics trigger and contact "
                          "callbacks. You must use Destroy instead.",
                          object);
        return;
    }
    if (!object) {
        return;
    }
    if (object->IsDerivedFrom(Component::GetClassIDStatic())) {
        Component& component = *static_cast<Component*>(object);
        // Read before the checks, because the component is taken off its game object there and
        // could not be asked afterwards.
        GameObject* gameObject = component.GetGameObjectPtr();
        GameObject::ComponentPair taken;
        int takenAt = -1;
        // The order of the conditions matters: the delete is tried only if the checks allow it,
        // and the entry goes back only if that delete was refused and the entry had really been
        // taken off.
        if (DestroyComponentWithChecks(component, skipDependencyCheck, &taken, &takenAt) && !DeleteObjectNow(object) &&
            gameObject && takenAt != -1) {
            PutComponentBack(component, *gameObject, taken, takenAt);
        }
        return;
    }
    if (object->IsDerivedFrom(GameObject::GetClassIDStatic())) {
        GameObject* gameObject = static_cast<GameObject*>(object);
        if (gameObject->IsBeingDestroyed()) {
            ErrorStringObject(kDestroyingMultipleTimes, object);
            return;
        }
        // The transform goes with its game object here, although CanRemoveComponent refuses to
        // remove one on its own.
        DestroyGameObjectHierarchy(*gameObject);
        return;
    }
    if (object->GetClassID() == kAssetBundleClassID) {
        ErrorStringObject("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an "
                          "asset bundle.",
                          object);
        return;
    }
    // Objects of other kinds stand in no component or child list, so a refused delete leaves
    // nothing to repair and the result is not needed.
    DeleteObjectNow(object);
}
