#include "studio/preview.h"

#include <QFile>
#include <vector>

#include "controller/projecthandler.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "studio/internalbrowser.h"

namespace qx {

void LogXslPreviewError(const EOMXSLError& e, TVantorEventHandler& log) {
  auto detail = [&log](const std::string& text) { log.AddEvent("    " + text, -1); };
  if (!e.Detail.empty()) detail(e.Detail);
  detail(e.Reason);
  if (!e.PropertyName.empty()) detail("Property: " + e.PropertyName);
  detail("Element: " + e.ElementName);
  detail(Format("Code: 0x%x", e.ErrorCode));
  log.AddEvent(e.Message(), 3);
}

bool LogProcessorErrorFile(const std::string& errorFile, TVantorEventHandler& log) {
  if (errorFile.empty()) return false;
  const QString native = ToQString(ToNativePath(errorFile));
  std::vector<std::string> lines;
  {
    QFile file(native);
    if (file.open(QIODevice::ReadOnly)) {
      for (const QByteArray& raw : file.readAll().split('\n')) {
        const std::string line = TrimLeft(TrimRight(raw.toStdString()));
        if (!line.empty()) lines.push_back(line);
      }
    }
  }
  QFile::remove(native);
  if (lines.empty()) return false;
  for (std::size_t i = lines.size(); i-- > 1;) log.AddEvent("    " + lines[i], -1);
  log.AddEvent(lines[0], 4);
  return true;
}

void InstallPreviewLinks(TInternalBrowserHost& host, std::function<TProjectHandler*()> controller) {
  host.IsPagePreview = [controller](const std::string& file) {
    TProjectHandler* c = controller ? controller() : nullptr;
    return c && c->PageOfPreviewFile(FromNativePath(file)) != nullptr;
  };
  host.WritePagePreview = [controller](const std::string& file) {
    TProjectHandler* c = controller ? controller() : nullptr;
    if (TEPage* page = c ? c->PageOfPreviewFile(FromNativePath(file)) : nullptr) c->WriteLinkedPreview(page);
  };
}

}  // namespace qx
