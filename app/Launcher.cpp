/*
 * Turns the arguments into one run of the program and its exit status. runLetrova settles
 * subcommands, usage mistakes and the flags that only print before it configures the shared
 * constants and starts a headless or a window run. Both kinds of run build an AppAssembly, load
 * the screens into it and then hand over control, to the script runner or to the window's loop.
 * Exceptions end there as a message on err and status 1, while wrong usage gives 2. In a window
 * run, dropFile receives the files dropped on the window.
 */
#include "app/Launcher.h"

#include <unistd.h>

#include <functional>
#include <iostream>
#include <map>
#include <memory>

#include "app/AppAssembly.h"
#include "app/CommandLine.h"
#include "app/RenderCommand.h"
#include "app/AssemblyDriver.h"
#include "app/ComponentCatalog.h"
#include "app/HubTable.h"
#include "hub/HubPart.h"
#include "canvas/PhotoImport.h"
#include "catalog/FontFiles.h"
#include "document/DocCommand.h"
#include "platform/driver/DriverError.h"
#include "platform/driver/Script.h"
#include "platform/device/DesktopScreenSleepService.h"
#include "platform/driver/ScriptRunner.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/screen/ScreenError.h"
#include "platform/window/Window.h"
#include "platform/window/WindowError.h"
#include "shell/Const.h"

namespace letrova {

namespace {

using Subcommand = std::function<int(const std::vector<std::string>& arguments, const BuildInfo& build, std::ostream& out,
                                     std::ostream& err)>;

// "letrova NAME ARGS...": each subcommand is one row.
const std::map<std::string, Subcommand, std::less<>>& subcommands() {
  static const std::map<std::string, Subcommand, std::less<>> table = {
      {"doc",
       [](const std::vector<std::string>& args, const BuildInfo&, std::ostream& out, std::ostream& err) {
         // The arguments arrive without the subcommand's own name, so exactly one is left for
         // "letrova doc FILE".
         if (args.size() != 1) {
           err << "usage: letrova doc FILE\n";
           return 2;
         }
         return runDocCommand(args[0], out, err);
       }},
      {"render",
       [](const std::vector<std::string>& args, const BuildInfo& build, std::ostream&, std::ostream& err) {
         return runRenderCommand(args, build.screensFolder, std::cin, err, ::isatty(STDERR_FILENO) == 1);
       }},
  };
  return table;
}

int runHeadless(const AppOptions& options, std::ostream& out, std::ostream& err) {
  try {
    AppAssembly assembly(options.screenSize, AppAssembly::Devices::Scripted, options.screensFolder / "assets");
    assembly.loadScreens(options.screensFolder);
    // Without a script the run ends once the screens have loaded, so it still reports a faulty
    // screen description through status 1.
    if (!options.script) return 0;
    const Script script = Script::load(*options.script);
    // Declared after the assembly it refers to, so it is destroyed first. The runner made from it
    // lasts only for the next statement, within the driver's lifetime.
    AssemblyDriver driver(assembly, out);
    driver.runner().run(script);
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

}  // namespace

// Routes by file name: a font goes to the font files whatever screen is showing, and anything else
// is treated as a photo, which needs the editing screen to be open. When the controller part that
// would take the file is not found, the drop is ignored.
void dropFile(App& app, const std::string& path) {
  if (FontFiles::isFontFileName(path)) {
    if (FontFiles* fonts = hubPart<FontFiles>(app.scene())) fonts->addFontFile(path);
    return;
  }
  PhotoImport* photos = hubPart<PhotoImport>(app.scene());
  if (!photos) return;
  layerCreator& editor = photos->hub();
  // The null test must come first, since the screen field may be unset. A closed editor gets a
  // toast instead of a photo added out of sight.
  if (!editor.EditingScreen || !editor.EditingScreen->activeInHierarchy()) {
    editor.showToast("Open the editor to add a photo.");
    return;
  }
  // An unreadable or unsuitable file is logged here, so that its exception does not travel up
  // through the window's loop and end the run in runWindow's handlers.
  try {
    photos->importDroppedFile(path);
  } catch (const std::exception& error) {
    app.log().warn(std::string("dropped file: ") + error.what());
  }
}

namespace {

// The app in a window on the real clock until the user closes it (or --frames runs out), with the desktop's device
// services. The window opens at the --screen size in points, else at half the reference size; the screen image
// follows the window's size.
int runWindow(const AppOptions& options, std::ostream& err) {
  try {
    WindowOptions windowOptions;
    if (options.screenSizeGiven) {
      windowOptions.width = static_cast<int>(options.screenSize.x);
      windowOptions.height = static_cast<int>(options.screenSize.y);
    }
    windowOptions.frameLimit = options.frames;
    if (options.windowShot) windowOptions.presentedShot = *options.windowShot;
    // The window comes first because the assembly is sized from its actual pixels, which can
    // differ from the size asked for in points. This order also destroys the assembly before the
    // window.
    const std::unique_ptr<Window> window = Window::open(windowOptions);
    AppAssembly assembly(window->screenPixels(), AppAssembly::Devices::Desktop, options.screensFolder / "assets");
    assembly.loadScreens(options.screensFolder);
    WindowServices services;
    // These are borrowed pointers into the assembly, which outlives the run call below. The cast
    // yields null when the sleep service is of another type.
    services.lowMemory = assembly.devices().lowMemory.get();
    services.dialogs = assembly.desktopDialogs();
    services.screenSleep = dynamic_cast<DesktopScreenSleepService*>(assembly.devices().screenSleep.get());
    services.fileDropped = [&assembly](const std::string& path) { dropFile(assembly.app(), path); };
    window->run(assembly.app(), assembly.renderer(), services);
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

// The order of the checks sets the precedence: a subcommand wins over everything, a usage mistake
// is reported even when --help is given, and --help comes before --version and --list-operations.
int runLetrova(const std::vector<std::string>& arguments, const BuildInfo& build, std::ostream& out,
               std::ostream& err) {
  const CommandLine line = CommandLine::parse(arguments, build.screensFolder);
  if (!line.subcommand.empty()) {
    const auto it = subcommands().find(line.subcommand.front());
    if (it == subcommands().end()) {
      err << "letrova: unknown subcommand '" << line.subcommand.front() << "' (see --help)\n";
      return 2;
    }
    // Passes on the words after the name: "render T --out D" reaches its row as "T", "--out", "D".
    return it->second({line.subcommand.begin() + 1, line.subcommand.end()}, build, out, err);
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
  if (options.listOperations) {
    // Registering the types is enough to list the members, so no scene, device services or screen
    // files are needed.
    ComponentRegistry registry;
    ComponentCatalog::registerAll(registry);
    out << hubMemberTable(hubMembers(registry));
    return 0;
  }
  // The configuration is fixed before anything of the scene reads an address.
  Const::configure(options.constOverrides);
  if (options.headless) return runHeadless(options, out, err);
  return runWindow(options, err);
}

}  // namespace letrova
