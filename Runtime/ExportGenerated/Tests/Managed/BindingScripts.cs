// Scripts of the binding tests: each static method drives bindings the way a game script
// would and answers what it saw; raised exceptions reach the test.
using System;
using Object = OrvexEngine.Object;
using Random = OrvexEngine.Random;
using System.Collections;
using OrvexEngine;

public partial class UnusedScript : MonoBehaviour {}

public partial class Receiver : MonoBehaviour
{
    public static string heard = "";
    void Hear(object value) { heard += name + ":" + value + ";"; }
}

public partial class Invoked : MonoBehaviour
{
    public static int calls;
    void Ping() { calls++; }
}

public static partial class BindingScripts
{
    static string Names(GameObject gameObject)
    {
        Component[] components = gameObject.GetComponents(typeof(Component));
        string text = "'" + gameObject.name + "'";
        foreach (Component component in components)
            text += " " + component.GetType().Name;
        return text;
    }

    public static GameObject MakeUnnamed() { return new GameObject(); }
    public static GameObject MakeNamed(string name) { return new GameObject(name); }
    public static string Describe(GameObject gameObject) { return Names(gameObject); }

    public static string AddByNames(GameObject gameObject)
    {
        Component first = gameObject.AddComponent("OrvexEngine.Rigidbody");
        Component second = gameObject.GetComponent("Rigidbody");
        Component again = gameObject.AddComponent("Rigidbody");
        return (first != null) + " " + (first == second) + " " + (again == null) + " " + Names(gameObject);
    }

    public static Component AddByName(GameObject gameObject, string name) { return gameObject.AddComponent(name); }
    public static Component AddUnusedScript(GameObject gameObject) { return gameObject.AddComponent(typeof(UnusedScript)); }
    public static Component AddMaterial(GameObject gameObject) { return gameObject.AddComponent(typeof(Material)); }

    public static string DestroyNow(Object target)
    {
        Object.Destroy(target);
        return target.name + " " + (target == null);
    }
    public static string AfterDestruction(Object target) { return (target == null) + " " + target.ToString(); }
    public static void DestroyNothing() { Object.Destroy(null); Object.DestroyImmediate(null); Object.Destroy(null, 2.0f); }
    public static string CloneName(Object target) { return Object.Instantiate(target).name; }
    public static string Text(Object target) { return target.ToString(); }

    public static string Find(string path)
    {
        GameObject found = GameObject.Find(path);
        return found == null ? "null" : found.transform.parent == null ? found.name : found.transform.parent.name + "/" + found.name;
    }

    public static string StaticFlag(GameObject gameObject) { gameObject.isStatic = true; return gameObject.isStatic.ToString(); }
    public static void SendHear(GameObject gameObject, string value) { gameObject.SendMessage("Hear", value, 1); }
    public static void BroadcastHear(GameObject gameObject, string value) { gameObject.BroadcastMessage("Hear", value, 0); }
    public static string Heard() { string text = Receiver.heard; Receiver.heard = ""; return text; }

    public static Transform Child(Transform transform, int index) { return transform.GetChild(index); }
    public static void SetParent(Transform transform, Transform parent) { transform.parent = parent; }
    public static void LookAtOwnPosition(Transform transform) { transform.LookAt(transform.position, new Vector3 { y = 1 }); }
    public static void DetachChildren(Transform transform) { transform.DetachChildren(); }
    public static void RotateAroundLocalX(Transform transform, float angle) { transform.RotateAroundLocal(new Vector3 { x = 1 }, angle); }
    public static void RotateAroundWorldX(Transform transform, float angle) { transform.RotateAround(new Vector3 { x = 1 }, angle); }
    public static string Parent(Transform transform) { return transform.parent == null ? "root" : transform.parent.name; }

    public static void SetFixedDeltaTime(float value) { Time.fixedDeltaTime = value; }
    public static void SetMaximumDeltaTime(float value) { Time.maximumDeltaTime = value; }
    public static void SetTimeScale(float value) { Time.timeScale = value; }
    public static float[] TimeSettings() { return new float[] { Time.fixedDeltaTime, Time.maximumDeltaTime, Time.timeScale }; }

    public static string SeedAfterValue(int seed)
    {
        Random.seed = seed;
        int before = Random.seed;
        float value = Random.value;
        return before + " " + unchecked((uint)Random.seed) + " " + (value >= 0 && value < 1);
    }
    public static string Ranges()
    {
        string text = (Random.Range(5.0f, 5.0f) == 5.0f) + " " + Random.Range(3, 3);
        int low = 5, high = 5;
        for (int i = 0; i < 200; i++)
        {
            int value = Random.Range(5, 2);
            low = Math.Min(low, value);
            high = Math.Max(high, value);
        }
        return text + " " + low + ".." + high;
    }

    public static void InvokeRepeating(MonoBehaviour behaviour, float rate) { behaviour.InvokeRepeating("Ping", 0, rate); }
    public static bool IsInvoking(MonoBehaviour behaviour) { return behaviour.IsInvoking("Ping"); }
    public static void StartNullRoutine(MonoBehaviour behaviour) { behaviour.StartCoroutine((IEnumerator)null); }

    public static void Log(int level, string message, Object context)
    {
        if (level == 0) Debug.Log(message, context);
        else if (level == 1) Debug.LogWarning(message);
        else Debug.LogError(message);
    }

    public static void PositionRoundTrips(Transform transform, int count)
    {
        for (int i = 0; i < count; i++)
            transform.position = transform.position;
    }
    // Without the cached pointer every call resolves the instance id.
    public static void PositionRoundTripsByID(Transform transform, int count)
    {
        for (int i = 0; i < count; i++)
        {
            transform.m_CachedPtr = IntPtr.Zero;
            Vector3 position = transform.position;
            transform.m_CachedPtr = IntPtr.Zero;
            transform.position = position;
        }
    }
}

public static partial class ComponentScripts
{
    public static string GameObjectOf(Component component) { return component.gameObject == null ? "null" : component.gameObject.name; }
    public static Transform TransformOf(Component component) { return component.transform; }
}

public partial class Settings : ScriptableObject {}

public static partial class ScriptableScripts
{
    public static ScriptableObject MadeWithNew() { return new Settings(); }
    public static ScriptableObject ByName(string name) { return ScriptableObject.CreateInstance(name); }
}

public static partial class ResourceScripts
{
    public static string LoadAllNames(string folder)
    {
        string text = "";
        foreach (Object found in Resources.LoadAll(folder, typeof(GameObject)))
            text += found.name + ";";
        return text;
    }
    public static string LoadBody(string path)
    {
        Component body = Resources.Load(path, typeof(Rigidbody)) as Component;
        return body == null ? "null" : body.GetType().Name + " of " + body.gameObject.name;
    }
    public static Object LoadWithoutType(string path) { return Resources.Load(path, null); }
}

public static partial class InputScripts
{
    public static bool KeyByCode(int code) { return Input.GetKeyInt(code); }
    public static bool KeyByName(string name) { return Input.GetKeyString(name); }
    public static bool MouseButton(int button) { return Input.GetMouseButton(button); }
    public static float Axis(string name) { return Input.GetAxis(name); }
    public static bool Button(string name) { return Input.GetButton(name) || Input.GetButtonDown(name) || Input.GetButtonUp(name); }
    public static void Touch(int index) { Input.GetTouch(index); }
    public static void AccelerationEvent(int index) { Input.GetAccelerationEvent(index); }
    public static string Joysticks() { return string.Join(",", Input.GetJoystickNames()); }
    public static float[] Mouse() { Vector3 p = Input.mousePosition; return new float[] { p.x, p.y, p.z }; }
    public static float SetGyroInterval(int remote, float seconds)
    {
        Gyroscope.setUpdateInterval_Internal(remote, seconds);
        return Gyroscope.getUpdateInterval_Internal(remote);
    }
    public static float[] Attitude(int remote)
    {
        Quaternion q = Gyroscope.attitude_Internal(remote);
        return new float[] { q.x, q.y, q.z, q.w };
    }
    public static double[] LastLocation()
    {
        LocationInfo info = LocationService.lastData;
        return new double[] { info.latitude, info.longitude, info.altitude, info.horizontalAccuracy, info.verticalAccuracy,
                              info.timestamp };
    }
    public static string Sensors()
    {
        Vector3 raw = Compass.rawVector;
        bool zeros = Compass.trueHeading == 0 && Compass.magneticHeading == 0 && raw.x == 0 && raw.y == 0 && raw.z == 0 &&
                     Compass.timestamp == 0;
        return Compass.enabled + " " + zeros + " " + Input.touchCount + " " + Input.deviceOrientation + " " +
               LocationService.status + " " + LocationService.isEnabledByUser + " " + Input.isGyroAvailable + " " +
               Input.mainGyroIndex_Internal();
    }
}

public static partial class PrefsScripts
{
    public static void SetString(string key, string value) { PlayerPrefs.SetString(key, value); }
    public static void SetFloat(string key, float value) { PlayerPrefs.SetFloat(key, value); }
    public static void SetInt(string key, int value) { PlayerPrefs.SetInt(key, value); }
    public static string Read(string key)
    {
        return PlayerPrefs.GetInt(key, -9) + " " + PlayerPrefs.GetString(key, "none") + " " + PlayerPrefs.HasKey(key);
    }
    public static float ReadFloat(string key) { return PlayerPrefs.GetFloat(key, -9f); }
    public static void Delete(string key) { PlayerPrefs.DeleteKey(key); }
    public static void Save() { PlayerPrefs.Save(); }
    public static string Device()
    {
        return SystemInfo.deviceModel + " " + SystemInfo.deviceName + " " + SystemInfo.processorCount + " " +
               SystemInfo.deviceType + " " + SystemInfo.supportsGyroscope + " " + SystemInfo.supportsShadows;
    }
    public static bool RenderTextureFormat(int format) { return SystemInfo.SupportsRenderTextureFormat(format); }
}

public static partial class ApplicationScripts
{
    public static float[] StreamProgress(int level)
    {
        return new float[] { Application.GetStreamProgressForLevel(level), Application.CanStreamedLevelBeLoaded(level) ? 1f : 0f };
    }
    public static int LevelCount() { return Application.levelCount; }
    public static void Screenshot(string file, int superSize) { Application.CaptureScreenshot(file, superSize); }
    public static bool Authorized(int mode) { return Application.HasUserAuthorization(mode); }
    public static string Fixed()
    {
        return Application.orvexVersion + " " + Application.platform + " " + Application.isEditor + " " +
               Application.isWebPlayer + " " + Application.webSecurityEnabled + " '" + Application.webSecurityHostUrl + "' " +
               Application.streamedBytes + " " + (Application.GetStreamProgressForLevelByName("any") == 1f);
    }
    public static string LogHeard(string message)
    {
        Application.lastLog = "";
        Application.SetLogCallbackDefined(true, false);
        Debug.Log(message);
        Application.SetLogCallbackDefined(false, false);
        string heard = Application.lastLog;
        Application.lastLog = "";
        Debug.Log(message + " again");
        return heard + "|" + Application.lastLog;
    }
    public static void Quit() { Application.Quit(); }
    public static void CancelQuit() { Application.CancelQuit(); }
    public static int NumericVersion(string version) { return Application.GetNumericOrvexVersion(version); }
    public static void Suicide(int mode) { Application.CommitSuicide(mode); }
    public static int TargetFrameRate(int rate) { Application.targetFrameRate = rate; return Application.targetFrameRate; }
}

public static partial class WWWScripts
{
    public static WWW Start(string url, string[] headers) { return new WWW(url, null, headers); }
    public static WWW Post(string url, string[] headers) { return new WWW(url, new byte[] { 104, 105 }, headers); }
    public static WWW Cached(string url) { return new WWW(url, 3); }
    public static bool IsDone(WWW www) { return www.isDone; }
    public static int Size(WWW www) { return www.size; }
    public static string Error(WWW www) { return www.error; }
    public static byte[] Bytes(WWW www) { return www.bytes; }
    public static string Url(WWW www) { return www.url; }
    public static void Dispose(WWW www) { www.Dispose(); }
    public static string Fetch(string url) { return WWW.GetURL(url); }
    public static void Log(string text) { OrvexLogWriter.WriteStringToOrvexLog(text); }
    public static Object Clip(WWW www, bool threeD, bool stream) { return www.GetAudioClip(threeD, stream); }
    public static Object Ogg(WWW www) { return www.oggVorbis; }
}

public static partial class TVScripts
{
    public static bool SetEnabled(bool enabled) { Stereo3d.enabled = enabled; return Stereo3d.enabled; }
    public static void SetMode(int mode) { Stereo3d.mode = mode; }
    public static void SetMaxSeparation(float value) { Stereo3d.maxSeparation = value; }
    public static float CameraSeparation(Camera camera) { return Stereo3d.GetCameraMaxSeparation(camera); }
    public static void SetCameraSeparation(Camera camera, float value) { Stereo3d.SetCameraMaxSeparation(camera, value); }
    public static bool Overridden(Camera camera) { return Stereo3d.IsCameraMaxSeparationOverridden(camera); }
    public static void ResetCamera(Camera camera) { Stereo3d.ResetCameraMaxSeparation(camera); }
    public static string TexturePath(int device) { return DTV.GetPointerTexturePath(device); }
    public static void SetTexture(int device, string path) { Vector2 hotSpot = new Vector2(); hotSpot.x = 3; DTV.INTERNAL_CALL_SetPointerTextureForDevice(device, path, ref hotSpot); }
    public static void ForceButton(int device, int button, bool pressed) { DTV.ForcePointerButton(device, button, pressed); }
    public static int PointerAsMouse(int device) { DTV.SetPointerAsMouse(device); return DTV.GetPointerAsMouse(); }
    public static string Talo()
    {
        return DTV.Talo.targetDevice + " " + DTV.Talo.loggedIn + " " + DTV.Talo.username + " " +
               DTV.Talo.autoAlignment_Internal(7, 1, 2, 3) + " " + DTV.IsControllerConnected(0) + " " +
               DTV.Camera.enabled + " " + DTV.Camera.depthMode_Internal + " " + (DTV.Camera.depthTexture == null);
    }
    public static float[] JointRotation() { Quaternion q = DTV.Camera.GetJointRotation_Internal(1); return new float[] { q.x, q.y, q.z, q.w }; }
    public static string ScreenRes() { return DTVStats.screenRes; }
    public static string Bytes(long count) { return DTVRuntimeStats.FormatBytes(count); }
}

public static partial class BundleScripts
{
    public static AssetBundleCreateRequest FromMemory(byte[] bytes) { return AssetBundle.CreateFromMemory(bytes); }
    public static string BundleOfMemory(byte[] bytes)
    {
        AssetBundleCreateRequest request = AssetBundle.CreateFromMemory(bytes);
        return request.isDone + " " + (request.assetBundle == null ? "null" : "bundle");
    }
    public static string Contains(AssetBundle bundle, string name) { return bundle.Contains(name) + " " + bundle.Contains("tex/b"); }
    public static Object LoadWithoutType(AssetBundle bundle) { return bundle.Load("tex/a", null); }
}

public static partial class PhysicsScripts
{
    public static object[] Raycast(Vector3 origin, Vector3 direction, float distance, RaycastHit start)
    {
        RaycastHit hit = start;
        bool found = Physics.Raycast(origin, direction, out hit, distance, -1);
        return new object[] { found, hit };
    }
    public static object[] CapsuleCast(Vector3 point1, Vector3 point2, Vector3 direction, float distance)
    {
        RaycastHit hit;
        bool found = Physics.CapsuleCast(point1, point2, 0.25f, direction, out hit, distance, -1);
        return new object[] { found, hit };
    }
    public static bool RaycastTest(Vector3 origin, Vector3 direction, float distance) { return Physics.Raycast(origin, direction, distance, -1); }
    public static RaycastHit[] RaycastAll(Vector3 origin, Vector3 direction, float distance) { return Physics.RaycastAll(origin, direction, distance, -1); }
    public static RaycastHit[] CapsuleCastAll(Vector3 point1, Vector3 point2, Vector3 direction, float distance)
    {
        return Physics.CapsuleCastAll(point1, point2, 0.25f, direction, distance, -1);
    }
    public static Collider[] OverlapSphere(Vector3 position, float radius) { return Physics.OverlapSphere(position, radius, -1); }
    public static bool IgnoreLayers(int layer1, int layer2, bool ignore)
    {
        Physics.IgnoreLayerCollision(layer1, layer2, ignore);
        return Physics.GetIgnoreLayerCollision(layer2, layer1);
    }
    public static float PenaltyForce(float value) { Physics.penetrationPenaltyForce = value; return Physics.penetrationPenaltyForce; }
    public static void IgnoreCollision(Collider first, Collider second, bool ignore) { Physics.IgnoreCollision(first, second, ignore); }
    public static float[] Settings(Vector3 gravity, float value, int iterations)
    {
        Physics.gravity = gravity;
        Physics.bounceThreshold = value;
        Physics.sleepVelocity = value;
        Physics.sleepAngularVelocity = value;
        Physics.maxAngularVelocity = value;
        Physics.minPenetrationForPenalty = value;
        Physics.solverIterationCount = iterations;
        Vector3 g = Physics.gravity;
        return new float[] { g.x, g.y, g.z, Physics.bounceThreshold, Physics.sleepVelocity, Physics.sleepAngularVelocity,
                             Physics.maxAngularVelocity, Physics.minPenetrationForPenalty, Physics.solverIterationCount };
    }
    public static object[] SweepTest(Rigidbody body, Vector3 direction)
    {
        RaycastHit hit;
        bool found = body.SweepTest(direction, out hit, 20.0f);
        return new object[] { found, hit };
    }
    public static RaycastHit[] SweepTestAll(Rigidbody body, Vector3 direction) { return body.SweepTestAll(direction, 20.0f); }
    public static int Interpolation(Rigidbody body, int value) { body.interpolation = value; return body.interpolation; }
    public static int FreezeRotation(Rigidbody body, bool freeze) { body.freezeRotation = freeze; return body.constraints; }
    public static bool Constraints(Rigidbody body, int constraints) { body.constraints = constraints; return body.freezeRotation; }
    public static float[] Force(ConstantForce force, Vector3 value)
    {
        force.force = value;
        force.relativeTorque = value;
        Vector3 read = force.force;
        Vector3 torque = force.relativeTorque;
        return new float[] { read.x, read.y, read.z, torque.x, torque.y, torque.z };
    }
    public static object[] ColliderRaycast(Collider collider, Vector3 origin, Vector3 direction)
    {
        Ray ray = new Ray();
        ray.origin = origin;
        ray.direction = direction;
        RaycastHit hit;
        bool found = collider.Raycast(ray, out hit, 20.0f);
        return new object[] { found, hit };
    }
    public static Object[] Materials(Collider collider)
    {
        PhysicMaterial first = collider.material;
        return new Object[] { first, collider.sharedMaterial, collider.material };
    }
    public static PhysicMaterial SetMaterial(Collider collider, PhysicMaterial material, bool shared)
    {
        if (shared) collider.sharedMaterial = material; else collider.material = material;
        return collider.sharedMaterial;
    }
    public static object[] GroundHit(WheelCollider wheel, WheelHit start)
    {
        WheelHit hit = start;
        bool found = wheel.GetGroundHit(out hit);
        return new object[] { found, hit };
    }
    public static int FreeSpin(HingeJoint hinge, short freeSpin)
    {
        JointMotor motor = new JointMotor();
        motor.targetVelocity = 90.0f;
        motor.force = 5.0f;
        motor.freeSpin = freeSpin;
        hinge.motor = motor;
        return hinge.motor.freeSpin;
    }
    public static float[] XDrive(ConfigurableJoint joint)
    {
        JointDrive drive = new JointDrive();
        drive.mode = 3;
        drive.positionSpring = 10.0f;
        drive.positionDamper = 2.0f;
        drive.maximumForce = 50.0f;
        joint.xDrive = drive;
        JointDrive read = joint.xDrive;
        return new float[] { read.mode, read.positionSpring, read.positionDamper, read.maximumForce };
    }
    public static Rigidbody ConnectNothing(Joint joint) { joint.connectedBody = null; return joint.connectedBody; }
    public static PhysicMaterial NewMaterial(string name) { return name == null ? new PhysicMaterial() : new PhysicMaterial(name); }
    public static int ShortenCoefficients(SkinnedCloth cloth)
    {
        ClothSkinningCoefficient[] coefficients = cloth.coefficients;
        ClothSkinningCoefficient[] shorter = new ClothSkinningCoefficient[coefficients.Length - 1];
        for (int i = 0; i < shorter.Length; ++i) { shorter[i] = coefficients[i]; shorter[i].maxDistance = 7.0f; }
        cloth.coefficients = shorter;
        return cloth.coefficients.Length;
    }
    public static float SetCoefficients(SkinnedCloth cloth, float maxDistance)
    {
        ClothSkinningCoefficient[] coefficients = cloth.coefficients;
        for (int i = 0; i < coefficients.Length; ++i) coefficients[i].maxDistance = maxDistance;
        cloth.coefficients = coefficients;
        return cloth.coefficients[coefficients.Length - 1].maxDistance;
    }
    public static bool PauseWhenNotVisible(ClothRenderer renderer, bool pause) { renderer.pauseWhenNotVisible = pause; return renderer.pauseWhenNotVisible; }
    // A cloth's renderer is found and dressed as any renderer is.
    public static Material DressCloth(GameObject sheet, Material material)
    {
        Renderer drawn = (Renderer)sheet.GetComponent(typeof(Renderer));
        drawn.sharedMaterial = material;
        return ((ClothRenderer)sheet.GetComponent(typeof(ClothRenderer))).sharedMaterial;
    }
    public static float[] OutOfRange(Cloth cloth)
    {
        cloth.bendingStiffness = 2.0f;
        cloth.damping = -1.0f;
        return new float[] { cloth.bendingStiffness, cloth.damping };
    }
    public static int RaycastCalls(int count, Vector3 origin, Vector3 direction)
    {
        int hits = 0;
        for (int i = 0; i < count; ++i)
        {
            RaycastHit hit;
            if (Physics.Raycast(origin, direction, out hit, 100.0f, -1)) ++hits;
        }
        return hits;
    }
}

public static partial class GraphicsScripts
{
    public static Mesh NewMesh() { return new Mesh(); }
    public static string ChannelLengths(Mesh mesh)
    {
        return mesh.vertices.Length + " " + mesh.normals.Length + " " + mesh.tangents.Length + " " + mesh.uv.Length + " " +
               mesh.uv2.Length + " " + mesh.colors.Length + " " + mesh.colors32.Length;
    }
    public static void SetVertexCount(Mesh mesh, int count) { mesh.vertices = new Vector3[count]; }
    public static void SetNullArrays(Mesh mesh) { mesh.normals = null; mesh.uv = null; mesh.triangles = null; mesh.vertices = null; }
    public static string Vertices(Mesh mesh)
    {
        string text = "";
        foreach (Vector3 v in mesh.vertices) text += (int)v.x + "," + (int)v.y + "," + (int)v.z + ";";
        return text;
    }
    public static void SetTriangles(Mesh mesh, int[] triangles) { mesh.triangles = triangles; }
    public static string Triangles(Mesh mesh) { return string.Join(",", mesh.triangles); }
    public static string SubMeshTriangles(Mesh mesh, int submesh) { return string.Join(",", mesh.GetTriangles(submesh)); }
    public static string Strip(Mesh mesh, int submesh) { return string.Join(",", mesh.GetTriangleStrip(submesh)); }
    public static string BoneWeights(Mesh mesh)
    {
        string text = "";
        foreach (BoneWeight w in mesh.boneWeights) text += (int)(w.weight0 * 10) + "/" + w.boneIndex3 + ";";
        return text;
    }
    public static Mesh SharedMesh(MeshFilter filter) { return filter.sharedMesh; }
    public static void SetSharedMesh(MeshFilter filter, Mesh mesh) { filter.sharedMesh = mesh; }
    public static Mesh OwnMesh(MeshFilter filter) { return filter.mesh; }
}

public static partial class MaterialScripts
{
    public static float LerpShininess(Material self, Material start, Material end, float t)
    {
        self.Lerp(start, end, t);
        return self.GetFloat("_Shininess");
    }
    public static string QueueAcrossShaderChange(Material material, Shader other)
    {
        material.renderQueue = 3000;
        string before = material.renderQueue.ToString();
        material.shader = other;
        return before + " " + material.renderQueue;
    }
    public static int PropertyToID(string name) { return Shader.PropertyToID(name); }
    public static Shader Find(string name) { return Shader.Find(name); }
    public static MaterialPropertyBlock BlockWithTwoFloats(int id)
    {
        MaterialPropertyBlock block = new MaterialPropertyBlock();
        block.AddFloat(id, 1);
        block.AddFloat(id, 2);
        return block;
    }
    public static void EnableKeyword(string name) { Shader.EnableKeyword(name); }
    public static void DisableKeyword(string name) { Shader.DisableKeyword(name); }
    public static bool SetPass(Material material, int pass) { return material.SetPass(pass); }
    public static void CopyFromNull(Material material) { material.CopyPropertiesFromMaterial(null); }
}

public static partial class RendererScripts
{
    public static void SetShared(Renderer renderer, Material first) { renderer.sharedMaterials = new Material[] { first, null }; }
    public static void SetNullMaterials(Renderer renderer) { renderer.sharedMaterials = null; }
    public static string Shared(Renderer renderer)
    {
        Material[] materials = renderer.sharedMaterials;
        string text = materials.Length.ToString();
        foreach (Material m in materials) text += m == null ? " null" : " " + m.name;
        return text;
    }
    public static void SetSubsetIndex(Renderer renderer, int index, int subset) { renderer.SetSubsetIndex(index, subset); }
    public static void Render(Renderer renderer) { renderer.Render(0); }
}

public static partial class MathScripts
{
    // Fixed point by hand: formatting floats needs culture data the test runtime lacks.
    public static string F(float v)
    {
        long n = (long)System.Math.Round((double)v * 1000000.0);
        string sign = n < 0 ? "-" : "";
        if (n < 0) n = -n;
        string fraction = (n % 1000000).ToString();
        while (fraction.Length < 6) fraction = "0" + fraction;
        return sign + (n / 1000000) + "." + fraction;
    }
    static string V(Vector3 v) { return "(" + F(v.x) + ", " + F(v.y) + ", " + F(v.z) + ")"; }
    static string Q(Quaternion q) { return "(" + F(q.x) + ", " + F(q.y) + ", " + F(q.z) + ", " + F(q.w) + ")"; }
    static Vector3 Forward(Quaternion q)
    {
        Matrix4x4 m = Matrix4x4.TRS(new Vector3(0, 0, 0), q, new Vector3(1, 1, 1));
        return new Vector3(m.m02, m.m12, m.m22);
    }

    public static string Inverse() { return Q(Quaternion.Inverse(new Quaternion(0, 0, 0, 2))); }
    public static string Powers()
    {
        return Mathf.IsPowerOfTwo(0) + " " + Mathf.IsPowerOfTwo(6) + " " + Mathf.IsPowerOfTwo(8) + " "
            + Mathf.ClosestPowerOfTwo(6) + " " + Mathf.NextPowerOfTwo(5);
    }
    public static string AngleAxis()
    {
        return Q(Quaternion.AngleAxis(90, new Vector3(0, 2, 0))) + " " + Q(Quaternion.AngleAxis(90, new Vector3(0, 0, 0)))
            + " " + Q(Quaternion.AxisAngle(new Vector3(0, 0, 3), 3.1415927f));
    }
    public static string LookRotation(Vector3 forward, Vector3 up)
    {
        Quaternion q = Quaternion.LookRotation(forward, up);
        return Q(q) + " " + V(Forward(q));
    }
    public static string Ortho()
    {
        Matrix4x4 m = Matrix4x4.Ortho(-1, 1, -1, 1, -1, 1);
        Matrix4x4 n = Matrix4x4.Ortho(0, 4, 0, 2, 1, 3);
        return F(m.m00) + " " + F(m.m22) + " " + F(m.m23) + " " + F(m.m33) + " | " + F(n.m00) + " " + F(n.m11)
            + " " + F(n.m22) + " " + F(n.m03) + " " + F(n.m13) + " " + F(n.m23) + " " + F(n.m32);
    }
    public static string Slerps()
    {
        Quaternion a = new Quaternion(0, 0, 0, 1);
        Quaternion b = Quaternion.AngleAxis(90, new Vector3(0, 1, 0));
        return (Q(Quaternion.Slerp(a, b, 2)) == Q(Quaternion.Slerp(a, b, 1))) + " " + Q(Quaternion.UnclampedSlerp(a, b, 2))
            + " " + Q(Quaternion.Slerp(a, b, -1)) + " " + V(Vector3.Slerp(new Vector3(1, 0, 0), new Vector3(0, 0, 2), 5));
    }
    public static string Matrices()
    {
        Matrix4x4 trs = Matrix4x4.TRS(new Vector3(1, 2, 3), new Quaternion(0, 0, 0, 1), new Vector3(2, 2, 2));
        Matrix4x4 inverse = Matrix4x4.Inverse(trs);
        Matrix4x4 transposed = Matrix4x4.Transpose(trs);
        Matrix4x4 zero = new Matrix4x4();
        Matrix4x4 ignored;
        return F(trs.m03) + " " + F(trs.m13) + " " + F(trs.m23) + " " + F(inverse.m00) + " " + F(inverse.m03) + " "
            + F(transposed.m30) + " " + trs.isIdentity + " " + Matrix4x4.TRS(new Vector3(0, 0, 0), new Quaternion(0, 0, 0, 1), new Vector3(1, 1, 1)).isIdentity
            + " " + Matrix4x4.Invert(trs, out ignored) + " " + Matrix4x4.Invert(zero, out ignored);
    }
    public static string Boxes()
    {
        Bounds box = new Bounds();
        box.center = new Vector3(0, 0, 0);
        box.extents = new Vector3(1, 1, 1);
        Ray ray = new Ray();
        ray.m_Origin = new Vector3(-5, 0, 0);
        ray.m_Direction = new Vector3(1, 0, 0);
        float distance;
        bool hit = box.IntersectRay(ray, out distance);
        return box.Contains(new Vector3(1, 0, 0)) + " " + box.Contains(new Vector3(1.5f, 0, 0)) + " "
            + F(box.SqrDistance(new Vector3(3, 0, 0))) + " " + hit + " " + F(distance);
    }
    public static string AxisOf(Quaternion q)
    {
        Vector3 axis;
        float angle;
        q.ToAxisAngleRad(out axis, out angle);
        return V(axis) + " " + F(angle);
    }
    public static string Gamma() { return F(Mathf.GammaToLinearSpace(0.5f)) + " " + F(Mathf.LinearToGammaSpace(0.5f)) + " " + F(Mathf.PerlinNoise(1.5f, 2.5f)); }
}

public static partial class TextAssetScripts
{
    public static string Read(TextAsset asset)
    {
        byte[] bytes = asset.bytes;
        string text = "'" + asset.text + "' " + bytes.Length + ":";
        foreach (byte b in bytes)
            text += " " + b;
        return text;
    }
    public static void ReadText(TextAsset asset) { string unused = asset.text; }
    public static void StopRebuilds() { ProceduralMaterial.StopRebuilds(); }
}

public static partial class ParticleScripts
{
    public static string Get(ParticleSystem system, int length)
    {
        ParticleSystem.Particle[] particles = length < 0 ? null : new ParticleSystem.Particle[length];
        int copied = system.GetParticles(particles);
        string text = copied.ToString();
        if (particles != null && copied > 0)
            text += " " + (int)particles[0].size + " " + (int)particles[copied - 1].size;
        return text;
    }
    public static int Set(ParticleSystem system, int length, int size)
    {
        ParticleSystem.Particle[] particles = new ParticleSystem.Particle[length];
        for (int i = 0; i < length; i++)
        {
            particles[i].size = i + 1;
            particles[i].lifetime = 5;
            particles[i].startLifetime = 5;
        }
        system.SetParticles(particles, size);
        return system.particleCount;
    }
    public static string Properties(ParticleSystem system)
    {
        system.startSpeed = 7;
        system.emissionRate = 3;
        system.loop = false;
        system.gravityModifier = 0.5f;
        Color c = new Color();
        c.r = 1; c.g = 0; c.b = 0; c.a = 1;
        system.startColor = c;
        return MathScripts.F(system.startSpeed) + " " + MathScripts.F(system.emissionRate) + " " + system.loop + " "
            + MathScripts.F(system.gravityModifier) + " " + MathScripts.F(system.startColor.r) + " "
            + MathScripts.F(system.startColor.g) + " " + system.isPlaying;
    }
    public static float LengthScale(ParticleSystemRenderer renderer, float value) { renderer.lengthScale = value; return renderer.lengthScale; }
}

public static partial class CurveScripts
{
    static Keyframe Key(float time, float value)
    {
        Keyframe key = new Keyframe();
        key.time = time;
        key.value = value;
        return key;
    }
    static string Times(AnimationCurve curve)
    {
        string text = curve.length.ToString() + ":";
        foreach (Keyframe key in curve.keys)
            text += " " + (int)key.time + "=" + (int)key.value;
        return text;
    }
    public static string SortedKeys()
    {
        AnimationCurve curve = new AnimationCurve(Key(2, 20), Key(0, 0), Key(1, 10));
        string text = Times(curve) + " | " + (int)curve.Evaluate(1) + " " + curve.AddKey(Key(1, 5)) + " " + curve.AddKey(3, 30);
        curve.RemoveKey(0);
        text += " | " + Times(curve);
        curve.keys = null;
        text += " | " + Times(curve);
        curve.Cleanup();
        return text;
    }
    public static void KeyAt(int index)
    {
        AnimationCurve curve = new AnimationCurve(Key(0, 0), Key(1, 1));
        try { Keyframe unused = curve[index]; }
        finally { curve.Cleanup(); }
    }
    public static void RemoveAt(int index)
    {
        AnimationCurve curve = new AnimationCurve(Key(0, 0));
        try { curve.RemoveKey(index); }
        finally { curve.Cleanup(); }
    }
    public static void AfterCleanup()
    {
        AnimationCurve curve = new AnimationCurve(Key(0, 0));
        curve.Cleanup();
        curve.Evaluate(0);
    }
}

public static partial class EventScripts
{
    public static int ReadTime(AnimationEvent animationEvent) { return (int)animationEvent.time; }
    public static void WriteTime(AnimationEvent animationEvent) { animationEvent.time = 4; }
    public static int OwnEvent()
    {
        AnimationEvent own = new AnimationEvent();
        own.time = 3;
        return (int)own.time;
    }
    // The events a script made hold native data until their finalizers have run.
    public static void ReleaseEvents()
    {
        GC.Collect();
        GC.WaitForPendingFinalizers();
    }
}
