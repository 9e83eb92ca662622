#pragma once

// Runs a driver script (docs/driver.md) against the app, headless: the clock advances only by the script's
// "frames" and "seconds" (1/60 s a frame), touches go through the app's input like real ones, operations are
// called through the registry, and the hooks below reach what other parts of the platform own.
//
// Commands: frames N | seconds S | tap PATH | drag PATH DX DY [STEPS] | pinch PATH FACTOR | type TEXT | key NAME |
// invoke PATH COMPONENT.OPERATION [ARGS...] | answer yes|no | pick FILE|none | shot FILE | dump [PATH] [FILE] |
// frames-drawn [FILE]

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/driver/Script.h"
#include "platform/geometry/Geometry.h"

namespace letrova {

class App;
class Node;
class ScreenImageSource;
class ScriptedAnswers;
class TextInputSink;

// What the driver reaches outside the scene. A null hook makes its commands fail with a message saying so,
// except the screen image, which is then a blank screen of the app's screen size.
struct DriverHooks {
  ScreenImageSource* screenImage = nullptr;
  TextInputSink* textInput = nullptr;
  ScriptedAnswers* answers = nullptr;
  // Where "dump" without FILE writes.
  std::ostream* out = nullptr;
};

class ScriptRunner {
 public:
  // The length of one frame.
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  // Frames a drag moves over when the script gives no STEPS.
  static constexpr int kDefaultDragSteps = 10;
  // Half the distance between the two touches of a pinch when it starts, in screen pixels.
  static constexpr float kPinchHalfSpan = 100.0f;
  // Frames a pinch moves over.
  static constexpr int kPinchSteps = 10;
  // How long "wait-network" waits in real time when the script gives no limit.
  static constexpr double kDefaultNetworkWaitSeconds = 30.0;
  // Frames in a row with no request in flight after which the network counts as settled (a task that got its
  // answer sends the next request on the following frame).
  static constexpr int kSettledFrames = 3;

  // app and the hooks' targets must outlive the runner.
  ScriptRunner(App& app, DriverHooks hooks);

  // Runs every command in order. Throws DriverError naming the script, the line and what failed (an unknown
  // command, a wrong argument, a node not found, an operation that threw, with its message).
  void run(const Script& script);

  // The centre of a node's rect on the screen, in pixels with the origin at the bottom-left (where tap presses).
  static Vec2 screenCentre(const Node& node);

 private:
  using Handler = void (ScriptRunner::*)(const std::vector<std::string>& args);
  struct CommandEntry {
    Handler handler;
    // Allowed argument counts.
    std::size_t minArgs;
    std::size_t maxArgs;
    // "frames N": for messages and docs.
    std::string usage;
  };
  static const std::map<std::string, CommandEntry, std::less<>>& commands();

  void frames(const std::vector<std::string>& args);
  void seconds(const std::vector<std::string>& args);
  void waitNetwork(const std::vector<std::string>& args);
  void waitWorkers(const std::vector<std::string>& args);
  void tap(const std::vector<std::string>& args);
  void drag(const std::vector<std::string>& args);
  void pinch(const std::vector<std::string>& args);
  void key(const std::vector<std::string>& args);
  void type(const std::vector<std::string>& args);
  void invoke(const std::vector<std::string>& args);
  void answer(const std::vector<std::string>& args);
  void pick(const std::vector<std::string>& args);
  void shot(const std::vector<std::string>& args);
  void dump(const std::vector<std::string>& args);
  void framesDrawn(const std::vector<std::string>& args);
  // Writes text to the file an argument names (relative to the script), or to the output hook without one.
  void writeText(const std::string& text, const std::string* fileArgument);

  void step(long count);
  // One touch through the app's input, in screen pixels; each takes effect in the next frame's input step.
  // Ids start at 1 (0 is the window's mouse).
  void press(int id, Vec2 at);
  void move(int id, Vec2 at);
  void release(int id, Vec2 at);
  // The node at a script path ("/A/B" or "A/B", both from the root; "/" is the root); throws when none.
  Node& node(const std::string& path) const;
  // A shown node, for the touch commands.
  Node& shownNode(const std::string& path) const;
  // A FILE argument taken from the script's folder when relative.
  std::string file(const std::string& argument) const;

  App& m_app;
  DriverHooks m_hooks;
  const Script* m_script = nullptr;
  // Touch ids in use by the script, so that each gesture gets fresh ones.
  int m_nextTouchId = 1;
};

}  // namespace letrova
