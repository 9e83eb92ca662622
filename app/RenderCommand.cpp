/*
 * Runs the batch render: one thread reads names and a set of worker threads draws them. The
 * options are parsed first, then the template is opened and each worker builds its own editor. The
 * reader picks its shard's lines, gives them file names, passes over pictures already whole and
 * pushes the rest into a bounded queue in RenderRun. Workers pop from that queue, write the files
 * and add to the shared counts, all under one mutex. The queue must be closed before the workers
 * are joined, and the exit status is worked out only after that.
 */
#include "app/RenderCommand.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include "app/NamesReader.h"
#include "app/OutputNames.h"
#include "app/RenderProgress.h"
#include "platform/formats/StagedFile.h"
#include "platform/formats/ZipExtractor.h"
#include "platform/gfx/UsableCpus.h"
#include "shell/Const.h"

namespace letrova {

namespace fs = std::filesystem;

namespace {

// Takes digits only, so signs, spaces and fractions are refused. Eighteen digits always fit in 64
// bits, so stoull cannot throw for range. "0" is refused too, which is why callers that allow a
// zero test for it first.
bool parsePositive(const std::string& text, std::uint64_t& value) {
  if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), ::isdigit)) return false;
  value = std::stoull(text);
  return value > 0;
}

std::string extensionOf(RenderFormat format) { return format == RenderFormat::Pdf ? ".pdf" : ".png"; }

// The shard number a cluster scheduler gives this process, counted from 1; nothing when none is set.
std::optional<std::uint64_t> shardFromEnvironment(const std::map<std::string, std::string>& environment,
                                                  std::string& error) {
  const auto value = [&](const char* name) -> std::optional<std::string> {
    const auto it = environment.find(name);
    if (it == environment.end() || it->second.empty()) return std::nullopt;
    return it->second;
  };
  // A bad value is told through error, so the caller looks at error before it uses the result.
  std::uint64_t index = 0;
  if (const auto job = value("JOB_COMPLETION_INDEX")) {
    // This index counts from 0 and shards from 1: index 0 is shard 1, index 4 is shard 5. When
    // this variable is set the array task below is not looked at.
    if (*job == "0") return 1;
    if (!parsePositive(*job, index)) error = "JOB_COMPLETION_INDEX=" + *job + " is not a job index";
    return index + 1;
  }
  if (const auto task = value("SLURM_ARRAY_TASK_ID")) {
    // Array ids may start anywhere, so the lowest id is taken off: with ids 10 to 13, task 12
    // gives 12 - 10 + 1 = shard 3. Without a minimum, ids are taken to start at 0.
    std::uint64_t minimum = 0;
    if (const auto low = value("SLURM_ARRAY_TASK_MIN"); low && *low != "0" && !parsePositive(*low, minimum)) {
      error = "SLURM_ARRAY_TASK_MIN=" + *low + " is not a task number";
      return std::nullopt;
    }
    if (*task != "0" && !parsePositive(*task, index)) {
      error = "SLURM_ARRAY_TASK_ID=" + *task + " is not a task number";
      return std::nullopt;
    }
    // Both numbers are unsigned, so a smaller id would wrap round to a huge shard number.
    if (index < minimum) {
      error = "SLURM_ARRAY_TASK_ID is below SLURM_ARRAY_TASK_MIN";
      return std::nullopt;
    }
    return index - minimum + 1;
  }
  return std::nullopt;
}

}  // namespace

std::string RenderOptions::usage() {
  return "usage: letrova render TEMPLATE --names FILE --out DIR [--jobs N] [--shard K/N] [--format png|pdf]\n"
         "                      [--scale S] [--page A4|Letter] [--screens DIR]\n"
         "  TEMPLATE   a template package (.zip), a template folder or a draft folder\n"
         "  --names    one picture a line, tab-separated fields for the text layers; - reads standard input\n"
         "  --out      the folder the pictures go to, DIR/<name>.png (made when missing)\n"
         "  --jobs     editors rendering side by side (default: the CPUs this process may use)\n"
         "  --shard    K/N: only the lines whose number counted from 0 leaves K-1 divided by N; N alone takes K\n"
         "             from JOB_COMPLETION_INDEX or SLURM_ARRAY_TASK_ID\n"
         "  --format   png (default) or pdf (vector, the canvas at 300 dpi)\n"
         "  --scale    1 to 4: pictures at that many times the canvas (default 1)\n"
         "  --page     pdf only: the canvas centred on A4 or Letter paper\n";
}

// Fills the fields while it walks the arguments, so after a mistake they may be half set and are
// not to be used. Rules that join several flags wait until the loop is done, because flags come in
// any order. A flag given twice keeps its last value.
std::string RenderOptions::parse(const std::vector<std::string>& arguments,
                                 const std::map<std::string, std::string>& environment) {
  bool haveTemplate = false;
  std::optional<std::string> shard;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string flag = arguments[i];
    std::optional<std::string> inlineValue;
    // Splits at the first "=" only, so "--out=a=b" gives the folder "a=b".
    if (flag.starts_with("--") && flag.find('=') != std::string::npos) {
      inlineValue = flag.substr(flag.find('=') + 1);
      flag = flag.substr(0, flag.find('='));
    }
    if (!flag.starts_with("--")) {
      if (haveTemplate) return "more than one template: '" + arguments[i] + "'";
      templatePath = flag;
      haveTemplate = true;
      continue;
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < arguments.size()) {
      // The next argument is the value whatever it looks like, also one that begins with "--"; the
      // extra step keeps the loop from reading it again.
      value = arguments[++i];
    } else {
      return flag + " needs a value";
    }
    std::uint64_t number = 0;
    if (flag == "--names") {
      namesFile = value;
    } else if (flag == "--out") {
      outFolder = value;
    } else if (flag == "--jobs") {
      if (!parsePositive(value, number) || number > 1024) return "--jobs " + value + ": a whole number from 1";
      jobs = static_cast<int>(number);
    } else if (flag == "--shard") {
      // Kept as text until the loop ends, since the scheduler's variables matter only when K is
      // not written.
      shard = value;
    } else if (flag == "--format") {
      if (value == "png") {
        format = RenderFormat::Png;
      } else if (value == "pdf") {
        format = RenderFormat::Pdf;
      } else {
        return "--format " + value + ": png or pdf";
      }
    } else if (flag == "--scale") {
      if (!parsePositive(value, number) || number > static_cast<std::uint64_t>(Const::kMaxExportScale))
        return "--scale " + value + ": a whole number from 1 to " + std::to_string(Const::kMaxExportScale);
      scale = static_cast<int>(number);
    } else if (flag == "--page") {
      if (!paperSizeFromName(value, paper)) return "--page " + value + ": A4 or Letter";
    } else if (flag == "--screens") {
      screensFolder = value;
    } else {
      return "unknown flag " + flag;
    }
  }
  if (!haveTemplate) return "no template";
  if (namesFile.empty()) return "no --names FILE";
  if (outFolder.empty()) return "no --out DIR";
  if (paper != PaperSize::Canvas && format != RenderFormat::Pdf) return "--page is for --format pdf";
  if (shard) {
    const std::size_t slash = shard->find('/');
    const std::string count = slash == std::string::npos ? *shard : shard->substr(slash + 1);
    if (!parsePositive(count, shardCount)) return "--shard " + *shard + ": K/N with N a whole number from 1";
    // "2/5" gives K here. Both "5" and "/5" leave K to the scheduler.
    if (slash != std::string::npos && slash > 0) {
      if (!parsePositive(shard->substr(0, slash), shardIndex)) return "--shard " + *shard + ": K is from 1 to N";
    } else {
      std::string error;
      const std::optional<std::uint64_t> index = shardFromEnvironment(environment, error);
      if (!error.empty()) return "--shard " + *shard + ": " + error;
      if (!index)
        return "--shard " + *shard + ": no K, and neither JOB_COMPLETION_INDEX nor SLURM_ARRAY_TASK_ID is set";
      shardIndex = *index;
    }
    // Line numbers are matched by remainder, so a K above N would match no line and the run would
    // end well without a picture.
    if (shardIndex > shardCount)
      return "--shard: shard " + std::to_string(shardIndex) + " of " + std::to_string(shardCount) + " does not exist";
  }
  return {};
}

// Looks only at the last bytes, so a resumed run can check many pictures cheaply. A file that
// cannot be opened counts as not whole and is made again. What comes before the end marker is not
// checked.
bool isWholeOutput(const fs::path& path, RenderFormat format) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  const std::string trailer =
      format == RenderFormat::Pdf ? std::string("%%EOF") : std::string("IEND\xAE\x42\x60\x82", 8);
  // Sixteen bytes hold the 8-byte PNG ending, and for a PDF the 5-byte marker with up to eleven
  // line-end bytes after it, which are stripped below.
  const std::streamoff tail = std::min<std::streamoff>(size, 16);
  if (size < static_cast<std::streamoff>(trailer.size())) return false;
  std::string last(static_cast<std::size_t>(tail), '\0');
  in.seekg(size - tail);
  in.read(last.data(), tail);
  if (format == RenderFormat::Pdf) {
    while (!last.empty() && (last.back() == '\n' || last.back() == '\r')) last.pop_back();
  }
  return last.ends_with(trailer);
}

namespace {

// A picture to make: the line, its fields and where it goes.
struct Work {
  std::uint64_t line = 0;
  std::vector<std::string> fields;
  fs::path target;
  // The joined fields, kept apart from target, whose stem may be cleaned, cut or numbered.
  std::string name;
};

// The run's shared state: the queue from the reader to the editors, the counts, the messages.
class RenderRun {
 public:
  // Keeps references to err and progress, so both must outlive the run.
  RenderRun(std::ostream& err, RenderProgress& progress, std::size_t capacity)
      : m_err(err), m_progress(progress), m_capacity(capacity) {}

  // Takes the lock so that messages of several threads do not mix, and clears the progress bar
  // first so that the message starts on an empty line.
  void report(const std::string& message) {
    const std::lock_guard lock(m_lock);
    m_progress.interrupt();
    m_err << "letrova: render: " << message << "\n" << std::flush;
  }
  // which picks the counter to raise, such as &RenderCounts::failed. The progress is updated under
  // the same lock, so it needs none of its own.
  void count(std::uint64_t RenderCounts::*which) {
    const std::lock_guard lock(m_lock);
    ++(m_counts.*which);
    m_progress.update(m_counts);
  }

  // Waits for room in the queue, then queues the work; false when the run was stopped (an editor failed).
  bool push(Work work) {
    std::unique_lock lock(m_lock);
    // The stop is part of the condition because, with no editor left to pop, a full queue would
    // keep the reader asleep for good.
    m_spaceLeft.wait(lock, [&] { return m_queue.size() < m_capacity || !m_stopped.empty(); });
    if (!m_stopped.empty()) return false;
    m_queue.push_back(std::move(work));
    m_workReady.notify_one();
    return true;
  }
  // An editor could not be made: the run stops, with why.
  void stop(const std::string& why) {
    const std::lock_guard lock(m_lock);
    // Several editors may fail for the same cause; the first reason is the one kept.
    if (m_stopped.empty()) m_stopped = why;
    m_spaceLeft.notify_all();
  }
  std::string stopped() {
    const std::lock_guard lock(m_lock);
    return m_stopped;
  }
  // The next work, or nothing once the reader is done and the queue is empty.
  std::optional<Work> pop() {
    std::unique_lock lock(m_lock);
    m_workReady.wait(lock, [&] { return !m_queue.empty() || m_closed; });
    // Tested after the wait, so a closed queue is still emptied before the workers are told to
    // end.
    if (m_queue.empty()) return std::nullopt;
    Work work = std::move(m_queue.front());
    m_queue.pop_front();
    m_spaceLeft.notify_one();
    return work;
  }
  void close() {
    // The flag changes under the lock; otherwise a worker between its test and its sleep could
    // miss the wake-up and never end.
    const std::lock_guard lock(m_lock);
    m_closed = true;
    m_workReady.notify_all();
  }
  RenderCounts counts() {
    const std::lock_guard lock(m_lock);
    return m_counts;
  }

 private:
  std::ostream& m_err;
  RenderProgress& m_progress;
  std::size_t m_capacity;
  std::mutex m_lock;
  std::condition_variable m_spaceLeft;
  std::condition_variable m_workReady;
  std::deque<Work> m_queue;
  bool m_closed = false;
  std::string m_stopped;
  RenderCounts m_counts;
};

// The life of one worker after its editor is made. An exception costs only the line it came from:
// it is reported and counted, and the loop goes on with the next work.
void renderAll(TemplateRender& editor, RenderRun& run) {
  while (std::optional<Work> work = run.pop()) {
    try {
      const std::vector<std::uint8_t> picture = editor.render(work->fields, work->name);
      StagedFile file(work->target);
      file.write(picture);
      // The picture gets its final name here, so it is counted as rendered only afterwards.
      file.commit();
      run.count(&RenderCounts::rendered);
    } catch (const std::exception& error) {
      run.report("line " + std::to_string(work->line) + ": " + work->target.filename().string() +
                 " not made: " + error.what());
      run.count(&RenderCounts::failed);
    }
  }
}

// The template folder a TEMPLATE names: itself, or a package unpacked into a hidden folder of the output folder
// that is removed again at the end.
class TemplateSource {
 public:
  TemplateSource(const fs::path& path, const fs::path& outFolder) {
    if (fs::is_directory(path)) {
      m_folder = path;
    } else if (fs::is_regular_file(path)) {
      // mkdtemp writes the real name over the X's and makes a folder no one else has, so shards
      // that share an output folder do not unpack over each other. The output folder must already
      // exist.
      std::string pattern = (outFolder / ".letrova-template-XXXXXX").string();
      if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a folder in " + outFolder.string());
      m_unpacked = pattern;
      m_folder = m_unpacked / "template";
      ZipExtractor::extract(path, m_folder);
    } else {
      throw std::runtime_error("template " + path.string() + ": no such file or folder");
    }
    if (!fs::is_regular_file(m_folder / "item_data.xml"))
      throw std::runtime_error("template " + path.string() + ": it holds no item_data.xml");
  }
  ~TemplateSource() {
    // Removal errors are dropped, since a destructor may run while another exception is on its
    // way. An empty m_unpacked means the template is the user's own folder, which stays.
    std::error_code ignored;
    if (!m_unpacked.empty()) fs::remove_all(m_unpacked, ignored);
  }
  TemplateSource(const TemplateSource&) = delete;
  TemplateSource& operator=(const TemplateSource&) = delete;

  const fs::path& folder() const { return m_folder; }

 private:
  fs::path m_folder;
  fs::path m_unpacked;
};

// Unset variables are left out of the map. Reading them here lets parse() work on a plain map
// instead of the process environment.
std::map<std::string, std::string> schedulerEnvironment() {
  std::map<std::string, std::string> environment;
  for (const char* name : {"JOB_COMPLETION_INDEX", "SLURM_ARRAY_TASK_ID", "SLURM_ARRAY_TASK_MIN"}) {
    if (const char* value = ::getenv(name)) environment[name] = value;
  }
  return environment;
}

}  // namespace

int runRenderCommand(const std::vector<std::string>& arguments, const fs::path& defaultScreensFolder, std::istream& in,
                     std::ostream& err, bool errIsTerminal) {
  RenderOptions options;
  options.screensFolder = defaultScreensFolder;
  // Parsed before anything is made on disk, so a usage mistake leaves no folder behind.
  if (const std::string mistake = options.parse(arguments, schedulerEnvironment()); !mistake.empty()) {
    err << "letrova: render: " << mistake << "\n" << RenderOptions::usage();
    return 2;
  }
  try {
    // Rendering asks no server for anything: the addresses point nowhere, so the start-up goes offline at once.
    ConstOverrides offline;
    offline.serverUrl = offline.fontServerUrl = offline.adsServerUrl = "http://127.0.0.1:1/";
    offline.probeUrl = "http://127.0.0.1:1/";
    offline.exportScale = options.scale;
    // The scale travels only through these settings, so they must be in place before the first
    // editor is built.
    Const::configure(offline);

    fs::create_directories(options.outFolder);
    std::ifstream file;
    std::optional<std::uint64_t> total;
    if (options.namesFile != "-") {
      file.open(options.namesFile, std::ios::binary);
      if (!file) throw std::runtime_error("names file " + options.namesFile + ": cannot be read");
      // The total needs a first pass over the names, which a pipe could not give twice. Without it
      // the progress shows no share and no time left.
      if (fs::is_regular_file(options.namesFile)) {
        const std::uint64_t lines = NamesReader::countLines(file);
        const std::uint64_t k = options.shardIndex - 1;
        // Counts this shard's lines, rounding up. For 10 lines in 3 shards: shard 1 has (10 - 0 +
        // 2) / 3 = 4, shard 2 (10 - 1 + 2) / 3 = 3, shard 3 (10 - 2 + 2) / 3 = 3. The test against
        // k keeps the unsigned difference from wrapping in a short file.
        total = lines > k ? (lines - k + options.shardCount - 1) / options.shardCount : 0;
        // Counting ran into the end of the file and left the stream failed; seekg does nothing
        // until that is cleared.
        file.clear();
        file.seekg(0);
      }
    }
    std::istream& names = options.namesFile == "-" ? in : file;
    const std::string namesLabel = options.namesFile == "-" ? std::string("standard input") : options.namesFile;

    // Declared before the workers' guard, so an unpacked template is removed only after the
    // threads that use it are joined.
    const TemplateSource source(options.templatePath, options.outFolder);
    TemplateRenderOptions editorOptions;
    editorOptions.screensFolder = options.screensFolder;
    editorOptions.templateFolder = source.folder();
    editorOptions.draft = isDraftFolder(source.folder());
    editorOptions.format = options.format;
    editorOptions.paper = options.paper;

    const int jobs = options.jobs > 0 ? options.jobs : gfx::usableCpuCount();

    RenderProgress progress(err, errIsTerminal, total);
    // Four waiting works per editor keep the workers busy while memory stays bounded: with 8 jobs
    // the reader sleeps once 32 are queued.
    RenderRun run(err, progress, static_cast<std::size_t>(jobs) * 4);
    // One editor per worker thread, made on that thread: an editor, its scene and what its drawing keeps (text
    // coverages, fonts, picture sizes) are used by that thread only.
    std::vector<std::thread> workers;
    // However the reading ends (also by an exception), the editors finish what is queued and are joined.
    struct JoinAll {
      RenderRun& run;
      std::vector<std::thread>& threads;
      ~JoinAll() {
        // On the normal way out the queue is closed and the threads are joined already; closing
        // again changes nothing, and joinable() skips those threads.
        run.close();
        for (std::thread& thread : threads)
          if (thread.joinable()) thread.join();
      }
    } joinAll{run, workers};
    std::atomic<bool> warned{false};
    for (int i = 0; i < jobs; ++i) {
      workers.emplace_back([&run, &editorOptions, &warned] {
        std::unique_ptr<TemplateRender> editor;
        try {
          // Built inside the try because an exception that leaves a thread's function ends the
          // whole process.
          editor = std::make_unique<TemplateRender>(editorOptions);
        } catch (const std::exception& error) {
          run.stop(error.what());
          return;
        }
        // Every editor opens the same template: one of them says what it lacks.
        if (!warned.exchange(true)) {
          for (const std::string& warning : editor->openingWarnings()) run.report("template: " + warning);
        }
        renderAll(*editor, run);
      });
    }

    NamesReader reader(names);
    OutputNames outputNames;
    const std::string extension = extensionOf(options.format);
    NamesLine line;
    while (reader.next(line)) {
      const bool mine = (line.number - 1) % options.shardCount == options.shardIndex - 1;
      if (!line.good()) {
        // Each shard meets the refused line, but only its owner reports and counts it, so it fails
        // once over all shards.
        if (mine) {
          run.report(namesLabel + ":" + std::to_string(line.number) + ": " + line.problem + " (skipped)");
          run.count(&RenderCounts::failed);
        }
        continue;
      }
      // Every good line takes its name, also another shard's, so that every shard names a line alike.
      const std::string stem = outputNames.take(line.name());
      if (!mine) continue;
      const fs::path target = options.outFolder / (stem + extension);
      // Checked before queueing, so finished pictures cost no editor time.
      if (isWholeOutput(target, options.format)) {
        run.count(&RenderCounts::skipped);
        continue;
      }
      // Joined before the fields are moved into the work, since name() reads them.
      std::string name = line.name();
      // A false push means an editor could not be made, so reading on is pointless.
      if (!run.push({line.number, std::move(line.fields), target, std::move(name)})) break;
    }
    // bad() tells a read error from the plain end of the names, which would otherwise look alike
    // here.
    if (names.bad()) run.report(namesLabel + ": reading stopped: " + std::string(std::strerror(errno)));
    // Without this the workers would wait in pop() for ever and the joins would not return.
    run.close();
    for (std::thread& worker : workers) worker.join();
    // From here on this is the only thread left in the run, so err and progress are used without
    // the lock.
    if (const std::string why = run.stopped(); !why.empty()) {
      progress.interrupt();
      err << "letrova: render: " << why << "\n";
      return 1;
    }
    const RenderCounts counts = run.counts();
    progress.finish(counts);
    // A read error also gives 1, since lines after it may be missing although no counted line
    // failed.
    return counts.failed == 0 && !names.bad() ? 0 : 1;
  } catch (const std::exception& error) {
    err << "letrova: render: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace letrova
