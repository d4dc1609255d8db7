/*
 * Checks that the game's staged layouts, texts, fonts, notifications and curves load completely,
 * using the real loaders over a headless OpenGL context of 1280 by 720. For layouts, the XML is
 * read twice: once directly, to collect the names it mentions, and once through the widget loader,
 * whose widgets are then compared with those names. Other tests draw a layout and probe its
 * pixels, or call the main menu's load steps directly and inspect the log and the managers
 * afterwards. The managers are process-wide, so the fixture sets them up before each test and
 * empties or deletes them after it.
 */
#include "GameInit.h"
#include "GameSettings.h"
#include "Notifications/NotificationSingleton.h"
#include "Screens/Screen_MainMenu.h"

#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/WidgetManagerEventHandler.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "IO/XML.h"
#include "Math/CurveManager.h"
#include "Platform/OESExtensions.h"
#include "Screens/ScreenManager.h"
#include "Text/FontManager.h"
#include "Text/StringHelper.h"
#include "Text/TextManager.h"
#include "Utilities/PlatformManager.h"

#include "TestSupport/HeadlessGLContext.h"
#include "VorlaneTest/LogCapture.h"

#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

using namespace Vorlane;
using Cascadoria::LoadStepState;
using Cascadoria::Screen_MainMenu;

namespace {

// Paths start at the staged content root: readNames puts STAGED_CONTENT in front of them, while
// the widget loader gets them as they stand and relies on the base path added in SetUp. A new
// layout gets the full text, picture and widget check only once it is added here.
const char* const kLayouts[] = {
    "/Data/SN_Game.xml",
    "/Data/SN_Game_Bartle.xml",
    "/Data/SN_Game_Mystery.xml",
    "/Data/SN_MenuOverlay.xml",
    "/Data/SN_MenuOverlay_Bartle.xml",
    "/Data/SN_MenuOverlay_Mystery.xml",
    "/Data/SN_GameTransition.xml",
    "/Data/SN_MainMenu.xml",
    "/Data/SN_PuppetShow.xml",
    "/Data/SN_ComicStrip.xml",
    "/Data/SN_MysteryShow.xml",
    "/Data/SN_WorldSelect.xml",
    "/Data/SN_WorldSelect_Bartle.xml",
    "/Data/SN_WorldSelect_Lost.xml",
    "/Data/SN_WorldSelect_Mystery.xml",
    "/Data/SN_Dialogue.xml",
    "/Data/SN_FullScreenAlert.xml",
    "/Data/SN_Achievements.xml",
    "/Data/SN_Editor.xml",
    "/Data/SN_EditorObjectSelect.xml",
    "/Data/SN_EditorObjectEditor.xml",
    "/Data/Notifications/Standard_Notification.xml",
    "/Data/Notifications/HD_Assets_notification.xml",
    "/Data/SN_LevelSelect.xml",
    "/Data/SN_LevelSelect_Bartle.xml",
    "/Data/SN_LevelSelect_Lost.xml",
    "/Data/SN_LevelSelect_Mystery.xml",
    "/Data/SN_Tutorial.xml",
    "/Data/SN_Privacy.xml",
    "/Data/SN_TermsOfService.xml",
    "/Data/SN_Credits.xml",
    "/Data/SN_Settings.xml",
    "/Data/SN_SettingsProfile.xml",
    "/Data/SN_SettingsReset.xml",
    "/Data/SN_Challenges.xml",
    "/Data/SN_Collectibles.xml",
    "/Data/SN_FoodPyramid.xml",
    "/Data/SN_Hub.xml",
    "/Data/SN_GorbinDemo.xml",
    "/Data/SN_Popup.xml",
    "/Data/SN_Popup_Bartle.xml",
    "/Data/SN_Popup_BartleChallenge.xml",
    "/Data/SN_Popup_Mystery.xml",
    "/Data/SN_Popup_MysteryChallenge.xml",
};

// Stands in for a real screen, since the manager is built with an event handler. Each test
// declares it before the manager, so it is destroyed after the manager that holds its address.
class NoScreen : public WidgetManagerEventHandler {
public:
    void handleEvent(int, const Widget::WidgetActionRet&, Widget*) override {}
    void handleFocus(Widget*, FocusEvent) override {}
};

// Receives the loader's completion callback. Counting the calls separates a callback that did not
// come (0) from a load that reported failure (1 call, success false).
struct Finished {
    void onFinished(void* data) {
        ++calls;
        // The cast is unchecked, so this method may be bound only to a callback whose data is a
        // FinishedLoadingWidgetsParameters. The flag is copied out, so nothing here depends on
        // that data afterwards.
        success = static_cast<WidgetHelper::FinishedLoadingWidgetsParameters*>(data)->success;
    }
    int calls = 0;
    bool success = false;
};

// The caption a loaded widget shows; empty for kinds without one.
std::string shownText(Widget* widget) {
    // The type tag is what makes the static_cast valid; there is no runtime check behind it.
    if (widget->getWidgetType() == WT_LABEL) {
        return static_cast<Widget_Label*>(widget)->getText();
    }
    if (widget->getWidgetType() == WT_PUSH_BUTTON) {
        return static_cast<Widget_PushButton*>(widget)->getDisplayText();
    }
    return std::string();
}

// The file of the picture a loaded widget shows as its face; empty without one.
std::string shownFace(Widget* widget) {
    // Stays null for other widget kinds and for a widget without a picture, and both cases end as
    // an empty name.
    SharedPtr<Texture> face;
    if (widget->getWidgetType() == WT_LABEL) {
        face = static_cast<Widget_Label*>(widget)->getBGTexture();
    } else if (widget->getWidgetType() == WT_PUSH_BUTTON) {
        face = static_cast<Widget_PushButton*>(widget)->getTexture();
    }
    return face ? face->getFileName() : std::string();
}

// What one layout file names, read straight from the staged copy (bases not followed).
struct Named {
    // Taken from every element that has a text attribute, whereas widgetTexts below holds the ones
    // that can be looked up by widget id.
    std::vector<std::string> textKeys;
    // The id of each `Widget` entry with a text key, and the key.
    std::vector<std::pair<int, std::string>> widgetTexts;
    // The id of each `Widget` entry with a face (a button's normal picture, a label's
    // background), and the picture's path.
    std::vector<std::pair<int, std::string>> widgetFaces;
    // Full paths below the content root, with the layout's texturePath already in front; empty
    // attributes are left out.
    std::vector<std::string> textures;
    // Ids of the `Widget` entries whose kind the loader makes.
    std::vector<int> ids;
    // The layout this one builds on, or empty when it names none.
    std::string base;
};

// Gathers what the test should expect without building a single widget. Returns false when the
// file yields no `Widgets` root. Results are appended, so pass in a fresh Named.
bool readNames(const std::string& path, Named& named) {
    _xmlDoc* doc = nullptr;
    _xmlNode* root = XML::loadDoc(std::string(STAGED_CONTENT) + path, "Widgets", doc);
    if (!root) {
        return false;
    }
    // Joined to picture names with no separator, so the attribute has to bring its own slash:
    // "/A/" and "b.png" give "/A/b.png", but "/A" would give "/Ab.png".
    const std::string texturePath = XML::attrExists(root, "texturePath") ? XML::parseString(root, "texturePath") : "";
    named.base = XML::attrExists(root, "baseLayoutFile") ? XML::parseString(root, "baseLayoutFile") : "";
    for (_xmlNode* node = root->children; node; node = node->next) {
        // libxml2 also lists the whitespace and comments between elements as children, and those
        // carry no attributes to read.
        if (node->type != XML_ELEMENT_NODE) {
            continue;
        }
        const bool isWidget = xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>("Widget")) == 0;
        if (XML::attrExists(node, "text")) {
            named.textKeys.push_back(XML::parseString(node, "text"));
            if (isWidget) {
                named.widgetTexts.emplace_back(XML::parseInt(node, "id"), XML::parseString(node, "text"));
            }
        }
        const std::string kind = XML::parseString(node, "type");
        for (const char* face : {"texNormalName", "texBGName"}) {
            if (isWidget && (kind == "WT_LABEL" || kind == "WT_PUSH_BUTTON") && XML::attrExists(node, face)) {
                named.widgetFaces.emplace_back(XML::parseInt(node, "id"), texturePath + XML::parseString(node, face));
            }
        }
        // Going by the loader's own tag list means a tag added there is checked here as well.
        for (const std::string& tag : WidgetHelper::textureTags) {
            if (XML::attrExists(node, tag) && !XML::parseString(node, tag).empty()) {
                named.textures.push_back(texturePath + XML::parseString(node, tag));
            }
        }
        WidgetType type;
        // The order matters: type is uninitialised until the name has been recognised, and only
        // then is it passed on. Kinds the loader cannot make are left out because the test demands
        // a live widget for every id collected.
        if (isWidget && Widget::getWidgetTypeFromString(XML::parseString(node, "type"), type) &&
            WidgetHelper::canCreateKind(type)) {
            named.ids.push_back(XML::parseInt(node, "id"));
        }
    }
    // Everything collected is held as std::string or int, so nothing in named points into the
    // document being released.
    XML::cleanupDoc(doc);
    return true;
}

class ContentLayouts : public ::testing::Test {
protected:
    // A failed assertion here makes GoogleTest skip the test body, though TearDown still runs. The
    // context comes first because the entry points are fetched from it.
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 1280, 720);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        setPlatformConstants();
        ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        FileManager::getInstancePtr()->addBasePath(STAGED_CONTENT, 0);
        FileManager::getInstancePtr()->updatePlatformTags();
    }

    // Leaves no state for the next test in the same process. The curve test, for one, expects
    // exactly one collection, and the font test ends on whichever language came last.
    void TearDown() override {
        FontManager::getInstancePtr()->removeAllFonts();
        delete CurveManager::getManager();
        TextureManager::getManager()->clearCache();
        TextManager::clearAll();
        TextManager::setCurrentLanguage(ENGLISH_NTSC);
        delete FileManager::getInstancePtr();
        delete PlatformManager::getInstancePtr();
    }
};

TEST_F(ContentLayouts, StartUpReadsTheTextTableInItsLanguage) {
    // Has to exist before initLocalization runs, or errors logged by that call would be missed.
    VorlaneTest::LogCapture log;
    initLocalization();
    EXPECT_EQ(0u, log.errorCount());
    ASSERT_NE(nullptr, TextManager::getLanguageMap(ENGLISH_NTSC));
    EXPECT_EQ("Resume", TextManager::getString("RESUME"));

    // Every column names a language, and every language has every text.
    TextManager::clearAll();
    // Loaded into a cleared manager, so the counts below come from this table alone.
    TextManager::loadScriptFromTSV("/Script/CD.txt", {});
    std::vector<Language> languages;
    TextManager::getAvailableLanguages(languages);
    EXPECT_EQ(static_cast<size_t>(NUM_LANGUAGES), languages.size());
    // English sets the expected count. If it has 500 keys, a language with 499 stops the test;
    // only the counts are compared, not the key names.
    const size_t keys = TextManager::getLanguageMap(ENGLISH_NTSC)->size();
    for (Language language : languages) {
        SCOPED_TRACE(TextManager::languageToString(language));
        ASSERT_EQ(keys, TextManager::getLanguageMap(language)->size());
        for (const auto& text : *TextManager::getLanguageMap(language)) {
            EXPECT_FALSE(text.second.empty()) << text.first;
        }
    }
    TextManager::setCurrentLanguage(ENGLISH_NTSC);
}

TEST_F(ContentLayouts, EveryLayoutLoadsWithItsTextsAndPictures) {
    TextManager::loadScriptFromTSV("/Script/CD.txt", {});
    TextManager::setCurrentLanguage(ENGLISH_NTSC);
    for (const char* path : kLayouts) {
        SCOPED_TRACE(path);
        Named named;
        ASSERT_TRUE(readNames(path, named));
        for (const std::string& key : named.textKeys) {
            EXPECT_TRUE(TextManager::stringExists(key, ENGLISH_NTSC)) << key;
            EXPECT_TRUE(TextManager::stringExists(key, JAPANESE)) << key;
        }
        for (const std::string& texture : named.textures) {
            EXPECT_EQ(0, access((std::string(STAGED_CONTENT) + texture).c_str(), R_OK)) << texture;
        }
        // Stays empty when the layout has no base, so the id loop below then has nothing to do for
        // it. Only the base's ids are checked, since a variant may replace its texts and pictures.
        Named base;
        if (!named.base.empty()) {
            ASSERT_TRUE(readNames(named.base, base)) << named.base;
        }

        NoScreen screen;
        WidgetManager manager(&screen, Vector2(1280.0f, 720.0f));
        Finished finished;
        WidgetHelper::loadWidgetsXML(path, &manager, makeMemberCallback(&finished, &Finished::onFinished));
        // Holds only if the callback has run exactly once by the time loadWidgetsXML returns; the
        // widget lookups below need the load to be finished.
        ASSERT_EQ(1, finished.calls);
        EXPECT_TRUE(finished.success);
        for (const std::vector<int>* ids : {&named.ids, &base.ids}) {
            for (int id : *ids) {
                EXPECT_NE(nullptr, manager.getWidget(id)) << "widget " << id;
            }
        }
        for (const auto& text : named.widgetTexts) {
            Widget* widget = manager.getWidget(text.first);
            ASSERT_NE(nullptr, widget) << "widget " << text.first;
            // Both sides use the current language, so this compares English captions with the keys
            // the XML gave.
            EXPECT_EQ(TextManager::getString(text.second), shownText(widget)) << "widget " << text.first;
        }
        // The variants' own pictures replace their base's.
        for (const auto& face : named.widgetFaces) {
            Widget* widget = manager.getWidget(face.first);
            ASSERT_NE(nullptr, widget) << "widget " << face.first;
            EXPECT_EQ(face.second, shownFace(widget)) << "widget " << face.first;
        }
    }
}

// The pause overlay drawn as the overlay draws it, over a white frame: the veil darkens what
// lies outside the panel, the panel and the buttons show their own colours, and a button the
// screen hides leaves the panel showing.
TEST_F(ContentLayouts, ThePauseOverlayDrawsItsVeilPanelAndButtons) {
    NoScreen screen;
    WidgetManager manager(&screen, Vector2(1280.0f, 720.0f));
    Finished finished;
    WidgetHelper::loadWidgetsXML("/Data/SN_MenuOverlay.xml", &manager,
                                 makeMemberCallback(&finished, &Finished::onFinished));
    ASSERT_TRUE(finished.success);
    // Hidden before drawing, so that the probe at (970, 460) sees the panel behind it.
    manager.getWidget(3)->setVisible(false);

    GraphicsGL::setViewport(0, 0, 1280, 720);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SpriteBatch::setDefaultProjectionMatrix();
    GraphicsGL::translate(0.0f, 0.0f, -0.11f);
    GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    SpriteBatch batch;
    batch.start();
    manager.drawAll(batch);
    // Sprites still waiting in the batch have to reach the frame before any pixel is read.
    batch.flush();

    TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 1280, 720);
    // Probes count rows down from the top, while OpenGL counts them up from the bottom: row 40
    // becomes 679 and row 0 becomes 719.
    const auto at = [&](int x, int y) { return context.pixel(x, 719 - y); };
    // The veil: 60 % black over white, the same on every channel.
    const auto veil = at(40, 40);
    // Blending leaves 0.6 × 0 + 0.4 × 255 = 102, and the tolerance accepts 99 to 105.
    EXPECT_NEAR(102, veil[0], 3);
    EXPECT_EQ(veil[0], veil[2]);
    struct Probe {
        const char* what;
        int x, y;
    };
    // Blue faces: the panel's, resume's, the hidden button's place on the panel.
    const Probe blue[] = {{"panel", 200, 140}, {"resume button", 310, 460}, {"where button 3 was", 970, 460}};
    for (const Probe& probe : blue) {
        const auto pixel = at(probe.x, probe.y);
        // Blue must beat red by more than 60, so a red of 50 needs a blue of at least 111. The
        // grey veil, with equal channels, could not pass.
        EXPECT_GT(pixel[2], pixel[0] + 60) << probe.what;
    }
    // The panel is darker than the buttons on it.
    EXPECT_LT(at(970, 460)[2] + 20, at(310, 460)[2]);
}

// The main menu's first-visit steps: the fonts of every language find every icon picture
// they name, and the fluid-texture step finds its curve collection.
TEST_F(ContentLayouts, TheFontStepFindsEveryIconPictureInEveryLanguage) {
    for (Language language : Cascadoria::GameSettings::mLanguageList) {
        SCOPED_TRACE(TextManager::languageToString(language));
        TextManager::setCurrentLanguage(language);
        // Drops the previous language's fonts, so that each pass loads its own instead of finding
        // leftovers.
        FontManager::getInstancePtr()->removeAllFonts();
        VorlaneTest::LogCapture log;
        // Renewed for every language; a done flag left true from the pass before would hide a step
        // that did not finish.
        LoadStepState state = {0, false};
        Screen_MainMenu::_loadFonts(&state);
        EXPECT_TRUE(state.done);
        EXPECT_EQ(0u, log.errorCount());
        // The count above only says that something went wrong; this loop puts the offending
        // messages in the test output.
        for (const auto& entry : log.entries()) {
            EXPECT_LT(entry.severity, Logger::ERROR) << entry.message;
        }
    }
}

// The achievements step builds the notification queue's notifications from their staged
// layouts and joins the queue to the frame: a request is shown by the next screen update.
TEST_F(ContentLayouts, TheAchievementsStepHooksTheNotificationQueueIntoTheFrame) {
    LoadStepState fonts = {0, false};
    Screen_MainMenu::_loadFonts(&fonts);  // the step before, as the loading screen runs them
    // Starts after the font step, so only messages from here on are judged.
    VorlaneTest::LogCapture log;
    LoadStepState state = {0, false};
    Screen_MainMenu::_loadAchievements(&state);
    EXPECT_TRUE(state.done);
    Cascadoria::NotificationSingleton* queue = Cascadoria::NotificationSingleton::getInstancePtr();
    EXPECT_NE(nullptr, queue->getNotification("standard"));
    EXPECT_NE(nullptr, queue->getNotification("hd_assets"));
    // The request only waits in the queue at first. The test never updates the queue itself, so
    // the change from false to true across ScreenManager::update shows that the frame drives it.
    queue->notify("Hello", "standard", 1.0f, 1);
    EXPECT_FALSE(queue->isNotifying());
    ScreenManager::update(0.1f);
    EXPECT_TRUE(queue->isNotifying());
    EXPECT_EQ("standard", queue->getCurrentKey());
    // The queue's daily-visit check reads the player's database, which this test has not
    // opened; every other complaint is the queue's own.
    for (const auto& entry : log.entries()) {
        if (entry.message.find("no database is open") == std::string::npos) {
            EXPECT_LT(entry.severity, Logger::ERROR) << entry.message;
        }
    }
    // The queue leaves the frame as it goes.
    Cascadoria::NotificationSingleton::teardown();
    // Has no expectation of its own: it runs a frame after the teardown, which would reach a
    // destroyed queue if the queue were still joined to it.
    ScreenManager::update(0.1f);
}

TEST_F(ContentLayouts, TheFluidTextureStepFindsTheSkidboxCurves) {
    VorlaneTest::LogCapture log;
    LoadStepState state = {0, false};
    Screen_MainMenu::_loadFluidTextures(&state);
    EXPECT_TRUE(state.done);
    // A single call is enough to complete this step, moving progress from 0 to 1.
    EXPECT_EQ(1, state.progress);
    const auto& collections = CurveManager::getManager()->getCurveCollections();
    // Stops the test on any other count, so that reading collections[0] below stays in range.
    ASSERT_EQ(1u, collections.size());
    EXPECT_EQ("/Curves/skidbox.bin", collections[0].path);
    EXPECT_TRUE(collections[0].loaded);
    for (const char* curve : {"/Curves/Characters/spin_1s.xml", "/Curves/Characters/rock_1s.xml"}) {
        const CurveManager::CurveMapEntry* entry = CurveManager::getManager()->findCurve(curve);
        ASSERT_NE(nullptr, entry) << curve;
        // Index 0 is the one collection checked above, so both curves must come from skidbox.bin.
        EXPECT_EQ(0, entry->collectionIndex) << curve;
    }
}

}  // namespace
