#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

namespace talbreno::qt {

class PreviewDocument;

// The statements of a run on screen before they are printed: one page at a time, with the
// next and previous page, zoom in steps or to fit the whole page or its width in the window
// (kept fitted as the window is resized), and the choice to print them (the real run, which bills)
// or to cancel (nothing billed). The dialog says that what it shows is provisional.
class PreviewDialog : public QDialog {
  Q_OBJECT

 public:
  struct Summary {
    int statements = 0;
    int invoices = 0;
    bool reprint = false;  // statements billed already: nothing in them is provisional
  };

  // 100 % shows a page its size on paper, at the screen's usual logical resolution.
  static constexpr double kScreenDotsPerInch = 96;
  // The zoom steps, in percent.
  static constexpr int kZooms[] = {50, 75, 100, 125, 150, 200};
  static constexpr int kStartZoom = 2;

  // document must outlive the dialog and have its pages read back.
  PreviewDialog(const PreviewDocument& document, Summary summary, QWidget* parent = nullptr);

  int PageCount() const { return pageCount_; }
  // From 0.
  int CurrentPage() const { return page_; }
  int ZoomPercent() const { return percent_; }

  void ShowPage(int index);
  // To the next zoom step above (below) the zoom shown.
  void ZoomIn();
  void ZoomOut();
  void FitPage() { SetFit(Fit::kPage); }
  void FitWidth() { SetFit(Fit::kWidth); }

  // Shows the dialog modally; true when the user chose to print.
  static bool ChoosesToPrint(const PreviewDocument& document, Summary summary, QWidget* parent);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  enum class Fit { kNone, kPage, kWidth };

  QWidget* MakeNavigation();
  void SetZoom(int percent);
  void SetFit(Fit fit);
  // The zoom that fits the page shown to the window, as fit_ asks.
  int FittedPercent() const;
  void Redraw();

  const PreviewDocument& document_;
  int pageCount_;
  int page_ = 0;
  int percent_ = kZooms[kStartZoom];
  Fit fit_ = Fit::kNone;
  QLabel* image_;
  QScrollArea* scroll_;
  QLabel* pageNumber_;
  QLabel* zoomLabel_;
  QPushButton* previous_;
  QPushButton* next_;
  QPushButton* zoomOut_;
  QPushButton* zoomIn_;
  QPushButton* fitPage_;
  QPushButton* fitWidth_;
};

}  // namespace talbreno::qt
