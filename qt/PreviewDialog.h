#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

namespace talbreno::qt {

class PreviewDocument;

// The statements of a run on screen before they are printed: one page at a time, with the
// next and previous page, zoom, and the choice to print them (the real run, which bills) or to
// cancel (nothing billed). The dialog says that what it shows is provisional.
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
  int ZoomPercent() const { return kZooms[zoom_]; }

  void ShowPage(int index);
  void ZoomIn() { SetZoom(zoom_ + 1); }
  void ZoomOut() { SetZoom(zoom_ - 1); }

  // Shows the dialog modally; true when the user chose to print.
  static bool ChoosesToPrint(const PreviewDocument& document, Summary summary, QWidget* parent);

 private:
  QWidget* MakeNavigation();
  void SetZoom(int step);
  void Redraw();

  const PreviewDocument& document_;
  int pageCount_;
  int page_ = 0;
  int zoom_ = kStartZoom;
  QLabel* image_;
  QScrollArea* scroll_;
  QLabel* pageNumber_;
  QLabel* zoomLabel_;
  QPushButton* previous_;
  QPushButton* next_;
  QPushButton* zoomOut_;
  QPushButton* zoomIn_;
};

}  // namespace talbreno::qt
