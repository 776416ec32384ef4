/*
 * Splits links into address, query and bookmark for two editing dialogs, one for general link
 * parameters and one for mail links, and joins the pieces again. The free functions do the text
 * work, and the forms move strings between them and the controls. A caller fetches a shared form
 * from its accessor and hands it a link through SetLink, after which edits rebuild link_ from the
 * controls. While SetLink fills those controls, busy_ holds back the change handlers, so that
 * half-filled fields do not overwrite link_.
 */
#include "inspector/linkdialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "controller/controllerlists.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "foundation/xmltext.h"
#include "inspector/dialogconventions.h"
#include "inspector/dialogs/dialogsupport.h"
#include "inspector/dialogs/listgrid.h"
#include "uikit/controlsizer.h"
#include "uikit/mac/imagelist.h"
#include "uikit/mac/macbutton.h"
#include "uikit/possaver.h"

namespace qx {

namespace {
TURLParamsForm* g_urlParamsForm = nullptr;
TEmailURLForm* g_emailURLForm = nullptr;

// The search starts at position 1 and a hit must be above zero, so positions are one-based here,
// unlike those of std::string::find.
bool HasQueryMark(const std::string& address) {
  return FindDelimiterOutsideNesting(address, 1, '?') > 0;
}

std::string WithoutLeadingHash(const std::string& text) {
  return !text.empty() && text[0] == '#' ? text.substr(1) : text;
}

// The memo holds one paragraph; a pasted line break counts for nothing.
std::string OneLine(const QString& text) {
  QString out = text;
  out.remove(QLatin1Char('\r'));
  out.remove(QLatin1Char('\n'));
  return FromQString(out);
}

const char* kMailto = "mailto:";
// The length test keeps shorter strings out, and 7 is the length of kMailto; ParseMailLink erases
// the same 7 characters.
bool HasMailtoPrefix(const std::string& s) {
  return s.size() >= 7 && SameText(s.substr(0, 7), kMailto);
}
}  // namespace

// Query and bookmark are trimmed and get their mark only if it is missing: "a.htm", "x=1", "top"
// gives "a.htm?x=1#top". An address that already holds a query mark gets no second one. Empty
// parts leave no mark behind.
std::string JoinURLParts(const std::string& address, const std::string& query, const std::string& bookmark) {
  std::string result = address;
  const std::string q = Trim(query);
  if (!q.empty()) {
    if (!HasQueryMark(result) && q[0] != '?') result += "?";
    result += q;
  }
  const std::string b = Trim(bookmark);
  if (!b.empty()) {
    if (b[0] != '#') result += "#";
    result += b;
  }
  return result;
}

std::string NormalizeURLLink(const std::string& link) {
  std::string address, bookmark, query;
  ParseURLParams(link, address, bookmark, query);
  return JoinURLParts(address, query, bookmark);
}

// The link text may carry its own query and bookmark. A filled bookmark field replaces that
// bookmark, while the grid rows are put in front of that query.
std::string BuildURLParamsLink(const std::string& linkText, const std::string& bookmarkText,
                               const std::vector<std::pair<std::string, std::string>>& rows) {
  std::string a = Trim(linkText), b, q;
  if (a.find_first_of("#?") != std::string::npos) {
    std::string address;
    ParseURLParams(a, address, b, q);
    a = address;
  }
  const std::string mark = Trim(bookmarkText);
  if (!mark.empty()) {
    b = WithoutLeadingHash(mark);
    // A bookmark text holding either mark is parsed like a link: its address part is dropped and
    // its query joins the one from the link text.
    if (mark.find_first_of("#?") != std::string::npos) {
      std::string dropped, markQuery;
      ParseURLParams(mark, dropped, b, markQuery);
      if (!markQuery.empty()) q = q.empty() ? markQuery : q + "&" + markQuery;
    }
  }
  // The bookmark needs its mark here because the full link below is put together without a
  // separator before it.
  if (!b.empty() && b[0] != '#') b = "#" + b;

  std::string p;
  // Rows without a name are skipped, whatever their value. Rows (x, 1), ("", 5), (y, 2) give
  // "&x=1&y=2", and the first "&" is then erased.
  for (const auto& [name, value] : rows) {
    const std::string n = Trim(name);
    if (n.empty()) continue;
    p += "&" + n + "=" + Trim(value);
  }
  if (!p.empty()) {
    p.erase(0, 1);
    q = p + "&" + q;
  }
  // With no query in the link text, the line above leaves "x=1&"; this removes the dangling
  // separator.
  if (!q.empty() && q.back() == '&') q.pop_back();

  if (a.empty() && b.empty() && q.empty()) return a;
  if (!q.empty()) {
    // The assembled link is parsed once more, so a "?" or "#" typed into a name or value is sorted
    // into its part by the same parser that reads links elsewhere.
    const std::string whole = a + (HasQueryMark(a) ? "" : "?") + q + b;
    std::string address, bookmark, query;
    ParseURLParams(whole, address, bookmark, query);
    a = address;
    b = bookmark;
    q = query;
  }
  return JoinURLParts(a, q, b);
}

void ParseMailLink(const std::string& link, std::string& addressPart, std::string& subject) {
  std::string s = Trim(link);
  subject.clear();
  if (HasMailtoPrefix(s)) s.erase(0, 7);
  std::string address, bookmark, query;
  auto params = ParseURLParams(s, address, bookmark, query);
  address = Trim(address);
  // An address that is empty or has no "@" gives way to the placeholder, so even an empty link
  // yields a filled address part.
  if (address.empty() || address.find('@') == std::string::npos) address = kPlaceholderMailAddress;
  std::string rest;
  for (int i = 0; params && i < params->Count(); ++i) {
    std::string name, value;
    params->GetParam(i, name, value);
    // The subject is taken out of the query and the other parameters keep their order in the
    // address part: "?subject=Hi&cc=X" leaves "?cc=X". If the subject occurs more than once, the
    // last one is kept.
    if (SameText(name, "subject"))
      subject = value;
    else
      rest += "&" + name + "=" + value;
  }
  if (!rest.empty()) address += "?" + rest.substr(1);
  if (!bookmark.empty()) address += bookmark[0] == '#' ? bookmark : "#" + bookmark;
  if (!HasMailtoPrefix(address)) address = kMailto + address;
  addressPart = address;
}

namespace {
// The subject put first in the query of R.
std::string WithSubject(const std::string& r, const std::string& subject) {
  // With subject "Hi", a query "?cc=X" becomes "?subject=Hi&cc=X". A bare "?" at the end gets no
  // trailing "&".
  const std::size_t mark = r.find('?');
  if (mark == std::string::npos) return r + "?subject=" + subject;
  const std::string after = Trim(r.substr(mark + 1));
  return r.substr(0, mark) + "?subject=" + subject + (after.empty() ? "" : "&" + after);
}
}  // namespace

// An empty address gives an empty link even if a subject was entered. Without a subject, the
// address is only trimmed and prefixed, and is not parsed.
std::string BuildMailLink(const std::string& addressPart, const std::string& subject) {
  std::string r = Trim(addressPart);
  if (r.empty()) return r;
  if (!HasMailtoPrefix(r)) r = kMailto + r;
  const std::string t = Trim(subject);
  if (t.empty()) return r;
  r = WithSubject(r, t);
  // A subject typed into the address field as well ends up once, in front.
  std::string address, found;
  // Parsing pulls every subject out of the query and returns the last, so a subject in the address
  // field outranks the one from the subject field. It also applies the placeholder rule to the
  // address.
  ParseMailLink(r, address, found);
  if (!found.empty()) r = WithSubject(address, found);
  return r;
}

// --- the parameters dialog ----------------------------------------------------------------

TURLParamsForm::TURLParamsForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName("URLParamsForm");
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setWindowTitle("Parameters");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  SetScaled(false);
  resize(469, 384);
  setMinimumSize(400, 266);

  auto* linkLabel = new QLabel("&Link:", this);
  linkLabel->setObjectName("Label2");
  linkEdit_ = new QPlainTextEdit(this);
  linkEdit_->setObjectName("LinkEdit");
  linkEdit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  linkEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves on to the next control instead of being typed into the link.
  linkEdit_->setTabChangesFocus(true);
  linkEdit_->setFixedHeight(48);
  linkLabel->setBuddy(linkEdit_);

  auto* bookmarkLabel = new QLabel("&Bookmark:", this);
  bookmarkLabel->setObjectName("BookmarkLabel");
  bookmarkEdit_ = new QLineEdit(this);
  bookmarkEdit_->setObjectName("BookmarkEdit");
  bookmarkLabel->setBuddy(bookmarkEdit_);

  auto* paramsLabel = new QLabel("&Parameters:", this);
  paramsLabel->setObjectName("Label1");
  grid_ = new TListGrid(this, {"Name", "Value"});
  grid_->setObjectName("ParamsTreeList");
  grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  grid_->setColumnWidth(0, 150);
  paramsLabel->setBuddy(grid_);

  TCustomImageList* images = TListGrid::MakeRowButtonImages(this);
  add_ = TListGrid::MakeRowButton(this, "AddParamButton", "Add", 0, images);
  delete_ = TListGrid::MakeRowButton(this, "DeleteParamButton", "Delete", 1, images);
  up_ = TListGrid::MakeRowButton(this, "MoveParamUpButton", "Move up", 2, images);
  down_ = TListGrid::MakeRowButton(this, "MoveParamDownButton", "Move down", 3, images);
  delete_->setEnabled(false);
  up_->setEnabled(false);
  down_->setEnabled(false);

  ok_ = MakeDialogButton(this, "OKButton", "&OK", mrOk);
  cancel_ = MakeDialogButton(this, "CancelButton", "&Cancel", mrCancel);
  cancel_->SetCancel(true);

  auto* rowButtons = new QVBoxLayout;
  rowButtons->setSpacing(2);
  rowButtons->addWidget(add_);
  rowButtons->addWidget(delete_);
  rowButtons->addWidget(up_);
  rowButtons->addWidget(down_);
  rowButtons->addStretch(1);
  auto* gridRow = new QHBoxLayout;
  gridRow->addWidget(grid_, 1);
  gridRow->addLayout(rowButtons);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  // Keeps the buttons clear of the size grip, which is not part of the layout and is placed by
  // showEvent.
  buttons->addSpacing(TAmbrelControlSizer::kSize);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(linkLabel);
  layout->addWidget(linkEdit_);
  layout->addWidget(bookmarkLabel);
  layout->addWidget(bookmarkEdit_);
  layout->addWidget(paramsLabel);
  layout->addLayout(gridRow, 1);
  layout->addLayout(buttons);
  sizer_ = new TAmbrelControlSizer(this);

  connect(linkEdit_, &QPlainTextEdit::textChanged, this, [this] { BuildLink(); });
  connect(bookmarkEdit_, &QLineEdit::textChanged, this, [this] { BuildLink(); });
  grid_->OnCellEdited = [this](int, int) { BuildLink(); };
  grid_->OnRowCommand = [this](const std::string& which) {
    // Moving to the top or the bottom waits for OK, as it always has.
    if (which == "delete" || which == "up" || which == "down") BuildLink();
  };
  grid_->OnStateChanged = [this] { UpdateButtons(); };
  connect(add_, &TmacCustomControl::OnClick, this, [this] { grid_->AddRow(); });
  connect(delete_, &TmacCustomControl::OnClick, this, [this] { grid_->DeleteFocusedRow(); });
  connect(up_, &TmacCustomControl::OnClick, this, [this] { grid_->MoveFocusedUp(); });
  connect(down_, &TmacCustomControl::OnClick, this, [this] { grid_->MoveFocusedDown(); });

  Loaded();
  // Must be set before the dialog can close, since done uses it without a null check.
  conventions_ = new TDialogConventions(this, "URLParamsEditor");
}

TURLParamsForm::~TURLParamsForm() {
  // Lets the accessor create a new form after this one is destroyed, for instance along with its
  // owner. The comparison keeps another instance from clearing the shared pointer.
  if (g_urlParamsForm == this) g_urlParamsForm = nullptr;
}

void TURLParamsForm::SetLink(const std::string& link) {
  busy_ = true;
  link_.clear();
  std::string address, bookmark, query;
  auto params = ParseURLParams(link, address, bookmark, query);
  // Set directly, because BuildLink does nothing while busy_ is on.
  link_ = JoinURLParts(address, query, bookmark);
  linkEdit_->setPlainText(ToQString(address));
  const std::string mark = Trim(bookmark);
  // A bookmark is shown without its mark, but a lone "#" stays visible; otherwise it would look
  // like no bookmark at all.
  bookmarkEdit_->setText(ToQString(mark == "#" ? mark : WithoutLeadingHash(mark)));
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; params && i < params->Count(); ++i) {
    std::string name, value;
    params->GetParam(i, name, value);
    rows.push_back({name, value});
  }
  grid_->SetRows(rows);
  busy_ = false;
  UpdateButtons();
}

void TURLParamsForm::BuildLink() {
  if (busy_) return;
  std::vector<std::pair<std::string, std::string>> rows;
  for (int r = 0; r < grid_->RowCount(); ++r) rows.emplace_back(grid_->Cell(r, 0), grid_->Cell(r, 1));
  link_ = BuildURLParamsLink(OneLine(linkEdit_->toPlainText()), FromQString(bookmarkEdit_->text()), rows);
}

void TURLParamsForm::UpdateButtons() {
  grid_->UpdateButtons(add_, delete_, up_, down_);
  // Comes after the grid's own update so that Add stays enabled whatever the grid decided.
  add_->setEnabled(true);
}

void TURLParamsForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  sizer_->PlaceInCorner();
}

void TURLParamsForm::done(int result) {
  if (result == mrOk) {
    // The cell editor is closed before the grid is read. The rebuild also picks up row moves that
    // have not yet reached link_. Cancel does not restore link_, so the result code tells whether
    // the edits count.
    grid_->CloseEditor();
    BuildLink();
  }
  conventions_->PosSaver()->SavePosition();
  TUnscaledForm::done(result);
}

// --- the e-mail dialog ---------------------------------------------------------------------

TEmailURLForm::TEmailURLForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName("EmailURLForm");
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setWindowTitle("E-mail Address");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  SetScaled(false);
  setMinimumWidth(412);
  resize(459, 138);
  // Only the width can be changed by the user.
  setFixedHeight(138);

  auto* addressLabel = new QLabel("&Address:", this);
  addressLabel->setObjectName("AddressLabel");
  emailEdit_ = new QLineEdit(this);
  emailEdit_->setObjectName("EmailEdit");
  addressLabel->setBuddy(emailEdit_);
  auto* subjectLabel = new QLabel("&Subject:", this);
  subjectLabel->setObjectName("SubjectLabel");
  subjectEdit_ = new QLineEdit(this);
  subjectEdit_->setObjectName("SubjectEdit");
  subjectLabel->setBuddy(subjectEdit_);
  ok_ = MakeDialogButton(this, "OKButton", "&OK", mrOk);
  cancel_ = MakeDialogButton(this, "CancelButton", "&Cancel", mrCancel);
  cancel_->SetCancel(true);

  auto* fields = new QGridLayout;
  fields->addWidget(addressLabel, 0, 0);
  fields->addWidget(emailEdit_, 0, 1);
  fields->addWidget(subjectLabel, 1, 0);
  fields->addWidget(subjectEdit_, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addSpacing(TAmbrelControlSizer::kSize);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addLayout(fields);
  layout->addStretch(1);
  layout->addLayout(buttons);
  sizer_ = new TAmbrelControlSizer(this);

  // Runs on each text change, so link_ is current at any time and done has nothing left to
  // collect.
  auto changed = [this] {
    if (busy_) return;
    link_ = BuildMailLink(FromQString(emailEdit_->text()), FromQString(subjectEdit_->text()));
  };
  connect(emailEdit_, &QLineEdit::textChanged, this, changed);
  connect(subjectEdit_, &QLineEdit::textChanged, this, changed);

  Loaded();
  conventions_ = new TDialogConventions(this, "EmailURLEditor");
}

TEmailURLForm::~TEmailURLForm() {
  if (g_emailURLForm == this) g_emailURLForm = nullptr;
}

void TEmailURLForm::SetLink(const std::string& link) {
  busy_ = true;
  std::string address, subject;
  ParseMailLink(link, address, subject);
  // Built from the parsed parts, so link_ matches what the fields are about to show, including the
  // placeholder for an empty link.
  link_ = BuildMailLink(address, subject);
  emailEdit_->setText(ToQString(address));
  subjectEdit_->setText(ToQString(subject));
  busy_ = false;
}

void TEmailURLForm::done(int result) {
  conventions_->PosSaver()->SavePosition();
  TUnscaledForm::done(result);
}

// The owner counts only for the call that creates the form; later calls return the same form with
// its previous contents until SetLink is called.
TURLParamsForm* URLParamsForm(QWidget* owner) {
  if (!g_urlParamsForm) g_urlParamsForm = new TURLParamsForm(owner);
  return g_urlParamsForm;
}

TEmailURLForm* EmailURLForm(QWidget* owner) {
  if (!g_emailURLForm) g_emailURLForm = new TEmailURLForm(owner);
  return g_emailURLForm;
}

}  // namespace qx
