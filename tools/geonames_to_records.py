#!/usr/bin/env python3
"""Turns GeoNames' table of places (cities500.txt, tab-separated) into the
record file: one Spanish town a line, nine fields separated by ':'

  community:province:TOWN:latitude:longitude:altitude:inhabitants:men:women

Kept: country ES, populated places that are towns (PPL, PPLA, PPLA2, PPLA3,
PPLA4, PPLC); sections of a town, historical, abandoned and destroyed places
are left out. The town is upper-cased letter by letter, as the program
upper-cases a key; coordinates take a decimal comma; the altitude is the
elevation where given, else the digital elevation model's; inhabitants stay
empty where GeoNames has 0, its mark for unknown. Men and women are empty:
the source has no split by sex. No number is made up.

Standard library only. Usage: geonames_to_records.py cities500.txt out.txt
"""

import sys
import unicodedata

# GeoNames' columns
NAME, LAT, LON, FCODE, COUNTRY, ADMIN1, ADMIN2, ADMIN3, POPULATION, ELEVATION, DEM = (
    1, 4, 5, 7, 8, 10, 11, 12, 14, 15, 16)

KEPT_CODES = {"PPL", "PPLA", "PPLA2", "PPLA3", "PPLA4", "PPLC"}

# GeoNames' admin1 code: autonomous community or city, by its usual Spanish name.
COMMUNITIES = {
    "51": "Andalucía",
    "52": "Aragón",
    "34": "Principado de Asturias",
    "07": "Islas Baleares",
    "53": "Canarias",
    "39": "Cantabria",
    "54": "Castilla-La Mancha",
    "55": "Castilla y León",
    "56": "Cataluña",
    "60": "Comunidad Valenciana",
    "57": "Extremadura",
    "58": "Galicia",
    "29": "Comunidad de Madrid",
    "31": "Región de Murcia",
    "32": "Comunidad Foral de Navarra",
    "59": "País Vasco",
    "27": "La Rioja",
    "CE": "Ceuta",
    "ML": "Melilla",
}

# GeoNames' admin2 code: (admin1 code, the province's statistical code, its
# official name). The statistical code is the first two digits of every
# municipality code of the province, which GeoNames gives as admin3.
PROVINCES = {
    "VI": ("59", "01", "Araba/Álava"),
    "AB": ("54", "02", "Albacete"),
    "A": ("60", "03", "Alicante/Alacant"),
    "AL": ("51", "04", "Almería"),
    "AV": ("55", "05", "Ávila"),
    "BA": ("57", "06", "Badajoz"),
    "PM": ("07", "07", "Illes Balears"),
    "B": ("56", "08", "Barcelona"),
    "BU": ("55", "09", "Burgos"),
    "CC": ("57", "10", "Cáceres"),
    "CA": ("51", "11", "Cádiz"),
    "CS": ("60", "12", "Castellón/Castelló"),
    "CR": ("54", "13", "Ciudad Real"),
    "CO": ("51", "14", "Córdoba"),
    "C": ("58", "15", "A Coruña"),
    "CU": ("54", "16", "Cuenca"),
    "GI": ("56", "17", "Girona"),
    "GR": ("51", "18", "Granada"),
    "GU": ("54", "19", "Guadalajara"),
    "SS": ("59", "20", "Gipuzkoa"),
    "H": ("51", "21", "Huelva"),
    "HU": ("52", "22", "Huesca"),
    "J": ("51", "23", "Jaén"),
    "LE": ("55", "24", "León"),
    "L": ("56", "25", "Lleida"),
    "LO": ("27", "26", "La Rioja"),
    "LU": ("58", "27", "Lugo"),
    "M": ("29", "28", "Madrid"),
    "MA": ("51", "29", "Málaga"),
    "MU": ("31", "30", "Murcia"),
    "NA": ("32", "31", "Navarra"),
    "OR": ("58", "32", "Ourense"),
    "O": ("34", "33", "Asturias"),
    "P": ("55", "34", "Palencia"),
    "GC": ("53", "35", "Las Palmas"),
    "PO": ("58", "36", "Pontevedra"),
    "SA": ("55", "37", "Salamanca"),
    "TF": ("53", "38", "Santa Cruz de Tenerife"),
    "S": ("39", "39", "Cantabria"),
    "SG": ("55", "40", "Segovia"),
    "SE": ("51", "41", "Sevilla"),
    "SO": ("55", "42", "Soria"),
    "T": ("56", "43", "Tarragona"),
    "TE": ("52", "44", "Teruel"),
    "TO": ("54", "45", "Toledo"),
    "V": ("60", "46", "Valencia/València"),
    "VA": ("55", "47", "Valladolid"),
    "BI": ("59", "48", "Bizkaia"),
    "ZA": ("55", "49", "Zamora"),
    "Z": ("52", "50", "Zaragoza"),
    "CE": ("CE", "51", "Ceuta"),
    "ME": ("ML", "52", "Melilla"),
}


class TableError(Exception):
    """A row contradicts the community or province tables."""


def upper_letters(text):
    """Upper-cases letter by letter, keeping a letter whose capital would be
    more than one character (ß), as the program's key upper-casing does."""
    return "".join(c.upper() if len(c.upper()) == 1 else c for c in text)


def decimal_comma(value):
    return value.replace(".", ",")


def altitude(row):
    if row[ELEVATION].strip():
        return row[ELEVATION].strip()
    dem = row[DEM].strip()
    # -9999 is the model's mark for no data
    return "" if dem in ("", "-9999") else dem


def sort_key(text):
    """Spanish dictionary order: accents do not count, ñ comes after n."""
    out = []
    for c in text.casefold():
        if c == "ñ":
            out.append("n{")
            continue
        base = unicodedata.normalize("NFD", c)[0]
        out.append(base)
    return "".join(out), text


def convert_row(row):
    """The record's fields for one GeoNames row, or None when it is not kept."""
    if len(row) <= DEM or row[COUNTRY] != "ES" or row[FCODE] not in KEPT_CODES:
        return None
    admin1, admin2, admin3 = row[ADMIN1], row[ADMIN2], row[ADMIN3]
    if admin1 not in COMMUNITIES:
        raise TableError(f"unknown community code {admin1!r} for {row[NAME]}")
    if admin2 not in PROVINCES:
        raise TableError(f"unknown province code {admin2!r} for {row[NAME]}")
    community_code, statistical, province = PROVINCES[admin2]
    if community_code != admin1:
        raise TableError(f"{row[NAME]}: province {admin2} lies in {community_code}, row says {admin1}")
    if admin3 and admin3[:2] != statistical:
        raise TableError(f"{row[NAME]}: municipality {admin3} is not in province {statistical}")
    population = row[POPULATION].strip()
    return [
        COMMUNITIES[admin1],
        province,
        upper_letters(row[NAME].strip()),
        decimal_comma(row[LAT].strip()),
        decimal_comma(row[LON].strip()),
        altitude(row),
        "" if population in ("", "0") else population,
        "",
        "",
    ]


def convert(lines, report):
    """Records (lists of nine fields) in order, from GeoNames' lines."""
    records = []
    for number, line in enumerate(lines, 1):
        row = line.rstrip("\n").split("\t")
        fields = convert_row(row)
        if fields is None:
            continue
        bad = [f for f in fields if ":" in f or "\n" in f or "\r" in f]
        if bad:
            report(f"line {number}: left out, a field holds a colon or a line end: {bad}")
            continue
        records.append(fields)
    records.sort(key=lambda f: (sort_key(f[0]), sort_key(f[1]), sort_key(f[2]), f))
    return records


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], encoding="utf-8", newline="\n") as source:
        try:
            records = convert(source, lambda msg: print(msg, file=sys.stderr))
        except TableError as err:
            print(f"error: {err}", file=sys.stderr)
            return 1
    with open(argv[2], "w", encoding="utf-8", newline="\n") as out:
        for fields in records:
            out.write(":".join(fields) + "\n")
    print(f"{len(records)} towns written to {argv[2]}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
