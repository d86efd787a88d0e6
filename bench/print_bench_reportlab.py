"""The peer of print_bench: the same statement pages drawn with ReportLab, with the same
font (Liberation Mono, regular and bold, embedded). Prints its own processor time in
seconds.

    print_bench_reportlab.py PAGES OUTPUT.pdf
"""
import sys
import time

from reportlab.lib.pagesizes import A4, landscape
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

FONTS = "/usr/share/fonts/truetype/liberation/"
pdfmetrics.registerFont(TTFont("Mono", FONTS + "LiberationMono-Regular.ttf"))
pdfmetrics.registerFont(TTFont("Mono-Bold", FONTS + "LiberationMono-Bold.ttf"))

CM = 567.0            # twips
MARGIN = 227.0        # twips, as the page surface
LINE = (1705 + 615) / 2048 * 200.0  # twips: ascent + descent of Liberation Mono 10
ASCENT = 1705 / 2048 * 200.0
COLUMNS, ROWS = 13, 25


def blanks(n):
    return " " * n


def header_lines(page):
    top = "CONSEIL GENERAL - DIRECTION DE LA SOLIDARITE"
    top += blanks(120 - len(top)) + "Page : " + str(page)
    return [" ", top,
            "Service des prestations aux personnes agées",
            "Allocation personnalisée d'autonomie à domicile",
            "Période du 01/01/2002 au 31/01/2002",
            blanks(49) + "BORDEREAU DE FACTURES N° " + str(page),
            " ",
            blanks(49) + "Caisse régionale d'assurance maladie",
            "Référence dossier 2002-000" + str(page),
            "Adresse : 12 rue de la République",
            "Code postal : 69000",
            blanks(89) + "Lyon",
            "Edition du 12/02/2002",
            " "]


def heading(row, column):
    return "Colonne%02d" % (column + 1) if row == 1 else "en euros "


def detail_row(page, row, separator):
    return "".join("%s%9d" % (separator, (page * 7919 + row * 131 + i * 17) % 1000000000)
                   for i in range(COLUMNS)) + separator


FOOTER = [" ",
          blanks(45) + "partie réservée aux services du Département",
          " N° Matricule",
          " N° Liquidation" + blanks(49) + "Pour le Président du Conseil Général",
          " Vu et arrêté à la somme de" + blanks(37) + "et par délégation",
          " imputable sur le chapitre" + blanks(38) + "Pour le Directeur de la Solidarité",
          blanks(64) + "aux Personnes Agées et aux Personnes Handicapées",
          " Du Budget Départemental de 20" + blanks(34) +
          "Le Responsable de la Mission Ordonnancement"]


class Surface:
    """The cursor model of the page surface, over a ReportLab canvas."""

    def __init__(self, out):
        self.c = canvas.Canvas(out, pagesize=landscape(A4), pageCompression=1)
        self.height = landscape(A4)[1]
        self.x = self.y = 0.0
        self.bold = False
        self.c.setLineWidth(3 * 1440 / 600 / 20)

    def pt(self, x, y):
        return (MARGIN + x) / 20, self.height - (MARGIN + y) / 20

    def print(self, text, end=True):
        font = "Mono-Bold" if self.bold else "Mono"
        self.c.setFont(font, 10)
        self.c.drawString(*self.pt(self.x, self.y + ASCENT), text)
        self.x += pdfmetrics.stringWidth(text, font, 10) * 20
        if end:
            self.x, self.y = 0.0, self.y + LINE

    def line(self, x1, y1, x2, y2):
        self.c.line(*self.pt(x1, y1), *self.pt(x2, y2))
        self.x, self.y = x2, y2


def draw_page(s, page):
    s.x = s.y = 0.0
    for i, text in enumerate(header_lines(page)):
        s.bold = i in (5, 7)
        s.print(text)
        s.bold = False
    s.y = CM * 5.5
    rules = []
    for row in (1, 2):
        for i in range(COLUMNS):
            s.print(" ", False)
            s.print(heading(row, i), False)
            if row == 1:
                rules.append(s.x + CM * 0.1)
        s.print(" ")
    top, bottom = CM * 5.3, CM * 6.4
    s.line(0, top, rules[-1], top)
    s.line(0, bottom, rules[-1], bottom)
    s.line(0, top, 0, bottom)
    for x in rules:
        s.line(x, top, x, bottom)
    s.x = 0.0
    for row in range(ROWS):
        s.print(detail_row(page, row, " "))
    end = s.y
    s.line(0, bottom, 0, end)
    for x in rules:
        s.line(x, bottom, x, end)
    s.line(0, end, rules[-1], end)
    s.x = 0.0
    s.bold = True
    s.print(" Total" + detail_row(page, ROWS, " ")[6:])
    s.bold = False
    s.print(" ")
    s.line(0, s.y, 29 * CM, s.y)
    s.x = 0.0
    for text in FOOTER:
        s.print(text)


def main():
    pages, out = int(sys.argv[1]), sys.argv[2]
    start = time.process_time()
    s = Surface(out)
    for page in range(1, pages + 1):
        if page > 1:
            s.c.showPage()
            s.c.setLineWidth(3 * 1440 / 600 / 20)
        draw_page(s, page)
    s.c.save()
    print("%.6f" % (time.process_time() - start))


if __name__ == "__main__":
    main()
