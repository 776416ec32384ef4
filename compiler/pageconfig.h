#pragma once
// The page configuration: what the server framework needs to know of a page
// before it renders it (language, encoding, caching, access control, commands,
// data requests and the configuration blocks of the elements). A build writes
// it as the page's configuration XML; a preview puts it into the stylesheet as
// a qx:pds element. TXSLCompiler::PrintPageDataSourceDescriptor builds it after
// the element walk (pageconfig.cpp).

namespace qx {

// The namespace bound to the qx prefix of the preview's descriptor.
inline constexpr const char* kFormatNamespaceUri = "urn:vessar-quillon:format";

}  // namespace qx
