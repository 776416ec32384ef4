#pragma once
// A page in memory with the page compiler installed, as the emitters see it
// while a stylesheet compiles: the compile in progress, XSL mode, inline CSS,
// and an element made current the way the element walk does it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compiler/attrlist.h"
#include "compiler/compilesettings.h"
#include "compiler/emit/emitters.h"
#include "compiler/emit/support.h"
#include "compiler/stylestacks.h"
#include "compiler/xslcompiler.h"
#include "compiler/xslprinter.h"
#include "foundation/eventlog.h"
#include "foundation/xmltext.h"
#include "model/varpool.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/tests/pagefixture.h"

namespace qx::test {

inline const std::string kIn = "\x03\x03", kNl = "\x03\x04", kOut = "\x03\x05";

class EmitTest : public PageModelTest {
protected:
  void SetUp() override {
    PageModelTest::SetUp();
    InstallPageCompiler();
    TCompileSettings& cs = CompileSettings();
    cs.CompileInProgress = true;
    // What the driver's doctype step gives a stylesheet.
    cs.Closer = "/";
    cs.LineBreak = "<br/>";
    cs.Nbsp = "<xsl:text disable-output-escaping=\"yes\">&amp;nbsp;</xsl:text>";
    XSLPrinter().Reset("");
    XSLPrinter().SetClassUsageMode(0);
    StyleStacks().ClearAll();
    ResetCompileStacks();
    page = NewPage("home", ":\\Site1\\pages\\home.qxpa");
    panel = Add(page.get(), "Panel1", kPanel);
  }

  void TearDown() override {
    SetCurrentElementNode(nullptr);
    nodes.clear();
    SetResourceLinkHooks({});
    SetThumbnailProbe({});
    ResetElementAttributes();
    ExtraAttributes().Clear();
    StyleStacks().ClearAll();
    ResetCompileStacks();
    XSLPrinter().Reset("");
    CompileSettings() = TCompileSettings();
    SetXSLPrinterHooks({});
    SetXmlTextCompileHooks({});
    SetCurrentSiteNameHook({});
    VarPool().ClearScope(vsPlain);
    GetEventHandler()->Clear();
    PageModelTest::TearDown();
  }

  // The element becomes the current node and element, as the walk makes it.
  TElmNode* MakeCurrent(TBaseElement* element) {
    nodes.push_back(std::make_unique<TElmNode>(nullptr, dmUndecided, element));
    SetCurrentElementNode(nodes.back().get());
    CompileSettings().CurrentElement = element;
    return nodes.back().get();
  }

  static void HtmlDocument(bool xhtml = false) {
    TCompileSettings& cs = CompileSettings();
    cs.HtmlMode = true;
    cs.XslMode = false;
    cs.Xhtml = xhtml;
    cs.Closer = xhtml ? "/" : "";
    cs.LineBreak = "<br" + cs.Closer + ">";
    cs.Nbsp = "&nbsp;";
  }

  // A property at a dotted path, made with its parents.
  static TProperty* Set(TProperty* owner, const std::string& path, const std::string& value, int type = 0) {
    TProperty* at = owner;
    size_t start = 0;
    for (;;) {
      const size_t dot = path.find('.', start);
      const std::string name = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
      TProperty* next = at->SubProperties().Find(name);
      if (!next)
        next = at->SubProperties().AddProperty(name, static_cast<std::uint8_t>(dot == std::string::npos ? type : 0));
      at = next;
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
    at->SetValue(value);
    return at;
  }

  static std::vector<std::string> Logged() {
    std::vector<std::string> out;
    const TVantorEventHandler* log = GetEventHandler();
    for (int i = 0; i < log->Count(); ++i)
      out.push_back(std::to_string(log->GetItem(i)->Level()) + " " + log->GetItem(i)->Text());
    return out;
  }

  NodePtr<TEPage> page;
  TBaseElement* panel = nullptr;
  std::vector<std::unique_ptr<TElmNode>> nodes;
};

}  // namespace qx::test
