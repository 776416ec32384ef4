#pragma once
// The emitters of the page element, of the panel and condition containers and
// of the elements that only add to the page head (script, css, xsltemplate),
// with the routines that assemble the head: meta tags, the head HTML, the
// style block and stylesheet links, the script blocks and the xsl:include
// lines. The printer owns the places these texts go to; here their content and
// order are decided. The layout of repeated containers is here too, since
// panels and forms both use it.
//
// Compile state: one compile at a time on the GUI thread; nothing is locked.

#include <string>

namespace qx {

std::string EmitPage();
// Panel and condition.
std::string EmitPanel();
std::string EmitScript();
std::string EmitCss();
std::string EmitXslTemplate();

// Head (Mode 0) or tail (Mode 1) of the xsl:template of a repeated container;
// empty for Mode 2. CompactParent: the parent lays the container out as rows
// of its own table.
std::string RepeatLayoutXsl(int mode, bool compactParent);

std::string GetHeadMetas();
std::string GetHeadHtml();
std::string GetPageCss();
std::string GetPageScripts();
std::string GetXslIncludes();

// The script of a script element on the page "index.htm": the build writes it
// into the site's start page in place of the default script. Empty when there is none.
std::string& StartPageScript();

// Registers the emitters above for their element kinds.
void InstallPageEmitters();

}  // namespace qx
