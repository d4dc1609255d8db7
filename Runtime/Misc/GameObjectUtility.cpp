#include "Runtime/Misc/GameObjectUtility.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Graphics/ComponentRequirement.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>

namespace {

const int kAssetBundleClassID = 142;
const char* const kDestroyingMultipleTimes =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";

Transform* TransformOf(GameObject& gameObject) {
    return static_cast<Transform*>(gameObject.FindComponentDerivedFrom(Transform::GetClassIDStatic()));
}

void PrepareHierarchyForDestruction(GameObject& gameObject) {
    gameObject.BeforeGameObjectDestroy();
    if (Transform* transform = TransformOf(gameObject)) {
        for (int i = 0; i < transform->GetChildCount(); ++i) {
            Transform* child = transform->GetChild(i);
            if (child && child->GetGameObjectPtr()) {
                PrepareHierarchyForDestruction(child->GetGameObject());
            }
        }
    }
}

void DeleteHierarchy(GameObject& gameObject) {
    if (Transform* transform = TransformOf(gameObject)) {
        for (int i = 0; i < transform->GetChildCount(); ++i) {
            Transform* child = transform->GetChild(i);
            if (child && child->GetGameObjectPtr()) {
                DeleteHierarchy(child->GetGameObject());
            }
        }
    }
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        DeleteObjectNow(gameObject.GetComponentAtIndex(i));
    }
    DeleteObjectNow(&gameObject);
}

}  // namespace

Component* ProduceAndAttachComponent(GameObject& gameObject, int classID, MonoScript* script, std::string* error) {
    (void)script;
    Object* produced = Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (!produced || !produced->IsDerivedFrom(Component::GetClassIDStatic())) {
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
    component->Reset();
    gameObject.AddComponentInternal(component);
    component->Reset();
    component->ResetToContext();
    component->WakeAfterLoad(4);
    return component;
}

std::string GetComponentDisplayName(Component& component) { return component.GetClassName(); }

bool CanRemoveComponent(Component& component, std::string* error) {
    if (error) {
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
    int sameKind = 0;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i) {
        int entryClassID = gameObject->GetComponentClassIDAtIndex(i);
        sameKind += entryClassID == classID ? 1 : 0;
        const std::vector<int>& required = FindRequiredComponents(entryClassID);
        if (std::find(required.begin(), required.end(), classID) == required.end()) {
            continue;
        }
        if (!dependants.empty()) {
            dependants += ", ";
        }
        dependants += Object::ClassIDToString(entryClassID);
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

void DestroyGameObjectHierarchy(GameObject& gameObject) {
    PrepareHierarchyForDestruction(gameObject);
    if (Transform* transform = TransformOf(gameObject)) {
        transform->RemoveFromParent();
    }
    DeleteHierarchy(gameObject);
}

void DestroyTransformChildren(Transform& transform) {
    for (int i = 0; i < transform.GetChildCount(); ++i) {
        Transform* child = transform.GetChild(i);
        if (child && child->GetGameObjectPtr()) {
            PrepareHierarchyForDestruction(child->GetGameObject());
        }
    }
    transform.RemoveFromParent();
    for (int i = 0; i < transform.GetChildCount(); ++i) {
        Transform* child = transform.GetChild(i);
        if (child && child->GetGameObjectPtr()) {
            DeleteHierarchy(child->GetGameObject());
        }
    }
}

namespace {

// Answers whether the component may still be deleted by the caller.
bool DestroyComponentWithChecks(Component& component, bool skipDependencyCheck) {
    InstanceID id = component.GetInstanceID();
    GameObject* gameObject = component.GetGameObjectPtr();
    if (!gameObject) {
        component.BeforeComponentDestroy();
        return true;
    }
    if (gameObject->IsBeingDestroyed()) {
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
        if (Object::LookupObjectById(id) != &component) {
            return false;
        }
    }
    component.BeforeComponentDestroy();
    if (Object::LookupObjectById(id) != &component) {
        return false;
    }
    int index = gameObject->GetComponentIndex(&component);
    if (index == -1) {
        ErrorStringObject("Component Removing internal failure", &component);
    } else {
        gameObject->RemoveComponentAtIndex(index);
    }
    return true;
}

}  // namespace

void DestroyObjectWithChecks(Object* object, bool skipDependencyCheck) {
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
        if (DestroyComponentWithChecks(*static_cast<Component*>(object), skipDependencyCheck)) {
            DeleteObjectNow(object);
        }
        return;
    }
    if (object->IsDerivedFrom(GameObject::GetClassIDStatic())) {
        GameObject* gameObject = static_cast<GameObject*>(object);
        if (gameObject->IsBeingDestroyed()) {
            ErrorStringObject(kDestroyingMultipleTimes, object);
            return;
        }
        DestroyGameObjectHierarchy(*gameObject);
        return;
    }
    if (object->GetClassID() == kAssetBundleClassID) {
        ErrorStringObject("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an "
                          "asset bundle.",
                          object);
        return;
    }
    DeleteObjectNow(object);
}
