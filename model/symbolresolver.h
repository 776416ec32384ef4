#pragma once
// The root of the expression language's objects and the resolver through
// which an expression reads and writes symbols. The expression evaluator of
// the page compiler derives its nodes and values from T_Object; the variable
// pool's resolver and the library maintainer's resolver derive from
// T_SymbolResolver. The operations keep this order: it is the contract
// between the evaluator and every resolver.

#include <cstdint>
#include <memory>
#include <string>

namespace qx {

class T_Object {
public:
  virtual ~T_Object() = default;
  // The text form of the object; empty for the root class.
  virtual std::string ToString() const { return {}; }
};

class T_SymbolResolver {
public:
  virtual ~T_SymbolResolver() = default;

  // Kind of value a symbol read returns: 2 boolean, 1 number, anything else string.
  virtual std::uint8_t SymbolKind(const std::string& name) = 0;
  // The symbol's value as text; empty when it has none.
  virtual std::string GetValue(const std::string& name) = 0;
  virtual std::string GetText(const std::string& name) = 0;
  virtual double GetNumber(const std::string& name) = 0;
  virtual bool GetBoolean(const std::string& name) = 0;
  virtual void SetValue(const std::string& name, const std::string& value) = 0;
  // Takes an object made during an evaluation; it lives until the resolver goes.
  virtual void Register(std::unique_ptr<T_Object> object) = 0;
};

}  // namespace qx
