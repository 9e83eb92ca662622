// Template packages on the real home screen against a content server on loopback: the card's three states, the
// download with its progress, unpacking, opening, two cards of one template sharing one download, and the
// failures (a package that does not arrive, a folder without a document, a document the reader refuses).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalog/CatalogDownloadChain.h"
#include "catalog/ScrollingData.h"
#include "catalog/TamplateData.h"
#include "catalog/TemplatePackages.h"
#include "catalog/setBgButton.h"
#include "document/DocumentWriter.h"
#include "platform/device/ToastService.h"
#include "platform/gfx/Texture.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/views/ImageView.h"
#include "platform/views/TextView.h"
#include "shell/Const.h"
#include "tests/catalog/ContentScene.h"
#include "tools/demo-content/ZipWriter.h"

namespace letrova::test {
namespace {

namespace fs = std::filesystem;

// Taps template cards on the home screen and checks what each tap leaves in the card, on disk, on
// the editor screen and in the server's request log. A test first writes the catalogs and zips
// with serveTemplates, then starts the server, then calls start(), and only then looks up cards,
// since the rows exist once the catalogs are in. A card's dh is set while it follows a download
// and null again at the end, whether that went well or not, so most waits poll it. Server faults
// slow a transfer down or break it, which makes the states in between visible.
const char* const kPackages = "/uploads/android/home_contents/";

class TemplatePackageTest : public ContentScene {
 protected:
  // Serves a home catalog of one category, "Love", holding the given packages (with a thumbnail each), and a
  // package for each that holds a document with one text on a red background.
  void serveTemplates(const std::vector<std::string>& packages) {
    serveCatalogs("1");
    writeFile("uploads/json/homecategory.json", R"({"HOME_CATEGORY": [{"name": "Love"}]})");
    std::string contents = R"({"HOME_CONTENT": [)";
    for (std::size_t i = 0; i < packages.size(); ++i) {
      // Thumbnails are numbered by position, so two packages get t0.png and t1.png, and card k of
      // the row belongs to packages[k].
      const std::string thumb = "t" + std::to_string(i) + ".png";
      contents += std::string(i ? "," : "") + R"({"category": "Love", "image": ")" + thumb +
                  R"(", "android_asset": ")" + packages[i] + R"("})";
      writeFile("images/home_contents/" + thumb, asText(gfx::Texture::create(2, 2, thumb)->encodePng()));
      // kPackages starts with a slash because it is also used as a request path; the + 1 drops it
      // to get a path relative to the served folder, such as
      // uploads/android/home_contents/anna.zip.
      writeFile(std::string(kPackages + 1) + packages[i], package());
    }
    writeFile("uploads/json/homecontents.json", contents + "]}");
  }
  static std::string asText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
  // The one text of a package's document: "Anna", with every number the builder reads.
  static TextDetails annaText() {
    TextDetails text;
    text.text = "Anna";
    text.fontName = "Lobster";
    text.isEnableShadow = "1";
    // The loops go over pointers, so the assignments land in text itself and not in copies.
    for (auto* field : {&text.shadowOpacity, &text.textOpacity}) *field = "1";
    for (auto* field : {&text.textRotateX, &text.textRotateY, &text.textPosX, &text.textPosY}) *field = "0";
    text.textSize = "100";
    text.textWidth = "600";
    text.textHeight = "200";
    return text;
  }
  // Builds the zip in one scratch file and hands back its bytes, so each call can use the same
  // path again.
  std::string package() {
    ItemEntry page;
    page.bgImage = "";
    // Eight hex digits with the alpha last: opaque red, which the first test expects as {1, 0, 0,
    // 1}. Read with the alpha first, the same digits would be blue.
    page.bgColor = "FF0000FF";
    page.textNameDetails = {annaText()};
    const std::string xml = writeItemDatabaseXml(ItemDatabase{{page}});
    ZipWriter zip;
    zip.add("item_data.xml", Bytes(xml.begin(), xml.end()), ZipWriter::Compression::Deflate);
    const fs::path file = m_folder / "package.zip";
    zip.write(file);
    return readWhole(file);
  }

  // The app on the real screens, online, with the catalogs fetched and the home catalog built from them.
  void start() {
    launch(true, true);
    // ASSERT_TRUE returns from the function it stands in, which is why start() has to be void.
    ASSERT_TRUE(runUntil([this] { return hub().part<CatalogDownloadChain>().catalogStepsDone == 8; }));
    TamplateData::_instance(app->scene())->setStickerContentData();
    // The rows are looked up by path right after this, so the new nodes get two frames first.
    runFrames(2);
  }
  // The card of home-row item k and of full-screen-list item k (the list is opened for it).
  setBgButton& rowCard(int k) {
    return card("/mainScreenCanvas/androidScroll/ListContent/TemplateRows/Love", k, "Card");
  }
  // List rows hold two cards each, so k = 0 is row 0 Left, k = 1 is row 0 Right and k = 3 is row 1
  // Right.
  setBgButton& listCard(int k) {
    Node& list = at("/mainScreenCanvas/FullScreenLists/Lists/Love");
    // The list is opened through the home row's own "see more" step, and only once; a second call
    // finds it active and runs no frames.
    if (!list.activeSelf()) {
      at("/mainScreenCanvas/androidScroll/ListContent/TemplateRows/Love").getComponent<ScrollingData>()->toSeeMore();
      runFrames(2);
    }
    return card("/mainScreenCanvas/FullScreenLists/Lists/Love", k / 2, k % 2 ? "Right" : "Left");
  }
  setBgButton& card(const std::string& list, int row, const char* name) {
    return *at(list + "/Templates/Content/[Row] Data_" + std::to_string(row) + "/" + name).getComponent<setBgButton>();
  }
  // Together with downloading() this tells the three states apart: locked means not on disk,
  // downloading means on its way, and neither means the next tap opens the template.
  static bool locked(const setBgButton& b) { return b.locakedObject->activeSelf(); }
  static bool downloading(const setBgButton& b) { return b.downloadInfoObject->activeSelf(); }
  std::string templates() const { return dataRoot() + "/TAMPLATES"; }
  int packageRequests(const std::string& name) const {
    const std::string log = readLog();
    // The space after the name ends the path in the request line, so asking for anna.zip does not
    // count a longer name that starts the same.
    const std::string line = "GET " + std::string(kPackages) + name + " ";
    int n = 0;
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
    return n;
  }
  bool editorOpen() { return at("/EditingScreen").activeSelf(); }
};

TEST_F(TemplatePackageTest, ATapDownloadsWithProgressAndTheNextOpens) {
  serveTemplates({"anna.zip"});
  // The slow rate stretches the transfer over many frames; at full speed the progress state could
  // be gone before it is checked.
  startServer({"--fault", std::string(kPackages) + "anna.zip:bytesPerSecond=20000"});
  start();
  setBgButton& b = rowCard(0);
  EXPECT_TRUE(locked(b));
  EXPECT_FALSE(downloading(b));

  b.isTamplateDataClick();
  EXPECT_FALSE(locked(b));
  EXPECT_TRUE(downloading(b));
  EXPECT_EQ(b.downloadPerc->text(), "0.0 %") << "before the first piece arrives";
  EXPECT_EQ(b.downloadFiller->fillAmount(), 0.0f);
  EXPECT_NE(b.dh, nullptr);
  b.isTamplateDataClick();  // while it downloads: nothing to open
  EXPECT_FALSE(editorOpen());

  // Waits for both signs of the end, the progress display and the handle, before looking at the
  // disk.
  ASSERT_TRUE(runUntil([&] { return !downloading(b) && !b.dh; }));
  EXPECT_FALSE(locked(b));
  EXPECT_TRUE(fs::exists(templates() + "/anna/item_data.xml"));
  EXPECT_FALSE(fs::exists(templates() + "/anna.zip")) << "the zip is deleted";
  // Still one request, so the tap made during the download did not start another.
  EXPECT_EQ(packageRequests("anna.zip"), 1);

  b.isTamplateDataClick();
  EXPECT_TRUE(editorOpen());
  EXPECT_FALSE(at("/mainScreenCanvas").activeSelf());
  EXPECT_EQ(hub().bgParent->color(), (Color{1, 0, 0, 1}));
  ASSERT_EQ(hub().videoArea->children().size(), 2u);
  EXPECT_EQ(hub().videoArea->children()[1]->name(), "Anna");
}

TEST_F(TemplatePackageTest, TwoCardsOfOneTemplateShareOneDownload) {
  serveTemplates({"anna.zip"});
  startServer({"--fault", std::string(kPackages) + "anna.zip:bytesPerSecond=20000"});
  start();
  setBgButton& inRow = rowCard(0);
  // Both cards are fetched before the first tap, because opening the list runs frames in which a
  // download would already move on.
  setBgButton& inList = listCard(0);
  inRow.isTamplateDataClick();
  inList.isTamplateDataClick();
  EXPECT_TRUE(downloading(inList)) << "the second card follows the running download";
  // The same handle in both cards shows that the second tap joined the transfer; runningCount
  // confirms it from the other side.
  EXPECT_EQ(inList.dh, inRow.dh);
  EXPECT_EQ(TemplatePackages::runningCount(app->scene()), 1u);
  ASSERT_TRUE(runUntil([&] { return !inRow.dh && !inList.dh; }));
  EXPECT_EQ(packageRequests("anna.zip"), 1);
  EXPECT_FALSE(locked(inRow));
  EXPECT_FALSE(locked(inList));
  EXPECT_TRUE(fs::exists(templates() + "/anna/item_data.xml"));
  EXPECT_EQ(TemplatePackages::runningCount(app->scene()), 0u);
}

TEST_F(TemplatePackageTest, AShownCardFollowsTheDownloadAnotherCardStarted) {
  serveTemplates({"anna.zip"});
  startServer({"--fault", std::string(kPackages) + "anna.zip:bytesPerSecond=20000"});
  start();
  setBgButton& inList = listCard(0);
  setBgButton& inRow = rowCard(0);
  inList.isTamplateDataClick();
  // The row card is not tapped, so it can only pick up the running download while a frame runs.
  runFrames(1);
  EXPECT_TRUE(downloading(inRow)) << "without a tap of its own";
  EXPECT_FALSE(locked(inRow));
  ASSERT_TRUE(runUntil([&] { return !inRow.dh && !inList.dh; }));
  EXPECT_FALSE(locked(inRow));
  inRow.isTamplateDataClick();
  EXPECT_TRUE(editorOpen()) << "its next tap opens the template";
}

TEST_F(TemplatePackageTest, AFailedDownloadShowsTheIndicatorAgainAndLeavesNothing) {
  serveTemplates({"anna.zip", "ben.zip"});
  // Two ways to fail: anna.zip is answered with an error status, while ben.zip starts to arrive
  // and breaks off.
  startServer({"--fault", std::string(kPackages) + "anna.zip:status=404", "--fault",
               std::string(kPackages) + "ben.zip:dropAfter=100"});
  start();
  for (int k : {0, 1}) {
    SCOPED_TRACE(k);
    setBgButton& b = rowCard(k);
    b.isTamplateDataClick();
    ASSERT_TRUE(runUntil([&] { return !b.dh; }));
    EXPECT_TRUE(locked(b));
    EXPECT_FALSE(downloading(b));
  }
  // is_empty throws for a path that does not exist, so the templates folder itself has to be
  // there, with nothing in it.
  EXPECT_TRUE(fs::is_empty(templates())) << "no zip, no folder, no staging file";
}

TEST_F(TemplatePackageTest, DestroyingTheOnlyCardThatFollowsADownloadCancelsIt) {
  serveTemplates({"anna.zip"});
  // A tenth of the rate used above, so the transfer is still running when the card goes.
  startServer({"--fault", std::string(kPackages) + "anna.zip:bytesPerSecond=2000"});
  start();
  setBgButton& b = rowCard(0);
  b.isTamplateDataClick();
  runFrames(2);
  // b refers to a component of this node and must not be used from here on; the rest asks
  // TemplatePackages instead.
  destroy(b.node());
  ASSERT_TRUE(runUntil([this] { return TemplatePackages::runningCount(app->scene()) == 0; }));
  // Tells a cancelled download from a finished one, which would also bring the count to 0 but
  // leave the anna folder.
  EXPECT_TRUE(fs::is_empty(templates()));
}

TEST_F(TemplatePackageTest, PackageNamesAndTemplateFolders) {
  serveTemplates({"twice.zip.zip"});
  startServer();
  start();
  setBgButton& b = rowCard(0);
  b.isTamplateDataClick();
  ASSERT_TRUE(runUntil([&] { return !b.dh; }));
  EXPECT_TRUE(fs::is_directory(templates() + "/twice")) << "every \".zip\" is taken out";
  // Both ".zip" parts go, not just the last: "a.zip.b.zip" becomes "a" + ".b".
  EXPECT_EQ(TemplatePackages::templateName("http://h/p/a.zip.b.zip"), "a.b");
  // Without its ".zip" the name "..zip" is just ".", which would mean the templates folder itself
  // and not one inside it.
  EXPECT_THROW(TemplatePackages::templateFolder(app->scene(), "http://h/p/..zip"), std::exception)
      << "a name that leaves";
}

TEST_F(TemplatePackageTest, AFolderWithoutADocumentOpensNothing) {
  serveTemplates({"anna.zip"});
  startServer();
  // Made before start(), so the card finds the folder when it is first shown.
  fs::create_directories(templates() + "/anna");
  start();
  setBgButton& b = rowCard(0);
  EXPECT_FALSE(locked(b)) << "the folder counts as present";
  b.isTamplateDataClick();
  runFrames(2);
  EXPECT_FALSE(editorOpen());
  EXPECT_EQ(packageRequests("anna.zip"), 0);
  // An absent document is passed over silently, unlike a broken one, which gives a toast in the
  // next test.
  EXPECT_TRUE(device.toast->history().empty());
}

TEST_F(TemplatePackageTest, ADocumentTheReaderRefusesShowsAToastAndTheHomeScreenStays) {
  serveTemplates({"anna.zip"});
  startServer();
  // The XML stops with three elements still open, so the document is there but cannot be parsed.
  writeFile(templates() + "/anna/item_data.xml", "<ItemDatabase><Data><ItemEntry>");
  start();
  setBgButton& b = rowCard(0);
  b.isTamplateDataClick();
  EXPECT_FALSE(editorOpen());
  EXPECT_TRUE(at("/mainScreenCanvas").activeSelf());
  EXPECT_EQ(device.toast->history(), (std::vector<std::string>{"This template could not be opened."}));
}

// A name that would leave the folder, or an address, in a file-name field leaves that one picture out; the rest of
// the template opens, and a picture the folder lacks is asked of the content server's folder of its kind.
TEST_F(TemplatePackageTest, AnUnsafeFileNameLeavesOnlyItsPictureOutAndAMissingOneComesFromTheServer) {
  serveTemplates({"anna.zip"});
  startServer();
  ItemEntry page;
  // The writer gets plain placeholder words, and the real names are put into the finished XML
  // below, so they reach the reader without passing through the writer. Each placeholder must
  // occur in the text, since replace throws when find returns npos.
  page.bgImage = "BACKGROUND";
  page.frameImg = "FRAME";
  TextDetails text = annaText();
  text.maskImg = "PATTERN";
  page.textNameDetails = {text};
  std::string document = writeItemDatabaseXml(ItemDatabase{{page}});
  for (const auto& [from, to] : {std::pair{"BACKGROUND", "bg_sea.png"}, std::pair{"FRAME", "http://evil.example/f.png"},
                                 std::pair{"PATTERN", "../../../../etc/passwd"}})
    document.replace(document.find(from), std::string_view(from).size(), to);
  // Written straight into the template's folder, so the card counts as present and the first tap
  // opens it without a download.
  writeFile(templates() + "/anna/item_data.xml", document);
  start();
  // Cutting the server address off leaves a path without a leading slash, which serves both as the
  // file's place on the server and, after "GET /", in the log.
  const std::string bgFolder = Const::bg_images_path().substr(Const::serverUrl().size());
  writeFile(bgFolder + "bg_sea.png", asText(gfx::Texture::create(4, 4, "bg_sea.png")->encodePng()));
  rowCard(0).isTamplateDataClick();
  ASSERT_TRUE(editorOpen());
  EXPECT_TRUE(device.toast->history().empty());
  EXPECT_EQ(at("/EditingScreen/CaptureObject/videoArea").childCount(), 2) << "the base and the text";
  // The background arrives after the editor has opened. Waiting for it also gives the other two
  // names time to cause a request, so the checks below mean something.
  ASSERT_TRUE(runUntil([&] { return hub().bgParent->texture() != nullptr; }));
  EXPECT_NE(readLog().find("GET /" + bgFolder + "bg_sea.png "), std::string::npos);
  EXPECT_EQ(hub().frameImg->texture(), nullptr);
  EXPECT_EQ(readLog().find("passwd"), std::string::npos);
  EXPECT_EQ(readLog().find("evil"), std::string::npos);
}

}  // namespace
}  // namespace letrova::test
