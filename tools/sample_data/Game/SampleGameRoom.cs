using System.Collections;
using OrvexEngine;
using M = SampleGameMath;

// The first level of the sample game: a lit room where crates rain onto the floor and
// bounce, a walking figure, a fountain, a humming drone that circles the room with a
// trail, the hit count and a button on the screen. After a few seconds, or when the
// button is pressed, the terrain level follows.
public class SampleGameRoom : MonoBehaviour
{
    // Counted by the crates as they land on things.
    public static int hits;

    const float SecondsInRoom = 5.0f;
    // A run that measures the room (the frame benchmark) stays longer.
    const string StayVariable = "SAMPLE_GAME_ROOM_SECONDS";
    const string NoTextVariable = "SAMPLE_GAME_ROOM_NO_TEXT";
    const int Crates = 8;
    const int WrapLoop = 2;
    // One step of the walk, in seconds: not a whole part of the second the reports come at.
    const float Stride = 0.8f;

    // Between two of the run's captures, so that one shows the sun's shadows and the next none.
    const int ShadowsOffFrame = 190;
    // Fog for one capture only, while the room's other checks look at captures without it.
    const int FogOnFrame = 150;
    const int FogOffFrame = 170;
    // The frame the places the run's captures are checked at are reported.
    const int TellFrame = 2;
    // The halo and flare lamps shine for the captures up to frame 80, and not from frame 100.
    const int LampsOutFrame = 90;
    // As the level's halo strength and its flare's size (percent of the flare's depth) are.
    const float HaloStrength = 0.5f;
    const float FlareSize = 6f;
    // The crate that stands in the crate lamp's light, and the line on the back wall.
    static readonly Vector3 LampCrate = M.V(-4.6f, 0.5f, -1.2f);
    const float LampCrateHeight = 1f;
    static readonly Vector3 LineStart = M.V(2.5f, 3.7f, 6.6f);
    static readonly Vector3 LineEnd = M.V(6.3f, 3.7f, 6.6f);

    int frames;
    bool leaving;
    GameObject crateTemplate;
    GameObject walker;
    GameObject drone;
    float droneAngle;
    PhysicMaterial bouncy;
    Material glow;
    bool toldSkin;
    // Read once: OnGUI runs several times a frame in the frame benchmark's scene.
    bool noText;

    void Awake()
    {
        // The level's crate is the prefab the falling ones are copied from.
        crateTemplate = GameObject.Find("Crate Prefab");
        if (crateTemplate != null) crateTemplate.active = false;
        else Debug.LogWarning("SampleGameRoom has no crate prefab: no crates fall");
    }

    void Start()
    {
        hits = 0;
        noText = System.Environment.GetEnvironmentVariable(NoTextVariable) != null;
        // The first remote's pointer is the mouse, for the button.
        DTV.SetPointerAsMouse(0);
        MakeRoom();
        MakeWalker();
        MakeFountain();
        MakeSparks();
        MakeDrone();
        MakeSign();
        MakeLampCrate();
        MakeLine();
        Camera.main.gameObject.AddComponent(typeof(SampleGameMarker));

        bouncy = new PhysicMaterial("Bouncy");
        bouncy.bounciness = 0.6f;
        if (crateTemplate != null) crateTemplate.collider.material = bouncy;

        StartCoroutine(DropCrates());
        StartCoroutine(LeaveAfter(StaySeconds()));
        Debug.Log("SampleGameRoom started with " + Crates + " crates to drop");
        WaitOnRealTime();
    }

    // A wait on real time within one frame, as a start-up's would be: it ends whether or not a
    // frame ends meanwhile, and changes nothing the frames show. Bounded, so that a real time
    // that stood still is reported instead of hanging the room.
    static void WaitOnRealTime()
    {
        const float Wait = 0.005f;
        const int MostReads = 2000000;
        float start = Time.realtimeSinceStartup;
        int reads = 0;
        while (Time.realtimeSinceStartup - start < Wait && reads < MostReads) ++reads;
        if (reads < MostReads) Debug.Log("SampleGameRoom waited for real time within one frame");
        else Debug.Log("SampleGameRoom's wait for real time within one frame ran out after " + reads + " reads");
    }

    static Renderer RendererOf(GameObject gameObject) { return (Renderer)gameObject.renderer; }

    static GameObject Solid(int primitive, string name, Vector3 position, Vector3 scale, Color color)
    {
        GameObject solid = GameObject.CreatePrimitive(primitive);
        solid.name = name;
        solid.transform.position = position;
        solid.transform.localScale = scale;
        RendererOf(solid).material.SetColor("_Color", color);
        return solid;
    }

    void MakeRoom()
    {
        GameObject floor = Solid(4, "Floor", M.V(0f, 0f, 0f), M.V(1.4f, 1f, 1.4f), new Color(0.55f, 0.55f, 0.5f));
        RendererOf(floor).receiveShadows = true;
        Solid(3, "Back Wall", M.V(0f, 2f, 7f), M.V(14f, 4f, 0.5f), new Color(0.35f, 0.45f, 0.6f));
        Solid(3, "Left Wall", M.V(-7f, 1f, 0f), M.V(0.5f, 2f, 14f), new Color(0.45f, 0.35f, 0.5f));
        Solid(3, "Right Wall", M.V(7f, 1f, 0f), M.V(0.5f, 2f, 14f), new Color(0.45f, 0.35f, 0.5f));
    }

    GameObject MakeBall(Color color)
    {
        GameObject crate = Solid(0, "Ball", M.V(0f, 6f, 0f), M.V(0.8f, 0.8f, 0.8f), color);
        Rigidbody body = (Rigidbody)crate.AddComponent(typeof(Rigidbody));
        body.mass = 2f;
        crate.collider.material = bouncy;
        crate.AddComponent(typeof(SampleGameCrate));
        return crate;
    }

    IEnumerator DropCrates()
    {
        yield return new WaitForSeconds(0.3f);
        for (int i = 0; i < Crates && crateTemplate != null; ++i)
        {
            Vector3 at = M.V(-3f + 6f * (i % 4) / 3f, 5f + 0.8f * i, 1f + (i % 2));
            GameObject crate = (GameObject)Instantiate(crateTemplate, at, M.Euler(20f * i, 35f * i, 10f));
            crate.active = true;
            crate.rigidbody.AddTorque(M.V(2f, 3f * (i % 3), 1f), 2);
            if (i % 2 == 1)
            {
                // A ball with each other crate: it bounces a while, then goes.
                GameObject ball = MakeBall(new Color(0.9f, 0.9f, 0.2f));
                ball.transform.position = M.Add(at, M.V(0.5f, 1.5f, -1f));
                Destroy(ball, 3.5f);
            }
            yield return new WaitForSeconds(0.25f);
        }
    }

    static float StaySeconds()
    {
        string asked = System.Environment.GetEnvironmentVariable(StayVariable);
        float seconds;
        if (asked == null) return SecondsInRoom;
        if (float.TryParse(asked, System.Globalization.NumberStyles.Float, System.Globalization.CultureInfo.InvariantCulture, out seconds) && seconds > 0f)
            return seconds;
        Debug.LogWarning(StayVariable + " is not a number of seconds: " + asked);
        return SecondsInRoom;
    }

    IEnumerator LeaveAfter(float seconds)
    {
        yield return new WaitForSeconds(seconds);
        Leave("time is up");
    }

    // What the run is checked by: the hits, the lowest crate's height and the walker's pose.
    void Report()
    {
        float lowest = 1000f;
        foreach (Object found in FindObjectsOfType(typeof(SampleGameCrate)))
        {
            SampleGameCrate crate = (SampleGameCrate)found;
            if (crate.name.StartsWith("Crate") && crate.transform.position.y < lowest) lowest = crate.transform.position.y;
        }
        Transform leg = walker != null ? walker.transform.Find("LeftLeg") : null;
        Debug.Log("SampleGameRoom frame " + frames + " hits " + hits + " lowest crate " + lowest.ToString("F2") +
                  " leg " + (leg != null ? leg.localRotation.x.ToString("F3") : "none"));
    }

    void Leave(string why)
    {
        if (leaving) return;
        leaving = true;
        Report();
        Debug.Log("SampleGameRoom leaving after " + frames + " frames with " + hits + " hits: " + why);
        Application.LoadLevel(1);
    }

    // Legs and arms swing about their shoulders and hips; the body bobs.
    void MakeWalker()
    {
        walker = new GameObject("Walker");
        walker.transform.position = M.V(-4f, 0f, 3f);
        Color cloth = new Color(0.2f, 0.6f, 0.3f);
        Part("Body", walker.transform, M.V(0f, 1.3f, 0f), M.V(0.7f, 0.9f, 0.4f), 3, cloth);
        Part("Head", walker.transform, M.V(0f, 2.05f, 0f), M.V(0.45f, 0.45f, 0.45f), 0, new Color(0.95f, 0.8f, 0.65f));
        string[] limbs = { "LeftLeg", "RightLeg", "LeftArm", "RightArm" };
        Vector3[] joints = { M.V(-0.2f, 0.85f, 0f), M.V(0.2f, 0.85f, 0f), M.V(-0.5f, 1.7f, 0f), M.V(0.5f, 1.7f, 0f) };
        foreach (string limb in limbs)
        {
            int i = System.Array.IndexOf(limbs, limb);
            GameObject joint = new GameObject(limb);
            joint.transform.parent = walker.transform;
            joint.transform.localPosition = joints[i];
            Part(limb + " Mesh", joint.transform, M.V(0f, -0.4f, 0f), M.V(0.2f, 0.8f, 0.2f), 3,
                 i < 2 ? new Color(0.15f, 0.2f, 0.5f) : cloth);
        }

        AnimationClip walk = new AnimationClip();
        walk.name = "Walk";
        for (int i = 0; i < limbs.Length; ++i)
        {
            float swing = (i == 0 || i == 3) ? 35f : -35f;
            SwingCurves(walk, limbs[i], swing);
        }
        walk.SetCurve("", typeof(Transform), "localPosition.y",
                      new AnimationCurve(M.Key(0f, 0f), M.Key(0.25f * Stride, 0.1f), M.Key(0.5f * Stride, 0f),
                                         M.Key(0.75f * Stride, 0.1f), M.Key(Stride, 0f)));
        walk.wrapMode = WrapLoop;
        Animation animation = (Animation)walker.AddComponent(typeof(Animation));
        animation.AddClip(walk, "Walk", 0, (int)(Stride * 60f), false);
        animation.wrapMode = WrapLoop;
        animation.Play("Walk", 0);
    }

    static void SwingCurves(AnimationClip clip, string path, float degrees)
    {
        float half = 0.5f * degrees * M.DegreesToRadians;
        clip.SetCurve(path, typeof(Transform), "localRotation.x",
                      new AnimationCurve(M.Key(0f, M.Sin(half)), M.Key(0.5f * Stride, -M.Sin(half)), M.Key(Stride, M.Sin(half))));
        clip.SetCurve(path, typeof(Transform), "localRotation.y", new AnimationCurve(M.Key(0f, 0f), M.Key(Stride, 0f)));
        clip.SetCurve(path, typeof(Transform), "localRotation.z", new AnimationCurve(M.Key(0f, 0f), M.Key(Stride, 0f)));
        clip.SetCurve(path, typeof(Transform), "localRotation.w",
                      new AnimationCurve(M.Key(0f, M.Cos(half)), M.Key(0.5f * Stride, M.Cos(half)), M.Key(Stride, M.Cos(half))));
    }

    static GameObject Part(string name, Transform parent, Vector3 at, Vector3 scale, int primitive, Color color)
    {
        GameObject part = Solid(primitive, name, M.V(0f, 0f, 0f), scale, color);
        // Parts are for looking at; the crates fall on the floor, not on the figure.
        Destroy(part.collider);
        part.transform.parent = parent;
        part.transform.localPosition = at;
        return part;
    }

    void MakeFountain()
    {
        Solid(2, "Fountain", M.V(4f, 0.25f, 3.5f), M.V(1.2f, 0.25f, 1.2f), new Color(0.6f, 0.6f, 0.65f));
        GameObject water = new GameObject("Fountain Water");
        water.transform.position = M.V(4f, 0.6f, 3.5f);
        water.transform.localEulerAngles = M.V(-90f, 0f, 0f);
        ParticleSystem jet = (ParticleSystem)water.AddComponent(typeof(ParticleSystem));
        jet.emissionRate = 60f;
        jet.startSpeed = 5f;
        jet.startLifetime = 1.4f;
        jet.startSize = 0.35f;
        jet.gravityModifier = 0.6f;
        jet.startColor = new Color(0.5f, 0.8f, 1f);
        // The sparks and the trail add warm light, drawn with the fountain's particle texture.
        Material waterLook = ((Renderer)water.renderer).sharedMaterial;
        Shader additive = Shader.Find("Particles/Additive");
        if (additive == null)
        {
            Debug.Log("SampleGameRoom found no additive particle shader; the sparks share the fountain's material");
            glow = waterLook;
            return;
        }
        glow = new Material(additive);
        glow.name = "Glow";
        glow.SetTexture("_MainTex", waterLook.GetTexture("_MainTex"));
        glow.SetColor("_TintColor", new Color(1f, 0.75f, 0.4f, 0.6f));
    }

    // The legacy emitter: sparks rising from the fountain's rim.
    void MakeSparks()
    {
        GameObject sparks = new GameObject("Sparks");
        sparks.transform.position = M.V(4f, 0.6f, 3.5f);
        ParticleEmitter emitter = (ParticleEmitter)sparks.AddComponent("EllipsoidParticleEmitter");
        sparks.AddComponent("ParticleAnimator");
        ParticleRenderer look = (ParticleRenderer)sparks.AddComponent("ParticleRenderer");
        emitter.minSize = 0.1f;
        emitter.maxSize = 0.2f;
        emitter.minEnergy = 0.8f;
        emitter.maxEnergy = 1.5f;
        emitter.minEmission = 20f;
        emitter.maxEmission = 30f;
        emitter.worldVelocity = M.V(0f, 1.5f, 0f);
        emitter.rndVelocity = M.V(1f, 0.5f, 1f);
        look.sharedMaterial = glow;
    }

    // The drone carries the level's looping sound and its trail.
    void MakeDrone()
    {
        drone = GameObject.Find("Drone");
        if (drone == null)
        {
            Debug.Log("SampleGameRoom has no drone");
            return;
        }
        GameObject shell = Part("Drone Shell", drone.transform, M.V(0f, 0f, 0f), M.V(0.5f, 0.5f, 0.5f), 0, new Color(0.9f, 0.2f, 0.2f));
        RendererOf(shell).castShadows = true;
        TrailRenderer trail = (TrailRenderer)drone.GetComponent(typeof(TrailRenderer));
        if (trail != null)
        {
            trail.time = 1.0f;
            trail.startWidth = 0.3f;
            trail.endWidth = 0.05f;
            trail.sharedMaterial = glow;
        }
    }

    void MakeSign()
    {
        GameObject sign = new GameObject("Sign");
        TextMesh text = (TextMesh)sign.AddComponent(typeof(TextMesh));
        sign.AddComponent("MeshRenderer");
        text.text = "CRATE ROOM";
        text.characterSize = 0.35f;
        text.anchor = 4;
        sign.transform.position = M.V(0f, 3.2f, 6.7f);
    }

    // A grey crate that stays where it stands, lit by the crate lamp beside it, whose shadow
    // falls on the floor away from the lamp.
    void MakeLampCrate()
    {
        GameObject crate = Solid(3, "Lamp Crate", LampCrate, M.V(0.8f, LampCrateHeight, 0.8f), new Color(0.7f, 0.7f, 0.75f));
        RendererOf(crate).castShadows = true;
    }

    // A line along the back wall whose material names its colour: the line's own colours
    // (grey here) are not what it is drawn in.
    void MakeLine()
    {
        GameObject holder = new GameObject("Rose Line");
        LineRenderer line = (LineRenderer)holder.AddComponent(typeof(LineRenderer));
        line.sharedMaterial = new Material("Shader \"SampleGame/Flat Rose\" { SubShader { Pass { Lighting Off Cull Off Color (1,0,0.5,1) } } }");
        line.SetVertexCount(2);
        line.SetPosition(0, LineStart);
        line.SetPosition(1, LineEnd);
        line.SetWidth(0.12f, 0.12f);
        line.SetColors(new Color(0.3f, 0.3f, 0.3f), new Color(0.3f, 0.3f, 0.3f));
    }

    static string ScreenPlace(Vector3 world)
    {
        Vector3 spot = Camera.main.WorldToScreenPoint(world);
        return spot.x.ToString("F0") + " " + spot.y.ToString("F0");
    }

    // Where on the screen the floor lies in the lamp crate's shadow of the crate lamp, and
    // where it lies as far from the lamp in its light, where the line's ends are and a place on
    // the back wall (y up).
    void TellPlaces()
    {
        Debug.Log("SampleGameRoom line from " + ScreenPlace(LineStart) + " to " + ScreenPlace(LineEnd));
        // High on the back wall, left of the sign and right of the marker, where nothing passes.
        Debug.Log("SampleGameRoom back wall at " + ScreenPlace(M.V(-3f, 3.75f, 6.74f)));
        GameObject lampObject = GameObject.Find("Crate Lamp");
        if (lampObject == null) return;
        Vector3 lamp = lampObject.transform.position;
        Vector3 top = M.V(LampCrate.x, 0.9f * LampCrateHeight, LampCrate.z);
        Vector3 down = M.Sub(top, lamp);
        Vector3 shaded = M.Add(lamp, M.Scale(down, lamp.y / -down.y));
        // The same distance from the lamp, turned about it towards the camera, clear of the crate.
        float dx = shaded.x - lamp.x, dz = shaded.z - lamp.z;
        float turn = 30f * M.DegreesToRadians;
        float c = M.Cos(turn), s = M.Sin(turn);
        Vector3 lit = M.V(lamp.x + dx * c + dz * s, 0f, lamp.z - dx * s + dz * c);
        Debug.Log("SampleGameRoom lamp crate shadow at " + ScreenPlace(shaded) + " lit beside at " + ScreenPlace(lit));
    }

    // A lamp's place on the screen and, to its left, the rim of its halo or flare (y up).
    static void TellLamp(string name, float rimWorld, bool rimByDepth)
    {
        GameObject lamp = GameObject.Find(name);
        if (lamp == null) return;
        Vector3 at = lamp.transform.position;
        float rim = rimByDepth ? Camera.main.WorldToScreenPoint(at).z * rimWorld : rimWorld;
        Vector3 edge = M.Sub(at, M.Scale(Camera.main.transform.TransformDirection(M.V(1f, 0f, 0f)), rim));
        Debug.Log("SampleGameRoom " + name.ToLower() + " at " + ScreenPlace(at) + " rim " + ScreenPlace(edge));
    }

    void TellLamps()
    {
        GameObject halo = GameObject.Find("Halo Lamp");
        if (halo != null && halo.light != null) TellLamp("Halo Lamp", HaloStrength * halo.light.range, false);
        TellLamp("Flare Lamp", 0.01f * FlareSize, true);
    }

    static void LampsOut(int frame)
    {
        foreach (string name in new string[] { "Halo Lamp", "Flare Lamp" })
        {
            GameObject lamp = GameObject.Find(name);
            if (lamp != null && lamp.light != null) lamp.light.enabled = false;
        }
        Debug.Log("SampleGameRoom put the halo and flare lamps out at frame " + frame);
    }

    void LateUpdate()
    {
        if (frames == TellFrame && Camera.main != null)
        {
            TellPlaces();
            TellLamps();
        }
    }

    void Fog(bool on)
    {
        RenderSettings.fog = on;
        RenderSettings.fogMode = 1;
        RenderSettings.fogColor = new Color(1f, 0.3f, 0.1f);
        RenderSettings.fogStartDistance = 8f;
        RenderSettings.fogEndDistance = 28f;
        Debug.Log("SampleGameRoom turned the fog " + (on ? "on" : "off") + " at frame " + frames);
    }

    void Update()
    {
        ++frames;
        if (frames % 60 == 0) Report();
        if (frames == ShadowsOffFrame) SunShadowsOff();
        if (frames == FogOnFrame) Fog(true);
        if (frames == FogOffFrame) Fog(false);
        if (frames == LampsOutFrame) LampsOut(frames);

        // The drone circles the room: its sound goes round the listener.
        droneAngle += 1.2f * Time.deltaTime;
        if (drone != null) drone.transform.position = M.V(5f * M.Sin(droneAngle), 2.5f, 2f + 3f * M.Cos(droneAngle));

        // The figure walks back and forth; the arrow keys or the stick push it along. A room
        // whose making failed (damaged built-in resources) has none.
        if (walker == null) return;
        float push = Input.GetAxis("Horizontal");
        float x = -4f + 1.5f * M.Sin(0.6f * Time.time) + push;
        walker.transform.position = M.V(x, walker.transform.position.y, 3f);
    }

    void FixedUpdate()
    {
        // A crate that leaves the room comes back from above.
        foreach (Object found in FindObjectsOfType(typeof(SampleGameCrate)))
        {
            SampleGameCrate crate = (SampleGameCrate)found;
            if (crate.transform.position.y < -5f) crate.transform.position = M.V(0f, 6f, 1f);
        }
    }

    void SunShadowsOff()
    {
        GameObject sun = GameObject.Find("Directional Light");
        if (sun == null || sun.light == null) return;
        sun.light.shadows = 0;
        Debug.Log("SampleGameRoom turned the sun's shadows off at frame " + frames);
    }

    void OnGUI()
    {
        // The text is drawn with the built-in resources' skin and font: said once, with the
        // names read from that file, so that a run can tell it was drawn from them.
        if (!toldSkin)
        {
            toldSkin = true;
            GUISkin skin = GUI.skin;
            Font font = skin != null ? skin.font : null;
            if (skin == null || font == null) Debug.Log("SampleGameRoom draws its text without the built-in skin or font");
            else Debug.Log("SampleGameRoom draws its text with the skin " + skin.name + " in the font " + font.name);
        }
        // A damaged-data run's control frame shows the room without its text.
        if (noText) return;
        GUI.Label(new Rect(20f, 20f, 300f, 40f), "Hits: " + hits);
        if (GUI.Button(new Rect(1060f, 20f, 200f, 50f), "Next level")) Leave("the button");
    }
}
