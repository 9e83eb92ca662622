#pragma once

// Declares the fields and operations that a part (ComponentPart.h) adds to its composed component type, in the
// part's static bind function, the same way ClassBuilder declares a component's own:
//
//   class Greeting : public ComponentPart {
//    public:
//     std::string text;
//     void greet(std::string who);
//     static void bind(PartBuilder<Hub, Greeting>& b) {
//       b.field("text", &Greeting::text);
//       b.operation("greet", &Greeting::greet, {"who"});
//     }
//   };
//   registry.addPart<Hub, Greeting>();
//
// The fields and operations are the composed type's: the screen description, clone(), the dump and the driver
// reach them by name on the component, and a name used by the component or another part is an error.

#include <source_location>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/ComponentPart.h"

namespace letrova {

template <class Owner, class P>
class PartBuilder {
  static_assert(std::is_base_of_v<ComposedComponent, Owner>, "parts belong to a ComposedComponent type");
  static_assert(std::is_base_of_v<ComponentPart, P>, "a part derives from ComponentPart");

 public:
  // partName is the part's name in the listing of where each member was declared.
  explicit PartBuilder(ComponentType& type, std::string partName = {})
      : m_type(type), m_partName(std::move(partName)) {}

  // Registers a public data member of the part as a field of the composed type.
  template <class C, class V>
  PartBuilder& field(std::string name, V C::*member, std::source_location where = std::source_location::current()) {
    static_assert(std::is_base_of_v<C, P>, "the member must belong to the part or a base of it");
    static_assert(FieldValue<V>, "unsupported field type: see the table in platform/scene/FieldTraits.h");
    m_type.addField(FieldInfo::make<V>(
                        std::move(name), [member](const Component& c) -> const V& { return partOf(c).*member; },
                        [member](Component& c, V v) { partOf(c).*member = std::move(v); }),
                    declared(where));
    return *this;
  }

  // Registers a field read through a getter and written through a setter of the part.
  template <class C1, class G, class C2, class S>
  PartBuilder& property(std::string name, G (C1::*getter)() const, void (C2::*setter)(S),
                        std::source_location where = std::source_location::current()) {
    using V = std::remove_cvref_t<G>;
    static_assert(std::is_same_v<V, std::remove_cvref_t<S>>, "getter and setter must use the same value type");
    static_assert(FieldValue<V>, "unsupported field type: see the table in platform/scene/FieldTraits.h");
    m_type.addField(FieldInfo::make<V>(
                        std::move(name), [getter](const Component& c) -> V { return (partOf(c).*getter)(); },
                        [setter](Component& c, V v) { (partOf(c).*setter)(std::move(v)); }),
                    declared(where));
    return *this;
  }

  // Registers a public member function of the part as an operation of the composed type. A returned Task is
  // owned by the composed component.
  template <class C, class R, class... A>
  PartBuilder& operation(std::string name, R (C::*function)(A...), std::vector<std::string> parameterNames = {},
                         std::source_location where = std::source_location::current()) {
    addOperation<C, R, A...>(std::move(name), function, std::move(parameterNames), where);
    return *this;
  }
  template <class C, class R, class... A>
  PartBuilder& operation(std::string name, R (C::*function)(A...) const, std::vector<std::string> parameterNames = {},
                         std::source_location where = std::source_location::current()) {
    addOperation<C, R, A...>(std::move(name), function, std::move(parameterNames), where);
    return *this;
  }

 private:
  // A member of this part, declared in the file of the bind function that called the builder.
  ComponentType::Declaration declared(const std::source_location& where) const {
    return {m_partName, where.file_name()};
  }

  static P& partOf(const Component& c) { return static_cast<const Owner&>(c).template part<P>(); }

  template <class C, class R, class... A, class F>
  void addOperation(std::string name, F function, std::vector<std::string> parameterNames,
                    const std::source_location& where) {
    static_assert(std::is_base_of_v<C, P>, "the operation must belong to the part or a base of it");
    static_assert((kIsArgumentType<std::remove_cvref_t<A>> && ...),
                  "operation parameters must be std::string, bool, int, float, Color or std::vector<Color>");
    static_assert(std::is_void_v<R> || std::is_same_v<R, Task>, "operations return void or Task");
    std::string opName = name;
    OperationInfo::Invoker invoker = [function, opName](Component& c, const std::vector<Argument>& args) {
      detail::callOperation<R, A...>(partOf(c), c, function, opName, args, std::index_sequence_for<A...>{});
    };
    m_type.addOperation(OperationInfo(std::move(name), {FieldTraits<std::remove_cvref_t<A>>::kTypeName...},
                                      std::move(parameterNames), std::move(invoker)),
                        declared(where));
  }

  ComponentType& m_type;
  std::string m_partName;
};

}  // namespace letrova
