#include <string>
#include <string_view>

#include "base/Text.h"
#include "control/Ctr_Talbreno.h"
#include "control/PageState.h"
#include "control/Variables.h"
#include "layout/Layout.h"

namespace talbreno {
namespace {

// The rule runs across the landscape page, 29 cm; a dot-matrix printer prints it in hyphens.
constexpr int kRuleCentimetres = 29;
constexpr long long kDotMatrixRuleWidth = 132;

constexpr std::string_view kHeading = "partie réservée aux services du Département";
constexpr long long kHeadingIndent = 45;

// The signatories' titles form a second column starting in column 65, beside the labels.
constexpr long long kTitleColumn = 65;

std::string TwoColumns(std::string_view label, std::string_view title) {
  return std::string(label) +
         text::Space(kTitleColumn - 1 - static_cast<long long>(text::Len(label))) +
         std::string(title);
}

// The labels are printed without values: the département's services fill them in by hand.
void PrintBlockLines(PrintSurface& printer) {
  const std::string lines[] = {
      " N° Matricule",
      TwoColumns(" N° Liquidation", "Pour le Président du Conseil Général"),
      TwoColumns(" Vu et arrêté à la somme de", "et par délégation"),
      TwoColumns(" imputable sur le chapitre", "Pour le Directeur de la Solidarité"),
      TwoColumns("", "aux Personnes Agées et aux Personnes Handicapées"),
      TwoColumns(" Du Budget Départemental de 20", "Le Responsable de la Mission Ordonnancement"),
  };
  for (const std::string& line : lines) printer.Print(line, LineEnd::End);
}

void PrintRule(PrintSurface& printer) {
  if (layout::IsDotMatrix(printer)) {
    printer.Print(text::Repeat(kDotMatrixRuleWidth, "-"), LineEnd::End);
    return;
  }
  const float y = printer.CurrentY();
  printer.Line(0, y, static_cast<float>(kRuleCentimetres * Variables::W_Cm), y);
}

}  // namespace

// The département's sign-off block at the foot of a statement's last page, its rule at the
// same height on every last page: where the table of a full page ends. Blank lines fill the
// page down to it; on a page already past it the block goes to a new page, under the page
// header only.
void Ctr_Talbreno::Fin_Page() {
  PrintSurface& printer = platform_.Printer();
  const float top = page::SignOffTop(W_MaxLignes);
  if (printer.CurrentY() > top) {
    ContinueOnNewPage(false);
  }
  // Each filler is a blank printed and ended, so that the line takes its height.
  while (printer.CurrentY() + printer.TextHeight() <= top) {
    printer.Print(" ", LineEnd::End);
  }
  printer.SetCurrentX(0);
  printer.SetCurrentY(top);
  Variables::W_NbLignes = W_MaxLignes;
  PrintRule(printer);
  printer.Print(" ", LineEnd::End);
  printer.Print(text::Space(kHeadingIndent) + std::string(kHeading), LineEnd::End);
  PrintBlockLines(printer);
}

}  // namespace talbreno
