#!/usr/bin/env python3
"""The data converter on a handful of rows of each table, the logo, and the
shipped record file, on its own and against the two tables in data/sources/."""

import collections
import math
import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import ine_ign_to_records as conv  # noqa: E402

FIXTURE_POPULATION = os.path.join(ROOT, "tests", "fixtures", "ine-poblacion.csv")
FIXTURE_MUNICIPALITIES = os.path.join(ROOT, "tests", "fixtures", "ign-municipios.csv")
POPULATION = os.path.join(ROOT, "data", "sources", "ine-poblacion-municipios-sexo-2021-2024.csv.xz")
SHIPPED = os.path.join(ROOT, "data", "tesvilo0.txt")

# Spain's areas, as (south, north, west, east) in decimal degrees.
AREAS = {
    "peninsula and Balearics": (35.9, 43.9, -9.4, 4.4),
    "Canaries": (27.5, 29.5, -18.2, -13.3),
    "Ceuta": (35.85, 35.93, -5.40, -5.27),
    "Melilla": (35.26, 35.33, -2.97, -2.92),
}
# The farthest a seat lies from the nearest seat of its own province is
# 27 km (Águilas, Murcia); a point much farther off is another's.
NEIGHBOUR_KM = 35
# INE's national totals on 1 January 2024: inhabitants, men, women.
NATIONAL_2024 = (48_619_695, 23_826_871, 24_792_824)
# The one municipality that IGN's table does not have (split from Galdakao
# in 2022): its coordinates and altitude stay empty.
NO_SEAT = ("País Vasco", "Bizkaia", "USANSOLO")
# What each figure of a record looks like.
SOUND = {
    "people": re.compile(r"^[1-9][0-9]*$"),
    "figure": re.compile(r"^(0|[1-9][0-9]*)$"),
    "lat": re.compile(r"^[0-9]{2},[0-9]{5}$"),
    "lon": re.compile(r"^-?[0-9]{1,2},[0-9]{5}$"),
    "alt": re.compile(r"^[0-9]+$"),
}


def run_converter(population, municipalities):
    out = os.path.join(tempfile.mkdtemp(), "tesvilo0.txt")
    run = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "ine_ign_to_records.py"),
                          population, municipalities, out], capture_output=True, text=True)
    if run.returncode != 0:
        raise AssertionError(run.stderr)
    with open(out, encoding="utf-8", newline="") as f:
        return f.read(), run.stderr


def read(path):
    with open(path, encoding="utf-8", newline="") as f:
        return f.read()


def km(a, b):
    la1, lo1, la2, lo2 = map(math.radians, (*a, *b))
    h = math.sin((la2 - la1) / 2) ** 2 + math.cos(la1) * math.cos(la2) * math.sin((lo2 - lo1) / 2) ** 2
    return 2 * 6371.0 * math.asin(math.sqrt(h))


class Converter(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.text, cls.report = run_converter(FIXTURE_POPULATION, FIXTURE_MUNICIPALITIES)

    def test_every_municipality_once_with_its_figures(self):
        # in order of inhabitants, most first
        self.assertEqual(self.text.splitlines(), [
            "Comunidad de Madrid:Madrid:MADRID:40,40841:-3,68760:657:3422416:1602924:1819492",
            "País Vasco:Gipuzkoa:DONOSTIA/SAN SEBASTIÁN:43,31717:-1,98192:7:188487:89167:99320",
            # an altitude of 6,5 m, rounded half away from zero
            "Canarias:Santa Cruz de Tenerife:CANDELARIA:28,35524:-16,37003:7:28992:13971:15021",
            # INE's current name, "Ràpita, La"; IGN writes it without accent
            "Cataluña:Tarragona:LA RÀPITA:40,61957:0,59230:10:15802:7754:8048",
            # not in IGN's table: no coordinates or altitude made up
            "País Vasco:Bizkaia:USANSOLO::::4568:2246:2322",
            # IGN's code lost its leading zero: 1001000000
            "País Vasco:Araba/Álava:ALEGRÍA-DULANTZI:42,83981:-2,51244:568:2965:1525:1440",
            # INE's name ends in a tab; IGN's seat is called La Zarza
            "Andalucía:Huelva:LA ZARZA-PERRUNAL:37,71460:-6,85572:256:1191:611:580",
            # an article and a bilingual name, "Orxa, l'/Lorcha"
            "Comunidad Valenciana:Alicante/Alacant:L'ORXA/LORCHA:38,84540:-0,31184:261:587:298:289",
            # a longitude that IGN gives with four decimals
            "Cataluña:Barcelona:MONTMAJOR:42,01778:1,73540:750:474:243:231",
        ])
        # Abengibre is in the fixture's IGN table only, and 2023 is not read
        self.assertNotIn("ABENGIBRE", self.text)

    def test_report_names_what_was_handled(self):
        for line in ("names with stray spaces or tabs, trimmed: 21902",
                     "altitudes rounded to whole metres: 38011: 6,5",
                     "IGN rows of codes INE's table of 2024 does not list, left out: 02001",
                     "municipalities that IGN's table does not have: no coordinates or altitude: "
                     "48916 Usansolo"):
            self.assertIn(line, self.report)

    def test_contradicting_tables_stop_the_conversion(self):
        population = read(FIXTURE_POPULATION)
        municipalities = read(FIXTURE_MUNICIPALITIES)
        cases = {
            "men and women not adding up":
                (population.replace("Madrid;Hombres;2024;1.602.924", "Madrid;Hombres;2024;1.602.925"),
                 municipalities),
            "the national total not the municipalities' sum":
                (population.replace(";;Total;2024;3.665.482", ";;Total;2024;3.665.483"),
                 municipalities),
            "a municipality without its women":
                (population.replace("Madrid;Mujeres;2024;", "Madrid;Mujeres;2023;"),
                 municipalities),
            "a figure that is not one":
                (population.replace("Madrid;Total;2024;3.422.416", "Madrid;Total;2024;3422,416"),
                 municipalities),
            "a province that is not Spain's":
                (population.replace("28079 Madrid", "53079 Madrid"), municipalities),
            "a colon in a name":
                (population.replace("28079 Madrid", "28079 Mad:rid"), municipalities),
            "another header":
                (population.replace("Periodo", "Año", 1), municipalities),
            "an IGN row under another province":
                (population, municipalities.replace("28079000000;1280796;28;", "28079000000;1280796;27;")),
            "a municipality twice in IGN's table":
                (population, municipalities + municipalities.splitlines()[-1] + "\n"),
            "a coordinate that is not a number":
                (population, municipalities.replace("-3,68760088", "-3,6876O088")),
        }
        for what, (ine, ign) in cases.items():
            with self.subTest(what):
                with self.assertRaises(conv.TableError):
                    conv.convert(ine, ign, lambda msg: None)

    def test_official_names(self):
        cases = {
            "Coruña, A": "A CORUÑA",
            "Ràpita, La": "LA RÀPITA",
            "Alfàs del Pi, l'": "L'ALFÀS DEL PI",
            "Pobla, Sa": "SA POBLA",
            "Donostia/San Sebastián": "DONOSTIA/SAN SEBASTIÁN",
            "Alacant/Alicante": "ALACANT/ALICANTE",
            "Fondó de les Neus, el/Hondón de las Nieves": "EL FONDÓ DE LES NEUS/HONDÓN DE LAS NIEVES",
            "Vila Joiosa, la/Villajoyosa": "LA VILA JOIOSA/VILLAJOYOSA",
            "Noáin (Valle de Elorz)/Noain (Elortzibar)": "NOÁIN (VALLE DE ELORZ)/NOAIN (ELORTZIBAR)",
            # a comma that is part of the name stays
            "Cruïlles, Monells i Sant Sadurní de l'Heura": "CRUÏLLES, MONELLS I SANT SADURNÍ DE L'HEURA",
            "Palmas de Gran Canaria, Las": "LAS PALMAS DE GRAN CANARIA",
        }
        for ine, shipped in cases.items():
            with self.subTest(ine):
                self.assertEqual(conv.official_name(ine), shipped)

    def test_spanish_dictionary_order(self):
        """Each list is in the order the converter puts names in, whatever
        the machine's locale."""
        cases = {
            "an accent does not count": ["ÁBALOS", "ABANILLA", "ÁVILA", "AVILÉS"],
            "ñ is a letter between n and o": ["CANTO", "CAÑA", "CAÑOS", "CAOBA"],
            "ç, à, ü and ï are c, a, u and i": ["CRUÏLLES", "CRUZ", "FRANÇA", "FRANCO",
                                                "GÜEJAR", "GUERNICA", "PARÀ", "PARADA"],
            "word by word": ["SAN ROMÁN", "SAN ROMÁN DE CAMEROS", "SANABRIA", "SANT ADRIÀ"],
            "the name as written between names equal without accents": ["LEON", "LEÓN"],
        }
        for what, names in cases.items():
            with self.subTest(what):
                self.assertEqual(sorted(reversed(names), key=conv.sort_key), names)

    def test_records_run_by_inhabitants_then_name_then_province(self):
        def record(province, town, people):
            return ["C", province, town, "1,00000", "2,00000", "3", str(people), str(people), "0"]
        records = [
            record("Madrid", "MADRID", 3422416),
            record("Soria", "VALDEMADERA", 10),
            # equal inhabitants: the name in dictionary order, then the province
            record("Burgos", "ÁRCHIZ", 9),
            record("Ávila", "ARCONES", 9),
            record("Teruel", "ARCONES", 9),
            record("Zamora", "CAÑIZO", 9),
            record("Ávila", "CAOBA", 9),
            record("Cuenca", "ZAFRA", 8),
        ]
        self.assertEqual(sorted(reversed(records), key=conv.record_order), records)

    def test_figures_are_rounded_half_away_from_zero(self):
        cases = [
            ("40,40841191", conv.FIVE_DECIMALS, "40,40841"),
            ("-3,68760088", conv.FIVE_DECIMALS, "-3,68760"),
            ("0,000005", conv.FIVE_DECIMALS, "0,00001"),
            ("-0,000005", conv.FIVE_DECIMALS, "-0,00001"),
            ("-0,000004", conv.FIVE_DECIMALS, "0,00000"),
            ("43,15", conv.FIVE_DECIMALS, "43,15000"),
            ("168,71", conv.WHOLE, "169"),
            ("574,4", conv.WHOLE, "574"),
            ("6,5", conv.WHOLE, "7"),
            ("657", conv.WHOLE, "657"),
            ("", conv.WHOLE, ""),
        ]
        for text, step, written in cases:
            with self.subTest(text):
                self.assertEqual(conv.rounded(text, step, "test"), written)

    def test_upper_casing_matches_the_program(self):
        """A town is written as "Buscar" upper-cases what a user types, so
        that typing its name in any case finds it: the converter's rule and
        the program's give the same for every Latin letter (Spanish,
        Catalan, Galician, Basque, Aranese and the rest) and every name in
        the shipped file."""
        program = os.environ.get("TESVILO_UPPER_KEY")
        if not program:
            self.skipTest("TESVILO_UPPER_KEY names the program's upper-casing (ctest sets it)")
        latin = [chr(c) for c in range(0x20, 0x250) if chr(c).isprintable()]
        with open(SHIPPED, encoding="utf-8") as f:
            towns = [line.split(":")[2] for line in f]
        words = latin + [t.lower() for t in towns] + ["l'Hospitalet de Llobregat", "Straße"]
        run = subprocess.run([program], input="\n".join(words) + "\n", capture_output=True,
                             text=True, check=True)
        got = run.stdout.split("\n")[:-1]
        self.assertEqual(len(got), len(words))
        differ = [(w, g, conv.upper_letters(w)) for w, g in zip(words, got)
                  if g != conv.upper_letters(w)]
        self.assertEqual(differ, [])
        self.assertEqual(conv.upper_letters("Peñíscola ç à è ò ï ü"), "PEÑÍSCOLA Ç À È Ò Ï Ü")

    def test_tables_are_complete(self):
        self.assertEqual(sorted(conv.COMMUNITIES), [f"{n:02d}" for n in range(1, 20)])
        self.assertEqual(sorted(conv.PROVINCES), [f"{n:02d}" for n in range(1, 53)])
        self.assertEqual({c for c, _ in conv.PROVINCES.values()}, set(conv.COMMUNITIES))


class Pictures(unittest.TestCase):
    def test_logo_is_drawn_from_its_svg(self):
        """data/logo.png is what `make images` renders from data/logo.svg."""
        run = subprocess.run(["rsvg-convert", "-w", "96", "-h", "60",
                              os.path.join(ROOT, "data", "logo.svg")],
                             capture_output=True, check=True)
        with open(os.path.join(ROOT, "data", "logo.png"), "rb") as f:
            self.assertEqual(f.read(), run.stdout)


class ShippedRecordFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(SHIPPED, "rb") as f:
            cls.raw = f.read()
        cls.lines = cls.raw.decode("utf-8").split("\n")
        cls.records = [line.split(":") for line in cls.lines[:-1]]
        cls.year, cls.national, cls.ine = conv.read_population(conv.read_text(POPULATION),
                                                               lambda *a: None)

    def test_every_line_is_a_record_of_nine_sound_fields(self):
        self.assertTrue(self.raw.endswith(b"\n"))
        provinces = {name: conv.COMMUNITIES[c] for c, name in conv.PROVINCES.values()}
        empty = []
        bad = []
        for fields in self.records:
            line = ":".join(fields)
            wrong = []
            if len(line.encode()) >= 199:
                wrong.append("longer than one read")
            if len(fields) != 9:
                bad.append((line, ["not nine fields"]))
                continue
            community, province, town, lat, lon, alt, people, men, women = fields
            if provinces.get(province) != community:
                wrong.append("community and province")
            if not (town and town == conv.upper_letters(town) and town == " ".join(town.split())):
                wrong.append("town")
            empty += [(tuple(fields[:3]), i) for i, f in enumerate(fields) if not f]
            if not SOUND["people"].match(people):
                wrong.append("inhabitants")
            # Illán de Vacas has two men and no women
            if not (SOUND["figure"].match(men) and SOUND["figure"].match(women)):
                wrong.append("men or women")
            elif int(men) + int(women) != int(people):
                wrong.append("men + women")
            if (lat or lon or alt) and not (SOUND["lat"].match(lat) and SOUND["lon"].match(lon)
                                            and SOUND["alt"].match(alt)):
                wrong.append("coordinates or altitude")
            if wrong:
                bad.append((line, wrong))
        self.assertEqual(bad, [])
        self.assertEqual(empty, [(NO_SEAT, 3), (NO_SEAT, 4), (NO_SEAT, 5)])

    def test_every_municipality_of_ine_once_under_its_own_province(self):
        self.assertEqual((self.year, len(self.ine)), ("2024", 8132))
        expected = collections.Counter()
        for code, (name, figures) in self.ine.items():
            community, province = conv.PROVINCES[code[:2]]
            expected[(conv.COMMUNITIES[community], province, conv.official_name(name),
                      *map(str, figures))] += 1
        shipped = collections.Counter(tuple(r[:3] + r[6:]) for r in self.records)
        self.assertEqual(shipped, expected)
        self.assertEqual(max(shipped.values()), 1)
        self.assertEqual(len(self.records), 8132)

    def test_the_sums_are_ines_national_totals(self):
        sums = tuple(sum(int(r[i]) for r in self.records) for i in (6, 7, 8))
        self.assertEqual(sums, NATIONAL_2024)
        self.assertEqual(self.national, NATIONAL_2024)

    def test_every_point_in_spain_and_near_its_province(self):
        points = collections.defaultdict(list)
        for r in self.records:
            if r[3]:
                points[r[1]].append((r[2], float(r[3].replace(",", ".")),
                                     float(r[4].replace(",", "."))))
        self.assertEqual(sum(map(len, points.values())), 8131)
        outside, alone = [], []
        for province, towns in points.items():
            # the others of the province by cells of half a degree, wider
            # than NEIGHBOUR_KM everywhere in Spain: a neighbour that near
            # lies in the town's own cell or one around it
            cells = collections.defaultdict(list)
            for town, lat, lon in towns:
                cells[(math.floor(lat * 2), math.floor(lon * 2))].append((town, lat, lon))
            for town, lat, lon in towns:
                if not any(s <= lat <= n and w <= lon <= e for s, n, w, e in AREAS.values()):
                    outside.append((province, town))
                if len(towns) == 1:     # Ceuta and Melilla are one municipality each
                    continue
                y, x = math.floor(lat * 2), math.floor(lon * 2)
                if not any(t != town and km((lat, lon), (la, lo)) < NEIGHBOUR_KM
                           for dy in (-1, 0, 1) for dx in (-1, 0, 1)
                           for t, la, lo in cells[(y + dy, x + dx)]):
                    alone.append((province, town))
        self.assertEqual(outside, [], "outside Spain")
        self.assertEqual(alone, [], f"no other town of the province within {NEIGHBOUR_KM} km")

    def test_order_is_by_inhabitants_then_town_then_province(self):
        """Most inhabitants first, so that "Buscar", which shows the first
        match, shows the largest town that holds the key; equals by town in
        Spanish dictionary order, then by province."""
        self.assertEqual(self.records[0][2], "MADRID")
        risen, unordered = [], []
        for before, after in zip(self.records, self.records[1:]):
            if int(after[6]) > int(before[6]):
                risen.append((before[2], after[2]))
            elif (int(after[6]) == int(before[6]) and
                  (conv.sort_key(after[2]), conv.sort_key(after[1]))
                  <= (conv.sort_key(before[2]), conv.sort_key(before[1]))):
                unordered.append((before[2], before[1], after[2], after[1]))
        self.assertEqual(risen, [], "inhabitants rise")
        self.assertEqual(unordered, [], "equals out of order")
        # equals enough that their order is tried: a plain code-point order
        # of the names would put 81 rows elsewhere
        ties = sum(int(a[6]) == int(b[6]) for a, b in zip(self.records, self.records[1:]))
        self.assertGreater(ties, 1000)

    def test_well_known_towns_with_ines_and_igns_figures(self):
        text = "\n" + self.raw.decode("utf-8")
        for line in (
            "Comunidad de Madrid:Madrid:MADRID:40,40841:-3,68760:657:3422416:1602924:1819492",
            "Comunidad Valenciana:Valencia/València:VALÈNCIA:39,47534:-0,37566:16:824340:391176:433164",
            "Comunidad Valenciana:Castellón/Castelló:CASTELLÓ DE LA PLANA:39,98641:-0,03688:27:"
            "179861:86815:93046",
            "Comunidad Valenciana:Alicante/Alacant:PETRER:38,48480:-0,76954:465:34089:16811:17278",
            "Cataluña:Tarragona:LA RÀPITA:40,61957:0,59230:10:15802:7754:8048",
            "Galicia:A Coruña:A CORUÑA:",
            "País Vasco:Gipuzkoa:DONOSTIA/SAN SEBASTIÁN:43,31717:-1,98192:7:188487:89167:99320",
            "País Vasco:Bizkaia:USANSOLO::::4568:2246:2322",
            "Ceuta:Ceuta:CEUTA:35,", "Melilla:Melilla:MELILLA:35,",
        ):
            self.assertIn("\n" + line, text)

    def test_make_data_reproduces_the_file(self):
        """`make data` runs tools/make_data.sh, from the tree alone."""
        out = os.path.join(tempfile.mkdtemp(), "tesvilo0.txt")
        run = subprocess.run([os.path.join(ROOT, "tools", "make_data.sh"), out],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(out, "rb") as f:
            self.assertTrue(f.read() == self.raw, "make data gives another file")


if __name__ == "__main__":
    unittest.main(verbosity=1)
