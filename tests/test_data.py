#!/usr/bin/env python3
"""The GeoNames converter on a handful of rows, and the shipped record file."""

import io
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import geonames_to_records as conv  # noqa: E402

FIXTURE = os.path.join(ROOT, "tests", "fixtures", "geonames.txt")
SHIPPED = os.path.join(ROOT, "data", "tesvilo0.txt")

# Spain's areas, as (south, north, west, east) in decimal degrees.
AREAS = {
    "peninsula and Balearics": (35.9, 43.9, -9.4, 4.4),
    "Canaries": (27.5, 29.5, -18.2, -13.3),
    "Ceuta": (35.85, 35.93, -5.40, -5.27),
    "Melilla": (35.26, 35.33, -2.97, -2.92),
}


class Converter(unittest.TestCase):
    def convert_fixture(self):
        out = os.path.join(tempfile.mkdtemp(), "tesvilo0.txt")
        run = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "geonames_to_records.py"),
                              FIXTURE, out], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(out, encoding="utf-8", newline="") as f:
            return f.read(), run.stderr

    def test_rows_become_records_in_order(self):
        text, report = self.convert_fixture()
        self.assertEqual(text.splitlines(keepends=True), [
            "Canarias:Santa Cruz de Tenerife:SANTA CRUZ DE TENERIFE:28,46824:-16,25462:10:204856::\n",
            "Castilla y León:Ávila:ÁVILA:40,65724:-4,69951:1127:56855::\n",
            # population 0 is unknown; no elevation, so the model's altitude
            "Castilla y León:Soria:VILLAR DEL ALA:41,89:-2,55:1180:::\n",
            "Cataluña:Lleida:LLEIDA:41,61674:0,62218:155:137856::\n",
            "Comunidad de Madrid:Madrid:ALCALÁ DE HENARES:40,48205:-3,35996:597:204574::\n",
            "Galicia:A Coruña:A CORUÑA:43,37135:-8,396:22:246056::\n",
        ])
        # a section of a town, another country and a kind of place that is
        # not a town are dropped silently; a name with a colon is reported
        self.assertIn("MAR: MENOR", report)
        self.assertNotIn("GRÀCIA", text)
        self.assertNotIn("SOLDEU", text)
        self.assertNotIn("CUEVAS", text)

    def test_contradicting_tables_stop_the_conversion(self):
        bad = ["0", "Lleida", "", "", "41.6", "0.6", "P", "PPL", "ES", "", "56", "L", "08120",
               "1", "", "1", "", ""]
        with self.assertRaises(conv.TableError):
            conv.convert(["\t".join(bad) + "\n"], lambda msg: None)
        bad[10], bad[12] = "52", "25120"  # Lleida is not in Aragón
        with self.assertRaises(conv.TableError):
            conv.convert(["\t".join(bad) + "\n"], lambda msg: None)

    def test_upper_casing_matches_the_program(self):
        self.assertEqual(conv.upper_letters("l'Hospitalet de Llobregat"), "L'HOSPITALET DE LLOBREGAT")
        self.assertEqual(conv.upper_letters("Peñíscola ç à è ò ï ü"), "PEÑÍSCOLA Ç À È Ò Ï Ü")
        self.assertEqual(conv.upper_letters("Straße"), "STRAßE")

    def test_tables_are_complete(self):
        self.assertEqual(len(conv.COMMUNITIES), 19)
        self.assertEqual(len(conv.PROVINCES), 52)
        codes = sorted(stat for _, stat, _ in conv.PROVINCES.values())
        self.assertEqual(codes, [f"{n:02d}" for n in range(1, 53)])
        for community, _, _ in conv.PROVINCES.values():
            self.assertIn(community, conv.COMMUNITIES)


class ShippedRecordFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(SHIPPED, "rb") as f:
            cls.raw = f.read()
        cls.lines = cls.raw.decode("utf-8").split("\n")

    def test_every_line_is_a_record_of_sound_fields(self):
        self.assertTrue(self.raw.endswith(b"\n"))
        lines = self.lines[:-1]
        self.assertGreater(len(lines), 6500)
        communities = set(conv.COMMUNITIES.values())
        provinces = {name: conv.COMMUNITIES[c] for c, _, name in conv.PROVINCES.values()}
        for number, line in enumerate(lines, 1):
            with self.subTest(line=number):
                self.assertTrue(len(line.encode()) < 199, "longer than one read")
                fields = line.split(":")
                self.assertEqual(len(fields), 9, line)
                community, province, town, lat, lon, alt, people, men, women = fields
                self.assertIn(community, communities)
                self.assertEqual(provinces.get(province), community, line)
                self.assertTrue(town and town == conv.upper_letters(town), line)
                self.assertNotIn("\r", line)
                lat, lon = float(lat.replace(",", ".")), float(lon.replace(",", "."))
                self.assertTrue(any(s <= lat <= n and w <= lon <= e
                                    for s, n, w, e in AREAS.values()), line)
                for number_field in (alt, people):
                    if number_field:
                        int(number_field)
                self.assertTrue(people == "" or int(people) > 0, line)
                self.assertEqual((men, women), ("", ""))

    def test_order_is_by_community_province_and_town(self):
        records = [line.split(":") for line in self.lines[:-1]]
        keys = [(conv.sort_key(r[0]), conv.sort_key(r[1]), conv.sort_key(r[2]), r) for r in records]
        self.assertEqual(keys, sorted(keys))

    def test_well_known_towns_are_there(self):
        text = self.raw.decode("utf-8")
        for expected in ("Comunidad de Madrid:Madrid:MADRID:", "Galicia:A Coruña:A CORUÑA:",
                         "Canarias:Santa Cruz de Tenerife:SANTA CRUZ DE TENERIFE:",
                         "Ceuta:Ceuta:CEUTA:", "Melilla:Melilla:MELILLA:",
                         "Comunidad de Madrid:Madrid:ALCALÁ DE HENARES:"):
            self.assertIn("\n" + expected, text)


if __name__ == "__main__":
    unittest.main(verbosity=1)
