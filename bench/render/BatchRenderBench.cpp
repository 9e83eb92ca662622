// `letrova render` on the demo content, against ImageMagick drawing one text on a blank canvas per name, in the
// same run (the executable run as a child, as a user runs it; its start-up and template opening included):
//
//   BM_Render/jobs:J    500 names on the template names_sophia (a 1080 x 1080 canvas: background picture, sticker,
//                       a gradient text with a drop shadow), J editors side by side; J = 1, 8 and every CPU this
//                       process may use. Counters: pictures_per_s; x_convert, that rate over the reference's;
//                       scaling_1_to_8 on the 8-job case: its rate over 8 times the 1-job rate (1 is linear);
//                       cpu_ms_per_picture and cpu_scaling_1_to_8 (the 1-job CPU time per picture over the 8-job
//                       one: what the editors cost each other, whatever else the machine runs); machine_load, the
//                       load average when the case ended (a busy machine lowers the wall-time scaling).
//   BM_ConvertReference `convert -size 1080x1080 xc:white -font DejaVu-Sans -pointsize 120 -annotate +100+500 NAME
//                       out.png` once per name, 20 names; skipped with a message when convert is not installed.
//   BM_PeakMemory/L/R   the run's peak resident memory (peak_rss_mib) for a list of L lines of which R are rendered
//                       (--shard 1/(L/R)): 500/500 and 2000/2000 show the editor's memory over pictures, 50000/500
//                       the memory of a long list read as a stream; rss_vs_500 is the peak over the 500/500 run's.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchHome.h"
#include "platform/formats/FileIo.h"
#include "platform/gfx/UsableCpus.h"
#include "shell/Const.h"
#include "tools/demo-content/DemoContentGenerator.h"

extern char** environ;

namespace letrova {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  double seconds = 0;
  double cpuSeconds = 0;  // user and system time of the run, every thread
  double peakRssMiB = 0;
};

// Runs a program with the given arguments (no shell), its output to /dev/null; times it and reads its peak memory.
RunResult runProgram(const std::vector<std::string>& argv) {
  std::vector<std::string> copy = argv;
  std::vector<char*> raw;
  for (std::string& a : copy) raw.push_back(a.data());
  raw.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  RunResult result;
  if (posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return result;
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux gives KiB
  result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return result;
}

bool haveConvert() { return runProgram({"convert", "-version"}).status == 0; }

// The demo content and a names file of each length, made once.
class Workspace {
 public:
  Workspace() {
    m_root = fs::temp_directory_path() / ("letrova-render-bench-" + std::to_string(::getpid()));
    fs::create_directories(m_root);
    DemoContentOptions options;
    options.out = m_root / "content";
    options.passPhrase = Const::suhyxo_zqrj_QaiuzkyNueb();
    DemoContentGenerator::generate(options);
  }
  ~Workspace() {
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }
  fs::path package() const { return m_root / "content/uploads/android/home_contents/names_sophia.zip"; }
  fs::path names(int lines) {
    const fs::path file = m_root / ("names-" + std::to_string(lines) + ".txt");
    if (!fs::exists(file)) {
      static const char* const kFirst[] = {"Sophia", "Liam",  "Olivia", "Noah",   "Emma",   "Mateo", "Ava",   "Lucas",
                                           "Mia",    "Elias", "Zoë",    "Amélie", "Jürgen", "Chloé", "Oskar", "Ines"};
      std::string text;
      for (int i = 0; i < lines; ++i) text += std::string(kFirst[i % 16]) + " " + std::to_string(i) + "\n";
      writeWholeFile(file, asBytes(text));
    }
    return file;
  }
  // A fresh, empty output folder.
  fs::path out() {
    const fs::path folder = m_root / ("out-" + std::to_string(m_outs++));
    return folder;
  }
  void clear(const fs::path& folder) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

 private:
  fs::path m_root;
  int m_outs = 0;
};

Workspace& workspace() {
  static Workspace w;
  return w;
}

double& convertRate() {
  static double rate = 0;
  return rate;
}

std::map<int, double>& renderRates() {
  static std::map<int, double> rates;
  return rates;
}

std::map<int, double>& cpuPerPicture() {
  static std::map<int, double> seconds;
  return seconds;
}

void BM_ConvertReference(benchmark::State& state) {
  if (!haveConvert()) {
    state.SkipWithError("ImageMagick's convert is not installed: no reference to compare with");
    return;
  }
  constexpr int kNames = 20;
  const fs::path out = workspace().out();
  fs::create_directories(out);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kNames; ++i) {
      runProgram({"convert", "-size", "1080x1080", "xc:white", "-font", "DejaVu-Sans", "-pointsize", "120", "-annotate",
                  "+100+500", "Sophia " + std::to_string(i), (out / (std::to_string(i) + ".png")).string()});
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  convertRate() = kNames / seconds;
  state.counters["pictures_per_s"] = convertRate();
  workspace().clear(out);
}
BENCHMARK(BM_ConvertReference)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_Render(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  constexpr int kNames = 500;
  const fs::path names = workspace().names(kNames);
  RunResult result;
  for (auto _ : state) {
    const fs::path out = workspace().out();
    result = runProgram({LETROVA_EXECUTABLE, "render", workspace().package().string(), "--names", names.string(),
                         "--out", out.string(), "--jobs", std::to_string(jobs)});
    workspace().clear(out);
  }
  if (result.status != 0) {
    state.SkipWithError(("letrova render failed with status " + std::to_string(result.status)).c_str());
    return;
  }
  const double rate = kNames / result.seconds;
  renderRates()[jobs] = rate;
  cpuPerPicture()[jobs] = result.cpuSeconds / kNames;
  state.counters["pictures_per_s"] = rate;
  state.counters["cpu_ms_per_picture"] = 1000.0 * result.cpuSeconds / kNames;
  double load = 0;
  if (::getloadavg(&load, 1) == 1) state.counters["machine_load"] = load;
  state.counters["peak_rss_mib"] = result.peakRssMiB;
  if (convertRate() > 0) state.counters["x_convert"] = rate / convertRate();
  if (jobs == 8 && renderRates().count(1)) {
    state.counters["scaling_1_to_8"] = rate / (8 * renderRates()[1]);
    // What the editors cost each other: 1 when eight of them spend per picture what one alone spends (the wall-time
    // scaling above also counts the cores the machine's other work takes).
    state.counters["cpu_scaling_1_to_8"] = cpuPerPicture()[1] / cpuPerPicture()[8];
  }
}
BENCHMARK(BM_Render)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(8)
    ->Arg(gfx::usableCpuCount())
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

double& peakOf500() {
  static double peak = 0;
  return peak;
}

void BM_PeakMemory(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const int rendered = static_cast<int>(state.range(1));
  const fs::path names = workspace().names(lines);
  RunResult result;
  for (auto _ : state) {
    const fs::path out = workspace().out();
    result = runProgram({LETROVA_EXECUTABLE, "render", workspace().package().string(), "--names", names.string(),
                         "--out", out.string(), "--jobs", "1", "--shard", "1/" + std::to_string(lines / rendered)});
    workspace().clear(out);
  }
  if (result.status != 0) {
    state.SkipWithError(("letrova render failed with status " + std::to_string(result.status)).c_str());
    return;
  }
  if (lines == 500 && rendered == 500) peakOf500() = result.peakRssMiB;
  state.counters["peak_rss_mib"] = result.peakRssMiB;
  if (peakOf500() > 0) state.counters["rss_vs_500"] = result.peakRssMiB / peakOf500();
}
BENCHMARK(BM_PeakMemory)
    ->ArgNames({"lines", "rendered"})
    ->Args({500, 500})
    ->Args({2000, 2000})
    ->Args({50000, 500})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace letrova

int main(int argc, char** argv) { return letrova::runBenchmarksInTemporaryHome(argc, argv); }
