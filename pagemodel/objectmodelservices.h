#pragma once
// One call at start-up wires the object model's layers together: the model
// pages, the element writer and reader, the project layer, the page
// utilities, the clipboard and the wizard runner install what the lower
// layers call of them. The definition documents are built separately.

namespace qx {

void InstallObjectModelServices();

}  // namespace qx
