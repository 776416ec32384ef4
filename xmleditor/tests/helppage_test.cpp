// The editor's help page gives the keys of the editor's own commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>
#include <QRegularExpression>
#include <memory>

#include "foundation/testing/tempuser.h"
#include "xmleditor/mainform.h"

namespace qx {
namespace {

TEST(EditorHelpPage, KeysAreThoseOfTheEditorsCommands) {
  // Declared ahead of the frame, so it is set up before the frame is built and outlives it.
  test::TempUser user;
  QGuiApplication::setQuitOnLastWindowClosed(false);
  auto frame = std::make_unique<TMainXmlEditForm>();
  QFile page(QStringLiteral(QX_SOURCE_ROOT "/help/xmleditor.htm"));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(page.readAll());
  // The lazy gaps may cross line ends, and a match takes the first kbd after the attribute, so
  // each marked row needs a kbd of its own.
  const QRegularExpression row(R"re(<tr data-editor-action="([^"]+)">.*?<kbd>([^<]+)</kbd>.*?</tr>)re",
                               QRegularExpression::DotMatchesEverythingOption);
  int rows = 0;
  for (QRegularExpressionMatchIterator it = row.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const std::string name = m.captured(1).toStdString();
    QAction* action = frame->Action(name);
    ASSERT_NE(action, nullptr) << name;
    // The page's text is compared raw, with no HTML entities decoded, against the portable form,
    // such as Ctrl+S.
    EXPECT_EQ(m.captured(2).toStdString(), action->shortcut().toString(QKeySequence::PortableText).toStdString())
        << name;
    ++rows;
  }
  // If the pattern matched nothing, the loop would check nothing and pass; this floor prevents
  // that.
  EXPECT_GT(rows, 20);
}

}  // namespace
}  // namespace qx
