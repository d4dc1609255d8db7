// Scripts of the immediate-mode GUI, gizmo and animation state binding tests.
using System;
using OrvexEngine;

public static class GUIScripts
{
    // The styles a skin's script made hold native records until their finalizers have run.
    public static void ReleaseUnreachable()
    {
        GC.Collect();
        GC.WaitForPendingFinalizers();
    }

    public static string LoadSkins()
    {
        GUISkin first = GUIUtility.LoadSkin(0);
        GUISkin second = GUIUtility.LoadSkin(0);
        GUISkin other = GUIUtility.LoadSkin(1);
        return ((object)first != null) + " " + ReferenceEquals(first, second) + " " + ((object)other == null);
    }

    public static void TakeKeyboardControl() { GUIUtility.SetHasKeyboardControl(false, 5); }

    public static string Settings()
    {
        GUISettings settings = new GUISettings();
        return (int)(settings.cursorFlashSpeed * 10) + " " + (int)(settings.cursorFlashSpeed * 10) + " " + GUI.usePageScrollbars + " " + GUI.usePageScrollbars;
    }

    public static string GoneIDList()
    {
        IDList gone = new IDList();
        string text = "";
        try { gone.SkipToControlID(3); } catch (NullReferenceException e) { text += e.Message + "|"; }
        try { gone.GetNext(1); } catch (NullReferenceException e) { text += e.Message + "|"; }
        try { gone.Reset(); } catch (NullReferenceException e) { text += e.Message; }
        return text;
    }

    // The same hints in the same order give the same ids after a reset.
    public static string IDs(IDList list)
    {
        list.Reset();
        int first = list.GetNext(7);
        int second = list.GetNext(8);
        list.Reset();
        int again = list.GetNext(7);
        return (first == again) + " " + (first != second);
    }

    public static IDList WindowsList() { return GUIUtility.GetInGameWindowsIDList(); }

    public static GUIStyle NewStyle() { return new GUIStyle(); }
    public static void Release(GUIStyle style) { style.Cleanup(); }

    static GUIStyleState State(int i, Texture2D background)
    {
        GUIStyleState state = new GUIStyleState();
        state.background = i % 2 == 0 ? background : null;
        state.textColor.r = i; state.textColor.g = i + 0.5f; state.textColor.b = 0.25f; state.textColor.a = 1;
        return state;
    }

    static Vector2 Pair(float x, float y) { Vector2 v = new Vector2(); v.x = x; v.y = y; return v; }

    public static GUIStyle StyleWithEverySetting(Texture2D background, Font font)
    {
        GUIStyle style = new GUIStyle();
        style.m_Normal = State(0, background); style.m_Hover = State(1, background);
        style.m_Active = State(2, background); style.m_Focused = State(3, background);
        style.m_OnNormal = State(4, background); style.m_OnHover = State(5, background);
        style.m_OnActive = State(6, background); style.m_OnFocused = State(7, background);
        style.m_Border = new RectOffset(1, 2, 3, 4);
        style.m_Padding = new RectOffset(5, 6, 7, 8);
        style.m_Margin = new RectOffset(9, 10, 11, 12);
        style.m_Overflow = new RectOffset(13, 14, 15, 16);
        style.m_Font = font;
        style.m_ImagePosition = 2;
        style.m_Alignment = 5;
        style.m_WordWrap = true;
        style.m_TextClipping = 1;
        style.m_ContentOffset = Pair(3.5f, 4.5f);
        style.m_ClipOffset = Pair(5.5f, 6.5f);
        style.m_FixedWidth = 70;
        style.m_FixedHeight = 80;
        style.m_FontSize = 12;
        style.m_FontStyle = 3;
        style.ApplyToCache();
        return style;
    }

    // An image-only style with padding 1, 2, 3, 4 measures the content's image.
    public static string ImageOnlySize(Texture2D image, int fixedWidth)
    {
        GUIStyle style = new GUIStyle();
        style.m_ImagePosition = 2;
        style.m_Padding = new RectOffset(1, 2, 3, 4);
        style.m_FixedWidth = fixedWidth;
        style.ApplyToCache();
        GUIContent content = new GUIContent();
        content.m_Image = image;
        Vector2 size = style.CalcSize(content);
        style.Cleanup();
        return (int)size.x + "," + (int)size.y;
    }

    public static string CleanedStyle()
    {
        GUIStyle style = new GUIStyle();
        style.Cleanup();
        string text = style.hasNativeRecord.ToString();
        try { float height = style.lineHeight; text += " " + (int)height; } catch (NullReferenceException e) { text += " raised '" + e.Message + "'"; }
        return text;
    }

    public static string CommandNameOf(Event evt) { return evt.commandName; }

    public static string CopiedCommandName()
    {
        Event first = new Event();
        first.commandName = "Paste";
        Event copy = new Event(first);
        first.commandName = "Other";
        string text = copy.commandName + " " + first.commandName;
        first.commandName = null;
        text += " " + (first.commandName == null);
        copy.commandName = null;
        return text;
    }

    static string Point(Vector2 p) { return (int)p.x + "," + (int)p.y; }

    // The event's mouse moves into each clip rectangle's space and back.
    public static string ClipMouse(Event evt)
    {
        GUIClip.Begin(evt);
        string text = Point(evt.mousePosition);
        Rect rect = new Rect();
        rect.x = 10; rect.y = 20; rect.width = 100; rect.height = 100;
        GUIClip.Push(evt, rect, new Vector2(), new Vector2(), false);
        text += " " + Point(evt.mousePosition) + " " + Point(GUIClip.Unclip(new Vector2()));
        GUIClip.Pop(evt);
        text += " " + Point(evt.mousePosition);
        GUIClip.End();
        return text;
    }

    public static string Colors()
    {
        Color a = new Color(); a.r = 1; a.a = 1;
        Color b = new Color(); b.g = 1; b.a = 0.5f;
        Color c = new Color(); c.b = 1; c.a = 0.25f;
        GUI.SetColors(a, b, c);
        return "";
    }

    public static int Depth(int depth) { GUI.depth = depth; return GUI.depth; }

    public static string CopyBuffer(string text) { GUIUtility.systemCopyBuffer = text; return GUIUtility.systemCopyBuffer; }
}

public static class GizmoScripts
{
    public static string ReadBack()
    {
        Color red = new Color(); red.r = 1; red.a = 0.5f;
        Gizmos.color = red;
        Matrix4x4 scaled = new Matrix4x4(); scaled.m00 = 2; scaled.m01 = 3; scaled.m33 = 1;
        Gizmos.matrix = scaled;
        Vector3 origin = new Vector3();
        Gizmos.DrawLine(origin, origin);
        Gizmos.DrawCube(origin, origin);
        Color color = Gizmos.color;
        Matrix4x4 m = Gizmos.matrix;
        return (int)color.r + " " + (int)color.g + " " + (int)color.b + " " + (int)color.a + " | " + (int)m.m00 + " " + (int)m.m11 + " " + (int)m.m22 + " " + (int)m.m33 + " " + (int)m.m01 + " " + (int)m.m30;
    }
}

public static class AnimationStateScripts
{
    public static void CurveWithoutType(AnimationClip clip) { clip.SetCurve("", null, "m_Intensity", null); }

    // Looked up again after a collection, the state still answers with its one wrapper.
    public static string SameWrapper(Animation animation)
    {
        animation.GetStateCount();
        AnimationState first = animation.GetState("walk");
        first.speed = 3;
        GC.Collect();
        GC.WaitForPendingFinalizers();
        AnimationState again = animation.GetState("walk");
        AnimationState byIndex = animation.GetStateAtIndex(0);
        return ReferenceEquals(first, again) + " " + ReferenceEquals(first, byIndex) + " " + (int)again.speed;
    }

    public static AnimationState Walk(Animation animation) { animation.GetStateCount(); return animation.GetState("walk"); }

    public static float Weight(AnimationState state) { return state.weight; }

    public static void RemoveNoClip(Animation animation) { animation.RemoveClip(null); }
}
