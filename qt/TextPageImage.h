#pragma once

#include <QImage>
#include <QString>

namespace talbreno::qt {

// A dot-matrix page as the printer puts it on paper: each character in its cell of a twelfth
// of an inch, six lines an inch, on a sheet of at least 132 columns and 66 lines (wider or
// longer when the text is), black on white with a margin, at dpi dots an inch.
QImage DrawTextPage(const QString& page, double dpi);

}  // namespace talbreno::qt
