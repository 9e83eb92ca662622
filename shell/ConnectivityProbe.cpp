/*
 * Turns one download, raced against a time limit, into a yes or no: run awaits check and hands the
 * outcome to answer, which may be empty.
 */
#include "shell/ConnectivityProbe.h"

#include <optional>

#include "platform/net/DownloadService.h"
#include "platform/scene/Log.h"

namespace letrova {

TaskOf<bool> ConnectivityProbe::check(DownloadService& downloads, std::string url, Log& log) {
  Download probe = downloads.toMemory(DownloadKind::Probe, url);
  const std::optional<DownloadResult> result = co_await timeout(probe, kTimeLimitSeconds);
  // No result means the time limit came first; a failed request does give a result, with ok false
  // and its error text.
  if (!result) {
    probe.cancel();
    log.info("connectivity probe: GET " + url + ": no whole answer within " +
             std::to_string(static_cast<int>(kTimeLimitSeconds)) + " seconds; working offline");
    co_return false;
  }
  if (!result->ok) log.info("connectivity probe: " + result->error + "; working offline");
  co_return result->ok;
}

Task ConnectivityProbe::run(DownloadService& downloads, std::string url, Log& log, Answer answer) {
  const bool connected = co_await check(downloads, std::move(url), log);
  if (answer) answer(connected);
}

}  // namespace letrova
