#pragma once

// libcurl reached through a table of its functions, filled from the library loaded at run time rather than linked:
// libcurl and the libraries below it (TLS, name lookup, compression, directories) were about a third of what the
// program loaded before main, and the first frame needs none of them. The HTTP client loads it on a thread of its
// own when asked (HttpClient::loadLibrary; the app asks once its first frame is drawn), and the first request that
// needs it waits for the load.

#include <curl/curl.h>

#include <future>
#include <memory>

namespace letrova {

// The libcurl functions the client calls, named without their "curl_" prefix (some of the names are also macros).
#define LETROVA_CURL_FUNCTIONS(X) \
  X(global_init)                  \
  X(free)                         \
  X(easy_init)                    \
  X(easy_cleanup)                 \
  X(easy_setopt)                  \
  X(easy_getinfo)                 \
  X(easy_strerror)                \
  X(slist_append)                 \
  X(slist_free_all)               \
  X(multi_init)                   \
  X(multi_cleanup)                \
  X(multi_setopt)                 \
  X(multi_add_handle)             \
  X(multi_remove_handle)          \
  X(multi_perform)                \
  X(multi_info_read)              \
  X(multi_strerror)               \
  X(url)                          \
  X(url_cleanup)                  \
  X(url_set)                      \
  X(url_get)                      \
  X(url_strerror)

struct CurlApi {
#define LETROVA_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
  LETROVA_CURL_FUNCTIONS(LETROVA_CURL_MEMBER)
#undef LETROVA_CURL_MEMBER
};

class CurlLibrary {
 public:
  // The library's file name as the loader looks it up.
  static constexpr const char* kFileName = "libcurl.so.4";

  // Starts loading libcurl (and initialising it for the process, once) on a thread of its own.
  CurlLibrary();

  // The functions, waiting for the load when it has not ended. Throws std::runtime_error naming the library when it
  // cannot be loaded, lacks a function or cannot start. The library stays loaded for the rest of the process.
  const std::shared_ptr<const CurlApi>& api() const { return m_load.get(); }

 private:
  std::shared_future<std::shared_ptr<const CurlApi>> m_load;
};

}  // namespace letrova
