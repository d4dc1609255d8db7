using System.Runtime.CompilerServices;

namespace OrvexEngine
{

    public sealed partial class DTV
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void INTERNAL_CALL_SetPointerTextureForDevice(int device, string path, ref Vector2 hotSpot);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string GetPointerTexturePath(int device);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Vector2 GetPointerOffset(int device);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void CalibrateMotion_Internal(int device, int argument);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetPointerAsMouse(int device);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int GetPointerAsMouse();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Vector2 GetPointerLocation(int device);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ForcePointerLocation(int device, int x, int y);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ForcePointerButton(int device, int button, bool pressed);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ForcePointerMode(int device, bool on);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool GetForcePointerMode(int device);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool IsControllerConnected(int device);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void PlayMovie(string path, ref Color color, int controlMode, float volume);

        public sealed partial class Talo
        {
            public static extern int targetDevice { [MethodImpl(MethodImplOptions.InternalCall)] get; }
            public static extern bool loggedIn { [MethodImpl(MethodImplOptions.InternalCall)] get; }
            public static extern string username { [MethodImpl(MethodImplOptions.InternalCall)] get; }
            [MethodImpl(MethodImplOptions.InternalCall)] public static extern void StartPairingMultiMMR();
            [MethodImpl(MethodImplOptions.InternalCall)] public static extern void CompletePairingMultiMMR();
            [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool autoAlignment_Internal(int value, int second, int third, int fourth);
            public static extern bool homeButtonDisabled { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        }

        public sealed partial class Camera
        {
            public static extern int depthMode_Internal { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
            [MethodImpl(MethodImplOptions.InternalCall)] public static extern Vector3 GetJointPosition_Internal(int joint);
            [MethodImpl(MethodImplOptions.InternalCall)] public static extern Vector3 GetJointPositionNormalized_Internal(int joint);
            [MethodImpl(MethodImplOptions.InternalCall)] public static extern Quaternion GetJointRotation_Internal(int joint);
            [MethodImpl(MethodImplOptions.InternalCall)] public static extern float GetJointConfidence_Internal(int joint);
            [MethodImpl(MethodImplOptions.InternalCall)] public static extern void UpdateJointsBoundingBox_Internal();
            public static extern Vector3 jointsMin_Internal { [MethodImpl(MethodImplOptions.InternalCall)] get; }
            public static extern Vector3 jointsMax_Internal { [MethodImpl(MethodImplOptions.InternalCall)] get; }
            public static extern bool enabled { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
            public static extern bool silhouetteEnabled { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
            public static extern bool skeletonEnabled { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
            public static extern bool mirrorEnabled { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
            public static extern Texture2D depthTexture { [MethodImpl(MethodImplOptions.InternalCall)] get; }
            public static extern Texture2D silhouetteTexture { [MethodImpl(MethodImplOptions.InternalCall)] get; }
            [MethodImpl(MethodImplOptions.InternalCall)] public static extern void UpdateDepthTexture();
            [MethodImpl(MethodImplOptions.InternalCall)] public static extern void UpdateSilhouetteTexture();
        }
    }
}
