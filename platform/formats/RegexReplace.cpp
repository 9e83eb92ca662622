/*
 * Compiles the pattern with RE2, checks the replacement against it and only then rewrites a copy
 * of the text, turning either refusal into a FormatError.
 */
#include "platform/formats/RegexReplace.h"

#include <re2/re2.h>

#include "platform/formats/FormatError.h"
#include "platform/formats/SafePath.h"

namespace letrova {

std::string regexReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement) {
  RE2::Options options;
  options.set_log_errors(false);  // the error goes into the exception, not onto standard error
  const RE2 expression(re2::StringPiece(pattern.data(), pattern.size()), options);
  if (!expression.ok()) {
    throw FormatError("regular expression " + quotedName(pattern) + " does not compile: " + expression.error());
  }
  const re2::StringPiece rewrite(replacement.data(), replacement.size());
  std::string rewriteError;
  // GlobalReplace returns only a count, so a bad rewrite has to be caught here to be reported:
  // "(a)b" has one group, so a replacement with \2 is refused.
  if (!expression.CheckRewriteString(rewrite, &rewriteError)) {
    throw FormatError("replacement " + quotedName(replacement) + " for regular expression " + quotedName(pattern) +
                      " is not valid: " + rewriteError);
  }
  std::string result(text);
  RE2::GlobalReplace(&result, expression, rewrite);
  return result;
}

}  // namespace letrova
