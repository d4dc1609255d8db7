/*
 * Builds the style list of the built-in game skin and walks it either to write its serialized data
 * or to describe that data as a type tree. MakeGameSkinStyles fills the styles with picture
 * numbers, colours and insets; GameSkinFields keeps them with a font ID and a map from picture
 * numbers to texture instance IDs. Write and Describe run the same Transfer template, font first,
 * then the styles in list order. Sharing that walk keeps tree and data in the same field order, so
 * the helpers branch on the transfer type just for references and for the names of nested fields.
 */
#include "BuiltinResources/BuiltinSkin.h"

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Mono/MonoBehaviourSerialization.h"
#include "Runtime/Serialize/TransferFunctions/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

#include <type_traits>
#include <utility>

namespace {

// These numbers are the keys that TransferStyle looks up in the texture map, so the map given to
// GameSkinFields must use them too. None may be 0, because Bar takes 0 as "no picture for this
// state".
enum SkinPicture {
    kBox = 11001,
    kButtonActive = 11002,
    kButtonHover = 11003,
    kButtonOnHover = 11004,
    kButtonOn = 11005,
    kButton = 11006,
    kHorizontalScrollbarThumb = 11007,
    kHorizontalScrollbar = 11008,
    kHorizontalSlider = 11009,
    kSliderThumbActive = 11010,
    kSliderThumb = 11011,
    kSliderThumbHover = 11012,
    kToggleActive = 11013,
    kToggleHover = 11014,
    kToggleOnHover = 11015,
    kToggleOn = 11016,
    kToggleOnActive = 11017,
    kToggle = 11018,
    kVerticalScrollbarThumb = 11019,
    kVerticalScrollbar = 11020,
    kVerticalSlider = 11021,
    kWindowOn = 11022,
    kWindow = 11023,
    kTextField = 11024,
    kTextFieldOn = 11025,
    kTextFieldHover = 11026,
};

// The order is tied to SkinStyle::states and to kStateFields: kOnNormal is 4, and entry 4 there is
// "m_OnNormal". Moving one without the others would store a state under another state's name.
enum StateIndex { kNormal, kHover, kActive, kFocused, kOnNormal, kOnHover, kOnActive, kOnFocused };

const ColorRGBAFloat kText(0.9f, 0.9f, 0.9f, 1.0f);
const ColorRGBAFloat kBright(1.0f, 1.0f, 1.0f, 1.0f);
const ColorRGBAFloat kDim(0.8f, 0.8f, 0.8f, 1.0f);

// Horizontal sides come first, then vertical ones: Insets(8, 8, 18, 8) gives 18 to the top, not to
// the right.
SkinInsets Insets(int left, int right, int top, int bottom) {
    SkinInsets insets;
    insets.left = left;
    insets.right = right;
    insets.top = top;
    insets.bottom = bottom;
    return insets;
}

SkinInsets Even(int all) { return Insets(all, all, all, all); }

// A style whose every state draws text in the given colour.
SkinStyle Plain(const char* field, const ColorRGBAFloat& text) {
    SkinStyle style;
    // The pointer itself is kept, so the name must outlive the style; the callers here pass string
    // literals.
    style.field = field;
    for (SkinStyleState& state : style.states) state.textColor = text;
    return style;
}

// Replaces the colour that Plain gave this state, so it has to run after Plain. States it is not
// called for keep Plain's colour and their default background.
void Picture(SkinStyle& style, int state, int picture, const ColorRGBAFloat& text) {
    style.states[state].background = picture;
    style.states[state].textColor = text;
}

// A bar or thumb of a slider or scroll bar: a stretched picture of fixed thickness.
SkinStyle Bar(const char* field, int normal, int hover, int active, bool horizontal, float thickness) {
    // The flag picks the one dimension that gets the thickness: true with 12 sets fixedHeight to
    // 12 and leaves fixedWidth at its default, false does the reverse.
    SkinStyle style = Plain(field, kText);
    Picture(style, kNormal, normal, kText);
    if (hover != 0) Picture(style, kHover, hover, kBright);
    if (active != 0) Picture(style, kActive, active, kBright);
    style.border = Even(3);
    style.margin = Even(4);
    (horizontal ? style.fixedHeight : style.fixedWidth) = thickness;
    return style;
}

// The same walk describes the fields for the type tree and writes their data.
template <class T>
constexpr bool kDescribing = std::is_same<T, TypeTreeTransfer>::value;

// The tree spells a reference out as two 4-byte integers, while the data comes from PPtr's own
// transfer; the two must describe the same bytes. The type name matters to the tree alone, so one
// PPtr<Object> can write fonts and textures alike.
template <class T>
void Reference(T& transfer, int instanceID, const char* name, const char* typeName) {
    if constexpr (kDescribing<T>) {
        transfer.EnterField(name, typeName, nullptr, kScriptFieldMetaFlags);
        transfer.AddLeaf("m_FileID", "SInt32", 4, nullptr, 1);
        transfer.AddLeaf("m_PathID", "SInt32", 4, nullptr, 1);
        transfer.LeaveField();
    } else {
        PPtr<Object> reference;
        reference.SetInstanceID(instanceID);
        transfer.Transfer(reference, name, kScriptFieldMetaFlags);
    }
}

// A field of a managed class: the tree names it, the data has only its members.
template <class T, class Members>
void Nested(T& transfer, const char* name, const char* className, Members members) {
    if constexpr (kDescribing<T>) transfer.EnterField(name, className, nullptr, kScriptFieldMetaFlags);
    // The members run for both kinds of transfer; only the enclosing name is conditional.
    // EnterField and LeaveField must stay paired around them, or later fields would land at the
    // wrong depth of the tree.
    members();
    if constexpr (kDescribing<T>) transfer.LeaveField();
}

// Taking the value by copy gives Transfer a modifiable variable even though the walk reads const
// styles.
template <class T, class V>
void Value(T& transfer, V value, const char* name) {
    transfer.Transfer(value, name, kScriptFieldMetaFlags);
}

// A bool is stored as one byte holding 0 or 1, and the alignment after it is part of the layout.
// Both walks call Align, so the field that follows, such as m_TextClipping after m_WordWrap, is
// placed alike in each.
template <class T>
void Boolean(T& transfer, bool value, const char* name) {
    uint8_t byte = value ? 1 : 0;
    transfer.Transfer(byte, name, kScriptByteFieldMetaFlags);
    transfer.Align();
}

template <class T>
void TransferInsets(T& transfer, const SkinInsets& insets, const char* name) {
    Nested(transfer, name, "RectOffset", [&] {
        Value(transfer, insets.left, "left");
        Value(transfer, insets.right, "right");
        Value(transfer, insets.top, "top");
        Value(transfer, insets.bottom, "bottom");
    });
}

const char* const kStateFields[8] = {"m_Normal",   "m_Hover",   "m_Active",   "m_Focused",
                                     "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};

}  // namespace

// The order of the push_back calls is the order of the fields in the data and in the tree, so
// moving a style changes the serialized layout. Each push_back stores a copy; later edits to the
// local variable do not reach the list.
std::vector<SkinStyle> MakeGameSkinStyles() {
    std::vector<SkinStyle> styles;

    SkinStyle box = Plain("m_box", kText);
    Picture(box, kNormal, kBox, kText);
    box.border = Even(4);
    box.padding = Even(4);
    box.margin = Even(4);
    box.alignment = 1;
    styles.push_back(box);

    SkinStyle button = Plain("m_button", kText);
    Picture(button, kNormal, kButton, kText);
    Picture(button, kHover, kButtonHover, kBright);
    Picture(button, kActive, kButtonActive, kDim);
    Picture(button, kOnNormal, kButtonOn, kText);
    Picture(button, kOnHover, kButtonOnHover, kBright);
    // Pressing looks the same whether the button is on or off: both states share one picture. The
    // toggle below has a separate picture for each.
    Picture(button, kOnActive, kButtonActive, kDim);
    button.border = Even(4);
    button.padding = Insets(6, 6, 3, 3);
    button.margin = Even(4);
    button.alignment = 4;
    button.textClipping = 1;
    styles.push_back(button);

    SkinStyle toggle = Plain("m_toggle", kText);
    Picture(toggle, kNormal, kToggle, kText);
    Picture(toggle, kHover, kToggleHover, kBright);
    Picture(toggle, kActive, kToggleActive, kDim);
    Picture(toggle, kOnNormal, kToggleOn, kText);
    Picture(toggle, kOnHover, kToggleOnHover, kBright);
    Picture(toggle, kOnActive, kToggleOnActive, kDim);
    toggle.border = Insets(14, 0, 14, 0);
    toggle.padding = Insets(18, 0, 1, 0);
    toggle.margin = Even(4);
    toggle.overflow = Insets(0, 0, 0, 0);
    toggle.textClipping = 1;
    styles.push_back(toggle);

    // No picture is set, so all eight states keep the default background and differ in nothing.
    SkinStyle label = Plain("m_label", kText);
    label.padding = Insets(3, 3, 3, 3);
    label.wordWrap = true;
    styles.push_back(label);

    // The dim colour is the fallback for states not listed below, such as kActive and kOnHover.
    // kFocused and kOnNormal share the same picture and bright text.
    SkinStyle textField = Plain("m_textField", kDim);
    Picture(textField, kNormal, kTextField, kDim);
    Picture(textField, kHover, kTextFieldHover, kText);
    Picture(textField, kFocused, kTextFieldOn, kBright);
    Picture(textField, kOnNormal, kTextFieldOn, kBright);
    textField.border = Even(3);
    textField.padding = Even(3);
    textField.margin = Even(4);
    textField.textClipping = 1;
    styles.push_back(textField);

    // Copies the finished text field, so the pictures, insets and clipping set above also apply to
    // the text area; just the field name and the wrapping differ.
    SkinStyle textArea = textField;
    textArea.field = "m_textArea";
    textArea.wordWrap = true;
    styles.push_back(textArea);

    SkinStyle window = Plain("m_window", kText);
    Picture(window, kNormal, kWindow, kText);
    Picture(window, kOnNormal, kWindowOn, kBright);
    window.border = Insets(8, 8, 18, 8);
    window.padding = Insets(8, 8, 20, 8);
    window.margin = Even(0);
    window.alignment = 1;
    // The vertical offset is the top border of 18 negated; set against the top padding of 20 it
    // leaves 2.
    window.contentOffset = Vector2f(0, -18);
    window.textClipping = 1;
    styles.push_back(window);

    styles.push_back(Bar("m_horizontalSlider", kHorizontalSlider, 0, 0, true, 12));
    // The flag is false although the slider is horizontal, because a thumb's thickness of 10 runs
    // along the slider and is therefore its width. The next line adds the height of 12, equal to
    // the slider's own, and must follow directly since back() means the style just added.
    styles.push_back(Bar("m_horizontalSliderThumb", kSliderThumb, kSliderThumbHover, kSliderThumbActive, false, 10));
    styles.back().fixedHeight = 12;
    styles.push_back(Bar("m_verticalSlider", kVerticalSlider, 0, 0, false, 12));
    // The mirror case: true fixes the height at 10, and the width of 12 then matches the vertical
    // slider.
    styles.push_back(Bar("m_verticalSliderThumb", kSliderThumb, kSliderThumbHover, kSliderThumbActive, true, 10));
    styles.back().fixedWidth = 12;
    styles.push_back(Bar("m_horizontalScrollbar", kHorizontalScrollbar, 0, 0, true, 15));
    styles.push_back(Bar("m_horizontalScrollbarThumb", kHorizontalScrollbarThumb, 0, 0, true, 13));
    styles.push_back(Bar("m_verticalScrollbar", kVerticalScrollbar, 0, 0, false, 15));
    styles.push_back(Bar("m_verticalScrollbarThumb", kVerticalScrollbarThumb, 0, 0, false, 13));
    return styles;
}

GameSkinFields::GameSkinFields(std::vector<SkinStyle> styles, int fontInstanceID, std::map<int, int> textureInstanceIDs)
    : m_Styles(std::move(styles)), m_FontInstanceID(fontInstanceID), m_TextureInstanceIDs(std::move(textureInstanceIDs)) {}

// These two calls instantiate Transfer for the two transfer types; a change to the walk therefore
// reaches data and tree together.
void GameSkinFields::Write(StreamWriteTransfer& transfer) const { Transfer(transfer); }
void GameSkinFields::Describe(TypeTreeTransfer& transfer) const { Transfer(transfer); }

template <class T>
void GameSkinFields::Transfer(T& transfer) const {
    Reference(transfer, m_FontInstanceID, "m_Font", "PPtr<$Font>");
    for (const SkinStyle& style : m_Styles) {
        Nested(transfer, style.field, "GUIStyle", [&] { TransferStyle(transfer, style); });
    }
}

template <class T>
void GameSkinFields::TransferStyle(T& transfer, const SkinStyle& style) const {
    // The bound of 8 has to equal the length of kStateFields and the number of states in a style.
    for (int i = 0; i < 8; ++i) {
        const SkinStyleState& state = style.states[i];
        // A picture number missing from the map is no error: the state is written with instance ID
        // 0. With kButton mapped to 70, a normal button writes 70; without that entry it writes 0.
        auto texture = m_TextureInstanceIDs.find(state.background);
        const int background = texture != m_TextureInstanceIDs.end() ? texture->second : 0;
        Nested(transfer, kStateFields[i], "GUIStyleState", [&] {
            Reference(transfer, background, "background", "PPtr<$Texture2D>");
            Value(transfer, state.textColor, "textColor");
        });
    }
    TransferInsets(transfer, style.border, "m_Border");
    TransferInsets(transfer, style.padding, "m_Padding");
    TransferInsets(transfer, style.margin, "m_Margin");
    TransferInsets(transfer, style.overflow, "m_Overflow");
    // Each style writes a font reference of 0; the font given to the constructor appears once, at
    // the head of the skin.
    Reference(transfer, 0, "m_Font", "PPtr<$Font>");
    Value(transfer, style.imagePosition, "m_ImagePosition");
    Value(transfer, style.alignment, "m_Alignment");
    Boolean(transfer, style.wordWrap, "m_WordWrap");
    Value(transfer, style.textClipping, "m_TextClipping");
    Value(transfer, style.contentOffset, "m_ContentOffset");
    Value(transfer, style.clipOffset, "m_ClipOffset");
    Value(transfer, style.fixedWidth, "m_FixedWidth");
    Value(transfer, style.fixedHeight, "m_FixedHeight");
    Value(transfer, style.fontSize, "m_FontSize");
    Value(transfer, style.fontStyle, "m_FontStyle");
}
