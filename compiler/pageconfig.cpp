#include "compiler/pageconfig.h"

#include "compiler/compilesettings.h"
#include "compiler/emit/links.h"
#include "compiler/pagecommands.h"
#include "compiler/xslcompiler.h"
#include "compiler/xslprinter.h"
#include "foundation/buildstate.h"
#include "foundation/format.h"
#include "foundation/strutils.h"

namespace qx {

void TXSLCompiler::PrintPageDataSourceDescriptor() {
  TXSLPrinter& printer = XSLPrinter();
  const bool htmlDocument = CompileSettings().HtmlMode;
  const std::string blocks = printer.GetConfigBlocks();
  if (htmlDocument && blocks.empty()) return;
  const bool build = BuildRunning();
  std::string text;
  const auto append = [&text](const std::string& piece) {
    if (!text.empty()) text += "\r\n";
    text += piece;
  };
  append(build ? std::string("<root>") : Format("<qx:pds xmlns:qx=\"%s\">", kFormatNamespaceUri));
  if (!printer.ConfigPage() && !htmlDocument) {
    if (printer.AjaxSourcePage()) append("  <ajaxSourcePage>true</ajaxSourcePage>");
    append("  <language>" + printer.Language() + "</language>");
    append("  <encoding>" + printer.Encoding() + "</encoding>");
    if (printer.NoCache()) append("  <avoidCaching>true</avoidCaching>");
    if (!Trim(printer.Checkpoint()).empty()) append("  " + AccessControlXml(printer.Checkpoint()));
    if (!printer.CommandDefinitions().empty()) {
      append("");
      append("  " + BuildCommandsXml(printer.CommandDefinitions()));
    }
    if (printer.DataRequests().Count() > 0) {
      append("");
      append(printer.DataRequests().ToXml());
    }
  }
  if (!blocks.empty()) {
    append("");
    append(blocks);
  }
  append("");
  append(build ? "</root>" : "</qx:pds>");
  printer.SetDescriptor(text);
  const std::string formats = printer.GetDecimalFormats();
  printer.SetIncludeBlock(formats + (formats.empty() ? "" : "\x03\x04") + printer.IncludeBlock());
}

}  // namespace qx
