#include "Runtime/Misc/PersistentLevelServices.h"

#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/PreloadManager.h"

#include <gtest/gtest.h>

// The loading thread's textures wait in a queue that the main thread's preload step empties.
TEST(PersistentLevelServices, ThePreloadStepUploadsTheTexturesLoadingQueued) {
    StartObjectModel();
    const PreloadManagerServices saved = PreloadManager::GetServices();
    PersistentLevelServices::Install();
    Texture2D* texture = CreateObjectAtRuntime<Texture2D>();
    texture->WakeAfterLoadThreaded();
    ASSERT_EQ(1, Texture2D::PendingUploadCount());
    {
        PreloadManager preload;
        preload.RunMainThreadStep();
    }
    EXPECT_EQ(0, Texture2D::PendingUploadCount());
    DeleteObjectNow(texture);
    PreloadManager::SetServices(saved);
}

// What scripts made while the level ran goes with it, each game object whole: its children
// and its renderers too, though they wait for the next refresh of changed renderers, which
// then meets none of them. What is never saved stays, as the engine's own helpers do.
TEST(PersistentLevelServices, UnloadingTheLevelTakesTheGameObjectsMadeAtRunTimeWhole) {
    StartObjectModel();
    GameObject* made = CreateGameObject("Made", "Transform", "MeshRenderer", nullptr);
    GameObject* child = CreateGameObject("Child", "Transform", "MeshRenderer", nullptr);
    TransformOf(*child).SetParent(&TransformOf(*made));
    GameObject* helper = CreateFlaggedGameObject("Helper", true, Object::kDontSave, "Transform", nullptr);
    std::vector<InstanceID> gone;
    for (GameObject* gameObject : {made, child}) {
        Renderer* renderer = static_cast<Renderer*>(gameObject->FindComponentDerivedFrom(Renderer::GetClassIDStatic()));
        ASSERT_NE(nullptr, renderer);
        renderer->SetInChangedList(true);
        gone.push_back(gameObject->GetInstanceID());
        gone.push_back(renderer->GetInstanceID());
        gone.push_back(TransformOf(*gameObject).GetInstanceID());
    }
    const InstanceID helperID = helper->GetInstanceID();

    PersistentLevelServices::UnloadLoadedLevel();
    for (InstanceID id : gone) EXPECT_EQ(nullptr, Object::LookupObjectById(id)) << id;
    EXPECT_EQ(helper, Object::LookupObjectById(helperID));
    Renderer::RefreshChangedRenderers();
    DestroyObjectWithChecks(helper);
}
