#pragma once
// The process list of an element ("proclist" properties): an ordered tree of
// calls of process elements, query processes and templates. The value is
// stored as XML; an older ";"-separated form with nesting levels is still
// read. The list is written in two ways: the edit form kept in the property
// and the compiled form handed to the generated page. No widgets here: page
// compiles and unattended builds read the same values.

#include <memory>
#include <string>
#include <vector>

namespace qx {

class TBaseElement;

// The three ways a block's records are picked.
struct TSelectionMode {
  const char* Mode;        // "OnlyOneSelected"
  const char* Code;        // "oos", in a template's block list
  const char* Filters[2];  // record-filter texts that select it
};
extern const TSelectionMode kSelectionModes[3];

struct TCallParam {
  std::string Name;
  std::string Value;
  std::unique_ptr<TCallParam> Clone() const { return std::make_unique<TCallParam>(*this); }
};

// The process elements and blocks that an element's process list can name.
// The caller owns it; calls only point at it.
class TProcListEnv {
public:
  struct TProcess {
    std::string Name;  // the last name of the element's path
    TBaseElement* Element = nullptr;
  };

  // Looks the processes and blocks up from Element with the selector of the
  // property at PropertyPath ("restr", expanded), else the default ones.
  static std::unique_ptr<TProcListEnv> Create(TBaseElement* element, const std::string& propertyPath);

  TBaseElement* Element = nullptr;
  std::string PropertyPath;
  std::vector<std::string> Blocks;
  std::vector<TProcess> Processes;

  // The nearest "ProcessBlock" owner of the process named by the last part of Name.
  TBaseElement* FindBlockOwner(const std::string& name) const;
  bool HasBlock(const std::string& name) const;
  // The first process whose name ends with Name.
  TBaseElement* FindProcess(const std::string& name) const;
};

// One call; the root (kind 0) holds the top-level calls and is never written.
class TCallElement {
public:
  enum : int { kRoot = 0, kProcess = 1, kQueryProcess = 2, kTemplate = 3 };

  TCallElement() = default;
  TCallElement(const TCallElement&) = delete;
  TCallElement& operator=(const TCallElement&) = delete;

  int Kind = kRoot;
  std::string Name;
  std::string Condition;  // "if"
  std::string StepName;
  std::string RecordFilter;
  // For a template call a "," list of blocks, each with an optional ":" and selection code.
  std::string BlockName;
  std::string OutputTo;
  // The level, with the logger and ":" in front when a logger is given.
  std::string LogLevel;
  std::string Reset;
  std::vector<std::unique_ptr<TCallParam>> Params;
  std::vector<std::unique_ptr<TCallElement>> Items;
  // On the root only: what process names get in front in the compiled form.
  std::string NamePrefix;

  void SetEnvironment(TProcListEnv* env) { env_ = env; }
  TProcListEnv* Environment() const { return env_; }

  TCallElement* AddItem();

  // Reads the XML form into Items. False on a parse error, with the reader's
  // message in ErrorMessage(); the items read before the error stay.
  bool LoadFromXml(const std::string& text);
  const std::string& ErrorMessage() const { return error_; }
  // Reads the older form into Items. A level that does not read as an
  // integer raises EConvertError.
  void LoadFromList(const std::string& text);

  // The items as XML, joined with CR LF; Compiled false gives the edit form.
  // A name beginning with ":" turns its item into a template call.
  std::string SaveToXml(bool compiled, int indent);
  std::string GetCompiledXml(int indent) { return SaveToXml(true, indent); }
  // The blocks used, each with the strongest selection mode met: "B1:mode,B2".
  std::string GetBlockList() const;
  // Messages for calls whose process or block the environment does not know.
  std::vector<std::string> CheckReferences(bool withBlocks) const;

private:
  void write(std::string& out, bool compiled, int indent, const std::string& prefix);
  void checkReferences(std::vector<std::string>& messages, bool withBlocks) const;

  TProcListEnv* env_ = nullptr;
  std::string error_;
};

// A property value is read with the XML reader when it holds "<call".
bool IsProcessListXml(const std::string& value);
// A text without its surrounding blanks is balanced: brackets and quotes close
// (the check of preconditions and record filters).
bool IsBalancedExpression(const std::string& text);
// Lets the compiler's process-list() read values through this model.
void InstallProcessListModel();

}  // namespace qx
