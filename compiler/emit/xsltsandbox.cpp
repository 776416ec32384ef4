#include "compiler/emit/xsltsandbox.h"

#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>

#include "foundation/strutils.h"

namespace qx {

namespace {

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

void FillError(xmlParserCtxt* ctxt, TXmlParseError& error, const char* fallback) {
  const xmlError* last = ctxt ? xmlCtxtGetLastError(ctxt) : nullptr;
  error.Line = last ? last->line : 0;
  error.Pos = last ? last->int2 : 0;
  error.Reason = last && last->message ? Trim(last->message) : std::string();
  if (error.Reason.empty()) error.Reason = fallback;
}

}  // namespace

TXmlErrorCapture::TXmlErrorCapture()
    : genericContext_(xmlGenericErrorContext),
      generic_(xmlGenericError),
      structuredContext_(xmlStructuredErrorContext),
      structured_(xmlStructuredError),
      xsltContext_(xsltGenericErrorContext),
      xslt_(xsltGenericError) {
  xmlSetGenericErrorFunc(this, &TXmlErrorCapture::OnGeneric);
  xmlSetStructuredErrorFunc(this, &TXmlErrorCapture::OnStructured);
  xsltSetGenericErrorFunc(this, &TXmlErrorCapture::OnGeneric);
}

TXmlErrorCapture::~TXmlErrorCapture() {
  xmlSetGenericErrorFunc(genericContext_, generic_);
  xmlSetStructuredErrorFunc(structuredContext_, structured_);
  xsltSetGenericErrorFunc(xsltContext_, xslt_);
}

std::string TXmlErrorCapture::Message() const {
  std::string out;
  size_t start = 0;
  while (start <= text_.size()) {
    size_t end = text_.find('\n', start);
    if (end == std::string::npos) end = text_.size();
    const std::string line = Trim(text_.substr(start, end - start));
    if (!line.empty() && line != "^") {
      if (!out.empty()) out += ' ';
      out += line;
    }
    start = end + 1;
  }
  return out;
}

void TXmlErrorCapture::OnGeneric(void* context, const char* format, ...) {
  va_list args;
  va_start(args, format);
  char buffer[1024];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  static_cast<TXmlErrorCapture*>(context)->text_ += buffer;
}

void TXmlErrorCapture::OnStructured(void* context, xmlErrorPtr error) {
  if (!error || !error->message) return;
  auto* self = static_cast<TXmlErrorCapture*>(context);
  self->text_ += error->message;
  if (self->text_.empty() || self->text_.back() != '\n') self->text_ += '\n';
}

std::string ParseXml(const std::string& text, TXmlPtr<xmlDoc>& doc) {
  TXmlPtr<xmlParserCtxt> ctxt(xmlNewParserCtxt());
  if (!ctxt) return "out of memory";
  doc.reset(xmlCtxtReadMemory(ctxt.get(), text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", kParseOptions));
  // An undeclared prefix is an error of the document, as the server's processor sees it.
  if (doc && ctxt->wellFormed && ctxt->nsWellFormed) return {};
  const xmlError* error = xmlCtxtGetLastError(ctxt.get());
  const std::string reason = error && error->message ? Trim(error->message) : std::string();
  doc.reset();
  return reason.empty() ? std::string("The document is not well-formed.") : reason;
}

bool ParseXmlFile(const std::string& nativePath, TXmlPtr<xmlDoc>& doc, TXmlParseError& error) {
  error = TXmlParseError();
  TXmlPtr<xmlParserCtxt> ctxt(xmlNewParserCtxt());
  if (!ctxt) {
    error.Reason = "out of memory";
    return false;
  }
  doc.reset(xmlCtxtReadFile(ctxt.get(), nativePath.c_str(), nullptr, kParseOptions));
  if (doc && ctxt->wellFormed && ctxt->nsWellFormed) return true;
  FillError(ctxt.get(), error, doc ? "The document is not well-formed." : "The file cannot be read.");
  doc.reset();
  return false;
}

TXmlPtr<xsltSecurityPrefs> CheckSecurityPrefs() {
  TXmlPtr<xsltSecurityPrefs> prefs(xsltNewSecurityPrefs());
  if (!prefs) return prefs;
  for (xsltSecurityOption option :
       {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY, XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
    xsltSetSecurityPrefs(prefs.get(), option, xsltSecurityForbid);
  return prefs;
}

TDefaultSecurityScope::TDefaultSecurityScope(xsltSecurityPrefs* prefs) : previous_(xsltGetDefaultSecurityPrefs()) {
  xsltSetDefaultSecurityPrefs(prefs);
}

TDefaultSecurityScope::~TDefaultSecurityScope() {
  xsltSetDefaultSecurityPrefs(previous_);
}

}  // namespace qx
