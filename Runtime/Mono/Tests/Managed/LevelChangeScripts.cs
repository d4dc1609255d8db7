// The scripts of a two-level game that changes levels in every way a script can, telling on
// the log what it sees at each step.
using System.Collections;
using System.Collections.Generic;
using OrvexEngine;

// Level 0: replaces itself with level 1 at frame 30.
public class LevelChangeFirst : MonoBehaviour
{
    void Awake() { Debug.Log("LevelChangeFirst awake, loadedLevel " + Application.loadedLevel); }

    void Update()
    {
        if (Time.frameCount != 30) return;
        Debug.Log("LevelChangeFirst loads level 1 at frame 30");
        Application.LoadLevel(1);
    }

    void OnLevelWasLoaded(int level)
    {
        Debug.Log("LevelChangeFirst OnLevelWasLoaded " + level + ", loadedLevel " + Application.loadedLevel);
    }
}

// Level 1: outlives the level changes it starts. It drops the picture nothing else uses and
// collects it, adds level 0 at frame 60, replaces both with level 0 in the background at
// frame 90, waiting on the load, and adds level 0 again in the background at frame 110.
public class LevelChangeSecond : MonoBehaviour
{
    void Start()
    {
        Debug.Log("LevelChangeSecond started, loadedLevel " + Application.loadedLevel);
        DontDestroyOnLoad(gameObject);
        StartCoroutine(ChangeLevels());
    }

    // Only the id leaves this method: no managed reference keeps the picture alive.
    static int DropPicture()
    {
        GameObject shown = GameObject.Find("Picture");
        int id = ((GUITexture)shown.guiTexture).texture.GetInstanceID();
        Destroy(shown);
        return id;
    }

    static bool TextureResolves(int id)
    {
        foreach (Object texture in Resources.FindObjectsOfTypeAll(typeof(Texture2D)))
        {
            if (texture.GetInstanceID() == id) return true;
        }
        return false;
    }

    IEnumerator ChangeLevels()
    {
        int picture = DropPicture();
        Debug.Log("LevelChangeSecond picture resolves before the collection: " + TextureResolves(picture));
        yield return null;
        yield return Resources.UnloadUnusedAssets();
        Debug.Log("LevelChangeSecond picture resolves after the collection: " + TextureResolves(picture));

        while (Time.frameCount < 60) yield return null;
        Application.LoadLevelAdditive(0);
        Debug.Log("LevelChangeSecond added level 0 at frame " + Time.frameCount);
        yield return null;
        yield return null;
        Debug.Log("LevelChangeSecond after the added level: loadedLevel " + Application.loadedLevel + ", first camera " +
                  (GameObject.Find("First Camera") != null) + ", second camera " +
                  (GameObject.Find("Second Camera") != null));

        while (Time.frameCount < 90) yield return null;
        int asked = Time.frameCount;
        AsyncOperation loading = Application.LoadLevelAsync(0);
        Debug.Log("LevelChangeSecond loads level 0 in the background at frame " + asked + ", done " + loading.isDone);
        yield return loading;
        Debug.Log("LevelChangeSecond resumed after the background load: done " + loading.isDone + ", loadedLevel " +
                  Application.loadedLevel + ", first camera " + (GameObject.Find("First Camera") != null) +
                  ", second camera " + (GameObject.Find("Second Camera") != null) + ", later frame " +
                  (Time.frameCount > asked));

        while (Time.frameCount < 110) yield return null;
        asked = Time.frameCount;
        AsyncOperation adding = Application.LoadLevelAdditiveAsync(0);
        Debug.Log("LevelChangeSecond adds level 0 in the background at frame " + asked + ", done " + adding.isDone);
        yield return adding;
        Debug.Log("LevelChangeSecond resumed after the background addition: done " + adding.isDone + ", loadedLevel " +
                  Application.loadedLevel + ", cameras " + Object.FindObjectsOfType(typeof(Camera)).Length +
                  ", later frame " + (Time.frameCount > asked));
    }

    void OnLevelWasLoaded(int level)
    {
        Debug.Log("LevelChangeSecond OnLevelWasLoaded " + level + ", loadedLevel " + Application.loadedLevel);
    }
}

// Level 1: makes a bundle from the bytes of the compressed container and one from the stored
// container's file, read in place, loads each one's prefab in the background, then unloads
// the first with its objects and the second without.
public class LevelChangeBundles : MonoBehaviour
{
    void Start() { StartCoroutine(LoadBundles()); }

    static bool Resolves(int id)
    {
        foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(GameObject)))
        {
            if (found.GetInstanceID() == id) return true;
        }
        return false;
    }

    IEnumerator LoadBundles()
    {
        string folder = Application.dataPath;
        AssetBundleCreateRequest created =
            AssetBundle.CreateFromMemory(System.IO.File.ReadAllBytes(folder + "/LzmaCube.orvex3d"));
        yield return created;
        AssetBundle compressed = created.assetBundle;
        AssetBundle stored = AssetBundle.CreateFromFile(folder + "/RawCube.orvex3d");
        Debug.Log("LevelChangeBundles made: compressed " + (compressed != null) + ", stored " + (stored != null));
        if (compressed == null || stored == null) yield break;
        AssetBundle[] bundles = { compressed, stored };
        string[] names = { "lzmacube", "rawcube" };
        int[] ids = new int[2];
        for (int i = 0; i < 2; i++)
        {
            int asked = Time.frameCount;
            AssetBundleRequest request = bundles[i].LoadAsync(names[i], typeof(GameObject));
            yield return request;
            Object asset = request.asset;
            Debug.Log("LevelChangeBundles loaded " + (asset != null ? asset.name : "nothing") + ", later frame " +
                      (Time.frameCount > asked));
            ids[i] = asset != null ? asset.GetInstanceID() : 0;
        }
        compressed.Unload(true);
        stored.Unload(false);
        yield return null;
        Debug.Log("LevelChangeBundles after unloading: compressed prefab resolves " + Resolves(ids[0]) +
                  ", stored prefab resolves " + Resolves(ids[1]));
        yield return StartCoroutine(UnloadDuringALoad(folder));
    }

    // The stored container again, unloaded with its objects while its prefab loads in the
    // background: the load ends without an asset and leaves nothing of the bundle, and a bundle
    // of the same files made after reads its own prefab.
    IEnumerator UnloadDuringALoad(string folder)
    {
        Dictionary<int, bool> before = new Dictionary<int, bool>();
        foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(Object))) before[found.GetInstanceID()] = true;
        AssetBundle doomed = AssetBundle.CreateFromFile(folder + "/RawCube.orvex3d");
        AssetBundleRequest pending = doomed.LoadAsync("rawcube", typeof(GameObject));
        // In the same frame: the load is queued or being read, never integrated yet.
        bool doneWhenUnloaded = pending.isDone;
        doomed.Unload(true);
        yield return pending;
        // The request asks its bundle, which is gone.
        Object asset = pending.asset;
        yield return null;
        List<string> left = new List<string>();
        foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(Object)))
        {
            if (!before.ContainsKey(found.GetInstanceID()) && IsOfTheBundle(found)) left.Add(found.GetType().Name + " " + found.name);
        }
        Debug.Log("LevelChangeBundles unloaded during its load (done then " + doneWhenUnloaded + "): load done " +
                  pending.isDone + ", asset " + (asset != null ? asset.name : "none") + ", left of the bundle: [" + string.Join(", ", left.ToArray()) + "]");

        AssetBundle again = AssetBundle.CreateFromFile(folder + "/RawCube.orvex3d");
        Object prefab = again != null ? again.Load("rawcube", typeof(GameObject)) : null;
        Debug.Log("LevelChangeBundles the same files after: prefab " + (prefab != null ? prefab.name : "none") +
                  ", its own " + (prefab != null && !before.ContainsKey(prefab.GetInstanceID())));
        if (again != null) again.Unload(true);
    }

    // The stored bundle's objects: its prefab, components, mesh and material by their names, and
    // its shader.
    static bool IsOfTheBundle(Object found)
    {
        return found.name.Contains("RawCube") || found.name == "Sample/Lit Diffuse" || found is AssetBundle;
    }
}

// The bundle-scene run's first level: downloads the bundle the run serves (its address in
// "bundle_url.txt" beside the levels), then loads the bundle's scene "Meadow" by name and,
// later, its scene "Lagoon" by name in the background.
public class BundleSceneLoader : MonoBehaviour
{
    void Start()
    {
        DontDestroyOnLoad(gameObject);
        StartCoroutine(LoadScenes());
    }

    IEnumerator LoadScenes()
    {
        string url = System.IO.File.ReadAllText(Application.dataPath + "/bundle_url.txt").Trim();
        Debug.Log("BundleSceneLoader before the download: can load Meadow " +
                  Application.CanStreamedLevelBeLoadedByName("Meadow"));
        WWW download = new WWW(url);
        yield return download;
        AssetBundle bundle = download.assetBundle;
        Debug.Log("BundleSceneLoader downloaded: bundle " + (bundle != null) + ", can load Meadow " +
                  Application.CanStreamedLevelBeLoadedByName("Meadow") + ", can load Lagoon " +
                  Application.CanStreamedLevelBeLoadedByName("Lagoon"));
        while (Time.frameCount < 40) yield return null;
        Application.LoadLevel("Meadow");
        Debug.Log("BundleSceneLoader asked for Meadow at frame " + Time.frameCount);
        while (Time.frameCount < 80) yield return null;
        AsyncOperation loading = Application.LoadLevelAsync("Lagoon");
        yield return loading;
        Debug.Log("BundleSceneLoader resumed after Lagoon: done " + loading.isDone + ", meadow camera " +
                  (GameObject.Find("Meadow Camera") != null) + ", lagoon camera " +
                  (GameObject.Find("Lagoon Camera") != null));
    }

    void OnLevelWasLoaded(int level) { Debug.Log("BundleSceneLoader OnLevelWasLoaded " + level); }
}

// In each of the bundle's scenes: tells which scene heard that it was loaded.
public class BundleSceneListener : MonoBehaviour
{
    void OnLevelWasLoaded(int level) { Debug.Log("BundleSceneListener in " + gameObject.name + " OnLevelWasLoaded " + level); }
}
