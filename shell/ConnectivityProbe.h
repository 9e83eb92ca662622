#pragma once
// The connectivity probe: one HTTP GET whose outcome says whether the app is online. It runs once per start; the
// editor controller turns its answer into the start-up decision.

#include <functional>
#include <string>

#include "platform/scene/Task.h"

namespace letrova {

class DownloadService;
class Log;

class ConnectivityProbe {
 public:
  using Answer = std::function<void(bool connected)>;

  // The longest the probe waits for its answer, in seconds of app time: a server that trickles its body below the
  // body limit but above the stall rate would otherwise hold the decision for days.
  static constexpr double kTimeLimitSeconds = 20.0;

  // A frame task: one GET of url through the download service (a Probe download: its body is read up to the probe's
  // body limit and dropped), then true when it ended whole without a network error and without an HTTP error
  // status, within kTimeLimitSeconds; else false (the request is cancelled at the time limit). A failure is logged
  // (at info level, naming the address and what went wrong); the address is not a secret. downloads and log must
  // outlive the task.
  static TaskOf<bool> check(DownloadService& downloads, std::string url, Log& log);
  // The same, then answer(connected).
  static Task run(DownloadService& downloads, std::string url, Log& log, Answer answer);
};

}  // namespace letrova
