#pragma once

#include "Runtime/Math/Vector3.h"

class Camera;
class Object;
class Plane;
class Transform;

// The TV's side-by-side stereo output: process-wide settings, the eye being drawn, and the
// per-eye viewport, camera shift, widened frustum and GUI offset. Apart from the GUI eye
// offset everything acts only while stereo is on in side-by-side mode (1).
bool IsStereo3DEnabled();
void SetStereo3DEnabled(bool on);
int GetStereo3DMode();
void SetStereo3DModeSetting(int mode);
bool IsStereo3DSideBySide();

float GetStereo3DGUIDepth();
void SetStereo3DGUIDepth(float depth);
float GetStereo3DCursorDepth();
void SetStereo3DCursorDepth(float depth);
float GetStereo3DMaxSeparation();
void SetStereo3DMaxSeparation(float separation);
float GetStereo3DMaxGUISeparation();
void SetStereo3DMaxGUISeparation(float separation);
float GetStereo3DTargetOffset();
void SetStereo3DTargetOffset(float offset);
float GetStereo3DTargetTightness();
void SetStereo3DTargetTightness(float tightness);
Object* GetStereo3DTarget();
void SetStereo3DTarget(Object* target);

void SetCameraMaxSeparation(Camera* camera, float separation);
float GetCameraMaxSeparation(Camera* camera);
bool IsCameraMaxSeparationOverridden(Camera* camera);
void ResetCameraMaxSeparation(Camera* camera);
void ResetAllCameraMaxSeparation();

// 0 draws the right-hand view (right half, camera shifted right), 1 the left-hand view.
int GetStereo3DEye();
void SetStereo3DEye(int eye);
void UpdateStereo3D();

float GetStereo3DSeparation(bool useGlobal);
void AdjustViewportForStereo3D(int& x, int& y, int& width, int& height);
void SetStereo3DEyeViewport();
bool ResetStereo3DViewport();
void ShiftCameraForStereo3D(const Vector3f& basePosition, Transform& cameraTransform);
void ExpandFrustumForStereo3D(const Camera& camera, Plane& left, Plane& right);
float GetStereo3DEyeOffset(bool useGUIDepth);
// Puts every setting back to its start value (tests and player shutdown).
void ResetStereo3DSettings();
// The platform layer's switch of the TV's 3D mode, set by the player's platform services.
void SetPlatformStereo3DModeFunction(void (*function)(int mode));
