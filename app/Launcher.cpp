#include "app/Launcher.h"

#include <functional>
#include <map>
#include <memory>

#include "app/CommandLine.h"
#include "app/ComponentCatalog.h"
#include "app/FocusedInputField.h"
#include "app/RendererScreenImage.h"
#include "document/DocCommand.h"
#include "platform/driver/AnswerQueue.h"
#include "platform/driver/DriverError.h"
#include "platform/driver/Script.h"
#include "platform/driver/ScriptRunner.h"
#include "platform/render/Renderer.h"
#include "platform/scene/App.h"
#include "platform/screen/ScreenLoader.h"
#include "platform/window/Window.h"
#include "platform/window/WindowError.h"

namespace letrova {

namespace {

using Subcommand = std::function<int(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)>;

// "letrova NAME ARGS...": each subcommand is one row.
const std::map<std::string, Subcommand, std::less<>>& subcommands() {
  static const std::map<std::string, Subcommand, std::less<>> table = {
      {"doc",
       [](const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
         if (args.size() != 1) {
           err << "usage: letrova doc FILE\n";
           return 2;
         }
         return runDocCommand(args[0], out, err);
       }},
  };
  return table;
}

// The scene as the app starts it: every component type registered and the screen description loaded.
void startScene(App& app, const AppOptions& options) {
  ComponentCatalog::registerAll(app.registry());
  ScreenLoader loader(app.scene(), options.screensFolder);
  loader.loadFile("main.xml", app.root());
}

int runHeadless(const AppOptions& options, std::ostream& out, std::ostream& err) {
  AppConfig config;
  config.screenSize = options.screenSize;
  App app(config);
  // Until the device services exist, queued answers wait here unread.
  AnswerQueue answers;
  FocusedInputField textInput;
  Renderer renderer(app.scene(), static_cast<int>(options.screenSize.x), static_cast<int>(options.screenSize.y));
  renderer.attach(app);
  RendererScreenImage screen(renderer);
  try {
    startScene(app, options);
    if (!options.script) return 0;
    const Script script = Script::load(*options.script);
    DriverHooks hooks;
    hooks.screenImage = &screen;
    hooks.answers = &answers;
    hooks.textInput = &textInput;
    hooks.out = &out;
    ScriptRunner(app, hooks).run(script);
  } catch (const ScreenError& e) {
    err << "letrova: screen description: " << e.what() << "\n";
    return 1;
  } catch (const DriverError& e) {
    err << "letrova: script failed: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    err << "letrova: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

// The app in a window on the real clock until the user closes it (or --frames runs out). The window opens at the
// --screen size in points, else at half the reference size; the screen image follows the window's size.
int runWindow(const AppOptions& options, std::ostream& err) {
  try {
    WindowOptions windowOptions;
    if (options.screenSizeGiven) {
      windowOptions.width = static_cast<int>(options.screenSize.x);
      windowOptions.height = static_cast<int>(options.screenSize.y);
    }
    windowOptions.frameLimit = options.frames;
    if (options.windowShot) windowOptions.presentedShot = *options.windowShot;
    const std::unique_ptr<Window> window = Window::open(windowOptions);
    AppConfig config;
    config.screenSize = window->screenPixels();
    App app(config);
    Renderer renderer(app.scene(), static_cast<int>(config.screenSize.x), static_cast<int>(config.screenSize.y));
    startScene(app, options);
    window->run(app, renderer);
  } catch (const ScreenError& e) {
    err << "letrova: screen description: " << e.what() << "\n";
    return 1;
  } catch (const WindowError& e) {
    err << "letrova: window: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    err << "letrova: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int runLetrova(const std::vector<std::string>& arguments, const BuildInfo& build, std::ostream& out,
               std::ostream& err) {
  const CommandLine line = CommandLine::parse(arguments, build.screensFolder);
  if (!line.subcommand.empty()) {
    const auto it = subcommands().find(line.subcommand.front());
    if (it == subcommands().end()) {
      err << "letrova: unknown subcommand '" << line.subcommand.front() << "' (see --help)\n";
      return 2;
    }
    return it->second({line.subcommand.begin() + 1, line.subcommand.end()}, out, err);
  }
  if (!line.error.empty()) {
    err << "letrova: " << line.error << "\n";
    return 2;
  }
  const AppOptions& options = line.options;
  if (options.help) {
    out << CommandLine::usage();
    return 0;
  }
  if (options.version) {
    out << "letrova " << build.version << "\n";
    return 0;
  }
  if (options.headless) return runHeadless(options, out, err);
  return runWindow(options, err);
}

}  // namespace letrova
