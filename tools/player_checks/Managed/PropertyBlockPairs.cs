using OrvexEngine;

// Three pairs of renderers, each pair sharing one white material: cubes at y = 3, lines at
// y = 0 and particles at y = -3, the left one of each at x = -3 and the right one at x = 3.
// Only the right one of each pair gets a property block, whose "_Color" is green.
public class PropertyBlockPairs : MonoBehaviour
{
    Material shared;
    MaterialPropertyBlock green;

    void Start()
    {
        shared = CheckMaterials.Flat(1, 1, 1);
        green = new MaterialPropertyBlock();
        green.AddColor(Shader.PropertyToID("_Color"), CheckMaterials.Colour(0, 1, 0));
        for (int side = 0; side < 2; ++side)
        {
            float x = side == 0 ? -3 : 3;
            Cube(x, side == 1);
            Line(x, side == 1);
            Particle(x, side == 1);
        }
        System.Console.WriteLine("PropertyBlockPairs made");
    }

    void Give(Renderer renderer, bool withBlock)
    {
        renderer.sharedMaterial = shared;
        if (withBlock) renderer.SetPropertyBlock(green);
    }

    void Cube(float x, bool withBlock)
    {
        GameObject cube = GameObject.CreatePrimitive(3);
        cube.transform.position = new Vector3(x, 3, 0);
        cube.transform.localScale = new Vector3(2, 2, 2);
        Give((Renderer)cube.renderer, withBlock);
    }

    void Line(float x, bool withBlock)
    {
        GameObject holder = new GameObject("Line");
        LineRenderer line = (LineRenderer)holder.AddComponent(typeof(LineRenderer));
        line.useWorldSpace = true;
        line.SetVertexCount(2);
        line.SetPosition(0, new Vector3(x - 1, 0, 0));
        line.SetPosition(1, new Vector3(x + 1, 0, 0));
        line.SetWidth(1, 1);
        Give(line, withBlock);
    }

    void Particle(float x, bool withBlock)
    {
        GameObject holder = new GameObject("Particles");
        holder.transform.position = new Vector3(x, -3, 0);
        ParticleEmitter emitter = (ParticleEmitter)holder.AddComponent("EllipsoidParticleEmitter");
        emitter.emit = false;
        emitter.useWorldSpace = true;
        ParticleRenderer renderer = (ParticleRenderer)holder.AddComponent(typeof(ParticleRenderer));
        Give(renderer, withBlock);
        emitter.Emit(new Vector3(x, -3, 0), new Vector3(0, 0, 0), 2, 1000, CheckMaterials.Colour(1, 1, 1), 0, 0);
    }
}
