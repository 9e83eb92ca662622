/*
 * Script text is parsed and run against a small app, and its effects are read back from probe
 * components, recording hooks, an output stream and a temporary folder. The fixture's run builds a
 * new runner each time, but the app and the probes live for the whole test, so frame counts and
 * recorded calls add up across runs unless a test clears them. Hooks can be changed between runs,
 * since each runner is given them afresh. Its failure helper expects a script to stop with a
 * DriverError and hands that error back for checking.
 */
#include "platform/driver/ScriptRunner.h"

#include <gtest/gtest.h>

#include "platform/formats/FileIo.h"
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/driver/ScreenImageSource.h"
#include "platform/driver/ScriptedAnswers.h"
#include "platform/driver/DriverError.h"
#include "platform/driver/TextInputSink.h"
#include "platform/scene/KeyHandler.h"
#include "platform/gfx/Texture.h"
#include "platform/scene/App.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Input.h"
#include "platform/scene/PointerHandlers.h"
#include "platform/scene/Services.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Task.h"
#include "platform/scene/TaskScheduler.h"
#include "platform/screen/ScreenLoader.h"
#include "platform/workers/WorkerPool.h"
#include "tests/platform/workers/WorkerGate.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;

// Notes every call it gets, with its arguments as the operation received them.
class Probe : public Component {
 public:
  std::vector<std::string> calls;
  int frames = 0;

  void text(std::string s) { calls.push_back("text " + s); }
  void flag(bool b) { calls.push_back(std::string("flag ") + (b ? "true" : "false")); }
  void count(int n) { calls.push_back("count " + std::to_string(n)); }
  void amount(float f) { calls.push_back("amount " + formatFloat(f)); }
  void colour(Color c) { calls.push_back("colour " + c.toHex()); }
  void colours(std::vector<Color> list) {
    std::string out = "colours";
    for (const Color& c : list) out += " " + c.toHex();
    calls.push_back(out);
  }
  void mixed(std::string s, int n, bool b) {
    calls.push_back("mixed " + s + " " + std::to_string(n) + (b ? " yes" : " no"));
  }
  // Throws an ordinary runtime_error, so that a test can see the runner turn an operation's own
  // exception into a DriverError with file and line.
  void fail(std::string why) { throw std::runtime_error("refused: " + why); }

  // The names given here are the ones scripts use after the dot, as in Probe.count; the member
  // function's type decides how the argument text is read.
  static void bind(ClassBuilder<Probe>& b) {
    b.operation("text", &Probe::text)
        .operation("flag", &Probe::flag)
        .operation("count", &Probe::count)
        .operation("amount", &Probe::amount)
        .operation("colour", &Probe::colour)
        .operation("colours", &Probe::colours)
        .operation("mixed", &Probe::mixed)
        .operation("fail", &Probe::fail, {"why"});
  }

 protected:
  void onFrame() override { ++frames; }
};

// Notes the touch events that routing delivers to its node, and the two-finger spans it sees each frame.
class TouchProbe : public Component,
                   public ClickHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
 public:
  std::vector<std::string> events;
  Vec2 pressedAt;
  Vec2 dragged;
  std::vector<float> spans;
  // Shared by all TouchProbes and set by the fixture to its own app's input, so it is valid only
  // as long as that fixture's app.
  static inline Input* input = nullptr;

  void onPointerClick(const PointerEvent& e) override {
    events.push_back("click");
    pressedAt = e.pressPosition;
  }
  void onBeginDrag(const PointerEvent& e) override {
    events.push_back("begin");
    pressedAt = e.pressPosition;
  }
  // Adds up over every drag the node receives and is not reset when a new one begins.
  void onDrag(const PointerEvent& e) override { dragged += e.delta; }
  void onEndDrag(const PointerEvent&) override { events.push_back("end"); }

 protected:
  void onFrame() override {
    // Samples only frames with exactly two touches down. It reads the app's touches directly, so
    // each active TouchProbe records the spans wherever the fingers are.
    if (input && input->touchCount() == 2) {
      spans.push_back(Vec2::distance(input->touch(0).position, input->touch(1).position));
    }
  }
};

class RecordingAnswers final : public ScriptedAnswers {
 public:
  std::vector<bool> confirmations;
  std::vector<std::optional<fs::path>> picks;
  void queueConfirmation(bool yes) override { confirmations.push_back(yes); }
  void queuePick(std::optional<fs::path> picture) override { picks.push_back(std::move(picture)); }
};

class RecordingInput final : public TextInputSink {
 public:
  bool focused = true;
  std::vector<std::string> typed;
  // Returning false reports that no field has the focus, which makes the type command fail.
  bool typeText(std::string_view text) override {
    if (focused) typed.emplace_back(text);
    return focused;
  }
  // The focused field takes Enter only.
  std::vector<Key> keys;
  // Returning false leaves the key to the scene's key handlers, so this result decides who hears a
  // key command.
  bool pressKey(Key key) override {
    if (!focused || key != Key::Enter) return false;
    keys.push_back(key);
    return true;
  }
};

// Keeps the whole KeyPress, so tests can compare the modifiers and the letter as well as the key.
class KeyProbe : public Component, public KeyHandler {
 public:
  std::vector<KeyPress> keys;
  bool onKeyDown(const KeyPress& key) override {
    keys.push_back(key);
    return true;
  }
};

class ScriptRunnerTest : public ::testing::Test {
 protected:
  // Both probe types have to be registered before the screen is loaded, because the markup creates
  // them by name.
  ScriptRunnerTest() {
    app.registry().registerComponent<Probe>("Probe");
    app.registry().registerComponent<TouchProbe>("TouchProbe");
    TouchProbe::input = &app.input();
    // Panel's children are, in order, Box, Closed, Pad, Under and Over, and the position tests
    // depend on that order. Over spans canvas x 500 to 900 and y 900 to 1300, so it covers Under
    // completely and overlaps Pad's right edge, but leaves Pad's centre at (300, 1200) free.
    ScreenLoader(app.scene(), "")
        .loadText(R"x(<screen>
  <node name="Panel" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0">
    <node name="Box" anchorMin="0,0" anchorMax="0,0" pivot="0,0" anchoredPosition="100,200" sizeDelta="300,100">
      <Probe/>
    </node>
    <node name="Closed" active="false"><Probe/></node>
    <node name="Pad" anchorMin="0,0" anchorMax="0,0" pivot="0,0" anchoredPosition="0,1000" sizeDelta="600,400"
          raycastTarget="true">
      <TouchProbe/>
    </node>
    <node name="Under" anchorMin="0,0" anchorMax="0,0" pivot="0,0" anchoredPosition="600,1000" sizeDelta="200,200"
          raycastTarget="true">
      <TouchProbe/>
    </node>
    <node name="Over" anchorMin="0,0" anchorMax="0,0" pivot="0,0" anchoredPosition="500,900" sizeDelta="400,400"
          raycastTarget="true">
      <TouchProbe/>
    </node>
  </node>
</screen>)x",
                  app.root());
    // The hooks point at fixture members. No screen image source is set, so tests that need one
    // add it themselves.
    hooks.answers = &answers;
    hooks.textInput = &input;
    hooks.out = &out;
    // mkdtemp replaces the X's in place, so it needs a writable string; every test gets its own
    // folder.
    std::string pattern = (fs::temp_directory_path() / "letrova-driver-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
  }
  ~ScriptRunnerTest() override { fs::remove_all(folder); }

  // "test.txt" is only the name errors report. The folder is where relative file names in the
  // script are looked up and written.
  void run(const std::string& text) { ScriptRunner(app, hooks).run(Script::parse(text, "test.txt", folder)); }

  // The DriverError that running text throws.
  DriverError failure(const std::string& text) {
    try {
      run(text);
    } catch (const DriverError& e) {
      return e;
    }
    // FAIL() returns without a value and cannot be used in a function with a result, so the
    // failure is added and an empty error returned; the caller's own checks then fail too.
    ADD_FAILURE() << "the script ran to its end:\n" << text;
    return DriverError("", 0, "");
  }

  // The path must name a loaded node that has the component, because both results are
  // dereferenced. Inactive nodes such as Panel/Closed are found too.
  Probe& probe(const char* path) { return *app.scene().find(path)->getComponent<Probe>(); }
  TouchProbe& touches(const char* path) { return *app.scene().find(path)->getComponent<TouchProbe>(); }

  // A canvas of 1080 x 1920 units on a screen of 540 x 960 pixels, so canvas positions are halved
  // in touch events and world boxes.
  App app{AppConfig{{1080, 1920}, {540, 960}}};
  RecordingAnswers answers;
  RecordingInput input;
  std::ostringstream out;
  DriverHooks hooks;
  fs::path folder;
};

TEST_F(ScriptRunnerTest, FramesAndSecondsAdvanceTheClockOneSixtiethAFrame) {
  run("frames 3\nseconds 0.5\nframes 0");
  // 3 frames, then 0.5 s at 60 frames a second makes 30, then none: 33 in all.
  EXPECT_EQ(app.frameCount(), 33);
  EXPECT_NEAR(app.time(), 33.0 / 60.0, 1e-9);
  // The first frame runs beforeFirstFrame, then every frame calls onFrame.
  EXPECT_EQ(probe("Panel/Box").frames, 33);
  // A component on an inactive node gets no onFrame call.
  EXPECT_EQ(probe("Panel/Closed").frames, 0);
}

TEST_F(ScriptRunnerTest, TapGoesThroughTouchRoutingToTheClickHandlerOnTop) {
  run("tap /Panel/Pad\ntap /Panel/Under");
  // The pad spans pixels (0, 500) to (300, 700) of the half-size screen: pressed at its centre.
  EXPECT_EQ(touches("Panel/Pad").events, (std::vector<std::string>{"click"}));
  EXPECT_EQ(touches("Panel/Pad").pressedAt, (Vec2{150, 600}));
  // A node covered by a later sibling: the touch lands on what is on top, as a finger's would.
  EXPECT_TRUE(touches("Panel/Under").events.empty());
  // Under's centre, canvas (700, 1100), is pixel (350, 550), which lies inside Over's pixels (250,
  // 450) to (450, 650).
  EXPECT_EQ(touches("Panel/Over").events, (std::vector<std::string>{"click"}));
  // Each of the two taps takes two frames.
  EXPECT_EQ(app.frameCount(), 4);
}

// "[N]" names a child by its position (from the end when negative) where no child is named so: a list item named
// after a file the script cannot know.
TEST_F(ScriptRunnerTest, PathStepsInBracketsNameAChildByPosition) {
  // Panel has five children: [0] is Box, and [-4] is 5 - 4 = 1, which is Closed. In the tap, /[0]
  // is Panel as the root's only child and [-1] is its last child, Over.
  run("invoke /Panel/[0] Probe.count 1\ninvoke /Panel/[-4] Probe.count 2\ntap /[0]/[-1]");
  EXPECT_EQ(probe("Panel/Box").calls, (std::vector<std::string>{"count 1"}));
  EXPECT_EQ(probe("Panel/Closed").calls, (std::vector<std::string>{"count 2"}));
  EXPECT_EQ(touches("Panel/Over").events, (std::vector<std::string>{"click"}));
  // Valid positions for five children run from -5 to 4, so 5 and -6 lie just past the ends. "-0",
  // a letter and empty brackets are not positions at all and are reported as a missing node.
  for (const char* missing : {"/Panel/[5]", "/Panel/[-6]", "/Panel/[-0]", "/Panel/[x]", "/Panel/[]"}) {
    EXPECT_NE(failure(std::string("invoke ") + missing + " Probe.count 1").problem().find("no node at"),
              std::string::npos)
        << missing;
  }
}

TEST_F(ScriptRunnerTest, DragMovesByTheDeltaOverItsSteps) {
  // The second drag leaves out the step count and gets the default of 10.
  run("drag /Panel/Pad 120 -40 4\ndrag /Panel/Pad -30 50");
  const TouchProbe& pad = touches("Panel/Pad");
  EXPECT_EQ(pad.events, (std::vector<std::string>{"begin", "end", "begin", "end"}));
  EXPECT_EQ(pad.pressedAt, (Vec2{150, 600}));
  // The probe sums both drags: 120 - 30 = 90 across and -40 + 50 = 10 up.
  EXPECT_NEAR(pad.dragged.x, 90, 1e-3);
  EXPECT_NEAR(pad.dragged.y, 10, 1e-3);
  // Press, 4 moves, release; then press, 10 moves, release.
  EXPECT_EQ(app.frameCount(), 6 + 12);
}

TEST_F(ScriptRunnerTest, PinchMovesTwoTouchesApartOrTogether) {
  run("pinch /Panel/Pad 2.5");
  const std::vector<float> apart = touches("Panel/Pad").spans;
  // At least three samples, so that the sorted check below also sees spans between the first and
  // the last.
  ASSERT_GE(apart.size(), 3u);
  // Each finger starts kPinchHalfSpan from the centre, so the first span is twice that, and the
  // factor scales the whole distance.
  EXPECT_FLOAT_EQ(apart.front(), 2 * ScriptRunner::kPinchHalfSpan);
  EXPECT_FLOAT_EQ(apart.back(), 2.5f * 2 * ScriptRunner::kPinchHalfSpan);
  EXPECT_TRUE(std::is_sorted(apart.begin(), apart.end()));

  // The list above is a copy, so clearing the probe leaves it intact and the next run starts from
  // an empty list.
  touches("Panel/Pad").spans.clear();
  run("pinch /Panel/Pad 0.5");
  const std::vector<float> together = touches("Panel/Pad").spans;
  ASSERT_FALSE(together.empty());
  // Half of the starting span 2 * kPinchHalfSpan is kPinchHalfSpan itself.
  EXPECT_FLOAT_EQ(together.back(), ScriptRunner::kPinchHalfSpan);
  EXPECT_NE(failure("pinch /Panel/Pad 0").problem().find("FACTOR must be greater than 0"), std::string::npos);
}

TEST_F(ScriptRunnerTest, InvokeReadsEachArgumentTypeFromText) {
  run("invoke /Panel/Box Probe.text \"two words\"\n"
      "invoke Panel/Box Probe.flag true\n"
      "invoke /Panel/Box Probe.count -42\n"
      "invoke /Panel/Box Probe.amount 2.5\n"
      "invoke /Panel/Box Probe.colour #FF000080\n"
      "invoke /Panel/Box Probe.colours #FF0000,#00FF00FF\n"
      "invoke /Panel/Box Probe.mixed x 7 false\n"
      // Operations of components on inactive nodes can be called too.
      "invoke /Panel/Closed Probe.count 1\n");
  // The leading slash of a path is optional, as the flag call shows. Colours may leave out their
  // alpha, which then reads as FF, and a list of colours is split at its commas.
  EXPECT_EQ(probe("Panel/Box").calls,
            (std::vector<std::string>{"text two words", "flag true", "count -42", "amount 2.5", "colour #FF000080",
                                      "colours #FF0000FF #00FF00FF", "mixed x 7 no"}));
  EXPECT_EQ(probe("Panel/Closed").calls, (std::vector<std::string>{"count 1"}));
}

TEST_F(ScriptRunnerTest, FailingCommandsNameTheScriptLineAndWhatFailed) {
  const struct {
    const char* script;
    int line;
    const char* problem;
  } cases[] = {
      {"frames 1\n# comment\ntapp /Panel", 3, "unknown command 'tapp' (commands: answer, drag, dump,"},
      {"frames 1\nframes", 2, "frames: wrong number of arguments (0); use: frames N"},
      {"frames many", 1, "frames: N must be an integer, not 'many'"},
      {"\ninvoke /Panel/Nope Probe.count 1", 2, "invoke: no node at '/Panel/Nope'"},
      {"invoke /Panel Probe.count 1", 1, "invoke: node '/Panel' has no Probe (it has: none)"},
      {"invoke /Panel/Box Probe.cont 1", 1, "invoke: operation failed: Probe on 'Panel/Box': unknown operation 'cont'"},
      {"invoke /Panel/Box Probe.count 1.5", 1, "invoke: operation failed: Probe on 'Panel/Box': operation 'count'"},
      {"invoke /Panel/Box Probe.count 1 2", 1, "takes 1 argument, got 2"},
      {"invoke /Panel/Box Probe.fail \"not today\"", 1, "invoke: operation failed: refused: not today"},
      {"invoke /Panel/Box Unknown.x", 1, "invoke: unknown component 'Unknown'"},
      {"tap /Panel/Closed", 1, "tap: node '/Panel/Closed' is not shown"},
      {"answer maybe", 1, "answer: the answer is yes or no, not 'maybe'"},
      {"pick missing.png", 1, "pick: no picture file"},
      {"dump /Panel/Nope", 1, "dump: no node at '/Panel/Nope'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const DriverError e = failure(c.script);
    EXPECT_EQ(e.file(), "test.txt");
    EXPECT_EQ(e.line(), c.line);
    EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
  }
  // A failing command stops the script: nothing after it runs.
  EXPECT_THROW(run("invoke /Panel/Box Probe.count 1\nbad\ninvoke /Panel/Box Probe.count 2"), DriverError);
  // The first invoke took effect although the next line is no known command: commands are checked
  // when they are reached, not when the script is parsed. None of the failing cases above added a
  // call to this probe.
  EXPECT_EQ(probe("Panel/Box").calls, (std::vector<std::string>{"count 1"}));
}

TEST_F(ScriptRunnerTest, DumpWritesTheSubtreeToOutputOrToAFile) {
  run("invoke /Panel/Closed Probe.count 1\ndump /Panel/Box\ndump / all.json");
  // The output is parsed as a single JSON value, which works because only one of the two dumps
  // goes there; the other names a file.
  const Json box = Json::parse(out.str());
  EXPECT_EQ(box["path"], "Panel/Box");
  EXPECT_EQ(box["components"][0]["type"], "Probe");
  // 540 x 960 pixels show the 1080 x 1920 canvas at half size.
  EXPECT_EQ(box["rect"]["world"], (Json{{"x", 50.0}, {"y", 100.0}, {"width", 150.0}, {"height", 50.0}}));

  std::ifstream file(folder / "all.json");
  const Json all = Json::parse(file);
  ASSERT_EQ(all["children"].size(), 1u);
  // Inactive nodes are part of a dump and keep their place among their siblings.
  EXPECT_EQ(all["children"][0]["children"][1]["name"], "Closed");
  EXPECT_EQ(all["children"][0]["children"][1]["activeSelf"], false);
}

// Runs without a screen image source, and the picture still has the screen's size in pixels rather
// than the canvas size.
TEST_F(ScriptRunnerTest, ShotWritesAPngOfTheScreenSize) {
  run("shot screen.png");
  const auto image = gfx::Texture::decode(readWholeFile(folder / "screen.png"), "screen.png");
  EXPECT_EQ(image->width(), 540);
  EXPECT_EQ(image->height(), 960);
}

// A screen image source whose frames are counted by a draw pass of the app.
class CountingScreen final : public ScreenImageSource {
 public:
  // The picture is a placeholder, since the test using this source asks only for its count.
  std::shared_ptr<gfx::Texture> screenImage() override { return gfx::Texture::create(1, 1); }
  std::uint64_t framesDrawn() const override { return drawn; }
  std::uint64_t drawn = 0;
};

TEST_F(ScriptRunnerTest, FramesDrawnWritesTheScreenSourcesCountToOutputOrToAFile) {
  CountingScreen screen;
  // Two per frame makes the source's count differ from the app's frame count, so the output shows
  // which one was written: 3 frames give 6, and 33 give 66. The app keeps this pass, so screen has
  // to outlive the last frame run.
  app.addDrawPass([&screen] { screen.drawn += 2; });
  hooks.screenImage = &screen;
  run("frames 3\nframes-drawn\nseconds 0.5\nframes-drawn drawn.txt");
  EXPECT_EQ(out.str(), "6\n");
  std::ifstream file(folder / "drawn.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "66\n");
  // Nothing draws without a screen source.
  hooks.screenImage = nullptr;
  // Empties the stream, as the "6" from the first run would otherwise still be in front.
  out.str("");
  run("frames 1\nframes-drawn");
  EXPECT_EQ(out.str(), "0\n");
}

TEST_F(ScriptRunnerTest, TypeAnswerAndPickReachTheirHooks) {
  // The file must exist, because pick fails on a missing one. Its content is no real picture, so
  // pick passes the path on without decoding it.
  std::ofstream(folder / "photo.png") << "x";
  run("type \"Hello there\"\nanswer yes\nanswer no\npick photo.png\npick none");
  EXPECT_EQ(input.typed, (std::vector<std::string>{"Hello there"}));
  EXPECT_EQ(answers.confirmations, (std::vector<bool>{true, false}));
  // A relative name arrives joined to the script's folder, and "none" arrives as an empty
  // optional, which stands for a cancelled pick.
  EXPECT_EQ(answers.picks, (std::vector<std::optional<fs::path>>{folder / "photo.png", std::nullopt}));
  input.focused = false;
  EXPECT_NE(failure("type x").problem().find("no input field has the focus"), std::string::npos);
  // A missing hook is a different failure from a field without focus, and each has its own
  // message.
  hooks.textInput = nullptr;
  hooks.answers = nullptr;
  EXPECT_NE(failure("type x").problem().find("no text input"), std::string::npos);
  EXPECT_NE(failure("answer yes").problem().find("no scripted dialogs"), std::string::npos);
}

TEST_F(ScriptRunnerTest, KeyGoesToTheFocusedFieldOrElseToTheKeyHandlers) {
  KeyProbe& screen = app.scene().find("Panel")->addComponent<KeyProbe>();
  run("key enter\nkey escape");
  EXPECT_EQ(input.keys, std::vector<Key>{Key::Enter}) << "the focused field took Enter";
  EXPECT_EQ(screen.keys, std::vector<KeyPress>{Key::Escape}) << "and left Escape to the screens, in the next frame";
  // One frame for each key, including the Enter that the field kept.
  EXPECT_EQ(app.frameCount(), 2);
  input.focused = false;
  run("key enter");
  EXPECT_EQ(screen.keys, (std::vector<KeyPress>{Key::Escape, Key::Enter}));
  EXPECT_NE(failure("key space").problem().find("unknown key 'space'"), std::string::npos);
  EXPECT_NE(failure("key hyper+d").problem().find("unknown key 'hyper+d'"), std::string::npos);
}

TEST_F(ScriptRunnerTest, KeyTakesChordsAndNamedShortcuts) {
  struct Case {
    const char* name;
    KeyPress heard;
  };
  // Names are read without regard to case. A chord with a shortcut of its own becomes that key and
  // loses its modifiers, so ctrl+d and duplicate are heard alike. Other chords arrive as
  // Key::Letter with their modifiers and character: adding alt to ctrl+d makes it a plain 'd' with
  // both modifiers held.
  const std::vector<Case> cases = {
      {"shift+left", {Key::Left, kShiftModifier}},
      {"up", {Key::Up, kNoModifier}},
      {"Shift+Tab", {Key::Tab, kShiftModifier}},
      {"ctrl+d", {Key::Duplicate, kNoModifier}},
      {"duplicate", {Key::Duplicate, kNoModifier}},
      {"ctrl+c", {Key::Copy, kNoModifier}},
      {"ctrl+v", {Key::Paste, kNoModifier}},
      {"ctrl+z", {Key::Undo, kNoModifier}},
      {"ctrl+shift+z", {Key::Redo, kNoModifier}},
      {"ctrl+y", {Key::Redo, kNoModifier}},
      {"ctrl+q", {Key::Letter, kCtrlModifier, 'q'}},
      {"ctrl+alt+d", {Key::Letter, kCtrlModifier | kAltModifier, 'd'}},
      {"alt+7", {Key::Letter, kAltModifier, '7'}},
  };
  KeyProbe& screen = app.scene().find("Panel")->addComponent<KeyProbe>();
  input.focused = true;
  for (const Case& c : cases) {
    screen.keys.clear();
    run(std::string("key ") + c.name);
    ASSERT_EQ(screen.keys.size(), 1u) << c.name;
    // Comparing the names first gives a readable message when a case fails; the next check
    // compares the values themselves.
    EXPECT_EQ(keyPressName(screen.keys[0]), keyPressName(c.heard)) << c.name;
    EXPECT_TRUE(screen.keys[0] == c.heard) << c.name;
  }
  EXPECT_TRUE(input.keys.empty()) << "a chord never goes to the focused field";
}

// Notes the modifiers held in each frame while its node is dragged.
class HeldProbe : public Component, public DragHandler {
 public:
  std::vector<unsigned> held;
  // Reads the modifiers from the input during the drag event itself, since they are released again
  // once the drag command is done.
  void onDrag(const PointerEvent&) override { held.push_back(scene().services().require<Input>().heldModifiers()); }
};

TEST_F(ScriptRunnerTest, DragHoldsTheModifiersItNames) {
  HeldProbe& probe = app.scene().find("Panel/Pad")->addComponent<HeldProbe>();
  run("drag /Panel/Pad 40 0 4 alt");
  ASSERT_FALSE(probe.held.empty());
  // The modifier has to be down for every drag event, not just the first or last.
  for (const unsigned held : probe.held) EXPECT_EQ(held, unsigned{kAltModifier});
  EXPECT_EQ(app.input().heldModifiers(), unsigned{kNoModifier}) << "let go after the drag";
  probe.held.clear();
  // The step count may be left out, in which case the modifiers follow the delta directly.
  run("drag /Panel/Pad 40 0 alt+shift");
  ASSERT_FALSE(probe.held.empty());
  EXPECT_EQ(probe.held.back(), unsigned{kAltModifier | kShiftModifier});
  probe.held.clear();
  run("drag /Panel/Pad 40 0");
  ASSERT_FALSE(probe.held.empty());
  // A drag that names no modifiers holds none, even after earlier drags that did.
  EXPECT_EQ(probe.held.back(), unsigned{kNoModifier});
  EXPECT_NE(failure("drag /Panel/Pad 40 0 4 meta").problem().find("unknown modifiers 'meta'"), std::string::npos);
}

// A downloaded file may be read on a worker whose result starts more downloads: wait-network waits for the
// workers too, and says so when they stay busy.
TEST_F(ScriptRunnerTest, WaitNetworkWaitsForTheWorkersToo) {
  HttpClient client;  // nothing in flight
  WorkerPool pool(app, 1);
  app.scene().services().set<HttpClient>(&client);
  app.scene().services().set<WorkerPool>(&pool);
  // The job stays inside gate.pass() until release() is called, which keeps the worker busy for as
  // long as the test needs.
  test::WorkerGate gate;
  bool handedBack = false;
  // The coroutine reads its captures through this lambda object after it resumes, so the lambda is
  // kept in a variable that outlives the task; starting a temporary lambda would leave them
  // dangling.
  auto task = [&]() -> Task {
    WorkerJob<int> job = pool.run([&gate] {
      gate.pass();
      return 7;
    });
    handedBack = co_await job == 7;
  };
  app.tasks().start(task(), "a job behind a gate");
  // The gate is still closed, so the wait can only run out. The message counts 0 requests, which
  // shows that the workers alone held it up.
  const DriverError busy = failure("wait-network 0.05\n");
  EXPECT_NE(std::string(busy.what()).find("0 request(s) still in flight and the workers busy"), std::string::npos)
      << busy.what();
  gate.release();
  run("wait-network\n");
  // The wait lasts until the task has resumed with the job's result of 7, not merely until the
  // worker has finished.
  EXPECT_TRUE(handedBack);
  // The app outlives this test's local pool and client, and its services hold their addresses, so
  // both entries are cleared before the locals are destroyed.
  app.scene().services().set<WorkerPool>(nullptr);
  app.scene().services().set<HttpClient>(nullptr);
}

}  // namespace
}  // namespace letrova
