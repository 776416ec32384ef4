#pragma once
// Expressions: texts of numbers, 'strings', true/false, symbols, calls,
// (sub-expressions), [lists], two-operand operators and c ? a : b. A text is
// tokenised on its first evaluation; every operator associates to the right.

#include <memory>
#include <string>
#include <vector>

#include "compiler/expr/values.h"

namespace qx {

class T_Expression;
class T_OPNode;

// Operators one expression may hold. The operator tree of a chain is as deep
// as the chain is long and is built and evaluated by recursion; no page
// expression comes near the limit, a generated or hostile one is refused.
inline constexpr size_t kMaxExpressionOperators = 512;
// Operator nodes being evaluated inside one another, over all expressions
// (sub-expressions, arguments, user function bodies), so that evaluation
// cannot overflow the stack.
inline constexpr int kMaxEvaluationDepth = 1024;

// Arguments of a call and items of a list; an absent argument is null.
using TArgList = std::vector<std::unique_ptr<T_Expression>>;

// Operator codes; the level decides the split, a lower level binds tighter.
enum TExprOperator : int {
  opNone = 0,
  opMultiply = 1,
  opDivide = 2,
  opAdd = 11,
  opSubtract = 12,
  opEqual = 21,
  opNotEqual = 22,
  opGreater = 23,
  opGreaterEqual = 24,
  opLess = 25,
  opLessEqual = 26,
  opAnd = 41,
  opOr = 42,
  opCondition = 51,  // ?
  opDefault = 52,    // ;
  opElse = 53,       // :
};

// Code of an operator text; raises T_InvalidEntityException "Invalid operator: ...".
int OperatorCode(const std::string& text);
int OperatorLevel(int code);
// The first written form of the operator.
std::string OperatorText(int code);

// One operand of an expression; what it is is decided on first use.
class T_Node : public T_Evaluable {
public:
  explicit T_Node(const std::string& text);

  // The operator that follows this operand; opNone for the last one.
  int Operator() const { return operator_; }
  void SetOperator(int code) { operator_ = code; }
  bool Classified() const { return classified_; }
  // The constant or evaluable object; none before classification.
  T_Object* Operand() const { return operand_.get(); }
  // A number constant, or a symbol or call with the type flag "n".
  bool IsNumeric() const;

  std::shared_ptr<T_Object> Evaluate(T_SymbolResolver& resolver) override;
  std::string ToString() const override;

private:
  void Classify() const;

  int operator_ = opNone;
  mutable bool classified_ = false;
  mutable std::shared_ptr<T_Object> operand_;
  mutable std::string removeName_;  // "\rd" and "\rl": the signal they raise
};

// One node of the operator tree: a leaf holds an operand.
class T_OPNode : public T_Object {
public:
  int Operator = opNone;
  std::unique_ptr<T_OPNode> Left;
  std::unique_ptr<T_OPNode> Right;
  std::unique_ptr<T_Node> Operand;

  bool IsLeaf() const { return Operand != nullptr; }
  bool IsNumericNode() const { return Operand && Operand->IsNumeric(); }
  std::shared_ptr<T_Object> Evaluate(T_SymbolResolver& resolver) const;
  std::string ToString() const override;
};

// The two branches of a bare "a : b"; it refers to them in its expression's tree.
class T_ThenElse : public T_Evaluable {
public:
  T_ThenElse(const T_OPNode* thenBranch, const T_OPNode* elseBranch);
  const T_OPNode* ThenBranch() const { return then_; }
  const T_OPNode* ElseBranch() const { return else_; }
  std::string ToString() const override;

private:
  const T_OPNode* then_;
  const T_OPNode* else_;
};

class T_Function : public T_Evaluable {
public:
  explicit T_Function(std::string callText);

  const std::string& Name() const;
  // ' ', 'n' or 'b'.
  char TypeFlag() const;
  const TArgList& Arguments() const;

  // A built-in of that exact name, else the user-defined function.
  std::shared_ptr<T_Object> Evaluate(T_SymbolResolver& resolver) override;
  std::string ToString() const override;

private:
  void Parse() const;

  mutable bool parsed_ = false;
  mutable std::string name_;
  mutable char typeFlag_ = ' ';
  mutable TArgList arguments_;
};

class T_Symbol : public T_Evaluable {
public:
  explicit T_Symbol(const std::string& reference);

  // The reference as written with every "^" made "_".
  const std::string& Name() const { return name_; }
  const std::string& BareName() const { return bareName_; }
  char TypeFlag() const { return typeFlag_; }        // ' ', 'b', 'n' or 'q'
  char ScopeLetter() const { return scopeLetter_; }  // ' ', 'c', 'g', 'p' or 's'

  std::shared_ptr<T_Object> Evaluate(T_SymbolResolver& resolver) override;
  std::string ToString() const override { return name_; }

private:
  std::string name_;
  std::string bareName_;
  char typeFlag_ = ' ';
  char scopeLetter_ = ' ';
};

// "[a, b]": its items stay unparsed expressions; evaluating it answers the list itself.
class T_Array : public T_Evaluable, public std::enable_shared_from_this<T_Array> {
public:
  explicit T_Array(std::string itemText);

  const TArgList& Items() const;
  std::shared_ptr<T_Object> Evaluate(T_SymbolResolver& resolver) override;
  std::string ToString() const override;

private:
  void Split() const;

  mutable bool split_ = false;
  mutable TArgList items_;
};

class T_Expression : public T_Evaluable {
public:
  // Resolver (not owned, may be null) serves EvaluateOwnBoolean.
  explicit T_Expression(const std::string& text, T_SymbolResolver* resolver = nullptr);
  ~T_Expression() override;

  // Tokenises and builds the tree once.
  void Parse();
  bool Parsed() const { return parsed_; }
  T_SymbolResolver* Resolver() const { return resolver_; }

  std::shared_ptr<T_Object> Evaluate(T_SymbolResolver& resolver) override;
  std::string EvaluateText(T_SymbolResolver& resolver);
  bool EvaluateBoolean(T_SymbolResolver& resolver);
  bool EvaluateOwnBoolean();
  double EvaluateNumber(T_SymbolResolver& resolver);

  // The tree printed back once parsed, else the source text.
  std::string ToString() const override;

private:
  std::unique_ptr<T_OPNode> Build(std::vector<std::unique_ptr<T_Node>>& operands, size_t first, size_t last);

  bool parsed_ = false;
  std::vector<T_Node*> operands_;  // the leaves of the tree, in order
  std::unique_ptr<T_OPNode> root_;
  T_SymbolResolver* resolver_;
};

}  // namespace qx
