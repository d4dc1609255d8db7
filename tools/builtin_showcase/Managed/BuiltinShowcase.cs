using System;
using OrvexEngine;

// Makes the level's objects from the built-in resources, as a new game would: the five
// primitives in a row, a GUI text and a text mesh left without a font, a particle system
// with nothing set, and an OnGUI button and label on the default skin. It tells the console
// what it made and how the game's stored input axes read whenever they change.
public class BuiltinShowcase : MonoBehaviour
{
    string lastInput = "";
    ParticleSystem sparks;
    bool toldParticles;

    void Start()
    {
        string[] names = { "Sphere", "Capsule", "Cylinder", "Cube", "Plane" };
        for (int type = 0; type < names.Length; ++type)
        {
            GameObject primitive = GameObject.CreatePrimitive(type);
            primitive.transform.position = new Vector3(-6f + 3f * type, 2f, 0f);
            if (type == 4)
            {
                // The plane faces the camera, a little larger than the others.
                primitive.transform.localEulerAngles = new Vector3(-90f, 0f, 0f);
                primitive.transform.localScale = new Vector3(0.15f, 0.15f, 0.15f);
            }
            Console.WriteLine("BuiltinShowcase made " + primitive.name + " with " + (primitive.renderer != null ? "a renderer" : "no renderer"));
        }

        GameObject label = new GameObject("Score Text");
        GUIText guiText = (GUIText)label.AddComponent(typeof(GUIText));
        label.transform.position = new Vector3(0.05f, 0.95f, 0f);
        guiText.text = "SCORE " + 1.5f.ToString();

        GameObject sign = new GameObject("Sign");
        TextMesh textMesh = (TextMesh)sign.AddComponent(typeof(TextMesh));
        sign.AddComponent("MeshRenderer");
        textMesh.text = "HELLO";
        textMesh.characterSize = 0.5f;
        textMesh.anchor = 4;
        sign.transform.position = new Vector3(-4f, -2.5f, 0f);

        GameObject sparksObject = new GameObject("Sparks");
        sparksObject.transform.position = new Vector3(4f, -2.5f, 0f);
        sparks = (ParticleSystem)sparksObject.AddComponent(typeof(ParticleSystem));
        // A steady stream of slow particles; its material stays the default one.
        sparks.emissionRate = 40f;
        sparks.startSpeed = 0.5f;
        sparks.startLifetime = 4f;
        sparks.startSize = 0.8f;

        // The first remote's pointer is the mouse, drawn with the built-in cursor.
        DTV.SetPointerAsMouse(0);

        Debug.Log(1.5f.ToString());
        Debug.Log(string.Format("{0:F2}", 3.14159));
    }

    void OnGUI()
    {
        if (GUI.Button(new Rect(540f, 600f, 200f, 50f), "Press"))
            Console.WriteLine("BuiltinShowcase button pressed");
        GUI.Label(new Rect(800f, 610f, 300f, 40f), "Label text");
    }

    void Update()
    {
        if (!toldParticles && sparks != null && sparks.particleCount > 0)
        {
            toldParticles = true;
            Console.WriteLine("BuiltinShowcase particles alive");
        }
        string input = "Steer " + Input.GetAxis("Steer").ToString("F2") + " Fire " + Input.GetButton("Fire") +
                       " Tilt " + Input.GetAxis("Tilt").ToString("F2");
        if (input != lastInput)
        {
            lastInput = input;
            Console.WriteLine("BuiltinShowcase input " + input);
        }
    }
}
