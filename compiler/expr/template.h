#pragma once
// The % template language: %name(arguments) calls expanded line by line,
// %doif / %doelseif / %doelse / %doend blocks, definition blocks between a
// <cti:define name="..."> start tag and its end tag, and page script between
// %glojs-begin() and %glojs-end(). Works over a whole text or, for the
// rich-text writer, one line per call.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compiler/expr/evaluator.h"

namespace qx {

class TVarPool;

// The open conditional blocks. The base entry is never popped.
class T_IgnoreStack {
public:
  static constexpr int kCapacity = 100;
  enum TKind : std::uint8_t { ikNone = 0, ikIf = 1, ikElseIf = 2, ikElse = 3 };

  T_IgnoreStack();
  // Raises a script error when the blocks nest deeper than the capacity.
  void Push(bool ignore, bool taken, std::uint8_t kind);
  void Pop();
  bool Ignoring() const { return entries_.back().ignore; }
  bool Taken() const { return entries_.back().taken; }
  std::uint8_t Kind() const { return entries_.back().kind; }
  // The leading blanks that lines inside the open blocks lose.
  int IndentWidth() const { return 2 * (static_cast<int>(entries_.size()) - 1); }

private:
  struct TEntry {
    bool ignore;
    bool taken;
    std::uint8_t kind;
  };
  std::vector<TEntry> entries_;
};

class T_MScriptResolver {
public:
  T_MScriptResolver(TVarPool& pool, const std::string& text);
  ~T_MScriptResolver();
  T_MScriptResolver(const T_MScriptResolver&) = delete;
  T_MScriptResolver& operator=(const T_MScriptResolver&) = delete;

  // Expands the whole text. Raises T_MScriptException `MScript error near "<line>"`
  // with the original message as detail.
  std::string Run();
  // One line of the rich-text writer. Suppressed: the line gives no output
  // (ignored, a call's closing parenthesis still to come, or emptied by the
  // no-output marker).
  std::string ProcessLine(const std::string& line, bool& suppressed);
  // The line mode's stack; made on first use.
  T_IgnoreStack& GetIgnoreStack();

  T_QXSymbolResolver& Resolver() { return *resolver_; }

private:
  enum class TScan { Closed, Pending };

  bool ReadLine(std::string& line);
  bool ProcessCurrentLine(T_IgnoreStack* stack);
  bool ProcessGuarded(T_IgnoreStack* stack);
  size_t FindControlCall(const std::string& line, std::string& name) const;
  bool ParseCallName(size_t percent, std::string& name, size_t& open) const;
  TScan ScanArguments(size_t open, size_t& close);
  void ApplyControlCall(T_IgnoreStack& stack, const std::string& name, const std::string& args);
  bool PostProcess(std::string& line, const T_IgnoreStack* stack) const;

  std::unique_ptr<T_QXSymbolResolver> resolver_;
  std::string source_;
  size_t readPos_ = 0;
  std::string line_;
  bool end_ = false;
  bool exit_ = false;
  std::string callName_;
  std::string callArgs_;
  bool inDefinition_ = false;
  std::string definitionName_;
  std::string definitionBody_;
  bool definitionStarted_ = false;
  bool pageScript_ = false;
  bool lineMode_ = false;
  bool pending_ = false;
  std::string kept_;
  std::unique_ptr<T_IgnoreStack> lineStack_;
};

}  // namespace qx
