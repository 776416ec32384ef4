#pragma once
// The framework's system parameters, "sysinfo.xml" in the configuration
// folder of a built web application. The build fills the "s:" variables of
// the compile pool from a template (the project's own or the runtime
// template's) and from its build variables, and writes them out at the end of
// the run; the server configuration reads single parameters back.
//
// File: UTF-8 with the XML declaration, CR LF line ends,
//   <root>
//     <systemParameters>
//       <param name="..."[ type="..."]>value</param>
//     </systemParameters>
//   </root>
// in the order in which the variables were first created.

#include <functional>
#include <string>

namespace qx {

class TBuildList;
class TVarPool;

// Source bytes of "s:" variables that carry a type attribute.
inline constexpr char kSysinfoSystemProperty = '4';  // type="System.property"
inline constexpr char kSysinfoPassword = '1';        // type="password"

// Writes the variables of one scope of a pool (the build: scope 4, "s:").
class TQXConfig {
public:
  explicit TQXConfig(int scope, TVarPool* pool = nullptr);  // nil: the compile pool
  // The file's text without the declaration; empty when the scope has no variables.
  std::string Text() const;
  // 0 when written or when there is nothing to write; -1 on failure.
  int Write(const std::string& fileName) const;

private:
  int scope_;
  TVarPool* pool_;
};

// Reads a template: every "param" element, at any depth, sets "s:" + its name.
class TSysinfoParser {
public:
  explicit TSysinfoParser(TVarPool* pool = nullptr);  // nil: the compile pool
  // The error text ("message. Line: n"); empty when fine. Variables read
  // before an error stay set.
  std::string Parse(const std::string& text);

private:
  TVarPool* pool_;
};

// What a build run gives the sysinfo steps.
struct TSysinfoRun {
  std::string ProjectDir;  // with trailing backslash
  std::string LibraryDir;  // with trailing backslash
  std::string WebAppDir;   // with trailing backslash
  // "WEB-INF\QX-INF\config\" (+ sub-application name + "\").
  std::string ConfigSubPath = "WEB-INF\\QX-INF\\config\\";
  // A row of the build dialog (kinds of the progress rows).
  std::function<void(const std::string& text, int kind)> AddRow;
  // The project build list; nil: not recorded.
  TBuildList* ProjectBuildList = nullptr;
  // Step hooks of the run's dependency items: clear the item's value before
  // writing; take it off the host item once the file was written (it is
  // rewritten every run and not tracked further).
  std::function<void()> ClearSysinfoItem;
  std::function<void()> ForgetSysinfoItem;
  // Ends the run as failed with the message.
  std::function<void(const std::string& message)> EndBuildWithError;
};

// The template file the run reads: P + "sysinfo.xml", else the runtime
// template's; empty when neither exists.
std::string SysinfoTemplateFile(const TSysinfoRun& run);
// Fills the compile pool from the template. A template that does not parse
// adds two error rows and keeps what was read; the run goes on.
void ReadSysinfoTemplate(const TSysinfoRun& run);
// Writes the run's file; false (after EndBuildWithError) when it cannot be written.
bool WriteSysinfo(const TSysinfoRun& run);
// A parameter of the built file of web application WebAppDir (trailing
// backslash): the text of the first line that begins with
// <param name="Name">, up to "</param>"; empty when there is none. A
// parameter written with a type attribute is not found.
std::string ReadBuiltSysinfoParam(const std::string& webAppDir, const std::string& name);

}  // namespace qx
