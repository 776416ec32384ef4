#include "compiler/expr/expression.h"

#include <cmath>
#include <cstring>

#include "compiler/expr/builtins.h"
#include "compiler/expr/userfuncs.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"

namespace qx {

namespace {

// Brackets inside one operand; deeper nesting is refused before it can
// recurse through the sub-expressions.
constexpr size_t kMaxBracketDepth = 20;

struct TOperatorRow {
  const char* text;
  int code;
  int level;
};

// First written form first: it is the one printed back.
constexpr TOperatorRow kOperators[] = {
    {"*", opMultiply, 2},  {"/", opDivide, 2},        {"+", opAdd, 3},       {"-", opSubtract, 3},
    {"=", opEqual, 4},     {"==", opEqual, 4},        {"!=", opNotEqual, 4}, {"<>", opNotEqual, 4},
    {">", opGreater, 4},   {">=", opGreaterEqual, 4}, {"<", opLess, 4},      {"<=", opLessEqual, 4},
    {"&&", opAnd, 5},      {"and", opAnd, 5},         {"||", opOr, 6},       {"or", opOr, 6},
    {"?", opCondition, 8}, {";", opDefault, 1},       {":", opElse, 7},
};

constexpr int kHighestLevel = 8;

bool IsOperatorStart(char c) {
  return c != 0 && std::strchr("\"+*&|!=<>?;", c) != nullptr;
}

std::string InnerText(const std::string& text) {
  return text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
}

std::shared_ptr<T_Object> EmptyString() {
  return std::make_shared<T_String>(std::string());
}

// Arguments and list items: "," outside quotes and ( ) [ ] { } < > nesting.
TArgList SplitItems(const std::string& text, bool absentWhenEmpty) {
  TArgList items;
  TItemParserEx parser(text, ',', true);
  while (!parser.Eof()) {
    const std::string item = Trim(parser.Next());
    if (item.empty() && absentWhenEmpty)
      items.push_back(nullptr);
    else
      items.push_back(std::make_unique<T_Expression>(item));
  }
  return items;
}

int CompareNumbers(double a, double b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

bool ComparisonHolds(int code, int order) {
  switch (code) {
    case opEqual: return order == 0;
    case opNotEqual: return order != 0;
    case opGreater: return order > 0;
    case opGreaterEqual: return order >= 0;
    case opLess: return order < 0;
    case opLessEqual: return order <= 0;
    default: return false;
  }
}

bool Compare(int code, const T_OPNode& left, const T_OPNode& right, const std::shared_ptr<T_Object>& l,
             const std::shared_ptr<T_Object>& r) {
  const auto* lb = dynamic_cast<const T_Boolean*>(l.get());
  const auto* rb = dynamic_cast<const T_Boolean*>(r.get());
  if (lb && rb) {
    switch (code) {
      case opEqual: return lb->Value() == rb->Value();
      case opNotEqual: return lb->Value() != rb->Value();
      case opGreater:
      case opLess: return false;
      default: return true;
    }
  }
  const auto* ln = dynamic_cast<const T_Number*>(l.get());
  const auto* rn = dynamic_cast<const T_Number*>(r.get());
  if (ln && rn) {
    if (std::isnan(ln->Value()) || std::isnan(rn->Value())) return code == opNotEqual;
    return ComparisonHolds(code, CompareNumbers(ln->Value(), rn->Value()));
  }
  if (left.IsNumericNode() || right.IsNumericNode()) {
    const double a = T_Number::FromText(ObjectAsText(l.get()))->Value();
    const double b = T_Number::FromText(ObjectAsText(r.get()))->Value();
    return ComparisonHolds(code, CompareNumbers(a, b));
  }
  const int order = ObjectAsText(l.get()).compare(ObjectAsText(r.get()));
  return ComparisonHolds(code, order);
}

}  // namespace

int OperatorCode(const std::string& text) {
  for (const TOperatorRow& row : kOperators)
    if (text == row.text) return row.code;
  throw T_InvalidEntityException("Invalid operator: " + text);
}

int OperatorLevel(int code) {
  for (const TOperatorRow& row : kOperators)
    if (row.code == code) return row.level;
  return -1;
}

std::string OperatorText(int code) {
  for (const TOperatorRow& row : kOperators)
    if (row.code == code) return row.text;
  return {};
}

// --- T_Node ------------------------------------------------------------------------------

T_Node::T_Node(const std::string& text) : T_Evaluable(Trim(text)) {}

void T_Node::Classify() const {
  const std::string& t = text_;
  if (t == "\\rd") {
    removeName_ = "DEFINITION";
  } else if (t == "\\rl") {
    removeName_ = "LINE";
  } else if (IsBooleanText(t)) {
    operand_ = std::make_shared<T_Boolean>(SameText(t, "true"));
  } else if (IsSymbolName(t)) {
    operand_ = std::make_shared<T_Symbol>(t);
  } else if (IsNumericText(t)) {
    operand_ = T_Number::FromText(t);
  } else if (t[0] == '[') {
    operand_ = std::make_shared<T_Array>(InnerText(t));
  } else if (t[0] == '(') {
    operand_ = std::make_shared<T_Expression>(InnerText(t));
  } else if (t[0] == '\'' || t.find('(') == std::string::npos) {
    operand_ = std::make_shared<T_String>(UnquoteText(t, '\''));
  } else {
    operand_ = std::make_shared<T_Function>(t);
  }
  classified_ = true;
}

bool T_Node::IsNumeric() const {
  if (!classified_) return false;
  if (dynamic_cast<const T_Number*>(operand_.get())) return true;
  if (const auto* s = dynamic_cast<const T_Symbol*>(operand_.get())) return s->TypeFlag() == 'n';
  if (const auto* f = dynamic_cast<const T_Function*>(operand_.get())) return f->TypeFlag() == 'n';
  return false;
}

std::shared_ptr<T_Object> T_Node::Evaluate(T_SymbolResolver& resolver) {
  if (!classified_) Classify();
  if (!removeName_.empty()) throw T_RemoveInstructionException(removeName_);
  if (auto* evaluable = dynamic_cast<T_Evaluable*>(operand_.get())) return evaluable->Evaluate(resolver);
  return operand_;
}

std::string T_Node::ToString() const {
  if (!classified_) {
    try {
      Classify();
    } catch (const std::exception&) {
      ShowMessage("error in T_Node.ToString. fstr: " + text_);
      return {};
    }
  }
  if (!removeName_.empty()) return text_;
  if (const auto* evaluable = dynamic_cast<const T_Evaluable*>(operand_.get())) return evaluable->ToString();
  if (const auto* s = dynamic_cast<const T_String*>(operand_.get())) {
    std::string out = "'";
    for (char c : s->Text()) {
      out += c;
      if (c == '\'') out += c;
    }
    return out + "'";
  }
  return ObjectAsText(operand_.get());
}

// --- T_OPNode ------------------------------------------------------------------------------

namespace {

int& EvaluationDepth() {
  static int depth = 0;
  return depth;
}

class TEvaluationDepthGuard {
public:
  TEvaluationDepthGuard() {
    if (EvaluationDepth() >= kMaxEvaluationDepth)
      throw T_NestingException(Format("Expressions are nested deeper than %d levels.", kMaxEvaluationDepth));
    ++EvaluationDepth();
  }
  ~TEvaluationDepthGuard() { --EvaluationDepth(); }
  TEvaluationDepthGuard(const TEvaluationDepthGuard&) = delete;
  TEvaluationDepthGuard& operator=(const TEvaluationDepthGuard&) = delete;
};

}  // namespace

std::shared_ptr<T_Object> T_OPNode::Evaluate(T_SymbolResolver& resolver) const {
  TEvaluationDepthGuard depth;
  if (Operand) return Operand->Evaluate(resolver);
  if (Operator == opElse) return std::make_shared<T_ThenElse>(Left.get(), Right.get());

  std::shared_ptr<T_Object> l = Left->Evaluate(resolver);
  switch (Operator) {
    case opDefault: {
      const auto* s = dynamic_cast<const T_String*>(l.get());
      return s && s->Text().empty() ? Right->Evaluate(resolver) : l;
    }
    case opOr:
      if (IsTrueValue(l.get())) return std::make_shared<T_Boolean>(true);
      return std::make_shared<T_Boolean>(IsTrueValue(Right->Evaluate(resolver).get()));
    case opCondition: {
      const bool condition = IsTrueValue(l.get());
      if (!Right->IsLeaf() && Right->Operator == opElse) {
        const T_OPNode* branch = condition ? Right->Left.get() : Right->Right.get();
        return branch ? branch->Evaluate(resolver) : EmptyString();
      }
      return condition ? Right->Evaluate(resolver) : EmptyString();
    }
    default: break;
  }

  std::shared_ptr<T_Object> r = Right->Evaluate(resolver);
  switch (Operator) {
    case opAdd:
      if (!(Left->IsNumericNode() && Right->IsNumericNode()) &&
          !(dynamic_cast<const T_Number*>(l.get()) && dynamic_cast<const T_Number*>(r.get())))
        return std::make_shared<T_String>(ObjectAsText(l.get()) + ObjectAsText(r.get()));
      [[fallthrough]];
    case opSubtract:
    case opMultiply:
    case opDivide: {
      const double a = ToNumberValue(l)->Value();
      const double b = ToNumberValue(r)->Value();
      switch (Operator) {
        case opAdd: return std::make_shared<T_Number>(a + b);
        case opSubtract: return std::make_shared<T_Number>(a - b);
        case opMultiply: return std::make_shared<T_Number>(a * b);
        default:
          if (b == 0)
            throw EMathError(a == 0 || std::isnan(a) ? "Invalid floating point operation"
                                                     : "Floating point division by zero");
          return std::make_shared<T_Number>(a / b);
      }
    }
    case opAnd: return std::make_shared<T_Boolean>(IsTrueValue(l.get()) && IsTrueValue(r.get()));
    default: return std::make_shared<T_Boolean>(Compare(Operator, *Left, *Right, l, r));
  }
}

std::string T_OPNode::ToString() const {
  if (Operand) return Operand->ToString();
  return (Left ? Left->ToString() : std::string()) + OperatorText(Operator) +
         (Right ? Right->ToString() : std::string());
}

// --- T_ThenElse -------------------------------------------------------------------------

T_ThenElse::T_ThenElse(const T_OPNode* thenBranch, const T_OPNode* elseBranch)
    : T_Evaluable(std::string()), then_(thenBranch), else_(elseBranch) {}

std::string T_ThenElse::ToString() const {
  const std::string thenText = then_ ? then_->ToString() : std::string();
  return else_ ? thenText + ":" + else_->ToString() : thenText;
}

// --- T_Function ---------------------------------------------------------------------------

T_Function::T_Function(std::string callText) : T_Evaluable(std::move(callText)) {}

void T_Function::Parse() const {
  if (parsed_) return;
  const std::string& t = text_;
  const size_t paren = t.find('(');
  const size_t blank = t.find(' ');
  const size_t nameEnd = blank < paren ? blank : paren;
  const std::string written = t.substr(0, nameEnd);
  const size_t colon = written.find(':');
  if (colon != std::string::npos) {
    for (char c : written.substr(0, colon))
      if (c == 'n' || c == 'b') typeFlag_ = c;
    name_ = written.substr(colon + 1);
  } else {
    name_ = written;
  }
  const size_t open = nameEnd == std::string::npos ? std::string::npos : t.find('(', nameEnd);
  std::string argText;
  if (open != std::string::npos && t.size() >= open + 2) argText = t.substr(open + 1, t.size() - open - 2);
  arguments_ = SplitItems(argText, true);
  parsed_ = true;
}

const std::string& T_Function::Name() const {
  Parse();
  return name_;
}

char T_Function::TypeFlag() const {
  Parse();
  return typeFlag_;
}

const TArgList& T_Function::Arguments() const {
  Parse();
  return arguments_;
}

std::shared_ptr<T_Object> T_Function::Evaluate(T_SymbolResolver& resolver) {
  Parse();
  if (const TBuiltinFunction* builtin = FindBuiltinFunction(name_)) return (*builtin)(name_, arguments_, resolver);
  return CallUserFunction(name_, arguments_, resolver);
}

std::string T_Function::ToString() const {
  Parse();
  std::string out;
  if (typeFlag_ != ' ') out = std::string(1, typeFlag_) + ":";
  out += name_ + "(";
  for (size_t i = 0; i < arguments_.size(); ++i) {
    if (i > 0) out += ", ";
    if (arguments_[i]) out += arguments_[i]->ToString();
  }
  return out + ")";
}

// --- T_Symbol ------------------------------------------------------------------------------

T_Symbol::T_Symbol(const std::string& reference) : T_Evaluable(reference), name_(reference) {
  for (char& c : name_)
    if (c == '^') c = '_';
  const size_t colon = name_.find(':');
  bareName_ = colon == std::string::npos ? name_ : name_.substr(colon + 1);
  if (colon == std::string::npos) return;
  for (char c : name_.substr(0, colon)) {
    if (c == 'b' || c == 'n' || c == 'q')
      typeFlag_ = c;
    else if (c == 'c' || c == 'g' || c == 'p' || c == 's')
      scopeLetter_ = c;
  }
}

std::shared_ptr<T_Object> T_Symbol::Evaluate(T_SymbolResolver& resolver) {
  const std::uint8_t kind = resolver.SymbolKind(name_);
  const std::string text = resolver.GetValue(name_);
  if (kind == 2) return T_Boolean::FromText(text);
  if (kind == 1) return T_Number::FromText(text);
  return std::make_shared<T_String>(text);
}

// --- T_Array ---------------------------------------------------------------------------------

T_Array::T_Array(std::string itemText) : T_Evaluable(std::move(itemText)) {}

void T_Array::Split() const {
  if (split_) return;
  items_ = SplitItems(text_, false);
  split_ = true;
}

const TArgList& T_Array::Items() const {
  Split();
  return items_;
}

std::shared_ptr<T_Object> T_Array::Evaluate(T_SymbolResolver&) {
  Split();
  return weak_from_this().lock();
}

std::string T_Array::ToString() const {
  Split();
  std::string out;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i > 0) out += ",";
    out += items_[i]->ToString();
  }
  return out;
}

// --- T_Expression -----------------------------------------------------------------------

T_Expression::T_Expression(const std::string& text, T_SymbolResolver* resolver)
    : T_Evaluable(Trim(text)), resolver_(resolver) {}

T_Expression::~T_Expression() = default;

void T_Expression::Parse() {
  if (parsed_) return;
  operands_.clear();
  root_.reset();

  std::vector<std::unique_ptr<T_Node>> nodes;
  const std::string& t = text_;
  const size_t n = t.size();
  constexpr size_t kUnset = std::string::npos;
  size_t operandStart = 0;
  size_t operandEnd = kUnset;
  char quote = 0;
  std::vector<char> closers;
  bool readingOperator = false;
  bool symbolOperator = false;
  bool blankSeen = false;
  std::string operatorText;
  char previousOperatorFirst = 0;

  size_t i = 0;
  while (i < n) {
    const char c = t[i];
    if (quote == 0 && closers.empty()) {
      if (readingOperator) {
        const bool ends = c == ' ' || c == '(' || (symbolOperator && c != '=' && c != '&' && c != '|' && c != '>');
        if (!ends) {
          operatorText += c;
          ++i;
          continue;
        }
        if (nodes.size() > kMaxExpressionOperators)
          throw T_ParsingException(
              Format("Expression has more than %d operators", static_cast<int>(kMaxExpressionOperators)));
        const int code =
            previousOperatorFirst == '?' && operatorText[0] == ';' ? int(opElse) : OperatorCode(operatorText);
        previousOperatorFirst = operatorText[0];
        nodes.back()->SetOperator(code);
        while (i < n && t[i] == ' ') ++i;
        if (i >= n) throw T_ParsingException("Premature end of expression");
        operandStart = i;
        operandEnd = kUnset;
        readingOperator = symbolOperator = blankSeen = false;
        operatorText.clear();
        // The character after the operator starts the next operand: look at it again.
        continue;
      }
      if (c == ' ') {
        blankSeen = true;
        operandEnd = i;
      } else if (IsOperatorStart(c) || (blankSeen && c != '(')) {
        const size_t end = operandEnd == kUnset || operandEnd <= operandStart ? i : operandEnd;
        nodes.push_back(std::make_unique<T_Node>(t.substr(operandStart, end - operandStart)));
        operatorText.assign(1, c);
        readingOperator = true;
        symbolOperator = IsOperatorStart(c);
        ++i;
        continue;
      }
    }
    if (quote == 0) {
      if (c == '\'' || c == '"') quote = c;
    } else if (c == quote) {
      quote = 0;
    }
    if (quote == 0) {
      if (c == '(' || c == '[') {
        if (closers.size() >= kMaxBracketDepth)
          throw T_ParsingException(Format("Brackets nested too deeply in \"%s\"", t));
        closers.push_back(c == '(' ? ')' : ']');
      } else if (!closers.empty() && c == closers.back()) {
        closers.pop_back();
        if (closers.empty()) {
          blankSeen = true;
          operandEnd = i + 1;
        }
      }
    }
    ++i;
  }
  if (readingOperator) throw T_ParsingException("Premature end of expression");
  nodes.push_back(std::make_unique<T_Node>(t.substr(operandStart)));

  for (const auto& node : nodes) operands_.push_back(node.get());
  root_ = Build(nodes, 0, nodes.size() - 1);
  parsed_ = true;
}

std::unique_ptr<T_OPNode> T_Expression::Build(std::vector<std::unique_ptr<T_Node>>& operands, size_t first,
                                              size_t last) {
  auto node = std::make_unique<T_OPNode>();
  if (first == last) {
    node->Operand = std::move(operands[first]);
    return node;
  }
  for (int level = kHighestLevel; level >= 0; --level) {
    for (size_t k = first; k < last; ++k) {
      const int code = operands[k]->Operator();
      if (OperatorLevel(code) != level) continue;
      node->Operator = code;
      node->Left = Build(operands, first, k);
      node->Right = Build(operands, k + 1, last);
      return node;
    }
  }
  throw T_ParsingException("Premature end of expression");
}

std::shared_ptr<T_Object> T_Expression::Evaluate(T_SymbolResolver& resolver) {
  Parse();
  return root_->Evaluate(resolver);
}

std::string T_Expression::EvaluateText(T_SymbolResolver& resolver) {
  return ObjectAsText(Evaluate(resolver).get());
}

bool T_Expression::EvaluateBoolean(T_SymbolResolver& resolver) {
  return ObjectAsBoolean(Evaluate(resolver).get());
}

bool T_Expression::EvaluateOwnBoolean() {
  if (!resolver_) throw EOMInternalError(Format("No symbol resolver for \"%s\"", text_));
  return EvaluateBoolean(*resolver_);
}

double T_Expression::EvaluateNumber(T_SymbolResolver& resolver) {
  return ObjectAsNumber(Evaluate(resolver));
}

std::string T_Expression::ToString() const {
  return parsed_ && root_ ? root_->ToString() : text_;
}

}  // namespace qx
