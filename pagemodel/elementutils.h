#pragma once
// Small services that the model, the designer, the loaders and the compiler
// share: names that must be unique within a scope ("uniquein") checked and
// repaired, the dotted qualified name of an element, the order of the
// conditions of a condition panel, tests on an element's definition, and text
// helpers for splitting and indenting. The unique numbers are the variable
// pool's NextUniqueNumberText.

#include <string>
#include <vector>

namespace qx {

class TBaseElement;
class TProperty;

// --- naming and scope ----------------------------------------------------------------

// The element's name with its owners up to the first page in front
// ("Panel1.Button1"); WithPages adds the run of pages that follows (a page in a
// page); WithSiteAndApp then puts the site's name, and the sub-application
// folder and a point, in front.
std::string GetElementQualifiedName(const TBaseElement* element, bool withPages, bool withSiteAndApp);
// The element that a "uniquein" value names: a page is its own scope; "/" or
// a type nobody has gives the page (of the element, else Page).
TBaseElement* ResolveUniqueScope(TBaseElement* element, const std::string& uniqueIn, TBaseElement* page);
bool SameQualifiedName(const TBaseElement* a, const TBaseElement* b);
// Scope, or an element below it, has Element's name without being Element's twin.
bool HasDuplicateIn(const TBaseElement* scope, const TBaseElement* element);
// Renames the element (and, in a container, its children) where its scope
// already holds its name; locked names stay.
void FixDuplicateNames(TBaseElement* element, TBaseElement* page);
// Shows the first duplicate found and answers false; true when all pass.
bool CheckDuplicateNames(TBaseElement* element);
// Placement is not restricted by container type.
bool CanPlaceInContainer(TBaseElement* element, TBaseElement* page);

// --- definitions and structure ---------------------------------------------------------

// The file name of the element or of the first element along its base chain that has one.
std::string GetDefinitionFileName(const TBaseElement* element);
bool ContainsAjaxSourceArea(const TBaseElement* element);
// Sub-properties at any depth, in order, of type lookup (40) with an empty
// value and an inherited "restr" holding "*as".
std::vector<TProperty*> CollectLookupProperties(TProperty* prop);
// The conditions of a condition panel ordered by their "seq" (missing or
// invalid: 10000 + position), equal ones by position; empty for anything else.
std::vector<TBaseElement*> GetSequencedChildElements(TBaseElement* element);
// A pseudo-property (or property) of the property's owner element.
void GetPseudoPropertyValue(TProperty* prop, const std::string& name, std::string& value);
// Site-relative file name without extension: of the base page for a language
// alternate (GetPagePath), of the page itself (GetPageVariantPath).
std::string GetPagePath(const TBaseElement* page);
std::string GetPageVariantPath(const TBaseElement* page);

// --- text helpers -----------------------------------------------------------------------

// Token is the text before the first Separator (all of it without one), taken
// off Text with the separator; Found is false only for an empty Text.
void NextToken(std::string& text, const std::string& separator, bool& found, std::string& token);
// Tokens cut of blanks; a trailing separator gives no empty last item.
void SplitToList(const std::string& text, const std::string& separator, std::vector<std::string>& list,
                 bool ignoreDuplicates, bool skipEmpty, bool trimItems);
// Every ";" item, unchanged.
void SplitSemicolonItems(const std::string& text, std::vector<std::string>& list);
// The non-blank ";" items, unchanged, sorted; false for a blank text.
bool SplitSemicolonsSorted(const std::string& text, std::vector<std::string>& list);
// One entry per comma plus one, filled by the quote-aware comma tokenizer.
void SplitCommaToArray(const std::string& text, std::vector<std::string>& items);
std::string TextBeforeColon(const std::string& text);
// "??" without a colon.
std::string TextAfterColon(const std::string& text);
// Every CR LF line loses its leading blanks.
std::string TrimLinesLeft(const std::string& text);
std::string StripIndent(const std::string& line, int width);
// The indentation of the first non-blank line is taken off every line and
// Tabs tabs put in front; lines joined by CR LF.
std::string ReindentText(const std::string& text, int tabs);

}  // namespace qx
