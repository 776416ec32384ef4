#pragma once
// Where the links of a page preview lead. A preview is written beside its
// page file, and the compiler writes a link to another page as that page's
// preview file ("contact.html" beside the page, or a file URL under the
// preview root for a link from the site's root); these helpers find the
// pages behind such links so that their previews can be written too.

#include <string>
#include <vector>

namespace qx {

// The local files that the quoted ".html" references of a written HTML file
// (studio notation) lead to: relative ones resolved from the file's folder,
// file URLs taken as they are, bookmarks and parameters cut, each file once,
// in studio notation. Addresses of other schemes are left out.
std::vector<std::string> PreviewLinkTargets(const std::string& htmlFile);

}  // namespace qx
