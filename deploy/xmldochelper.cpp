#include "deploy/xmldochelper.h"

#include "foundation/exceptions.h"

namespace qx {

void InitializeXmlLibrary() {
  // The library's own initialisation is idempotent; its clean-up is left to
  // process exit, since other parts of the program hold documents until then.
  xmlInitParser();
}

void CreateDomDocument(TXmlPtr<xmlDoc>& document) {
  document.reset();
  try {
    InitializeXmlLibrary();
    document.reset(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  } catch (...) {
    document.reset();
  }
  if (!document) throw EqxException("Can not create DOM document. MSXML 3.0 is not installed properly.");
}

}  // namespace qx
