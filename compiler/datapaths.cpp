// Data path rewrite of the page printer: authors write /customer.name, the
// page's XSL reads /root/customer/name, and the server is asked for exactly
// the data sets and fields that were written.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "compiler/xslprinter.h"

namespace qx {

namespace {

// The private "<" of macro arguments (character 20) counts as "<" in all three sets.
// Characters before a "/" that may start a path.
constexpr std::string_view kPathLeaders = " ,=*\\+()%&!<>|[\x14";
// Characters after a "/" that keep it from starting a path.
constexpr std::string_view kNoPathFollowers = " \"!'^+%&/()=?#${[]}\\|-*~,;`.<>@\x14";
// Characters that end a path.
constexpr std::string_view kPathStops = " /=*\\+[](){}%&!,;<>|\x14";

bool In(std::string_view set, char c) {
  return set.find(c) != std::string_view::npos;
}

// A slash inside the text counts only after one of the leaders, so a/b stays a relative step, and
// in //x neither slash starts a path: the first is followed by a slash, the second preceded by
// one.
bool StartsPath(const std::string& text, size_t at) {
  if (at > 0 && !In(kPathLeaders, text[at - 1])) return false;
  if (at + 1 >= text.size()) return false;
  const char next = text[at + 1];
  if (In(kNoPathFollowers, next)) return false;
  // U+00BD and U+0080.
  if (next == '\xC2' && at + 2 < text.size() && (text[at + 2] == '\xBD' || text[at + 2] == '\x80')) return false;
  return true;
}

struct TDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct TCtxtFree {
  void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

// libxml2 keeps an undeclared prefix in the node name itself and sets no namespace, so xsl:if
// comes out the same whether or not the prefix was declared.
std::string QualifiedName(const xmlChar* name, const xmlNs* ns) {
  std::string qualified = reinterpret_cast<const char*>(name);
  if (ns && ns->prefix) qualified = std::string(reinterpret_cast<const char*>(ns->prefix)) + ":" + qualified;
  return qualified;
}

std::string AttributeValue(xmlAttr* attr) {
  xmlChar* raw = xmlNodeGetContent(reinterpret_cast<xmlNode*>(attr));
  std::string value = raw ? reinterpret_cast<const char*>(raw) : "";
  xmlFree(raw);
  return value;
}

}  // namespace

void TXSLPrinter::AddDataRequirement(const std::string& path) {
  if (!path.empty()) dataRequests_->AddRequest(path, "");
}

// A request can be listed both whole and by field: /order and /order.id give order and order.id.
// With several fields, a.b.c gives a.b and a.c.
std::vector<std::string> TXSLPrinter::DataRequirements() const {
  std::vector<std::string> paths;
  for (int i = 0; i < dataRequests_->Count(); ++i) {
    const TDataReq* r = dataRequests_->GetItem(i);
    if (r->SelectAllForced) paths.push_back(r->Name);
    for (int n = 0; n < r->Nodes.Count(); ++n) paths.push_back(r->Name + "." + r->Nodes.GetItem(n)->Name);
  }
  return paths;
}

// One pass with a small state machine: quoted text and braces are copied untouched, and a path,
// started only in plain text, runs to the next stop. With a rootPath_ of /root/, /customer.name =
// 'a/b' becomes /root/customer/name = 'a/b' and customer.name is recorded. Only dots name fields:
// /customer/name ends at its second slash and records customer, the whole data set.
std::string TXSLPrinter::RecordDataPaths(const std::string& input) {
  if (input.find('/') == std::string::npos) return input;
  // The blank closes a path at the very end.
  const std::string text = input + " ";
  const std::string& root = rootPath_;
  enum { kPlain, kApostrophe, kQuote, kBrace } state = kPlain;
  std::string out, path;
  bool inPath = false;
  out.reserve(text.size() + 16);
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (inPath) {
      if (!In(kPathStops, c)) {
        path += c;
        // The output gets the XPath spelling while path keeps the author's, so customer^2.name is
        // written as customer_2/name but recorded with its caret and dot.
        out += c == '.' ? '/' : c == '^' ? '_' : c;
        ++i;
        continue;
      }
      AddDataRequirement(path);
      inPath = false;
    }
    switch (state) {
      case kApostrophe:
      case kQuote:
        if (c == (state == kApostrophe ? '\'' : '"')) state = kPlain;
        out += c;
        ++i;
        continue;
      case kBrace:
        if (c == '}') state = kPlain;
        out += c;
        ++i;
        continue;
      case kPlain: break;
    }
    if (c == '\'' || c == '"' || c == '{') {
      state = c == '\'' ? kApostrophe : c == '"' ? kQuote : kBrace;
    } else if (c == '/' && StartsPath(text, i)) {
      path.clear();
      inPath = true;
      // An already rooted path keeps its one root.
      i += text.compare(i, root.size(), root) == 0 && !root.empty() ? root.size() : 1;
      // The root's last character gives way to the slash, so rootPath_ has to end in a slash
      // itself or it would lose a letter.
      out += root.empty() ? "/" : root.substr(0, root.size() - 1) + "/";
      continue;
    }
    out += c;
    ++i;
  }
  out.pop_back();
  return out;
}

namespace {

// The inside of every attribute value template through Rewrite.
template <class F>
std::string RewriteValueTemplates(const std::string& value, F rewrite) {
  std::string out;
  for (size_t i = 0; i < value.size();) {
    if (value[i] != '{' || (i > 0 && value[i - 1] == '{')) {
      out += value[i++];
      continue;
    }
    size_t end = i + 1;
    // Quotes are tracked so that a closing brace inside a string does not end the template, as in
    // {concat('}', /a.b)}.
    for (char quote = 0; end < value.size(); ++end) {
      const char c = value[end];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (c == '}') {
        break;
      }
    }
    if (end >= value.size()) {
      out.append(value, i);
      break;
    }
    // A doubled brace survives this: from {{a/b}} the body {a/b goes to the rewrite, which copies
    // everything after an open brace, and the second closing brace follows as ordinary text.
    out += "{" + rewrite(value.substr(i + 1, end - i - 1)) + "}";
    i = end + 1;
  }
  return out;
}

// The select and test of xsl elements are expressions and are rewritten whole; in other
// attributes, even a select of another element, only the parts in braces are. The result tells the
// caller whether the tree must be written out at all.
template <class F>
bool RewriteElementPaths(xmlNode* node, F rewrite) {
  bool changed = false;
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    const bool xsl = QualifiedName(node->name, node->ns).rfind("xsl:", 0) == 0;
    for (xmlAttr* attr = node->properties; attr; attr = attr->next) {
      const std::string name = QualifiedName(attr->name, attr->ns);
      const std::string value = AttributeValue(attr);
      const std::string rewritten =
          xsl && (name == "select" || name == "test") ? rewrite(value) : RewriteValueTemplates(value, rewrite);
      if (rewritten == value) continue;
      xmlSetNsProp(node, attr->ns, attr->name, reinterpret_cast<const xmlChar*>(rewritten.c_str()));
      changed = true;
    }
    if (RewriteElementPaths(node->children, rewrite)) changed = true;
  }
  return changed;
}

}  // namespace

std::string TXSLPrinter::RewriteFragmentPaths(const std::string& text) {
  if (text.find("<xsl:") == std::string::npos && text.find('{') == std::string::npos) return text;
  const std::string wrapped = "<r>" + text + "</r>";
  std::unique_ptr<xmlParserCtxt, TCtxtFree> ctxt(xmlNewParserCtxt());
  if (!ctxt) return text;
  // Fragments use the xsl prefix undeclared; the parse is only for the tree.
  std::unique_ptr<xmlDoc, TDocFree> doc(xmlCtxtReadMemory(ctxt.get(), wrapped.data(), static_cast<int>(wrapped.size()),
                                                          nullptr, "UTF-8",
                                                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  // The undeclared xsl prefix is a namespace error, which does not clear wellFormed; broken markup
  // does, and such a fragment is returned unchanged with nothing recorded.
  if (!doc || !ctxt->wellFormed) return text;
  xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!root) return text;
  const auto rewrite = [this](const std::string& value) { return RecordDataPaths(value); };
  // Serializing may respell markup, such as empty elements, so it is done only after a real
  // change. Paths found in an unchanged tree have still been recorded.
  if (!RewriteElementPaths(root, rewrite)) return text;

  xmlBuffer* buffer = xmlBufferCreate();
  if (!buffer) return text;
  xmlSaveCtxt* save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL);
  if (!save) {
    xmlBufferFree(buffer);
    return text;
  }
  // The wrapper's children alone: its own tags never reach the text.
  for (xmlNode* child = root->children; child; child = child->next) xmlSaveTree(save, child);
  // Closing flushes the pending output into the buffer, so the buffer is read only afterwards; it
  // still has to be freed separately.
  xmlSaveClose(save);
  std::string out(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                  static_cast<size_t>(xmlBufferLength(buffer)));
  xmlBufferFree(buffer);
  return out;
}

}  // namespace qx
