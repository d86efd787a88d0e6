#include "qt/TextPageImage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace talbreno::qt {
namespace {

constexpr int kSheetColumns = 132;
constexpr int kSheetLines = 66;
constexpr double kColumnsAnInch = 12;
constexpr double kLinesAnInch = 6;
constexpr int kMarginCells = 2;  // white around the printed area, as the paper's edge

// A fixed-pitch font whose advance is exactly one cell, so that columns line up as on paper
// whatever the font's own pitch.
QFont CellFont(double cellWidth, double lineHeight) {
  QFont font("Liberation Mono");
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPixelSize(std::max(1, static_cast<int>(lineHeight * 0.75)));
  const double advance = QFontMetricsF(font).horizontalAdvance(QChar('M'));
  font.setLetterSpacing(QFont::AbsoluteSpacing, cellWidth - advance);
  return font;
}

}  // namespace

QImage DrawTextPage(const QString& page, double dpi) {
  const QStringList lines = page.split(QChar('\n'));
  qsizetype columns = kSheetColumns;
  for (const QString& line : lines) columns = std::max(columns, line.size());
  const qsizetype rows = std::max<qsizetype>(kSheetLines, lines.size());
  const double cellWidth = dpi / kColumnsAnInch;
  const double lineHeight = dpi / kLinesAnInch;

  const double margin = kMarginCells * cellWidth;
  QImage image(static_cast<int>(columns * cellWidth + 2 * margin),
               static_cast<int>(rows * lineHeight + 2 * margin), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  painter.setFont(CellFont(cellWidth, lineHeight));
  const double ascent = QFontMetricsF(painter.font()).ascent();
  for (qsizetype row = 0; row < lines.size(); ++row) {
    painter.drawText(QPointF(margin, margin + row * lineHeight + ascent), lines[row]);
  }
  return image;
}

}  // namespace talbreno::qt
