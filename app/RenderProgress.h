#pragma once

// What `letrova render` tells while it runs: on a terminal a bar redrawn in place (done, total, rate, time left),
// elsewhere (a log file, a cluster's job output) a plain line every few seconds; a summary at the end.

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>

namespace letrova {

struct RenderCounts {
  std::uint64_t rendered = 0;
  std::uint64_t skipped = 0;  // already whole in the output folder
  std::uint64_t failed = 0;   // refused lines and pictures that could not be made
  std::uint64_t done() const { return rendered + skipped + failed; }
};

class RenderProgress {
 public:
  using Clock = std::chrono::steady_clock;

  // total: the lines this run renders, when known (not for standard input).
  RenderProgress(std::ostream& out, bool terminal, std::optional<std::uint64_t> total);

  // Shows counts when it is time to (at most every kBarPeriod on a terminal, kLinePeriod otherwise).
  void update(const RenderCounts& counts);
  // Before a message of its own: clears the bar line so that the message does not run into it.
  void interrupt();
  // The summary line (and the bar's last state on a terminal).
  void finish(const RenderCounts& counts);

  static constexpr std::chrono::milliseconds kBarPeriod{200};
  static constexpr std::chrono::seconds kLinePeriod{5};

 private:
  void show(const RenderCounts& counts);
  double rate(const RenderCounts& counts) const;

  std::ostream& m_out;
  bool m_terminal;
  std::optional<std::uint64_t> m_total;
  Clock::time_point m_start;
  Clock::time_point m_lastShown;
  bool m_barShown = false;
};

}  // namespace letrova
