// A script that keeps what its game object's broken joint handed to OnJointBreak.
using OrvexEngine;

public class JointBreakRecorder : MonoBehaviour
{
    public static float breakingImpulse = -1;
    public static int breaks = 0;

    void OnJointBreak(float impulse)
    {
        breakingImpulse = impulse;
        breaks += 1;
    }
}
