// letrova-doc FILE: reads a creation document and writes it back to standard output in the canonical form.
#include "document/DocCommand.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: letrova-doc FILE\n"
                 "Reads the creation document FILE (an item_data.xml) and writes it to standard output in the\n"
                 "canonical form; exit status 1 when it is not a valid document.\n";
    return 2;
  }
  return letrova::runDocCommand(argv[1], std::cout, std::cerr);
}
