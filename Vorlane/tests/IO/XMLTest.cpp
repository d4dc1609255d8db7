/*
 * Fixes how XML helper functions turn attributes into numbers, vectors, colours and property
 * lists, how documents are loaded, checked and freed, and how written documents read back.
 * Attribute tests parse a tiny text through a scoped holder, while loading tests call the loaders
 * directly and check both outputs, the returned root and the document pointer. Nodes belong to
 * their document, so they can be used until cleanupDoc is called on it. Log and output captures
 * are created before the calls they watch.
 */
#include "IO/XML.h"

#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <string>

using namespace Vorlane;

namespace {

// Parses a one-element document and frees it when done.
class Element {
public:
    // The loader returns the root and stores the owning document in mDoc. The destructor passes on
    // the document, because freeing it frees the root with it.
    explicit Element(const std::string& xml) { mRoot = XML::loadDocMemory(xml.data(), xml.size(), mDoc); }
    ~Element() { XML::cleanupDoc(mDoc); }
    // A copy would hold the same document, and both destructors would free it.
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    // Valid as long as this Element lives; null if the text did not parse.
    _xmlNode* node() const { return mRoot; }

private:
    _xmlDoc* mDoc = nullptr;
    _xmlNode* mRoot = nullptr;
};

// Since C++17 the returned temporary is built directly in the caller's object, so the deleted copy
// constructor is not needed. The text goes in unescaped and must not contain a double quote, an
// ampersand or an opening angle bracket.
Element withAttribute(const std::string& text) { return Element("<e a=\"" + text + "\"/>"); }

TEST(XMLTest, NumbersAndFlagsReadInTheirTextForms) {
    struct Case {
        std::string text;
        int asInt;
        float asFloat;
        bool asBool;
        float aspect;
    };
    // Numbers come from the leading part that reads as one: "12abc" gives 12, and "-7.25" as an
    // integer gives -7, cut toward zero. "yes" and "True" count as true in these spellings, while
    // "1" and "on" do not. An aspect ratio divides the part before the colon by the part after it,
    // so "16:9" gives 16 / 9; with nothing after the colon, "4:" gives 4.
    const Case cases[] = {
        {"42", 42, 42.0f, false, 42.0f},
        {"-7.25", -7, -7.25f, false, -7.25f},
        {"12abc", 12, 12.0f, false, 12.0f},
        {"yes", 0, 0.0f, true, 0.0f},
        {"YES", 0, 0.0f, true, 0.0f},
        {"True", 0, 0.0f, true, 0.0f},
        {"1", 1, 1.0f, false, 1.0f},
        {"on", 0, 0.0f, false, 0.0f},
        {"16:9", 16, 16.0f, false, 16.0f / 9.0f},
        {"1.5", 1, 1.5f, false, 1.5f},
        {"4:", 4, 4.0f, false, 4.0f},
        {"", 0, 0.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        // Adds the text of the case to a failure message, since the checks share the same lines.
        SCOPED_TRACE(c.text);
        Element element = withAttribute(c.text);
        ASSERT_TRUE(element.node());
        EXPECT_EQ(c.asInt, XML::parseInt(element.node(), "a"));
        EXPECT_FLOAT_EQ(c.asFloat, XML::parseFloat(element.node(), "a"));
        EXPECT_EQ(c.asBool, XML::parseBool(element.node(), "a"));
        EXPECT_FLOAT_EQ(c.aspect, XML::parseAspectRatio(element.node(), "a"));
        // The string reader returns the text unchanged, also where the number readers stop early.
        EXPECT_EQ(c.text, XML::parseString(element.node(), "a"));
    }
    // The temporary element lives to the end of the full expression, so its node is still valid
    // while it is parsed.
    EXPECT_FLOAT_EQ(1.7777778f, XML::parseAspectRatio(withAttribute("16:9").node(), "a"));
}

TEST(XMLTest, VectorsRectanglesAndColoursFillMissingPartsWithZero) {
    Element element(
        "<e v=\"3 4\" half=\"3\" r=\"1 2 3\" c=\"10 20 30\" rgba=\"10 20 30 40\" x=\"5\" y=\"-6.5\"/>");
    _xmlNode* node = element.node();
    EXPECT_EQ(Vector2(3, 4), XML::parseVector2(node, "v"));
    // The single number becomes x, and y stays 0.
    EXPECT_EQ(Vector2(3, 0), XML::parseVector2(node, "half"));
    // This overload takes each component from an attribute of its own.
    EXPECT_EQ(Vector2(5, -6.5f), XML::parseVector2(node, "x", "y"));
    // The order is corner, then size: "1 2 3" gives corner (1, 2) and size (3, 0).
    Rect rect = XML::parseRect(node, "r");
    EXPECT_EQ(Vector2(1, 2), rect.upper_left);
    EXPECT_EQ(Vector2(3, 0), rect.size);
    // Alpha is the exception to filling with zero: the three-part reader sets it to 255, and the
    // RGBA reader takes it from the fourth number.
    EXPECT_EQ(Color(10, 20, 30, 255), XML::parseColor8bit(node, "c"));
    EXPECT_EQ(Color(10, 20, 30, 40), XML::parseColor8bitRGBA(node, "rgba"));
}

TEST(XMLTest, ScreenCoordsReadPositionThenIntegerOffsets) {
    Element element("<e full=\"0.5 0.25 12 -3\" short=\"0.5\"/>");
    // The first two numbers are the relative position and the next two the pixel offset, so "0.5"
    // alone sets relative x and leaves the other three at 0.
    ScreenCoord full = XML::parseScreenCoord(element.node(), "full");
    EXPECT_EQ(Vector2(0.5f, 0.25f), full.relative);
    EXPECT_EQ(Vector2(12, -3), full.pixelOffset);
    ScreenCoord partial = XML::parseScreenCoord(element.node(), "short");
    EXPECT_EQ(Vector2(0.5f, 0), partial.relative);
    EXPECT_EQ(Vector2(0, 0), partial.pixelOffset);
}

TEST(XMLTest, AMissingAttributeGivesTheReadersDefault) {
    Element element("<e/>");
    _xmlNode* node = element.node();
    EXPECT_FALSE(XML::attrExists(node, "gone"));
    EXPECT_EQ(0, XML::parseInt(node, "gone"));
    EXPECT_EQ(0.0f, XML::parseFloat(node, "gone"));
    EXPECT_FALSE(XML::parseBool(node, "gone"));
    EXPECT_EQ("", XML::parseString(node, "gone"));
    EXPECT_EQ(Vector2(), XML::parseVector2(node, "gone"));
    EXPECT_EQ(Vector2(), XML::parseVector2(node, "gone", "also"));
    EXPECT_EQ(Vector2(), XML::parseRect(node, "gone").size);
    // The expected value comes from Color itself, so this test follows that class's default and
    // does not fix its components.
    EXPECT_EQ(Color::parseColorFromString(""), XML::parseColor8bit(node, "gone"));
    EXPECT_EQ(0.0f, XML::parseAspectRatio(node, "gone"));
}

TEST(XMLTest, AnAspectRatioOfHeightZeroIsLoggedAndReadAsHeightOne) {
    VorlaneTest::LogCapture log;
    // Dividing by a height of 0 is avoided by taking 1 in its place: 16 / 1 = 16.
    EXPECT_EQ(16.0f, XML::parseAspectRatio(withAttribute("16:0").node(), "a"));
    EXPECT_EQ(1u, log.errorCount());
}

TEST(XMLTest, PropertyListTakesPropertyChildrenAndLaterNamesWin) {
    Element element(
        "<e>\n"
        "  <Property name=\"speed\" value=\"3\"/>\n"
        "  <Other name=\"ignored\" value=\"x\"/>\n"
        "  <!-- a comment -->\n"
        "  <Property name=\"tint\" value=\"1 2 3\"/>\n"
        "  <Property name=\"speed\" value=\"4\"/>\n"
        "  <Property name=\"empty\"/>\n"
        "  <Property value=\"nameless\"/>\n"
        "</e>");
    PropertyList list;
    VorlaneTest::LogCapture log;
    XML::parsePropertyList(element.node(), list);
    // The three are speed, tint and empty. The second speed replaces the first, the element with
    // another name and the comment are skipped, and the Property without a name is not stored.
    EXPECT_EQ(3u, list.size());
    EXPECT_EQ("4", list["speed"].asString());
    // Values are stored as strings even when they look like numbers; conversion is left to whoever
    // reads the property.
    EXPECT_EQ(Property::TYPE_STRING, list["speed"].getType());
    EXPECT_EQ("1 2 3", list["tint"].asString());
    EXPECT_EQ("", list["empty"].asString());
    EXPECT_FALSE(list.keyExists("ignored"));
    EXPECT_EQ(1u, log.errorCount());
}

TEST(XMLTest, RootChecksLogTheirMessagesAndLeaveNoDocument) {
    struct Case {
        std::string xml;
        std::string message;
    };
    // The first text is well formed but has the wrong root. The other three do not parse, and a
    // tree that breaks off halfway is reported like an empty text.
    const Case cases[] = {
        {"<Version number=\"2\"/>", "XML root(Version) does not match 'ArchiveDescription' in buffer\n"},
        {"", "no root element in XML buffer\n"},
        {"<ArchiveDescription><Files></ArchiveDescription>", "no root element in XML buffer\n"},
        {"not xml at all", "no root element in XML buffer\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // Not null on entry, so that the test sees it cleared.
        _xmlDoc* doc = reinterpret_cast<_xmlDoc*>(&doc);
        VorlaneTest::LogCapture log;
        TestSupport::CapturedOutput out;
        // Failure shows in both outputs, a null root and a null document, so the caller has
        // nothing left to free.
        EXPECT_EQ(nullptr, XML::loadDocMemory(c.xml.data(), c.xml.size(), "ArchiveDescription", doc));
        EXPECT_EQ(nullptr, doc);
        EXPECT_TRUE(log.contains(c.message));
        EXPECT_GE(log.errorCount(), 1u);
        EXPECT_EQ("", out.text());
    }
}

TEST(XMLTest, RootChecksOfFilesNameThePath) {
    TestSupport::TempDir dir;
    std::string path = dir.write("v.xml", "<Version number=\"2\"/>");
    _xmlDoc* doc = nullptr;
    VorlaneTest::LogCapture log;
    TestSupport::CapturedOutput out;
    EXPECT_EQ(nullptr, XML::loadDoc(path, "ArchiveDescription", doc));
    EXPECT_EQ(nullptr, doc);
    // A file that does not exist gives the same kind of message as one without a root, told apart
    // by its path.
    EXPECT_EQ(nullptr, XML::loadDoc(dir.file("missing.xml"), doc));
    EXPECT_TRUE(log.contains("XML root(Version) does not match 'ArchiveDescription' in " + path + "\n"));
    EXPECT_TRUE(log.contains("no root element in XML " + dir.file("missing.xml") + "\n"));
    EXPECT_EQ("", out.text());

    // The same pointer can be reused because the failed calls above left it null; from here on the
    // caller owns a document and has to free it.
    _xmlNode* root = XML::loadDoc(path, "Version", doc);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(2, XML::parseInt(root, "number"));
    XML::cleanupDoc(doc);
}

// What the file manager read: a file it could not read is reported as such, by name, and a
// file that was read but holds no such document names the file in its root message.
TEST(XMLTest, ReadFilesAreReportedByTheirNames) {
    struct Case {
        const char* buffer;
        const char* logged;
    };
    // A null buffer stands for a file that could not be read. The empty string is a real buffer of
    // length 0, so it reaches the parser and gets the root message.
    const Case cases[] = {
        {nullptr, "XML file /Data/a.xml could not be read"},
        {"", "no root element in XML /Data/a.xml"},
        {"<Other/>", "does not match 'ImageList' in /Data/a.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        _xmlDoc* doc = reinterpret_cast<_xmlDoc*>(&doc);
        VorlaneTest::LogCapture log;
        TestSupport::CapturedOutput out;
        // A null buffer has no text to measure, so its length is given as 0.
        const uint32_t length = c.buffer ? static_cast<uint32_t>(std::string(c.buffer).size()) : 0;
        EXPECT_EQ(nullptr, XML::loadReadFile("/Data/a.xml", c.buffer, length, "ImageList", doc));
        EXPECT_EQ(nullptr, doc);
        EXPECT_TRUE(log.contains(c.logged));
        // The messages have to name the path and must not fall back to the wording used for texts
        // in memory.
        EXPECT_FALSE(log.contains("XML buffer"));
        EXPECT_EQ("", out.text());
    }

    const std::string xml = "<ImageList/>";
    _xmlDoc* doc = nullptr;
    ASSERT_NE(nullptr, XML::loadReadFile("/Data/a.xml", xml.data(), xml.size(), "ImageList", doc));
    // The document is freed before its pointer is filled again by the overload that takes no root
    // name.
    XML::cleanupDoc(doc);
    ASSERT_NE(nullptr, XML::loadReadFile("/Data/a.xml", xml.data(), xml.size(), doc));
    XML::cleanupDoc(doc);
}

TEST(XMLTest, WithoutARootCheckAnyRootIsAccepted) {
    const std::string xml = "<Anything/>";
    _xmlDoc* doc = nullptr;
    _xmlNode* root = XML::loadDocMemory(xml.data(), xml.size(), doc);
    ASSERT_NE(nullptr, root);
    // libxml2 stores names as unsigned characters, hence the cast.
    EXPECT_STREQ("Anything", reinterpret_cast<const char*>(root->name));
    XML::cleanupDoc(doc);
}

TEST(XMLTest, DocumentsStayUsableWhileOthersAreFreed) {
    Element kept("<kept a=\"1\"><child/></kept>");
    // Each turn parses and frees another document while the first is still open. This would fail
    // if cleanupDoc released anything that open documents share.
    for (int i = 0; i < 3; ++i) {
        Element passing("<passing a=\"2\"/>");
        EXPECT_EQ(2, XML::parseInt(passing.node(), "a"));
    }
    EXPECT_EQ(1, XML::parseInt(kept.node(), "a"));
    EXPECT_NE(nullptr, XML::getNode(kept.node(), "child"));
}

TEST(XMLTest, GetNodeSearchesDescendantsChildrenFirst) {
    Element element(
        "<root>\n"
        "  <a><Files id=\"deep\"/></a>\n"
        "  <Files id=\"shallow\"><Inner/></Files>\n"
        "</root>");
    _xmlNode* found = XML::getNode(element.node(), "Files");
    ASSERT_NE(nullptr, found);
    // The search is depth first: the deep Files lies inside the first child, so it is met before
    // the shallow one, although that is closer to the root.
    EXPECT_EQ("deep", XML::parseString(found, "id"));
    // The start node itself does not count, and its surroundings are not searched: the other Files
    // is not a descendant of this one.
    EXPECT_EQ(nullptr, XML::getNode(found, "Files"));
    EXPECT_EQ(nullptr, XML::getNode(element.node(), "root"));
    EXPECT_EQ(nullptr, XML::getNode(element.node(), "Missing"));
    _xmlNode* inner = XML::getNode(element.node(), "Inner");
    ASSERT_NE(nullptr, inner);
    // Inner lies in the second Files, so the search came back out of the first child and went on.
    EXPECT_EQ("shallow", XML::parseString(inner->parent, "id"));
    // Text nodes are found by their name too.
    _xmlNode* text = XML::getNode(element.node(), "text");
    ASSERT_NE(nullptr, text);
    // The first such node is the line break and indentation right after the opening root tag.
    EXPECT_EQ(XML_TEXT_NODE, text->type);
}

TEST(XMLTest, WrittenDocumentsReadBack) {
    TestSupport::TempDir dir;
    _xmlDoc* doc = nullptr;
    _xmlNode* root = XML::newDoc("Level", doc);
    ASSERT_NE(nullptr, root);
    // The ampersand and angle brackets have to be escaped on writing and restored on reading, or
    // the text below would not match.
    XML::newString(root, "name", "first & <best>");
    XML::newVector2(root, "pos", Vector2(1.5f, -2.0f));
    // With six decimals, as pos is written, 1e30 takes 31 digits before the point. The pair comes
    // to 38 + 1 + 39 = 78 characters, which the writer has to have room for.
    XML::newVector2(root, "far", Vector2(1e30f, -1e30f));
    PropertyList list;
    // The keys are set as b, then a, but the text below expects a first: properties are written in
    // key order.
    list.setValueForKey("b", Property(2));
    list.setValueForKey("a", Property("one"));
    XML::newPropertyList(root, list, "Settings");
    std::string path = dir.file("level.xml");
    EXPECT_GT(XML::saveDoc(path, doc), 0);
    // Saving does not free the document, so the caller still does. What follows works from the
    // file alone.
    XML::cleanupDoc(doc);

    std::string text = TestSupport::readFile(path);
    // Position 0 means that the file starts with this text.
    EXPECT_EQ(0u, text.find("<?xml version=\"1.0\"?>\n<Level"));
    EXPECT_NE(std::string::npos, text.find("pos=\"1.500000 -2.000000\""));
    EXPECT_NE(std::string::npos, text.find("\n  <Settings>\n    <Property name=\"a\" value=\"one\"/>\n"
                                           "    <Property name=\"b\" value=\"2\"/>\n  </Settings>\n"));

    _xmlDoc* reread = nullptr;
    _xmlNode* level = XML::loadDoc(path, "Level", reread);
    ASSERT_NE(nullptr, level);
    EXPECT_EQ("first & <best>", XML::parseString(level, "name"));
    EXPECT_EQ(Vector2(1.5f, -2.0f), XML::parseVector2(level, "pos"));
    EXPECT_EQ(Vector2(1e30f, -1e30f), XML::parseVector2(level, "far"));
    PropertyList back;
    XML::parsePropertyList(XML::getNode(level, "Settings"), back);
    EXPECT_EQ("one", back["a"].asString());
    // The number 2 comes back as the text "2", since the file does not record types.
    EXPECT_EQ("2", back["b"].asString());
    XML::cleanupDoc(reread);
}

TEST(XMLTest, SavingWhereNoFileCanBeWrittenFails) {
    TestSupport::TempDir dir;
    _xmlDoc* doc = nullptr;
    XML::newDoc("Level", doc);
    VorlaneTest::LogCapture log;
    // The folder does not exist, and saving does not create it.
    EXPECT_EQ(-1, XML::saveDoc(dir.file("no/such/folder/level.xml"), doc));
    EXPECT_EQ(-1, XML::saveDoc(dir.file("level.xml"), nullptr));
    EXPECT_GE(log.errorCount(), 2u);
    // A failed save leaves the document with the caller, who frees it as usual.
    XML::cleanupDoc(doc);
}

}  // namespace
