#pragma once

// `letrova render TEMPLATE --names FILE --out DIR [...]`: one picture a line of the names file, each made by an
// editor of its own on the template (TemplateRender.h), written into DIR under a safe name (OutputNames.h). See
// docs/batch-render.md for the flags, the shards and the resume.
//
//   - A picture is written beside its place and renamed into it when whole; one that is already there and whole
//     (a PNG up to its end chunk, a PDF up to its end marker) is left as it is, so a stopped run resumes.
//   - --shard K/N renders the lines whose number, counted from 0, leaves K - 1 divided by N (line 1 goes to shard
//     1); K from JOB_COMPLETION_INDEX + 1 or SLURM_ARRAY_TASK_ID - SLURM_ARRAY_TASK_MIN + 1 when written "--shard N".
//   - A refused line is reported on err with its number and skipped; the exit status is 0 only when every line of
//     the run gave its picture (1 otherwise, 2 for a usage mistake).

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/TemplateRender.h"

namespace letrova {

struct RenderOptions {
  std::filesystem::path templatePath;
  std::string namesFile;  // "-" for standard input
  std::filesystem::path outFolder;
  int jobs = 0;  // 0: the CPUs the process may use
  std::uint64_t shardIndex = 1;
  std::uint64_t shardCount = 1;
  RenderFormat format = RenderFormat::Png;
  int scale = 1;
  PaperSize paper = PaperSize::Canvas;
  std::filesystem::path screensFolder;

  // Reads the arguments after "render". environment gives the scheduler's job index (JOB_COMPLETION_INDEX, ...).
  // Returns a message for a usage mistake, or an empty text.
  std::string parse(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment);
  static std::string usage();
};

// Whether the file at path is a whole output of the format (a stopped write never leaves a partial one under its
// own name, but a copy or a full disk might).
bool isWholeOutput(const std::filesystem::path& path, RenderFormat format);

// Runs the command; returns the exit status. Messages and progress go to err.
int runRenderCommand(const std::vector<std::string>& arguments, const std::filesystem::path& defaultScreensFolder,
                     std::istream& in, std::ostream& err, bool errIsTerminal);

}  // namespace letrova
