#pragma once
// The DOM document through which the studio runs its XSLT transformations
// (static HTML pages of a build, page previews): a libxml2 document under the
// processor rules of compiler/emit/xsltsandbox.h.

#include "compiler/emit/xsltsandbox.h"

namespace qx {

// Makes the XML library ready for the calling thread; safe to call again.
// Errors are ignored: the document creation below reports them.
void InitializeXmlLibrary();

// A new empty document (version "1.0"). Raises EqxException "Can not create
// DOM document. MSXML 3.0 is not installed properly." when none can be made,
// and then leaves Document empty.
void CreateDomDocument(TXmlPtr<xmlDoc>& document);

}  // namespace qx
