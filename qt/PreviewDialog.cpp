/*
 * A modal preview of a PreviewDocument that shows one page at a time. It has page and zoom
 * controls, a note saying whether the run bills, and Print and Cancel buttons. Every navigation or
 * zoom action sets page_, percent_ or fit_ and then calls Redraw, the one place that updates the
 * labels, enables the buttons and draws the page. In a fit mode the percent is worked out again
 * from the page and the viewport on each redraw and each resize; choosing a zoom step leaves fit
 * mode. ChoosesToPrint runs the dialog and reports whether Print was chosen.
 */
#include "qt/PreviewDialog.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "qt/PreviewDocument.h"

namespace talbreno::qt {
namespace {

QPushButton* NamedButton(const QString& text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  // Not auto-default, so Enter goes to Print, the dialog's default, rather than to whichever
  // button has focus.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

PreviewDialog::PreviewDialog(const PreviewDocument& document, Summary summary, QWidget* parent)
    : QDialog(parent),
      document_(document),
      pageCount_(document.PageCount()),
      image_(new QLabel(this)),
      scroll_(new QScrollArea(this)),
      pageNumber_(new QLabel(this)),
      zoomLabel_(new QLabel(this)),
      previous_(NamedButton(tr("Previous page"), "previous", this)),
      next_(NamedButton(tr("Next page"), "next", this)),
      zoomOut_(NamedButton(tr("Zoom out"), "zoomOut", this)),
      zoomIn_(NamedButton(tr("Zoom in"), "zoomIn", this)),
      fitPage_(NamedButton(tr("Fit page"), "fitPage", this)),
      fitWidth_(NamedButton(tr("Fit width"), "fitWidth", this)) {
  setWindowTitle(tr("Print preview"));
  // The numbers on the pages are given by the generation that the preview undoes: the real
  // run gives them again, and another clerk's run in the meantime may take some first.
  auto* note = new QLabel(summary.reprint ? tr("Reprint of statements billed already: printing "
                                               "them again bills nothing.")
                                          : tr("Provisional: nothing is billed until you print. "
                                               "The statement numbers may still change."),
                          this);
  note->setObjectName("note");
  note->setWordWrap(true);
  auto* counts = new QLabel(
      tr("Statements: %1    Invoices: %2").arg(summary.statements).arg(summary.invoices), this);
  counts->setObjectName("counts");
  pageNumber_->setObjectName("pageNumber");
  zoomLabel_->setObjectName("zoom");
  image_->setObjectName("page");
  scroll_->setWidget(image_);
  scroll_->setAlignment(Qt::AlignHCenter);
  scroll_->setBackgroundRole(QPalette::Dark);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  QPushButton* print = buttons->addButton(tr("Print"), QDialogButtonBox::AcceptRole);
  print->setObjectName("print");
  print->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note);
  layout->addWidget(counts);
  layout->addWidget(MakeNavigation());
  layout->addWidget(scroll_, 1);
  layout->addWidget(buttons);

  const QSize screen = QGuiApplication::primaryScreen()->availableSize();
  // At most 90% of the available screen: 1920 by 1080 gives 1200 by 850, and 1280 by 800 gives
  // 1152 by 720.
  resize(std::min(1200, screen.width() * 9 / 10), std::min(850, screen.height() * 9 / 10));
  // Draws the first page; an empty document shows page 0 of 0 and no image.
  ShowPage(0);
}

QWidget* PreviewDialog::MakeNavigation() {
  previous_->setShortcut(QKeySequence(Qt::Key_PageUp));
  next_->setShortcut(QKeySequence(Qt::Key_PageDown));
  zoomOut_->setShortcut(QKeySequence::ZoomOut);
  zoomIn_->setShortcut(QKeySequence::ZoomIn);
  // ShowPage clamps the index, so stepping past either end stays on the end page.
  connect(previous_, &QPushButton::clicked, this, [this] { ShowPage(page_ - 1); });
  connect(next_, &QPushButton::clicked, this, [this] { ShowPage(page_ + 1); });
  connect(zoomOut_, &QPushButton::clicked, this, &PreviewDialog::ZoomOut);
  connect(zoomIn_, &QPushButton::clicked, this, &PreviewDialog::ZoomIn);
  connect(fitPage_, &QPushButton::clicked, this, &PreviewDialog::FitPage);
  connect(fitWidth_, &QPushButton::clicked, this, &PreviewDialog::FitWidth);

  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(previous_);
  row->addWidget(pageNumber_);
  row->addWidget(next_);
  row->addStretch(1);
  row->addWidget(zoomOut_);
  row->addWidget(zoomLabel_);
  row->addWidget(zoomIn_);
  row->addWidget(fitPage_);
  row->addWidget(fitWidth_);
  return bar;
}

void PreviewDialog::ShowPage(int index) {
  // std::max keeps the upper bound at 0 when there are no pages, because clamp needs the low bound
  // not above the high one.
  page_ = std::clamp(index, 0, std::max(0, pageCount_ - 1));
  Redraw();
}

void PreviewDialog::ZoomIn() {
  // A percent between two steps, as a fitted one may be, goes to the next step up; ZoomOut
  // likewise goes to the next step down.
  const int* above = std::upper_bound(std::begin(kZooms), std::end(kZooms), percent_);
  if (above != std::end(kZooms)) SetZoom(*above);
}

void PreviewDialog::ZoomOut() {
  const int* below = std::lower_bound(std::begin(kZooms), std::end(kZooms), percent_);
  if (below != std::begin(kZooms)) SetZoom(*(below - 1));
}

void PreviewDialog::SetZoom(int percent) {
  fit_ = Fit::kNone;
  percent_ = percent;
  Redraw();
}

void PreviewDialog::SetFit(Fit fit) {
  fit_ = fit;
  Redraw();
}

void PreviewDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Only a fitted zoom depends on the dialog's size.
  if (fit_ != Fit::kNone) Redraw();
}

// Measured on the page drawn small: a dot-matrix page's size depends on its lines.
int PreviewDialog::FittedPercent() const {
  constexpr double kMeasuringDotsPerInch = 24;
  const QImage small = document_.Page(page_, kMeasuringDotsPerInch);
  if (small.isNull()) return percent_;
  const double scale = kScreenDotsPerInch / kMeasuringDotsPerInch;
  // The room inside the scroll area, less a scroll bar's width that a fitted page must not
  // bring up.
  const QSize room =
      scroll_->viewport()->size() - QSize(scroll_->verticalScrollBar()->sizeHint().width(), 0);
  // Traced with kScreenDotsPerInch at 96: a page 204 pixels wide at 24 dpi scales by 4 to 816, and
  // room 612 wide gives 75%.
  const double width = 100.0 * room.width() / (small.width() * scale);
  const double height = 100.0 * room.height() / (small.height() * scale);
  const double fitted = fit_ == Fit::kWidth ? width : std::min(width, height);
  // Held between 10% and twice the largest step, so a tiny or huge viewport cannot ask for a
  // vanishing or enormous image.
  return std::clamp(static_cast<int>(fitted), 10, kZooms[std::size(kZooms) - 1] * 2);
}

// Only the page shown is drawn, and held.
void PreviewDialog::Redraw() {
  if (fit_ != Fit::kNone) percent_ = FittedPercent();
  // With no pages the label reads page 0 of 0.
  pageNumber_->setText(tr("Page %1 of %2").arg(pageCount_ == 0 ? 0 : page_ + 1).arg(pageCount_));
  zoomLabel_->setText(tr("%1%").arg(ZoomPercent()));
  previous_->setEnabled(page_ > 0);
  next_->setEnabled(page_ + 1 < pageCount_);
  zoomOut_->setEnabled(percent_ > kZooms[0]);
  zoomIn_->setEnabled(percent_ < kZooms[std::size(kZooms) - 1]);

  // Drawn at the resolution shown, so that every zoom is as sharp as the screen allows.
  const double ratio = devicePixelRatioF();
  // At a pixel ratio of 2 the image has twice the pixels each way; setting that ratio on the
  // pixmap keeps its on-screen size at the zoom.
  const QImage page = document_.Page(page_, kScreenDotsPerInch * ZoomPercent() / 100.0 * ratio);
  if (page.isNull()) {
    image_->clear();
    return;
  }
  QPixmap shown = QPixmap::fromImage(page);
  shown.setDevicePixelRatio(ratio);
  image_->setPixmap(shown);
  image_->resize(shown.deviceIndependentSize().toSize());
}

bool PreviewDialog::ChoosesToPrint(const PreviewDocument& document, Summary summary,
                                   QWidget* parent) {
  // On the heap and watched: the nested event loop may delete the parent, and the dialog with
  // it, before exec() returns.
  QPointer<PreviewDialog> dialog = new PreviewDialog(document, summary, parent);
  const int result = dialog->exec();
  // A dialog deleted along with its parent counts as not printing.
  if (!dialog) return false;
  delete dialog;
  return result == QDialog::Accepted;
}

}  // namespace talbreno::qt
