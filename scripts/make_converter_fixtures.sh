#!/bin/sh
# Makes the converter fixtures in tests/tools/converters/fixtures the way other
# software makes them: R haven (.dta), openpyxl and xlwt (.xlsx, .xls) and
# LibreOffice (.xls with cached formula results), PSPP (.sav and .por). Run
# once by hand; the files are committed and the tests never need these
# generators.
# Needs: r-cran-haven python3-openpyxl python3-xlwt libreoffice-calc-nogui pspp.
set -eu
out=$(cd "$(dirname "$0")/../tests/tools/converters/fixtures" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cat > gen.R <<'RCODE'
library(haven)
# UTF-8 names, doubles in Stata's general format %10.0g, a long in %12.0g.
d <- data.frame(person = c("B\u00f6hm", "Ana", "Zo\u00eb", "O'Hara", "Lee"),
                rating = c(2.5, -0.25, 1e-05, 0.1, 1.5),
                item = c(1L, 2L, 3L, 1L, 2L),
                stringsAsFactors = FALSE)
attr(d$rating, "label") <- "Rating given"
write_dta(d, "haven-v12-utf8-general.dta", version = 12)   # format 115
write_dta(d, "haven-v13-tagged.dta", version = 13)         # format 117, tagged
write_dta(d, "haven-v14-tagged.dta", version = 14)         # format 118, refused
write_xpt(data.frame(person = 1:2, rating = c(2, 3)), "haven-sas-transport.xpt", name = "RATINGS")   # not read
RCODE
Rscript gen.R

cat > gen.py <<'PYCODE'
import openpyxl, xlwt
rows = [(1, 1, 1, 2), (2, 1, 1, 3), (3, 2, 1, 1), (4, 2, 1, 4)]
# openpyxl stores formulas without their values.
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Ratings"
ws.append(["person", "item", "rater", "rating", "double"])
for i, r in enumerate(rows, start=2):
    ws.append(list(r) + ["=D%d*2" % i])
ws["F2"] = "=SUM(D2:D5)"
ws["F3"] = "=E2+F2"                 # needs another formula's value
ws["F4"] = "=VLOOKUP(1,A2:D5,4)"    # a function the evaluator does not know
ws["G2"] = True
ws["G3"] = False
wb.save("openpyxl-formulas-uncached.xlsx")
# xlwt writes FORMULA records and TRUE/FALSE as BOOLERR records.
book = xlwt.Workbook()
sh = book.add_sheet("Ratings")
for c, h in enumerate(["person", "item", "rater", "rating", "double", "flag"]):
    sh.write(0, c, h)
for i, r in enumerate(rows, start=1):
    for c, v in enumerate(r):
        sh.write(i, c, v)
    sh.write(i, 4, xlwt.Formula("D%d*2" % (i + 1)))
    sh.write(i, 5, i % 2 == 1)
# A row of formulas only: it must not vanish.
sh.write(5, 0, xlwt.Formula("A5+1"))
sh.write(5, 1, xlwt.Formula("B5"))
sh.write(5, 2, xlwt.Formula("C5"))
sh.write(5, 3, xlwt.Formula("D5-1"))
book.save("xlwt-formulas-booleans.xls")
PYCODE
/usr/bin/python3 gen.py
# LibreOffice stores the formulas' results.
mkdir lo
soffice --headless --convert-to xls --outdir lo xlwt-formulas-booleans.xls
cp lo/xlwt-formulas-booleans.xls libreoffice-formulas-booleans.xls

# SPSS numbers whose print formats show fewer decimals than they hold; as R
# reads them (haven::read_sav): 1.5 2.5 3, 0.123456789 3.5 -0.125, -0.0001
# -0.4 NA, 13000000000 12 1e15.
cat > gen.sps <<'SPSS'
DATA LIST LIST /person (F8.0) rating (F1.0) score (F8.2) small (F8.3) big (F12.0).
BEGIN DATA
1 1.5 0.123456789 -0.0001 13000000000
2 2.5 3.5 -0.4 12
3 3 -0.125 . 1e15
END DATA.
VARIABLE LABELS rating 'Rating given'.
SAVE OUTFILE='pspp-decimals.sav'.
EXPORT OUTFILE='pspp-portable.por'.
SPSS
pspp gen.sps
cat > gensav.R <<'RCODE'
library(haven)
# R reads back 1.5 2.5 3 and 0.123456789, 1/3, NA.
d <- data.frame(person = c(1, 2, 3), rating = c(1.5, 2.5, 3), score = c(0.123456789, 1/3, NA))
attr(d$person, "format.spss") <- "F8.0"
attr(d$rating, "format.spss") <- "F8.0"
attr(d$score, "format.spss") <- "F8.2"
write_sav(d, "haven-decimals.sav")
saveRDS(d, "haven-object.rds")   # one object, which load() cannot read
RCODE
Rscript gensav.R

cp pspp-decimals.sav pspp-portable.por haven-decimals.sav haven-object.rds "$out"
cp haven-v12-utf8-general.dta haven-v13-tagged.dta haven-v14-tagged.dta haven-sas-transport.xpt \
   openpyxl-formulas-uncached.xlsx xlwt-formulas-booleans.xls libreoffice-formulas-booleans.xls "$out"
