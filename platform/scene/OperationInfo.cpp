/*
 * Formats an operation's signature and guards its call: the argument count is checked before the
 * stored invoker converts and calls, and an ArgumentMismatch from it is rethrown as a SceneError.
 */
#include "platform/scene/OperationInfo.h"

#include "platform/scene/SceneError.h"

namespace letrova {

std::string OperationInfo::signature() const {
  std::string out = m_name + "(";
  for (std::size_t i = 0; i < m_parameterTypes.size(); ++i) {
    if (i) out += ", ";
    out += m_parameterTypes[i];
    if (i < m_parameterNames.size()) out += " " + m_parameterNames[i];
  }
  return out + ")";
}

void OperationInfo::invoke(Component& c, const std::vector<Argument>& arguments) const {
  if (arguments.size() != arity()) {
    throw SceneError("operation '" + signature() + "' takes " + std::to_string(arity()) + " argument" +
                     (arity() == 1 ? "" : "s") + ", got " + std::to_string(arguments.size()));
  }
  try {
    m_invoker(c, arguments);
  } catch (const ArgumentMismatch& m) {
    // The index counts from 0, the message from 1: index 1 with the single name "count" gives
    // "argument 2" and no name.
    std::string which = "argument " + std::to_string(m.index + 1);
    if (m.index < m_parameterNames.size()) which += " '" + m_parameterNames[m.index] + "'";
    throw SceneError("operation '" + m_name + "' " + which + ": " + m.message);
  }
}

}  // namespace letrova
