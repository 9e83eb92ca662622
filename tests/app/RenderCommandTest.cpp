// `letrova render` in the real executable on the demo content: its picture equals the editor's own save of the
// same template and name, fields fill the text layers in document order, hostile names stay in the output folder,
// a killed run resumes, shards cover every line once, bad lines are reported and skipped, and a PDF holds its text
// as text with its fonts embedded (read back with poppler's pdftotext and pdffonts).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/RenderCommand.h"
#include "document/DocumentReader.h"
#include "export/CaptureControl.h"
#include "platform/device/ChildProcess.h"
#include "platform/formats/FileIo.h"
#include "platform/formats/ZipExtractor.h"
#include "platform/gfx/Texture.h"
#include "shell/Const.h"
#include "tests/app/ScenarioRun.h"
#include "tests/platform/net/ContentServerProcess.h"

namespace letrova::test {
namespace {

namespace fs = std::filesystem;

class RenderCommandTest : public ScenarioRun {
 protected:
  RenderCommandTest() : ScenarioRun("render-save.txt") {}

  void SetUp() override { content = generateContent(); }

  fs::path package(const std::string& name) const {
    return content / "uploads/android/home_contents" / (name + ".zip");
  }
  void writeNames(const std::string& text) const { writeWholeFile(folder / "names.txt", asBytes(text)); }
  Result render(const std::string& templateName, const fs::path& out, std::vector<std::string> more = {}) const {
    std::vector<std::string> arguments = {
        "render", package(templateName).string(), "--names", (folder / "names.txt").string(), "--out", out.string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return runLetrova(arguments, folder);
  }
  // The names of the files in a folder that are not hidden.
  static std::set<std::string> shownFiles(const fs::path& dir) {
    std::set<std::string> names;
    if (!fs::exists(dir)) return names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with(".")) names.insert(name);
    }
    return names;
  }
  // What a poppler tool prints for a file.
  static std::string poppler(const std::vector<std::string>& argv) {
    auto tool = ChildProcess::start(argv, ChildProcess::Output::Capture);
    EXPECT_EQ(tool->wait(), 0) << argv[0] << " failed (poppler-utils is in tools/debian-packages.txt)";
    return tool->output();
  }

  fs::path content;
};

// The largest difference of one channel between two pictures of the same size.
int largestDifference(const gfx::Texture& a, const gfx::Texture& b) {
  int largest = 0;
  const auto p = a.pixels(), q = b.pixels();
  for (std::size_t i = 0; i < p.size() && i < q.size(); ++i) largest = std::max(largest, std::abs(p[i] - q[i]));
  return largest;
}

TEST_F(RenderCommandTest, PictureEqualsTheEditorsSaveOfTheSameTemplateAndName) {
  ContentServerProcess server({"--root", content.string(), "--port", "0"});
  const Result saved = run(contentAddresses(server.baseUrl() + "/"));
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  std::set<std::string> album = shownFiles(folder / ".home/Pictures/Letrova");
  std::erase_if(album, [](const std::string& name) { return !name.ends_with(".png"); });
  ASSERT_EQ(album.size(), 1u);
  const auto editors = gfx::Texture::loadFile(folder / ".home/Pictures/Letrova" / *album.begin());

  // A longer name first, so that the editor is reused for the name compared.
  writeNames("Christopher-Alexander\nChlo\xC3\xA9\n");
  const Result r = render("love_sweetheart", folder / "out/render");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto rendered = gfx::Texture::loadFile(folder / "out/render/Chlo\xC3\xA9.png");
  const auto other = gfx::Texture::loadFile(folder / "out/render/Christopher-Alexander.png");
  ASSERT_EQ(rendered->width(), editors->width());
  ASSERT_EQ(rendered->height(), editors->height());
  EXPECT_LE(largestDifference(*rendered, *editors), 1);
  EXPECT_GT(largestDifference(*other, *editors), 100) << "another name draws another picture";

  // The draft the save kept reopens as the editor reopens it: the same name draws the same picture again.
  const fs::path draft = folder / ".home/.local/share/letrova/cacheFile/DRAFTS" / fs::path(*album.begin()).stem();
  ASSERT_TRUE(fs::is_regular_file(draft / "item_data.xml")) << draft;
  writeNames("Chlo\xC3\xA9\n");
  const Result again = runLetrova(
      {"render", draft.string(), "--names", (folder / "names.txt").string(), "--out", (folder / "out/draft").string()},
      folder);
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_LE(largestDifference(*gfx::Texture::loadFile(folder / "out/draft/Chlo\xC3\xA9.png"), *editors), 1);
}

TEST_F(RenderCommandTest, TheEditorsSaveAsPdfHoldsTheTypedTextBesideThePicture) {
  ContentServerProcess server({"--root", content.string(), "--port", "0"});
  const Result saved = run(contentAddresses(server.baseUrl() + "/"));
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  std::set<std::string> pdfs = shownFiles(folder / ".home/Pictures/Letrova");
  std::erase_if(pdfs, [](const std::string& name) { return !name.ends_with(".pdf"); });
  ASSERT_EQ(pdfs.size(), 1u);
  const fs::path pdf = folder / ".home/Pictures/Letrova" / *pdfs.begin();
  EXPECT_TRUE(pdf.filename().string().starts_with("Letrova_")) << pdf;
  EXPECT_NE(poppler({"pdftotext", pdf.string(), "-"}).find("Chlo\xC3\xA9"), std::string::npos);
  EXPECT_NE(poppler({"pdfinfo", pdf.string()}).find("Page size:       259.2 x 259.2 pts"), std::string::npos);
  // The toast says where it went, and the save after it still closed the editor on My Creations.
  EXPECT_NE(saved.err.find(CaptureControl::kPdfSaved), std::string::npos) << saved.err;
}

TEST_F(RenderCommandTest, FieldsFillTheTextLayersInDocumentOrder) {
  // The template's two text records, read from its own document.
  ZipExtractor::extract(package("birthday_star"), folder / "unpacked");
  const ItemDatabase document = loadItemDatabase(folder / "unpacked/item_data.xml");
  ASSERT_EQ(document.list.size(), 1u);
  const auto& texts = document.list[0].textNameDetails;
  ASSERT_EQ(texts.size(), 2u);
  const bool firstIsHigher = std::stof(*texts[0].textPosY) > std::stof(*texts[1].textPosY);
  const std::string secondText = std::regex_replace(*texts[1].text, std::regex("<.*?>"), "");

  writeNames("Alpha\tBeta\nGamma\n");
  const Result r = render("birthday_star", folder / "out", {"--format", "pdf"});
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // Where each word lies on the page (y grows downwards).
  std::map<std::string, float> top;
  const std::string boxes = poppler({"pdftotext", "-bbox", (folder / "out/Alpha Beta.pdf").string(), "-"});
  const std::regex word(R"re(<word xMin="[0-9.]+" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it)
    top[(*it)[2]] = std::stof((*it)[1]);
  ASSERT_TRUE(top.count("Alpha") && top.count("Beta")) << boxes;
  EXPECT_EQ(top["Alpha"] < top["Beta"], firstIsHigher) << "the first field goes to the first text record";

  // One field fills only the first layer; the second keeps the template's text.
  const std::string gamma = poppler({"pdftotext", (folder / "out/Gamma.pdf").string(), "-"});
  EXPECT_NE(gamma.find("Gamma"), std::string::npos) << gamma;
  EXPECT_NE(gamma.find(secondText), std::string::npos) << gamma;
  EXPECT_EQ(gamma.find("Alpha"), std::string::npos) << gamma;
}

TEST_F(RenderCommandTest, HostileNamesStayInTheOutputFolder) {
  // Read from standard input this time ("-").
  const Result r = runLetrova(
      {"render", package("names_sophia").string(), "--names", "-", "--out", (folder / "out").string()}, folder,
      "../escape\n/etc/cron.d/x\n.hidden\n..\nA\x01"
      "B\nAnna\nAnna\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(shownFiles(folder / "out"), (std::set<std::string>{"_escape.png", "_etc_cron.d_x.png", "hidden.png",
                                                               "_.png", "AB.png", "Anna.png", "Anna_2.png"}));
  EXPECT_FALSE(fs::exists(folder / "escape.png"));
  // Written whole, and nothing left beside them once the run is over.
  for (const auto& entry : fs::directory_iterator(folder / "out"))
    EXPECT_TRUE(isWholeOutput(entry.path(), RenderFormat::Png)) << entry.path();
}

TEST_F(RenderCommandTest, BadLinesAreReportedAndSkipped) {
  writeNames("Anna\n\n" + std::string(1001, 'x') + "\n\xFF\xFE\nBen\n");
  const Result r = render("names_sophia", folder / "out");
  EXPECT_EQ(r.exitCode, 1);
  const std::string names = (folder / "names.txt").string();
  EXPECT_NE(r.err.find(names + ":2: empty line (skipped)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(names + ":3: longer than 1000 characters (skipped)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(names + ":4: not valid UTF-8 (skipped)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("2 rendered, 0 already there, 3 failed"), std::string::npos) << r.err;
  EXPECT_EQ(shownFiles(folder / "out"), (std::set<std::string>{"Anna.png", "Ben.png"}));
}

TEST_F(RenderCommandTest, AFileTheTemplateLacksIsReportedOnce) {
  ZipExtractor::extract(package("names_sophia"), folder / "template");
  const ItemDatabase document = loadItemDatabase(folder / "template/item_data.xml");
  const std::string background = *document.list[0].bgImage;
  ASSERT_FALSE(background.empty());
  fs::remove(folder / "template" / background);
  writeNames("Anna\nBen\n");
  const Result r = runLetrova({"render", (folder / "template").string(), "--names", (folder / "names.txt").string(),
                               "--out", (folder / "out").string(), "--jobs", "2"},
                              folder);
  // The pictures are still made (without that picture, as the editor shows it); the report says what is missing.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string line = "template: the background picture " + background + " is not in the template";
  ASSERT_NE(r.err.find(line), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(line, r.err.find(line) + 1), std::string::npos) << "once, not once per editor";
  EXPECT_EQ(shownFiles(folder / "out"), (std::set<std::string>{"Anna.png", "Ben.png"}));
}

TEST_F(RenderCommandTest, ShardsCoverEveryLineOnce) {
  // Ten lines, a repeated name among them and a bad one: every shard names each line as the whole run does.
  writeNames("A\nB\nA\nC\n\nD\nE\nF\nG\nH\n");
  const Result whole = render("names_sophia", folder / "whole");
  EXPECT_EQ(whole.exitCode, 1) << whole.err;
  const std::set<std::string> expected = shownFiles(folder / "whole");
  ASSERT_EQ(expected.size(), 9u);

  std::set<std::string> together;
  std::size_t sum = 0;
  for (int k = 1; k <= 3; ++k) {
    const fs::path out = folder / ("shard" + std::to_string(k));
    const Result part = render("names_sophia", out, {"--shard", std::to_string(k) + "/3"});
    // Line 5, the bad one, is the second line of shard 2 (lines 2, 5, 8).
    EXPECT_EQ(part.exitCode, k == 2 ? 1 : 0) << part.err;
    const std::set<std::string> files = shownFiles(out);
    sum += files.size();
    together.insert(files.begin(), files.end());
  }
  EXPECT_EQ(sum, expected.size()) << "no line rendered twice";
  EXPECT_EQ(together, expected);
  EXPECT_EQ(shownFiles(folder / "shard1"), (std::set<std::string>{"A.png", "C.png", "E.png", "H.png"}));
  EXPECT_EQ(shownFiles(folder / "shard3"), (std::set<std::string>{"A_2.png", "D.png", "G.png"}));
}

TEST(RenderOptionsTest, ShardFromTheFlagOrTheScheduler) {
  using Environment = std::map<std::string, std::string>;
  const struct {
    std::string shard;
    Environment environment;
    std::uint64_t k;  // 0: a usage mistake is expected
    std::uint64_t n;
  } cases[] = {
      {"2/5", {}, 2, 5},
      {"5", {{"JOB_COMPLETION_INDEX", "0"}}, 1, 5},
      {"5", {{"JOB_COMPLETION_INDEX", "4"}}, 5, 5},
      {"5", {{"SLURM_ARRAY_TASK_ID", "3"}, {"SLURM_ARRAY_TASK_MIN", "1"}}, 3, 5},
      {"5", {{"SLURM_ARRAY_TASK_ID", "3"}, {"SLURM_ARRAY_TASK_MIN", "0"}}, 4, 5},
      {"5", {{"SLURM_ARRAY_TASK_ID", "3"}}, 4, 5},
      {"/5", {{"JOB_COMPLETION_INDEX", "1"}}, 2, 5},
      {"2/5", {{"JOB_COMPLETION_INDEX", "3"}}, 2, 5},  // a K given wins
      {"5", {}, 0, 0},
      {"5", {{"JOB_COMPLETION_INDEX", "5"}}, 0, 0},
      {"6/5", {}, 0, 0},
      {"0/5", {}, 0, 0},
      {"1/0", {}, 0, 0},
      {"x", {}, 0, 0},
  };
  for (const auto& c : cases) {
    RenderOptions options;
    const std::string mistake =
        options.parse({"template.zip", "--names", "n.txt", "--out", "out", "--shard", c.shard}, c.environment);
    if (c.k == 0) {
      EXPECT_FALSE(mistake.empty()) << c.shard;
      continue;
    }
    EXPECT_EQ(mistake, "") << c.shard;
    EXPECT_EQ(options.shardIndex, c.k) << c.shard;
    EXPECT_EQ(options.shardCount, c.n) << c.shard;
  }
}

// Sets the environment variables a run of the executable reads for the length of a test.
class ScopedHome {
 public:
  explicit ScopedHome(const fs::path& home) {
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
      if (const char* value = ::getenv(name)) m_saved[name] = value;
    }
    fs::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
  }
  ~ScopedHome() {
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
      if (m_saved.count(name)) {
        ::setenv(name, m_saved[name].c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
  }

 private:
  std::map<std::string, std::string> m_saved;
};

TEST_F(RenderCommandTest, AKilledRunResumesWhereItStopped) {
  std::string names;
  for (int i = 0; i < 60; ++i) names += "Name " + std::to_string(i) + "\n";
  writeNames(names);
  const fs::path out = folder / "out";
  std::map<std::string, ino_t> before;
  {
    const ScopedHome home(folder / ".home");
    auto running = ChildProcess::start({LETROVA_EXECUTABLE, "render", package("names_sophia").string(), "--names",
                                        (folder / "names.txt").string(), "--out", out.string()},
                                       ChildProcess::Output::Capture);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (shownFiles(out).size() < 5 && std::chrono::steady_clock::now() < deadline && !running->poll())
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    running->terminate();
    ASSERT_NE(running->exitStatus(), 0) << "the run was stopped before its end";
  }
  for (const std::string& name : shownFiles(out)) {
    EXPECT_TRUE(isWholeOutput(out / name, RenderFormat::Png)) << name << ": a stopped run leaves no part";
    struct stat info {};
    ::stat((out / name).c_str(), &info);
    before[name] = info.st_ino;
  }
  ASSERT_GE(before.size(), 5u);
  ASSERT_LT(before.size(), 60u);

  const Result resumed = render("names_sophia", out);
  ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
  EXPECT_NE(resumed.err.find(std::to_string(60 - before.size()) + " rendered, " + std::to_string(before.size()) +
                             " already there, 0 failed"),
            std::string::npos)
      << resumed.err;
  EXPECT_EQ(shownFiles(out).size(), 60u);
  for (const auto& [name, inode] : before) {
    struct stat info {};
    ::stat((out / name).c_str(), &info);
    EXPECT_EQ(info.st_ino, inode) << name << " was left as it was";
  }
}

// Editors on several threads at once, each made on its own thread as the command makes them, draw exactly what one
// editor alone draws, also when one of them writes PDFs meanwhile (its fonts go to Cairo's font machinery).
TEST_F(RenderCommandTest, EditorsOnSeveralThreadsDrawWhatOneEditorDraws) {
  const ScopedHome home(folder / ".home");
  ConstOverrides offline;
  offline.serverUrl = offline.fontServerUrl = offline.adsServerUrl = offline.probeUrl = "http://127.0.0.1:1/";
  Const::configure(offline);
  ZipExtractor::extract(package("birthday_star"), folder / "template");
  TemplateRenderOptions options;
  options.screensFolder = fs::path(LETROVA_SOURCE_DIR) / "screens";
  options.templateFolder = folder / "template";
  const std::vector<std::string> names = {"Anna", "Ben", "Chlo\xC3\xA9", "Dmitri"};

  std::vector<gfx::TexturePtr> alone;
  {
    TemplateRender editor(options);
    for (const std::string& name : names) alone.push_back(gfx::Texture::decode(editor.render({name}, name), name));
  }

  constexpr int kThreads = 3;
  std::vector<std::vector<gfx::TexturePtr>> drawn(kThreads, std::vector<gfx::TexturePtr>(names.size()));
  std::vector<std::string> failures(kThreads + 1);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      try {
        TemplateRender editor(options);
        // Each thread in another order, so that they draw different names at the same moment.
        for (std::size_t i = 0; i < names.size(); ++i) {
          const std::size_t k = (i + static_cast<std::size_t>(t)) % names.size();
          drawn[t][k] = gfx::Texture::decode(editor.render({names[k]}, names[k]), names[k]);
        }
      } catch (const std::exception& error) {
        failures[t] = error.what();
      }
    });
  }
  std::vector<std::uint8_t> pdf;
  threads.emplace_back([&] {
    try {
      TemplateRenderOptions pdfOptions = options;
      pdfOptions.format = RenderFormat::Pdf;
      TemplateRender editor(pdfOptions);
      for (const std::string& name : names) pdf = editor.render({name, name}, name);
    } catch (const std::exception& error) {
      failures[kThreads] = error.what();
    }
  });
  for (std::thread& thread : threads) thread.join();

  for (int t = 0; t <= kThreads; ++t) ASSERT_EQ(failures[t], "") << "thread " << t;
  ASSERT_GT(pdf.size(), 5u);
  EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
  for (int t = 0; t < kThreads; ++t)
    for (std::size_t k = 0; k < names.size(); ++k) {
      ASSERT_EQ(drawn[t][k]->width(), alone[k]->width());
      EXPECT_EQ(largestDifference(*drawn[t][k], *alone[k]), 0) << "thread " << t << ", " << names[k];
    }
  EXPECT_GT(largestDifference(*alone[0], *alone[1]), 100) << "two names, two pictures";
}

TEST_F(RenderCommandTest, PdfHoldsItsTextAsTextWithItsFontsEmbedded) {
  writeNames("Chlo\xC3\xA9\tSmith\n");
  const Result r = render("birthday_star", folder / "out", {"--format", "pdf"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string pdf = (folder / "out/Chlo\xC3\xA9 Smith.pdf").string();
  EXPECT_TRUE(isWholeOutput(pdf, RenderFormat::Pdf));
  const std::string text = poppler({"pdftotext", pdf, "-"});
  EXPECT_NE(text.find("Chlo\xC3\xA9"), std::string::npos) << text;
  EXPECT_NE(text.find("Smith"), std::string::npos) << text;

  // Every font is embedded as a subset: "name type encoding emb sub uni ...", after two heading lines.
  const std::string fonts = poppler({"pdffonts", pdf});
  std::istringstream lines(fonts);
  std::string line;
  int listed = 0;
  for (int n = 0; std::getline(lines, line); ++n) {
    if (n < 2 || line.empty()) continue;
    ++listed;
    EXPECT_TRUE(std::regex_search(line, std::regex(R"(\byes\s+yes\b)"))) << line;
  }
  EXPECT_EQ(listed, 2) << fonts;  // the two fonts of the template

  // The page is the canvas at 300 dots per inch: 1080 units are 3.6 inches, 259.2 points.
  EXPECT_NE(poppler({"pdfinfo", pdf}).find("Page size:       259.2 x 259.2 pts"), std::string::npos);
  // On paper the canvas keeps its size, centred.
  ASSERT_EQ(render("birthday_star", folder / "a4", {"--format", "pdf", "--page", "A4"}).exitCode, 0);
  EXPECT_NE(poppler({"pdfinfo", (folder / "a4/Chlo\xC3\xA9 Smith.pdf").string()}).find("595.276 x 841.89 pts"),
            std::string::npos);
}

}  // namespace
}  // namespace letrova::test
