// The element loader on a page: the project-file reader's parser, then the
// element tree against the built-in definitions. The page is read from memory
// as the undo history reads its snapshots, so nothing touches the disk.

#include <QBuffer>

#include "fuzz/fuzzing.h"
#include "model/builtindefs.h"
#include "model/elementloader.h"
#include "model/elementsaver.h"
#include "model/page.h"

using namespace qx;

namespace {

void StartDefinitionsOnce() {
  static const bool done = [] {
    fuzz::QuietServices();
    InstallPageElementFactory();
    InstallElementSaver();
    InstallElementLoader();
    BuildBaseDefinitions();
    LoadElementTypeDefinitions();
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartDefinitionsOnce();
  QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return 0;
  {
    NodePtr<TEPage> page = MakeNode<TEPage>();
    try {
      TElementLoader loader(buffer, false, false, "", ":\\fuzz\\page.qxpa", 2, page.get(), nullptr);
      (void)loader.Failed();
    } catch (const std::exception&) {
      // Logged refusals may pass on as exceptions; the program catches them the same way.
    }
  }
  fuzz::ClearLog();
  return 0;
}
