#pragma once
// The XSLT processor as the compiler runs it: documents parsed without
// network access, stylesheets run with network access and file writing
// forbidden (also for what they import), and the processor's reports
// collected instead of printed. The syntax checks of the macros and the
// transformation of previews share it.

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>

#include <memory>
#include <string>

namespace qx {

// Collects what libxml2 and libxslt report while it lives, and puts their
// previous handlers back afterwards.
class TXmlErrorCapture {
public:
  TXmlErrorCapture();
  ~TXmlErrorCapture();
  TXmlErrorCapture(const TXmlErrorCapture&) = delete;
  TXmlErrorCapture& operator=(const TXmlErrorCapture&) = delete;

  bool Any() const { return !text_.empty(); }
  // The reports as one line; the caret lines that point into an expression are dropped.
  std::string Message() const;

private:
  static void OnGeneric(void* context, const char* format, ...);
  static void OnStructured(void* context, xmlErrorPtr error);

  void* genericContext_;
  xmlGenericErrorFunc generic_;
  void* structuredContext_;
  xmlStructuredErrorFunc structured_;
  void* xsltContext_;
  xmlGenericErrorFunc xslt_;
  std::string text_;
};

struct TXmlFree {
  void operator()(xmlDoc* p) const { xmlFreeDoc(p); }
  void operator()(xmlParserCtxt* p) const { xmlFreeParserCtxt(p); }
  void operator()(xsltStylesheet* p) const { xsltFreeStylesheet(p); }
  void operator()(xsltTransformContext* p) const { xsltFreeTransformContext(p); }
  void operator()(xsltSecurityPrefs* p) const { xsltFreeSecurityPrefs(p); }
};
template <class T>
using TXmlPtr = std::unique_ptr<T, TXmlFree>;

// Where and why a document did not parse.
struct TXmlParseError {
  int Line = 0;
  int Pos = 0;
  std::string Reason;
};

// Empty when the UTF-8 text parses; else the parser's reason.
std::string ParseXml(const std::string& text, TXmlPtr<xmlDoc>& doc);
// A file (native path) in the encoding it declares; false with the error when
// it does not parse or cannot be read.
bool ParseXmlFile(const std::string& nativePath, TXmlPtr<xmlDoc>& doc, TXmlParseError& error);

// Processor rules that keep a stylesheet off the network and the disk's write
// side, also for the imports read while it is parsed.
TXmlPtr<xsltSecurityPrefs> CheckSecurityPrefs();

// Makes Prefs the processor's default rules while it lives; the stylesheet
// parser reads its imports under the default rules.
class TDefaultSecurityScope {
public:
  explicit TDefaultSecurityScope(xsltSecurityPrefs* prefs);
  ~TDefaultSecurityScope();
  TDefaultSecurityScope(const TDefaultSecurityScope&) = delete;
  TDefaultSecurityScope& operator=(const TDefaultSecurityScope&) = delete;

private:
  xsltSecurityPrefs* previous_;
};

}  // namespace qx
