/*
 * Checks how a parsed XML document is walked, queried and loaded, from memory and through the file
 * manager. Several tests share one archive text and compare the node names an iterator visits;
 * others use broken text or a wrong root and expect a document that converts to false. The file
 * tests write to a temporary directory and look at the callback results right after construction,
 * so loading has to finish inside the constructor.
 */
#include "IO/XMLDocument.h"

#include "FileRequestHelpers.h"

#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;

namespace {

// Layout counts here as much as content: tests rely on the comment before Header, on the childless
// Empty, on the Note between two Texture elements and on the indentation inside Textures.
const std::string kArchive =
    "<ArchiveDescription version=\"3\">\n"
    "  <!-- groups of files -->\n"
    "  <Header>\n"
    "    <Title>Spring pack</Title>\n"
    "    <Empty/>\n"
    "  </Header>\n"
    "  <Content>\n"
    "    <Files>\n"
    "      <Sounds/>\n"
    "      <Textures>\n"
    "        <Texture path=\"a.png\" reload=\"1\"/>\n"
    "        <Note/>\n"
    "        <Texture path=\"b.png\"/>\n"
    "      </Textures>\n"
    "    </Files>\n"
    "    <DeleteFiles/>\n"
    "  </Content>\n"
    "</ArchiveDescription>\n";

// The last argument is the root name the document must have; another root would leave the document
// empty.
XMLDocument archive() { return XMLDocument(kArchive.data(), kArchive.size(), "ArchiveDescription"); }

// The iterator is taken by value, so the caller's own stays where it was. The loop ends after the
// last sibling, when the iterator converts to false.
std::vector<std::string> namesFrom(XMLDocument::Iterator it) {
    std::vector<std::string> names;
    for (; it; ++it) {
        names.push_back(it.getNodeName());
    }
    return names;
}

typedef std::vector<std::string> Names;

TEST(XMLDocumentTest, IteratorsSkipWhitespaceButVisitComments) {
    const XMLDocument doc = archive();
    ASSERT_TRUE(doc);
    XMLDocument::Iterator root = doc.getRootIterator();
    EXPECT_EQ("ArchiveDescription", root.getNodeName());
    // The line breaks and spaces around these three nodes are text nodes, which the iterator
    // passes over.
    EXPECT_EQ((Names{"comment", "Header", "Content"}), namesFrom(root.getChildIterator()));
    EXPECT_EQ((Names{"ArchiveDescription"}), namesFrom(root));

    Property version;
    EXPECT_TRUE(root.getAttribute("version", version));
    EXPECT_EQ(3, version.asInt());
    // A failed lookup leaves the passed property alone, so a caller can put a default in it
    // beforehand.
    Property untouched("kept");
    EXPECT_FALSE(root.getAttribute("missing", untouched));
    EXPECT_EQ("kept", untouched.asString());
}

TEST(XMLDocumentTest, NodeValuesComeFromAFirstTextChild) {
    const XMLDocument doc = archive();
    XMLDocument::Iterator title = doc.getIteratorTo("Title");
    ASSERT_TRUE(title);
    Property value;
    EXPECT_TRUE(title.getNodeValue(value));
    EXPECT_EQ("Spring pack", value.asString());

    // This property serves both checks below: it must first keep its text and is then overwritten.
    Property untouched("kept");
    EXPECT_FALSE(doc.getIteratorTo("Empty").getNodeValue(untouched));
    EXPECT_EQ("kept", untouched.asString());
    // Indentation is a text node too: an element whose children are indented has it as its value.
    EXPECT_TRUE(doc.getIteratorTo("Textures").getNodeValue(untouched));
    // The line break after the opening Textures tag and the eight spaces before its first child.
    EXPECT_EQ("\n        ", untouched.asString());
}

TEST(XMLDocumentTest, IteratorToANestedElementWalksItAndItsFollowingSiblings) {
    const XMLDocument doc = archive();
    XMLDocument::Iterator files = doc.getIteratorTo("Files");
    ASSERT_TRUE(files);
    // The walk starts at the found element itself, goes on to its later siblings and does not
    // climb: Header, a sibling of the parent, is not visited.
    EXPECT_EQ((Names{"Files", "DeleteFiles"}), namesFrom(files));
    EXPECT_EQ((Names{"Sounds", "Textures"}), namesFrom(files.getChildIterator()));
    EXPECT_FALSE(doc.getIteratorTo("Nowhere"));
}

TEST(XMLDocumentTest, NamedIteratorsSkipOtherNames) {
    const XMLDocument doc = archive();
    XMLDocument::NamedIterator textures = doc.getNamedIteratorTo("Textures");
    ASSERT_TRUE(textures);
    std::vector<std::string> paths;
    // Note stands between the two Texture elements, so stepping has to pass over it to reach
    // b.png.
    for (XMLDocument::NamedIterator texture = textures.getChildNamedIterator("Texture"); texture; texture++) {
        Property path;
        EXPECT_TRUE(texture.getAttribute("path", path));
        paths.push_back(path.asString());
    }
    EXPECT_EQ((Names{"a.png", "b.png"}), paths);
    EXPECT_FALSE(textures.getChildNamedIterator("Missing"));

    XMLDocument::NamedIterator content = doc.getNamedIteratorTo("Content");
    // The search goes down several levels, from Content through Files and Textures, and stops at
    // the first Texture in document order, the one with two attributes.
    XMLDocument::NamedIterator first = content.getNamedIteratorToDescendant("Texture");
    ASSERT_TRUE(first);
    Names attributes;
    for (XMLDocument::AttributeIterator attribute = first.getAttributeIterator(); attribute; attribute++) {
        attributes.push_back(attribute.getName() + "=" + attribute.getValue().asString());
    }
    EXPECT_EQ((Names{"path=a.png", "reload=1"}), attributes);
}

TEST(XMLDocumentTest, AnAttributeWithoutTextReadsAsEmpty) {
    const std::string xml = "<r><e empty=\"\" full=\"x\"/></r>";
    XMLDocument doc(xml.data(), xml.size());
    XMLDocument::AttributeIterator attribute = doc.getNamedIteratorTo("e").getAttributeIterator();
    // An empty value does not end the walk: the iterator is still true here and turns false after
    // the second attribute.
    ASSERT_TRUE(attribute);
    EXPECT_EQ("empty", attribute.getName());
    EXPECT_EQ("", attribute.getValue().asString());
    attribute++;
    ASSERT_TRUE(attribute);
    EXPECT_EQ("x", attribute.getValue().asString());
    attribute++;
    EXPECT_FALSE(attribute);
}

TEST(XMLDocumentTest, AMismatchedOrBrokenDocumentHoldsNothing) {
    const std::string version = "<Version number=\"2\"/>";
    const std::string broken = "<ArchiveDescription><Files>";
    // Collects what is printed while the documents are built. It is expected to stay empty, so
    // failures have to go to the log.
    TestSupport::CapturedOutput out;
    VorlaneTest::LogCapture log;
    XMLDocument wrongRoot(version.data(), version.size(), "ArchiveDescription");
    XMLDocument unparsed(broken.data(), broken.size());
    // The same bytes that failed the root check above load when no root name is given.
    XMLDocument anyRoot(version.data(), version.size());
    EXPECT_FALSE(wrongRoot);
    EXPECT_FALSE(unparsed);
    EXPECT_TRUE(anyRoot);
    EXPECT_TRUE(log.contains("XML root(Version) does not match 'ArchiveDescription' in buffer\n"));
    EXPECT_TRUE(log.contains("no root element in XML buffer\n"));
    // A lower bound leaves room for further errors beside the two messages looked for.
    EXPECT_GE(log.errorCount(), 2u);
    EXPECT_EQ("", out.text());
}

TEST(XMLDocumentTest, QueryingAnEmptyDocumentOrAnEndedIteratorIsAProgrammingError) {
    const std::string broken = "<";
    TestSupport::CapturedOutput out;
    XMLDocument empty(broken.data(), broken.size());
    // The statement runs in a child process, and the second argument is a pattern for what that
    // child writes to stderr as it dies. Renaming the checked member would break the match.
    EXPECT_DEATH(empty.getRootIterator(), "mXMLDocument");
    // A null node makes an iterator that has already ended.
    XMLDocument::Iterator ended(nullptr);
    EXPECT_DEATH(ended++, "mCurrentNode");
}

class XMLDocumentFileTest : public IOTest::FileManagerFixture {
protected:
    // The parameter points to a bool that holds the result of the load; it is copied at once, so
    // loaded keeps the results in call order.
    void onLoaded(void* parameters) { loaded.push_back(*static_cast<bool*>(parameters)); }
    CallbackPtr callback() { return makeMemberCallback(this, &XMLDocumentFileTest::onLoaded); }

    TestSupport::TempDir dir;
    std::vector<bool> loaded;
};

TEST_F(XMLDocumentFileTest, FilesComeThroughTheFileManagerAndReportTheirRootCheck) {
    std::string path = dir.write("pack.xml", kArchive);
    XMLDocument checked(path, "ArchiveDescription", callback());
    XMLDocument unchecked(path, callback());
    // Capturing starts after the two good loads, so what is checked below comes from the
    // mismatched document.
    VorlaneTest::LogCapture log;
    TestSupport::CapturedOutput out;
    XMLDocument mismatched(path, "Version", callback());
    EXPECT_TRUE(checked);
    EXPECT_TRUE(unchecked);
    EXPECT_FALSE(mismatched);
    // A failed root check still calls the callback, with false as the third result.
    EXPECT_EQ((std::vector<bool>{true, true, false}), loaded);
    EXPECT_TRUE(log.contains("XML root(ArchiveDescription) does not match 'Version' in buffer\n"));
    EXPECT_EQ("", out.text());
    Property title;
    EXPECT_TRUE(checked.getIteratorTo("Title").getNodeValue(title));
    EXPECT_EQ("Spring pack", title.asString());
}

// The fixture's HD display makes "-HD" a tag, so a request for pack.xml finds pack-HD.xml first.
// The two files have different roots, which shows which one was read.
TEST_F(XMLDocumentFileTest, PlatformTaggedFilesWin) {
    dir.write("pack.xml", "<Plain/>");
    dir.write("pack-HD.xml", "<Tagged/>");
    // An empty callback pointer is accepted when no report is wanted.
    XMLDocument doc(dir.file("pack.xml"), CallbackPtr());
    ASSERT_TRUE(doc);
    EXPECT_EQ("Tagged", doc.getRootIterator().getNodeName());
}

TEST_F(XMLDocumentFileTest, AMissingFileLeavesTheDocumentEmptyAndTheCallbackUncalled) {
    XMLDocument doc(dir.file("missing.xml"), "ArchiveDescription", callback());
    EXPECT_FALSE(doc);
    // Unlike a wrong root, which reports false, a missing file causes no call. The caller learns
    // of it from the document itself.
    EXPECT_TRUE(loaded.empty());
}

}  // namespace
