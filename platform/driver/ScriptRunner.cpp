/*
 * Plays a parsed script against the app. run() finds each command in a table, checks its argument
 * count and calls its handler; the handlers resolve paths to nodes, feed touches and keys to the
 * app's input and step frames so that the app reacts. A handler fails by throwing, which run()
 * turns into a DriverError with script and line, ending the script. Handlers share m_script, which
 * relative file names depend on, and m_nextTouchId. The hooks are optional, so each is tested
 * before use.
 */
#include "platform/driver/ScriptRunner.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "platform/driver/DriverError.h"
#include "platform/driver/SceneDump.h"
#include "platform/driver/ScreenImageSource.h"
#include "platform/driver/ScriptedAnswers.h"
#include "platform/driver/TextInputSink.h"
#include "platform/scene/Key.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/App.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/ValueText.h"
#include "platform/screen/ScreenPath.h"
#include "platform/workers/WorkerPool.h"

namespace letrova {

namespace {

// A failure of one command; run() adds the script and the line.
struct CommandFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void failCommand(const std::string& what) { throw CommandFailure(what); }

int intArgument(const std::string& text, const char* what) {
  const std::optional<int> v = parseInt(text);
  if (!v) failCommand(std::string(what) + " must be an integer, not '" + text + "'");
  return *v;
}

// Refuses infinity and NaN here because NaN would slip through the callers' range checks: a test
// such as s < 0 is false for it.
float floatArgument(const std::string& text, const char* what) {
  const std::optional<float> v = parseFloat(text);
  if (!v || !std::isfinite(*v)) failCommand(std::string(what) + " must be a number, not '" + text + "'");
  return *v;
}

}  // namespace

ScriptRunner::ScriptRunner(App& app, DriverHooks hooks) : m_app(app), m_hooks(hooks) {}

// Built once, at the first call. The two counts are the fewest and most arguments, without the
// command name. run() enforces them, so a handler may read its minimum number of arguments
// unchecked; lowering a minimum here means adding a check in the handler.
const std::map<std::string, ScriptRunner::CommandEntry, std::less<>>& ScriptRunner::commands() {
  static const std::map<std::string, CommandEntry, std::less<>> table = {
      {"frames", {&ScriptRunner::frames, 1, 1, "frames N"}},
      {"seconds", {&ScriptRunner::seconds, 1, 1, "seconds S"}},
      {"wait-network", {&ScriptRunner::waitNetwork, 0, 1, "wait-network [SECONDS]"}},
      {"wait-workers", {&ScriptRunner::waitWorkers, 0, 1, "wait-workers [SECONDS]"}},
      {"tap", {&ScriptRunner::tap, 1, 1, "tap PATH"}},
      {"drag", {&ScriptRunner::drag, 3, 5, "drag PATH DX DY [STEPS] [MODIFIERS]"}},
      {"pinch", {&ScriptRunner::pinch, 2, 2, "pinch PATH FACTOR"}},
      {"type", {&ScriptRunner::type, 1, 1, "type TEXT"}},
      {"key", {&ScriptRunner::key, 1, 1, "key enter|escape|delete|backspace|left|right"}},
      {"invoke", {&ScriptRunner::invoke, 2, 64, "invoke PATH COMPONENT.OPERATION [ARGS...]"}},
      {"answer", {&ScriptRunner::answer, 1, 1, "answer yes|no"}},
      {"pick", {&ScriptRunner::pick, 1, 1, "pick FILE|none"}},
      {"shot", {&ScriptRunner::shot, 1, 1, "shot FILE"}},
      {"dump", {&ScriptRunner::dump, 0, 2, "dump [PATH] [FILE]"}},
      {"frames-drawn", {&ScriptRunner::framesDrawn, 0, 1, "frames-drawn [FILE]"}},
  };
  return table;
}

void ScriptRunner::run(const Script& script) {
  m_script = &script;
  for (const ScriptCommand& command : script.commands) {
    // front() needs at least one word, which holds because blank and comment lines yield no
    // command.
    const std::string& name = command.words.front();
    const auto it = commands().find(name);
    if (it == commands().end()) {
      std::string known;
      for (const auto& [n, entry] : commands()) known += (known.empty() ? "" : ", ") + n;
      throw DriverError(script.name, command.line, "unknown command '" + name + "' (commands: " + known + ")");
    }
    const CommandEntry& entry = it->second;
    const std::vector<std::string> args(command.words.begin() + 1, command.words.end());
    if (args.size() < entry.minArgs || args.size() > entry.maxArgs) {
      throw DriverError(
          script.name, command.line,
          name + ": wrong number of arguments (" + std::to_string(args.size()) + "); use: " + entry.usage);
    }
    try {
      (this->*entry.handler)(args);
    } catch (const std::exception& e) {
      // Catches errors thrown by the app's own code during a stepped frame as well as
      // CommandFailure, so both are reported at the command that set them off.
      throw DriverError(script.name, command.line, name + ": " + e.what());
    }
  }
  m_script = nullptr;
}

// Takes the middle of the node's own rect through its world transform, so the touch point is the
// centre wherever the pivot lies.
Vec2 ScriptRunner::screenCentre(const Node& node) { return node.worldTransform().apply(node.rect().center()); }

// Each frame advances the app by the same kFrameSeconds however long it really takes, so script
// time does not depend on the speed of the machine.
void ScriptRunner::step(long count) {
  for (long i = 0; i < count; ++i) m_app.step(kFrameSeconds);
}

namespace {

// The child at a position written "[N]" (0 the first, -1 the last), for nodes whose names a script cannot know in
// advance (a list item named after a time-stamped file); nullptr when step is no such position or there is none.
Node* childAtPosition(const Node& parent, std::string_view step) {
  // The shortest form accepted is "[0]", so digits holds at least one character and front() below
  // is valid.
  if (step.size() < 3 || step.front() != '[' || step.back() != ']') return nullptr;
  std::string_view digits = step.substr(1, step.size() - 2);
  const bool fromEnd = digits.front() == '-';
  if (fromEnd) digits.remove_prefix(1);
  // At most six digits, so std::stoi can neither overflow nor throw. "[-]" and "[--1]" are refused
  // here too.
  if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return nullptr;
  }
  const int n = std::stoi(std::string(digits));
  const int count = parent.childCount();
  // With 3 children, "[-1]" gives 3 - 1 = 2, the last, and "[-3]" gives 0, the first; "[-4]" gives
  // -1 and "[3]" gives 3, both out of range.
  const int index = fromEnd ? count - n : n;
  if (index < 0 || index >= count || (fromEnd && n == 0)) return nullptr;
  return parent.children()[static_cast<std::size_t>(index)];
}

// resolveScreenPath, with "[N]" steps for a child by position where no child has that name.
Node* resolveDriverPath(Node& root, std::string_view path) {
  if (Node* exact = resolveScreenPath(root, path)) return exact;
  Node* at = &root;
  path.remove_prefix(1);  // always absolute here
  while (at && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    Node* next = resolveScreenPath(*at, step);
    // For "/list/[0]/title" the steps are "list", "[0]" and "title", each looked up from the node
    // reached before it. A step that matches neither way leaves at null, which ends the loop and
    // returns nullptr.
    at = next ? next : childAtPosition(*at, step);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at;
}

}  // namespace

// Trims the path and adds a missing leading "/", so "menu/play" and "/menu/play" name the same
// node and resolveDriverPath gets the absolute path it relies on. A miss throws, so callers need
// no null check. Whether the node is active is not looked at.
Node& ScriptRunner::node(const std::string& path) const {
  const std::string_view trimmed = trimSpaces(path);
  const std::string absolute =
      !trimmed.empty() && trimmed.front() == '/' ? std::string(trimmed) : "/" + std::string(trimmed);
  if (Node* n = resolveDriverPath(m_app.root(), absolute)) return *n;
  failCommand("no node at '" + path + "'");
}

// Used by the touch commands: the input receives only a screen position, so a touch aimed at a
// hidden node could reach whatever is shown there instead.
Node& ScriptRunner::shownNode(const std::string& path) const {
  Node& n = node(path);
  if (!n.activeInHierarchy()) failCommand("node '" + path + "' is not shown (it or a parent is inactive)");
  return n;
}

std::string ScriptRunner::file(const std::string& argument) const {
  const std::filesystem::path p(argument);
  // Absolute paths, and any path while no script is set, are used as they stand; others are taken
  // from the script's folder.
  return (p.is_absolute() || !m_script ? p : m_script->folder / p).string();
}

// ---- Time ----

void ScriptRunner::frames(const std::vector<std::string>& args) {
  const int n = intArgument(args[0], "N");
  if (n < 0) failCommand("N must not be negative");
  step(n);
}

void ScriptRunner::seconds(const std::vector<std::string>& args) {
  const float s = floatArgument(args[0], "S");
  if (s < 0) failCommand("S must not be negative");
  // Rounds to the nearest whole frame, so a time shorter than half a frame steps nothing.
  step(std::lround(static_cast<double>(s) / kFrameSeconds));
}

void ScriptRunner::waitNetwork(const std::vector<std::string>& args) {
  const double limit = args.empty() ? kDefaultNetworkWaitSeconds : floatArgument(args[0], "SECONDS");
  if (limit < 0) failCommand("SECONDS must not be negative");
  const HttpClient* client = m_app.scene().services().find<HttpClient>();
  if (client == nullptr) return;  // no network in this app: nothing to wait for
  // What arrived is decoded, written or read by the workers (a picture, a downloaded catalog, whose rows then fetch
  // their thumbnails): the network is settled only once they are idle too.
  const WorkerPool* pool = m_app.scene().services().find<WorkerPool>();
  const auto busy = [&] { return client->inFlightCount() > 0 || (pool != nullptr && pool->busy()); };
  // The network runs on real time while the script's clock stands still, so these frames do not advance it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
  // One idle frame proves little, since what a frame delivers may start another request or job.
  // kSettledFrames idle frames in a row are needed, and a busy one puts the count back to 0.
  int settled = 0;
  while (settled < kSettledFrames) {
    if (std::chrono::steady_clock::now() > deadline) {
      failCommand(std::to_string(client->inFlightCount()) + " request(s) still in flight" +
                  (pool != nullptr && pool->busy() ? " and the workers busy" : "") + " after " + std::to_string(limit) +
                  " s of real time");
    }
    m_app.step(0.0);
    settled = busy() ? 0 : settled + 1;
    // Sleeps only while something is busy, leaving time to the network and the workers instead of
    // spinning through frames.
    if (settled == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Steps no frame itself, unlike waitNetwork: the whole wait is left to the pool's settle(), and a
// false result becomes the failure. The default limit is the one of the network wait.
void ScriptRunner::waitWorkers(const std::vector<std::string>& args) {
  const double limit = args.empty() ? kDefaultNetworkWaitSeconds : floatArgument(args[0], "SECONDS");
  if (limit < 0) failCommand("SECONDS must not be negative");
  WorkerPool* pool = m_app.scene().services().find<WorkerPool>();
  if (pool == nullptr) return;  // no workers in this app: nothing to wait for
  if (!pool->settle(limit)) failCommand("the workers are still busy after " + std::to_string(limit) + " s of real time");
}

// ---- Touches ----

void ScriptRunner::tap(const std::vector<std::string>& args) {
  // The position is taken once, so a node that moves when pressed is still released where the
  // touch began.
  const Vec2 at = screenCentre(shownNode(args[0]));
  const int id = m_nextTouchId++;
  press(id, at);
  // Lets the app see the touch down before it goes up; the frame after the release lets it react
  // before the next command.
  step(1);
  release(id, at);
  step(1);
}

void ScriptRunner::drag(const std::vector<std::string>& args) {
  const Vec2 from = screenCentre(shownNode(args[0]));
  const Vec2 delta{floatArgument(args[1], "DX"), floatArgument(args[2], "DY")};
  // The last word may name the modifiers held through the drag ("alt"), after STEPS or in its place.
  std::size_t count = args.size();
  unsigned held = kNoModifier;
  // "drag P 10 0 alt" has four words, the last naming modifiers, so count drops to 3 and STEPS
  // takes its default. In "drag P 10 0 5 alt" it drops to 4 and STEPS is 5. A fourth word that
  // names no modifiers is read as STEPS; a fifth one is an error.
  if (count > 3) {
    if (const std::optional<unsigned> mods = modifiersFromName(args[count - 1])) {
      held = *mods;
      --count;
    } else if (count > 4) {
      failCommand("unknown modifiers '" + args[count - 1] + "' (ctrl, shift, alt, joined by +)");
    }
  }
  const int steps = count > 3 ? intArgument(args[3], "STEPS") : kDefaultDragSteps;
  if (steps < 1) failCommand("STEPS must be at least 1");
  const int id = m_nextTouchId++;
  const unsigned before = m_app.input().heldModifiers();
  // Added to what is already held, and set before the press so that the whole gesture is seen with
  // the modifiers. The earlier state returns only after the frame that handles the release.
  m_app.input().setHeldModifiers(before | held);
  press(id, from);
  step(1);
  for (int i = 1; i <= steps; ++i) {
    // Measured from the start each time instead of summed, so rounding errors do not build up.
    // With DX 100 and 4 steps the touch passes 25, 50, 75 and 100, and is released where the last
    // move left it.
    move(id, from + delta * (static_cast<float>(i) / steps));
    step(1);
  }
  release(id, from + delta);
  step(1);
  m_app.input().setHeldModifiers(before);
}

void ScriptRunner::pinch(const std::vector<std::string>& args) {
  const Vec2 centre = screenCentre(shownNode(args[0]));
  const float factor = floatArgument(args[1], "FACTOR");
  // At 0 the two touches would meet, and below 0 they would change sides.
  if (factor <= 0) failCommand("FACTOR must be greater than 0");
  const int a = m_nextTouchId++;
  const int b = m_nextTouchId++;
  const Vec2 half{kPinchHalfSpan, 0.0f};
  press(a, centre - half);
  press(b, centre + half);
  // Both touches are down before this frame, so the app sees two fingers from the start and not a
  // one-finger press first.
  step(1);
  for (int i = 1; i <= kPinchSteps; ++i) {
    // Runs evenly from 1 to FACTOR: with 3, the halfway step gives 1 + 2 * 0.5 = 2, each touch at
    // twice its first distance from the centre.
    const float scale = 1.0f + (factor - 1.0f) * (static_cast<float>(i) / kPinchSteps);
    move(a, centre - half * scale);
    move(b, centre + half * scale);
    step(1);
  }
  release(a, centre - half * factor);
  release(b, centre + half * factor);
  step(1);
}

// These three only hand the event to the input; the caller steps the frame in which the app
// reacts.
void ScriptRunner::press(int id, Vec2 at) { m_app.input().pointerDown(id, at); }
void ScriptRunner::move(int id, Vec2 at) { m_app.input().pointerMove(id, at); }
void ScriptRunner::release(int id, Vec2 at) { m_app.input().pointerUp(id, at); }

// ---- Text, operations, device answers ----

void ScriptRunner::type(const std::vector<std::string>& args) {
  if (!m_hooks.textInput) failCommand("this app has no text input");
  // No frame is stepped here, unlike in key(), so a script that needs the app's reaction must step
  // one itself.
  if (!m_hooks.textInput->typeText(args[0])) failCommand("no input field has the focus (tap one first)");
}

void ScriptRunner::key(const std::vector<std::string>& args) {
  const std::optional<KeyPress> pressed = keyPressFromName(args[0]);
  if (!pressed) {
    failCommand("unknown key '" + args[0] +
                "' (keys: enter, escape, delete, backspace, left, right, up, down, tab, a letter or digit, undo, "
                "redo, copy, paste, duplicate, each after modifiers as in ctrl+d or shift+left)");
  }
  // As on the keyboard: the focused field edits with its plain keys, or the screens hear the key.
  const bool plain = pressed->modifiers == kNoModifier && pressed->key != Key::Letter;
  // "left" is plain and is offered to the text input first; input() hears it only if that is
  // missing or declines it. "ctrl+d" and letters skip the text input. Either way the key is acted
  // on by one side, not both.
  if (!plain || !m_hooks.textInput || !m_hooks.textInput->pressKey(pressed->key)) m_app.input().keyDown(*pressed);
  step(1);
}

void ScriptRunner::invoke(const std::vector<std::string>& args) {
  // Uses node() and not shownNode(), as an operation is called directly and needs no place on the
  // screen: inactive nodes work too.
  Node& target = node(args[0]);
  const std::string& member = args[1];
  const std::size_t dot = member.find('.');
  // Refuses "Door", ".open" and "Door.". Only the first dot splits, so "A.b.c" means operation
  // "b.c" of component "A".
  if (dot == std::string::npos || dot == 0 || dot + 1 == member.size()) {
    failCommand("'" + member + "' is not COMPONENT.OPERATION");
  }
  const std::string typeName = member.substr(0, dot);
  const std::string operation = member.substr(dot + 1);
  const ComponentRegistry& registry = m_app.registry();
  // Checked apart from the lookup on the node, so that a misspelt type is not reported as one the
  // node lacks.
  if (!registry.find(typeName)) failCommand("unknown component '" + typeName + "'");
  Component* component = registry.componentOn(target, typeName);
  if (!component) {
    std::string present;
    for (const Component* c : target.components()) present += (present.empty() ? "" : ", ") + registry.nameOf(*c);
    failCommand("node '" + args[0] + "' has no " + typeName + " (it has: " + (present.empty() ? "none" : present) +
                ")");
  }
  const std::vector<std::string> arguments(args.begin() + 2, args.end());
  try {
    registry.invokeText(*component, operation, arguments);
  } catch (const std::exception& e) {
    failCommand(std::string("operation failed: ") + e.what());
  }
}

void ScriptRunner::answer(const std::vector<std::string>& args) {
  if (args[0] != "yes" && args[0] != "no") failCommand("the answer is yes or no, not '" + args[0] + "'");
  if (!m_hooks.answers) failCommand("this app has no scripted dialogs");
  // Only queued here: dialogs take the answers in script order, one each, so two dialogs need two
  // commands.
  m_hooks.answers->queueConfirmation(args[0] == "yes");
}

void ScriptRunner::pick(const std::vector<std::string>& args) {
  if (!m_hooks.answers) failCommand("this app has no scripted picker");
  if (args[0] == "none") {
    // An empty pick is an answer in its own right, the user cancelling, and differs from having
    // nothing queued.
    m_hooks.answers->queuePick(std::nullopt);
    return;
  }
  const std::filesystem::path picture = file(args[0]);
  // Checked while queuing, so a wrong file name is reported at this line and not later, when a
  // picker takes the answer.
  if (!std::filesystem::is_regular_file(picture)) failCommand("no picture file '" + picture.string() + "'");
  m_hooks.answers->queuePick(picture);
}

// ---- Output ----

void ScriptRunner::shot(const std::vector<std::string>& args) {
  std::shared_ptr<gfx::Texture> image;
  if (m_hooks.screenImage) {
    image = m_hooks.screenImage->screenImage();
  } else {
    // Without a renderer the shot still succeeds, as a black image of the app's screen size.
    const Vec2 size = m_app.screenSize();
    image = BlankScreenImage(static_cast<int>(size.x), static_cast<int>(size.y)).screenImage();
  }
  const std::vector<std::uint8_t> png = image->encodePng();
  const std::string path = file(args[0]);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Also catches a file that could not be opened, since the stream stays failed through the write.
  if (!out) failCommand("cannot write '" + path + "'");
}

void ScriptRunner::framesDrawn(const std::vector<std::string>& args) {
  // Without a renderer the count is 0, not an error.
  const std::uint64_t drawn = m_hooks.screenImage ? m_hooks.screenImage->framesDrawn() : 0;
  writeText(std::to_string(drawn) + "\n", args.empty() ? nullptr : &args[0]);
}

void ScriptRunner::dump(const std::vector<std::string>& args) {
  // The first argument is always the node path, so writing the dump to a file needs a path before
  // the file name. Hidden nodes can be dumped, as node() does not ask whether they are active.
  const Node& target = args.empty() ? m_app.root() : node(args[0]);
  writeText(jsonText(dumpSubtree(target), 2) + "\n", args.size() < 2 ? nullptr : &args[1]);
}

// A null fileArgument selects the hook's stream, or standard output without one. It is flushed at
// once so that the text is out even if a later command fails. A named file is emptied first, so a
// second write to it replaces the earlier text.
void ScriptRunner::writeText(const std::string& text, const std::string* fileArgument) {
  if (!fileArgument) {
    std::ostream& out = m_hooks.out ? *m_hooks.out : std::cout;
    out << text << std::flush;
    return;
  }
  const std::string path = file(*fileArgument);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) failCommand("cannot write '" + path + "'");
}

}  // namespace letrova
