/*
 * Defines zipLibrary() from the same function list that declares ZipApi's members.
 */
#include "platform/formats/ZipLibrary.h"

#include "platform/formats/RuntimeLibrary.h"

namespace letrova {

LETROVA_RUNTIME_TABLE(ZipApi, zipLibrary, "libzip.so.4", "", LETROVA_ZIP_FUNCTIONS)

}  // namespace letrova
