/*
 * Wraps the dynamic loader: the constructor obtains the handle that address() later searches, and
 * a failed load or lookup becomes an exception carrying the file name.
 */
#include "platform/formats/RuntimeLibrary.h"

#include <dlfcn.h>

#include <stdexcept>

namespace letrova {

RuntimeLibrary::RuntimeLibrary(std::string fileName) : m_fileName(std::move(fileName)) {
  m_handle = ::dlopen(m_fileName.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (m_handle == nullptr) {
    // dlerror clears its message when read, so it is called once and kept.
    const char* why = ::dlerror();
    throw std::runtime_error(m_fileName + " could not be loaded: " + (why ? why : "no reason given"));
  }
}

bool RuntimeLibrary::isLoaded(const std::string& fileName) {
  // RTLD_NOLOAD yields a handle only for a library already resident.
  void* loaded = ::dlopen(fileName.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (loaded == nullptr) return false;
  ::dlclose(loaded);  // only the count this call added
  return true;
}

void* RuntimeLibrary::address(const char* name) const {
  void* found = ::dlsym(m_handle, name);
  if (found == nullptr) throw std::runtime_error(m_fileName + " has no " + name);
  return found;
}

}  // namespace letrova
