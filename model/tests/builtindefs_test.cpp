/*
 * Checks the built-in definition documents twice: as texts, for their line ends, indentation and
 * first lines, and as the models built from them, for the names, order and attributes of the
 * definitions. One global environment builds the models before the first test, and the tests reach
 * them mostly through Node, which follows exact names only. Tables of rows hold the expected
 * attributes. AttributeCheck compares each row and remembers what it saw, and a final walk over
 * the tree reports what no row named, so a change to a document needs a matching change to the
 * tables here.
 */
#include "model/builtindefs.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "foundation/strutils.h"
#include "foundation/testing/testutil.h"

namespace qx {
namespace {

// Loaded once for the whole program; every test reads the same models.
class DefinitionsEnv : public ::testing::Environment {
public:
  // googletest calls this once inside RUN_ALL_TESTS, before the first test. It has to come before
  // the tests because Node starts from DefinitionsRoot, and a test run alone through a filter
  // still gets its models this way. The rebuilding test at the end builds them again, so a test
  // should fetch its definitions itself and not take them over from another test.
  void SetUp() override { BuildBaseDefinitions(); }
};
// googletest takes ownership of the environment, so nothing here deletes it. The variable is never
// read; it exists because its initializer registers the environment during static initialization,
// which is before main can call RUN_ALL_TESTS. Registered later than that call, SetUp would not
// run in time.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new DefinitionsEnv);

// Walks the tree by exact names, so that no recursive or user-defined rule
// answers for a node that is missing.
const TOMDef* Node(TDefinitionDocument doc, const std::string& path) {
  // The root is asked for on each call and not kept, since the rebuilding test may replace the
  // models between two calls.
  const TOMDef* d = DefinitionsRoot(doc);
  // A document without a root is answered like a missing name, so callers need one null test for
  // both.
  if (!d) return nullptr;
  // Paths begin with a dot, as in ".page.rect.width", and the first character is dropped unseen:
  // "page.rect" would look for "age". A path must not be empty, since substr(1) of an empty string
  // throws. "." alone leaves nothing to walk and gives the root.
  std::string rest = path.substr(1);
  // Two things end the walk: no names left, which is success, or a null from FindChild, after
  // which d must not be used again.
  while (d && !rest.empty()) {
    std::string part;
    // rest is both the text to split and the place for what follows the dot, so each turn uses up
    // one name. For ".page.rect.width" the parts are "page", "rect" and "width"; with the last one
    // rest becomes empty and the loop ends.
    SplitAtFirst(rest, ".", part, rest);
    // FindChild is asked for one level at a time. FindDefinition would not do here: the lookup
    // test shows it answering ".page.prop.anything" with the x-x template and finding items below
    // a repeated page, so a node lacking in the tree could seem present.
    d = d->FindChild(part);
  }
  // Null when a name was missing on the way. Expect reports that as a failure, while the loop over
  // the shared rows takes it to mean that the kind lacks the property.
  return d;
}
const TOMDef* ElementNode(const std::string& path) {
  return Node(TDefinitionDocument::Element, path);
}

// "a, b(c d(e))": the children's names, sub-properties in parentheses.
std::string Names(const TOMDef* d, const char* separator = ", ") {
  // d must not be null. The separator counts for this level alone: the recursive call always
  // passes a blank, so in the result a comma parts the children of d and blanks part everything
  // deeper. d's own name is not in the text.
  std::string s;
  for (int i = 0; i < d->GetChildCount(); ++i) {
    const TOMDef* c = d->GetChild(i);
    // Written before each name but the first, so neither end of a list carries a stray separator
    // that would break the comparison.
    if (i > 0) s += separator;
    s += c->GetName();
    // Brackets appear only around existing children: a rect with left and top gives "rect(left
    // top)", a childless dock just "dock". Deeper levels nest the same way, as in
    // "designprops(bgcolor border(width color) image ...)" of the html kind.
    if (c->GetChildCount() > 0) s += "(" + Names(c, " ") + ")";
  }
  return s;
}

// The properties of each kind as the documents give them, sub-properties in parentheses.
const std::pair<const char*, const char*> kKindLists[] = {
    {"page",
     "var, prop(x-x), language, charset, title, metas, theme, align, rect(width height), fixedwidth, fixedheight, "
     "restr(ns nd ro nc add), font(inherit family size style weight decoration transform color), background(color "
     "image sound loop), colors(link vlink alink), class, events(onblur onclick ondblclick onerror onfocus onkeydown "
     "onkeypress onkeyup onleave onload onmousedown onmousemove onmouseout onmouseover onmouseup onresize onunload), "
     "elements, previewxml, genhtml, useqx, roottag, ctdef, headhtml, basehref, srcprefix, xslcode, htmlcode, nocache, "
     "checkpoint, cmddef, pdr, ptemplc, confpage, lookup, resourcedsn, doctype(public system), xsl-document-layout, "
     "html-document-layout, note"},
    {"panel",
     "dispif, var, htmlid, rollup, unrolledheight, rect(left top width height), fixedwidth, fixedheight, dock, "
     "anchors(left top right bottom), restr(ll lt lh lw ns nd ro nc add), prop(x-x), title, font(inherit family size "
     "style weight decoration transform color), background(color image repeat), border(width color), class, compact, "
     "onslip(align valign), events(onclick onbeforecreate oncreate ondblclick onkeydown onkeypress onkeyup onmousedown "
     "onmousemove onmouseout onmouseover onmouseup), repeat(foreach sort direction blockby xslparms), elements, ctdef, "
     "ctdefbc, xslcode, htmlcode, reqitems(item), reqscript, note, handlepos"},
    {"text",
     "dispif, htmlid, rect(left top width height), fixedwidth, fixedheight, dock, anchors(left top right bottom), "
     "restr(ll lt lh lw ns nd ro), prop(x-x), value, format, embscript, href(value type site target accesskey class), "
     "bookmark, atype, multiline, buildbreaks, wsidv, align, valign, title, font(inherit family size style weight "
     "decoration transform color), background(color image repeat), border(width color), class, events(onblur onclick "
     "oncreate ondblclick onfocus onkeydown onkeypress onkeyup onmousedown onmousemove onmouseout onmouseover "
     "onmouseup), label(for accesskey), ctdef, xslcode, htmlcode, reqitems(item), reqscript, note"},
    {"richtext",
     "dispif, var, rect(left top width height), fixedwidth, fixedheight, dock, anchors(left top right bottom), "
     "restr(ll lt lh lw ns nd ro), prop(x-x), bgcolor, border(width color), htmlvalue, streamvalue, xmlvalue, valign, "
     "ctdef, xslcode, htmlcode, shands, note"},
    {"image",
     "dispif, htmlname, htmlid, rect(left top width height), dock, anchors(left top right bottom), restr(ll lt lh lw "
     "ns nd ro), fixed, border(width color), class, prop(x-x), source, lowsrc, href(value type site target accesskey), "
     "atype, alt, tabindex, title, map, thumbnail, onslip(align valign), events(onabort onblur onclick oncreate "
     "ondblclick onerror onfocus onkeydown onkeypress onkeyup onload onmousedown onmousemove onmouseout onmouseover "
     "onmouseup), ctdef, xslcode, htmlcode, reqitems(item), reqscript, note"},
    {"action",
     "dispif, htmlname, htmlid, rect(left top width height), dock, anchors(left top right bottom), restr(ll lt lh lw "
     "ns nd ro), prop(x-x), value, align, valign, href(value type site target accesskey class), atype, kind, source, "
     "disabled, readonly, tabindex, title, font(inherit family size style weight decoration transform color), bgcolor, "
     "class, onslip(align valign), events(onblur onclick oncreate ondblclick onfocus onkeydown onkeypress onkeyup "
     "onmousedown onmousemove onmouseout onmouseover onmouseup), ctdef, xslcode, htmlcode, reqitems(item), reqscript, "
     "note"},
    {"object",
     "dispif, htmlname, htmlid, rect(left top width height), dock, anchors(left top right bottom), restr(ll lt lh lw "
     "ns nd ro), prop(x-x), classid, codebase, data, mimetype, param(x-x), params, embed(useembed pluginspage alt), "
     "tabindex, title, href(value type site target), onslip(align valign), events(onblur onclick oncreate ondblclick "
     "onfocus onkeydown onkeypress onkeyup onload onmousedown onmousemove onmouseout onmouseover onmouseup), ctdef, "
     "xslcode, htmlcode, reqitems(item), reqscript, note"},
    {"condpanel",
     "dispif, var, prop(x-x), rollup, unrolledheight, rect(left top width height), fixedwidth, fixedheight, dock, "
     "anchors(left top right bottom), restr(ll lt lh lw ns nd ro nc add), genas, divpos, elements, ctdef, ctdefbc, "
     "xslcode, reqitems(item), note, handlepos"},
    {"condition",
     "var, htmlid, genprecond, test, prop(x-x), title, font(inherit family size style weight decoration transform "
     "color), background(color image repeat), border(width color), class, onslip(align valign), events(onclick "
     "onbeforecreate oncreate ondblclick onkeydown onkeypress onkeyup onmousedown onmousemove onmouseout onmouseover "
     "onmouseup), repeat(foreach sort direction blockby), elements, ctdef, ctdefbc, xslcode, htmlcode, reqitems(item), "
     "reqscript, note"},
    {"form",
     "dispif, var, htmlname, htmlid, rollup, unrolledheight, rect(left top width height), fixedwidth, fixedheight, "
     "dock, anchors(left top right bottom), restr(ll lt lh lw ns nd ro nc add), prop(x-x), href(value type site "
     "target), method, enctype, charset, title, font(inherit family size style weight decoration transform color), "
     "background(color image repeat), border(width color), class, onslip(align valign), events(onclick onbeforecreate "
     "oncreate ondblclick onkeydown onkeypress onkeyup onmousedown onmousemove onmouseout onmouseover onmouseup "
     "onreset onsubmit), repeat(foreach sort direction blockby xslparms), elements, reqitems(item), reqscript, ctdef, "
     "ctdefbc, xslcode, htmlcode, note, handlepos"},
    {"editbox",
     "dispif, var, htmlname, htmlid, rect(left top width height), dock, anchors(left top right bottom), restr(ll lt lh "
     "lw ns nd ro), prop(x-x), value, format, kind, align, maxlength, disabled, readonly, accesskey, tabindex, title, "
     "font(inherit family size style weight decoration transform color), bgcolor, class, onslip(align valign), "
     "events(onblur onchange onclick oncreate ondblclick onfocus onkeydown onkeypress onkeyup onmousedown onmousemove "
     "onmouseout onmouseover onmouseup onselect), ctdef, xslcode, htmlcode, reqitems(item), reqscript, note"},
    {"editarea",
     "dispif, var, htmlname, htmlid, rect(left top width height), dock, anchors(left top right bottom), restr(ll lt lh "
     "lw ns nd ro), prop(x-x), value, align, disabled, readonly, accesskey, tabindex, title, font(inherit family size "
     "style weight decoration transform color), bgcolor, class, onslip(align valign), events(onblur onchange onclick "
     "oncreate ondblclick onfocus onkeydown onkeypress onkeyup onmousedown onmousemove onmouseout onmouseover "
     "onmouseup onselect), ctdef, xslcode, htmlcode, reqitems(item), reqscript, note"},
    {"button",
     "dispif, var, htmlname, htmlid, rect(left top width height), dock, anchors(left top right bottom), restr(ll lt lh "
     "lw ns nd ro), prop(x-x), value, htmlvalue, href(value type site accesskey), kind, atype, disabled, readonly, "
     "tabindex, title, font(inherit family size style weight decoration transform color), class, onslip(align valign), "
     "events(onblur onclick oncreate ondblclick onfocus onkeydown onkeypress onkeyup onmousedown onmousemove "
     "onmouseout onmouseover onmouseup), ctdef, xslcode, htmlcode, reqitems(item), reqscript, note"},
    {"checkbox",
     "dispif, var, htmlname, htmlid, rect(left top width height), dock, anchors(left top right bottom), restr(ll lt ns "
     "nd ro), prop(x-x), value, checked, disabled, readonly, accesskey, tabindex, title, class, onslip(align valign), "
     "events(onblur onchange onclick oncreate ondblclick onfocus onkeydown onkeypress onkeyup onmousedown onmousemove "
     "onmouseout onmouseover onmouseup onselect), ctdef, xslcode, htmlcode, reqitems(item), reqscript, note"},
    {"radiobutton",
     "dispif, var, htmlname, htmlid, rect(left top width height), dock, anchors(left top right bottom), restr(ll lt ns "
     "nd ro), prop(x-x), value, checked, groupname, disabled, readonly, accesskey, tabindex, title, class, "
     "onslip(align valign), events(onblur onchange onclick oncreate ondblclick onfocus onkeydown onkeypress onkeyup "
     "onmousedown onmousemove onmouseout onmouseover onmouseup onselect), ctdef, xslcode, htmlcode, reqitems(item), "
     "reqscript, note"},
    {"combobox",
     "dispif, var, htmlname, htmlid, rect(left top width height), dock, anchors(left top right bottom), restr(ll lt lh "
     "lw ns nd ro), prop(x-x), options, bind, value, align, disabled, accesskey, tabindex, title, font(inherit family "
     "size style weight decoration transform color), bgcolor, class, onslip(align valign), events(onblur onchange "
     "onclick oncreate ondblclick onfocus onkeydown onkeypress onkeyup onmousedown onmousemove onmouseout onmouseover "
     "onmouseup), ctdef, xslcode, htmlcode, reqitems(item), reqscript, note"},
    {"listbox",
     "dispif, var, htmlname, htmlid, rect(left top width height), dock, anchors(left top right bottom), restr(ll lt lh "
     "lw ns nd ro), prop(x-x), options, bind, value, multiple, align, disabled, accesskey, tabindex, title, "
     "font(inherit family size style weight decoration transform color), bgcolor, class, onslip(align valign), "
     "events(onblur onchange onclick oncreate ondblclick onfocus onkeydown onkeypress onkeyup onmousedown onmousemove "
     "onmouseout onmouseover onmouseup), ctdef, xslcode, htmlcode, reqitems(item), reqscript, note"},
    {"filebox",
     "dispif, var, htmlname, htmlid, rect(left top width height), dock, anchors(left top right bottom), restr(ll lt lh "
     "lw ns nd ro), prop(x-x), value, format, kind, align, disabled, readonly, accesskey, tabindex, title, "
     "font(inherit family size style weight decoration transform color), bgcolor, class, onslip(align valign), "
     "events(onblur onchange onclick oncreate ondblclick onfocus onkeydown onkeypress onkeyup onmousedown onmousemove "
     "onmouseout onmouseover onmouseup onselect), ctdef, xslcode, htmlcode, reqitems(item), reqscript, note"},
    {"script",
     "var, rect(left top width height), anchors(left top right bottom), restr(ll lt ns nd ro), prop(x-x), bgcolor, "
     "colorsign, type, source, embscript, seq, ctdef, note, reqitems(item)"},
    {"xsltemplate",
     "var, rect(left top width height), dock, anchors(left top right bottom), restr(ll lt ns nd ro), prop(x-x), "
     "bgcolor, colorsign, type, contpage, source, embtemplate, calldef, ctdef, note"},
    {"html",
     "rect(left top width height), dock, anchors(left top right bottom), restr(ll lt lh lw ns nd ro), prop(x-x), "
     "value, multiline, font(inherit family size style weight decoration transform color), bgcolor, border(width "
     "color), onslip(align valign), designprops(bgcolor border(width color) image stretch tile displayimage "
     "usedefault), ctdef, reqitems(item), note"},
    {"css",
     "var, rect(left top width height), anchors(left top right bottom), restr(ll lt ns nd ro), prop(x-x), bgcolor, "
     "colorsign, type, source, embcss, seq, ctdef, reqitems(item), note"},
    {"grtext",
     "dispif, htmlname, var, htmlid, rect(left top width height), dock, anchors(left top right bottom), restr(ll lt lh "
     "lw ns nd ro), fixed, prop(x-x), value, multiline, autosize, bgcolor, usedefpic, source, alt, slices(left right "
     "top bottom), grayout, transparent, innerimage(left top source transparent), href(value type site target "
     "accesskey), atype, align, valign, tabindex, title, font(inherit family size style weight decoration transform "
     "color), onslip(align valign), events(onabort onblur onclick oncreate ondblclick onfocus onkeydown onkeypress "
     "onkeyup onload onmousedown onmousemove onmouseout onmouseover onmouseup), ctdef, xslcode, htmlcode, "
     "reqitems(item), reqscript, note"},
    {"confelm",
     "rect(left top width height), dock, prop(x-x), value, multiline, font(inherit family size style weight decoration "
     "transform color), source, slices(left), transparent, align, ctdef, reqitems(item), note"},
    {"dummy",
     "rect(left top width height), reqitems(item), prop(x-x), dock, anchors(left top right bottom), value, multiline, "
     "font(inherit family size style weight decoration transform color), restr(ns nd ro), source, slices(left), "
     "transparent, align, ctdef, note"},
};

// The order is part of the test: entry i is compared with child i of the element document. The
// attribute test also uses each name as a path and as the expected "shbm" value, so the spelling
// and case must match the document. A new kind needs an entry here, a list in kKindLists, the
// raised count in the order test and rows for whatever attributes the shared rows do not cover.
const char* const kTopLevel[] = {
    "page",   "panel",       "text",     "richtext", "image",    "action",      "object",   "condpanel", "condition",
    "form",   "editbox",     "editarea", "button",   "checkbox", "radiobutton", "combobox", "listbox",   "filebox",
    "script", "xsltemplate", "html",     "css",      "grtext",   "confelm",     "dummy"};

// Looks at the raw text, before anything parses it. An XML parser accepts other line ends or a
// blank line after the declaration, so the models could not show such a change.
TEST(BuiltinDefinitionsTest, TextsAreLinesEndedByCrLfBehindTheDeclaration) {
  // Walks the documents by number, which needs the enumerators of TDefinitionDocument to run from
  // 0 without gaps up to kDefinitionDocumentCount; a document added at the end is covered once the
  // count is raised.
  for (int i = 0; i < kDefinitionDocumentCount; ++i) {
    const auto doc = static_cast<TDefinitionDocument>(i);
    const std::string text = BuiltinDefinitionText(doc);
    // Puts the document's name into each failure message below, as the expressions are the same
    // for all documents.
    SCOPED_TRACE(DefinitionDocumentName(doc));
    // rfind with position 0 can match only at the start, which makes this a test for the beginning
    // of the text. The pattern runs on to the "<" after the line end, so the document element has
    // to begin in the first column of the second line.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<", 0), 0u);
    // The last line has to be ended too. A text shorter than two characters would make substr
    // throw instead of failing the comparison.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // Steps from one line feed to the next and looks at the character before it. The assertion
    // leaves the whole test at the first bare line feed, so one wrong line end gives one message,
    // not one for each line, and later documents are not looked at in that run.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
      ASSERT_EQ(text[at - 1], '\r') << "bare line feed at " << at;
    // Second line: the document element.
    const std::string second = text.substr(text.find("\r\n") + 2);
    // Only the beginning is compared, so attributes or the closing bracket may follow the name.
    // The name comes from DefinitionDocumentName, which ties the enumerator to the document
    // element's tag: a swapped pair of texts would show here.
    EXPECT_EQ(second.rfind(std::string("<") + DefinitionDocumentName(doc), 0), 0u);
    // A second call must give the same text to the byte, so callers may ask for it whenever they
    // need it instead of keeping a copy.
    EXPECT_EQ(text, BuiltinDefinitionText(doc));
  }
}

// Recounts the nesting from the lines alone. depth is the number of elements open before the line;
// an opening tag is expected at 2 * depth blanks and raises it, a closing tag lowers it first. For
// a root, a kind inside it and an empty property, the indents are 0, 2 and 4, then 2 and 0 for the
// two closing tags. This works as long as a line holds one tag, which is the layout the test
// demands.
TEST(BuiltinDefinitionsTest, IndentationIsTwoBlanksPerLevel) {
  for (int i = 0; i < kDefinitionDocumentCount; ++i) {
    const auto doc = static_cast<TDefinitionDocument>(i);
    // getline cuts at the line feed and leaves the carriage return at the end of the line, where
    // it would hide a closing "/>" from the test below; it is cut off further down.
    std::istringstream lines(BuiltinDefinitionText(doc));
    std::string line;
    int depth = 0;
    // Carried from line to line, since a comment may run over several lines whose text follows no
    // indentation rule.
    bool inComment = false;
    int lineNo = 0;
    while (std::getline(lines, line)) {
      // Counted before any line is skipped, so the number in a failure message is the line's
      // number in the document, starting at 1.
      ++lineNo;
      // The empty test guards back(), which must not be called on an empty string.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // The XML declaration has no closing tag and would raise depth for good: its end "?>" is not
      // "/>".
      if (lineNo == 1) continue;
      // A line without any character but blanks gives npos, and the substr that follows then
      // throws, so an empty line in a document ends the test with an error.
      const std::size_t indent = line.find_first_not_of(' ');
      const std::string body = line.substr(indent);
      // Comment lines take no part in the count. A comment opened and closed on one line finds its
      // "-->" at once and leaves inComment false; one that stays open sets it, and the lines up to
      // and including the one with "-->" are skipped. Tags inside a commented-out block therefore
      // neither raise nor lower depth.
      if (inComment || body.rfind("<!--", 0) == 0 || body == "-->") {
        inComment = body.find("-->") == std::string::npos;
        continue;
      }
      const bool closing = body.rfind("</", 0) == 0;
      // Lowered before the comparison, because a closing tag stands under its opening tag: with
      // one element open inside the root, depth goes from 2 to 1 and the tag is expected at 2
      // blanks.
      if (closing) --depth;
      // An expectation, not an assertion, so every wrongly indented line is reported; the depth
      // does not depend on the indents found, and one bad line does not disturb the next.
      EXPECT_EQ(indent, static_cast<std::size_t>(2 * depth)) << DefinitionDocumentName(doc) << " line " << lineNo;
      // A tag that ends in "/>" closes itself and leaves depth alone. The body must have at least
      // two characters, or substr throws; any line that is neither a comment, a closing tag nor
      // self-closed counts as an opening tag, plain text included.
      if (!closing && body.substr(body.size() - 2) != "/>") ++depth;
    }
    // What was opened has been closed. Together with the indents this finds a lost or doubled
    // closing tag, which would shift all lines after it.
    EXPECT_EQ(depth, 0);
  }
}

// Pins down the top level only, by position; what lies below each kind is the matter of the tests
// that follow.
TEST(BuiltinDefinitionsTest, ElementDocumentHasTheKindsInOrder) {
  const TOMDef* root = DefinitionsRoot(TDefinitionDocument::Element);
  ASSERT_NE(root, nullptr);
  // Has to stop the test on a wrong count: the loop below uses the fixed number 25, which is also
  // the length of kTopLevel, to index both the children and the array.
  ASSERT_EQ(root->GetChildCount(), 25);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(root->GetChild(i)->GetName(), kTopLevel[i]);
  // These names are asked for through FindDefinition and not by Node, so that none of its rules
  // for template or repeated names may answer for them either.
  for (const char* missing : {".datasrc", ".group", ".xsl"})
    EXPECT_EQ(ElementDefinitions()->FindDefinition(missing), nullptr) << missing;
}

// The whole list is compared as one text, which covers names, order, nesting and the absence of
// extra properties at once. A property that moves within a document therefore fails here even
// though each lookup still works. The attributes are not looked at.
TEST(BuiltinDefinitionsTest, EveryKindHasItsPropertiesInDocumentOrder) {
  for (const auto& [kind, list] : kKindLists) {
    const TOMDef* d = ElementNode(std::string(".") + kind);
    // Names uses its argument without a test, so a missing kind must stop here.
    ASSERT_NE(d, nullptr) << kind;
    // The left side is a std::string, so == compares characters, not pointers. "x-x" in a list is
    // the real name of the template child under prop and param.
    EXPECT_EQ(Names(d), list) << kind;
  }
}

// --- every attribute of the element document -------------------------------------------
// The rows below hold every default and attribute the documents carry; the
// last test makes sure that no definition carries an attribute no row names.

constexpr const char* kR = "rules,helpbm";
// The list that "prop", its template child "x-x" and the template below the object's "param"
// share. "param" itself has the short list kR. Values are compared as text, so the order of the
// names counts here as it does in the documents.
constexpr const char* kPropAttrs = "name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample";
// For the kinds without an "htmlname" attribute, thirteen of them from panel to dummy. That
// attribute is not the property of the same name: image, object and grtext have an htmlname
// property and still use this list.
constexpr const char* kElementAttrs =
    "anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,defaultprop,ntp,uniquein,fixedname";
// kElementAttrs with "htmlname" put in after "joinnameof"; eight kinds use it. Four kinds fit
// neither constant and have their list written out in kKindRows: radiobutton has no "anchors",
// filebox has no "helpbm", and page and condition have lists of their own.
constexpr const char* kElementAttrsHtmlName =
    "anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,htmlname,defaultprop,ntp,uniquein,"
    "fixedname";

// A row for the path below every kind that has it ("font.size"), unless the
// kind is among Except (a comma list).
struct SharedRow {
  // Relative to the kind and without a leading dot; the test puts ".text." or another kind in
  // front. A kind that lacks the path is passed over without a message, so a misspelt path is not
  // noticed by this row but by the final walk, which then finds the attribute unnamed.
  const char* Path;
  const char* Attr;
  // Compared character by character. "true" and "True" are different values here, and both
  // spellings occur: rollup has the default "False", restr.ll the default "false".
  const char* Value;
  // Left out, it is the empty text, which Split turns into no items, so no kind is excepted. Kinds
  // are written without blanks after the comma, because the items are compared untrimmed. An
  // excepted kind either has a row of its own, as ".dummy.dock" has for its shorter options, or
  // must not carry the attribute at all, as the rect of css carries no "theme"; otherwise the
  // final walk complains.
  const char* Except = "";
};

// clang-format off
const SharedRow kSharedRows[] = {
    {"var", "type", "genvar"}, {"var", "reqattrs", "name"}, {"var", "namefrom", "name"}, {"var", "rules", "hid"},
    {"var", "editable", "false"},
    {"prop", "reqattrs", "name,type"}, {"prop", "istemplate", "true"}, {"prop", "usrdefprops", "true"},
    {"prop", "static", "true"},
    {"prop.x-x", "attrs", kPropAttrs}, {"prop.x-x", "reqattrs", "type"}, {"prop.x-x", "istemplate", "true"},
    {"dispif", "type", "xsltest"}, {"dispif", "caption", "Display If"}, {"dispif", "cat", "f"}, {"dispif", "hin", "e"},
    {"htmlid", "type", "string"}, {"htmlid", "caption", "Html ID"}, {"htmlid", "cat", "f"},
    {"htmlname", "type", "string"}, {"htmlname", "caption", "Html Name"}, {"htmlname", "cat", "f"},
    {"title", "type", "string"}, {"title", "caption", "Title", "page"}, {"title", "cat", "f"},
    {"class", "type", "string"}, {"class", "caption", "Class"}, {"class", "cat", "v"},
    {"rect", "type", "rect"}, {"rect", "caption", "Rectangle"}, {"rect", "cat", "v"},
    {"rect", "theme", "true", "page,script,xsltemplate,css,dummy"},
    {"rect.left", "type", "integer"}, {"rect.left", "caption", "Left"},
    {"rect.top", "type", "integer"}, {"rect.top", "caption", "Top"},
    {"rect.width", "type", "integer"}, {"rect.width", "caption", "Width"},
    {"rect.height", "type", "integer"}, {"rect.height", "caption", "Height"},
    {"fixedwidth", "type", "dropdown"}, {"fixedwidth", "caption", "Fixed Width"}, {"fixedwidth", "cat", "v"},
    {"fixedwidth", "theme", "true"},
    {"fixedheight", "type", "dropdown"}, {"fixedheight", "caption", "Fixed Height"}, {"fixedheight", "cat", "v"},
    {"fixedheight", "theme", "true"},
    {"dock", "type", "dropdown"}, {"dock", "caption", "Dock"}, {"dock", "default", "none"},
    {"dock", "options", "none,left,right,top,bottom,client", "dummy"},
    {"anchors", "type", "anchor"}, {"anchors", "caption", "Anchors"},
    {"anchors.left", "type", "boolean"}, {"anchors.left", "default", "true"},
    {"anchors.top", "type", "boolean"}, {"anchors.top", "default", "true"},
    {"anchors.right", "type", "boolean"}, {"anchors.right", "default", "false"},
    {"anchors.right", "attrs", "rules,distance"},
    {"anchors.bottom", "type", "boolean"}, {"anchors.bottom", "default", "false"},
    {"anchors.bottom", "attrs", "rules,distance"},
    {"restr", "attrs", "helpbm"}, {"restr", "type", "propgroup"}, {"restr", "caption", "Usage Restrictions"},
    {"restr", "rules", "hid"},
    {"restr.ll", "caption", "Lock Left"}, {"restr.lt", "caption", "Lock Top"},
    {"restr.lh", "caption", "Lock Height"}, {"restr.lw", "caption", "Lock Width"},
    {"restr.ns", "caption", "No Select"}, {"restr.nd", "caption", "No Delete"}, {"restr.ro", "caption", "Readonly"},
    {"restr.nc", "caption", "No New Child"}, {"restr.add", "caption", "Allow Add Child"},
    {"restr.ll", "type", "boolean"}, {"restr.ll", "default", "false"}, {"restr.ll", "rules", "hid"},
    {"restr.lt", "type", "boolean"}, {"restr.lt", "default", "false"}, {"restr.lt", "rules", "hid"},
    {"restr.lh", "type", "boolean"}, {"restr.lh", "default", "false"}, {"restr.lh", "rules", "hid"},
    {"restr.lw", "type", "boolean"}, {"restr.lw", "default", "false"}, {"restr.lw", "rules", "hid"},
    {"restr.ns", "type", "dropdown", "page"}, {"restr.ns", "default", "inherited", "page"},
    {"restr.ns", "options", "true,false,inherited", "page"},
    {"restr.nd", "type", "dropdown", "page"}, {"restr.nd", "default", "inherited", "page"},
    {"restr.nd", "options", "true,false,inherited", "page"},
    {"restr.ro", "type", "dropdown", "page"}, {"restr.ro", "default", "inherited", "page"},
    {"restr.ro", "options", "true,false,inherited", "page"},
    {"restr.nc", "type", "dropdown", "page"}, {"restr.nc", "default", "inherited", "page"},
    {"restr.nc", "options", "true,false,inherited", "page"},
    {"restr.add", "type", "dropdown", "page"}, {"restr.add", "default", "inherited", "page"},
    {"restr.add", "options", "true,false,inherited", "page"},
    {"font", "type", "font"}, {"font", "caption", "Font"}, {"font", "cat", "v"}, {"font", "theme", "true"},
    {"font.inherit", "default", "True", "html"}, {"font.family", "default", "Verdana", "html"},
    {"font.size", "default", "2", "dummy"}, {"font.size", "options", "1,2,3,4,5,6,7"},
    {"font.style", "default", "Normal"}, {"font.style", "options", "Normal,Italic,Oblique"},
    {"font.weight", "default", "Normal"}, {"font.weight", "options", "Normal,Bold"},
    {"font.decoration", "default", "None"},
    {"font.decoration", "options", "None,Underline,Overline,Line-through,Blink"},
    {"font.transform", "default", "None"}, {"font.transform", "options", "None,Capitalize,Uppercase,Lowercase"},
    {"font.transform", "rules", "hid"},
    {"font.color", "default", "#000000", "dummy"},
    // Types of the font parts: not given; the font record's parts imply them.
    {"font.inherit", "type", "boolean"}, {"font.family", "type", "fontfamily"}, {"font.size", "type", "dropdown"},
    {"font.style", "type", "dropdown"}, {"font.weight", "type", "dropdown"}, {"font.decoration", "type", "dropdown"},
    {"font.transform", "type", "dropdown"}, {"font.color", "type", "color"},
    {"background", "type", "propgroup"}, {"background", "caption", "Background"},
    {"background.color", "type", "color"}, {"background.image", "type", "imgfile"},
    {"background.repeat", "type", "dropdown"}, {"background.repeat", "default", "Repeat"},
    {"background.repeat", "options", "Repeat,Repeat-x,Repeat-y,No-repeat"}, {"background.repeat", "rules", "hid"},
    {"border", "type", "propgroup"}, {"border", "caption", "Border"}, {"border", "rules", "hid", "" /* by kind */},
    {"border.width", "type", "combo"}, {"border.width", "default", "0"},
    {"border.width", "options", "0,1,2,3,4,5,6,7"},
    {"border.color", "type", "color"}, {"border.color", "default", "silver"},
    {"bgcolor", "type", "color"}, {"bgcolor", "caption", "Background Color"}, {"bgcolor", "cat", "v"},
    {"bgcolor", "theme", "true"},
    {"onslip", "type", "propgroup"}, {"onslip", "caption", "Alignment"}, {"onslip", "cat", "v"},
    {"onslip", "theme", "true"},
    {"onslip.align", "type", "dropdown"}, {"onslip.align", "caption", "Horizontal"},
    {"onslip.align", "default", "Left"}, {"onslip.align", "options", "Left,Right,Center"},
    {"onslip.valign", "type", "dropdown"}, {"onslip.valign", "caption", "Vertical"},
    {"onslip.valign", "options", "Top,Middle,Bottom"},
    {"href", "type", "hrefgroup"}, {"href", "caption", "Hyperlink"},
    {"href.value", "type", "href"},
    {"href.type", "type", "sitypelist"}, {"href.type", "default", "{page}"},
    {"href.type", "options", "{page},Servlet,ASP,PHP,CGI"}, {"href.type", "rules", "hid"},
    {"href.site", "type", "sitelist"}, {"href.site", "rules", "hid"},
    {"href.target", "type", "combo"}, {"href.target", "default", "Default"},
    {"href.target", "options", "Default,New Window,Same Frame,Whole Page,Parent Frame"},
    {"href.accesskey", "type", "string"}, {"href.class", "type", "string"},
    {"atype", "caption", "Action Type"},
    {"atype", "type", "dropdown", "button"}, {"atype", "default", "Use Href", "button"},
    {"atype", "options", "Use Href,Submit Form,Reset Form", "button"},
    {"events", "type", "propgroup"}, {"events", "caption", "Events"}, {"events", "cat", "e"},
    {"repeat", "type", "propgroup"}, {"repeat", "caption", "Repeat"}, {"repeat", "cat", "f"},
    {"repeat", "hin", "e"},
    {"repeat.foreach", "type", "datasource"}, {"repeat.sort", "type", "sort"},
    {"repeat.direction", "type", "dropdown"}, {"repeat.direction", "default", "Vertical"},
    {"repeat.direction", "options", "Vertical,Horizontal"},
    {"repeat.blockby", "type", "combo"}, {"repeat.blockby", "default", "1"},
    {"repeat.blockby", "options", "1,2,3,4,5,6,7,8,9"},
    {"repeat.xslparms", "type", "repeatparms"},
    {"elements", "rules", "hid"},
    {"rollup", "type", "boolean"}, {"rollup", "caption", "Roll-up"}, {"rollup", "default", "False"},
    {"rollup", "rules", "hid"}, {"rollup", "editable", "false"},
    {"unrolledheight", "type", "integer"}, {"unrolledheight", "caption", "Unrolled Height"},
    {"unrolledheight", "rules", "hid"}, {"unrolledheight", "editable", "false"},
    {"handlepos", "type", "dropdown"}, {"handlepos", "caption", "Handle Position"}, {"handlepos", "default", "None"},
    {"handlepos", "options", "None,TopLeft,TopRight,BottomLeft,BottomRight"},
    {"tabindex", "type", "string"}, {"tabindex", "caption", "Tab Index"}, {"tabindex", "default", "0"},
    {"tabindex", "cat", "f"},
    {"disabled", "type", "boolean"}, {"disabled", "caption", "Disabled"}, {"disabled", "default", "False"},
    {"readonly", "type", "boolean"}, {"readonly", "caption", "Read Only"}, {"readonly", "default", "False"},
    {"accesskey", "type", "string"}, {"accesskey", "caption", "Access Key"}, {"accesskey", "cat", "f"},
    {"xslcode", "type", "xslcode"}, {"xslcode", "caption", "XSL"}, {"xslcode", "cat", "f"},
    {"xslcode", "jumpstart", "xslcode-start"}, {"xslcode", "jumpend", "xslcode-end"}, {"xslcode", "hin", "e"},
    {"xslcode", "ctxmenu", "XSL Code", "page"},
    {"htmlcode", "type", "htmlcode"}, {"htmlcode", "caption", "HTML"}, {"htmlcode", "cat", "f"},
    {"htmlcode", "hin", "a,w"}, {"htmlcode", "ctxmenu", "HTML Code", "page"},
    {"ctdef", "type", "memo"}, {"ctdef", "caption", "CT Definitions"}, {"ctdef", "subpropname", "l"},
    {"ctdef", "dlm", "CRLF"},
    {"ctdefbc", "type", "memo"}, {"ctdefbc", "caption", "CT Definitions (Before Close)"},
    {"ctdefbc", "subpropname", "l"}, {"ctdefbc", "dlm", "CRLF"},
    {"reqitems", "type", "propgroup"}, {"reqitems", "rules", "hid"}, {"reqitems", "editable", "ineditor"},
    {"reqitems.item", "type", "file"}, {"reqitems.item", "attrs", "name,source-prefix,target-prefix,item-type,precond"},
    {"reqitems.item", "reqattrs", "name"}, {"reqitems.item", "istemplate", "true"},
    {"reqitems.item", "rules", "hid"}, {"reqitems.item", "editable", "ineditor"},
    {"reqscript", "type", "file"}, {"reqscript", "caption", "Required Script"}, {"reqscript", "restr", "*.js"},
    {"reqscript", "rules", "hid"},
    {"note", "type", "note"}, {"note", "caption", "Note"}, {"note", "static", "true"}, {"note", "subpropname", "l"},
    {"note", "dlm", "CRLF"}, {"note", "ctxmenu", "Design Notes"},
};

// Events: type "event" and a caption after the HTML attribute.
const std::pair<const char*, const char*> kEventCaptions[] = {
    {"onclick", "OnClick"}, {"ondblclick", "OnDoubleClick"}, {"onbeforecreate", "OnBeforeCreate"},
    {"oncreate", "OnCreate"}, {"onkeydown", "OnKeyDown"}, {"onkeypress", "OnKeyPress"}, {"onkeyup", "OnKeyUp"},
    {"onmousedown", "OnMouseDown"}, {"onmousemove", "OnMouseMove"}, {"onmouseout", "OnMouseOut"},
    {"onmouseover", "OnMouseOver"}, {"onmouseup", "OnMouseUp"}, {"onblur", "OnBlur"}, {"onfocus", "OnFocus"},
    {"onchange", "OnChange"}, {"onselect", "OnSelect"}, {"onreset", "OnReset"}, {"onsubmit", "OnSubmit"},
    {"onabort", "OnAbort"}, {"onerror", "OnError"}, {"onload", "OnLoad"}, {"onleave", "OnLeave"},
    {"onresize", "OnResize"}, {"onunload", "OnUnload"},
};

// Like SharedRow but for one definition, and stricter: the path must exist, and there are no
// exceptions.
struct Row {
  const char* Path;
  const char* Attr;
  // An empty text is a real expectation: the attribute has to be there and be empty, as for the
  // default of ".page.language".
  const char* Value;
};

// What is special to a kind: its own attributes, values that differ from a shared row, and
// properties that the shared table leaves out. A difference takes two entries, the kind in the
// Except of the shared row and a row here; the page's title has the caption "Page Title" here and
// "page" as exception to "Title". The hidden border is treated apart: the loop over the shared
// rows leaves it out for every kind, and only image and html have it here. A row given twice does
// no harm.
const Row kKindRows[] = {
    // Element-level attributes.
    {".page", "attrs", "name,id,basedon,rules,locked,caption,generate,modate,alternates,genprecond"},
    {".page", "caption", "Page"}, {".page", "locked", "false"},
    {".panel", "caption", "Panel"}, {".text", "caption", "Text"}, {".richtext", "caption", "Rich Text"},
    {".image", "caption", "Image"}, {".image", "reqprops", "source"}, {".image", "defprop", "source"},
    {".action", "caption", "Action"}, {".action", "reqprops", "href"},
    {".object", "caption", "Object"}, {".object", "reqprops", "(classid),(data)"},
    {".condpanel", "caption", "Condition Panel"},
    {".condition", "attrs", "name,id,type,caption,rules,helpbm,basedon,joinnameof,seq"},
    {".condition", "reqattrs", "name"}, {".condition", "caption", "Condition"},
    {".form", "caption", "Form"}, {".form", "defprop", "href"},
    {".editbox", "caption", "Edit Box"}, {".editarea", "caption", "Edit Area"},
    {".button", "caption", "Button"}, {".button", "defprop", "value"},
    {".checkbox", "caption", "Check Box"}, {".radiobutton", "caption", "Radio Button"},
    {".combobox", "caption", "Combo Box"}, {".combobox", "default", "False"}, {".combobox", "defprop", "options"},
    {".listbox", "caption", "List Box"}, {".listbox", "default", "False"}, {".listbox", "defprop", "options"},
    {".filebox", "caption", "File Box"},
    {".script", "caption", "Script"}, {".script", "rules", "ns"}, {".script", "defprop", "embscript"},
    {".xsltemplate", "caption", "Script"}, {".xsltemplate", "rules", "ns"},
    {".xsltemplate", "defprop", "embtemplate"},
    {".html", "caption", "HTML"}, {".html", "defprop", "value"},
    {".css", "caption", "Css"}, {".css", "rules", "ns"}, {".css", "defprop", "embcss"},
    {".grtext", "caption", "Graphic Text"}, {".confelm", "caption", "Icon Text"},
    {".dummy", "caption", "Dummy"}, {".dummy", "rules", "ns"}, {".dummy", "defprop", "value"},
    {".action", "attrs", kElementAttrsHtmlName}, {".form", "attrs", kElementAttrsHtmlName},
    {".editbox", "attrs", kElementAttrsHtmlName}, {".editarea", "attrs", kElementAttrsHtmlName},
    {".button", "attrs", kElementAttrsHtmlName}, {".checkbox", "attrs", kElementAttrsHtmlName},
    {".combobox", "attrs", kElementAttrsHtmlName}, {".listbox", "attrs", kElementAttrsHtmlName},
    {".radiobutton", "attrs",
     "name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,htmlname,defaultprop,ntp,uniquein,fixedname"},
    {".filebox", "attrs",
     "anchors,name,elmtype,partype,id,caption,rules,basedon,joinnameof,htmlname,defaultprop,ntp,uniquein,fixedname"},
    {".panel", "attrs", kElementAttrs}, {".text", "attrs", kElementAttrs}, {".richtext", "attrs", kElementAttrs},
    {".image", "attrs", kElementAttrs}, {".object", "attrs", kElementAttrs}, {".condpanel", "attrs", kElementAttrs},
    {".script", "attrs", kElementAttrs}, {".xsltemplate", "attrs", kElementAttrs}, {".html", "attrs", kElementAttrs},
    {".css", "attrs", kElementAttrs}, {".grtext", "attrs", kElementAttrs}, {".confelm", "attrs", kElementAttrs},
    {".dummy", "attrs", kElementAttrs},

    // Default rectangles.
    {".page.rect.width", "default", "1024"}, {".page.rect.width", "range", "5,2500"},
    {".page.rect.height", "default", "1600"}, {".page.rect.height", "range", "5,32000"},
    {".panel.rect.width", "default", "220"}, {".panel.rect.height", "default", "60"},
    {".form.rect.width", "default", "220"}, {".form.rect.height", "default", "60"},
    {".text.rect.width", "default", "127"}, {".text.rect.height", "default", "26"},
    {".richtext.rect.width", "default", "185"}, {".richtext.rect.height", "default", "89"},
    {".image.rect.width", "default", "102"}, {".image.rect.height", "default", "102"},
    {".object.rect.width", "default", "102"}, {".object.rect.height", "default", "102"},
    {".action.rect.width", "default", "51"}, {".action.rect.height", "default", "23"},
    {".condpanel.rect.width", "default", "200"}, {".condpanel.rect.height", "default", "40"},
    {".editbox.rect.width", "default", "120"}, {".editbox.rect.height", "default", "26"},
    {".combobox.rect.width", "default", "120"}, {".combobox.rect.height", "default", "26"},
    {".editarea.rect.width", "default", "120"}, {".editarea.rect.height", "default", "120"},
    {".listbox.rect.width", "default", "120"}, {".listbox.rect.height", "default", "120"},
    {".button.rect.width", "default", "75"}, {".button.rect.height", "default", "26"},
    {".checkbox.rect.width", "default", "20"}, {".checkbox.rect.height", "default", "26"},
    {".radiobutton.rect.width", "default", "20"}, {".radiobutton.rect.height", "default", "26"},
    {".filebox.rect.width", "default", "250"}, {".filebox.rect.height", "default", "26"},
    {".script.rect.width", "default", "20"}, {".script.rect.height", "default", "20"},
    {".script.rect.width", "rules", "hid"}, {".script.rect.height", "rules", "hid"},
    {".xsltemplate.rect.width", "default", "20"}, {".xsltemplate.rect.height", "default", "20"},
    {".xsltemplate.rect.width", "rules", "hid"}, {".xsltemplate.rect.height", "rules", "hid"},
    {".css.rect.width", "default", "20"}, {".css.rect.height", "default", "20"},
    {".css.rect.width", "rules", "hid"}, {".css.rect.height", "rules", "hid"},
    {".html.rect.width", "default", "80"}, {".html.rect.height", "default", "80"},
    {".grtext.rect.width", "default", "60"}, {".grtext.rect.height", "default", "20"},
    {".confelm.rect.width", "default", "100"}, {".confelm.rect.height", "default", "18"},
    {".confelm.rect.height", "rules", "ro"},
    {".dummy.rect.width", "default", "19"}, {".dummy.rect.height", "default", "19"},

    // Fixed width and height.
    {".panel.fixedwidth", "default", "Auto"}, {".panel.fixedwidth", "options", "Auto,True,False,None"},
    {".panel.fixedheight", "default", "Auto"}, {".panel.fixedheight", "options", "Auto,True,False,None"},
    {".condpanel.fixedwidth", "default", "Auto"}, {".condpanel.fixedwidth", "options", "Auto,True,False,None"},
    {".condpanel.fixedheight", "default", "Auto"}, {".condpanel.fixedheight", "options", "Auto,True,False,None"},
    {".form.fixedwidth", "default", "Auto"}, {".form.fixedwidth", "options", "Auto,True,False,None"},
    {".form.fixedheight", "default", "Auto"}, {".form.fixedheight", "options", "Auto,True,False,None"},
    {".text.fixedwidth", "default", "Auto"}, {".text.fixedwidth", "options", "Auto,True,False"},
    {".text.fixedheight", "default", "True"}, {".text.fixedheight", "options", "Auto,True,False"},
    {".richtext.fixedwidth", "default", "Auto"}, {".richtext.fixedwidth", "options", "Auto,True,False"},
    {".richtext.fixedheight", "default", "Auto"}, {".richtext.fixedheight", "options", "Auto,True,False"},
    {".page.fixedwidth", "default", "True"}, {".page.fixedwidth", "options", "True,False,None"},
    {".page.fixedheight", "default", "True"}, {".page.fixedheight", "options", "True,False,None"},

    {".dummy.dock", "options", "none,top,bottom"},

    // Page restrictions.
    {".page.restr.ns", "type", "boolean"}, {".page.restr.ns", "default", "false"},
    {".page.restr.nd", "type", "boolean"}, {".page.restr.nd", "default", "false"},
    {".page.restr.ro", "type", "boolean"}, {".page.restr.ro", "default", "false"},
    {".page.restr.nc", "type", "boolean"}, {".page.restr.nc", "default", "false"},
    {".page.restr.add", "type", "boolean"}, {".page.restr.add", "default", "true"},
    {".page.restr.add", "rules", "hid"},

    // Fonts that differ.
    {".page.font.inherit", "rules", "hid"},
    {".html.font", "rules", "hid"}, {".html.font", "editable", "false"},
    {".html.font.inherit", "default", "False"}, {".html.font.family", "default", "Courier New"},
    {".dummy.font.size", "default", "1"}, {".dummy.font.color", "default", "#000001"},

    // Backgrounds and borders that differ.
    {".page.background.color", "default", "white"}, {".page.background.sound", "type", "file"},
    {".page.background.sound", "restr", "*.wav;*.mid;*.ram;*.ra;*.aif;*.au"},
    {".page.background.loop", "default", "-1"},
    {".page.background.loop", "type", "integer"},  // not given; "-1" loops for ever
    {".image.border", "rules", "hid"}, {".html.border", "rules", "hid"},
    {".html.bgcolor", "rules", "hid"}, {".html.bgcolor", "editable", "false"},

    // Vertical alignment.
    {".panel.onslip.valign", "default", "Top"}, {".image.onslip.valign", "default", "Top"},
    {".object.onslip.valign", "default", "Top"}, {".condition.onslip.valign", "default", "Top"},
    {".form.onslip.valign", "default", "Top"}, {".editarea.onslip.valign", "default", "Top"},
    {".html.onslip.valign", "default", "Top"}, {".grtext.onslip.valign", "default", "Top"},
    {".editbox.onslip.valign", "default", "Middle"}, {".button.onslip.valign", "default", "Middle"},
    {".checkbox.onslip.valign", "default", "Middle"}, {".radiobutton.onslip.valign", "default", "Middle"},
    {".combobox.onslip.valign", "default", "Middle"}, {".listbox.onslip.valign", "default", "Middle"},
    {".filebox.onslip.valign", "default", "Middle"}, {".action.onslip.valign", "default", "Middle"},

    {".button.atype", "type", "string"}, {".button.atype", "rules", "hid"},
    {".page.events.onerror", "rules", "hid"}, {".page.events.onleave", "rules", "hid"},
    {".panel.unrolledheight", "default", "60"}, {".form.unrolledheight", "default", "60"},
    {".condpanel.unrolledheight", "default", "40"},
    {".checkbox.readonly", "rules", "hid"}, {".radiobutton.readonly", "rules", "hid"},
    {".page.xslcode", "ctxmenu", "XSL Code..."}, {".page.htmlcode", "ctxmenu", "HTML Code..."},
    {".page.htmlcode", "rules", "hid"},
    {".page.title", "caption", "Page Title"}, {".page.title", "default", "Untitled"},

    // The page's own properties.
    {".page.language", "type", "language"}, {".page.language", "caption", "Language"},
    {".page.language", "default", ""}, {".page.language", "cat", "f"},
    {".page.charset", "type", "charset"}, {".page.charset", "caption", "Character set"},
    {".page.charset", "default", ""},
    {".page.metas", "type", "metas"}, {".page.metas", "caption", "Metas"}, {".page.metas", "accumulate", "true"},
    {".page.metas", "saveindents", "true"}, {".page.metas", "subpropname", "meta"}, {".page.metas", "dlm", ";"},
    {".page.theme", "type", "theme"}, {".page.theme", "caption", "Theme"}, {".page.theme", "rules", "hid"},
    {".page.theme", "theme", "false"},
    {".page.align", "type", "dropdown"}, {".page.align", "caption", "Align"}, {".page.align", "default", "Left"},
    {".page.align", "options", "Left,Right,Center"},
    {".page.colors", "type", "propgroup"}, {".page.colors", "caption", "Link Colors"},
    {".page.colors.link", "type", "color"}, {".page.colors.link", "default", ""},
    {".page.colors.vlink", "type", "color"}, {".page.colors.vlink", "default", ""},
    {".page.colors.alink", "type", "color"}, {".page.colors.alink", "default", ""},
    {".page.previewxml", "type", "xfile"}, {".page.previewxml", "caption", "XML File for Preview"},
    {".page.previewxml", "restr", "*.xml"},
    {".page.genhtml", "type", "boolean"}, {".page.genhtml", "caption", "Generate Html"},
    {".page.genhtml", "default", "False"},
    {".page.useqx", "type", "dropdown"}, {".page.useqx", "caption", "Use Quillon AF"},
    {".page.useqx", "default", "True"}, {".page.useqx", "options", "True,False"},
    {".page.roottag", "type", "string"}, {".page.roottag", "caption", "XML Root Tag Name"},
    {".page.roottag", "default", "root"},
    {".page.headhtml", "type", "xslcode"}, {".page.headhtml", "caption", "HTML Code for Head Section"},
    {".page.headhtml", "jumpstart", "headhtml-start"}, {".page.headhtml", "jumpend", "headhtml-end"},
    {".page.basehref", "type", "string"}, {".page.basehref", "caption", "Base Href"},
    {".page.srcprefix", "type", "string"}, {".page.srcprefix", "caption", "Prefix For Page Sources"},
    {".page.nocache", "type", "boolean"}, {".page.nocache", "caption", "Avoid Browser Caching"},
    {".page.nocache", "default", "false"},
    {".page.checkpoint", "type", "checkpoint"}, {".page.checkpoint", "caption", "Access Control"},
    {".page.cmddef", "type", "xmldata"}, {".page.cmddef", "caption", "Command Definitions"},
    {".page.cmddef", "valuetype", "begin-end"},
    {".page.pdr", "type", "xmldata"}, {".page.pdr", "caption", "Page Data Requests"},
    {".page.pdr", "valuetype", "begin-end"},
    {".page.ptemplc", "type", "xmldata"}, {".page.ptemplc", "caption", "Process Template Calls"},
    {".page.ptemplc", "valuetype", "begin-end"}, {".page.ptemplc", "rules", "hid"},
    {".page.confpage", "type", "boolean"}, {".page.confpage", "caption", "Configuration Page"},
    {".page.confpage", "default", "false"},
    {".page.lookup", "type", "boolean"}, {".page.lookup", "caption", "Enable LookUp"},
    {".page.lookup", "default", "false"},
    {".page.resourcedsn", "type", "string"}, {".page.resourcedsn", "caption", "Resource Data Source Name"},
    {".page.resourcedsn", "default", "r"},
    {".page.doctype", "type", "propgroup"}, {".page.doctype", "caption", "Document Type"},
    {".page.doctype.public", "type", "combo"},
    {".page.doctype.public", "options",
     ",-//W3C//DTD HTML 4.01 Transitional//EN,-//W3C//DTD HTML 4.01//EN,-//W3C//DTD XHTML 1.0 Transitional//EN,"
     "-//W3C//DTD XHTML 1.0 Strict//EN,-//W3C//DTD XHTML 1.1//EN"},
    {".page.doctype.system", "type", "combo"},
    {".page.doctype.system", "options",
     ",http://www.w3.org/TR/html4/loose.dtd,http://www.w3.org/TR/html4/strict.dtd,"
     "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd,http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd,"
     "http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd"},
    {".page.xsl-document-layout", "type", "xsl-layout"},
    {".page.xsl-document-layout", "caption", "XSL Document Layout"},
    {".page.xsl-document-layout", "jumpstart", "xsl-document-layout-start"},
    {".page.xsl-document-layout", "jumpend", "xsl-document-layout-end"},
    {".page.html-document-layout", "type", "html-layout"},
    {".page.html-document-layout", "caption", "HTML Document Layout"},
    {".page.html-document-layout", "jumpstart", "html-document-layout-start"},
    {".page.html-document-layout", "jumpend", "html-document-layout-end"},

    // Kind-specific properties. Where the documents give no type, the value's
    // kind decides it ("string" for plain text values).
    {".panel.compact", "type", "boolean"}, {".panel.compact", "caption", "Compact Table"},
    {".panel.compact", "default", "false"},
    {".text.value", "type", "string"},
    {".text.format", "type", "numberformat"}, {".text.format", "caption", "Value Format"},
    {".text.embscript", "type", "embscript"}, {".text.embscript", "caption", "Embedded Script"},
    {".text.bookmark", "type", "string"},
    {".text.multiline", "type", "boolean"}, {".text.multiline", "caption", "Multi Line"},
    {".text.multiline", "default", "False"},
    {".text.buildbreaks", "type", "boolean"}, {".text.buildbreaks", "caption", "Build Breaks From LFs"},
    {".text.buildbreaks", "default", "False"}, {".text.buildbreaks", "rules", "hid"},
    {".text.wsidv", "type", "dropdown"}, {".text.wsidv", "caption", "For Whitespace in Dynamic Value"},
    {".text.wsidv", "default", ""},
    {".text.wsidv", "options", ",1. Build Space Chars,2. Build Break Tags and Space Chars"},
    {".text.align", "type", "dropdown"}, {".text.align", "caption", "Alignment"}, {".text.align", "default", "Left"},
    {".text.align", "options", "Left,Right,Center,Justify"},
    {".text.valign", "type", "dropdown"}, {".text.valign", "caption", "Vert. Alignment"},
    {".text.valign", "default", "Middle"}, {".text.valign", "options", "Top,Middle,Bottom"},
    {".text.label", "type", "propgroup"}, {".text.label", "caption", "Label"},
    {".text.label.for", "type", "string"}, {".text.label.accesskey", "type", "string"},
    {".richtext.htmlvalue", "type", "string"}, {".richtext.htmlvalue", "rules", "hid"},
    {".richtext.streamvalue", "type", "memo"}, {".richtext.streamvalue", "rules", "hid"},
    {".richtext.streamvalue", "subpropname", "l"}, {".richtext.streamvalue", "dlm", "CRLF"},
    {".richtext.xmlvalue", "type", "string"}, {".richtext.xmlvalue", "rules", "hid"},
    {".richtext.xmlvalue", "valuetype", "cdata"},
    {".richtext.shands", "type", "xslcode"}, {".richtext.shands", "caption", "Short Hands"},
    {".richtext.valign", "type", "dropdown"}, {".richtext.valign", "default", "Top"},
    {".richtext.valign", "options", "Top,Middle,Bottom"},
    {".image.fixed", "type", "boolean"}, {".image.fixed", "caption", "Fixed Dimensions"},
    {".image.fixed", "default", "True"},
    {".image.source", "type", "imgfile"}, {".image.lowsrc", "type", "imgfile"}, {".image.alt", "type", "string"},
    {".image.map", "type", "imgmap"}, {".image.map", "subpropname", "area"}, {".image.map", "dlm", ";"},
    {".image.thumbnail", "type", "boolean"}, {".image.thumbnail", "caption", "Create Thumbnail"},
    {".image.thumbnail", "default", "false"},
    {".action.kind", "type", "dropdown"}, {".action.kind", "caption", "Element Type"},
    {".action.kind", "default", "Button"}, {".action.kind", "options", "Button,Image,Text"},
    {".action.value", "type", "string"},
    {".action.align", "type", "dropdown"}, {".action.align", "caption", "Text Alignment"},
    {".action.align", "default", "Left"}, {".action.align", "options", "Left,Right,Center"},
    {".action.valign", "type", "dropdown"}, {".action.valign", "default", "Middle"},
    {".action.valign", "options", "Top,Middle,Bottom"}, {".action.valign", "rules", "hid"},
    {".action.source", "type", "imgfile"}, {".action.source", "caption", "Image Source"},
    {".object.classid", "type", "string"}, {".object.codebase", "type", "href"},
    {".object.data", "type", "file"}, {".object.data", "restr", "*.*"}, {".object.mimetype", "type", "string"},
    {".object.param", "usrdefprops", "true"}, {".object.param", "objprop", "true"},
    {".object.param.x-x", "attrs", kPropAttrs}, {".object.param.x-x", "istemplate", "true"},
    {".object.param.x-x", "objprop", "true"},
    {".object.params", "type", "params"}, {".object.params", "subpropname", "param"},
    {".object.embed", "type", "propgroup"}, {".object.embed", "caption", "Embed"},
    {".object.embed.useembed", "type", "boolean"}, {".object.embed.useembed", "default", "False"},
    {".object.embed.pluginspage", "type", "string"}, {".object.embed.alt", "type", "string"},
    {".condpanel.genas", "type", "dropdown"}, {".condpanel.genas", "caption", "Generate Conditions As"},
    {".condpanel.genas", "default", "xsl:when"}, {".condpanel.genas", "options", "xsl:when,div"},
    {".condpanel.divpos", "type", "dropdown"}, {".condpanel.divpos", "caption", "Div Position"},
    {".condpanel.divpos", "default", "Relative"}, {".condpanel.divpos", "options", "None,Absolute,Relative"},
    {".condition.genprecond", "type", "string"}, {".condition.genprecond", "caption", "Generation Precondition"},
    {".condition.test", "type", "xsltest"}, {".condition.test", "caption", "Display Precondition"},
    {".form.method", "type", "dropdown"}, {".form.method", "default", "Get"}, {".form.method", "options", "Get,Post"},
    {".form.enctype", "type", "combo"}, {".form.enctype", "caption", "Encoding Type"},
    {".form.enctype", "default", "application/x-www-form-urlencoded"},
    {".form.enctype", "options", "application/x-www-form-urlencoded,multipart/form-data"},
    {".form.charset", "type", "string"}, {".form.charset", "default", "ISO-8859-9"},
    {".form.charset", "rules", "hid"},
    {".editbox.value", "type", "string"},
    {".editbox.format", "type", "numberformat"}, {".editbox.format", "caption", "Value Format"},
    {".editbox.kind", "type", "combo"}, {".editbox.kind", "caption", "Type"}, {".editbox.kind", "default", "Normal"},
    {".editbox.kind", "options", "Normal,Password,Hidden"},
    {".editbox.align", "type", "dropdown"}, {".editbox.align", "default", "Left"},
    {".editbox.align", "options", "Left,Right,Center"},
    {".editbox.maxlength", "type", "integer"}, {".editbox.maxlength", "caption", "Maximum Length"},
    {".editbox.maxlength", "default", "-1"},
    {".editarea.value", "type", "memoex"},
    {".editarea.align", "type", "dropdown"}, {".editarea.align", "default", "Left"},
    {".editarea.align", "options", "Left,Right,Center"},
    {".button.value", "type", "string"}, {".button.value", "default", "Submit"},
    {".button.htmlvalue", "type", "xslcode"},
    {".button.kind", "type", "dropdown"}, {".button.kind", "caption", "Type"}, {".button.kind", "default", "Submit"},
    {".button.kind", "options", "Submit,Reset,Button"},
    {".checkbox.value", "type", "string"}, {".checkbox.value", "default", "checked"},
    {".checkbox.checked", "type", "boolean"}, {".checkbox.checked", "default", "False"},
    {".radiobutton.value", "type", "string"}, {".radiobutton.value", "default", "ON"},
    {".radiobutton.checked", "type", "boolean"}, {".radiobutton.checked", "default", "False"},
    {".radiobutton.groupname", "type", "string"}, {".radiobutton.groupname", "rules", "hid"},
    {".combobox.options", "type", "options"}, {".combobox.options", "subpropname", "o"},
    {".combobox.options", "dlm", ";"},
    {".combobox.bind", "type", "xslselect"}, {".combobox.bind", "caption", "Bind Options To"},
    {".combobox.value", "type", "string"},
    {".combobox.align", "type", "dropdown"}, {".combobox.align", "default", "Left"},
    {".combobox.align", "options", "Left,Right,Center"},
    {".listbox.options", "type", "options"}, {".listbox.options", "subpropname", "o"},
    {".listbox.options", "dlm", ";"},
    {".listbox.bind", "type", "xslselect"}, {".listbox.bind", "caption", "Bind Options To"},
    {".listbox.value", "type", "string"},
    {".listbox.multiple", "type", "boolean"}, {".listbox.multiple", "caption", "Multiple Selection"},
    {".listbox.multiple", "default", "False"},
    {".listbox.align", "type", "dropdown"}, {".listbox.align", "default", "Left"},
    {".listbox.align", "options", "Left,Right,Center"},
    {".filebox.value", "type", "string"}, {".filebox.value", "rules", "hid"},
    {".filebox.format", "type", "numberformat"}, {".filebox.format", "caption", "Value Format"},
    {".filebox.format", "rules", "hid"},
    {".filebox.kind", "type", "string"}, {".filebox.kind", "caption", "File"}, {".filebox.kind", "rules", "hid"},
    {".filebox.align", "type", "dropdown"}, {".filebox.align", "default", "Left"},
    {".filebox.align", "options", "Left,Right,Center"},
    {".script.colorsign", "type", "boolean"}, {".script.colorsign", "default", "False"},
    {".script.type", "type", "dropdown"}, {".script.type", "default", "External"},
    {".script.type", "options", "External,Embedded"}, {".script.type", "rules", "hid"},
    {".script.source", "type", "file"}, {".script.source", "caption", "External Script"},
    {".script.source", "restr", "*.js"},
    {".script.embscript", "type", "embscript"}, {".script.embscript", "caption", "Embedded Script"},
    {".script.seq", "type", "integer"}, {".script.seq", "caption", "Sequence"}, {".script.seq", "default", "0"},
    {".script.seq", "range", "0,1000"},
    {".xsltemplate.colorsign", "type", "boolean"}, {".xsltemplate.colorsign", "default", "False"},
    {".xsltemplate.type", "type", "dropdown"}, {".xsltemplate.type", "default", "External"},
    {".xsltemplate.type", "options", "External,Embedded"}, {".xsltemplate.type", "rules", "hid"},
    {".xsltemplate.contpage", "type", "pagelist"},
    {".xsltemplate.contpage", "caption", "Template Container Page"},
    {".xsltemplate.source", "type", "file"}, {".xsltemplate.source", "caption", "Template Container StyleSheet"},
    {".xsltemplate.source", "restr", "XSL Files (*.xsl)|*.xsl|All Files (*.*)|*.*"},
    {".xsltemplate.embtemplate", "type", "xslcode"},
    {".xsltemplate.embtemplate", "caption", "Embedded Template"},
    {".xsltemplate.calldef", "type", "xslcode"}, {".xsltemplate.calldef", "caption", "Call Definition"},
    {".css.colorsign", "type", "boolean"}, {".css.colorsign", "default", "False"},
    {".css.type", "type", "dropdown"}, {".css.type", "default", "External"},
    {".css.type", "options", "External,Embedded"}, {".css.type", "rules", "hid"},
    {".css.source", "type", "file"}, {".css.source", "caption", "External Css"}, {".css.source", "restr", "*.css"},
    {".css.embcss", "type", "csscode"}, {".css.embcss", "caption", "Embedded Css"},
    {".css.seq", "type", "integer"}, {".css.seq", "caption", "Sequence"}, {".css.seq", "default", "0"},
    {".css.seq", "range", "0,1000"},
    {".html.value", "type", "xslcode"},
    {".html.multiline", "type", "boolean"}, {".html.multiline", "default", "true"},
    {".html.multiline", "rules", "hid"},
    {".html.designprops", "type", "propgroup"}, {".html.designprops", "rules", "hid"},
    {".html.designprops.bgcolor", "type", "color"}, {".html.designprops.border", "type", "propgroup"},
    {".html.designprops.border.width", "type", "combo"}, {".html.designprops.border.width", "default", "0"},
    {".html.designprops.border.width", "options", "0,1,2,3,4,5,6,7"},
    {".html.designprops.border.color", "type", "color"}, {".html.designprops.border.color", "default", "silver"},
    {".html.designprops.image", "type", "designimage"},
    {".html.designprops.stretch", "type", "boolean"}, {".html.designprops.stretch", "default", "false"},
    {".html.designprops.tile", "type", "boolean"}, {".html.designprops.tile", "default", "false"},
    {".html.designprops.displayimage", "type", "boolean"},
    {".html.designprops.displayimage", "default", "true"},
    {".html.designprops.usedefault", "type", "boolean"}, {".html.designprops.usedefault", "default", "true"},
    {".grtext.fixed", "type", "boolean"}, {".grtext.fixed", "default", "True"}, {".grtext.fixed", "rules", "hid"},
    {".grtext.value", "type", "string"}, {".grtext.value", "default", "Text Value"},
    {".grtext.multiline", "type", "boolean"}, {".grtext.multiline", "default", "True"},
    {".grtext.multiline", "rules", "hid"},
    {".grtext.autosize", "type", "boolean"}, {".grtext.autosize", "default", "False"},
    {".grtext.autosize", "rules", "hid"},
    {".grtext.usedefpic", "type", "boolean"}, {".grtext.usedefpic", "caption", "Use Default Picture"},
    {".grtext.usedefpic", "default", "True"},
    {".grtext.source", "type", "imgfile"}, {".grtext.alt", "type", "string"},
    {".grtext.slices", "type", "propgroup"},
    {".grtext.slices.left", "type", "integer"}, {".grtext.slices.left", "default", "5"},
    {".grtext.slices.right", "type", "integer"}, {".grtext.slices.right", "default", "5"},
    {".grtext.slices.top", "type", "integer"}, {".grtext.slices.top", "default", "5"},
    {".grtext.slices.bottom", "type", "integer"}, {".grtext.slices.bottom", "default", "5"},
    {".grtext.grayout", "type", "boolean"}, {".grtext.grayout", "default", "False"},
    {".grtext.transparent", "type", "boolean"}, {".grtext.transparent", "default", "True"},
    {".grtext.innerimage", "type", "propgroup"},
    {".grtext.innerimage.left", "type", "integer"}, {".grtext.innerimage.left", "default", "5"},
    {".grtext.innerimage.top", "type", "integer"}, {".grtext.innerimage.top", "default", "5"},
    {".grtext.innerimage.source", "type", "imgfile"},
    {".grtext.innerimage.transparent", "type", "boolean"}, {".grtext.innerimage.transparent", "default", "True"},
    {".grtext.align", "type", "dropdown"}, {".grtext.align", "caption", "Text Alignment"},
    {".grtext.align", "default", "Center"}, {".grtext.align", "options", "Left,Right,Center"},
    {".grtext.valign", "type", "dropdown"}, {".grtext.valign", "caption", "Text Vert. Alignment"},
    {".grtext.valign", "default", "Middle"}, {".grtext.valign", "options", "Top,Middle,Bottom"},
    {".confelm.value", "type", "string"}, {".confelm.value", "default", "Text Value"},
    {".confelm.multiline", "type", "boolean"}, {".confelm.multiline", "default", "False"},
    {".confelm.multiline", "rules", "hid"},
    {".confelm.source", "type", "imgfile"},
    {".confelm.slices", "type", "propgroup"}, {".confelm.slices", "rules", "hid"},
    {".confelm.slices.left", "type", "integer"}, {".confelm.slices.left", "default", "20"},
    {".confelm.transparent", "type", "boolean"}, {".confelm.transparent", "default", "True"},
    {".confelm.transparent", "rules", "hid"},
    {".confelm.align", "type", "dropdown"}, {".confelm.align", "default", "Left"},
    {".confelm.align", "options", "Left,Right,Center"}, {".confelm.align", "rules", "hid"},
    {".dummy.value", "type", "xslcode"},
    {".dummy.multiline", "type", "boolean"}, {".dummy.multiline", "default", "False"},
    {".dummy.source", "type", "imgfile"},
    {".dummy.slices", "type", "propgroup"}, {".dummy.slices", "rules", "hid"},
    {".dummy.slices.left", "type", "integer"}, {".dummy.slices.left", "default", "20"},
    {".dummy.transparent", "type", "boolean"}, {".dummy.transparent", "default", "True"},
    {".dummy.transparent", "rules", "hid"},
    {".dummy.align", "type", "dropdown"}, {".dummy.align", "default", "Left"},
    {".dummy.align", "options", "Left,Right,Center"}, {".dummy.align", "rules", "hid"},
};
// clang-format on

std::vector<std::string> Split(const std::string& text) {
  // Splits at commas without trimming. Empty text gives an empty vector, and a comma at the very
  // end adds no empty item, because the loop stops as soon as nothing is left: "page," gives just
  // "page".
  std::vector<std::string> items;
  std::string rest = text;
  while (!rest.empty()) {
    std::string item;
    // item takes the text before the comma and rest what follows it. "page,script" gives "page"
    // with "script" left, then "script" with nothing left, which ends the loop. Without a comma
    // the whole text has to land in item and rest has to become empty, or the loop would not end.
    SplitAtFirst(rest, ",", item, rest);
    items.push_back(item);
  }
  return items;
}

// Records which attribute of which definition a row has looked at.
class AttributeCheck {
public:
  // Checks one attribute and, when it exists, notes it as named. path serves the messages only;
  // the definition is already looked up. The order of the three steps goes from definition to
  // attribute to value, so a row gives one message at most, the one nearest the cause.
  void Expect(const TOMDef* d, const std::string& path, const std::string& attr, const std::string& value) {
    // Recorded without stopping the test: a missing definition costs the rows that need it, and
    // the remaining rows are still checked. The return keeps d from being used.
    if (!d) {
      ADD_FAILURE() << "no definition " << path;
      return;
    }
    // Presence is tested apart from the value. Rows such as the empty default of ".page.charset"
    // demand an attribute that exists and is empty, which is more than a comparison with "" says.
    if (d->IndexOfAttribute(attr) < 0) {
      ADD_FAILURE() << path << " has no " << attr << " (expected \"" << value << "\")";
      return;
    }
    // A wrong value is reported, but the attribute still counts as named in the next line;
    // otherwise the final walk would report the same attribute a second time.
    EXPECT_EQ(d->GetAttribute(attr), value) << path << " " << attr;
    // The key is the definition itself and not its path, so the walk can look it up by pointer.
    // That holds because the models are not rebuilt between the rows and the walk. Inserting a
    // pair that is already there changes nothing, so two rows may name the same attribute.
    seen_.insert({d, attr});
  }
  // Every attribute of every definition below Root was named by a row.
  void ExpectAllSeen(const TOMDef* d, const std::string& path) {
    // The other half of the check. Expect shows that what the rows name is there; this shows that
    // nothing else is. It must run after all rows of a document, and the definition passed first
    // is included: no row names a root, so the document element may carry no attribute.
    for (int i = 0; i < d->GetAttributeCount(); ++i)
      EXPECT_TRUE(seen_.count({d, d->GetAttributeName(i)})) << path << " carries " << d->GetAttributeName(i) << "=\""
                                                            << d->GetAttributeValue(i) << "\" that no row names";
    // Goes depth first through the whole tree. The path grows with each level for the message
    // alone; the element test starts with an empty text and so gets ".page.rect", the others start
    // with the document's name.
    for (int i = 0; i < d->GetChildCount(); ++i) ExpectAllSeen(d->GetChild(i), path + "." + d->GetChild(i)->GetName());
  }

private:
  // Grows only. Each test makes its own AttributeCheck, so names seen in one test cannot cover for
  // missing rows in the other.
  std::set<std::pair<const TOMDef*, std::string>> seen_;
};

// Four sources of expectations are worked through, each noting what it looked at: rules that hold
// for each kind, the shared rows, the event captions and the kind rows. Only then does the closing
// walk ask for attributes that none of them named. A new attribute in the document thus fails
// until a row is added, and a kind row without its attribute fails as well.
TEST(BuiltinDefinitionsTest, ElementDocumentCarriesEveryListedAttributeAndNothingElse) {
  AttributeCheck check;
  // The outer loop runs over the expected kinds, not over the document's children; a kind the
  // tables do not know would still be found by the final walk through its attributes.
  for (const char* kind : kTopLevel) {
    const std::string k = std::string(".") + kind;
    const TOMDef* kd = ElementNode(k);
    ASSERT_NE(kd, nullptr) << kind;
    // Each kind's help topic is its own name; every kind but page has a required name.
    check.Expect(kd, k, "shbm", kind);
    // The page is the one kind without required attributes; the walk at the end would report
    // "reqattrs" on it, as no row names one.
    if (k != ".page") check.Expect(kd, k, "reqattrs", "name");
    // Here the expected values follow from the property's name, so they need no rows. "var"
    // requires a name and therefore allows "name" too, "prop" allows what a user-defined property
    // may carry, and restr is left out because its list, "helpbm" alone, is in the shared rows.
    // Sub-properties such as rect.left are not reached by this loop; an "attrs" on them needs a
    // row, as anchors.right has.
    for (int i = 0; i < kd->GetChildCount(); ++i) {
      const TOMDef* p = kd->GetChild(i);
      // The help topic expected for a property depends on this name alone: for ".text.font" it is
      // "prop.font", the same as for each other kind that has a font. prop, param and elements
      // have no topic, and one given to them would fail as unnamed.
      const std::string name = p->GetName();
      const std::string path = k + "." + name;
      // Every property but the sub-properties declares rules and helpbm.
      if (name == "var")
        check.Expect(p, path, "attrs", "name,rules,helpbm");
      else if (name == "prop")
        check.Expect(p, path, "attrs", kPropAttrs);
      else if (name != "restr")
        check.Expect(p, path, "attrs", kR);
      // Help topics of the properties follow the Name row's "prop.name".
      if (name != "prop" && name != "param" && name != "elements") check.Expect(p, path, "shbm", "prop." + name);
    }
    // Tries each shared row on this kind. For script, whose children include neither title nor
    // font, those rows find no definition and are passed over. For page, the title's caption row
    // is excepted and the kind row "Page Title" takes its place. For text, the same row is checked
    // as ".text.title".
    for (const SharedRow& row : kSharedRows) {
      bool excepted = false;
      // Kinds are compared whole, so an exception for "text" would not touch "richtext" or
      // "grtext".
      for (const std::string& e : Split(row.Except)) excepted = excepted || e == kind;
      const TOMDef* d = ElementNode(k + "." + row.Path);
      // No definition is the normal case here and no failure, since few properties exist in every
      // kind. The lists of the order test already say which kind has which property, so a property
      // lost from a document is reported there.
      if (excepted || !d) continue;
      // A row that only some kinds carry (border hidden) is checked by its kind rows.
      if (std::string(row.Path) == "border" && std::string(row.Attr) == "rules") continue;
      // The property exists in this kind, so the attribute must exist too, with this very value. A
      // kind that differs needs its name in the row's Except.
      check.Expect(d, k + "." + row.Path, row.Attr, row.Value);
    }
    // Kinds without events, such as script or html, give null and skip the loop.
    if (const TOMDef* events = ElementNode(k + ".events"))
      for (int i = 0; i < events->GetChildCount(); ++i) {
        // The events of each kind are read from the document and checked against the caption
        // table, not the other way round. Whether a kind has the right events is settled by the
        // list test.
        const TOMDef* e = events->GetChild(i);
        const std::string path = k + ".events." + e->GetName();
        check.Expect(e, path, "type", "event");
        // Stays empty for an event the table does not know, so the check of an event that has a
        // caption fails until kEventCaptions gets an entry.
        std::string caption;
        // A plain search, as the captions cannot be formed from the names: ondblclick is
        // "OnDoubleClick". An event has the same caption in each kind that offers it.
        for (const auto& [n, c] : kEventCaptions)
          if (e->GetName() == n) caption = c;
        // Together with "type" this covers what an event usually carries. onerror and onleave of
        // the page are hidden in addition and have their "rules" rows in kKindRows.
        check.Expect(e, path, "caption", caption);
      }
  }
  // Here a path that finds nothing is passed on as null and becomes a failure, since a kind row
  // names a definition that has to exist.
  for (const Row& row : kKindRows) check.Expect(ElementNode(row.Path), row.Path, row.Attr, row.Value);
  // Has to come last: an attribute is taken as known only once a row has looked at it. Run
  // earlier, the walk would report attributes whose rows were still to come. The walk starts at
  // the root, so it also enters kinds and properties that no row mentions.
  check.ExpectAllSeen(DefinitionsRoot(TDefinitionDocument::Element), "");
}

// --- the other documents ---------------------------------------------------------------

TEST(BuiltinDefinitionsTest, ProjectSiteAndComponentDocumentsAsListed) {
  // A row with the document in front, because one table serves several documents, each with a tree
  // of its own. Paths start at the root's child, ".project" or ".site", as in the element
  // document.
  struct DocRow {
    // DataSource occurs in no row; its document has no definitions, which is checked at the end.
    TDefinitionDocument Doc;
    const char* Path;
    const char* Attr;
    const char* Value;
  };
  using D = TDefinitionDocument;
  // Attributes of the project, site and component documents. The "attrs" and "simple" of the
  // project properties are not in this table, as the loop over the three groups checks them. Rows
  // marked "recursive" concern page and folder of the site and prop of the component; the nested
  // page and folder have rows of their own, since they are separate definitions with their own
  // attributes.
  const DocRow rows[] = {
      {D::Project, ".project", "attrs", "id,modate,template"},
      {D::Project, ".project", "template", ""},
      {D::Project, ".project.properties", "attrs", "name"},
      {D::Project, ".project.properties.projectprops", "type", "propgroup"},
      {D::Project, ".project.properties.projectprops", "caption", "Project"},
      {D::Project, ".project.properties.projectprops.builddir", "type", "path"},
      {D::Project, ".project.properties.projectprops.builddir", "caption", "Build Directory"},
      {D::Project, ".project.properties.projectprops.builddir", "rules", "hid"},
      {D::Project, ".project.properties.projectprops.builddir", "hin", "a"},
      {D::Project, ".project.properties.projectprops.library", "type", "xpath"},
      {D::Project, ".project.properties.projectprops.library", "caption", "Library"},
      {D::Project, ".project.properties.projectprops.ctdef", "type", "xfile"},
      {D::Project, ".project.properties.projectprops.ctdef", "caption", "Project CT Definitions File"},
      {D::Project, ".project.properties.projectprops.ctdef", "restr", "*.ctd"},
      {D::Project, ".project.properties.projectprops.tomcat", "type", "xpath"},
      {D::Project, ".project.properties.projectprops.tomcat", "caption", "Tomcat Home Directory"},
      {D::Project, ".project.properties.projectprops.tomcat", "rules", "hid"},
      {D::Project, ".project.properties.projectprops.j2sdk", "type", "xpath"},
      {D::Project, ".project.properties.projectprops.j2sdk", "caption", "J2SDK Home Directory"},
      {D::Project, ".project.properties.projectprops.j2sdk", "rules", "hid"},
      {D::Project, ".project.properties.projectprops.fingerprint", "type", "string"},
      {D::Project, ".project.properties.projectprops.fingerprint", "caption", "SCM Fingerprint"},
      {D::Project, ".project.properties.projectprops.randomParameters", "type", "dropdown"},
      {D::Project, ".project.properties.projectprops.randomParameters", "caption", "_rand Parameters For Links"},
      {D::Project, ".project.properties.projectprops.randomParameters", "options",
       "1. Auto Generate,2. Do Not Auto Generate,3. Eliminate All"},
      {D::Project, ".project.properties.projectprops.wizardProject", "type", "boolean"},
      {D::Project, ".project.properties.projectprops.wizardProject", "caption", "Wizard Project"},
      {D::Project, ".project.properties.projectprops.wizardProject", "default", "false"},
      {D::Project, ".project.properties.projectprops.enableSubSessions", "type", "boolean"},
      {D::Project, ".project.properties.projectprops.enableSubSessions", "caption", "Enable Sub-Session Support"},
      {D::Project, ".project.properties.projectprops.enableSubSessions", "default", "false"},
      {D::Project, ".project.properties.pagedefaults", "type", "propgroup"},
      {D::Project, ".project.properties.pagedefaults", "caption", "Page Defaults"},
      {D::Project, ".project.properties.pagedefaults.language", "type", "language"},
      {D::Project, ".project.properties.pagedefaults.language", "caption", "Language"},
      {D::Project, ".project.properties.pagedefaults.language", "default", ""},
      {D::Project, ".project.properties.pagedefaults.charset", "type", "charset"},
      {D::Project, ".project.properties.pagedefaults.charset", "caption", "Character set"},
      {D::Project, ".project.properties.pagedefaults.charset", "default", ""},
      {D::Project, ".project.properties.pagedefaults.width", "type", "integer"},
      {D::Project, ".project.properties.pagedefaults.width", "caption", "Width"},
      {D::Project, ".project.properties.pagedefaults.width", "default", "1024"},
      {D::Project, ".project.properties.pagedefaults.width", "range", "5,2500"},
      {D::Project, ".project.properties.pagedefaults.height", "type", "integer"},
      {D::Project, ".project.properties.pagedefaults.height", "caption", "Height"},
      {D::Project, ".project.properties.pagedefaults.height", "default", "1600"},
      {D::Project, ".project.properties.pagedefaults.height", "range", "5,32000"},
      {D::Project, ".project.properties.pagedesign", "type", "propgroup"},
      {D::Project, ".project.properties.pagedesign", "caption", "Page Design Area"},
      {D::Project, ".project.properties.pagedesign.resmarkcolor", "type", "color"},
      {D::Project, ".project.properties.pagedesign.resmarkcolor", "caption", "Resolution markers color"},
      {D::Project, ".project.properties.pagedesign.resmarkcolor", "default", "silver"},
      {D::Project, ".project.properties.pagedesign.gridwidth", "type", "integer"},
      {D::Project, ".project.properties.pagedesign.gridwidth", "caption", "Grid width"},
      {D::Project, ".project.properties.pagedesign.gridwidth", "default", "10"},
      {D::Project, ".project.properties.pagedesign.gridwidth", "range", "2,40"},
      {D::Project, ".project.properties.pagedesign.gridheight", "type", "integer"},
      {D::Project, ".project.properties.pagedesign.gridheight", "caption", "Grid height"},
      {D::Project, ".project.properties.pagedesign.gridheight", "default", "13"},
      {D::Project, ".project.properties.pagedesign.gridheight", "range", "2,40"},
      {D::Project, ".project.properties.pagedesign.snaptogrid", "type", "boolean"},
      {D::Project, ".project.properties.pagedesign.snaptogrid", "caption", "Snap to grid"},
      {D::Project, ".project.properties.pagedesign.snaptogrid", "default", "True"},
      {D::Project, ".project.properties.pagedesign.gridcolor", "type", "color"},
      {D::Project, ".project.properties.pagedesign.gridcolor", "caption", "Grid color"},
      {D::Project, ".project.properties.pagedesign.gridcolor", "default", "silver"},
      {D::Project, ".project.properties.pagedesign.showgrid", "type", "boolean"},
      {D::Project, ".project.properties.pagedesign.showgrid", "caption", "Show grid"},
      {D::Project, ".project.properties.pagedesign.showgrid", "default", "False"},
      {D::Project, ".project.properties.pagedesign.showresmarks", "type", "boolean"},
      {D::Project, ".project.properties.pagedesign.showresmarks", "caption", "Show resolution markers"},
      {D::Project, ".project.properties.pagedesign.showresmarks", "default", "False"},
      {D::Project, ".project.deployment-config", "attrs",
       "name,caption,active,generate,service-extension,build-dir,enable-java-debug,host-path,modate"},
      {D::Project, ".project.deployment-config", "reqattrs", "name"},
      {D::Project, ".project.deployment-config.build-parameters.parameter", "attrs", "name,modate,bptype"},
      {D::Project, ".project.deployment-config.build-parameters.parameter", "reqattrs", "name"},
      {D::Project, ".project.deployment-config.webapp", "attrs", "name,caption,modate"},
      {D::Project, ".project.deployment-config.webapp", "reqattrs", "name"},
      {D::Project, ".project.deployment-config.mappings.site", "attrs", "name"},
      {D::Project, ".project.deployment-config.mappings.site", "reqattrs", "name"},
      {D::Site, ".site", "attrs", "name,caption,default,modate,genprecond"},
      {D::Site, ".site", "reqattrs", "name"},
      {D::Site, ".site.template", "attrs", "state,alternates"},
      {D::Site, ".site.page", "attrs", "name,id,lookup,confpage,ajaxsourcepage,generate,alternates,genprecond,state"},
      {D::Site, ".site.page", "reqattrs", "name"},
      {D::Site, ".site.page", "recursive", "true"},
      {D::Site, ".site.page.page", "attrs",
       "name,id,lookup,confpage,ajaxsourcepage,generate,alternates,genprecond,state"},
      {D::Site, ".site.page.page", "reqattrs", "name"},
      {D::Site, ".site.page.item", "attrs", "name,type"},
      {D::Site, ".site.page.item", "reqattrs", "name"},
      {D::Site, ".site.folder", "attrs", "name,genprecond"},
      {D::Site, ".site.folder", "reqattrs", "name"},
      {D::Site, ".site.folder", "recursive", "true"},
      {D::Site, ".site.folder.folder", "attrs", "name,genprecond"},
      {D::Site, ".site.folder.folder", "reqattrs", "name"},
      {D::Site, ".site.folder.item", "attrs", "name,type"},
      {D::Site, ".site.folder.item", "reqattrs", "name"},
      {D::Site, ".site.item", "attrs", "name,type"},
      {D::Site, ".site.item", "reqattrs", "name"},
      {D::Component, ".component", "attrs", "name,id,caption,company,vers,modate"},
      {D::Component, ".component.prop", "attrs", "name,type,caption,value,rules,helpbm,options,default,restr"},
      {D::Component, ".component.prop", "type", "string"},
      {D::Component, ".component.prop", "reqattrs", "name"},
      {D::Component, ".component.prop", "recursive", "true"},
      {D::Component, ".component.server-item-types.type", "attrs", "name,caption,defloc"},
      {D::Component, ".component.server-item-types.type", "reqattrs", "name"},
      {D::Component, ".component.elements.element", "attrs", "name,caption,single-inst"},
      {D::Component, ".component.elements.element", "reqattrs", "name"},
      {D::Component, ".component.dataSources.dataSource", "attrs", "name"},
      {D::Component, ".component.dataSources.dataSource", "reqattrs", "name"},
      {D::Component, ".component.iconfile", "attrs", "rules"},
      {D::Component, ".component.iconfile", "caption", "Icon File"},
      {D::Component, ".component.iconfile", "rules", "hid"},
      {D::Component, ".component.helpfile", "attrs", "rules,helpbm"},
      {D::Component, ".component.helpfile", "caption", "Help File"},
      {D::Component, ".component.helpfile", "rules", "hid"},
      {D::Component, ".component.helpbm", "attrs", "rules"},
      {D::Component, ".component.helpbm", "rules", "hid"},
      {D::Component, ".component.deploy.file", "attrs", "name,subst-vars,source,target,type"},
      {D::Component, ".component.deploy.file", "reqattrs", "name"},
  };
  // One object for all of these documents. The keys are definitions, so equal attribute names in
  // different documents do not mix.
  AttributeCheck check;
  for (const DocRow& row : rows) check.Expect(Node(row.Doc, row.Path), row.Path, row.Attr, row.Value);
  // The groups and rows of the project properties all declare rules and helpbm; the
  // project's own rows are simple.
  for (const char* group : {"projectprops", "pagedefaults", "pagedesign"}) {
    const std::string g = std::string(".project.properties.") + group;
    // The group is fetched by exact name and asserted, because the loop below reads its children.
    const TOMDef* gd = Node(D::Project, g);
    ASSERT_NE(gd, nullptr);
    // The group itself declares the same list as its rows. kR is "rules,helpbm", while the group
    // "properties" above them has "name" in a row of the table.
    check.Expect(gd, g, "attrs", kR);
    // Takes the children from the document, so a new project property is included here at once,
    // but its other attributes, such as type and caption, still need rows in the table.
    for (int i = 0; i < gd->GetChildCount(); ++i) {
      const std::string p = g + "." + gd->GetChild(i)->GetName();
      check.Expect(gd->GetChild(i), p, "attrs", kR);
      // The comparison goes through std::string because group is a plain char pointer. For the
      // other two groups a "simple" attribute would count as unnamed and fail in the walk.
      if (std::string(group) == "projectprops") check.Expect(gd->GetChild(i), p, "simple", "true");
    }
  }
  // The element document has its own test and is left out. DataSource has no rows at all, so for
  // it the walk demands a document without attributes. The document's name only starts the paths
  // in the messages.
  for (D doc : {D::Project, D::Site, D::Component, D::DataSource})
    check.ExpectAllSeen(DefinitionsRoot(doc), DefinitionDocumentName(doc));

  // Compared as one text: the comma stands between "properties" and "deployment-config", the two
  // children of the project, and blanks part everything below. The adjoining literals are joined
  // as they stand, so each one has to keep its trailing blank or two names would run together.
  EXPECT_EQ(Names(Node(D::Project, ".project")),
            "properties(projectprops(builddir library ctdef tomcat j2sdk "
            "fingerprint randomParameters wizardProject enableSubSessions) "
            "pagedefaults(language charset width height) pagedesign(resmarkcolor "
            "gridwidth gridheight snaptogrid gridcolor showgrid showresmarks)), "
            "deployment-config(build-parameters(parameter) service-extension "
            "webapp(dont-warn-siteoverlap publish-type ftp-address ftp-port "
            "ftp-user ftp-password ftp-remember-password ftp-use-proxy ftp-proxy "
            "ftp-proxy-port ftp-proxy-type ftp-login-proxy ftp-proxy-user "
            "ftp-proxy-password PASV-mode ftp-publish-dir local-publish-dir "
            "CD-print-dir publish-qxexec package-option jre-dir j2sdk-dir "
            "package-publish-port generate-war-file war-file-name "
            "java-heap-size) mappings(site))");
  // The inner page and folder show no children although pages may nest deeper: the tree holds one
  // inner level, and "recursive" on the outer one stands for the rest, as the lookup test shows.
  EXPECT_EQ(Names(Node(D::Site, ".site")), "template, page(page item), folder(folder item), item");
  // The commented-out blocks define nothing.
  EXPECT_EQ(Names(Node(D::Component, ".component")),
            "prop, server-item-types(type), elements(element), dataSources(dataSource), iconfile, helpfile, helpbm, "
            "deploy(file)");
  // The root itself must exist, or this line would use a null pointer; the document is present but
  // defines nothing.
  EXPECT_EQ(DefinitionsRoot(D::DataSource)->GetChildCount(), 0);
}

// Unlike the tests above, this one goes through FindDefinition with its rules for template and
// repeated names. Comparing pointers shows that the answer is the very definition in the tree, not
// a copy or a default made for the occasion.
TEST(BuiltinDefinitionsTest, LookupsThatTheReadersRelyOn) {
  TObjectModel* e = ElementDefinitions();
  // No child "anything" exists under prop. The answer is the template child x-x, so the attribute
  // list and the required "type" of that template hold for a property with a freely chosen name.
  EXPECT_EQ(e->FindDefinition(".page.prop.anything"), ElementNode(".page.prop.x-x"));
  // The object's param works like prop. Both carry "usrdefprops" and their child x-x "istemplate".
  EXPECT_EQ(e->FindDefinition(".object.param.anything"), ElementNode(".object.param.x-x"));
  // This pair belongs together: "nc" is there for panel and not for text, in keeping with the kind
  // lists. It shows that the free names of prop do not extend to restr, where an unknown name
  // finds nothing.
  EXPECT_NE(e->FindDefinition(".panel.restr.nc"), nullptr);
  EXPECT_EQ(e->FindDefinition(".text.restr.nc"), nullptr);
  // xsltemplate and script share the caption "Script", so a caption does not identify a kind; the
  // definition's name does.
  EXPECT_EQ(e->FindDefinition(".xsltemplate")->GetAttribute("caption"), "Script");
  const TOMDef* grid = ProjectDefinitions()->FindDefinition(".project.properties.pagedesign.gridheight");
  ASSERT_NE(grid, nullptr);
  // GetDefault gives the "default" attribute of the row in the project table, 13 for the grid's
  // height, where the width has 10.
  EXPECT_EQ(grid->GetDefault(), "13");
  EXPECT_EQ(grid->GetAttribute("range"), "2,40");
  // The inner page holds no item in the tree, yet the path is answered with the item of the outer
  // page. The lookup goes back to the definition marked "recursive", so ".site.page.page.item" and
  // ".site.page.item" are one definition.
  EXPECT_EQ(SiteDefinitions()->FindDefinition(".site.page.page.item"),
            Node(TDefinitionDocument::Site, ".site.page.item"));
  // One level more than the tree has: the second folder exists there, the third does not. The rule
  // for repeated names therefore has to hold more than once along a path.
  EXPECT_EQ(SiteDefinitions()->FindDefinition(".site.folder.folder.folder.item"),
            Node(TDefinitionDocument::Site, ".site.folder.item"));
  // java-heap-size carries no attribute and has no row in the table; being listed in the document
  // is enough to be found.
  EXPECT_NE(ProjectDefinitions()->FindDefinition(".project.deployment-config.webapp.java-heap-size"), nullptr);
}

// BuildBaseDefinitions may be called again while definitions of the first build are still in use.
// This test pins down both sides: the new models answer, and a pointer taken before stays good. It
// leaves the new models behind for tests that run after it.
TEST(BuiltinDefinitionsTest, RebuildingGivesFreshModelsOfTheSameTexts) {
  // Taken before the rebuild and used only to fetch width; afterwards the test asks
  // ElementDefinitions again, since the current model may be another object.
  TObjectModel* before = ElementDefinitions();
  // Kept across the rebuild on purpose. It stands for what an element holds: a plain pointer to
  // its definition, with nothing that would keep the definition alive.
  const TOMDef* width = before->FindDefinition(".page.rect.width");
  BuildBaseDefinitions();
  EXPECT_NE(ElementDefinitions()->FindDefinition(".page.rect.width"), nullptr);
  // What elements still point at stays valid.
  EXPECT_EQ(width->GetDefault(), "1024");
}

}  // namespace
}  // namespace qx
