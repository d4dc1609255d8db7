/*
 * Checks that managed GUI style objects and the native records behind them agree, first in memory
 * layout and then in content. A script method builds or changes a style, the test follows the
 * managed object's pointer to its native record and compares the fields, and the record is then
 * freed by hand. The other tests look at a style whose record has been cleaned up and at the sizes
 * worked out for an image.
 */
#include "Runtime/ExportGenerated/TALO13Player/GUIBindingHelpers.h"
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"

#include <cstddef>

namespace {

class GUIStyleBindingTest : public BindingTest {
protected:
    ManagedOutcome Call(const char* method, std::vector<void*> arguments = {}) {
        // A method without parameters gets a null argument array, since data() of an empty vector
        // need not be null or point at anything.
        return InvokeManaged(GameMethod("GUIScripts", method), nullptr, arguments.empty() ? nullptr : arguments.data());
    }
    // Records are freed here rather than by the collector, which may not run before the
    // program ends.
    void Release(MonoObject* style) { EXPECT_FALSE(Call("Release", {style}).raised); }
    // The reference leads into the record that Release frees, so all reads have to come before
    // that call.
    GUIStyle& NativeOf(MonoObject* style) {
        EXPECT_NE(nullptr, ScriptingGUIStyleOf(style).native);
        return *ScriptingGUIStyleOf(style).native;
    }
};

// The offset is counted within the native mirror struct, which starts after the managed object
// header.
struct FieldOffset {
    const char* field;
    size_t offset;
};

void ExpectLayout(const char* className, std::initializer_list<FieldOffset> fields, size_t size) {
    MonoClass* klass = EngineClass(className);
    // A fatal failure leaves only this helper. The calling test goes on, so one run reports on
    // every class.
    ASSERT_NE(nullptr, klass) << className;
    for (const FieldOffset& f : fields) {
        MonoClassField* field = mono_class_get_field_from_name(klass, f.field);
        ASSERT_NE(nullptr, field) << className << "." << f.field;
        // Mono counts a field's offset from the start of the object, header included, while the
        // mirrors leave the header out. On a 64-bit platform the header is two pointers, so a
        // mirror offset of 0 is a managed offset of 16.
        EXPECT_EQ(f.offset + sizeof(MonoObject), mono_field_get_offset(field)) << className << "." << f.field;
    }
    // The whole size is compared too, which catches a field added at the end on one side only,
    // where no listed offset would move.
    EXPECT_EQ(size + sizeof(MonoObject), static_cast<size_t>(mono_class_instance_size(klass))) << className;
}

}  // namespace

TEST_F(GUIStyleBindingTest, TheManagedRecordsLieAsTheNativeSideReadsThem) {
    // The states are references in a row, so m_OnFocused, seven pointers after m_Normal, is the
    // eighth. The four offsets follow the managed order border, padding, margin, overflow, which
    // is not the order of the native record.
    ExpectLayout("GUIStyle",
                 {{"m_Ptr", offsetof(ScriptingGUIStyle, native)},
                  {"applied", offsetof(ScriptingGUIStyle, applied)},
                  {"m_Normal", offsetof(ScriptingGUIStyle, states)},
                  {"m_OnFocused", offsetof(ScriptingGUIStyle, states) + 7 * sizeof(void*)},
                  {"m_Border", offsetof(ScriptingGUIStyle, offsets)},
                  {"m_Padding", offsetof(ScriptingGUIStyle, offsets) + sizeof(void*)},
                  {"m_Margin", offsetof(ScriptingGUIStyle, offsets) + 2 * sizeof(void*)},
                  {"m_Overflow", offsetof(ScriptingGUIStyle, offsets) + 3 * sizeof(void*)},
                  {"m_Font", offsetof(ScriptingGUIStyle, font)},
                  {"m_ImagePosition", offsetof(ScriptingGUIStyle, imagePosition)},
                  {"m_Alignment", offsetof(ScriptingGUIStyle, alignment)},
                  {"m_WordWrap", offsetof(ScriptingGUIStyle, wordWrap)},
                  {"m_TextClipping", offsetof(ScriptingGUIStyle, clipping)},
                  {"m_ContentOffset", offsetof(ScriptingGUIStyle, contentOffset)},
                  {"m_ClipOffset", offsetof(ScriptingGUIStyle, clipOffset)},
                  {"m_FixedWidth", offsetof(ScriptingGUIStyle, fixedWidth)},
                  {"m_FixedHeight", offsetof(ScriptingGUIStyle, fixedHeight)},
                  {"m_FontSize", offsetof(ScriptingGUIStyle, fontSize)},
                  {"m_FontStyle", offsetof(ScriptingGUIStyle, fontStyle)}},
                 sizeof(ScriptingGUIStyle));
    ExpectLayout("GUIStyleState",
                 {{"background", offsetof(ScriptingGUIStyleState, background)},
                  {"textColor", offsetof(ScriptingGUIStyleState, textColor)}},
                 sizeof(ScriptingGUIStyleState));
    ExpectLayout("RectOffset",
                 {{"left", offsetof(ScriptingRectOffset, left)},
                  {"right", offsetof(ScriptingRectOffset, right)},
                  {"top", offsetof(ScriptingRectOffset, top)},
                  {"bottom", offsetof(ScriptingRectOffset, bottom)}},
                 sizeof(ScriptingRectOffset));
    ExpectLayout("GUIContent",
                 {{"m_Text", offsetof(ScriptingGUIContent, text)},
                  {"m_Image", offsetof(ScriptingGUIContent, image)},
                  {"m_Tooltip", offsetof(ScriptingGUIContent, tooltip)}},
                 sizeof(ScriptingGUIContent));
    // Events have no separate mirror: the managed object's fields are laid directly against
    // InputEvent, so a change to that struct has to be made on the managed side as well.
    ExpectLayout("Event",
                 {{"type", offsetof(InputEvent, type)},
                  {"m_MousePosition", offsetof(InputEvent, mousePosition)},
                  {"m_Delta", offsetof(InputEvent, delta)},
                  {"m_Button", offsetof(InputEvent, button)},
                  {"m_Modifiers", offsetof(InputEvent, modifiers)},
                  {"m_Pressure", offsetof(InputEvent, pressure)},
                  {"m_ClickCount", offsetof(InputEvent, clickCount)},
                  {"m_Character", offsetof(InputEvent, character)},
                  {"m_KeyCode", offsetof(InputEvent, keycode)},
                  {"m_CommandName", offsetof(InputEvent, commandString)}},
                 sizeof(InputEvent));
}

TEST_F(GUIStyleBindingTest, ANewStyleHasARecordOfZerosWithOpaqueBlackText) {
    ManagedOutcome outcome = Call("NewStyle");
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    const GUIStyle& style = NativeOf(outcome.result);
    for (const StyleState& state : style.states) {
        // The record holds the instance ID of the texture and not a pointer, so 0 stands for no
        // background. The font below is kept the same way.
        EXPECT_EQ(0, state.background);
        EXPECT_EQ(0, state.textColor.r);
        EXPECT_EQ(0, state.textColor.g);
        EXPECT_EQ(0, state.textColor.b);
        // Alpha is the one value that is not zero. A record merely filled with zero bytes would
        // fail here, as its text would be invisible.
        EXPECT_EQ(1, state.textColor.a);
    }
    for (const RectInsets* insets : {&style.border, &style.margin, &style.padding, &style.overflow}) {
        EXPECT_EQ(0, insets->left + insets->right + insets->top + insets->bottom);
    }
    EXPECT_EQ(0, style.font);
    EXPECT_EQ(0, style.alignment + style.textClipping + style.imagePosition + style.fontSize + style.fontStyle);
    EXPECT_FALSE(style.wordWrap);
    EXPECT_EQ(0, style.fixedWidth + style.fixedHeight + style.contentOffset.x + style.clipOffset.y);
    Release(outcome.result);
}

TEST_F(GUIStyleBindingTest, ApplyingToTheCacheMovesEveryManagedFieldToItsNativeSlot) {
    Texture2D* texture = CreateObjectAtRuntime<Texture2D>();
    Font* font = CreateObjectAtRuntime<Font>();
    // The wrappers go in as arguments so that the test knows the IDs it should find in the record.
    ManagedOutcome outcome = Call("StyleWithEverySetting", {GetScriptingObject(texture), GetScriptingObject(font)});
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    const GUIStyle& style = NativeOf(outcome.result);

    for (int i = 0; i < GUIStyle::kStateCount; ++i) {
        // Even states have the texture and odd ones have none, and red and green follow the index:
        // state 3 has no background and the colour (3, 3.5, 0.25, 1). Two states stored in each
        // other's place would therefore show.
        EXPECT_EQ(i % 2 == 0 ? texture->GetInstanceID() : 0, style.states[i].background) << i;
        EXPECT_EQ(static_cast<float>(i), style.states[i].textColor.r) << i;
        EXPECT_EQ(i + 0.5f, style.states[i].textColor.g) << i;
        EXPECT_EQ(0.25f, style.states[i].textColor.b) << i;
        EXPECT_EQ(1.0f, style.states[i].textColor.a) << i;
    }
    // Managed border, padding, margin, overflow to the record's first, third, second, fourth.
    const struct {
        const RectInsets& insets;
        int first;
    } blocks[] = {{style.border, 1}, {style.margin, 9}, {style.padding, 5}, {style.overflow, 13}};
    for (const auto& b : blocks) {
        EXPECT_EQ(b.first, b.insets.left);
        EXPECT_EQ(b.first + 1, b.insets.right);
        EXPECT_EQ(b.first + 2, b.insets.top);
        EXPECT_EQ(b.first + 3, b.insets.bottom);
    }
    EXPECT_EQ(font->GetInstanceID(), style.font);
    EXPECT_EQ(5, style.alignment);
    EXPECT_TRUE(style.wordWrap);
    EXPECT_EQ(1, style.textClipping);
    EXPECT_EQ(2, style.imagePosition);
    EXPECT_EQ(3.5f, style.contentOffset.x);
    EXPECT_EQ(4.5f, style.contentOffset.y);
    EXPECT_EQ(5.5f, style.clipOffset.x);
    EXPECT_EQ(6.5f, style.clipOffset.y);
    EXPECT_EQ(70.0f, style.fixedWidth);
    EXPECT_EQ(80.0f, style.fixedHeight);
    EXPECT_EQ(12, style.fontSize);
    EXPECT_EQ(3, style.fontStyle);
    Release(outcome.result);
    // The test created both objects itself and no fixture list holds them, so it deletes them
    // here, after the style that refers to them has been released.
    DeleteObjectNow(texture);
    DeleteObjectNow(font);
}

TEST_F(GUIStyleBindingTest, ACleanedStyleHasNoRecordAndItsEntriesRaise) {
    ManagedOutcome outcome = Call("CleanedStyle");
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    // The script deals with the exception itself, so the call must not count as raised; what
    // happened comes back as text.
    EXPECT_EQ("False raised ''", ManagedText(outcome.result));
}

TEST_F(GUIStyleBindingTest, SizesMeasureTheContentsImageThroughTheRecord) {
    Texture2D* image = CreateObjectAtRuntime<Texture2D>();
    // The size must be certain, because the expected texts are worked out from 10 x 20.
    ASSERT_TRUE(image->InitTexture(10, 20, kTexFormatRGBA32, 0, 1));
    Texture2D* gone = CreateObjectAtRuntime<Texture2D>();
    // The wrapper is fetched while the texture is still alive. Deleting the texture afterwards
    // leaves a managed object with nothing native behind it.
    MonoObject* goneWrapper = GetScriptingObject(gone);
    DeleteObjectNow(gone);
    // With no image the size is 3 by 7, so that much is added around one: 10 + 3 = 13 and 20 + 7 =
    // 27. A fixed width of 50 replaces the whole width, giving 50 and not 53, and leaves the
    // height alone, while 0 means not fixed. The wrapper of a deleted texture measures the same as
    // null.
    const struct {
        MonoObject* image;
        int fixedWidth;
        const char* size;
    } cases[] = {
        {GetScriptingObject(image), 0, "13,27"},
        {GetScriptingObject(image), 50, "50,27"},
        {nullptr, 0, "3,7"},
        {goneWrapper, 0, "3,7"},
    };
    for (const auto& c : cases) {
        // The table is const and the call takes the address of a variable it may write to, so the
        // number is copied first.
        int fixedWidth = c.fixedWidth;
        ManagedOutcome outcome = Call("ImageOnlySize", {c.image, &fixedWidth});
        ASSERT_FALSE(outcome.raised) << outcome.Exception();
        EXPECT_EQ(c.size, ManagedText(outcome.result)) << c.fixedWidth;
    }
    DeleteObjectNow(image);
}
