#pragma once
// The connectivity probe: one HTTP GET whose outcome says whether the app is online. It runs once per start; the
// editor controller turns its answer into the start-up decision.

#include <functional>
#include <string>

#include "platform/scene/Task.h"

namespace letrova {

class HttpClient;
class Log;

class ConnectivityProbe {
 public:
  using Answer = std::function<void(bool connected)>;

  // A frame task: sends one GET of url through client and suspends until it is done, then calls answer(true) when
  // it ended without a network error and without an HTTP error status, else answer(false). The body is dropped.
  // A failure is logged (at info level, naming the address and what went wrong); the address is not a secret.
  // client and log must outlive the task.
  static Task run(HttpClient& client, std::string url, Log& log, Answer answer);
};

}  // namespace letrova
