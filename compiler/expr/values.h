#pragma once
// Values of the expression language and the roots of its node classes.
//
// Values are reference counted: an evaluation hands out std::shared_ptr, so a
// value lives as long as anyone holds it. Constants of literal operands belong
// to their operand node and are shared out of it; objects that must live as
// long as a resolver (expressions made during an evaluation) go to the
// resolver's Register.

#include <memory>
#include <string>
#include <string_view>

#include "foundation/exceptions.h"
#include "model/symbolresolver.h"

namespace qx {

// Everything that can be evaluated; Text is the source text it was made from.
class T_Evaluable : public T_Object {
public:
  explicit T_Evaluable(std::string text) : text_(std::move(text)) {}
  const std::string& Text() const { return text_; }
  // Evaluates against Resolver; the base class has no value.
  virtual std::shared_ptr<T_Object> Evaluate(T_SymbolResolver& resolver);

protected:
  std::string text_;
};

class T_Value : public T_Object {
public:
  virtual double AsNumber() const = 0;
  virtual bool AsBoolean() const = 0;
};

class T_Number : public T_Value {
public:
  explicit T_Number(double value) : value_(value) {}
  // Number parsing; raises EConvertError for a text that is no number.
  static std::shared_ptr<T_Number> FromText(const std::string& text);

  double Value() const { return value_; }
  std::string ToString() const override;
  double AsNumber() const override { return value_; }
  bool AsBoolean() const override { return value_ > 0; }

private:
  double value_;
};

class T_String : public T_Value {
public:
  explicit T_String(std::string text) : text_(std::move(text)) {}
  const std::string& Text() const { return text_; }
  std::string ToString() const override { return text_; }
  double AsNumber() const override;
  bool AsBoolean() const override;

private:
  std::string text_;
};

class T_Boolean : public T_Value {
public:
  explicit T_Boolean(bool value) : value_(value) {}
  // "true" or "yes" (any case) or exactly "1".
  static std::shared_ptr<T_Boolean> FromText(const std::string& text);

  bool Value() const { return value_; }
  std::string ToString() const override { return value_ ? "true" : "false"; }
  double AsNumber() const override { return value_ ? 1 : 0; }
  bool AsBoolean() const override { return value_; }

private:
  bool value_;
};

// --- script errors --------------------------------------------------------------------

// Base of every script error; the entry points log Message and, indented, Detail.
class T_MScriptException : public Exception {
public:
  T_MScriptException(std::string message, std::string detail = {})
      : Exception(std::move(message)), detail_(std::move(detail)) {}
  const std::string& Detail() const { return detail_; }

private:
  std::string detail_;
};

// A malformed operand or operator.
class T_InvalidEntityException : public T_MScriptException {
public:
  explicit T_InvalidEntityException(std::string message) : T_MScriptException(std::move(message)) {}
};

// An expression that ends after an operator.
class T_ParsingException : public T_MScriptException {
public:
  explicit T_ParsingException(std::string message) : T_MScriptException(std::move(message)) {}
};

// Calls or operators nested beyond their limit. Unlike other script errors it
// ends the whole expansion: the entry points inside another one pass it on, so
// that the outermost logs it once instead of every level going on after it.
class T_NestingException : public T_MScriptException {
public:
  using T_MScriptException::T_MScriptException;
};

// Not an error: tells the template processor to drop the current line
// ("LINE") or the word that holds the call ("DEFINITION").
class T_RemoveInstructionException : public T_MScriptException {
public:
  explicit T_RemoveInstructionException(std::string name) : T_MScriptException("*error"), name_(std::move(name)) {}
  const std::string& Name() const { return name_; }

private:
  std::string name_;
};

// Division by zero and invalid floating-point operations; no script error.
class EMathError : public Exception {
public:
  using Exception::Exception;
};

// --- value operations -----------------------------------------------------------------

// The user's locale decimal separator, read once.
const std::string& UserDecimalSeparator();

// Every "." becomes DecimalSeparator, then the text is read with that
// separator: blanks around, a sign, digits with one separator, an exponent.
// Raises EConvertError "'%s' is not a valid floating point value".
double TextToNumber(const std::string& text, const std::string& decimalSeparator);
double TextToNumber(const std::string& text);
// 0 when the text is no number.
double SafeTextToNumber(const std::string& text);
// Shortest general form of at most 15 significant digits, "." as decimal point.
std::string NumberToText(double value);

bool IsNumericText(std::string_view text);
bool IsBooleanText(std::string_view text);
// "true" or "yes" (any case) or exactly "1".
bool IsTrueText(std::string_view text);

// A T_Number for any object: itself when it is one, 0 for none, otherwise
// made from its text (0 for an empty text).
std::shared_ptr<T_Number> ToNumberValue(const std::shared_ptr<T_Object>& object);
// A T_Boolean's value; for any other object IsTrueText of its text; false for none.
bool IsTrueValue(const T_Object* object);

// Number and truth of any evaluation result: a value answers for itself;
// lists and branches answer through their text.
double ObjectAsNumber(const std::shared_ptr<T_Object>& object);
bool ObjectAsBoolean(const T_Object* object);
std::string ObjectAsText(const T_Object* object);

bool IsSymbolName(std::string_view text);
// The text between its enclosing quotes with doubled quotes made single.
std::string UnquoteText(const std::string& text, char quote);

}  // namespace qx
