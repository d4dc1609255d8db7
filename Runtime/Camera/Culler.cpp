#include "Runtime/Camera/Culler.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Utilities/LogAssert.h"

#include <set>

namespace {

int g_RendersInProgress = 0;

std::set<Culler*>& Cullers() {
    static std::set<Culler*> cullers;
    return cullers;
}

}  // namespace

void Culler::SetRendersInProgress(bool raise) { g_RendersInProgress += raise ? 1 : -1; }

int Culler::GetRendersInProgress() { return g_RendersInProgress; }

Culler::Culler() : m_WillRender(kMemRenderer), m_Handles(kMemRenderer) { Cullers().insert(this); }

Culler::~Culler() {
    Flush();
    Cullers().erase(this);
}

void Culler::EmptyOutput() {
    if (m_Output != nullptr) m_Output->clear();
    m_Handles.clear();
}

void Culler::Flush() {
    if (m_Output != nullptr && !m_Output->empty() && g_RendersInProgress != 0) ErrorString(kFlushMessage);
    EmptyOutput();
}

void Culler::FlushAllCullers() {
    if (g_RendersInProgress != 0) ErrorString(kFlushMessage);
    for (Culler* culler : Cullers()) culler->EmptyOutput();
    if (Orvex::Scene* scene = Orvex::GetScenePtr()) {
        scene->NotifyBecameInvisible();
        scene->ClearVisibility();
    }
}

bool Culler::CollectVisible(void* userData, const RendererSceneNode& node, const AABB&) {
    Culler& culler = *static_cast<Culler*>(userData);
    if (node.intermediate == 0 && node.needsWillRender != 0) {
        culler.m_WillRender.push_back(static_cast<int>(culler.m_Output->size()));
    }
    VisibleRenderer& record = culler.m_Output->push_back(VisibleRenderer());
    record.renderer = node.renderer;
    record.lodFade = GetLODManager().GetLODFade(node.lodGroupIndex, node.lodMask);
    int handle = -1;
    if (node.intermediate == 0) {
        Orvex::Scene& scene = *Orvex::GetScenePtr();
        handle = static_cast<int>(&node - &scene.GetNode(0));
    }
    culler.m_Handles.push_back(handle);
    return true;
}

void Culler::DropRemovedRecords() {
    Orvex::Scene* scene = Orvex::GetScenePtr();
    if (scene == nullptr) return;
    dynamic_array<VisibleRenderer>& output = *m_Output;
    size_t kept = 0;
    for (size_t i = 0; i < output.size(); ++i) {
        if (m_Handles[i] != -1 && scene->IsPendingRemoval(m_Handles[i])) continue;
        output[kept] = output[i];
        m_Handles[kept] = m_Handles[i];
        ++kept;
    }
    output.resize_uninitialized(kept);
    m_Handles.resize_uninitialized(kept);
}

void Culler::Cull(SceneCullingParameters& parameters, IntermediateRenderers* intermediateRenderers,
                  dynamic_array<VisibleRenderer>& output) {
    SetRendersInProgress(true);
    if (m_Busy) {
        ErrorString(kRecursiveMessage);
        SetRendersInProgress(false);
        return;
    }
    m_Busy = true;
    m_Output = &output;
    output.clear();
    m_Handles.clear();
    m_WillRender.clear();
    Orvex::Scene* scene = Orvex::GetScenePtr();
    if (parameters.cullingMask != 0 && scene != nullptr) {
        scene->Cull(parameters, CollectVisible, this, intermediateRenderers);
    }
    if (!m_WillRender.empty()) {
        scene->SetNodesLocked(true);
        for (int record : m_WillRender) {
            // An earlier handler may have destroyed this renderer.
            if (scene->IsPendingRemoval(m_Handles[record])) continue;
            output[record].renderer->OnWillRenderObject();
        }
        scene->SetNodesLocked(false);
        // A handler may have removed or destroyed renderers: their nodes wait for removal.
        DropRemovedRecords();
    }
    for (VisibleRenderer& record : output) record.transformInfo = record.renderer->GetCullData();
    m_Busy = false;
    SetRendersInProgress(false);
}

void CullCameraThroughScene(Camera& camera) {
    SceneCullingParameters parameters;
    camera.CalculateCullingParameters(parameters);
    camera.GetCuller().Cull(parameters, &camera.GetIntermediateRenderers(), camera.GetVisibleRenderers());
}
