/*
 * Loads libcurl on a background thread and fills the function table its callers share; an
 * exception in load is kept in the future and rethrown by api().
 */
#include "platform/net/CurlLibrary.h"

#include "platform/formats/RuntimeLibrary.h"

#include <mutex>
#include <stdexcept>
#include <string>

namespace letrova {

namespace {

std::shared_ptr<const CurlApi> load() {
  const RuntimeLibrary library(CurlLibrary::kFileName);
  auto api = std::make_shared<CurlApi>();
#define LETROVA_CURL_RESOLVE(name) library.resolve(api->name, "curl_" #name);
  LETROVA_CURL_FUNCTIONS(LETROVA_CURL_RESOLVE)
#undef LETROVA_CURL_RESOLVE
  // libcurl's global start, once for the process whichever client loads it first.
  static std::once_flag once;
  // If the start throws, the flag stays unset and a later load tries again.
  std::call_once(once, [&api] {
    const CURLcode code = api->global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
      throw std::runtime_error(std::string("HttpClient: libcurl could not start: ") + api->easy_strerror(code));
    }
  });
  return api;
}

}  // namespace

CurlLibrary::CurlLibrary() : m_load(std::async(std::launch::async, load).share()) {}

}  // namespace letrova
