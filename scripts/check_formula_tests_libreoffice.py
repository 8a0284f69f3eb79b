#!/usr/bin/env python3
"""Compares the formulas the workbook tests evaluate with LibreOffice's
recalculation: writes each test's sheets (the long chains shortened) as an
.xlsx workbook of formulas without values, has LibreOffice recalculate it
(soffice --convert-to xlsx) and reads its values back with openpyxl. Every
value the tests expect must be LibreOffice's, and every cell the tests leave
empty with the warning must be an error there or a value the evaluator does
not claim (INDIRECT). Run by hand; needs libreoffice-calc-nogui and
python3-openpyxl. Prints one line per difference and exits 1 when any.
    scripts/check_formula_tests_libreoffice.py
"""
import os
import subprocess
import sys
import tempfile
import zipfile

import openpyxl


def escape(text):
    return text.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;').replace('"', '&quot;')


def ref(col, row):
    name = ''
    col += 1
    while col:
        col, rest = divmod(col - 1, 26)
        name = chr(65 + rest) + name
    return '%s%d' % (name, row + 1)


def book(path, sheets, names=()):
    """sheets: [(name, {(row, col): number or "=formula"})]; names: [(name, sheet or -1, text)]."""
    rels = '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    listed = ''
    parts = {}
    for i, (name, cells) in enumerate(sheets, start=1):
        rels += ('<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                 'relationships/worksheet" Target="worksheets/sheet%d.xml"/>' % (i, i))
        listed += '<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (escape(name), i, i)
        rows = {}
        for (r, c), v in sorted(cells.items()):
            if isinstance(v, str):
                cell = '<c r="%s"><f>%s</f></c>' % (ref(c, r), escape(v[1:]))
            else:
                cell = '<c r="%s"><v>%r</v></c>' % (ref(c, r), v)
            rows.setdefault(r, []).append(cell)
        data = ''.join('<row r="%d">%s</row>' % (r + 1, ''.join(cs)) for r, cs in sorted(rows.items()))
        parts['xl/worksheets/sheet%d.xml' % i] = (
            '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>' + data +
            '</sheetData></worksheet>')
    defined = ''.join('<definedName name="%s"%s>%s</definedName>' %
                      (n, '' if s < 0 else ' localSheetId="%d"' % s, escape(t)) for n, s, t in names)
    parts['xl/workbook.xml'] = (
        '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>' + listed +
        '</sheets>' + ('<definedNames>' + defined + '</definedNames>' if defined else '') + '</workbook>')
    parts['xl/_rels/workbook.xml.rels'] = rels + '</Relationships>'
    parts['_rels/.rels'] = (
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
        'officeDocument" Target="xl/workbook.xml"/></Relationships>')
    parts['[Content_Types].xml'] = (
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/xl/workbook.xml" ContentType="application/'
        'vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>' +
        ''.join('<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="application/'
                'vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' % i
                for i in range(1, len(sheets) + 1)) + '</Types>')
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, text)


def cases():
    """(name, sheets, names, {(sheet, cell): expected value, or None for an error})."""
    # Chains down and up, shortened to 300 cells.
    chain = {(300, 2): 5, (0, 3): 5}
    for i in range(300):
        chain[(i, 2)] = '=C%d+1' % (i + 2)
        chain[(i + 1, 3)] = '=D%d+1' % (i + 1)
    yield 'chains', [('Sheet1', chain)], (), {(0, 'C1'): 305, (0, 'D301'): 305, (0, 'C300'): 6}
    # Across 250 sheets.
    sheets = [('S%d' % k, {(0, 0): 7} if k == 249 else {(0, 0): '=S%d!A1+1' % (k + 1)}) for k in range(250)]
    sheets[0][1][(0, 1)] = '=S0!A1'
    sheets[0][1][(0, 2)] = '=S150!A1'
    yield 'sheets', sheets, (), {(0, 'B1'): 256, (0, 'C1'): 106, (100, 'A1'): 156}
    # Cycles: the cells left empty are errors, the others have values.
    for i, (formulas, empty, two) in enumerate([
            ({'A1': '=A1+1', 'B1': '=1+2'}, ['A1'], '=One!Z1+1'),
            ({'A1': '=B1', 'B1': '=C1*2', 'C1': '=A1', 'D1': '=5'}, ['A1', 'B1', 'C1'], '=One!D1'),
            ({'A3': '=SUM(A1:A5)', 'B1': '=A2'}, ['A3'], '=One!A3'),
            ({'A1': '=Two!A1+1', 'B2': '=A1*3', 'C1': '=2'}, ['A1', 'B2'], '=One!A1+1'),
            ({'A1': '=SUM(B:B)', 'B2': '=A1', 'C2': '=B3+1'}, ['A1', 'B2'], '=SUM(One!C:C)')]):
        one = {(1, 0): 4}
        for at, f in formulas.items():
            one[(int(at[1:]) - 1, ord(at[0]) - 65)] = f
        expect = {(0, at): (None if at in empty else 'value') for at in formulas}
        yield 'cycle%d' % i, [('One', one), ('Two', {(0, 0): two})], (), expect
    # Rest-of-column sums, 50 rows.
    n = 50
    rest = {(n - 1, 2): 0, (n - 1, 3): 1}
    for r in range(n):
        rest[(r, 0)] = 0.5 if r % 7 == 3 else 1
        rest[(r, 1)] = '=A%d*2' % (r + 1)
        if r < n - 1:
            rest[(r, 2)] = '=SUM(B%d:B$%d)' % (r + 2, n)
            rest[(r, 3)] = '=SUM(D%d:D$%d)/1000+1' % (r + 2, n)
    expect, bsum, dsum = {}, 0, 0
    for r in range(n - 1, -1, -1):
        if r < n - 1:
            expect[(0, 'C%d' % (r + 1))] = bsum
            expect[(0, 'D%d' % (r + 1))] = dsum / 1000 + 1
            dsum += dsum / 1000 + 1
        else:
            dsum += 1
        bsum += (0.5 if r % 7 == 3 else 1) * 2
    yield 'rest', [('Sheet1', rest)], (), expect
    # Sums over ranges of formulas.
    sums = {(0, 1): '=2*2', (1, 1): '="x"', (3, 1): '=B1+5', (4, 1): '=1/0', (0, 2): '=1+2', (1, 2): '=0',
            (0, 3): '=0.1', (1, 3): '=0.2', (2, 3): '=-0.3'}
    formulas = [('=SUM(B1:B4)', 13), ('=SUM(B1:B4,-1,C1:C2)', 15), ('=IFERROR(SUM(B1:B5),-1)', -1),
                ('=SUM(B1:B5)', None), ('=SUM(D1:D3)', 'either'), ('=SUM(B:C)', None), ('=SUM(B1:C4)', 16)]
    expect = {}
    for i, (f, v) in enumerate(formulas):
        sums[(i, 4)] = f
        expect[(0, 'E%d' % (i + 1))] = v
    yield 'sums', [('Sheet1', sums)], (), expect
    # Whole rows and defined names.
    data = {(1, 0): 1, (1, 1): 2, (1, 2): 4, (2, 0): 8, (4, 1): '=B2/4'}
    sums = {(1, 0): 1, (1, 1): 2, (1, 2): 4, (2, 0): 8}
    formulas = [('=SUM(2:2)', 7), ('=SUM($2:$3)', 15), ('=SUM(Data!2:2)', 7), ('=MAX(Data!$3:$3)*2', 16),
                ('=rate*10', 5), ('=SUM(Scores)', 15), ('=SUM(scores)/half', 30), ('=twice+1', 15),
                ('=Mine', 4), ('=missing+1', None), ('=INDIRECT("A2")', 'either'), ('=moving', 'either')]
    expect = {}
    for i, (f, v) in enumerate(formulas):
        sums[(0, i)] = f
        expect[(1, ref(i, 0))] = v
    names = [('rate', -1, 'Data!$B$5'), ('scores', -1, 'Data!$A$2:$C$3'), ('half', -1, '0.5'),
             ('twice', -1, 'SUM(Data!$A$2:$C$2)*2'), ('mine', 1, 'Data!$C$2'), ('mine', 0, 'Data!$A$3'),
             ('moving', -1, 'Data!A2')]
    yield 'names', [('Data', data), ('Sums', sums)], names, expect


def main():
    differences = 0
    with tempfile.TemporaryDirectory() as work:
        made = []
        for name, sheets, names, expect in cases():
            path = os.path.join(work, name + '.xlsx')
            book(path, sheets, names)
            made.append((name, sheets, expect))
        out = os.path.join(work, 'lo')
        subprocess.run(['soffice', '--headless', '--convert-to', 'xlsx', '--outdir', out] +
                       [os.path.join(work, n + '.xlsx') for n, _, _ in made], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for name, sheets, expect in made:
            wb = openpyxl.load_workbook(os.path.join(out, name + '.xlsx'), data_only=True)
            for (sheet, cell), want in sorted(expect.items()):
                got = wb.worksheets[sheet][cell].value
                error = isinstance(got, str) and got.startswith('#')
                if want == 'either':
                    ok = True
                elif want is None:
                    ok = error
                elif want == 'value':
                    ok = got is not None and not error
                else:
                    ok = isinstance(got, (int, float)) and abs(got - want) <= 1e-12 * max(1, abs(want))
                if not ok:
                    differences += 1
                    print('%s %s!%s: LibreOffice %r, the tests %r' % (name, sheets[sheet][0], cell, got, want))
    print('%d differences' % differences)
    return 1 if differences else 0


if __name__ == '__main__':
    sys.exit(main())
