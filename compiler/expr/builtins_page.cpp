// The built-ins on variables, on the page being compiled and on the build.

#include <algorithm>
#include <vector>

#include "compiler/attrlist.h"
#include "compiler/compilesettings.h"
#include "compiler/emit/emitters.h"
#include "compiler/emit/links.h"
#include "compiler/emit/macros.h"
#include "compiler/emit/support.h"
#include "compiler/expr/builtins.h"
#include "compiler/expr/evaluator.h"
#include "compiler/expr/processlist.h"
#include "compiler/expr/userfuncs.h"
#include "compiler/expr/xslelement.h"
#include "compiler/stylestacks.h"
#include "compiler/xslprinter.h"
#include "compiler/xsltext.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/pathfuncs.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "foundation/uiservices.h"
#include "foundation/vocabulary.h"
#include "foundation/xmltext.h"
#include "model/element.h"
#include "model/selectors.h"
#include "model/varpool.h"
#include "pagemodel/project.h"

namespace qx {

namespace {

using TResult = std::shared_ptr<T_Object>;
using TBody = TResult (*)(const std::string& name, const TArgList& args, T_SymbolResolver& r);

TBuiltinFunction Builtin(size_t required, TBody body) {
  return [required, body](const std::string& name, const TArgList& args, T_SymbolResolver& r) {
    RequireArguments(args, required, name);
    return body(name, args, r);
  };
}

std::string Text(const TArgList& args, size_t i, T_SymbolResolver& r) {
  return ArgumentText(args, i, r);
}

std::string Written(const TArgList& args, size_t i) {
  return ArgumentWritten(args, i);
}

bool Has(const std::string& text, const char* word) {
  return text.find(word) != std::string::npos;
}

// --- variables and definitions -------------------------------------------------------------

// The printer's class usage mode and compact flag from a USE_CLASSES value.
void ApplyClassUsage(const std::string& value) {
  TXSLPrinter& printer = XSLPrinter();
  const bool oneForEach = Has(value, "oneforeach"), compact = Has(value, "compact");
  const bool always = Has(value, "always"), exceptWh = Has(value, "exceptwh");
  if (oneForEach) {
    printer.SetCompactClasses(false);
    printer.SetClassUsageMode(2);
  } else if (compact) {
    printer.SetCompactClasses(true);
    printer.SetClassUsageMode(2);
  }
  if (always)
    printer.SetClassUsageMode(3);
  else if (exceptWh)
    printer.SetClassUsageMode(1);
  if (!oneForEach && !compact && !always && !exceptWh) printer.SetClassUsageMode(TextToBool(value) != 0 ? 2 : 0);
}

TResult Set(const std::string& name, const TArgList& args, T_SymbolResolver& r) {
  const std::string variable = ArgumentSymbol(args, 0, name);
  const std::string value = Text(args, 1, r);
  if (SameText(variable, "USE_CLASSES")) ApplyClassUsage(value);
  TVarPool& pool = ResolverPool(r);
  pool.SetVariableTracked(variable, value, '0');
  // The element's own copy, which vofd() markers of the element find.
  if (const TBaseElement* element = CompiledElement()) {
    std::string qualified = element->GetElementPath("") + "/" + variable;
    std::replace(qualified.begin(), qualified.end(), '/', '_');
    pool.SetVariableTracked(qualified, value, '0');
  }
  return NoOutputMarker();
}

// Numbers add up while no separator is given; texts are joined.
std::string Accumulate(const std::string& current, const std::string& added, const std::string& separator) {
  if (separator.empty() && (current.empty() || IsNumericText(current)) && IsNumericText(added))
    return NumberToText(SafeTextToNumber(current) + SafeTextToNumber(added));
  if (separator.empty()) return current + added;
  if (!current.empty()) return current + separator + added;
  return added;
}

TResult Acc(const std::string& name, const TArgList& args, T_SymbolResolver& r) {
  const std::string variable = ArgumentSymbol(args, 0, name);
  const std::string added = Text(args, 1, r);
  const std::string separator = Text(args, 2, r);
  r.SetValue(variable, Accumulate(r.GetValue(variable), added, separator));
  return NoOutputMarker();
}

TResult AccFs(const std::string&, const TArgList& args, T_SymbolResolver& r) {
  const std::string list = Text(args, 0, r);
  const std::string separator = Text(args, 1, r);
  const std::string joiner = Text(args, 4, r);
  std::vector<std::string> items;
  if (separator.empty()) {
    for (char c : list) items.emplace_back(1, c);
  } else {
    TItemParserEx parser(list, separator[0], true);
    while (!parser.Eof()) items.push_back(Trim(parser.Next()));
  }
  std::string total;
  for (const std::string& item : items) {
    r.SetValue(".", item);
    if (HasArgument(args, 2) && !ObjectAsBoolean(ArgumentValue(args, 2, r).get())) continue;
    total = Accumulate(total, Text(args, 3, r), joiner);
  }
  if (IsNumericText(total)) return NumberResult(SafeTextToNumber(total));
  if (total.empty() && IsNumericText(Written(args, 3))) return NumberResult(0);
  return TextResult(total);
}

// --- page output ---------------------------------------------------------------------------

TResult Glojs(const std::string&, const TArgList& args, T_SymbolResolver& r) {
  TXSLPrinter& printer = XSLPrinter();
  const std::string a = Text(args, 0, r);
  if (args.size() < 2) {
    printer.AddProcessScript(a);
  } else if (a == "true") {
    printer.AddProcessScript(Text(args, 1, r));
  } else if (a != "false") {
    printer.AddPageScript(a, TextToXml(Text(args, 1, r), false, false), true);
  }
  return NoOutputMarker();
}

TResult Crehi(const std::string&, const TArgList& args, T_SymbolResolver& r) {
  TXSLElement input("input");
  const auto add = [&input](const std::string& name, const std::string& value) {
    input.AddAttribute(name, TextToXml(value, true, false));
  };
  add("type", "hidden");
  add("name", Written(args, 0));
  add("id", Written(args, 1));
  if (args.size() > 3 && HasArgument(args, 2)) {
    for (size_t i = 2; i + 1 < args.size(); i += 2) add(Written(args, i), Text(args, i + 1, r));
  } else if (HasArgument(args, 2)) {
    add("value", Text(args, 2, r));
  }
  XSLPrinter().AppendCapture(input.Print());
  return NoOutputMarker();
}

TResult Vofd(const std::string&, const TArgList& args, T_SymbolResolver&) {
  const std::string marker = InEmbeddedScript() ? "***VOFD_INSERTION_POINT:XSL_TEXT:" : "***VOFD_INSERTION_POINT:";
  return TextResult(marker + ResolveElementPropertyPath(Written(args, 0)) + "|" + XSLPrinter().IndentMarker());
}

// --- element attributes ------------------------------------------------------------------------

TResult Attr(const std::string&, const TArgList& args, T_SymbolResolver& r) {
  const std::string name = Written(args, 0);
  const std::string value = Text(args, 1, r);
  std::string entry = name;
  if (IsStyleAttribute(entry, CurrentElementKind()))
    ExtraAttributes().Add(entry, "?s:" + value);
  else
    ExtraAttributes().Add(entry, value);
  TXSLPrinter& printer = XSLPrinter();
  if (!printer.UsesQzNamespace() && (StartsWithText(name, "qz:") || Has(name, "!qz:")))
    printer.SetUsesQzNamespace(true);
  return NoOutputMarker();
}

// --- queries ---------------------------------------------------------------------------------

TResult ElmSelect(const std::string&, const TArgList& args, T_SymbolResolver&) {
  TBaseElement* element = CompiledElement();
  if (!element) return NoOutputMarker();
  std::string names;
  if (const auto selection = SelectElementsByPath(element, Written(args, 0), false))
    for (const TSelectedElement& selected : *selection) AppendDelimited(names, selected.Name, ",");
  return TextResult(names);
}

TResult PageList(const std::string&, const TArgList&, T_SymbolResolver&) {
  TBaseElement* element = CompiledElement();
  if (!element) return NoOutputMarker();
  std::vector<TBaseElement*> pages;
  ListSitePages(element, pages);
  std::vector<std::string> names;
  for (const TBaseElement* page : pages) names.push_back(page->GetName());
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  std::string out;
  for (const std::string& n : names) AppendDelimited(out, n, ",");
  return TextResult(out);
}

std::string LookupEntryText(const TLookUpEntry& e) {
  std::string unit = e.UnitCaption;
  std::replace(unit.begin(), unit.end(), '\\', '/');
  return "{name:'" + e.ElementName + "',unit:'" + unit + "',path:'" + e.ElementPath + "',htmlid:'" + e.HtmlId +
         "',page:'" + e.UnitAddress + "',form:'" + e.ProcessFormName + "'}";
}

TResult Lookup(const std::string&, const TArgList& args, T_SymbolResolver&) {
  std::vector<std::string> fields;
  TItemParserEx parser(Written(args, 0), ';', true);
  while (!parser.Eof()) fields.push_back(Trim(parser.Next()));
  const std::string filter = fields.empty() ? std::string() : fields[0];
  const std::string markers = fields.size() > 1 ? fields[1] : std::string();
  const int mode = Has(markers, "*co") ? (Has(markers, "*ps") ? 1 : 2) : 0;

  // The site comes from the page being edited; without one there is no list.
  TBaseElement* active = GetActivePageModel();
  auto* site = active ? dynamic_cast<TProjectSite*>(active->GetSite()) : nullptr;
  if (!site) return TextResult("[]");
  TLookupList list;
  if (Written(args, 1) == "true") {
    const std::string rest = Trim(ReplaceAllText(ReplaceAllText(markers, "*co", ""), "*un", ""));
    TBaseElement* current = CompiledElement();
    TBaseElement* root = !rest.empty() && rest != "*ps" && current ? current : active;
    list = site->LookupCache().CollectPageNames(root, filter);
  } else {
    list = site->LookupCache().GetLookupList(filter, mode);
  }
  std::string out;
  for (const auto& [key, entry] : list) AppendDelimited(out, LookupEntryText(entry), ",");
  return TextResult("[" + out + "]");
}

TResult Href(const std::string&, const TArgList& args, T_SymbolResolver& r) {
  const std::string x = Text(args, 0, r);
  if (x.find_first_of("./") != std::string::npos) return TextResult(x);
  const TBaseElement* page = XSLPrinter().Page();
  const TBaseElement* site = page ? page->GetSite() : nullptr;
  if (!site) site = CurrentSite();
  const std::string siteName = site ? site->GetName() : std::string();
  // The page's file in project notation below the site's folder.
  const std::string file = ":\\" + siteName + "\\" + x;
  return TextResult(PathToFileUrl(MakeRelativeUrl(LinkSettings().LinkPageFile, file)));
}

// --- build -----------------------------------------------------------------------------------

TResult ReqItem(const std::string&, const TArgList& args, T_SymbolResolver& r) {
  TBaseElement* current = CompiledElement();
  if (!current) return NoOutputMarker();
  // A stand-in element whose file is where the reference is resolved from.
  const TBaseElement* base = current->GetBase();
  NodePtr<TBaseElement> temporary = MakeNode<TBaseElement>();
  temporary->SetName(current->GetName());
  temporary->SetFileName(base ? base->GetFilePath() : current->GetFilePath());
  TProperty* item =
      temporary->SubProperties().AddProperty("reqitem", static_cast<std::uint8_t>(PropertyTypeFromName("file")));
  item->SetValue(Text(args, 0, r));
  const char* const attributes[] = {"item-type", "source-prefix", "target-prefix"};
  for (size_t i = 0; i < 3; ++i)
    if (HasArgument(args, i + 1)) item->SetAttr(attributes[i], Text(args, i + 1, r));
  CheckElementResources(temporary.get());
  return NoOutputMarker();
}

TResult ProcessList(const std::string& name, const TArgList& args, T_SymbolResolver& r) {
  const std::string xmlVariable = HasArgument(args, 2) ? ArgumentSymbol(args, 2, name) : std::string();
  const std::string namesVariable = HasArgument(args, 3) ? ArgumentSymbol(args, 3, name) : std::string();
  const std::string list = Text(args, 0, r);
  const std::unique_ptr<TProcessListModel> model = CreateProcessListModel(CompiledElement(), Written(args, 0));
  const bool read = model && (Has(Trim(list), "<call") ? model->ReadXml(list) : model->ReadShortForm(list));
  if (!read) throw T_MScriptException("The value of \"Process List\" property is invalid");
  model->ResolveItems();
  if (!xmlVariable.empty()) {
    model->SetParameter(Text(args, 1, r));
    r.SetValue(xmlVariable, model->GetXml(2));
  }
  if (!namesVariable.empty()) r.SetValue(namesVariable, model->GetBindingList());
  return NoOutputMarker();
}

}  // namespace

TBuiltinRows PageBuiltinFunctions() {
  return {
      // variables and definitions
      {"set", Builtin(2, Set)},
      {"acc", Builtin(2, Acc)},
      {"accfs", Builtin(4, AccFs)},
      {"push", Builtin(2,
                       [](const std::string& n, const TArgList& a, T_SymbolResolver& r) {
                         const std::string variable = ArgumentSymbol(a, 0, n);
                         ResolverPool(r).PushVariable(variable, Text(a, 1, r));
                         return NoOutputMarker();
                       })},
      {"pop", Builtin(1,
                      [](const std::string& n, const TArgList& a, T_SymbolResolver& r) {
                        ResolverPool(r).PopVariable(ArgumentSymbol(a, 0, n));
                        return NoOutputMarker();
                      })},
      {"define", Builtin(2,
                         [](const std::string& n, const TArgList& a, T_SymbolResolver&) {
                           const std::string function = ArgumentSymbol(a, 0, n);
                           DefinedFuncs().Define(function, std::make_shared<T_Expression>(Written(a, 1)));
                           return NoOutputMarker();
                         })},
      // messages
      {"echo", Builtin(1,
                       [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                         ShowMessage(Text(a, 0, r));
                         return NoOutputMarker();
                       })},
      {"error", Builtin(1,
                        [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                          GetEventHandler()->AddEvent(Text(a, 0, r), 3);
                          return NoOutputMarker();
                        })},
      // page output
      {"config", Builtin(1,
                         [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                           XSLPrinter().AddConfigBlock(Text(a, 0, r));
                           return NoOutputMarker();
                         })},
      {"decfmt", Builtin(3,
                         [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                           const std::string grouping = Text(a, 1, r);
                           XSLPrinter().AddDecimalFormat(Written(a, 0), grouping, Text(a, 2, r));
                           return NoOutputMarker();
                         })},
      {"glojs", Builtin(1, Glojs)},
      {"regds", Builtin(1,
                        [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                          (void)XSLPrinter().RecordDataPaths(Text(a, 0, r));
                          return NoOutputMarker();
                        })},
      {"xf", Builtin(1,
                     [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                       const std::string request = Trim(Text(a, 0, r));
                       if (StartsWithText(request, "<dataRequest ")) XSLPrinter().DataRequests().Parse(request);
                       return NoOutputMarker();
                     })},
      {"crehi", Builtin(1, Crehi)},
      {"vofd", Builtin(1, Vofd)},
      {"dyn", Builtin(1, [](const std::string&, const TArgList& a,
                            T_SymbolResolver& r) { return TextResult(ConvertMacrosToXsl(Text(a, 0, r))); })},
      // element attributes and checks
      {"attr", Builtin(2, Attr)},
      {"style", Builtin(2,
                        [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                          ExtraAttributes().Add(Written(a, 0), "?s:" + Text(a, 1, r));
                          return NoOutputMarker();
                        })},
      {"genattrs",
       Builtin(1, [](const std::string&, const TArgList& a,
                     T_SymbolResolver& r) { return TextResult(BuildElementAttributes(Text(a, 0, r), r)); })},
      {"js-props",
       [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
         RequireArguments(a, 1, "pf-props");
         return TextResult(BuildJsPropertyList(Text(a, 0, r), r));
       }},
      {"reqprops", Builtin(1,
                           [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                             CheckRequiredProperties(Text(a, 0, r));
                             return NoOutputMarker();
                           })},
      {"check-required-props", Builtin(1,
                                       [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                                         CheckRequiredProperties(Text(a, 0, r));
                                         return NoOutputMarker();
                                       })},
      {"check-name-assigned", Builtin(0,
                                      [](const std::string&, const TArgList&, T_SymbolResolver&) {
                                        CheckNameAssigned();
                                        return NoOutputMarker();
                                      })},
      {"check-in-config-page", Builtin(0,
                                       [](const std::string&, const TArgList&, T_SymbolResolver&) {
                                         CheckInConfigPage();
                                         return NoOutputMarker();
                                       })},
      // element, page and site queries
      {"parpath", Builtin(3,
                          [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                            const std::string op = Text(a, 1, r);
                            return TextResult(FindAncestorByProperty(Written(a, 0), Text(a, 2, r), op));
                          })},
      {"elmselect", Builtin(1, ElmSelect)},
      {"pagelist", Builtin(0, PageList)},
      {"lookup", Builtin(1, Lookup)},
      {"href", Builtin(1, Href)},
      {"fname", Builtin(1,
                        [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                          if (a.size() < 2) return TextResult(ResolveResourceUrl("x", Text(a, 0, r)));
                          return TextResult(ResolveResourceUrl(Written(a, 0), Text(a, 1, r)));
                        })},
      {"access-control", Builtin(1, [](const std::string&, const TArgList& a,
                                       T_SymbolResolver& r) { return TextResult(AccessControlXml(Text(a, 0, r))); })},
      {"cfgname", Builtin(1, [](const std::string&, const TArgList& a,
                                T_SymbolResolver& r) { return TextResult(Text(a, 0, r)); })},
      // build
      {"reqitem", Builtin(1, ReqItem)},
      {"shared-source", Builtin(1,
                                [](const std::string&, const TArgList& a, T_SymbolResolver& r) {
                                  AddLibraryFolder(Text(a, 0, r));
                                  return NoOutputMarker();
                                })},
      {"process-list", Builtin(3, ProcessList)},
      {"encpass", Builtin(1, [](const std::string&, const TArgList& a,
                                T_SymbolResolver& r) { return TextResult(ScramblePassword(Text(a, 0, r))); })},
  };
}

}  // namespace qx
