// Scripts of the navigation binding tests.
using System;
using System.Reflection;
using OrvexEngine;

public static partial class BindingScripts
{
    static string HitText(bool found, NavMeshHit hit)
    {
        return found + " " + hit.position.x + " " + hit.position.y + " " + hit.position.z + " " + hit.normal.x + " " +
               hit.distance + " " + hit.hit;
    }

    public static string NavigationWithoutMesh()
    {
        NavMeshHit hit;
        string sample = HitText(NavMesh.SamplePosition(new Vector3(1, 2, 3), out hit, 10, -1), hit);
        string edge = HitText(NavMesh.FindClosestEdge(new Vector3(1, 2, 3), out hit, -1), hit);
        string ray = HitText(NavMesh.Raycast(new Vector3(0, 0, 0), new Vector3(3, 4, 0), out hit, -1), hit);
        NavMeshPath path = new NavMeshPath();
        bool calculated = NavMesh.CalculatePath(new Vector3(0, 0, 0), new Vector3(1, 0, 0), -1, path);
        return sample + " | " + edge + " | " + ray + " | " + calculated + " " + path.status + " " + path.corners.Length;
    }

    public static string NavigationNullPath()
    {
        return Outcome(() => NavMesh.CalculatePath(new Vector3(0, 0, 0), new Vector3(1, 0, 0), -1, null));
    }

    public static string NavigationDestroyedPath()
    {
        NavMeshPath path = new NavMeshPath();
        typeof(NavMeshPath).GetMethod("DestroyNavMeshPath", BindingFlags.Instance | BindingFlags.NonPublic).Invoke(path, null);
        typeof(NavMeshPath).GetMethod("DestroyNavMeshPath", BindingFlags.Instance | BindingFlags.NonPublic).Invoke(path, null);
        return Outcome(() => { int status = path.status; }) + " | " + Outcome(() => { Vector3[] corners = path.corners; });
    }

    public static string NavigationLink(GameObject holder)
    {
        OffMeshLink link = (OffMeshLink)holder.AddComponent(typeof(OffMeshLink));
        string before = link.activated + " " + link.costOverride + " " + link.occupied;
        link.activated = false;
        link.costOverride = 2.5f;
        OffMeshLinkData data = new OffMeshLinkData();
        return before + " | " + link.activated + " " + link.costOverride + " | " + (data.offMeshLink == null);
    }

    public static string NavigationLayers()
    {
        return NavMesh.GetLayerCost(3) + " " + NavMesh.GetNavMeshLayerFromName("Nowhere");
    }
}

public static partial class BindingScripts
{
    public static string NavigationAgentOffMesh(GameObject holder)
    {
        NavMeshAgent agent = (NavMeshAgent)holder.AddComponent(typeof(NavMeshAgent));
        string set = Outcome(() => agent.destination = new Vector3(5, 0, 5));
        bool accepted = agent.SetDestination(new Vector3(5, 0, 5));
        agent.speed = 7;
        return set + " " + accepted + " " + agent.speed + " " + agent.hasPath + " | " +
               Outcome(() => agent.SetPath(null)) + " | " + Outcome(() => agent.CalculatePath(new Vector3(1, 0, 1), null));
    }
}
