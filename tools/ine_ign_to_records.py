#!/usr/bin/env python3
"""Makes the record file from INE's population of every municipality by sex
and IGN's table of municipalities: one municipality a line, nine fields
separated by ':'

  community:province:TOWN:latitude:longitude:altitude:inhabitants:men:women

The backbone is INE's table (Padrón municipal, the population on 1 January,
by sex): every municipality of its latest year has exactly one row, under its
own province and community, with its official name as INE writes it,
upper-cased as the program upper-cases a key, the article moved to the front
("Coruña, A" becomes "A CORUÑA") and both names of a bilingual one kept, in
INE's order ("DONOSTIA/SAN SEBASTIÁN"). Inhabitants, men and women are INE's
figures of that year. The rows run by inhabitants, most first, so that the
first match of a search is the largest town that holds the key; equals by
name in Spanish dictionary order, then by province.

Latitude, longitude and altitude are those of the municipality's seat in
IGN's Nomenclátor table of municipalities, joined on INE's code (the first
five digits of IGN's COD_INE, which lost its leading zero, padded to eleven).
No name is taken from IGN's table. A municipality that IGN's table does not
have keeps these three fields empty: no number is made up.

Coordinates are written with a decimal comma and five decimals, the altitude
in whole metres; both rounded half away from zero.

Checks that stop the conversion (TableError): a table that is not of the
expected form, a province code that is not Spain's, a municipality twice or
without one of its three figures, men and women that do not add up to the
inhabitants, municipalities whose figures do not add up to INE's national
totals, an IGN row whose province says another, a name with a colon.

Standard library only.
Usage: ine_ign_to_records.py POPULATION.csv[.xz] MUNICIPALITIES.csv[.xz] OUT
"""

import csv
import io
import lzma
import re
import sys
import unicodedata
from collections import Counter
from decimal import ROUND_HALF_UP, Decimal, InvalidOperation

# INE's community codes and the communities' usual Spanish names.
COMMUNITIES = {
    "01": "Andalucía",
    "02": "Aragón",
    "03": "Principado de Asturias",
    "04": "Islas Baleares",
    "05": "Canarias",
    "06": "Cantabria",
    "07": "Castilla y León",
    "08": "Castilla-La Mancha",
    "09": "Cataluña",
    "10": "Comunidad Valenciana",
    "11": "Extremadura",
    "12": "Galicia",
    "13": "Comunidad de Madrid",
    "14": "Región de Murcia",
    "15": "Comunidad Foral de Navarra",
    "16": "País Vasco",
    "17": "La Rioja",
    "18": "Ceuta",
    "19": "Melilla",
}

# INE's province code (the first two digits of every municipality code of
# the province): (its community's code, the province's official name).
PROVINCES = {
    "01": ("16", "Araba/Álava"),
    "02": ("08", "Albacete"),
    "03": ("10", "Alicante/Alacant"),
    "04": ("01", "Almería"),
    "05": ("07", "Ávila"),
    "06": ("11", "Badajoz"),
    "07": ("04", "Illes Balears"),
    "08": ("09", "Barcelona"),
    "09": ("07", "Burgos"),
    "10": ("11", "Cáceres"),
    "11": ("01", "Cádiz"),
    "12": ("10", "Castellón/Castelló"),
    "13": ("08", "Ciudad Real"),
    "14": ("01", "Córdoba"),
    "15": ("12", "A Coruña"),
    "16": ("08", "Cuenca"),
    "17": ("09", "Girona"),
    "18": ("01", "Granada"),
    "19": ("08", "Guadalajara"),
    "20": ("16", "Gipuzkoa"),
    "21": ("01", "Huelva"),
    "22": ("02", "Huesca"),
    "23": ("01", "Jaén"),
    "24": ("07", "León"),
    "25": ("09", "Lleida"),
    "26": ("17", "La Rioja"),
    "27": ("12", "Lugo"),
    "28": ("13", "Madrid"),
    "29": ("01", "Málaga"),
    "30": ("14", "Murcia"),
    "31": ("15", "Navarra"),
    "32": ("12", "Ourense"),
    "33": ("03", "Asturias"),
    "34": ("07", "Palencia"),
    "35": ("05", "Las Palmas"),
    "36": ("12", "Pontevedra"),
    "37": ("07", "Salamanca"),
    "38": ("05", "Santa Cruz de Tenerife"),
    "39": ("06", "Cantabria"),
    "40": ("07", "Segovia"),
    "41": ("01", "Sevilla"),
    "42": ("07", "Soria"),
    "43": ("09", "Tarragona"),
    "44": ("02", "Teruel"),
    "45": ("08", "Toledo"),
    "46": ("10", "Valencia/València"),
    "47": ("07", "Valladolid"),
    "48": ("16", "Bizkaia"),
    "49": ("07", "Zamora"),
    "50": ("02", "Zaragoza"),
    "51": ("18", "Ceuta"),
    "52": ("19", "Melilla"),
}

# The articles that INE writes after a name: "Coruña, A", "Alfàs del Pi, l'".
ARTICLES = {"el", "la", "los", "las", "l'", "els", "les", "es", "sa", "ses", "a", "o", "os",
            "as", "lo"}

# INE's table: its header, and the three figures of each municipality.
INE_HEADER = ["Total Nacional", "Municipios", "Sexo", "Periodo", "Total"]
SEXES = ("Total", "Hombres", "Mujeres")
# IGN's table: the columns read.
IGN_COLUMNS = ("COD_INE", "COD_PROV", "LATITUD_ETRS89", "LONGITUD_ETRS89", "ALTITUD")

FIVE_DECIMALS = Decimal("0.00001")
WHOLE = Decimal("1")


class TableError(Exception):
    """A table is not of the expected form, or contradicts itself."""


def upper_letters(text):
    """Upper-cases letter by letter, keeping a letter whose capital would be
    more than one character (ß), as the program's key upper-casing does."""
    return "".join(c.upper() if len(c.upper()) == 1 else c for c in text)


def front_article(part):
    """'Coruña, A' -> 'A Coruña'; "Alfàs del Pi, l'" -> "l'Alfàs del Pi"."""
    if ", " in part:
        name, article = part.rsplit(", ", 1)
        if article.lower() in ARTICLES:
            return article + name if article.endswith("'") else f"{article} {name}"
    return part


def official_name(name):
    """The municipality's name as the record file writes it: each side of a
    bilingual name with its article in front, in INE's order, upper-cased."""
    return upper_letters("/".join(front_article(p.strip()) for p in name.split("/")))


def sort_key(text):
    """Spanish dictionary order, without the system's locales: first the
    letters without case or accents (á, à, ä are a; ç is c), ñ a letter of
    its own between n and o, and any other character (a space, "'", "-",
    "/", "(", ",") by its code point, before every letter, so that names run
    word by word (SAN ROMÁN before SANABRIA); then, between names equal so
    far, the name as written by code point (LEON before LEÓN)."""
    out = []
    for c in text.casefold():
        if c == "ñ":
            out.append("n{")
            continue
        out.append(unicodedata.normalize("NFD", c)[0])
    return "".join(out), text


def record_order(fields):
    """The place of a record in the file: most inhabitants first, so that
    "Buscar", which shows the first match, shows the largest town that holds
    the key (MADRID before VALMADRID); between equals, the town by its name in
    Spanish dictionary order, then by its province; the whole record last, so
    that the order is total."""
    return -int(fields[6]), sort_key(fields[2]), sort_key(fields[1]), fields


def read_text(path):
    """A source file's text, xz-compressed or not, without a byte-order mark."""
    opener = lzma.open if path.endswith(".xz") else open
    with opener(path, "rb") as f:
        return f.read().decode("utf-8-sig")


def rows_of(text):
    return list(csv.reader(io.StringIO(text, newline=""), delimiter=";"))


def ine_number(text, where):
    """'1.602.924' -> 1602924."""
    if not re.fullmatch(r"\d{1,3}(\.\d{3})*", text.strip()):
        raise TableError(f"{where}: {text!r} is not a figure")
    return int(text.replace(".", ""))


def read_population(text, report):
    """INE's table: (year, national figures, {code: (name, figures)}), the
    figures as (inhabitants, men, women), of the latest year it holds;
    report(what, detail) is told of each name trimmed."""
    rows = rows_of(text)
    if not rows or rows[0] != INE_HEADER:
        raise TableError(f"INE's table: the header is {rows[:1]}, not {INE_HEADER}")
    rows = [r for r in rows[1:] if r]
    for number, row in enumerate(rows, 2):
        if len(row) != len(INE_HEADER) or row[2] not in SEXES or not re.fullmatch(r"\d{4}", row[3]):
            raise TableError(f"INE's table, line {number}: {row}")
    year = max(r[3] for r in rows)
    national, names, figures = {}, {}, {}
    for row in rows:
        if row[3] != year:
            continue
        place, sex = row[1], row[2]
        if not place:
            if sex in national:
                raise TableError(f"INE's table: the national {sex} twice")
            national[sex] = ine_number(row[4], f"national {sex}")
            continue
        found = re.fullmatch(r"(\d{5}) (.+)", place, re.S)
        if not found:
            raise TableError(f"INE's table: {place!r} is not a code and a name")
        code, raw = found.groups()
        name = unicodedata.normalize("NFC", " ".join(raw.split()))
        if name != raw and code not in names:
            report("names with stray spaces or tabs, trimmed", f"{code} {raw!r} -> {name!r}")
        if code[:2] not in PROVINCES:
            raise TableError(f"{code} {name}: no province {code[:2]}")
        if ":" in name:
            raise TableError(f"{code} {name}: a colon in the name")
        if names.setdefault(code, name) != name:
            raise TableError(f"{code}: named {names[code]!r} and {name!r}")
        own = figures.setdefault(code, {})
        if sex in own:
            raise TableError(f"{code} {name}: {sex} twice in {year}")
        own[sex] = ine_number(row[4], f"{code} {name} {sex}")
    if set(national) != set(SEXES):
        raise TableError(f"INE's table: national figures of {year} are {sorted(national)}")
    municipalities = {}
    for code, own in figures.items():
        if set(own) != set(SEXES):
            raise TableError(f"{code} {names[code]}: only {sorted(own)} in {year}")
        total, men, women = (own[s] for s in SEXES)
        if men + women != total:
            raise TableError(f"{code} {names[code]}: {men} men and {women} women are not {total}")
        municipalities[code] = (names[code], (total, men, women))
    for i, sex in enumerate(SEXES):
        summed = sum(f[i] for _, f in municipalities.values())
        if summed != national[sex]:
            raise TableError(f"INE's table: the municipalities' {sex} add up to {summed}, "
                             f"the national figure is {national[sex]}")
    return year, tuple(national[s] for s in SEXES), municipalities


def rounded(text, step, where):
    """IGN's decimal-comma figure rounded to the step, with a decimal comma;
    '' where IGN gives none."""
    text = text.strip()
    if not text:
        return ""
    try:
        value = Decimal(text.replace(",", "."))
    except InvalidOperation:
        raise TableError(f"{where}: {text!r} is not a number") from None
    if not value.is_finite():
        raise TableError(f"{where}: {text!r} is not a number")
    value = value.quantize(step, rounding=ROUND_HALF_UP)
    if value == 0:
        value = abs(value)     # no "-0,00000"
    return str(value).replace(".", ",")


def read_seats(text, report):
    """IGN's table: {code: (latitude, longitude, altitude)} of each seat,
    written as the record file writes them."""
    rows = rows_of(text)
    if not rows:
        raise TableError("IGN's table is empty")
    header = rows[0]
    missing = [c for c in IGN_COLUMNS if c not in header]
    if missing:
        raise TableError(f"IGN's table has no column {', '.join(missing)}")
    at = {c: header.index(c) for c in IGN_COLUMNS}
    seats = {}
    for number, row in enumerate(rows[1:], 2):
        if not row:
            continue
        if len(row) != len(header):
            raise TableError(f"IGN's table, line {number}: {len(row)} fields, not {len(header)}")
        field = {c: row[i].strip() for c, i in at.items()}
        if not re.fullmatch(r"\d{1,11}", field["COD_INE"]):
            raise TableError(f"IGN's table, line {number}: code {field['COD_INE']!r}")
        code = field["COD_INE"].zfill(11)[:5]
        if field["COD_PROV"].zfill(2) != code[:2]:
            raise TableError(f"IGN's table, line {number}: {code} is not in province "
                             f"{field['COD_PROV']}")
        if code in seats:
            raise TableError(f"IGN's table: municipality {code} twice")
        where = f"IGN's table, {code}"
        altitude = field["ALTITUD"]
        if altitude and not re.fullmatch(r"-?\d+", altitude):
            report("altitudes rounded to whole metres", f"{code}: {altitude}")
        seats[code] = (rounded(field["LATITUD_ETRS89"], FIVE_DECIMALS, where),
                       rounded(field["LONGITUD_ETRS89"], FIVE_DECIMALS, where),
                       rounded(altitude, WHOLE, where))
    return seats


def convert(population_text, seats_text, report):
    """Records (lists of nine fields) in order, and the counts of the report;
    report(line) is told of each thing counted that has a detail."""
    counts = Counter()

    def count(what, detail=None):
        counts[what] += 1
        if detail:
            report(f"{what}: {detail}")

    year, national, municipalities = read_population(population_text, count)
    seats = read_seats(seats_text, count)
    counts[f"municipalities in INE's table of {year}"] = len(municipalities)
    for i, sex in enumerate(SEXES):
        counts[f"national {sex} {year}"] = national[i]
    for code in sorted(set(seats) - set(municipalities)):
        count(f"IGN rows of codes INE's table of {year} does not list, left out", code)
    records = []
    for code, (name, figures) in municipalities.items():
        community, province = PROVINCES[code[:2]]
        seat = seats.get(code)
        if seat is None:
            count("municipalities that IGN's table does not have: no coordinates or altitude",
                  f"{code} {name}")
            seat = ("", "", "")
        elif "" in seat:
            count("seats without a coordinate or altitude in IGN's table", f"{code} {name}")
        records.append([COMMUNITIES[community], province, official_name(name), *seat,
                        *map(str, figures)])
    counts["rows"] = len(records)
    records.sort(key=record_order)
    return records, counts


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    details = []
    try:
        records, counts = convert(read_text(argv[1]), read_text(argv[2]), details.append)
    except TableError as err:
        print(f"error: {err}", file=sys.stderr)
        return 1
    with open(argv[3], "w", encoding="utf-8", newline="\n") as out:
        for fields in records:
            out.write(":".join(fields) + "\n")
    for line in details:
        print(line, file=sys.stderr)
    print(f"\n{len(records)} rows written to {argv[3]}", file=sys.stderr)
    for what, n in sorted(counts.items()):
        print(f"{n:9d}  {what}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
