using OrvexEngine;
using System.Collections;

// Fetches the sample's two bundles (stored and LZMA-compressed) from the address that
// ORVEX_SAMPLE_BUNDLES gives and puts the prefab of each into the level; with
// ORVEX_SAMPLE_BUNDLE_VERSION set they go through the download cache under that version.
// Without the address it does nothing.
public class SampleBundleFetcher : MonoBehaviour
{
    static readonly string[] Bundles = { "RawCube", "LzmaCube" };

    IEnumerator Start()
    {
        string address = System.Environment.GetEnvironmentVariable("ORVEX_SAMPLE_BUNDLES");
        if (address == null)
            yield break;
        string version = System.Environment.GetEnvironmentVariable("ORVEX_SAMPLE_BUNDLE_VERSION");
        for (int i = 0; i < Bundles.Length; ++i)
        {
            string url = address + "/" + Bundles[i] + ".orvex3d";
            WWW www = version != null ? WWW.LoadFromCacheOrDownload(url, int.Parse(version)) : new WWW(url);
            yield return www;
            if (www.error != null)
            {
                System.Console.WriteLine("SampleBundleFetcher: " + Bundles[i] + " failed: " + www.error);
                continue;
            }
            AssetBundle bundle = www.assetBundle;
            GameObject prefab = bundle != null ? bundle.Load(Bundles[i], typeof(GameObject)) as GameObject : null;
            if (prefab == null)
            {
                System.Console.WriteLine("SampleBundleFetcher: " + Bundles[i] + " has no prefab");
                continue;
            }
            Object instance = Instantiate(prefab, new Vector3(i == 0 ? -3.5f : 3.5f, 2.5f, 0.0f), new Quaternion(0.0f, 0.0f, 0.0f, 1.0f));
            System.Console.WriteLine("SampleBundleFetcher instantiated " + instance.name + " at frame " + Time.frameCount);
            // The material and its shader come from the bundle's second file: named here, read
            // from that file, so that a run can tell the cube is drawn with them.
            Renderer renderer = (Renderer)((GameObject)instance).renderer;
            Material material = renderer != null ? renderer.sharedMaterial : null;
            Shader shader = material != null ? material.shader : null;
            if (material == null || shader == null)
                System.Console.WriteLine("SampleBundleFetcher: " + Bundles[i] + " has no material");
            else
                System.Console.WriteLine("SampleBundleFetcher draws " + instance.name + " with the material " + material.name + " on " + shader.name);
        }
    }
}
