#pragma once

// Force-included by the fuzz preset. clang 14 (Debian 12's clang) lacks the builtin that GCC 12's <source_location>
// is built on, so that header declares nothing there and code that names std::source_location does not compile.
// This stands in for it with the builtins clang 14 has; with a compiler that has the builtin it does nothing.

#if defined(__clang__) && defined(__cplusplus) && __cplusplus > 201703L && !__has_builtin(__builtin_source_location)

#include <cstdint>

namespace std {

struct source_location {
  // The place of the call (through the default arguments, evaluated where current() is called).
  static constexpr source_location current(const char* file = __builtin_FILE(),
                                           const char* function = __builtin_FUNCTION(),
                                           std::uint_least32_t line = __builtin_LINE(),
                                           std::uint_least32_t column = __builtin_COLUMN()) noexcept {
    source_location where;
    where.m_file = file;
    where.m_function = function;
    where.m_line = line;
    where.m_column = column;
    return where;
  }

  constexpr source_location() noexcept = default;
  constexpr const char* file_name() const noexcept { return m_file; }
  constexpr const char* function_name() const noexcept { return m_function; }
  constexpr std::uint_least32_t line() const noexcept { return m_line; }
  constexpr std::uint_least32_t column() const noexcept { return m_column; }

 private:
  const char* m_file = "";
  const char* m_function = "";
  std::uint_least32_t m_line = 0;
  std::uint_least32_t m_column = 0;
};

}  // namespace std

#endif
