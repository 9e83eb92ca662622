#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Argument.h"

namespace letrova {

class Component;

// One registered operation of a component type: a public member function callable by name with 0..N arguments
// of the types Argument supports. Made by ClassBuilder.
class OperationInfo {
 public:
  // Receives the arguments already checked for their count; converts and calls.
  using Invoker = std::function<void(Component&, const std::vector<Argument>&)>;

  OperationInfo(std::string name, std::vector<std::string_view> parameterTypes, std::vector<std::string> parameterNames,
                Invoker invoker)
      : m_name(std::move(name)),
        m_parameterTypes(std::move(parameterTypes)),
        m_parameterNames(std::move(parameterNames)),
        m_invoker(std::move(invoker)) {}

  const std::string& name() const { return m_name; }
  // The parameter type names ("string", "bool", "int", "float", "color", "color[]").
  const std::vector<std::string_view>& parameterTypes() const { return m_parameterTypes; }
  // The parameter names given at registration (may be shorter than the parameter list, or empty).
  const std::vector<std::string>& parameterNames() const { return m_parameterNames; }
  std::size_t arity() const { return m_parameterTypes.size(); }
  // "name(int count, string)" for messages and listings.
  std::string signature() const;

  // Calls the operation on c. A wrong argument count or an argument that does not convert throws SceneError
  // naming the operation and the argument; exceptions of the operation itself pass through.
  void invoke(Component& c, const std::vector<Argument>& arguments) const;

 private:
  std::string m_name;
  std::vector<std::string_view> m_parameterTypes;
  std::vector<std::string> m_parameterNames;
  Invoker m_invoker;
};

// Thrown by the converting invoker for argument index; OperationInfo::invoke turns it into a SceneError.
struct ArgumentMismatch {
  std::size_t index;
  std::string message;
};

}  // namespace letrova
