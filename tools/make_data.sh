#!/bin/sh
# Makes the record file from the two official tables kept in data/sources/:
# INE's population of every municipality by sex and IGN's Nomenclátor table
# of municipalities (see data/README.md). Each is checked against the sha256
# its provenance gives before use. Reads nothing but the tree.
#   tools/make_data.sh        rebuilds data/tesvilo0.txt
#   tools/make_data.sh OUT    writes the record file to OUT instead
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sources=$root/data/sources
population=ine-poblacion-municipios-sexo-2021-2024.csv.xz
municipalities=ign-nomenclator-municipios.csv.xz

if ! (cd "$sources" && sha256sum --check --quiet --strict) <<SUMS
8361443f5569f2caed1cbd76ef3a897fc01d50a0c4e1be61cb0b057c9af899c2  $population
ebc92abd8ff2971665bf0ce37092c70a1a2a3c5c16ada45055a9f3ce5e1fd850  $municipalities
SUMS
then
  echo "make_data.sh: the tables in $sources are not the ones data/README.md describes" >&2
  exit 1
fi

python3 "$root/tools/ine_ign_to_records.py" "$sources/$population" "$sources/$municipalities" \
  "${1:-$root/data/tesvilo0.txt}"
