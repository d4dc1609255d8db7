using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    public partial struct Touch { public int fingerId; public Vector2 position, deltaPosition; public float deltaTime; public int tapCount, phase; }
    public partial struct AccelerationEvent { public Vector3 acceleration; public float deltaTime; }
    public partial struct LocationInfo { public float latitude, longitude, altitude, horizontalAccuracy, verticalAccuracy; public double timestamp; }

    public sealed partial class Input
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool GetKeyInt(int key);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool GetKeyString(string name);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool GetKeyUpInt(int key);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool GetKeyUpString(string name);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool GetKeyDownInt(int key);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool GetKeyDownString(string name);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern float GetAxis(string axisName);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern float GetAxisRaw(string axisName);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool GetButton(string buttonName);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool GetButtonDown(string buttonName);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool GetButtonUp(string buttonName);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool GetMouseButton(int button);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool GetMouseButtonDown(int button);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool GetMouseButtonUp(int button);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ResetInputAxes();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string[] GetJoystickNames();
        public static extern bool anyKey { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern bool anyKeyDown { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern Vector3 mousePosition { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_get_compositionCursorPos(out Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_set_compositionCursorPos(ref Vector2 value);
        public static Vector2 compositionCursorPos
        {
            get { Vector2 value; INTERNAL_get_compositionCursorPos(out value); return value; }
            set { INTERNAL_set_compositionCursorPos(ref value); }
        }
        public static extern int imeCompositionMode
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
        public static extern bool imeIsSelected { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string inputString { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string compositionString { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern bool eatKeyPressOnTextFieldFocus
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
        public static extern int touchCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Touch GetTouch(int index);
        public static extern bool multiTouchEnabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
        public static extern int accelerationEventCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern AccelerationEvent GetAccelerationEvent(int index);
        public static extern Vector3 acceleration { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int deviceOrientation { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern bool isGyroAvailable { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int mainGyroIndex_Internal();
    }

    public sealed partial class Gyroscope
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool getEnabled_Internal(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void setEnabled_Internal(int index, bool enabled);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Quaternion attitude_Internal(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Vector3 gravity_Internal(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Vector3 userAcceleration_Internal(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Vector3 rotationRate_Internal(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Vector3 rotationRateUnbiased_Internal(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern float getUpdateInterval_Internal(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void setUpdateInterval_Internal(int index, float seconds);
    }

    public sealed partial class Compass
    {
        public static extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
        public static extern float magneticHeading { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern float trueHeading { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern Vector3 rawVector { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern double timestamp { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }

    public sealed partial class LocationService
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Start();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Stop();
        public static extern int status { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern bool isEnabledByUser { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern LocationInfo lastData { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
