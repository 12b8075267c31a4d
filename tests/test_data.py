#!/usr/bin/env python3
"""The data converter on a handful of rows, the logo, and the shipped record
file, on its own and against INE's list of municipalities (fetched by
tools/make_data.sh into its cache, checked against the registry's integrity)."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import geonames_to_records as conv  # noqa: E402

GEONAMES = os.path.join(ROOT, "tests", "fixtures", "geonames.txt")
MUNICIPALITIES = os.path.join(ROOT, "tests", "fixtures", "municipalities.json")
SHIPPED = os.path.join(ROOT, "data", "tesvilo0.txt")

# Spain's areas, as (south, north, west, east) in decimal degrees.
AREAS = {
    "peninsula and Balearics": (35.9, 43.9, -9.4, 4.4),
    "Canaries": (27.5, 29.5, -18.2, -13.3),
    "Ceuta": (35.85, 35.93, -5.40, -5.27),
    "Melilla": (35.26, 35.33, -2.97, -2.92),
}


def sources():
    """The two source files, fetched once into the cache."""
    run = subprocess.run([os.path.join(ROOT, "tools", "make_data.sh"), "--sources"],
                         capture_output=True, text=True)
    if run.returncode != 0:
        raise AssertionError("the sources could not be fetched:\n" + run.stderr)
    places, municipalities = run.stdout.split()
    return places, municipalities


def convert(places, municipalities):
    out = os.path.join(tempfile.mkdtemp(), "tesvilo0.txt")
    run = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "geonames_to_records.py"),
                          places, municipalities, out], capture_output=True, text=True)
    if run.returncode != 0:
        raise AssertionError(run.stderr)
    with open(out, encoding="utf-8", newline="") as f:
        return f.read(), run.stderr


class Converter(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.text, cls.report = convert(GEONAMES, MUNICIPALITIES)
        cls.lines = cls.text.splitlines()

    def test_every_municipality_once_and_the_other_places(self):
        self.assertEqual(self.lines, [
            "Andalucía:Almería:ALMERÍA:36,83814:-2,45974:21:188810::",
            # filed under Almería's code by GeoNames: its name says El Ejido
            "Andalucía:Almería:EL EJIDO:36,77629:-2,81456:84:84710::",
            "Andalucía:Cádiz:ALCALÁ DEL VALLE:36,90448:-5,1724:619:5323::",
            "Andalucía:Cádiz:ALGODONALES:36,88044:-5,40536:369:5672::",
            "Andalucía:Cádiz:OLVERA:36,93418:-5,26678:590:8515::",
            # under Málaga by GeoNames, among Cádiz's towns, named as Cádiz's
            "Andalucía:Cádiz:SETENIL DE LAS BODEGAS:36,86397:-5,18177:555:3016::",
            "Andalucía:Cádiz:TORRE ALHÁQUIME:36,91588:-5,23381:469:875::",
            # a village of Iznalloz, named like a municipality of Toledo
            "Andalucía:Granada:DOMINGO PÉREZ:37,49591:-3,50929:970:::",
            "Andalucía:Granada:IZNALLOZ:37,39258:-3,52762:818:7005::",
            # the seat GeoNames marks; its namesake 46 km away is left out
            "Andalucía:Jaén:BENATAE:38,35323:-2,65121:851:::",
            # 67,904 inhabitants in a village of a town of 1,232: a namesake's
            "Andalucía:Jaén:CAMPIÑA:38,21896:-2,98069:641:::",
            "Andalucía:Jaén:SORIHUELA DEL GUADALIMAR:38,24062:-3,0536:650:1232::",
            "Andalucía:Málaga:MOCLINEJO:36,77134:-4,25514:463:1167::",
            "Andalucía:Málaga:RONDA:36,74231:-5,16709:718:36827::",
            # a village that carried the population of Valdés, Asturias
            "Andalucía:Málaga:VALDÉS:36,75835:-4,24235:293:::",
            # a seat that GeoNames lists as a locality (PPLL)
            "Aragón:Huesca:SABIÑÁNIGO:42,51924:-0,36607:790:10378::",
            "Castilla y León:Ávila:ÁVILA:40,65724:-4,69951:1127:56855::",
            "Castilla-La Mancha:Toledo:DOMINGO PÉREZ:39,97661:-4,50554:498:501::",
            "Cataluña:Lleida:LLEIDA:41,61674:0,62218:155:137856::",
            "Comunidad Foral de Navarra:Navarra:PAMPLONA/IRUÑA:42,81687:-1,64323:460:209672::",
            # the same 22,538 on two sections: a copy, left empty on both
            "Comunidad Foral de Navarra:Navarra:PRIMER ENSANCHE:42,81483:-1,64898:458:::",
            "Comunidad Foral de Navarra:Navarra:SEGUNDO ENSANCHE:42,8139:-1,64295:460:::",
            # the article to the front
            "Comunidad Valenciana:Alicante/Alacant:L'ALFÀS DEL PI:38,58055:-0,10321:98:21011::",
            # no GeoNames row: the names, and no figure made up
            "Comunidad Valenciana:Alicante/Alacant:PETRER::::::",
            "Galicia:A Coruña:A CORUÑA:43,37135:-8,396:22:246056::",
            # seats that GeoNames calls Elexalde, with the municipality as
            # another name and its code
            "País Vasco:Bizkaia:ARAKALDO:43,15:-2,93333:183:96::",
            "País Vasco:Bizkaia:GORLIZ:43,4149:-2,93678:40:5683::",
            "País Vasco:Gipuzkoa:DONOSTIA/SAN SEBASTIÁN:43,31283:-1,97499:17:185357::",
            # two rows 5 km apart are one place: the seat's coordinates and
            # the inhabitants the other gives
            "Principado de Asturias:Asturias:LLANERA:43,43333:-5,88333:161:13776::",
            "Principado de Asturias:Asturias:VALDÉS::::::",
            # its only row has a colon in its name
            "Región de Murcia:Murcia:SAN JAVIER::::::",
        ])
        # a section of a town, another country and a historical place are
        # dropped; a name with a colon is reported
        self.assertIn("MAR: MENOR", self.report)
        for absent in ("GRÀCIA", "SOLDEU", "CUEVAS"):
            self.assertNotIn(absent, self.text)

    def test_report_counts_every_correction(self):
        counts = {}
        for line in self.report.splitlines():
            number, _, what = line.strip().partition("  ")
            if number.isdigit():
                counts[what.strip()] = int(number)
        self.assertEqual(counts["municipalities"], 26)
        self.assertEqual(counts["municipalities with a seat's figures"], 23)
        self.assertEqual(counts["municipalities without a GeoNames row: names only"], 3)
        self.assertEqual(counts["codes put right by the name"], 1)
        self.assertEqual(counts["provinces put right by the name"], 1)
        self.assertEqual(counts["rows named like a municipality far from its seat, left out"], 1)
        self.assertEqual(counts["rows of a seat merged, the same place"], 1)
        self.assertEqual(counts["villages with a namesake's inhabitants, left empty"], 2)
        self.assertEqual(counts["places with another's inhabitants in their province, left empty"], 2)
        self.assertEqual(counts["villages that share a municipality's name with another province"], 2)

    def test_official_names(self):
        cases = {
            "Coruña, A": "A CORUÑA",
            "Alfàs del Pi, l'": "L'ALFÀS DEL PI",
            "Donostia/San Sebastián": "DONOSTIA/SAN SEBASTIÁN",
            "Fondó de les Neus, el/Hondón de las Nieves": "EL FONDÓ DE LES NEUS/HONDÓN DE LAS NIEVES",
            "Villajoyosa/Vila Joiosa, la": "VILLAJOYOSA/LA VILA JOIOSA",
            # a comma that is part of the name stays
            "Cruïlles, Monells i Sant Sadurní de l'Heura": "CRUÏLLES, MONELLS I SANT SADURNÍ DE L'HEURA",
            "Palmas de Gran Canaria, Las": "LAS PALMAS DE GRAN CANARIA",
        }
        for ine, shipped in cases.items():
            with self.subTest(ine):
                self.assertEqual(conv.official_name(ine), shipped)

    def test_contradicting_tables_stop_the_conversion(self):
        lleida = {"commCode": "09", "provCode": "25", "code": "120", "dc": "1", "name": "Lleida"}
        bad = ["0", "Lleida", "", "", "41.6", "0.6", "P", "PPL", "ES", "", "56", "L", "08120",
               "", "1", "", "1", "", ""]
        with self.assertRaises(conv.TableError):
            conv.convert(["\t".join(bad) + "\n"], [lleida], lambda msg: None)
        bad[10], bad[12] = "52", "25120"  # Lleida is not in Aragón
        with self.assertRaises(conv.TableError):
            conv.convert(["\t".join(bad) + "\n"], [lleida], lambda msg: None)
        with self.assertRaises(conv.TableError):
            conv.convert([], [dict(lleida, commCode="02")], lambda msg: None)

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
        self.assertEqual(len(conv.COMMUNITIES), 19)
        self.assertEqual(sorted(c for c, _ in conv.COMMUNITIES.values()),
                         [f"{n:02d}" for n in range(1, 20)])
        self.assertEqual(len(conv.PROVINCES), 52)
        codes = sorted(stat for _, stat, _ in conv.PROVINCES.values())
        self.assertEqual(codes, [f"{n:02d}" for n in range(1, 53)])
        for community, _, _ in conv.PROVINCES.values():
            self.assertIn(community, conv.COMMUNITIES)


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

    def test_every_line_is_a_record_of_sound_fields(self):
        self.assertTrue(self.raw.endswith(b"\n"))
        self.assertGreater(len(self.records), 8131)
        communities = {name for _, name in conv.COMMUNITIES.values()}
        provinces = {name: conv.COMMUNITIES[c][1] for c, _, name in conv.PROVINCES.values()}
        for number, fields in enumerate(self.records, 1):
            with self.subTest(line=number):
                line = ":".join(fields)
                self.assertTrue(len(line.encode()) < 199, "longer than one read")
                self.assertEqual(len(fields), 9, line)
                community, province, town, lat, lon, alt, people, men, women = fields
                self.assertIn(community, communities)
                self.assertEqual(provinces.get(province), community, line)
                self.assertTrue(town and town == conv.upper_letters(town), line)
                self.assertNotIn("\r", line)
                # a place without coordinates has no figure at all
                if not lat:
                    self.assertEqual((lon, alt, people), ("", "", ""), line)
                    continue
                lat, lon = float(lat.replace(",", ".")), float(lon.replace(",", "."))
                self.assertTrue(any(s <= lat <= n and w <= lon <= e
                                    for s, n, w, e in AREAS.values()), line)
                for number_field in (alt, people):
                    if number_field:
                        int(number_field)
                self.assertTrue(people == "" or int(people) > 0, line)
                self.assertEqual((men, women), ("", ""))

    def test_no_town_twice_in_a_province(self):
        seen = {}
        for fields in self.records:
            key = (fields[1], fields[2])
            self.assertNotIn(key, seen, f"{fields} and {seen.get(key)}")
            seen[key] = fields

    def test_order_is_by_community_province_and_town(self):
        keys = [(conv.sort_key(r[0]), conv.sort_key(r[1]), conv.sort_key(r[2]), r)
                for r in self.records]
        self.assertEqual(keys, sorted(keys))

    def test_every_municipality_once_under_its_own_province(self):
        _, municipalities = sources()
        with open(municipalities, encoding="utf-8") as f:
            ine = json.load(f)
        self.assertEqual(len(ine), 8131)
        where = {stat: (conv.COMMUNITIES[a1][1], name)
                 for a1, stat, name in conv.PROVINCES.values()}
        shipped = {(r[0], r[1], r[2]) for r in self.records}
        missing = []
        for m in ine:
            community, province = where[m["provCode"]]
            if (community, province, conv.official_name(m["name"])) not in shipped:
                missing.append(m["name"])
        self.assertEqual(missing, [])

    def test_well_known_towns_are_there_with_their_figures(self):
        text = self.raw.decode("utf-8")
        for expected in ("Comunidad de Madrid:Madrid:MADRID:40,4165:-3,70256:",
                         "Galicia:A Coruña:A CORUÑA:43,37135:-8,396:",
                         "Canarias:Santa Cruz de Tenerife:SANTA CRUZ DE TENERIFE:",
                         "Ceuta:Ceuta:CEUTA:", "Melilla:Melilla:MELILLA:",
                         "Andalucía:Cádiz:SETENIL DE LAS BODEGAS:36,",
                         "Aragón:Huesca:SABIÑÁNIGO:42,",
                         "País Vasco:Gipuzkoa:DONOSTIA/SAN SEBASTIÁN:43,",
                         "Comunidad de Madrid:Madrid:ALCALÁ DE HENARES:40,"):
            self.assertIn("\n" + expected, text)

    def test_make_data_reproduces_the_file(self):
        text, _ = convert(*sources())
        self.assertTrue(text.encode("utf-8") == self.raw, "make data gives another file")


if __name__ == "__main__":
    unittest.main(verbosity=1)
