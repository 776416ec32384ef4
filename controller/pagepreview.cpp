// The previews that a page preview's links lead to. A link to another page
// is compiled as that page's preview file, which only exists once that page
// was previewed; these write it: for the internal browser when the link is
// followed, for any other browser, which cannot ask, with the preview.

#include "controller/pagepreview.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <deque>
#include <set>

#include "controller/membership.h"
#include "controller/projecthandler.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "model/notify.h"
#include "pagemodel/project.h"
#include "pagemodel/sitepages.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

std::string PreviewFileOfPage(TEPage* page) {
  const std::string file = ResolveProjectPath(GetPageFileName(page), false);
  return file.substr(0, file.size() - ExtractFileExt(file).size()) + ".html";
}

// Pages, sub-pages and language variants of the list, depth first.
void CollectPages(TEPageList& list, std::vector<TEPage*>& pages) {
  for (int i = 0; i < list.Count(); ++i) {
    TEPage* page = list.GetItem(i);
    if (!page) continue;
    pages.push_back(page);
    if (auto* designer = dynamic_cast<TVPage*>(page)) {
      TVAltPageList& variants = designer->Alternates();
      for (int k = 0; k < variants.Count(); ++k)
        if (TVPage* variant = variants.GetPage(k)) pages.push_back(variant);
    }
    CollectPages(page->SubPages(), pages);
  }
}

// A path on disk as the browser reaches it, for comparing.
QString CleanNative(const std::string& file) {
  return QDir::cleanPath(ToQString(ToNativePath(file)));
}

}  // namespace

std::vector<std::string> PreviewLinkTargets(const std::string& htmlFile) {
  std::vector<std::string> targets;
  QFile file(ToQString(ToNativePath(htmlFile)));
  if (!file.open(QIODevice::ReadOnly)) return targets;
  const QString text = QString::fromUtf8(file.readAll());
  const QUrl base = QUrl::fromLocalFile(CleanNative(htmlFile));
  // A quoted address ending in ".html", with its bookmark or parameters; the
  // quotes of a script's location text count as well as an attribute's.
  static const QRegularExpression reference(QStringLiteral(R"((["'])([^"'<>\s]*?\.html)(?:[#?][^"'<>\s]*)?\1)"),
                                            QRegularExpression::CaseInsensitiveOption);
  std::set<QString> seen;
  for (auto it = reference.globalMatch(text); it.hasNext();) {
    QString address = it.next().captured(2);
    address.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    const QUrl url(address);
    if (!url.isValid() || (!url.scheme().isEmpty() && !url.isLocalFile())) continue;
    const QUrl target = base.resolved(url);
    if (!target.isLocalFile()) continue;
    const QString local = QDir::cleanPath(target.toLocalFile());
    if (seen.insert(local).second) targets.push_back(FromNativePath(local.toStdString()));
  }
  return targets;
}

TEPage* TProjectHandler::PageOfPreviewFile(const std::string& file) {
  if (!project_ || file.empty()) return nullptr;
  const QString wanted = CleanNative(file);
  std::vector<TEPage*> pages;
  TProjectSiteList& sites = project_->Sites();
  for (int i = 0; i < sites.Count(); ++i)
    if (TProjectSite* site = sites.GetItem(i)) CollectPages(site->SubPages(), pages);
  for (TEPage* page : pages) {
    // Their files are not named after their place, and no link leads to them.
    if (dynamic_cast<TSiteTemplate*>(page) || dynamic_cast<TDataSourcePage*>(page)) continue;
    // File access is case-sensitive: only the exact file is what the browser asks for.
    if (CleanNative(PreviewFileOfPage(page)) == wanted) return page;
  }
  return nullptr;
}

bool TProjectHandler::WriteLinkedPreview(TEPage* page, std::string* htmlFile) {
  if (!project_ || !page) return false;
  const auto report = [this, page](const std::string& why) {
    const std::string text =
        Format("The preview of \"%s\" was not written: %s", ToDisplayPath(PreviewFileOfPage(page)), why);
    if (host_.AddSystemEvent)
      host_.AddSystemEvent(text, 3);
    else
      GetEventHandler()->AddEvent(text, 3);
  };
  // A page that no window holds is read for its preview and let go again;
  // the explorer and the windows are not to notice.
  std::unique_ptr<TOMNotificationLock> quiet;
  const bool loadHere = !page->IsLoaded();
  bool written = false;
  std::string html;
  try {
    if (loadHere) {
      quiet = std::make_unique<TOMNotificationLock>();
      if (auto* designer = dynamic_cast<TVPage*>(page))
        designer->Reload();
      else
        page->LoadFromFile(page->GetFileName(), "");
    }
    std::string xml, xsl;
    written = PreviewPage(page, xml, false, html, xsl);
  } catch (const std::exception& e) {
    report(e.what());
  }
  if (loadHere) {
    try {
      page->ResetPage();
    } catch (const std::exception& e) {
      report(e.what());
    }
  }
  if (htmlFile) *htmlFile = html;
  return written;
}

void TProjectHandler::WriteReachablePreviews(TEPage* page, const std::string& htmlFile) {
  std::set<TEPage*> done{page};
  std::deque<std::string> files{htmlFile};
  while (!files.empty()) {
    const std::string file = files.front();
    files.pop_front();
    for (const std::string& target : PreviewLinkTargets(file)) {
      TEPage* linked = PageOfPreviewFile(target);
      if (!linked || !done.insert(linked).second) continue;
      std::string written;
      if (WriteLinkedPreview(linked, &written)) files.push_back(written);
    }
  }
}

}  // namespace qx
