using OrvexEngine;

// A falling crate or ball of the crate room: each landing it makes counts as a hit.
public class SampleGameCrate : MonoBehaviour
{
    void OnCollisionEnter(Collision collision)
    {
        ++SampleGameRoom.hits;
    }
}
