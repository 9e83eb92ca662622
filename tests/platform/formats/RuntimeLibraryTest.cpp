/*
 * Loads shared libraries by name at run time, fills typed function pointers from them, and checks
 * that a missing library or function throws a runtime_error naming it.
 */
#include "platform/formats/RuntimeLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace letrova {
namespace {

using ::testing::HasSubstr;

TEST(RuntimeLibraryTest, ALoadedLibrarysFunctionsAreCalledThroughTheTable) {
  const RuntimeLibrary library("libm.so.6");
  double (*squareRoot)(double) = nullptr;
  // The pointer's declared type is the only statement of the signature, so it has to match the C
  // function.
  library.resolve(squareRoot, "sqrt");
  ASSERT_NE(squareRoot, nullptr);
  EXPECT_DOUBLE_EQ(squareRoot(6.25), 2.5);
  // Asked while library is still in scope, so the answer does not depend on what happens after its
  // release.
  EXPECT_TRUE(RuntimeLibrary::isLoaded("libm.so.6"));
}

TEST(RuntimeLibraryTest, AMissingLibraryOrFunctionIsAnErrorNamingIt) {
  try {
    RuntimeLibrary missing("libletrova-none.so.1");
    FAIL() << "a library that is not installed loads";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr("libletrova-none.so.1 could not be loaded"));
  }
  const RuntimeLibrary library("libm.so.6");
  void (*none)() = nullptr;
  try {
    library.resolve(none, "letrova_no_such_function");
    FAIL() << "a function the library lacks resolves";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "libm.so.6 has no letrova_no_such_function");
  }
  EXPECT_FALSE(RuntimeLibrary::isLoaded("libletrova-none.so.1"));
}

}  // namespace
}  // namespace letrova
