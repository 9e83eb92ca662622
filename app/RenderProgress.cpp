/*
 * Shows how far a render run is, as a bar redrawn in place on a terminal or as plain lines
 * elsewhere. update() is called after each counted line but writes only once a period has passed.
 * show() works out share, speed and time left from the counts it is handed. interrupt() wipes the
 * bar before other text is written, and finish() adds the closing summary. Nothing here locks, so
 * callers must take turns.
 */
#include "app/RenderProgress.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace letrova {

namespace {

// Rounds to whole seconds before splitting: 3725.4 becomes "1:02:05" and 64.6 becomes "1:05".
std::string duration(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return "?";
  const auto whole = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  }
  return text;
}

std::string oneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

RenderProgress::RenderProgress(std::ostream& out, bool terminal, std::optional<std::uint64_t> total)
    : m_out(out), m_terminal(terminal), m_total(total), m_start(Clock::now()), m_lastShown(m_start) {}

// Uses rendered pictures only, so those already there do not make a resumed run look faster than
// it draws.
double RenderProgress::rate(const RenderCounts& counts) const {
  const double seconds = std::chrono::duration<double>(Clock::now() - m_start).count();
  return seconds > 0 ? static_cast<double>(counts.rendered) / seconds : 0.0;
}

void RenderProgress::update(const RenderCounts& counts) {
  const Clock::time_point now = Clock::now();
  const auto period = m_terminal ? std::chrono::duration_cast<Clock::duration>(kBarPeriod)
                                 : std::chrono::duration_cast<Clock::duration>(kLinePeriod);
  // m_lastShown begins at the start time, so the first output also waits a full period.
  if (now - m_lastShown < period) return;
  m_lastShown = now;
  show(counts);
}

void RenderProgress::show(const RenderCounts& counts) {
  const double perSecond = rate(counts);
  std::string text;
  if (m_total) {
    const std::uint64_t total = *m_total;
    // An empty share counts as complete, which avoids dividing by zero.
    const double part = total > 0 ? static_cast<double>(counts.done()) / static_cast<double>(total) : 1.0;
    if (m_terminal) {
      constexpr int kWidth = 30;
      // The fraction is dropped: 15 of 60 fills 7 of the 30 places.
      const int filled = static_cast<int>(part * kWidth);
      text = "[" + std::string(static_cast<std::size_t>(filled), '#') +
             std::string(static_cast<std::size_t>(kWidth - filled), '-') + "] ";
    }
    text += std::to_string(counts.done()) + "/" + std::to_string(total);
    // Held at 0, as the unsigned difference would wrap if more were done than counted.
    const std::uint64_t left = total > counts.done() ? total - counts.done() : 0;
    text += ", " + oneDecimal(perSecond) + " pictures/s, " +
            (perSecond > 0 ? duration(static_cast<double>(left) / perSecond) : std::string("?")) + " left";
  } else {
    text = std::to_string(counts.done()) + " lines, " + oneDecimal(perSecond) + " pictures/s";
  }
  if (counts.failed > 0) text += ", " + std::to_string(counts.failed) + " failed";
  if (m_terminal) {
    // Goes back to the line's start and erases it, so a shorter text leaves no rest of a longer
    // one.
    m_out << "\r\033[K" << text << std::flush;
    m_barShown = true;
  } else {
    m_out << "render: " << text << "\n" << std::flush;
  }
}

void RenderProgress::interrupt() {
  if (m_terminal && m_barShown) {
    m_out << "\r\033[K";
    m_barShown = false;
  }
}

void RenderProgress::finish(const RenderCounts& counts) {
  if (m_terminal) {
    // Skips the period check, so the last bar shows the final counts.
    show(counts);
    m_out << "\n";
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - m_start).count();
  m_out << "render: " << counts.rendered << " rendered, " << counts.skipped << " already there, " << counts.failed
        << " failed, in " << duration(seconds) << " (" << oneDecimal(rate(counts)) << " pictures/s)\n"
        << std::flush;
}

}  // namespace letrova
