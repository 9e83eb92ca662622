// The reference of the start-up benchmark: the smallest C++ program that starts and says something, built with the
// project's own compiler and flags.
#include <iostream>

int main() {
  std::cout << "hello, world" << std::endl;
  return 0;
}
