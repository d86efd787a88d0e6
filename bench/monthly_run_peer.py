"""The peer of monthly_run_bench: the monthly run written by hand in Python on a relational
database, doing what `talbreno print` does: select the unbilled invoices of up to four funds
up to the period, group them into statements (one per fund and activity, split as ours are),
archive the statements and mark their invoices billed in one transaction, then draw the
statements' pages with ReportLab in the font our PDF embeds (Liberation Mono, regular and
bold). The pages carry the same text in the same places as ours, so that the two times
compare the same work.

    monthly_run_peer.py load PEER.db < export.jsonl
    monthly_run_peer.py run --db PEER.db --period 200206 --entity 55 \
        --fund CRAMNE --fund MSA55 --output out.pdf

`load` builds the relational database from `talbreno db export` (JSON lines, one item a
line): invoices, funds, providers, sectors, beneficiaries, care plans, activities, the
département's texts, the numbering and the changeover day, with indexes on the invoice's
fund, period and statement, as the store indexes them.
"""
import argparse
import datetime
import json
import sqlite3
import struct
import sys

# --------------------------------------------------------------------------- the database

SCHEMA = """
CREATE TABLE department(entity TEXT, name TEXT, service1 TEXT, service2 TEXT, service3 TEXT,
    town TEXT, signatory1 TEXT, signatory2 TEXT, visa1 TEXT, visa2 TEXT, visa3 TEXT,
    visa4 TEXT, visa5 TEXT, mention1 TEXT, mention2 TEXT);
CREATE TABLE constants(name TEXT PRIMARY KEY, value INTEGER);
CREATE TABLE numbering(name TEXT PRIMARY KEY, last INTEGER);
CREATE TABLE funds(code TEXT PRIMARY KEY, name TEXT, service TEXT, street TEXT,
    postcode TEXT, town TEXT);
CREATE TABLE activities(code TEXT PRIMARY KEY, label TEXT, title TEXT);
CREATE TABLE sectors(code TEXT PRIMARY KEY, label TEXT);
CREATE TABLE providers(code TEXT PRIMARY KEY, name TEXT, short_name TEXT, address TEXT,
    postcode TEXT, town TEXT, sector TEXT REFERENCES sectors);
CREATE TABLE beneficiaries(file TEXT PRIMARY KEY, surname TEXT, first_name TEXT,
    civility TEXT, address TEXT, postcode TEXT, town TEXT, birth INTEGER,
    fund TEXT REFERENCES funds, sector TEXT REFERENCES sectors);
CREATE TABLE care_plans(code TEXT PRIMARY KEY, beneficiary TEXT REFERENCES beneficiaries,
    provider TEXT REFERENCES providers, activity TEXT REFERENCES activities,
    hours INTEGER, gir TEXT, start INTEGER, finish INTEGER);
CREATE TABLE invoices(number TEXT PRIMARY KEY, beneficiary TEXT REFERENCES beneficiaries,
    name TEXT, fund TEXT REFERENCES funds, period TEXT, provider TEXT REFERENCES providers,
    activity TEXT REFERENCES activities, plan TEXT REFERENCES care_plans,
    sector TEXT REFERENCES sectors, hours INTEGER, statement TEXT, rate INTEGER,
    gross INTEGER, share_rate INTEGER, share INTEGER, net INTEGER, plan_hours INTEGER,
    gir TEXT) WITHOUT ROWID;
CREATE TABLE statements(key TEXT PRIMARY KEY, number INTEGER, entity TEXT, activity TEXT,
    fund TEXT, period TEXT, invoices INTEGER, net INTEGER, currency TEXT,
    record TEXT) WITHOUT ROWID;
"""

INDEXES = """
CREATE INDEX invoices_fund ON invoices(fund);
CREATE INDEX invoices_period ON invoices(period);
CREATE INDEX invoices_statement ON invoices(statement);
"""


def open_database(path):
    connection = sqlite3.connect(path, isolation_level=None)
    # The durability and cache of the store it is compared with.
    connection.executescript("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                             "PRAGMA cache_size = -32768;")
    return connection


def values(attribute):
    """An exported attribute as its list of values (subvalues joined)."""
    if isinstance(attribute, list):
        return [v if isinstance(v, str) else "\u00fc".join(v) for v in attribute]
    return [attribute]


class Item:
    def __init__(self, attributes):
        self.attributes = attributes

    def values(self, n):
        return values(self.attributes[n - 1]) if n <= len(self.attributes) else [""]

    def __getitem__(self, n):
        return self.values(n)[0]

    def number(self, n):
        return int(self[n]) if self[n] else 0


def nth(items, n):
    return items[n] if n < len(items) else ""


def load_item(connection, file, key, item):
    if file == "FACTURORG":
        connection.execute(
            "INSERT INTO invoices VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            (key, item[1], item[2], item[3], item[4], item[5], item[6], item[7], item[8],
             item.number(9), item[10] or None, item.number(11), item.number(12),
             item.number(13), item.number(14), item.number(15), item.number(16), item[17]))
    elif file == "CIVILAIDE":
        connection.execute("INSERT INTO beneficiaries VALUES (?,?,?,?,?,?,?,?,?,?)",
                           (key, item[1], item[2], item[3], item[4], item[5], item[6],
                            item.number(7), item[8], item[9]))
    elif file == "ACCORD":
        connection.execute("INSERT INTO care_plans VALUES (?,?,?,?,?,?,?,?)",
                           (key, item[1], item[2], item[3], item.number(4), item[5],
                            item.number(6), item.number(7) if item[7] else None))
    elif file == "ASSOCIATION":
        connection.execute("INSERT INTO providers VALUES (?,?,?,?,?,?,?)",
                           (key, item[1], item[2], item[3], item[4], item[5], item[6]))
    elif file == "SECTEUR":
        connection.execute("INSERT INTO sectors VALUES (?,?)", (key, item[1]))
    elif file == "ACTIVITES":
        connection.execute("INSERT INTO activities VALUES (?,?,?)", (key, item[1], item[2]))
    elif file == "ORGPRISECHARGE":
        address = item.values(2)
        connection.execute("INSERT INTO funds VALUES (?,?,?,?,?,?)",
                           (key, item[1], nth(address, 0), nth(address, 1), item[3], item[4]))
    elif file == "NUMEROFACT" and key == "BORDEREAU":
        connection.execute("INSERT INTO numbering VALUES (?,?)", (key, item.number(1)))
    elif file == "CONSTANTESPAIE" and key == "1" and item[9]:
        connection.execute("INSERT INTO constants VALUES ('changeover', ?)", (item.number(9),))
    elif file == "TABLES" and key == "DEPARTEMENT":
        service, signatories, visas = item.values(2), item.values(5), item.values(6)
        connection.execute(
            "INSERT INTO department VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            (item[9], item[1], nth(service, 0), nth(service, 1), nth(service, 2), item[4],
             nth(signatories, 0), nth(signatories, 1), nth(visas, 0), nth(visas, 1),
             nth(visas, 2), nth(visas, 3), nth(visas, 4), item[7], item[8]))


def load(path, lines):
    connection = open_database(path)
    connection.executescript(SCHEMA)
    connection.execute("BEGIN")
    for line in lines:
        if line.strip():
            entry = json.loads(line)
            load_item(connection, entry["file"], entry["key"], Item(entry["attributes"]))
    connection.execute("COMMIT")
    connection.executescript(INDEXES + "ANALYZE;")
    connection.close()


# --------------------------------------------------------------------------- money and words

def french_amount(hundredths):
    sign = "-" if hundredths < 0 else ""
    whole, cents = divmod(abs(hundredths), 100)
    return "%s%s,%02d" % (sign, "{:,}".format(whole).replace(",", "."), cents)


def mul_div_rounded(a, b, divisor):
    product = a * b
    quotient, remainder = divmod(abs(product), abs(divisor))
    if 2 * remainder >= abs(divisor):
        quotient += 1
    return -quotient if (product < 0) != (divisor < 0) else quotient


def francs_to_euro_cents(francs):
    return mul_div_rounded(francs, 100000, 655957)


UNITS = ["", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf"]
TEENS = ["", "onze", "douze", "treize", "quatorze", "quinze", "seize", "dix-sept",
         "dix-huit", "dix-neuf"]
TENS = ["", "dix ", "vingt ", "trente ", "quarante ", "cinquante ", "soixante "]


def tens_and_units(tens, units):
    t, u = int(tens), int(units)
    if t == 0:
        return UNITS[u]
    if t == 1:
        return "dix " if u == 0 else TEENS[u]
    if t == 7:
        return "soixante-dix " if u == 0 else "soixante-" + TEENS[u]
    if t == 8:
        return "quatre-vingts " if u == 0 else "quatre-vingt " + UNITS[u]
    if t == 9:
        return "quatre-vingt-dix " if u == 0 else "quatre-vingt-" + TEENS[u]
    return TENS[t] + UNITS[u]


def group_words(group):
    hundreds = ""
    if group[0] == "1":
        hundreds = "cent "
    elif group[0] != "0":
        hundreds = UNITS[int(group[0])] + (" cents " if group[1:] == "00" else " cent ")
    return hundreds + tens_and_units(group[1], group[2])


def amount_in_words(amount, francs):
    """The words of "1234,56" as our statements print them, blanks included."""
    digits, _, cents = amount.partition(",")
    padded = digits.lstrip("0").rjust(9, "0")
    millions, thousands, units = padded[0:3], padded[3:6], padded[6:9]
    words = ""
    if millions != "000":
        words += "un million " if millions == "001" else group_words(millions) + " millions "
    if thousands != "000":
        words += " mille " if thousands == "001" else group_words(thousands) + " mille "
    words += group_words(units)
    if not words.strip(" "):
        words += "zéro "
    singular = words in ("zéro ", "un")
    words += (" franc " if singular else " francs ") if francs else (
        " euro " if singular else " euros ")
    if cents and cents != "00":
        if cents[0] == "0":
            words += "et " + UNITS[int(cents[1])] + (" centime " if cents[1] == "1"
                                                     else " centimes ")
        else:
            words += "et " + tens_and_units(cents[0], cents[1]) + " centimes"
    return words


def day_number(year, month, day):
    return (datetime.date(year, month, day) - datetime.date(1967, 12, 31)).days


def in_francs(period, changeover):
    return changeover is not None and changeover > day_number(int(period[:4]),
                                                              int(period[4:]), 1)


MONTHS = ["Janvier", "Février", "Mars", "Avril", "Mai", "Juin", "Juillet", "Août",
          "Septembre", "Octobre", "Novembre", "Décembre"]


def last_day(period):
    year, month = int(period[:4]), int(period[4:])
    following = datetime.date(year + month // 12, month % 12 + 1, 1)
    return "%02d/%s/%s" % ((following - datetime.timedelta(days=1)).day, period[4:], period[:4])


# --------------------------------------------------------------------------- short names

def person_parts(name):
    end = 0
    while end < len(name):
        blank = name.find(" ", end)
        word = name[end:] if blank < 0 else name[end:blank]
        if word.upper() != word or blank < 0:
            break
        end = blank + 1
    if end == 0:
        return None
    return (name[:end - 1], name[end:], True)


def provider_parts(name):
    blank = name.find(" ")
    if blank <= 0:
        return None
    return (name[blank + 1:], name[:blank], False)


FEWEST_KEPT_LETTERS = 3


def normalized(name):
    return " ".join(word for word in name.split(" ") if word)


def cut(part, letters):
    if letters >= len(part):
        return part
    kept = part[:letters].rstrip(" -")
    return kept if kept.endswith(".") else kept + "."


def fitted(part, room, fewest):
    if len(part) <= room:
        return part
    if room < 2:
        return None
    kept = cut(part, room - 1)
    return None if sum(c not in " -'." for c in kept) < fewest else kept


def short_form(name, parts, width, letters):
    """The name within width, its shortened part cut to letters; None when it cannot be."""
    if len(name) <= width:
        return name
    if parts is None or not parts[0] or not parts[1]:
        return fitted(name, width, 1)
    kept, shortened, kept_first = parts
    abbreviated = cut(shortened, letters)
    if kept_first:
        rest = fitted(kept, width - len(abbreviated) - 1, FEWEST_KEPT_LETTERS)
        return None if rest is None else rest + " " + abbreviated
    separator = " " if abbreviated == shortened else ""
    rest = fitted(kept, width - len(abbreviated) - len(separator), FEWEST_KEPT_LETTERS)
    return None if rest is None else abbreviated + separator + rest


def lengthened(group, entries, width):
    """The names of an alike group that take a letter more: those alike with another of their
    surname, and of those only the ones it makes whole when it makes some whole."""
    kept = {}
    for name in group:
        key = entries[name][0][0] if entries[name][0] else ""
        kept[key] = kept.get(key, 0) + 1
    taking, completed = [], []
    for name in group:
        parts, letters, _ = entries[name]
        key = parts[0] if parts else ""
        if kept[key] < 2 or len(name) <= width or parts is None or letters >= len(parts[1]):
            continue
        taking.append(name)
        if letters + 1 >= len(parts[1]):
            completed.append(name)
    return completed or taking


def forms_apart(names, person, width, every_group=False):
    """(forms, groups left alike): the forms of names within width, all apart, or None and
    the names no letter more tells apart there (the first group, or every one)."""
    entries, by_form, alike, stuck = {}, {}, [], {}

    def place(name, form):
        entries[name][2] = form
        if form in stuck:
            stuck[form].append(name)
            return
        by_form.setdefault(form, []).append(name)
        if len(by_form[form]) > 1:
            alike.append(form)

    placed = True
    for name in sorted(names):
        parts = person_parts(name) if person else provider_parts(name)
        entries[name] = [parts, 1, None]
        form = short_form(name, parts, width, 1)
        if form is None:
            stuck[name] = [name]
            placed = False
            if not every_group:
                break
            continue
        place(name, form)
    while alike and (placed or every_group):
        pending = sorted(set(alike))
        alike.clear()
        for form in pending:
            group = list(by_form.get(form, []))
            if len(group) < 2:
                continue
            taking = lengthened(group, entries, width)
            failed = not taking
            for name in taking:
                entries[name][1] += 1
                nxt = short_form(name, entries[name][0], width, entries[name][1])
                if nxt is None:
                    failed = True
                    break
                by_form[form].remove(name)
                place(name, nxt)
            if failed:
                stuck[form] = by_form.pop(form, [])
                if not every_group:
                    return None, [set(stuck[form])]
            elif len(by_form.get(form, [])) > 1:
                alike.append(form)
    if stuck:
        return None, [set(group) for _, group in sorted(stuck.items())]
    return {name: entry[2] for name, entry in entries.items()}, []


def narrowest_apart(names, person, at_least):
    normal = {normalized(name) for name in names}
    longest = max((len(name) for name in normal), default=0)
    width = at_least
    while width < longest and forms_apart(normal, person, width)[0] is None:
        width += 1
    return width


def short_names(names, width, person):
    """Each name as a column width wide prints it, no two alike."""
    normal = {normalized(name) for name in names}
    for tried in range(width, 0, -1):
        forms = forms_apart(normal, person, tried)[0]
        if forms is not None:
            return {name: forms[normalized(name)] for name in names}
    raise ValueError("names alike in %d columns" % width)


def alike_in(names, width, person):
    groups = forms_apart({normalized(name) for name in names}, person, width, True)[1]
    return [{name for name in names if normalized(name) in group} for group in groups]


# --------------------------------------------------------------------------- the table

LEFT, RIGHT = 0, 1
# heading 1, heading 2, alignment, longest text kept, least width, narrowest width
COLUMNS = [
    ("N° fact.", "", LEFT, 10, 0, 0), ("Bénéfi-", "ciaire", LEFT, 18, 0, 10),
    ("Dossier", "", LEFT, 8, 0, 0), ("Presta-", "taire", LEFT, 12, 0, 7),
    ("Secteur", "", LEFT, 10, 9, 9), ("Accord", "", LEFT, 8, 0, 0),
    ("Période", "", LEFT, 7, 0, 0), ("Heures", "plan", RIGHT, 0, 0, 0),
    ("Heures", "réal.", RIGHT, 0, 0, 0), ("Taux", "horaire", RIGHT, 0, 0, 0),
    ("Montant", "brut", RIGHT, 0, 0, 0), ("Part.", "%", RIGHT, 0, 0, 0),
    ("Partici-", "pation", RIGHT, 0, 0, 0), ("Net à", "payer", RIGHT, 0, 0, 0),
    ("GIR", "", LEFT, 3, 0, 0),
]
NAME, PROVIDER = 1, 3
PAGE_COLUMNS = 132
MAX_STATEMENT_ROWS = 30000
# A total row's cell too wide for its column printed across the empty cell before it.
SPANNING = [(NAME, 0), (8, 7), (10, 9), (12, 11)]
# The closing writes the net total out in words, which stop at nine integer digits.
MOST_IN_WORDS = 10 ** 11 - 1

# An invoice line: key, beneficiary, name, provider, sector, plan, period, gir,
# plan hours, hours, rate, gross, share rate, share, net.
(KEY, BENEFICIARY, LINE_NAME, LINE_PROVIDER, SECTOR, PLAN, PERIOD, GIR, PLAN_HOURS, HOURS,
 RATE, GROSS, SHARE_RATE, SHARE, NET) = range(15)


class TooWide(Exception):
    pass


class NamesTooWide(TooWide):
    def __init__(self, split_before):
        super().__init__()
        self.split_before = split_before


SECTOR = 4


def cut_cell(cell, width, column):
    if len(cell) <= width:
        return cell
    if column != SECTOR or width == 0:
        return cell[:width]
    return cell[:width - 1] + "."


def beneficiary_start(lines, at):
    while at > 0 and lines[at - 1][BENEFICIARY] == lines[at][BENEFICIARY]:
        at -= 1
    return at


def names_too_wide(lines, body, detail, widths):
    """The cut nearest the middle that parts some names the room left cannot tell apart."""
    excess = sum(widths) + 16 - PAGE_COLUMNS
    column = NAME if (widths[NAME] - heading_width(NAME) >=
                      widths[PROVIDER] - heading_width(PROVIDER)) else PROVIDER
    floor = heading_width(column)
    room = widths[column] - excess if widths[column] > floor + excess else floor
    field = LINE_NAME if column == NAME else LINE_PROVIDER
    names = {row[column] for row, d in zip(body, detail) if d}
    middle, best = len(lines) // 2, 0
    for group in alike_in(names, room, column == NAME):
        seen, last = set(), 0
        for at, line in enumerate(lines):
            if line[field] in group and line[field] not in seen:
                seen.add(line[field])
                last = at
        cut_at = beneficiary_start(lines, last) if len(seen) > 1 else 0
        if cut_at and (not best or abs(cut_at - middle) < abs(best - middle)):
            best = cut_at
    return NamesTooWide(best)


def heading_width(column):
    return max(len(COLUMNS[column][0]), len(COLUMNS[column][1]))


def fit_to_page(widths, floors):
    while sum(widths) + 16 > PAGE_COLUMNS:
        widest, room = None, 0
        for c in range(len(COLUMNS)):
            floor = floors[c]
            if floor and widths[c] > floor and widths[c] - floor > room:
                widest, room = c, widths[c] - floor
        if widest is None:
            break
        widths[widest] -= 1


def widen(widths, row):
    for c, cell in enumerate(row):
        length = len(cell)
        if c in (NAME, PROVIDER):
            length = min(length, COLUMNS[c][3])
        if length > widths[c]:
            widths[c] = length


def fit_widths(headings1, headings2, body, detail, total_row):
    own = [c[4] for c in COLUMNS]
    for row in [headings1, headings2] + [row for row, d in zip(body, detail) if d]:
        widen(own, row)
    totals = [row for row, d in zip(body, detail) if not d] + [total_row]
    widths = list(own)
    for row in totals:
        widen(widths, row)
    floors = [c[5] for c in COLUMNS]
    for column, person in ((NAME, True), (PROVIDER, False)):
        names = {row[column] for row, d in zip(body, detail) if d}
        floors[column] = narrowest_apart(names, person, min(widths[column], floors[column]))
        widths[column] = max(widths[column], floors[column])
    fit_to_page(widths, floors)
    floors = [0] * len(COLUMNS)
    for cell, before in SPANNING[1:]:
        need = max(len(row[cell]) for row in totals)
        floors[cell] = max(own[cell], need - widths[before] - 1)
    fit_to_page(widths, floors)
    floors = [0] * len(COLUMNS)
    for column, person in ((NAME, True), (PROVIDER, False)):
        names = {row[column] for row, d in zip(body, detail) if d}
        floors[column] = narrowest_apart(names, person, heading_width(column))
    fit_to_page(widths, floors)
    return widths


def span_totals(row, widths):
    for cell, before in SPANNING:
        if len(row[cell]) <= widths[cell]:
            continue
        room = widths[before] + 1 + widths[cell]
        row[cell] = row[cell].ljust(room) if COLUMNS[cell][2] == LEFT else row[cell].rjust(room)
        row[before] = ""


def sum_cells(label, sums):
    cells = [""] * 15
    cells[1] = label
    cells[8], cells[10], cells[12], cells[13] = (french_amount(s) for s in sums)
    return cells


def beneficiary_end(lines, first):
    end = first + 1
    while end < len(lines) and lines[end][BENEFICIARY] == lines[first][BENEFICIARY]:
        end += 1
    return end


def lay_out_table(lines):
    body, detail = [], []
    total = [0, 0, 0, 0]
    beneficiaries = 0
    first = 0
    while first < len(lines):
        end = beneficiary_end(lines, first)
        sums = [0, 0, 0, 0]
        for line in lines[first:end]:
            cells = [line[KEY], line[LINE_NAME], line[BENEFICIARY], line[LINE_PROVIDER],
                     line[SECTOR], line[PLAN], line[PERIOD][4:] + "/" + line[PERIOD][:4],
                     french_amount(line[PLAN_HOURS]), french_amount(line[HOURS]),
                     french_amount(line[RATE]), french_amount(line[GROSS]),
                     french_amount(line[SHARE_RATE]), french_amount(line[SHARE]),
                     french_amount(line[NET]), line[GIR]]
            for c, column in enumerate(COLUMNS):
                if c not in (NAME, PROVIDER) and column[3]:
                    cells[c] = cut_cell(cells[c], column[3], c)
            body.append(cells)
            detail.append(True)
            sums[0] += line[HOURS]
            sums[1] += line[GROSS]
            sums[2] += line[SHARE]
            sums[3] += line[NET]
        if end - first > 1:
            body.append(sum_cells("Sous-Total", sums))
            detail.append(False)
        total = [t + s for t, s in zip(total, sums)]
        beneficiaries += 1
        first = end
    total_row = sum_cells("Total", total)
    if total[3] > MOST_IN_WORDS:
        raise TooWide()
    headings1 = [c[0] for c in COLUMNS]
    headings2 = [c[1] for c in COLUMNS]

    widths = fit_widths(headings1, headings2, body, detail, total_row)
    if sum(widths) + 16 > PAGE_COLUMNS:
        usual = list(widths)
        for column in (NAME, PROVIDER):
            usual[column] = min(usual[column], heading_width(column))
        if sum(usual) + 16 <= PAGE_COLUMNS:
            raise names_too_wide(lines, body, detail, widths)
        raise TooWide()
    for column, person in ((NAME, True), (PROVIDER, False)):
        forms = short_names({row[column] for row, d in zip(body, detail) if d},
                            widths[column], person)
        for row, d in zip(body, detail):
            if d:
                row[column] = forms[row[column]]

    def pad(row, total):
        for c, width in enumerate(widths):
            if len(row[c]) > width and not total:
                row[c] = cut_cell(row[c], width, c)
            elif COLUMNS[c][2] == LEFT:
                row[c] = row[c].ljust(width)
            else:
                row[c] = row[c].rjust(width)
        if total:
            span_totals(row, widths)
        return row

    for row in [headings1, headings2]:
        pad(row, False)
    pad(total_row, True)
    for row, d in zip(body, detail):
        pad(row, not d)
    return {"headings1": headings1, "headings2": headings2, "body": body,
            "total": total_row, "widths": ["-" * w for w in widths], "net": total[3],
            "invoices": len(lines), "beneficiaries": beneficiaries}


def rows_of(invoices):
    return invoices + (1 if invoices > 1 else 0)


def split_into_statements(lines, max_rows=MAX_STATEMENT_ROWS):
    statements, rows, first = [[]], 0, 0
    while first < len(lines):
        end = beneficiary_end(lines, first)
        take = end - first if rows_of(end - first) <= max_rows else max_rows - 1
        if rows > 0 and rows + rows_of(take) > max_rows:
            statements.append([])
            rows = 0
        statements[-1].extend(lines[first:first + take])
        rows += rows_of(take)
        first += take
    return statements if lines else []


def lay_out_for_the_page(lines):
    """The tables of lines, halved until their totals fit the page's figure columns, or cut
    where names the room cannot tell apart are parted."""
    try:
        return [(lines, lay_out_table(lines))]
    except NamesTooWide as names:
        if names.split_before:
            return [statement for part in (lines[:names.split_before], lines[names.split_before:])
                    for statement in lay_out_for_the_page(part)]
        if len(lines) < 2:
            raise
    except TooWide:
        if len(lines) < 2:
            raise
    rows, first = 0, 0
    while first < len(lines):
        end = beneficiary_end(lines, first)
        rows += rows_of(end - first)
        first = end
    halves = split_into_statements(lines, max(3, (rows + 1) // 2))
    if len(halves) < 2:
        halves = [lines[:len(lines) // 2], lines[len(lines) // 2:]]
    return [statement for half in halves for statement in lay_out_for_the_page(half)]


# --------------------------------------------------------------------------- the archive

def compose(head, texts, table):
    """The statement's rows as the archive keeps them, the first row its identity."""
    number = "%06d" % head["number"]
    currency = "francs" if head["francs"] else "euros"
    rows = [[head["key"], number, head["entity"], head["activity"], head["fund"],
             head["period"], str(table["invoices"]), str(table["net"]),
             "F" if head["francs"] else "E"],
            [texts["name"]]]
    rows += [[line or "%"] for line in texts["service"]]
    if texts["title"]:
        rows += [[texts["title"]], ["BORDEREAU N° " + number]]
    else:
        rows += [["%"], ["BORDEREAU N° " + number], [texts["label"].upper()]]
    period = head["period"]
    rows += [[texts["fund_name"], "Période : %s %s" % (MONTHS[int(period[4:]) - 1], period[:4])],
             [texts["fund_service"]],
             [texts["fund_postcode"] + " " + texts["fund_town"],
              "Montant : %s %s" % (french_amount(table["net"]), currency)],
             ["", "Arrêté au " + last_day(period)],
             ["Factures d'aide à domicile (%s) prises en charge par votre organisme."
              % texts["label"]],
             ["#2"], table["headings1"], table["headings2"], ["#3"]]
    rows += table["body"]
    rows += [["#4"], table["widths"], ["#5"], ["%"], table["total"]]
    if head["francs"]:
        euro = [""] * 16
        euro[5] = "Soit en euro : "
        euro[6] = french_amount(francs_to_euro_cents(table["net"]))
        rows.append(euro)
    invoices, beneficiaries = table["invoices"], table["beneficiaries"]
    sentence = ["Le présent bordereau n° %s comprend %d facture%s pour %d bénéficiaire%s."
                % (number, invoices, "s" if invoices > 1 else "", beneficiaries,
                   "s" if beneficiaries > 1 else "")]
    if head["parts"] > 1:
        first, parts = head["first_part"], head["parts"]
        sentence.append("Partie %d sur %d de la suite de bordereaux n° %06d %s %06d."
                        % (head["number"] - first + 1, parts, first,
                           "et" if parts == 2 else "à", first + parts - 1))
    rows += [["#6"], sentence,
             ["#7"], ["Arrêté le présent bordereau à la somme de :"],
             [french_amount(table["net"])], ["#8"],
             ["Fait à %s, le %s" % (texts["town"], last_day(period)),
              texts["signatory1"], texts["signatory2"]],
             texts["visas"], [texts["mention1"]], [texts["mention2"]]]
    return rows


SELECTION = """
SELECT i.number, i.beneficiary, i.name, COALESCE(NULLIF(p.short_name, ''), p.name), s.label,
       i.plan, i.period, i.gir, i.plan_hours, i.hours, i.rate, i.gross, i.share_rate,
       i.share, i.net, i.fund, i.activity
FROM invoices i JOIN providers p ON p.code = i.provider JOIN sectors s ON s.code = i.sector
WHERE i.statement IS NULL AND i.fund IN (%s) AND i.period <= ?
"""


def bill(connection, entity, period, funds):
    """Archives the statements and marks their invoices, in one transaction; their keys in
    printing order."""
    connection.execute("BEGIN IMMEDIATE")
    department = connection.execute("SELECT * FROM department").fetchone()
    row = connection.execute("SELECT value FROM constants WHERE name = 'changeover'").fetchone()
    changeover = row[0] if row else None
    francs = {}

    def francs_of(p):
        if p not in francs:
            francs[p] = in_francs(p, changeover)
        return francs[p]

    groups = {}
    for invoice in connection.execute(SELECTION % ",".join("?" * len(funds)),
                                      funds + [period]):
        line = list(invoice[:15])
        if francs_of(line[PERIOD]) and not francs_of(period):
            line[RATE] = francs_to_euro_cents(line[RATE])
            line[GROSS] = francs_to_euro_cents(line[GROSS])
            line[SHARE] = francs_to_euro_cents(line[SHARE])
            line[NET] = line[GROSS] - line[SHARE]
        groups.setdefault((funds.index(invoice[15]), invoice[16]), []).append(line)

    number = connection.execute(
        "SELECT last FROM numbering WHERE name = 'BORDEREAU'").fetchone()[0] or 0
    keys, marks = [], []
    for (fund_index, activity), lines in sorted(groups.items()):
        fund = funds[fund_index]
        fund_row = connection.execute(
            "SELECT name, service, postcode, town FROM funds WHERE code = ?", (fund,)).fetchone()
        label, title = connection.execute(
            "SELECT label, title FROM activities WHERE code = ?", (activity,)).fetchone()
        texts = {"name": department[1], "service": department[2:5], "town": department[5],
                 "signatory1": department[6], "signatory2": department[7],
                 "visas": list(department[8:13]), "mention1": department[13] or "",
                 "mention2": department[14] or "", "fund_name": fund_row[0],
                 "fund_service": fund_row[1], "fund_postcode": fund_row[2],
                 "fund_town": fund_row[3], "label": label, "title": title}
        lines.sort(key=lambda l: (l[LINE_NAME], l[BENEFICIARY], l[PERIOD], l[KEY]))
        statements = [statement for part in split_into_statements(lines)
                      for statement in lay_out_for_the_page(part)]
        first_part = number + 1
        for printed, table in statements:
            number += 1
            head = {"number": number, "entity": entity, "fund": fund, "activity": activity,
                    "period": period, "francs": francs_of(period),
                    "parts": len(statements), "first_part": first_part}
            head["key"] = entity + activity + fund + period + "%06d" % number
            record = "\n".join("\t".join(cells) for cells in compose(head, texts, table))
            connection.execute(
                "INSERT INTO statements VALUES (?,?,?,?,?,?,?,?,?,?)",
                (head["key"], number, entity, activity, fund, period, table["invoices"],
                 table["net"], "F" if head["francs"] else "E", record))
            marks.extend((head["key"], line[KEY]) for line in printed)
            keys.append(head["key"])
    # In invoice order, so that the invoices and their index are rewritten page after page.
    marks.sort(key=lambda mark: mark[1])
    connection.executemany("UPDATE invoices SET statement = ? WHERE number = ?", marks)
    if keys:
        connection.execute("UPDATE numbering SET last = ? WHERE name = 'BORDEREAU'", (number,))
    connection.execute("COMMIT")
    return keys, changeover


# --------------------------------------------------------------------------- the pages

SINGLE = struct.Struct("f")


def single(value):
    """value in single precision, as our page surface keeps its cursor: whether a closing
    still fits on its page is decided to the last bit, and must be decided alike."""
    return SINGLE.unpack(SINGLE.pack(value))[0]


CM = 567.0                   # twips
MARGIN = 227.0               # twips: the printable area's corner from the sheet's edges
LINE = single(0.39 * CM)     # twips: the layout's line, which the page printer advances by
ASCENT = 1705 / 2048 * 200.0  # twips: Liberation Mono 10 above its baseline
ADVANCE = 1229 / 2048 * 200.0  # twips: every character of Liberation Mono 10
MAX_LINES = 25
SIGN_OFF_TOP = single(CM * 0.39 * MAX_LINES + CM * 6.4)

FOOTER_TITLES = [
    ("", ""), (" N° Liquidation", "Pour le Président du Conseil Général"),
    (" Vu et arrêté à la somme de", "et par délégation"),
    (" imputable sur le chapitre", "Pour le Directeur de la Solidarité"),
    ("", "aux Personnes Agées et aux Personnes Handicapées"),
    (" Du Budget Départemental de 20", "Le Responsable de la Mission Ordonnancement"),
]
FOOTER = [" N° Matricule"] + [label + " " * (64 - len(label)) + title
                              for label, title in FOOTER_TITLES[1:]]


class Pages:
    """A cursor over a ReportLab canvas, in twips from the printable area's top-left corner,
    as our page surface places text: its top at the cursor, the cursor moved past it."""

    def __init__(self, canvas_module, output, fonts):
        from reportlab.lib.pagesizes import A4, landscape
        self.canvas = canvas_module.Canvas(output, pagesize=landscape(A4), pageCompression=1)
        self.height = landscape(A4)[1]
        self.fonts = fonts
        self.x = self.y = 0.0
        self.bold = False
        self.font = None
        self.pages = 1
        self.start_page()

    def start_page(self):
        self.font = None
        self.canvas.setLineWidth(3 * 1440 / 600 / 20)
        self.canvas.setLineCap(2)

    def new_page(self):
        self.canvas.showPage()
        self.pages += 1
        self.start_page()
        self.x = self.y = 0.0

    def text(self, text, end=True):
        shown = text.rstrip(" ")
        if shown:
            font = self.fonts[self.bold]
            if font != self.font:
                self.canvas.setFont(font, 10)
                self.font = font
            self.canvas.drawString((MARGIN + self.x) / 20,
                                   self.height - (MARGIN + self.y + ASCENT) / 20, shown)
        self.x += len(text) * ADVANCE
        if end:
            self.x = 0.0
            self.y = single(self.y + LINE)

    def line(self, x1, y1, x2, y2):
        self.canvas.line((MARGIN + x1) / 20, self.height - (MARGIN + y1) / 20,
                         (MARGIN + x2) / 20, self.height - (MARGIN + y2) / 20)
        self.x, self.y = x2, y2

    def save(self):
        self.canvas.save()


class StatementPrinter:
    """One statement's pages from its archived rows, as the control lays them out."""

    def __init__(self, pages, rows, francs):
        self.p = pages
        self.rows = rows
        self.francs = francs
        self.page = 0
        self.lines = 0
        self.columns = []
        self.table_top = 0.0
        self.gaps = []  # (column, top, bottom) of the rows printed across a column's rule

    def row(self, n):
        return self.rows[n - 1] if n <= len(self.rows) else [""]

    def value(self, n):
        return "\u00fd".join(self.row(n))

    def header(self):
        p, r = self.p, self.row
        self.page += 1
        self.lines = 0
        p.x = p.y = 0.0
        p.bold = False
        p.text(" ")
        top = self.value(2)
        p.text(top + " " * (120 - len(top)) + "Page : %d" % self.page)
        for n in (3, 4, 5):
            if self.value(n) != "%":
                p.text(self.value(n))
        n = 7 if self.value(6) == "%" else 6
        p.bold = True
        p.text(" " * 49 + self.value(n))
        p.bold = False
        p.text(" ")
        p.bold = True
        p.text(" " * 49 + self.value(n + 1))
        p.bold = False
        first = r(n + 2)[0]
        rest = first[9:86]
        p.text(first[:9] + rest + " " * (80 - len(rest)) + r(n + 2)[1])
        p.text(r(n + 3)[0])
        p.text(r(n + 4)[0], False)
        p.bold = True
        p.text(" " * 32 + r(n + 4)[1])
        p.bold = False
        pair = r(n + 5)
        p.text(" " * 89 + pair[1] if not pair[0] else pair[0] + " " + pair[1])
        p.text(self.value(n + 6))
        p.text(" ")
        return n + 7  # the "#2" row

    def table_y(self, centimetres):
        return single(CM * 0.39 * self.lines + CM * centimetres)

    def table_header(self, marker):
        p = self.p
        headings, subheadings = self.row(marker + 1), self.row(marker + 2)
        top, first, bottom = self.table_y(5.3), self.table_y(5.5), self.table_y(6.4)
        p.y = first
        self.columns = []
        x = p.x
        for heading in headings:
            x += (1 + len(heading)) * ADVANCE
            self.columns.append(x + CM * 0.1)
        p.text(" " + " ".join(headings) + " ")
        p.text(" " + " ".join(subheadings) + " ")
        right = self.columns[-1]
        p.line(0, top, right, top)
        p.line(0, bottom, right, bottom)
        p.line(0, top, 0, bottom)
        for x in self.columns:
            p.line(x, top, x, bottom)
        self.table_top = bottom
        self.gaps = []
        p.text(" " + " ".join(" " * len(h) for h in headings) + " ")
        self.lines += 1
        return marker + 4  # the first detail row

    def table_end(self):
        p = self.p
        self.lines += 1
        top, bottom = self.table_top, self.table_y(6.4)
        p.line(0, top, 0, bottom)
        for column, x in enumerate(self.columns):
            gaps = sorted((g_top, g_bottom) for c, g_top, g_bottom in self.gaps if c == column)
            start = top
            for g_top, g_bottom in gaps:
                if g_top > start:
                    p.line(x, start, x, min(g_top, bottom))
                start = max(start, g_bottom)
            if not gaps or start < bottom:
                p.line(x, start, x, bottom)
        p.line(0, bottom, self.columns[-1], bottom)
        self.lines += 1

    def new_page(self, marker, with_table):
        self.p.new_page()
        self.header()
        if with_table:
            self.table_header(marker)

    def print(self):
        p = self.p
        marker = self.header()
        n = self.table_header(marker)
        while n <= len(self.rows) and not self.rows[n - 1][0].startswith("#"):
            self.lines += 1
            if self.lines >= MAX_LINES:
                self.table_end()
                self.new_page(marker, True)
            cells = self.rows[n - 1]
            p.bold = "Total" in cells[1] if len(cells) > 1 else False
            for k, cell in enumerate(cells[:-1]):
                if not cell:
                    self.gaps.append((k, p.y, p.y + LINE))
            p.text(" " + " ".join(cell for k, cell in enumerate(cells)
                                  if cell or k == len(cells) - 1) + " ")
            p.bold = False
            n += 1
        self.table_end()
        self.closing(n, marker)

    def closing(self, n, marker):
        p = self.p
        while self.value(n) != "#5":
            n += 1
        p.text(" ")
        self.lines += 1
        p.bold = True
        n += 2 if self.value(n + 1) == "%" else 0
        total = self.row(n)
        p.text(" " + " ".join(cell for cell in total[:15] if cell), False)
        p.bold = False
        self.lines += 1
        if self.value(n + 1) == "#6":
            n += 2
        else:
            n += 1
            cells = self.row(n)
            for k in range(1, 16):
                cell = cells[k] if k < len(cells) else ""
                if k == 1:
                    p.x = 0.0
                    p.text(cells[0], False)
                else:
                    rule = self.columns[k - 2]
                    p.x = rule - 1.5 * CM if cell == "Soit en euro : " else rule
                if cell and cell != "0":
                    p.text(" " + cell, False)
            p.text(" ")
            self.lines += 1
            n += 2
        p.text(" ")
        amount = self.value(n + 1) == "#7"
        signatures = n + (5 if amount else 3)
        part = self.row(n)[1:2]
        closing_lines = 2 + len(part) + (3 if amount else 0) + 1 + 4
        closing_lines += sum(1 for s in (signatures + 2, signatures + 3) if self.value(s))
        if p.y + closing_lines * LINE > SIGN_OFF_TOP:
            self.new_page(marker, False)
        p.x = 0.0
        p.text(self.row(n)[0])
        self.lines += 1
        for line in part:
            p.text(line)
            self.lines += 1
        n += 1
        p.text(" ")
        if self.value(n) == "#7":
            n += 1
            p.text(self.value(n))
            n += 1
            figures = self.value(n).replace(".", "")
            whole, _, cents = figures.partition(",")
            p.text(amount_in_words((whole.lstrip("0") or "0") + "," + (cents + "00")[:2],
                                   self.francs))
            p.text(" ")
            self.lines += 3
        n += 2
        s1, s2 = self.row(n), self.row(n + 1)
        first = s1[0] + " " if len(s1[0]) >= 40 else s1[0].ljust(40)
        second = s1[1] + " " if len(s1[1]) >= 35 else s1[1].ljust(35)
        p.text(first + second + (s1[2] if len(s1) > 2 else ""))
        p.text(" " * 41 + s2[0] + " " * 12 + s2[1])
        for cell in s2[2:5]:
            p.text(" " * 97 + cell)
        for s in (n + 2, n + 3):
            if self.value(s):
                p.text(self.value(s))
        self.lines += 5
        self.sign_off(marker)

    def sign_off(self, marker):
        p = self.p
        if p.y > SIGN_OFF_TOP:
            self.new_page(marker, False)
        while single(p.y + LINE) <= SIGN_OFF_TOP:
            p.text(" ")
        p.x, p.y = 0.0, SIGN_OFF_TOP
        p.line(0, p.y, 29 * CM, p.y)
        p.x = 0.0
        p.text(" ")
        p.text(" " * 45 + "partie réservée aux services du Département")
        for line in FOOTER:
            p.text(line)


def draw(connection, keys, period, changeover, output):
    from reportlab.pdfbase import pdfmetrics
    from reportlab.pdfbase.ttfonts import TTFont
    from reportlab.pdfgen import canvas
    folder = "/usr/share/fonts/truetype/liberation/"
    pdfmetrics.registerFont(TTFont("Mono", folder + "LiberationMono-Regular.ttf"))
    pdfmetrics.registerFont(TTFont("Mono-Bold", folder + "LiberationMono-Bold.ttf"))
    pages = Pages(canvas, output, {False: "Mono", True: "Mono-Bold"})
    francs = in_francs(period, changeover)
    for index, key in enumerate(keys):
        record = connection.execute("SELECT record FROM statements WHERE key = ?",
                                    (key,)).fetchone()[0]
        if index > 0:
            pages.new_page()
        rows = [line.split("\t") for line in record.split("\n")]
        StatementPrinter(pages, rows, francs).print()
    pages.save()
    return pages.pages


def run(arguments):
    connection = open_database(arguments.db)
    keys, changeover = bill(connection, arguments.entity, arguments.period, arguments.fund)
    if not keys:
        print("nothing printed: no statement for these funds in " + arguments.period,
              file=sys.stderr)
        return 1
    pages = draw(connection, keys, arguments.period, changeover, arguments.output)
    print("Printed %d statements (%d pages) to %s" % (len(keys), pages, arguments.output))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="command", required=True)
    loading = commands.add_parser("load")
    loading.add_argument("database")
    running = commands.add_parser("run")
    running.add_argument("--db", required=True)
    running.add_argument("--period", required=True)
    running.add_argument("--entity", required=True)
    running.add_argument("--fund", action="append", required=True)
    running.add_argument("--output", required=True)
    arguments = parser.parse_args()
    if arguments.command == "load":
        load(arguments.database, sys.stdin)
        return 0
    return run(arguments)


if __name__ == "__main__":
    sys.exit(main())
