#pragma once

#include "Runtime/Camera/RenderLoops/VisibleRenderer.h"
#include "Runtime/Camera/SceneCullingParameters.h"
#include "Runtime/Filters/RendererScene.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class IntermediateRenderers;

// Turns one camera's culling parameters into its list of visible renderers: culls through
// the scene, sends OnWillRenderObject to the renderers that asked for it and then copies each
// renderer's current transform data into its record.
class Culler {
public:
    Culler();
    ~Culler();
    Culler(const Culler&) = delete;
    Culler& operator=(const Culler&) = delete;

    void Cull(SceneCullingParameters& parameters, IntermediateRenderers* intermediateRenderers,
              dynamic_array<VisibleRenderer>& output);
    // Empties the output list; an error when a render is in progress and it held records.
    void Flush();
    // Empties every culler's list and forgets what was visible (level change).
    static void FlushAllCullers();

    // One count of camera culls and renders in progress: true raises it, false lowers it.
    static void SetRendersInProgress(bool raise);
    static int GetRendersInProgress();

    static constexpr const char* kFlushMessage =
        "Flushing Culler but we havent completed rendering. Are you setting material.shader inside of a Render call?";
    static constexpr const char* kRecursiveMessage = "Recursive culling with the same camera is not possible";

private:
    static bool CollectVisible(void* userData, const RendererSceneNode& node, const AABB& box);
    void EmptyOutput();
    void DropRemovedRecords();

    dynamic_array<VisibleRenderer>* m_Output = nullptr;
    // Records whose renderers asked for OnWillRenderObject.
    dynamic_array<int> m_WillRender;
    // The scene handle of each record, -1 for an intermediate renderer.
    dynamic_array<int> m_Handles;
    bool m_Busy = false;
};

// The camera's culling step: its parameters, its culler, its visible list.
void CullCameraThroughScene(Camera& camera);
