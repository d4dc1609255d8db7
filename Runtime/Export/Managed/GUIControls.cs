// The immediate-mode GUI's controls and skin as scripts call them from OnGUI: each control
// takes its id from the running script's id list, reacts to the event of the pass and, in the
// repaint pass, draws through its style's native record.
using System;

namespace OrvexEngine
{
    public partial struct Vector2
    {
        public Vector2(float x, float y) { this.x = x; this.y = y; }
    }

    public partial struct Color
    {
        public Color(float r, float g, float b, float a) { this.r = r; this.g = g; this.b = b; this.a = a; }
        public Color(float r, float g, float b) : this(r, g, b, 1f) {}
    }

    public partial struct Rect
    {
        public Rect(float x, float y, float width, float height) { this.x = x; this.y = y; this.width = width; this.height = height; }
        public bool Contains(Vector2 point)
        {
            return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
        }
    }

    public partial class GUIContent
    {
        public GUIContent(string text, Texture image) { m_Text = text; m_Image = image; }
        public GUIContent(Texture image) { m_Image = image; }
        public string text { get { return m_Text; } set { m_Text = value; } }
        public Texture image { get { return m_Image; } set { m_Image = value; } }
        public string tooltip { get { return m_Tooltip; } set { m_Tooltip = value; } }
    }

    // The styles of the standard controls and the font they fall back to; the built-in game
    // skin stores them, a skin made by a script starts with plain styles.
    [Serializable]
    public partial class GUISkin : ScriptableObject
    {
        public Font m_Font;
        public GUIStyle m_box;
        public GUIStyle m_button;
        public GUIStyle m_toggle;
        public GUIStyle m_label;
        public GUIStyle m_textField;
        public GUIStyle m_textArea;
        public GUIStyle m_window;
        public GUIStyle m_horizontalSlider;
        public GUIStyle m_horizontalSliderThumb;
        public GUIStyle m_verticalSlider;
        public GUIStyle m_verticalSliderThumb;
        public GUIStyle m_horizontalScrollbar;
        public GUIStyle m_horizontalScrollbarThumb;
        public GUIStyle m_verticalScrollbar;
        public GUIStyle m_verticalScrollbarThumb;

        static GUIStyle Ensure(ref GUIStyle style)
        {
            if (style == null)
                style = new GUIStyle();
            return style;
        }

        public Font font { get { return m_Font; } set { m_Font = value; } }
        public GUIStyle box { get { return Ensure(ref m_box); } set { m_box = value; } }
        public GUIStyle button { get { return Ensure(ref m_button); } set { m_button = value; } }
        public GUIStyle toggle { get { return Ensure(ref m_toggle); } set { m_toggle = value; } }
        public GUIStyle label { get { return Ensure(ref m_label); } set { m_label = value; } }
        public GUIStyle textField { get { return Ensure(ref m_textField); } set { m_textField = value; } }
        public GUIStyle textArea { get { return Ensure(ref m_textArea); } set { m_textArea = value; } }
        public GUIStyle window { get { return Ensure(ref m_window); } set { m_window = value; } }
        public GUIStyle horizontalSlider { get { return Ensure(ref m_horizontalSlider); } set { m_horizontalSlider = value; } }
        public GUIStyle horizontalSliderThumb { get { return Ensure(ref m_horizontalSliderThumb); } set { m_horizontalSliderThumb = value; } }
        public GUIStyle verticalSlider { get { return Ensure(ref m_verticalSlider); } set { m_verticalSlider = value; } }
        public GUIStyle verticalSliderThumb { get { return Ensure(ref m_verticalSliderThumb); } set { m_verticalSliderThumb = value; } }
        public GUIStyle horizontalScrollbar { get { return Ensure(ref m_horizontalScrollbar); } set { m_horizontalScrollbar = value; } }
        public GUIStyle horizontalScrollbarThumb { get { return Ensure(ref m_horizontalScrollbarThumb); } set { m_horizontalScrollbarThumb = value; } }
        public GUIStyle verticalScrollbar { get { return Ensure(ref m_verticalScrollbar); } set { m_verticalScrollbar = value; } }
        public GUIStyle verticalScrollbarThumb { get { return Ensure(ref m_verticalScrollbarThumb); } set { m_verticalScrollbarThumb = value; } }
    }

    public partial class GUIStyle
    {
        public GUIStyleState normal { get { return m_Normal; } }
        public GUIStyleState hover { get { return m_Hover; } }
        public GUIStyleState active { get { return m_Active; } }
        public GUIStyleState onNormal { get { return m_OnNormal; } }
        public RectOffset border { get { return m_Border; } }
        public RectOffset padding { get { return m_Padding; } }
        public RectOffset margin { get { return m_Margin; } }
        public Font font { get { return m_Font; } set { m_Font = value; } }
        public int alignment { get { return m_Alignment; } set { m_Alignment = value; } }
        public bool wordWrap { get { return m_WordWrap; } set { m_WordWrap = value; } }
    }

    public static partial class GUIUtility
    {
        // Hints that keep the ids of the standard controls apart in a script's id list.
        internal const int kButtonHint = 0x42544e21;
        internal const int kToggleHint = 0x54474c21;

        static IDList currentIDList;
        static int s_HotControl;

        public static int hotControl { get { return s_HotControl; } set { s_HotControl = value; } }

        // 0 outside a GUI pass: the control then has no identity and takes no events.
        public static int GetControlID(int hint)
        {
            if (currentIDList == null || currentIDList.m_Ptr == IntPtr.Zero)
                return 0;
            return currentIDList.GetNext(hint);
        }
    }

    public static partial class GUI
    {
        static GUISkin s_Skin;

        // The built-in game skin unless the script sets its own; null only when the built-in
        // resources lack it, and then the controls draw nothing.
        public static GUISkin skin
        {
            get
            {
                if (s_Skin == null)
                    s_Skin = GUIUtility.GetDefaultSkin();
                return s_Skin;
            }
            set { s_Skin = value; }
        }

        static bool Repainting()
        {
            Event current = GUIUtility.Current;
            return current != null && current.type == 7;
        }

        public static void Label(Rect position, string text) { Label(position, new GUIContent(text)); }
        public static void Label(Rect position, GUIContent content)
        {
            GUISkin current = skin;
            if (current != null)
                Label(position, content, current.label);
        }
        public static void Label(Rect position, GUIContent content, GUIStyle style)
        {
            if (style != null && Repainting())
                style.Draw(position, content, position.Contains(GUIUtility.Current.mousePosition), false, false, false);
        }

        public static void Box(Rect position, string text)
        {
            GUISkin current = skin;
            if (current != null)
                Label(position, new GUIContent(text), current.box);
        }

        public static bool Button(Rect position, string text) { return Button(position, new GUIContent(text)); }
        public static bool Button(Rect position, GUIContent content)
        {
            GUISkin current = skin;
            return current != null && Button(position, content, current.button);
        }

        // Pressed inside and let go inside: the click a button reports, once, at the release.
        public static bool Button(Rect position, GUIContent content, GUIStyle style)
        {
            int id = GUIUtility.GetControlID(GUIUtility.kButtonHint);
            Event current = GUIUtility.Current;
            if (current == null || style == null)
                return false;
            bool inside = position.Contains(current.mousePosition);
            switch (current.type)
            {
                case 0:
                    if (inside && id != 0)
                    {
                        GUIUtility.hotControl = id;
                        current.type = 12;
                    }
                    return false;
                case 1:
                    if (id != 0 && GUIUtility.hotControl == id)
                    {
                        GUIUtility.hotControl = 0;
                        current.type = 12;
                        return inside;
                    }
                    return false;
                case 3:
                    if (id != 0 && GUIUtility.hotControl == id)
                        current.type = 12;
                    return false;
                case 7:
                    style.Draw(position, content, inside, id != 0 && GUIUtility.hotControl == id, false, false);
                    return false;
            }
            return false;
        }
    }
}
