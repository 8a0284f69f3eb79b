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

# Formulas a rating workbook uses, stored without their values.
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Ratings"
ws.append(["name", "score", "rater", "text", "", "formula"])
ws.append(["Ann", 2, 1.5, "\u00c9lodie"])
ws.append(["bob", 3, -2.5, "Zo\u00eb"])
ws.append(["Cy", 0.5, 2.675, "x"])
lookup = wb.create_sheet("Lookup")
for row in [("Ann", 10), ("Bob", 20), ("Zo\u00eb", 30)]:
    lookup.append(row)
formulas = [
    '=IFERROR(B2/0,-1)', '=CONCATENATE("a",B2)', '=COUNTIF(B2:B4,">1")', '=LEFT("\u00c9lodie",2)',
    '=LEN("Zo\u00eb")', '=IF(AND(B2>1,B3>2),"both","no")', '=IF(OR(B2>5,NOT(B3>5)),1,0)',
    '=ROUND(C4,2)', '=ROUNDUP(C2,0)', '=ROUNDDOWN(C3,0)', '=ROUND(-2.5,0)', '=ABS(C3)', '=INT(C3)',
    '=MOD(-1,3)', '=MOD(5.5,2)', '=LN(EXP(2))', '=ROUND(PI(),4)', '=MEDIAN(B2:B4)', '=MEDIAN(B2:C4)',
    '=SUMIF(B2:B4,">=2",C2:C4)', '=SUMPRODUCT(B2:B4,C2:C4)', '=VLOOKUP("bob",Lookup!A1:B3,2,FALSE)',
    '=VLOOKUP("Zo\u00eb",Lookup!A1:B3,2,0)', '=A2&"-"&B2', '=MID(D2,2,3)', '=RIGHT(D3,2)',
    '=Lookup!B1+Lookup!B2', '=SUM(Lookup!B1:B3)', '=COUNTIF(A2:A4,"BOB")',
    '=IFERROR(VLOOKUP("Dan",Lookup!A1:B3,2,FALSE),"none")', '=IF(A2="ann",ROUNDUP(-1.21,1),0)',
    # Left empty, with a warning: an error, an approximate lookup, a
    # difference spreadsheets show differently, a wildcard, a missing sheet.
    '=B2/0', '=VLOOKUP(1,A2:D4,4)', '=0.1+0.2-0.3', '=COUNTIF(A2:A4,"b*")', '=SUM(Missing!A1)',
]
for i, f in enumerate(formulas, start=2):
    ws.cell(row=i, column=6, value=f)
wb.save("openpyxl-common-formulas.xlsx")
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
# LibreOffice stores the formulas' results; its values of the common
# formulas are the tests' expected values:
#   soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' openpyxl-common-formulas.xlsx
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
   openpyxl-formulas-uncached.xlsx openpyxl-common-formulas.xlsx xlwt-formulas-booleans.xls libreoffice-formulas-booleans.xls "$out"
