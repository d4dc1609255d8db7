// Scripts of the legacy particle, trail and line tests and of the GUI element, font and
// batching tests. Numbers go back as rounded hundredths, so no culture decides their text.
using System;
using OrvexEngine;

public static partial class LegacyParticleScripts
{
    static int Hundredths(float value) { return (int)Math.Round(value * 100); }

    public static float SetEmitterValue(ParticleEmitter emitter, string name, float value)
    {
        switch (name)
        {
            case "minSize": emitter.minSize = value; return emitter.minSize;
            case "maxSize": emitter.maxSize = value; return emitter.maxSize;
            case "minEnergy": emitter.minEnergy = value; return emitter.minEnergy;
            case "maxEnergy": emitter.maxEnergy = value; return emitter.maxEnergy;
            case "minEmission": emitter.minEmission = value; return emitter.minEmission;
            case "maxEmission": emitter.maxEmission = value; return emitter.maxEmission;
            case "emitterVelocityScale": emitter.emitterVelocityScale = value; return emitter.emitterVelocityScale;
            case "angularVelocity": emitter.angularVelocity = value; return emitter.angularVelocity;
            case "rndAngularVelocity": emitter.rndAngularVelocity = value; return emitter.rndAngularVelocity;
        }
        throw new ArgumentException(name);
    }

    public static string SetEmitterVectors(ParticleEmitter emitter, Vector3 world, Vector3 local, Vector3 random)
    {
        emitter.worldVelocity = world;
        emitter.localVelocity = local;
        emitter.rndVelocity = random;
        return (int)emitter.worldVelocity.x + " " + (int)emitter.localVelocity.y + " " + (int)emitter.rndVelocity.z;
    }

    // A negative count assigns null.
    public static int SetParticles(ParticleEmitter emitter, int count)
    {
        Particle[] particles = count < 0 ? null : new Particle[count];
        for (int i = 0; i < count; i++)
        {
            particles[i].position = new Vector3 { x = i, y = 0, z = 0 };
            particles[i].size = 0.5f;
            particles[i].rotation = 90;
            particles[i].angularVelocity = 45;
            particles[i].energy = 2;
            particles[i].startEnergy = 3;
            particles[i].color = new Color { r = 1, g = 0.5f, b = 0, a = 1 };
        }
        emitter.particles = particles;
        return emitter.particleCount;
    }

    public static string Particles(ParticleEmitter emitter)
    {
        string text = "";
        foreach (Particle p in emitter.particles)
            text += Hundredths(p.position.x) + " " + Hundredths(p.size) + " " + Hundredths(p.rotation) + " " +
                    Hundredths(p.angularVelocity) + " " + Hundredths(p.energy) + " " + Hundredths(p.startEnergy) + " " +
                    Hundredths(p.color.r) + " " + Hundredths(p.color.g) + " " + Hundredths(p.color.b) + ";";
        return text;
    }

    public static void Emit(ParticleEmitter emitter, int count) { emitter.Emit(count); }
    public static void EmitOne(ParticleEmitter emitter)
    {
        emitter.Emit(new Vector3 { x = 1, y = 2, z = 3 }, new Vector3 { x = 0, y = 1, z = 0 }, 0.5f, 4,
                     new Color { r = 1.5f, g = 0.5f, b = -1, a = 1 }, 180, 90);
    }
    public static void Simulate(ParticleEmitter emitter, float deltaTime) { emitter.Simulate(deltaTime); }
    public static void ClearParticles(ParticleEmitter emitter) { emitter.ClearParticles(); }
    public static bool SetEmitterEnabled(ParticleEmitter emitter, bool enabled) { emitter.enabled = enabled; return emitter.enabled; }

    // A negative length assigns null; colour k is (k/4, 1 - k/4, 0, 1).
    public static void SetColorAnimation(ParticleAnimator animator, int length)
    {
        Color[] colors = length < 0 ? null : new Color[length];
        for (int k = 0; k < length; k++) colors[k] = new Color { r = k / 4.0f, g = 1 - k / 4.0f, b = 0, a = 1 };
        animator.colorAnimation = colors;
    }
    public static string ColorAnimation(ParticleAnimator animator)
    {
        string text = "";
        foreach (Color c in animator.colorAnimation) text += Hundredths(c.r) + "/" + Hundredths(c.g) + " ";
        return text;
    }
    public static bool SetAnimatorAutodestruct(ParticleAnimator animator, bool on) { animator.autodestruct = on; return animator.autodestruct; }
    public static string SetAnimatorFields(ParticleAnimator animator, Vector3 force, float damping)
    {
        animator.force = force;
        animator.damping = damping;
        animator.doesAnimateColor = false;
        return (int)animator.force.y + " " + (int)animator.damping + " " + animator.doesAnimateColor;
    }

    public static bool SetTrailAutodestruct(TrailRenderer trail, bool on) { trail.autodestruct = on; return trail.autodestruct; }
    public static string SetTrailWidths(TrailRenderer trail, float time, float start, float end)
    {
        trail.time = time;
        trail.startWidth = start;
        trail.endWidth = end;
        return Hundredths(trail.time) + " " + Hundredths(trail.startWidth) + " " + Hundredths(trail.endWidth);
    }

    public static string SetUVAnimation(ParticleRenderer renderer, int x, int y, float cycles)
    {
        renderer.uvAnimationXTile = x;
        renderer.uvAnimationYTile = y;
        renderer.uvAnimationCycles = cycles;
        return renderer.uvAnimationXTile + " " + renderer.uvAnimationYTile + " " + Hundredths(renderer.uvAnimationCycles) + " " +
               renderer.uvTiles.Length;
    }
    // A negative count assigns null.
    public static int SetUVTiles(ParticleRenderer renderer, int count)
    {
        renderer.uvTiles = count < 0 ? null : new Rect[count];
        return renderer.uvTiles.Length;
    }

    public static void SetLineColors(LineRenderer line, Color start, Color end) { line.SetColors(start, end); }
    public static void SetLineWidth(LineRenderer line, float start, float end) { line.SetWidth(start, end); }
    public static void SetLinePoints(LineRenderer line, int count, int index, Vector3 position)
    {
        line.SetVertexCount(count);
        line.SetPosition(index, position);
    }
    public static bool SetLineWorldSpace(LineRenderer line, bool on) { line.useWorldSpace = on; return line.useWorldSpace; }
}

public static partial class GUIElementScripts
{
    static int Hundredths(float value) { return (int)Math.Round(value * 100); }

    public static bool HitTest(GUIElement element, Vector3 point, Camera camera) { return element.HitTest(point, camera); }
    public static Rect ScreenRect(GUIElement element, Camera camera) { return element.GetScreenRect(camera); }
    public static GUIElement LayerHitTest(GUILayer layer, Vector3 point) { return layer.HitTest(point); }

    public static Material TextMaterial(GUIText text) { return text.material; }
    public static Font TextFont(GUIText text) { return text.font; }
    public static void SetTextFont(GUIText text, Font font) { text.font = font; }
    public static int SetAnchor(GUIText text, int anchor) { text.anchor = anchor; return text.anchor; }
    public static int SetAlignment(GUIText text, int alignment) { text.alignment = alignment; return text.alignment; }
    public static string SetText(GUIText text, string value)
    {
        text.text = value;
        text.pixelOffset = new Vector2 { x = 3, y = -4 };
        return "[" + text.text + "] " + (int)text.pixelOffset.x + " " + (int)text.pixelOffset.y;
    }

    public static string SetTexture(GUITexture element, Texture texture, Color color, Rect inset)
    {
        element.texture = texture;
        element.color = color;
        element.pixelInset = inset;
        return (element.texture == texture) + " " + Hundredths(element.color.g) + " " + (int)element.pixelInset.width;
    }

    // Mode 0 assigns null, 1 the names "Sans" and a null, 2 the name "Other".
    public static string SetFontNames(Font font, int mode)
    {
        font.fontNames = mode == 0 ? null : mode == 1 ? new string[] { "Sans", null } : new string[] { "Other" };
        return string.Join(",", font.fontNames);
    }
    public static bool HasCharacter(Font font, char c) { return font.HasCharacter(c); }

    // A negative count passes null.
    public static Mesh CombineNothing(int count, string name)
    {
        return StaticBatchingUtility.InternalCombineVertices(count < 0 ? null : new MeshInstance[count], name);
    }
    public static Mesh CombineVertices(Mesh first, Renderer renderer, Matrix4x4 transform, Mesh second, Vector4 tiling)
    {
        MeshInstance[] instances = new MeshInstance[2];
        instances[0].mesh = first;
        instances[0].renderer = renderer;
        instances[0].transform = transform;
        instances[0].lightmapTilingOffset = new Vector4 { x = 1, y = 1, z = 0, w = 0 };
        instances[1].mesh = second;
        instances[1].transform = transform;
        instances[1].lightmapTilingOffset = tiling;
        return StaticBatchingUtility.InternalCombineVertices(instances, "Combined");
    }
    public static void CombineIndices(Mesh source, int vertexOffset, bool flip, Mesh combined)
    {
        SubMeshInstance[] instances = new SubMeshInstance[2];
        instances[0].mesh = source;
        instances[1].mesh = source;
        instances[1].vertexOffset = vertexOffset;
        instances[1].flip = flip;
        StaticBatchingUtility.InternalCombineIndices(instances, false, combined);
    }
    public static void CombineMeshes(Mesh target, Mesh first, Mesh second, Matrix4x4 secondTransform, bool merge)
    {
        CombineInstance[] combine = new CombineInstance[2];
        combine[0].mesh = first;
        Matrix4x4 identity = new Matrix4x4 { m00 = 1, m11 = 1, m22 = 1, m33 = 1 };
        combine[0].transform = identity;
        combine[1].mesh = second;
        combine[1].transform = secondTransform;
        target.CombineMeshes(combine, merge, true);
    }

    // A null first bone with mode -1 passes a null array.
    public static void SetBones(SkinnedMeshRenderer renderer, Transform first, int mode)
    {
        renderer.bones = mode < 0 ? null : new Transform[] { first, null };
    }

    public static void SetupVertexLights(Light first, Light second, bool nullArray)
    {
        Graphics.SetupVertexLights(nullArray ? null : new Light[] { first, null, second });
    }

    // Mode 0 passes null, 1 one element with the textures, 2 an element, a null, an element.
    public static void SetLightmaps(Texture2D far, Texture2D near, int mode)
    {
        LightmapData data = new LightmapData();
        data.lightmapFar = far;
        data.lightmapNear = near;
        LightmapSettings.lightmaps = mode == 0 ? null : mode == 1 ? new LightmapData[] { data } : new LightmapData[] { data, null, data };
    }
}
