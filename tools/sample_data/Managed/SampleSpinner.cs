using OrvexEngine;

// Turns its game object about the vertical axis, a steady quarter turn every two seconds.
public class SampleSpinner : MonoBehaviour
{
    const float DegreesPerSecond = 45.0f;
    bool updated;

    void Awake() { System.Console.WriteLine("SampleSpinner awake"); }

    void Start() { System.Console.WriteLine("SampleSpinner started"); }

    // The player's application messages, told on its console.
    void OnApplicationPause(bool paused) { System.Console.WriteLine("SampleSpinner paused: " + paused); }

    void OnApplicationQuit() { System.Console.WriteLine("SampleSpinner quitting"); }

    void Update()
    {
        if (!updated)
        {
            updated = true;
            System.Console.WriteLine("SampleSpinner updating");
        }
        Vector3 angles = transform.localEulerAngles;
        angles.y += DegreesPerSecond * Time.deltaTime;
        transform.localEulerAngles = angles;
    }
}
