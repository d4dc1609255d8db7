#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

#include <vector>

class Camera;
class Light;
class Material;
class RenderTexture;
class TreeDatabase;
class TreePrototypeRenderData;

// The render texture, 256 pixels high, in which every tree prototype has a vertical strip,
// and the disabled orthographic camera that renders each prototype into its strip as seen
// from the viewing camera's pitch and yaw.
class ImposterRenderTexture {
public:
    static constexpr int kStripHeight = 256;
    static constexpr int kMaximumWidth = 2048;

    explicit ImposterRenderTexture(TreeDatabase& database);
    ~ImposterRenderTexture();
    ImposterRenderTexture(const ImposterRenderTexture&) = delete;
    ImposterRenderTexture& operator=(const ImposterRenderTexture&) = delete;

    // Re-renders every strip when the camera turned by 0.1 degree or more, or the texture
    // was lost, lit by the directional lights that reach the trees' layer.
    void UpdateImposters(Camera& camera, int layer);
    // (Pw, Uw) of the billboard shader from the last pitch.
    Vector2f GetBillboardParams() const;
    void Invalidate();

    bool IsSupported() const { return m_Supported; }
    RenderTexture* GetTexture() const { return m_Texture; }
    Camera* GetCamera() const { return m_Camera; }
    const std::vector<Rectf>& GetRectangles() const { return m_Rectangles; }
    const Matrix4x4f& GetCameraToWorld() const { return m_CameraToWorld; }
    float GetLastPitch() const { return m_LastPitch; }
    float GetLastYaw() const { return m_LastYaw; }

    // Strip layout of prototypes of the aspects: the texture width and one rectangle each.
    static int LayOutStrips(const std::vector<float>& aspects, std::vector<Rectf>& rectangles);
    // b - a wrapped into (-pi, pi].
    static float DeltaAngleRad(float a, float b);

private:
    void RenderPrototype(const Rectf& rectangle, const TreePrototypeRenderData& record, int layer);
    // Makes the freshly cleared texture transparent, keeping its colour.
    void ClearAlpha();
    // The scene's ambient and directional lights as the fixed-function lights of the
    // imposter camera's view, so that a billboard is as bright as the near tree it replaces.
    void SetupLights(int layer);

    TreeDatabase& m_Database;
    std::vector<Rectf> m_Rectangles;
    Camera* m_Camera = nullptr;
    RenderTexture* m_Texture = nullptr;
    Material* m_ClearAlpha = nullptr;
    bool m_Supported = false;
    float m_LastPitch;
    float m_LastYaw;
    Matrix4x4f m_CameraToWorld;
    std::vector<Light*> m_Lights;
};
