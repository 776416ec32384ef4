#pragma once
// Markup the built-ins make for the element being compiled: one tag whose
// attribute values may hold dynamic macros (a value $if(condition;value)
// becomes an xsl:if around an xsl:attribute), the attribute and script
// property lists of genattrs() and js-props(), the property paths of vofd()
// and the element checks of check-required-props(), check-name-assigned()
// and check-in-config-page(). The checks only log, at level 3.

#include <string>

#include "compiler/attrlist.h"

namespace qx {

class T_SymbolResolver;

class TXSLElement {
public:
  explicit TXSLElement(std::string tag) : tag_(std::move(tag)) {}

  // An empty value adds nothing; a value without macros (or any value in an
  // HTML document) is a plain attribute; others become XSL.
  void AddAttribute(const std::string& name, const std::string& value);
  std::string StaticAttributeText() const;
  // Empty in an HTML document.
  std::string DynamicAttributeText() const;
  std::string Print() const;

  // On: the dynamic attributes stand on lines of their own, one level in.
  void SetLayout(bool on) { layout_ = on; }

private:
  std::string tag_;
  TXSLAttrList static_;
  TXSLAttrList dynamic_;
  std::string content_;
  bool layout_ = true;
};

// genattrs(): "name:expression" items separated by ","; the plain attributes,
// then ">", then an xsl:attribute line for each value with a macro.
std::string BuildElementAttributes(const std::string& spec, T_SymbolResolver& resolver);
// js-props(): "name:expression" items as a script object body: a:'1', b:'x'.
// "path/*" takes every leaf below the property at that path; "-name" drops an entry.
std::string BuildJsPropertyList(const std::string& spec, T_SymbolResolver& resolver);
// Apostrophes and backslashes escaped for a script string, except inside $vof( and $xsl( calls.
std::string EscapeForScriptString(const std::string& text);
// vofd(): "[element path/]property" from the current element ("/" first: from
// its page); the element's path, "/" and the property; empty when no element is there.
std::string ResolveElementPropertyPath(const std::string& path);

void CheckRequiredProperties(const std::string& list);
void CheckNameAssigned();
void CheckInConfigPage();

}  // namespace qx
