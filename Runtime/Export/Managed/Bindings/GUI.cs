using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // The native InputEvent, inline after the object header; the event owns its command name.
    [StructLayout(LayoutKind.Sequential)]
    public partial class Event
    {
        public int type;
        internal Vector2 m_MousePosition;
        internal Vector2 m_Delta;
        internal int m_Button;
        internal int m_Modifiers;
        internal float m_Pressure;
        internal int m_ClickCount;
        internal char m_Character;
        internal ushort m_KeyCode;
        internal IntPtr m_CommandName;

        public Event() {}
        public Event(Event other) { CopyInternal(this, other); }
        ~Event() { m_CommandName = ConvertStringToCString(m_CommandName, null); }

        public Vector2 mousePosition { get { return m_MousePosition; } set { m_MousePosition = value; } }
        public int button { get { return m_Button; } set { m_Button = value; } }
        public string commandName
        {
            get { return ConvertCStringToString(m_CommandName); }
            set { m_CommandName = ConvertStringToCString(m_CommandName, value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void CopyInternal(Event destination, Event source);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern string ConvertCStringToString(IntPtr text);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern IntPtr ConvertStringToCString(IntPtr old, string text);
    }

    [Serializable]
    [StructLayout(LayoutKind.Sequential)]
    public partial class GUIStyleState
    {
        public Texture2D background;
        public Color textColor;
    }

    [Serializable]
    [StructLayout(LayoutKind.Sequential)]
    public partial class RectOffset
    {
        public int left, right, top, bottom;
        public RectOffset() {}
        public RectOffset(int left, int right, int top, int bottom) { this.left = left; this.right = right; this.top = top; this.bottom = bottom; }
    }

    [StructLayout(LayoutKind.Sequential)]
    public partial class GUIContent
    {
        public string m_Text;
        public Texture m_Image;
        public string m_Tooltip;
        public GUIContent() {}
        public GUIContent(string text) { m_Text = text; }
    }

    public partial class Font : Object {}

    // The native record's pointer first; the rest in the managed API's order, which the native
    // side maps onto the record. Everything but the pointer is stored with a skin.
    [Serializable]
    [StructLayout(LayoutKind.Sequential)]
    public partial class GUIStyle
    {
        [NonSerialized] internal IntPtr m_Ptr;
        public int applied;
        public GUIStyleState m_Normal, m_Hover, m_Active, m_Focused, m_OnNormal, m_OnHover, m_OnActive, m_OnFocused;
        public RectOffset m_Border, m_Padding, m_Margin, m_Overflow;
        public Font m_Font;
        public int m_ImagePosition;
        public int m_Alignment;
        public bool m_WordWrap;
        public int m_TextClipping;
        public Vector2 m_ContentOffset;
        public Vector2 m_ClipOffset;
        public float m_FixedWidth;
        public float m_FixedHeight;
        public int m_FontSize;
        public int m_FontStyle;

        public GUIStyle()
        {
            m_Normal = new GUIStyleState(); m_Hover = new GUIStyleState(); m_Active = new GUIStyleState(); m_Focused = new GUIStyleState();
            m_OnNormal = new GUIStyleState(); m_OnHover = new GUIStyleState(); m_OnActive = new GUIStyleState(); m_OnFocused = new GUIStyleState();
            m_Border = new RectOffset(); m_Padding = new RectOffset(); m_Margin = new RectOffset(); m_Overflow = new RectOffset();
            Init();
        }
        ~GUIStyle() { Cleanup(); }

        // After a read the native record takes the read fields.
        public void Apply() { applied++; if (m_Ptr != IntPtr.Zero) Internal_ApplyToCache(); }
        public void ApplyToCache() { Internal_ApplyToCache(); }
        public bool hasNativeRecord { get { return m_Ptr != IntPtr.Zero; } }
        public float lineHeight { get { return Internal_GetLineHeight(m_Ptr); } }
        public void Draw(Rect position, GUIContent content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            Internal_Draw(m_Ptr, ref position, content, isHover, isActive, on, hasKeyboardFocus);
        }
        public void DrawCursor(Rect position, GUIContent content, int index, Color cursorColor)
        {
            INTERNAL_CALL_Internal_DrawCursor(m_Ptr, ref position, content, index, ref cursorColor);
        }
        public void DrawWithTextSelection(Rect position, GUIContent content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus, bool composition, int first, int last, Color cursorColor, Color selectionColor)
        {
            Internal_DrawWithTextSelection(m_Ptr, ref position, content, isHover, isActive, on, hasKeyboardFocus, composition, first, last, ref cursorColor, ref selectionColor);
        }
        public Vector2 GetCursorPixelPosition(Rect position, GUIContent content, int index)
        {
            Vector2 value;
            INTERNAL_CALL_Internal_GetCursorPixelPosition(m_Ptr, ref position, content, index, out value);
            return value;
        }
        public int GetCursorStringIndex(Rect position, GUIContent content, Vector2 point)
        {
            return INTERNAL_CALL_Internal_GetCursorStringIndex(m_Ptr, ref position, content, ref point);
        }
        public Vector2 CalcSize(GUIContent content) { Vector2 size; Internal_CalcSize(m_Ptr, content, out size); return size; }
        public float CalcHeight(GUIContent content, float width) { return Internal_CalcHeight(m_Ptr, content, width); }
        public void CalcMinMaxWidth(GUIContent content, out float minWidth, out float maxWidth) { Internal_CalcMinMaxWidth(m_Ptr, content, out minWidth, out maxWidth); }
        public static bool anyTouchesOnScreen { get { return Internal_AnyTouchesOnScreen(); } }
        public static float cursorFlashOffset { get { return Internal_GetCursorFlashOffset(); } }
        public static void SetDefault(Font font) { SetDefaultFont(font); }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void Init();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Cleanup();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern float Internal_GetLineHeight(IntPtr target);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_ApplyToCache();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_Draw(IntPtr target, ref Rect position, GUIContent content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool Internal_AnyTouchesOnScreen();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern float Internal_GetCursorFlashOffset();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_DrawCursor(IntPtr target, ref Rect position, GUIContent content, int index, ref Color cursorColor);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_DrawWithTextSelection(IntPtr target, ref Rect position, GUIContent content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus, bool composition, int first, int last, ref Color cursorColor, ref Color selectionColor);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void SetDefaultFont(Font font);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_GetCursorPixelPosition(IntPtr target, ref Rect position, GUIContent content, int index, out Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern int INTERNAL_CALL_Internal_GetCursorStringIndex(IntPtr target, ref Rect position, GUIContent content, ref Vector2 point);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_CalcSize(IntPtr target, GUIContent content, out Vector2 size);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern float Internal_CalcHeight(IntPtr target, GUIContent content, float width);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_CalcMinMaxWidth(IntPtr target, GUIContent content, out float minWidth, out float maxWidth);
    }

    public sealed partial class GUISettings
    {
        public float cursorFlashSpeed { get { return Internal_GetCursorFlashSpeed(); } }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern float Internal_GetCursorFlashSpeed();
    }

    public partial class IDList
    {
        public void SkipToControlID(int controlID) { Internal_SkipToControlID(m_Ptr, controlID); }
        public int GetNext(int hint) { return CalculateNextFromHintList(m_Ptr, hint); }
        public void Reset() { ResetIdx(m_Ptr); }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_SkipToControlID(IntPtr list, int controlID);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern int CalculateNextFromHintList(IntPtr list, int hint);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void ResetIdx(IntPtr list);
    }

    public static partial class GUIUtility
    {
        public static void ExitGUI() { Internal_ExitGUI(); throw new ExitGUIException(); }
        public static GUISkin GetDefaultSkin() { return Internal_LoadSkin(0); }
        public static GUISkin LoadSkin(int skinNumber) { return Internal_LoadSkin(skinNumber); }

        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void UpdateUndoName();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetDidGUIWindowsEatLastEvent(bool value);
        public static extern string systemCopyBuffer { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern GUISkin Internal_LoadSkin(int skinNumber);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_ExitGUI();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern IDList GetInGameWindowsIDList();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetHasKeyboardControl(bool value, int id);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetKeyboardDirection(int direction);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int GetKeyboardDirection();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool CurrentScriptHasKeyboardFocus();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool GetMouseUsed();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetMouseUsed(bool used);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetKeyboardScriptInstanceID(int instanceID);
        public static extern bool textFieldInput { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }

    public static partial class GUI
    {
        public static void SetColors(Color color, Color backgroundColor, Color contentColor)
        {
            INTERNAL_CALL_Internal_UpdateColors(ref color, ref backgroundColor, ref contentColor);
        }
        public static bool enabled { set { Internal_SetEnabled(value); } }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_UpdateColors(ref Color color, ref Color backgroundColor, ref Color contentColor);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_SetEnabled(bool enabled);
        public static extern int depth { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void InitializeGUIClipTexture();
        public static extern Material blendMaterial { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern Material blitMaterial { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern bool usePageScrollbars { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void InternalRepaintEditorWindow();
    }

    public sealed partial class GUIClip
    {
        public static void Push(Event evt, Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset)
        {
            INTERNAL_CALL_Push(evt, ref screenRect, ref scrollOffset, ref renderOffset, resetOffset);
        }
        public static Vector2 Unclip(Vector2 pos) { INTERNAL_CALL_Unclip_Vector2_icall(ref pos); return pos; }
        public static Rect Unclip(Rect rect) { INTERNAL_CALL_Unclip_Rect_icall(ref rect); return rect; }
        public static Vector2 Clip(Vector2 pos) { INTERNAL_CALL_Clip_Vector2_icall(ref pos); return pos; }
        public static Rect Clip(Rect rect) { INTERNAL_CALL_Clip_Rect_icall(ref rect); return rect; }
        public static void SetMatrix(Event evt, Matrix4x4 m) { INTERNAL_CALL_SetMatrix(evt, ref m); }
        public static void SetGUIClipRect(Rect rect) { INTERNAL_CALL_SetGUIClipRect(ref rect); }
        public static void SetAbsoluteGUIScroll(Vector2 scroll) { INTERNAL_CALL_SetAbsoluteGUIScroll(ref scroll); }
        public static Vector2 absoluteMousePosition
        {
            get { Vector2 p; INTERNAL_GetAbsoluteMousePosition(out p); return p; }
            set { INTERNAL_CALL_SetAbsoluteMousePosition(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Push(Event evt, ref Rect screenRect, ref Vector2 scrollOffset, ref Vector2 renderOffset, bool resetOffset);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Pop(Event evt);
        public static extern bool enabled { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Unclip_Vector2_icall(ref Vector2 pos);
        public static extern Rect topmostRect { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Unclip_Rect_icall(ref Rect rect);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Clip_Vector2_icall(ref Vector2 pos);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Clip_Rect_icall(ref Rect rect);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Reapply(Event evt);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Matrix4x4 GetMatrix();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_SetMatrix(Event evt, ref Matrix4x4 m);
        public static extern Rect visibleRect { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_SetGUIClipRect(ref Rect rect);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Begin(Event evt);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_SetAbsoluteGUIScroll(ref Vector2 scroll);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_SetAbsoluteMousePosition(ref Vector2 position);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_GetAbsoluteMousePosition(out Vector2 position);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void End();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void EndThroughException();
    }
}
