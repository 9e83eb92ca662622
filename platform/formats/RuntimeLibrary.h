#pragma once

// A shared library loaded at run time rather than linked, for one that a run may well not need (the window's, the
// network's): the program starts without it and without the libraries below it. Its users keep a table of the
// functions they call, filled through resolve(). A library loaded is never unloaded: such libraries keep
// process-wide state (and exit handlers) once started.

#include <string>

namespace letrova {

class RuntimeLibrary {
 public:
  // Loads the library the loader finds as fileName ("libcurl.so.4"). Throws std::runtime_error naming it and why
  // when it cannot be loaded.
  explicit RuntimeLibrary(std::string fileName);

  // Whether the library fileName is in the process already (linked, or loaded before); loads nothing.
  static bool isLoaded(const std::string& fileName);

  // Sets function to the library's function called name. Throws std::runtime_error naming the library and the
  // function when it has none.
  template <class Function>
  void resolve(Function*& function, const char* name) const {
    function = reinterpret_cast<Function*>(address(name));
  }

 private:
  void* address(const char* name) const;

  std::string m_fileName;
  void* m_handle = nullptr;
};

// Defines `const Api& accessor()`, which fills the table Api with the library's functions at its first call (on
// whichever thread makes it) and keeps it: functions(X) lists the table's members, each the library's function
// prefix + member name. The table is never changed once filled: it mirrors the one library the process has.
#define LETROVA_RUNTIME_TABLE(Api, accessor, fileName, prefix, functions)            \
  const Api& accessor() {                                                            \
    static const Api table = [] {                                                    \
      const RuntimeLibrary library(fileName);                                        \
      const std::string symbolPrefix = prefix;                                       \
      Api filled;                                                                    \
      functions(LETROVA_RUNTIME_TABLE_RESOLVE)                                       \
      return filled;                                                                 \
    }();                                                                             \
    return table;                                                                    \
  }
#define LETROVA_RUNTIME_TABLE_RESOLVE(name) library.resolve(filled.name, (symbolPrefix + #name).c_str());

}  // namespace letrova
