/*
 * Expands the %-calls of a script text and keeps or drops its lines according to the %doif blocks
 * around them. Run takes the whole text at once; ProcessLine is fed one input at a time and
 * carries open calls and block levels over to the next. Both go through ProcessGuarded to
 * ProcessCurrentLine, which rewrites the shared line_ in place and returns whether it is to be
 * output. A line let through then goes to PostProcess, except in a one-line text, which has no
 * blocks.
 */
#include "compiler/expr/template.h"

#include <algorithm>

#include "compiler/expr/builtins.h"
#include "compiler/expr/userfuncs.h"
#include "foundation/format.h"

namespace qx {

namespace {

// Leading blanks of block indentation that are recognised at most.
constexpr int kMaxIndentWidth = 50;

// CR LF and a lone CR each become one LF, so "a\r\nb\rc" gives three lines and ReadLine needs to
// look for LF only.
std::string LineFeedsOnly(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Applied before calls are expanded, so a "%//" that a call's result brings in stays in the
// output.
void CutComment(std::string& line) {
  const size_t at = line.find("%//");
  if (at != std::string::npos) line.erase(at);
}

void DeleteNoOutputMarks(std::string& line) {
  line.erase(std::remove(line.begin(), line.end(), kNoOutputChar), line.end());
}

bool IsControlName(const std::string& name) {
  return name == "doif" || name == "doelse" || name == "doend" || name == "doelseif";
}

bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// The "-" is needed to read names such as glojs-begin whole.
bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '@';
}

[[noreturn]] void RaiseSequenceError(const char* function) {
  throw T_MScriptException(Format("Function sequence is wrong. \"%s\" not expected", function));
}

}  // namespace

// --- T_IgnoreStack --------------------------------------------------------------------------

T_IgnoreStack::T_IgnoreStack() {
  entries_.reserve(kCapacity);
  // The bottom entry stands for text outside any block. Pop never removes it, so there is always a
  // top entry to ask.
  entries_.push_back({false, false, ikNone});
}

// The bottom entry counts towards the capacity, which leaves kCapacity - 1 levels for nested
// blocks.
void T_IgnoreStack::Push(bool ignore, bool taken, std::uint8_t kind) {
  if (static_cast<int>(entries_.size()) >= kCapacity) throw T_MScriptException("%doif blocks are nested too deeply");
  entries_.push_back({ignore, taken, kind});
}

void T_IgnoreStack::Pop() {
  if (entries_.size() > 1) entries_.pop_back();
}

// --- T_MScriptResolver ------------------------------------------------------------------

T_MScriptResolver::T_MScriptResolver(TVarPool& pool, const std::string& text)
    : resolver_(std::make_unique<T_QXSymbolResolver>(pool)), source_(LineFeedsOnly(text)) {}

T_MScriptResolver::~T_MScriptResolver() = default;

// Kept between ProcessLine calls, so a %doif in one input governs the inputs after it. Run uses a
// stack of its own.
T_IgnoreStack& T_MScriptResolver::GetIgnoreStack() {
  if (!lineStack_) lineStack_ = std::make_unique<T_IgnoreStack>();
  return *lineStack_;
}

// After the last line the position lies one past the end, not at it, so a text ending in LF still
// yields a final empty line: "a\n" gives "a", then "". Outside line mode the last line also sets
// end_, which stops the loop in Run.
bool T_MScriptResolver::ReadLine(std::string& line) {
  if (readPos_ > source_.size()) return false;
  const size_t lf = source_.find('\n', readPos_);
  if (lf == std::string::npos) {
    line = source_.substr(readPos_);
    readPos_ = source_.size() + 1;
    if (!lineMode_) end_ = true;
  } else {
    line = source_.substr(readPos_, lf - readPos_);
    readPos_ = lf + 1;
  }
  CutComment(line);
  return true;
}

// Finds the first control call. The text up to the next "(" must be exactly a control name: in
// "%done %doif(x)" the first try yields "done %doif" and fails, the second finds doif.
size_t T_MScriptResolver::FindControlCall(const std::string& line, std::string& name) const {
  for (size_t at = line.find("%do"); at != std::string::npos; at = line.find("%do", at + 1)) {
    const size_t open = line.find('(', at);
    if (open == std::string::npos) return std::string::npos;
    const std::string candidate = line.substr(at + 1, open - at - 1);
    if (IsControlName(candidate)) {
      name = candidate;
      return at;
    }
  }
  return std::string::npos;
}

bool T_MScriptResolver::ParseCallName(size_t percent, std::string& name, size_t& open) const {
  size_t i = percent + 1;
  if (i >= line_.size() || !IsNameStart(line_[i])) return false;
  while (i < line_.size() && IsNameChar(line_[i])) ++i;
  if (i >= line_.size() || line_[i] != '(') return false;
  name = line_.substr(percent + 1, i - percent - 1);
  open = i;
  return true;
}

// Finds the ")" that matches the one at Open, stepping over quoted text and nested brackets: in
// "f(a[1], ')')" the quoted parenthesis does not count. An open quote or bracket carries over into
// joined lines. Pending comes back only in line mode; otherwise a missing ")" raises.
T_MScriptResolver::TScan T_MScriptResolver::ScanArguments(size_t open, size_t& close) {
  char quote = 0;
  std::vector<char> closers;
  size_t i = open + 1;
  for (;;) {
    if (i >= line_.size()) {
      // The call goes on in the next line, joined without a separator.
      std::string next;
      if (!ReadLine(next)) {
        if (lineMode_) return TScan::Pending;
        throw T_MScriptException(Format("Missing closing parenthesis for function \"%s\"", callName_));
      }
      line_ += next;
      continue;
    }
    const char c = line_[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '(') {
      closers.push_back(')');
    } else if (c == '[') {
      closers.push_back(']');
    } else if (c == '{') {
      closers.push_back('}');
    } else if (!closers.empty() && c == closers.back()) {
      closers.pop_back();
    } else if (c == ')' && closers.empty()) {
      close = i;
      return TScan::Closed;
    }
    ++i;
  }
}

void T_MScriptResolver::ApplyControlCall(T_IgnoreStack& stack, const std::string& name, const std::string& args) {
  // Called only where the outcome counts, so conditions in skipped branches are not evaluated.
  const auto condition = [&] {
    T_Expression expression(args, resolver_.get());
    return expression.EvaluateOwnBoolean();
  };
  if (name == "doif") {
    if (stack.Ignoring()) {
      stack.Push(true, false, T_IgnoreStack::ikIf);
    } else {
      const bool c = condition();
      stack.Push(!c, c, T_IgnoreStack::ikIf);
    }
  } else if (name == "doelseif") {
    if (stack.Kind() != T_IgnoreStack::ikIf && stack.Kind() != T_IgnoreStack::ikElseIf)
      RaiseSequenceError("doelseif()");
    // Read before the Pop, because the entry holding it goes away. After the Pop, Ignoring()
    // answers for the enclosing block: if that is skipped, this branch is too, whatever the
    // earlier branches did.
    const bool taken = stack.Taken();
    stack.Pop();
    if (stack.Ignoring()) {
      stack.Push(true, false, T_IgnoreStack::ikElseIf);
    } else if (taken) {
      stack.Push(true, true, T_IgnoreStack::ikElseIf);
    } else {
      const bool c = condition();
      stack.Push(!c, c, T_IgnoreStack::ikElseIf);
    }
  } else if (name == "doelse") {
    if (stack.Kind() != T_IgnoreStack::ikIf && stack.Kind() != T_IgnoreStack::ikElseIf) RaiseSequenceError("doelse()");
    // With a condition that was false, taken is false and the else branch is output; after a taken
    // branch it is ignored. The kind ikElse makes a second doelse or a late doelseif raise.
    const bool taken = stack.Taken();
    stack.Pop();
    if (stack.Ignoring())
      stack.Push(true, false, T_IgnoreStack::ikElse);
    else
      stack.Push(taken, taken, T_IgnoreStack::ikElse);
  } else {
    if (stack.Kind() == T_IgnoreStack::ikNone) RaiseSequenceError("doend()");
    stack.Pop();
  }
}

bool T_MScriptResolver::ProcessCurrentLine(T_IgnoreStack* stack) {
  // Definition blocks.
  if (inDefinition_) {
    if (line_.find("</cti:define>") == std::string::npos) {
      if (definitionStarted_) definitionBody_ += '\n';
      definitionBody_ += line_;
      definitionStarted_ = true;
      return false;
    }
    // The body is stored as the source of a call: XSL markup is wrapped in $xsl(), everything else
    // in %().
    const std::string text = definitionBody_.find("<xsl:") == std::string::npos ? "%(" + definitionBody_ + ")"
                                                                                : "$xsl(" + definitionBody_ + ")";
    DefinedFuncs().Define(definitionName_, std::make_shared<T_String>(text));
    inDefinition_ = false;
    return false;
  }
  // Comes before the check for ignored blocks, so a definition inside a skipped branch is still
  // registered. The rest of the opening line is dropped.
  if (const size_t tag = line_.find("<cti:define "); tag != std::string::npos) {
    const size_t name = line_.find("name=\"", tag);
    const size_t quote = name == std::string::npos ? name : line_.find('"', name + 6);
    if (quote != std::string::npos) {
      definitionName_ = line_.substr(name + 6, quote - name - 6);
      definitionBody_.clear();
      definitionStarted_ = false;
      inDefinition_ = true;
      return false;
    }
  }

  std::string controlName;
  const bool hasControl = stack && FindControlCall(line_, controlName) != std::string::npos;
  const bool controlOnly = stack && stack->Ignoring();
  // Ignored lines still have to be searched for control calls, or the block's own doend would
  // never be seen.
  if (controlOnly && !hasControl) return false;

  const size_t last = line_.rfind('%');
  if (last == std::string::npos) return true;

  // Right to left: a call inside another call's arguments comes first, and a
  // splice never moves a "%" still to be visited.
  size_t p = last;
  for (;;) {
    size_t before = p;  // the next "%" is looked for before this position
    if (p + 1 < line_.size() && line_[p + 1] == '(') {
      line_.replace(p, 1, "$html");
    } else if (!controlOnly) {
      std::string name;
      size_t open = 0;
      // If A holds "B", "%vof(%vof(A))" first becomes "%vof(B)" and then the value of B.
      if (ParseCallName(p, name, open)) {
        callName_ = name;
        size_t close = 0;
        if (ScanArguments(open, close) == TScan::Pending) {
          pending_ = true;
          return false;
        }
        callArgs_ = line_.substr(open + 1, close - open - 1);
        // The remaining text of this line is still output; nothing after it is processed.
        if (name == "exit") {
          line_.erase(p, close + 1 - p);
          exit_ = end_ = true;
          return true;
        }
        if (name == "glojs-begin" || name == "glojs-end") {
          pageScript_ = name == "glojs-begin";
          return false;
        }
        // Control calls wait until the whole line has been visited, as they decide about the line
        // and not about a piece of text.
        if (!IsControlName(name)) {
          std::string result;
          bool removeWord = false;
          try {
            if (name == "vof")
              result = IsSymbolName(callArgs_) ? resolver_->GetValue(callArgs_)
                                               : T_Expression(callArgs_).EvaluateText(*resolver_);
            else
              result = T_Expression(name + "(" + callArgs_ + ")").EvaluateText(*resolver_);
          } catch (const T_RemoveInstructionException& signal) {
            if (signal.Name() == "LINE") return false;
            removeWord = true;
          }
          if (removeWord) {
            // The word reaches from the blank before the call to the blank after it, and the first
            // of the two goes with it: "a b%f(x)c d" becomes "a d".
            const size_t blank = p == 0 ? std::string::npos : line_.rfind(' ', p - 1);
            const size_t from = blank == std::string::npos ? 0 : blank;
            size_t to = line_.find(' ', close + 1);
            if (to == std::string::npos) to = line_.size();
            line_.erase(from, to - from);
            // The erased range began left of p, so the search must resume there to stay clear of
            // text that moved in from the right.
            before = from;
          } else {
            // An odd number of quotes to the left means the call stands inside a literal, so
            // quotes in the result are doubled: O'Neil in '%vof(N)' gives 'O''Neil'.
            if (std::count(line_.begin(), line_.begin() + static_cast<std::ptrdiff_t>(p), '\'') % 2 == 1) {
              std::string doubled;
              for (char c : result) {
                doubled += c;
                if (c == '\'') doubled += c;
              }
              result.swap(doubled);
            }
            line_ = line_.substr(0, p) + result + line_.substr(close + 1);
          }
        }
      }
    }
    // Position 0 has nothing to its left, and before - 1 would wrap around.
    if (before == 0) break;
    p = line_.rfind('%', before - 1);
    if (p == std::string::npos) break;
  }

  if (!stack) return true;
  // Searched again because the replacements may have moved the call. Only the first control call
  // of a line acts, and the line itself is not output.
  const size_t control = FindControlCall(line_, controlName);
  if (control == std::string::npos) return true;
  const size_t open = line_.find('(', control);
  callName_ = controlName;
  size_t close = 0;
  if (ScanArguments(open, close) == TScan::Pending) {
    pending_ = true;
    return false;
  }
  ApplyControlCall(*stack, controlName, line_.substr(open + 1, close - open - 1));
  return false;
}

// The error quotes line_ as it stands at that moment, with continuation lines joined and calls to
// the right already replaced.
bool T_MScriptResolver::ProcessGuarded(T_IgnoreStack* stack) {
  try {
    return ProcessCurrentLine(stack);
  } catch (const T_NestingException& e) {
    // Named after the innermost line only; the outer levels pass it on as it is.
    if (!e.Detail().empty()) throw;
    throw T_NestingException(Format("MScript error near \"%s\"", line_), e.Message());
  } catch (const T_MScriptException& e) {
    throw T_MScriptException(Format("MScript error near \"%s\"", line_), e.Message());
  }
}

// Indentation is removed only if the line has all of it: at width 2, "  x" becomes "x" but " x"
// stays.
bool T_MScriptResolver::PostProcess(std::string& line, const T_IgnoreStack* stack) const {
  const int width = std::min(stack ? stack->IndentWidth() : 0, kMaxIndentWidth);
  if (width > 0 && line.size() >= static_cast<size_t>(width) &&
      line.compare(0, static_cast<size_t>(width), std::string(static_cast<size_t>(width), ' ')) == 0)
    line.erase(0, static_cast<size_t>(width));
  // Tells a line that was blank anyway, which is kept, from one that held nothing but marks, which
  // is dropped.
  const bool wasEmpty = line.empty();
  DeleteNoOutputMarks(line);
  return wasEmpty || !line.empty();
}

std::string T_MScriptResolver::Run() {
  lineMode_ = false;
  if (source_.find('\n') == std::string::npos) {
    ReadLine(line_);
    if (!ProcessGuarded(nullptr)) return {};
    DeleteNoOutputMarks(line_);
    return line_;
  }

  T_IgnoreStack stack;
  std::string result;
  // A flag, since an empty result may also mean that an empty first line was already output and
  // needs its line break.
  bool first = true;
  while (!end_ && ReadLine(line_)) {
    if (!ProcessGuarded(&stack)) continue;
    if (!PostProcess(line_, &stack)) continue;
    // Lines between glojs-begin and glojs-end go to the script hook, less two leading blanks, and
    // not into the result.
    if (pageScript_) {
      const std::string script = line_.compare(0, 2, "  ") == 0 ? line_.substr(2) : line_;
      if (const auto& add = ExprCompileHooks().AddProcessScript) add(script);
      continue;
    }
    if (!first) result += '\n';
    result += line_;
    first = false;
  }
  return result;
}

// Suppressed tells "no line at all" from an empty line, as both return an empty string.
std::string T_MScriptResolver::ProcessLine(const std::string& input, bool& suppressed) {
  lineMode_ = true;
  suppressed = false;
  std::string text = input;
  DeleteNoOutputMarks(text);
  if (pending_) {
    // The unexpanded input is kept, so a continued call is processed again from the start of the
    // joined text.
    kept_ += text;
    pending_ = false;
  } else {
    kept_ = text;
  }
  if (exit_ || kept_.empty()) return {};

  // The kept text is the one line there is; a call left open waits for the next input.
  source_ = kept_;
  // Past the end, so that ReadLine fails at once and an open call is reported as Pending.
  readPos_ = source_.size() + 1;
  line_ = kept_;
  CutComment(line_);
  T_IgnoreStack& stack = GetIgnoreStack();
  const bool output = ProcessGuarded(&stack);
  if (pending_ || !output) {
    suppressed = true;
    return {};
  }
  if (line_.empty()) return {};
  if (!PostProcess(line_, &stack)) {
    suppressed = true;
    return {};
  }
  return line_;
}

}  // namespace qx
