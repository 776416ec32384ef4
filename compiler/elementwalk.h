#pragma once
// The element walk: visits the page's element tree depth first and decides
// what surrounds the code each element's emitter produces - a cell of the
// container's layout grid, a conditional block, the author's code template, a
// repeat over XML data with its own XSL template, a template element, or a
// condition panel made xsl:choose or positioned divs. It keeps the per-element
// context too: the current element node, the width and height modes, the
// process-block numbering and the element variables.
//
// Compile state: one compile at a time on the GUI thread; nothing is locked.

#include <string>

namespace qx {

class TElmNode;
class TXSLCompiler;

// Compiles Node with Placement (TElementPlacement) and, through its emitter
// and layout, its descendants. CellSpec: the td attributes of placements 2
// and 3, for 3 followed by "~" and the cell's condition. The previous current
// node comes back also when an emitter fails.
void WalkElement(TXSLCompiler& compiler, TElmNode* node, int placement, const std::string& cellSpec);
// Makes WalkElement the driver's element walk.
void InstallElementWalk();

// Page, form, panel, condpanel or condition.
bool IsContainerNode(TElmNode* node);
bool IsCurrentContainer();

// Read "fixedwidth" / "fixedheight"; "auto" follows the top of the mode stack.
bool IsFluidWidth(TElmNode* node);
bool IsFixedWidth(TElmNode* node);
bool IsFluidHeight(TElmNode* node);
bool IsFixedHeight(TElmNode* node);

// The code template of the current element for the compile mode; "" without one.
std::string CurrentCodeTemplate();

// The current element's code in the compiler's emit mode: the capture buffer
// before and after it and the text the emitters left pending.
std::string ElementCode(TXSLCompiler& compiler);
// The current element's code with its template in the compiler's emit mode;
// After receives what the caller prints after the element's children.
// CodeTemplate, when given, is CurrentCodeTemplate's answer read just before.
void CompileLeaf(TXSLCompiler& compiler, std::string& after, const std::string* codeTemplate = nullptr);

// Sort keys "select,order,case-order,lang,data-type;..." as xsl:sort elements.
std::string BuildXslSort(const std::string& keys);

}  // namespace qx
