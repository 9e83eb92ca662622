#pragma once

// The screen description's text form of an event binding: the calls that a control's event (a click, a value
// change) makes, written into the event field's attribute:
//
//   onClick="/Controller:layerCreator.setClickTag(TextColor); Panel:ActiveSwitch.setActive(false)"
//
// Each call is TARGET:COMPONENT.OPERATION followed by its arguments in parentheses, separated by ','. Calls are
// separated by ';'. An argument is taken as written with the spaces around it trimmed; an argument holding ',', ';',
// ')' or spaces at its ends is written in double quotes, inside which \" and \\ stand for " and \. A call without
// parentheses receives the arguments the event fires with (a slider's value) instead of fixed ones; "op()" takes
// no arguments. TARGET is a node path as in every reference (absolute "/A/B" or relative to the node carrying the
// event, "." for that node); COMPONENT is a registered component type on the target node.

#include <string>
#include <string_view>
#include <vector>

namespace letrova {

// One parsed call of a binding text.
struct BindingCall {
  std::string targetPath;
  std::string component;
  std::string operation;
  // Fixed arguments as text (empty when passEventArguments).
  std::vector<std::string> arguments;
  // True when the call was written without parentheses.
  bool passEventArguments = false;
};

// Parses a binding text (empty or blank text gives no calls). Throws SceneError naming the first mistake.
std::vector<BindingCall> parseBindingText(std::string_view text);

}  // namespace letrova
