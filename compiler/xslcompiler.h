#pragma once
// The page compile driver: turns one page design into its XSL stylesheet or
// its finished HTML document. It resets the per-page state, reads the page
// settings (paths, skeleton, language, encoding, doctype), hands the root
// element to the element walk, lets the printer write the output, and turns
// the highest level the event log reached into the outcome: a normal return,
// or one EQXSysException carrying every logged line.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/containers.h"

namespace qx {

class TElmNode;
class TEPage;
class TXSLCompiler;

// Placement of an element handed to CompileElement.
enum TElementPlacement : int {
  epPlain = 0,
  epConditionalPlain = 1,
  epTableCell = 2,
  epConditionalTableCell = 3,
};

// The element walk: compiles Node and, through its emitter and layout, its
// descendants. Installed by the walk; without one a page compiles with an
// empty body.
using TElementWalk =
    std::function<void(TXSLCompiler& compiler, TElmNode* node, int placement, const std::string& cellSpec)>;
void SetElementWalk(TElementWalk walk);

class TXSLCompiler {
public:
  TXSLCompiler();
  ~TXSLCompiler();
  TXSLCompiler(const TXSLCompiler&) = delete;
  TXSLCompiler& operator=(const TXSLCompiler&) = delete;

  // Mode is a TCompileMode; OutputFile is empty for a context-only call;
  // Reserved is not read. Raises the outcome (see above); an exception of the
  // walk or of writing passes on unless the outcome replaces it.
  void CompilePage(TEPage* page, const std::string& outputFile, const std::string& reserved, int mode);

  // Runs the installed element walk.
  void CompileElement(TElmNode* node, int placement, const std::string& cellSpec);
  void PrintTrailerBlock();
  // The page configuration, after the walk (pageconfig.cpp).
  void PrintPageDataSourceDescriptor();
  // Expands every exported property of the page tree for the effects of its templates.
  void ApplyExportedProperties();
  // The output flags that follow from the page's doctype.
  void ApplyDocTypeFlags();

  // Element nodes being compiled, not owned: the walk pushes the previous
  // current node on entry and pops it on exit.
  std::vector<TElmNode*>& NodeStack() { return nodeStack_; }
  TElmNode* RootNode() const { return root_.get(); }
  const std::string& TemplateName() const { return templateName_; }
  std::uint8_t EmitMode() const { return emitMode_; }
  void SetEmitMode(std::uint8_t mode) { emitMode_ = mode; }
  const std::string& BaseHref() const { return baseHref_; }
  bool HasSourcePrefix() const { return !sourcePrefix_.empty(); }
  const std::string& SourcePrefix() const { return sourcePrefix_; }
  const std::string& CodeTemplate() const { return codeTemplate_; }
  void SetCodeTemplate(const std::string& text) { codeTemplate_ = text; }
  const std::string& CodeTemplateAlternative() const { return codeTemplateAlt_; }
  void SetCodeTemplateAlternative(const std::string& text) { codeTemplateAlt_ = text; }
  // Format text of the one-pixel spacer image; its %s takes extra attributes.
  const std::string& SpacerImageTag() const { return spacerImageTag_; }

  // Component-instance names ("component:instance") and open form names.
  TStringStack& ComponentInstanceNames() { return componentInstances_; }
  TStringStack& FormNames() { return formNames_; }

private:
  void PreparePage(TEPage* page, const std::string& outputFile, int mode);
  void ReadLanguage(TEPage* page);
  void PrepareSpacerImage(int mode);
  void CompileAndWrite(int mode);
  void FinishCompile();
  void RaiseOutcome(const std::string& pagePath);

  std::vector<TElmNode*> nodeStack_;
  std::unique_ptr<TElmNode> root_;
  std::string templateName_;
  std::uint8_t emitMode_ = 2;
  std::string baseHref_;
  std::string sourcePrefix_;
  std::string codeTemplate_;
  std::string codeTemplateAlt_;
  std::string spacerImageTag_;
  TStringStack componentInstances_;
  TStringStack formNames_;
};

// The program's compiler, made on first use.
TXSLCompiler& XSLCompiler();

// Installs what the lower layers read of the page compiler: the compiler
// services of the model (on top of the expression services), the compile
// hooks of the expression language and of the XML text helpers, and the
// current site's name for the path functions. The program calls it at start-up.
void InstallPageCompiler();

}  // namespace qx
