/*
 * Sends every message box, input box, file dialog and printer dialog through one replaceable
 * DialogService. The default QtDialogService reads a log path from the environment before each
 * request. When the path is set, it appends a one-line record and returns a fixed answer without
 * showing anything; otherwise it shows a Qt dialog. The open and save boxes use Qt's widget
 * dialog, resized by fitColumns and subclassed so a typed save name holding double quotes is kept
 * whole. MsgBox and InputBoxEx fill in the title, then discard the service's answer if the session
 * end was asked for while the box was open. useQtTexts keeps at most one Qt translator installed
 * at a time.
 */
#include "platform/forms/MsgBox.h"

#include "platform/Hold.h"
#include "platform/forms/App.h"
#include "platform/forms/CommonDialog.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTranslator>
#include <QTreeView>

#include <algorithm>

namespace vb {
namespace {

// Empty when the variable is unset, which is the only case in which the service methods show real
// dialogs.
QString logPath() { return QString::fromLocal8Bit(qgetenv("VELISTROM_MSGBOX_LOG")); }

// A log that cannot be opened drops the entry without any error.
void appendLog(const QString& path, const QString& kind, const QString& title, const QString& text) {
  QFile log(path);
  if (!log.open(QIODevice::Append)) return;
  QString oneLine = text;
  // Every line break style becomes the two characters backslash and n, so "a\r\nb" is logged as
  // a\nb and each box stays on one line.
  oneLine.replace("\r\n", "\\n").replace('\n', "\\n").replace('\r', "\\n");
  log.write((kind + '|' + title + '|' + oneLine + '\n').toUtf8());
}

// This may be null when no window of the application is active, and the dialog is then a top-level
// window.
QWidget* activeParent() { return QApplication::activeWindow(); }

// Qt's own translated text, so the title follows the language chosen with useQtTexts.
QString printerTitle() { return QPrintDialog::tr("Print"); }

// Qt opens its dialog at 616 x 412 and sizes the detail view's columns for
// texts shorter than the ones it shows ("Dernière modificatio", "954…ets",
// dates as "11 Dec 2026 14:36:57"): the size, type and date columns take their
// heading's width or their widest likely text, whichever is more, the names
// keep a fair share, and the dialog grows to hold them all, within the screen.
void fitColumns(QFileDialog& dlg) {
  // The widgets are looked up by their object names inside Qt's widget dialog; if the detail view
  // is not found, the dialog keeps Qt's sizing.
  auto* view = dlg.findChild<QTreeView*>("treeView");
  if (!view) return;
  QHeaderView* header = view->header();
  const QFontMetrics fm(view->font());
  // Per-column slack: twice the header margin, twice the focus frame margin, and 8 more pixels.
  const int margins = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                      2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 8;
  QStringList sizes;
  // Above 1023, each sample adds 1023 bytes, so it is the largest count below the next power of
  // 1024; for example, (1023 << 10) + 1023 = 1048575.
  for (const qint64 bytes :
       {qint64(999), qint64(1023), qint64(1023) << 10, qint64(1023) << 20, qint64(1023) << 30})
    sizes << QLocale::system().formattedDataSize(bytes + (bytes > 1023 ? (qint64(1) << 10) - 1 : 0));
  // A folder's type text comes first, because the view lists folders as well as files.
  QStringList types = {QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath()))};  // a folder's
  for (const char* name : {"a.jpg", "a.png", "a.gif", "a.bmp", "a.txt"})
    types << QMimeDatabase()
                 .mimeTypeForFile(QString::fromLatin1(name), QMimeDatabase::MatchExtension)
                 .comment();
  QStringList dates;  // the widest date of the year in the format the view uses
  // Each month is sampled because month names differ in width; day 28 and 23:58:58 are valid in
  // every month.
  for (int month = 1; month <= 12; ++month)
    dates << QLocale::system().toString(QDateTime(QDate(2000, month, 28), QTime(23, 58, 58)),
                                        QLocale::ShortFormat);
  int total = 0;
  // Columns 1 to 3 are size, type and date. Each gets the largest of its current width, its hint
  // and its widest sample plus the margins, and total sums their final widths.
  for (int column = 1; column <= 3; ++column) {
    int widest = 0;
    for (const QString& text : column == 1 ? sizes : column == 2 ? types : dates)
      widest = std::max(widest, fm.horizontalAdvance(text));
    header->resizeSection(
        column, std::max({header->sectionSize(column), header->sectionSizeHint(column), widest + margins}));
    total += header->sectionSize(column);
  }
  // The name column is at least 30 average characters wide.
  const int names =
      std::max({header->sectionSize(0), header->sectionSizeHint(0), 30 * fm.averageCharWidth()});
  header->resizeSection(0, names);
  // The places at the left as wide as their widest name, within reason.
  int sidebar = 20 * fm.averageCharWidth();
  auto* places = dlg.findChild<QListView*>("sidebar");
  auto* splitter = dlg.findChild<QSplitter*>("splitter");
  if (places && splitter) {
    int widest = 0;
    for (int r = 0; r < places->model()->rowCount(); ++r)
      widest = std::max(widest, places->sizeHintForIndex(places->model()->index(r, 0)).width());
    // The widest place name plus the frame and a scroll bar, capped at 40 average characters.
    sidebar = std::min(widest + 2 * places->frameWidth() + places->verticalScrollBar()->sizeHint().width(),
                       40 * fm.averageCharWidth());
  }
  // If no screen is known, a 1024 x 768 area is assumed.
  const QRect screen = dlg.screen() ? dlg.screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  // The sum of every part, plus the view's scroll bar and 6 characters of slack. The splitter
  // gives the sidebar its width and the rest to the files.
  const int width =
      sidebar + names + total + view->verticalScrollBar()->sizeHint().width() + 6 * fm.averageCharWidth();
  if (places && splitter) splitter->setSizes({sidebar, width - sidebar});
  // The result is capped at nine tenths of the screen in each direction, and the height is at
  // least 30 text lines.
  dlg.resize(std::min(width, screen.width() * 9 / 10),
             std::min(std::max(dlg.sizeHint().height(), 30 * fm.height()), screen.height() * 9 / 10));
}

// Qt's dialog reads a typed name holding double quotes as a list of quoted
// names and keeps one of them; a file saved has one name, quotes and all.
class FileDialog : public QFileDialog {
 public:
  FileDialog(QWidget* parent, const QString& title) : QFileDialog(parent, title) {}

  // In a save dialog, a typed name with quotes taken whole, in the folder
  // shown; "" for any other, which Qt reads as it always does.
  QString typedPath() const {
    const auto* edit = findChild<QLineEdit*>("fileNameEdit");
    // A name without a double quote returns empty, so only quoted names bypass Qt's own parsing of
    // the line.
    if (acceptMode() != AcceptSave || !edit || !edit->text().contains(u'"')) return QString();
    QString path = edit->text();
    // A relative name is joined to the folder shown, not to the process's current directory.
    if (!QFileInfo(path).isAbsolute()) path = directory().absolutePath() + u'/' + path;
    // The suffix is added only when the file name has no dot: typed a"b in /tmp with suffix txt
    // gives /tmp/a"b.txt.
    if (!defaultSuffix().isEmpty() && !QFileInfo(path).fileName().contains(u'.'))
      path += u'.' + defaultSuffix();
    return path;
  }
  // Qt greys its button out for some such names (one ending in a quote),
  // which are names too.
  void keepSaveEnabled() {
    auto* edit = findChild<QLineEdit*>("fileNameEdit");
    auto* buttons = findChild<QDialogButtonBox*>("buttonBox");
    if (!edit || !buttons) return;
    // The check runs after each edit; because the connection's context is the dialog, it ends with
    // the dialog.
    connect(edit, &QLineEdit::textChanged, this, [this, buttons] {
      if (QPushButton* save = buttons->button(QDialogButtonBox::Save); save && !typedPath().isEmpty())
        save->setEnabled(true);
    });
  }
  // chosen_ is set only by a quoted save name; otherwise this is Qt's first selected file, or
  // empty when there is none.
  QString chosen() const { return chosen_.isEmpty() ? selectedFiles().value(0) : chosen_; }

  void accept() override {
    const QString path = typedPath();
    // Any name Qt can read is left to Qt's own accept.
    if (path.isEmpty()) return QFileDialog::accept();
    const QFileInfo info(path);
    // A quoted name that is an existing folder opens that folder instead of closing the dialog.
    if (info.isDir()) return setDirectory(path);
    // The overwrite question defaults to No; any answer other than Yes keeps the dialog open.
    if (info.exists() && !testOption(DontConfirmOverwrite) &&
        QMessageBox::warning(this, windowTitle(),
                             QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
      return;
    chosen_ = path;
    // QDialog::accept is called directly, skipping QFileDialog's accept, which would split the
    // name at its quotes.
    QDialog::accept();
  }

 private:
  QString chosen_;
};

class QtDialogService : public DialogService {
 public:
  int msgBox(const QString& prompt, int buttons, const QString& title) override {
    const QString log = logPath();
    if (!log.isEmpty()) {
      appendLog(log, iconName(buttons), title, prompt);
      // In log mode the box is answered with its default button.
      return defaultAnswer(buttons);
    }
    QMessageBox box(activeParent());
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(prompt);
    // Bits 4 to 6 select the icon; any other value there leaves the box without one.
    switch (buttons & 0x70) {
      case vbCritical: box.setIcon(QMessageBox::Critical); break;
      case vbQuestion: box.setIcon(QMessageBox::Question); break;
      case vbExclamation: box.setIcon(QMessageBox::Warning); break;
      case vbInformation: box.setIcon(QMessageBox::Information); break;
      default: break;
    }
    using B = QMessageBox::StandardButton;
    // Rows are indexed by the button style in bits 0 to 2. Each row pairs a Qt button with the
    // code returned for it.
    static const QList<QList<std::pair<B, int>>> sets = {
        {{B::Ok, vbOK}},
        {{B::Ok, vbOK}, {B::Cancel, vbCancel}},
        {{B::Abort, vbAbort}, {B::Retry, vbRetry}, {B::Ignore, vbIgnore}},
        {{B::Yes, vbYes}, {B::No, vbNo}, {B::Cancel, vbCancel}},
        {{B::Yes, vbYes}, {B::No, vbNo}},
        {{B::Retry, vbRetry}, {B::Cancel, vbCancel}}};
    // Styles 6 and 7 fall back to OK only.
    const auto& set = sets[(buttons & 7) < 6 ? (buttons & 7) : 0];
    for (const auto& [b, code] : set) box.addButton(b);
    // Bits 8 and 9 give the default button's position. A position past the row's end falls back to
    // the first button: vbYesNo | vbDefaultButton3 gives def 2 in a two-button row, so Yes.
    const int def = (buttons >> 8) & 3;
    box.setDefaultButton(set[def < set.size() ? def : 0].first);
    box.exec();
    // A clicked button that is in none of the pairs falls through to closedBoxAnswer.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& [b, code] : set)
      if (b == clicked) return code;
    return closedBoxAnswer(buttons);  // closed with Esc, or by the session end
  }

  std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                  const QString& defaultText) override {
    const QString log = logPath();
    if (!log.isEmpty()) {
      appendLog(log, "input", title, prompt);
      return defaultText;
    }
    QInputDialog dlg(activeParent());
    dlg.setWindowTitle(title);
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    // Wide enough to show the proposed text whole, within reason.
    const int large = dlg.fontMetrics().horizontalAdvance(defaultText) + 40;
    const int base = dlg.sizeHint().width();
    dlg.resize(std::max(base, std::min(large, 800)), dlg.sizeHint().height());
    // Cancel gives nullopt; in log mode the default text is returned as though it were accepted.
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.textValue();
  }

  std::optional<QString> fileDialog(int kind, const CommonDialog& d) override {
    const QString log = logPath();
    if (!log.isEmpty()) {
      // The log records "open" for kind 1 and "save" for any other kind, with the filter as its
      // text. The answer is a cancel.
      appendLog(log, kind == 1 ? "open" : "save", d.DialogTitle(), d.Filter());
      return std::nullopt;
    }
    FileDialog dlg(activeParent(), d.DialogTitle());
    // The widget dialog is needed because fitColumns and FileDialog find Qt's child widgets by
    // name.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    fitColumns(dlg);
    dlg.setAcceptMode(kind == 1 ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // As the old open box: a name that does not exist yet may be typed unless
    // the file must exist.
    dlg.setFileMode(kind == 1 && (d.Flags() & cdlOFNFileMustExist) ? QFileDialog::ExistingFile
                                                                    : QFileDialog::AnyFile);
    // Qt's dialog confirms overwrites by default, so the confirmation is turned off unless the
    // flag asks for it.
    if (kind == 2 && !(d.Flags() & cdlOFNOverwritePrompt))
      dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = d.qtNameFilters();
    if (!filters.isEmpty()) {
      dlg.setNameFilters(filters);
      // FilterIndex counts from 1; an index out of range leaves Qt's choice of filter.
      const int i = d.FilterIndex() - 1;
      if (i >= 0 && i < filters.size()) dlg.selectNameFilter(filters[i]);
    }
    if (!d.InitDir().isEmpty()) dlg.setDirectory(d.InitDir());
    if (!d.FileName().isEmpty()) dlg.selectFile(d.FileName());
    if (!d.DefaultExt().isEmpty()) dlg.setDefaultSuffix(d.DefaultExt());
    if (kind == 2) dlg.keepSaveEnabled();
    // An accepted dialog with no path counts as a cancel.
    if (dlg.exec() != QDialog::Accepted || dlg.chosen().isEmpty()) return std::nullopt;
    const int chosen = int(filters.indexOf(dlg.selectedNameFilter()));
    // The filter in force is written back, counted from 1. The service receives the dialog as
    // const, hence the cast.
    if (chosen >= 0) const_cast<CommonDialog&>(d).setChosenFilterIndex_(chosen + 1);
    return dlg.chosen();
  }

  // The printer box keeps a title of its own: DialogTitle belongs to the file
  // dialogs, and the one last given to them would name it wrongly.
  bool printerDialog(CommonDialog& d) override {
    const QString log = logPath();
    if (!log.isEmpty()) {
      appendLog(log, "printer", printerTitle(), QString());
      return false;
    }
    QPrintDialog dlg(&d.printer(), activeParent());
    dlg.setWindowTitle(printerTitle());
    if (dlg.exec() != QDialog::Accepted) return false;
    // Copies is read from the printer after acceptance, since the dialog edits that printer's
    // settings.
    d.setCopies(d.printer().copyCount());
    return true;
  }
};

DialogService* g_service = nullptr;

}  // namespace

int defaultAnswer(int buttons) {
  // Rows follow the button style and columns the default button.
  static const int answers[6][3] = {{vbOK, vbOK, vbOK},           {vbOK, vbCancel, vbCancel},
                                    {vbAbort, vbRetry, vbIgnore}, {vbYes, vbNo, vbCancel},
                                    {vbYes, vbNo, vbNo},          {vbRetry, vbCancel, vbCancel}};
  const int set = buttons & 7;
  const int def = (buttons >> 8) & 3;
  // For example, vbYesNoCancel | vbDefaultButton2 = 259 gives row 3, column 1, so vbNo. Styles 6
  // and 7 and a default of 3 fall back to 0.
  return answers[set < 6 ? set : 0][def < 3 ? def : 0];
}

// vbOKOnly gives vbOK; every other style, including 6 and 7, gives vbCancel.
int closedBoxAnswer(int buttons) { return (buttons & 7) == vbOKOnly ? vbOK : vbCancel; }

void closeOpenDialogs() {
  // The dialogs are collected before any is rejected, and the guard skips any dialog deleted while
  // an earlier one is being rejected.
  QList<QPointer<QDialog>> open;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal()) open << d;
  for (const QPointer<QDialog>& d : open)
    if (d) d->reject();
}

QString iconName(int buttons) {
  switch (buttons & 0x70) {
    case vbCritical: return "critical";
    case vbQuestion: return "question";
    case vbExclamation: return "exclamation";
    case vbInformation: return "information";
    default: return "none";
  }
}

bool useQtTexts(const QString& language) {
  // This is the one translator this function installed; deleting a null pointer does nothing, and
  // deleting a translator removes it from the application.
  static QPointer<QTranslator> installed;
  delete installed;  // uninstalls it
  // An empty language returns true once the previous translator is gone; a language given with no
  // application returns false.
  if (language.isEmpty() || !qApp) return language.isEmpty();
  auto* translator = new QTranslator(qApp);
  // The file qtbase_<language> is looked for in Qt's translations directory. On failure the
  // earlier translator is already removed, so the texts are English.
  if (!translator->load("qtbase_" + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
  return true;
}

DialogService& defaultDialogService() {
  static QtDialogService service;
  return service;
}

// The installed service is not owned here; the caller must clear it before it is destroyed.
DialogService& dialogService() { return g_service ? *g_service : defaultDialogService(); }
void setDialogService(DialogService* service) { g_service = service; }

namespace {
QString resolvedTitle(const QString& title) { return title.isEmpty() ? App.Title() : title; }
}  // namespace

int MsgBox(const QString& prompt, int buttons, const QString& title) {
  // Only a session end asked for while the box was open replaces the answer. If it was asked for
  // before the box, the service's answer stands.
  const bool endedBefore = platform::sessionEndAsked();
  const int answer = dialogService().msgBox(prompt, buttons, resolvedTitle(title));
  // The session end came while the box was open: nobody gave that answer.
  return !endedBefore && platform::sessionEndAsked() ? closedBoxAnswer(buttons) : answer;
}

std::optional<QString> InputBoxEx(const QString& prompt, const QString& title,
                                  const QString& defaultText) {
  const bool endedBefore = platform::sessionEndAsked();
  std::optional<QString> answer = dialogService().inputBox(prompt, resolvedTitle(title), defaultText);
  if (!endedBefore && platform::sessionEndAsked()) return std::nullopt;
  return answer;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  // A cancel and an empty answer both give an empty string here.
  return InputBoxEx(prompt, title, defaultText).value_or(QString());
}

}  // namespace vb
