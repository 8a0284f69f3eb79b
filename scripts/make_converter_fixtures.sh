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

# Shared formulas, an array formula, an error result, whole rows, defined
# names and a cycle in .xlsx, and the common functions in .xls, all stored
# without values; LibreOffice's values are the tests' expected values:
#   soffice --headless --convert-to xlsx shared-formulas-names-uncached.xlsx xlwt-functions-uncached.xls
cat > gen2.py <<'PYCODE'
import zipfile, xlwt

def xlsx(path, sheets, names=''):
    """sheets: list of (name, sheetData xml)."""
    ct = ('<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
          '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
          '<Default Extension="xml" ContentType="application/xml"/>'
          '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>')
    rels = '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    wbsheets = ''
    parts = {}
    for i, (name, data) in enumerate(sheets, start=1):
        ct += ('<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="application/'
               'vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' % i)
        rels += ('<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                 'relationships/worksheet" Target="worksheets/sheet%d.xml"/>' % (i, i))
        wbsheets += '<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (name, i, i)
        parts['xl/worksheets/sheet%d.xml' % i] = (
            '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
            + data + '</sheetData></worksheet>')
    parts['[Content_Types].xml'] = ct + '</Types>'
    parts['_rels/.rels'] = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
        'officeDocument" Target="xl/workbook.xml"/></Relationships>')
    parts['xl/workbook.xml'] = ('<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>' + wbsheets +
        '</sheets>' + (('<definedNames>' + names + '</definedNames>') if names else '') + '</workbook>')
    parts['xl/_rels/workbook.xml.rels'] = rels + '</Relationships>'
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for n in ['[Content_Types].xml', '_rels/.rels', 'xl/workbook.xml', 'xl/_rels/workbook.xml.rels'] + \
                 sorted(k for k in parts if k.startswith('xl/worksheets')):
            z.writestr(n, parts[n])

def row(r, cells):
    return '<row r="%d">%s</row>' % (r, ''.join(cells))
def num(ref, v):
    return '<c r="%s"><v>%s</v></c>' % (ref, v)
def f(ref, text, attrs='', t=''):
    tt = ' t="%s"' % t if t else ''
    return '<c r="%s"%s><f%s>%s</f></c>' % (ref, tt, attrs, text.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;'))

# Shared formulas, an array formula, an error result, whole rows, defined
# names and a cycle, stored without values (but the error), as some writers
# store them. Column A holds 1 to 6.
cells = {r: [num('A%d' % r, r)] for r in range(1, 7)}
cells[1].append(f('B1', 'A1*2', ' t="shared" ref="B1:B6" si="0"'))
for r in range(2, 7):
    cells[r].append('<c r="B%d"><f t="shared" si="0"/></c>' % r)
cells[1].append(f('C1', 'SUM(B1:B6)'))
cells[1].append(f('D1', '$A$1+A1*10', ' t="shared" ref="D1:E2" si="1"'))
cells[1].append('<c r="E1"><f t="shared" si="1"/></c>')
cells[2].append('<c r="D2"><f t="shared" si="1"/></c>')
cells[2].append('<c r="E2"><f t="shared" si="1"/></c>')
cells[3].append('<c r="D3"><f t="shared" si="7"/></c>')          # a group never started
cells[1].append(f('F1', 'SUM(A1:A6*2)', ' t="array" ref="F1"'))  # an array formula
cells[1].append('<c r="G1" t="e"><f>1/0</f><v>#DIV/0!</v></c>')  # a stored error result
cells[2].append(f('G2', 'IFERROR(G1,5)'))
cells[1].append(f('H1', 'SUM(Other!$5:$6)'))
cells[2].append(f('H2', 'SUM(Other!5:5)'))
cells[1].append(f('I1', 'rate*10'))
cells[2].append(f('I2', 'SUM(scores)'))
cells[3].append(f('I3', 'half*4'))
cells[4].append(f('I4', 'SUM(scores)*half+Other!A1'))
cells[5].append(f('I5', 'nothere+1'))
cells[6].append(f('I6', 'local*2'))
cells[1].append(f('J1', 'J2+1'))
cells[2].append(f('J2', 'Other!B1+1'))
cells[3].append(f('J3', 'J1+1'))   # reads a cycle: no value either
cells[4].append(f('J4', 'INDIRECT("A1")'))
data = ''.join(row(r, cells[r]) for r in range(1, 7))
other = row(1, [num('A1', 100), f('B1', 'Ratings!J1+1')]) + row(5, [num('A5', 1), num('B5', 2), num('C5', 4)]) + row(6, [num('A6', 8)])
names = ('<definedName name="rate">Ratings!$A$2</definedName>'
         '<definedName name="scores">Ratings!$A$1:$A$6</definedName>'
         '<definedName name="half">0.5</definedName>'
         '<definedName name="local" localSheetId="0">Other!$A$1</definedName>'
         '<definedName name="local" localSheetId="1">Other!$C$5</definedName>')
xlsx('shared-formulas-names-uncached.xlsx', [('Ratings', data), ('Other', other)], names)

# xlwt stores no formula results: the functions of a rating workbook, and
# ratings computed by MOD.
book = xlwt.Workbook()
sh = book.add_sheet('Functions')
fs = ['ABS(-3)', 'INT(2.7)', 'ROUND(2.456,2)', 'MOD(7,4)', 'LN(1)', 'EXP(0)', 'LEN("abcd")', 'IF(NOT(0),3,0)',
      'PI()', 'POWER(2,3)', 'TRUNC(2.9)', 'SIGN(-2)', 'CONCATENATE("a","b")', 'SUM(A1:A12)',
      'ROUNDUP(1.21,1)', 'ROUNDDOWN(-1.29,1)', 'TRUNC(-2.567,2)', 'IF(AND(1,OR(0,1)),LEFT("xyz",2),"no")',
      'RIGHT("xyz")&MID("abcd",2,2)', 'MEDIAN(1,5,2)', 'SUMPRODUCT(A1:A3,A4:A6)', 'COUNTIF(A1:A12,">2")',
      'SUMIF(A1:A12,"<2")', 'VLOOKUP(3,A1:A12,1,FALSE)',
      '1/0', 'VLOOKUP(99,A1:A12,1,FALSE)', 'ABS("x")', 'SQRT(-1)', 'ISNA(A1)']
for i, text in enumerate(fs):
    sh.write(i, 0, xlwt.Formula(text))
data = book.add_sheet('Ratings')
for c, h in enumerate(['person', 'item', 'rating']):
    data.write(0, c, h)
r = 1
for p in range(1, 6):
    for it in range(1, 4):
        data.write(r, 0, p)
        data.write(r, 1, it)
        data.write(r, 2, xlwt.Formula('MOD(A%d*B%d+A%d,4)' % (r + 1, r + 1, r + 1)))
        r += 1
book.save('xlwt-functions-uncached.xls')
PYCODE
/usr/bin/python3 gen2.py
cat > gen3.py <<'PYCODE'
import xlwt
# Four persons rate three items on 0-2, each rating a formula without its
# result: MOD(person*3+rating,3).
ratings = [[0, 1, 2], [1, 1, 2], [2, 1, 0], [1, 2, 1]]
book = xlwt.Workbook()
sh = book.add_sheet('Ratings')
r = 0
for p in range(4):
    for i in range(3):
        sh.write(r, 0, p + 1)
        sh.write(r, 1, i + 1)
        sh.write(r, 2, xlwt.Formula('MOD(A%d*3+%d,3)' % (r + 1, ratings[p][i])))
        r += 1
book.save('xlwt-mod-ratings.xls')
PYCODE
/usr/bin/python3 gen3.py
# LibreOffice stores every result, errors too.
mkdir lo2
soffice --headless --convert-to xls --outdir lo2 xlwt-functions-uncached.xls
cp lo2/xlwt-functions-uncached.xls libreoffice-functions-results.xls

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
   openpyxl-formulas-uncached.xlsx openpyxl-common-formulas.xlsx xlwt-formulas-booleans.xls libreoffice-formulas-booleans.xls \
   shared-formulas-names-uncached.xlsx xlwt-functions-uncached.xls libreoffice-functions-results.xls \
   xlwt-mod-ratings.xls "$out"
