/*
 * Implements the values of the expression language and the conversions between text, numbers and
 * truth. Number reading first checks the accepted form by hand and then passes a plain C form to
 * from_chars; number writing rounds to 15 significant digits and lays them out itself, so neither
 * depends on the process locale. The ObjectAs functions let a value answer for itself and send
 * other objects through their text. The last part tests symbol names and removes quotes.
 */
#include "compiler/expr/values.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "foundation/format.h"
#include "foundation/locales.h"
#include "foundation/strutils.h"

namespace qx {

std::shared_ptr<T_Object> T_Evaluable::Evaluate(T_SymbolResolver&) {
  return nullptr;
}

// --- values ----------------------------------------------------------------------------

std::shared_ptr<T_Number> T_Number::FromText(const std::string& text) {
  return std::make_shared<T_Number>(TextToNumber(text));
}

std::string T_Number::ToString() const {
  return NumberToText(value_);
}

double T_String::AsNumber() const {
  return TextToNumber(text_);
}

bool T_String::AsBoolean() const {
  return IsTrueText(text_);
}

std::shared_ptr<T_Boolean> T_Boolean::FromText(const std::string& text) {
  return std::make_shared<T_Boolean>(IsTrueText(text));
}

// --- numbers ---------------------------------------------------------------------------

const std::string& UserDecimalSeparator() {
  // The initializer runs at the first call only, so a later change of the user's locale has no
  // effect on a running process. An empty answer falls back to ".".
  static const std::string separator = [] {
    std::string s = GetLocaleText(GetUserLCID(), TLocaleInfo::DecimalSeparator);
    return s.empty() ? std::string(".") : s;
  }();
  return separator;
}

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The searched text must not be empty, since an empty match would never move start forward.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
  std::string out;
  size_t start = 0;
  for (size_t at; (at = text.find(from, start)) != std::string::npos; start = at + from.size())
    out.append(text, start, at - start).append(to);
  return out.append(text, start, std::string::npos);
}

[[noreturn]] void RaiseNotANumber(const std::string& text) {
  throw EConvertError(Format("'%s' is not a valid floating point value", text));
}

}  // namespace

double TextToNumber(const std::string& source, const std::string& decimalSeparator) {
  // With "," as separator, "1.5" turns into "1,5" and "1,5" stays as it is, so both read as 1.5.
  // With "." as separator "1,5" is refused. Error messages quote the text after this replacement.
  const std::string text = decimalSeparator == "." ? source : ReplaceAll(source, ".", decimalSeparator);
  // The accepted form is checked here and handed on in the C form, so that
  // the process locale never decides.
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  std::string plain;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    // A leading plus is accepted but not copied, because from_chars takes no plus there. In the
    // exponent it does, so that sign is copied below.
    if (text[i] == '-') plain += '-';
    ++i;
  }
  // Counts the digits on both sides of the separator together: "5." and ".5" are numbers, a
  // separator alone is not.
  int digits = 0;
  while (i < n && IsDigit(text[i])) plain += text[i++], ++digits;
  if (!decimalSeparator.empty() && text.compare(i, decimalSeparator.size(), decimalSeparator) == 0) {
    plain += '.';
    i += decimalSeparator.size();
    while (i < n && IsDigit(text[i])) plain += text[i++], ++digits;
  }
  if (digits == 0) RaiseNotANumber(text);
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    int expDigits = 0;
    while (i < n && IsDigit(text[i])) plain += text[i++], ++expDigits;
    if (expDigits == 0) RaiseNotANumber(text);
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) RaiseNotANumber(text);

  double value = 0;
  const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // The exponent letter was written as a small e whatever the source had, so one search finds a
  // negative exponent. "1e999" raises, "1e-999" gives 0.
  if (ec == std::errc::result_out_of_range) {
    // Overflow is no number the platform reads; underflow reads as zero.
    const bool tiny = plain.find("e-") != std::string::npos;
    if (!tiny) RaiseNotANumber(text);
    return 0;
  }
  if (ec != std::errc() || end != plain.data() + plain.size()) RaiseNotANumber(text);
  return value;
}

double TextToNumber(const std::string& text) {
  return TextToNumber(text, UserDecimalSeparator());
}

double SafeTextToNumber(const std::string& text) {
  try {
    return TextToNumber(text);
  } catch (const EConvertError&) {
    return 0;
  }
}

std::string NumberToText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // Negative zero compares equal to 0 as well, so "-0" is never written.
  if (value == 0) return "0";

  // d.dddddddddddddde[+-]x: the 15 significant digits and the exponent.
  char buf[64];
  // Precision 14 counts the digits after the point; with the one before it that makes 15. For
  // 1234.5 the buffer holds "1.23450000000000e+03", which leaves the digits "12345" and exponent
  // 3.
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  const std::string sci(buf, res.ptr);
  size_t at = 0;
  std::string out;
  if (sci[0] == '-') {
    out = "-";
    at = 1;
  }
  const size_t e = sci.find('e');
  std::string digits;
  for (size_t i = at; i < e; ++i)
    if (sci[i] != '.') digits += sci[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::stoi(sci.substr(e + 1));

  // Plain notation covers exponents -4 to 14. 1e15 becomes "1E15" and 0.000015 becomes "1.5E-5",
  // without a plus sign or padding zeros in the exponent.
  if (exponent >= 15 || exponent < -4) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += "E" + std::to_string(exponent);
  } else if (exponent >= 0) {
    // Exponent 3 means four digits before the point, so "12345" becomes "1234.5". With fewer
    // digits than that, zeros fill up: "15" with exponent 2 gives "150".
    const size_t intLen = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intLen) {
      out += digits + std::string(intLen - digits.size(), '0');
    } else {
      out += digits.substr(0, intLen) + "." + digits.substr(intLen);
    }
  } else {
    // 0.00012 has the digits "12" and exponent -4, so three zeros go between the point and the
    // digits.
    out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  return out;
}

// --- text tests --------------------------------------------------------------------------

bool IsNumericText(std::string_view text) {
  // Refuses empty and blank text, which also makes reading text[0] below valid. The test is
  // narrower than TextToNumber: blanks around the number, an exponent or a "," make it false.
  if (Trim(text).empty()) return false;
  size_t i = 0;
  if (text[0] == '+' || text[0] == '-') i = 1;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (!IsDigit(c)) {
      return false;
    }
  }
  return true;
}

bool IsBooleanText(std::string_view text) {
  return SameText(text, "true") || SameText(text, "false");
}

bool IsTrueText(std::string_view text) {
  return SameText(text, "true") || SameText(text, "yes") || text == "1";
}

std::shared_ptr<T_Number> ToNumberValue(const std::shared_ptr<T_Object>& object) {
  if (!object) return std::make_shared<T_Number>(0);
  if (auto number = std::dynamic_pointer_cast<T_Number>(object)) return number;
  if (dynamic_cast<const T_Evaluable*>(object.get()) || dynamic_cast<const T_Value*>(object.get())) {
    const std::string text = object->ToString();
    // Text that is not empty and is no number raises EConvertError from here to the caller.
    return std::make_shared<T_Number>(text.empty() ? 0 : TextToNumber(text));
  }
  return std::make_shared<T_Number>(0);
}

bool IsTrueValue(const T_Object* object) {
  if (!object) return false;
  if (const auto* b = dynamic_cast<const T_Boolean*>(object)) return b->Value();
  return IsTrueText(object->ToString());
}

double ObjectAsNumber(const std::shared_ptr<T_Object>& object) {
  // Asking the value first matters for booleans: true answers 1 here, whereas ToNumberValue would
  // try to read the text "true" as a number and raise.
  if (const auto* value = dynamic_cast<const T_Value*>(object.get())) return value->AsNumber();
  return ToNumberValue(object)->Value();
}

bool ObjectAsBoolean(const T_Object* object) {
  // Differs from IsTrueValue for numbers: 5 is true here because it is above 0, but false there
  // because its text is neither "true", "yes" nor "1".
  if (const auto* value = dynamic_cast<const T_Value*>(object)) return value->AsBoolean();
  return IsTrueValue(object);
}

std::string ObjectAsText(const T_Object* object) {
  return object ? object->ToString() : std::string();
}

// --- symbols and strings ---------------------------------------------------------------

namespace {

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

bool IsSymbolName(std::string_view text) {
  if (text == ".") return true;
  std::string_view name = text;
  const size_t colon = text.find(':');
  if (colon != std::string_view::npos) {
    // The prefix letters form two groups, worth 1 and 10. One letter of each gives 11 and passes
    // in either order, as in "qc:"; two of the same group give 2 or 20 and are refused. An empty
    // prefix weighs 0 and passes.
    int weight = 0;
    for (char c : text.substr(0, colon)) {
      if (c == 'b' || c == 'n' || c == 'q')
        weight += 1;
      else if (c == 'c' || c == 'g' || c == 'p' || c == 's')
        weight += 10;
      else
        return false;
    }
    if (weight != 0 && weight != 1 && weight != 10 && weight != 11) return false;
    name = text.substr(colon + 1);
    if (name.find(':') != std::string_view::npos) return false;
  }
  // An empty name counts as a symbol, both for an empty text and after a prefix such as "q:".
  if (name.empty()) return true;
  const char first = name[0];
  if (!IsLetter(first) && first != '_' && first != '@' && first != '/' && first != '.') return false;
  for (char c : name.substr(1)) {
    if (!IsLetter(c) && !IsDigit(c) && c != '_' && c != '-' && c != '@' && c != '^' && c != '/' && c != '.')
      return false;
  }
  return true;
}

std::string UnquoteText(const std::string& text, char quote) {
  // The length test keeps a single quote character from serving as both the opening and the
  // closing quote.
  if (text.size() < 2 || text.front() != quote || text.back() != quote)
    throw T_InvalidEntityException(Format("Invalid expression entity \"%s\"", text));
  const std::string inner = text.substr(1, text.size() - 2);
  std::string out;
  out.reserve(inner.size());
  for (size_t i = 0; i < inner.size(); ++i) {
    // Inside the quotes a quote character must come doubled: with ' as quote, 'it''s' gives it's,
    // while 'it's' raises.
    if (inner[i] == quote) {
      if (i + 1 < inner.size() && inner[i + 1] == quote) {
        out += quote;
        ++i;
      } else {
        throw T_InvalidEntityException(Format("Invalid string constant \"%s\"", inner));
      }
    } else {
      out += inner[i];
    }
  }
  return out;
}

}  // namespace qx
