using OrvexEngine;

// Turns its game object about the vertical axis, a steady quarter turn every two seconds.
public class SampleSpinner : MonoBehaviour
{
    const float DegreesPerSecond = 45.0f;
    bool updated;

    void Awake() { System.Console.WriteLine("SampleSpinner awake"); }

    void Start() { System.Console.WriteLine("SampleSpinner started"); }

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
