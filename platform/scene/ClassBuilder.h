#pragma once

// Declares the fields and operations of a component type, once, in the type's static bind function:
//
//   class Greeter : public Component {
//    public:
//     std::string text;
//     NodeRef target;
//     std::vector<Ref<TextView>> labels;
//     void addText(std::string more, int times);
//     static void bind(ClassBuilder<Greeter>& b) {
//       b.field("text", &Greeter::text);
//       b.field("target", &Greeter::target);
//       b.field("labels", &Greeter::labels);
//       b.operation("addText", &Greeter::addText, {"more", "times"});
//     }
//   };
//   registry.registerComponent<Greeter>("Greeter");
//
// Field types: see FieldTraits.h. Operation parameters: std::string, bool, int, float, Color, std::vector<Color>
// (by value or const reference). Operations return void, or Task: calling such an operation by name starts the
// task owned by the component. A derived type takes its base's declarations with b.inherit<Base>().
// The registered fields are the component's state for the dump and for clone(): a field that is not registered
// is not copied.

#include <cstddef>
#include <source_location>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Argument.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/FieldTraits.h"
#include "platform/scene/SceneError.h"

namespace letrova {

class Task;

namespace detail {
// Starts a Task returned by an operation called by name, owned by its component (defined with the tasks).
void startOperationTask(Component& owner, Task task, const std::string& operationName);

template <class V>
V convertArgument(const std::vector<Argument>& args, std::size_t index) {
  try {
    return args[index].as<V>();
  } catch (const SceneError& e) {
    throw ArgumentMismatch{index, e.what()};
  }
}

// Calls self.*function with the arguments converted to the parameter types; a returned Task is owned by owner
// (the component itself, or the component a part belongs to).
template <class R, class... A, class Self, class F, std::size_t... I>
void callOperation(Self& self, Component& owner, F function, const std::string& opName,
                   const std::vector<Argument>& args, std::index_sequence<I...>) {
  // Braced initialisation converts the arguments in order, so the first bad one is the one reported.
  std::tuple<std::remove_cvref_t<A>...> values{convertArgument<std::remove_cvref_t<A>>(args, I)...};
  std::apply(
      [&](auto&... v) {
        if constexpr (std::is_void_v<R>) {
          (self.*function)(v...);
        } else {
          startOperationTask(owner, (self.*function)(v...), opName);
        }
      },
      values);
}
}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ComponentType& type) : m_type(type) {}

  // Registers a public data member of T (or of a base of T) as a field.
  template <class C, class V>
  ClassBuilder& field(std::string name, V C::*member, std::source_location where = std::source_location::current()) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to the component type or a base of it");
    static_assert(FieldValue<V>, "unsupported field type: see the table in platform/scene/FieldTraits.h");
    m_type.addField(
        FieldInfo::make<V>(
            std::move(name), [member](const Component& c) -> const V& { return static_cast<const T&>(c).*member; },
            [member](Component& c, V v) { static_cast<T&>(c).*member = std::move(v); }),
        declared(where));
    return *this;
  }

  // Registers a field read through a getter and written through a setter (for values whose change must do
  // something, such as a text view marking its layout stale).
  template <class C1, class G, class C2, class S>
  ClassBuilder& property(std::string name, G (C1::*getter)() const, void (C2::*setter)(S),
                         std::source_location where = std::source_location::current()) {
    using V = std::remove_cvref_t<G>;
    static_assert(std::is_same_v<V, std::remove_cvref_t<S>>, "getter and setter must use the same value type");
    static_assert(std::is_base_of_v<C1, T> && std::is_base_of_v<C2, T>,
                  "getter and setter must belong to the component type or a base of it");
    static_assert(FieldValue<V>, "unsupported field type: see the table in platform/scene/FieldTraits.h");
    m_type.addField(
        FieldInfo::make<V>(
            std::move(name), [getter](const Component& c) -> V { return (static_cast<const T&>(c).*getter)(); },
            [setter](Component& c, V v) { (static_cast<T&>(c).*setter)(std::move(v)); }),
        declared(where));
    return *this;
  }

  // Registers a public member function as an operation; parameterNames name the parameters in error messages.
  template <class C, class R, class... A>
  ClassBuilder& operation(std::string name, R (C::*function)(A...), std::vector<std::string> parameterNames = {},
                          std::source_location where = std::source_location::current()) {
    addOperation<C, R, A...>(std::move(name), function, std::move(parameterNames), where);
    return *this;
  }
  template <class C, class R, class... A>
  ClassBuilder& operation(std::string name, R (C::*function)(A...) const, std::vector<std::string> parameterNames = {},
                          std::source_location where = std::source_location::current()) {
    addOperation<C, R, A...>(std::move(name), function, std::move(parameterNames), where);
    return *this;
  }

  // Takes the fields and operations that Base::bind declares.
  template <class Base>
  ClassBuilder& inherit() {
    static_assert(std::is_base_of_v<Base, T> && std::is_base_of_v<Component, Base>,
                  "inherit from a component base of this type");
    ClassBuilder<Base> base(m_type);
    Base::bind(base);
    return *this;
  }

 private:
  // The component type's own member, declared in the file of the bind function that called the builder.
  static ComponentType::Declaration declared(const std::source_location& where) { return {{}, where.file_name()}; }

  template <class C, class R, class... A, class F>
  void addOperation(std::string name, F function, std::vector<std::string> parameterNames,
                    const std::source_location& where) {
    static_assert(std::is_base_of_v<C, T>, "the operation must belong to the component type or a base of it");
    static_assert((kIsArgumentType<std::remove_cvref_t<A>> && ...),
                  "operation parameters must be std::string, bool, int, float, Color or std::vector<Color>");
    static_assert(std::is_void_v<R> || std::is_same_v<R, Task>, "operations return void or Task");
    std::string opName = name;
    OperationInfo::Invoker invoker = [function, opName](Component& c, const std::vector<Argument>& args) {
      detail::callOperation<R, A...>(static_cast<T&>(c), c, function, opName, args, std::index_sequence_for<A...>{});
    };
    m_type.addOperation(OperationInfo(std::move(name), {FieldTraits<std::remove_cvref_t<A>>::kTypeName...},
                                      std::move(parameterNames), std::move(invoker)),
                        declared(where));
  }

  ComponentType& m_type;
};

}  // namespace letrova
