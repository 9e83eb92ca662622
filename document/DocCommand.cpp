/*
 * Reads a document and prints it back in the writer's form; each failure becomes a message on err
 * and return value 1.
 */
#include "document/DocCommand.h"

#include "document/DocumentError.h"
#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"

#include <exception>
#include <new>

namespace letrova {

int runDocCommand(const std::string& path, std::ostream& out, std::ostream& err) {
  std::string canonical;
  try {
    canonical = writeItemDatabaseXml(loadItemDatabase(path));
  } catch (const DocumentError& error) {
    // An error that carries a file already begins its message with that name. Errors thrown by the
    // writer carry none, so path is put in front here.
    if (error.file().empty())
      err << "letrova doc: " << path << ": " << error.what() << '\n';
    else
      err << "letrova doc: " << error.what() << '\n';
    return 1;
  } catch (const std::bad_alloc&) {
    err << "letrova doc: " << path << ": out of memory while reading the document\n";
    return 1;
  } catch (const std::exception& error) {
    err << "letrova doc: " << path << ": " << error.what() << '\n';
    return 1;
  } catch (...) {
    err << "letrova doc: " << path << ": an unexpected error ended the reading\n";
    return 1;
  }
  out << canonical;
  // Output may still sit in a buffer, so it is flushed before the state test; otherwise a failed
  // write could go unnoticed.
  out.flush();
  if (!out) {
    err << "letrova doc: " << path << ": writing the document to the output failed\n";
    return 1;
  }
  return 0;
}

}  // namespace letrova
