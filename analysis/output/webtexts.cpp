// The style and the sorting script that every webpage carries. Stored as
// ASCII on one line each, "^" for a double quote in the style (the script
// has none).
#include "analysis/output/webpages.h"

namespace kelvor {

namespace {

// The script below puts dir-d or dir-u on the clicked heading, and these rules turn that class
// into an arrow: \2193 down, \2191 up, \2194 for an unsorted heading under the mouse. The unsorted
// mark is transparent rather than absent, so hovering does not change the column's width. Keep the
// th[align=RIGHT] rules after the dir-d and dir-u ones: they weigh the same in CSS, so the later
// wins, and placed earlier they would let a sorted numeric heading show an arrow on both sides.
// Stripes go by row position, so they stay regular after a sort.
const char* const kStyle =
    "<style>"
    ".sortable th { cursor: pointer; }"
    ".sortable th.no-sort { pointer-events: none; }"
    ".sortable th::after, .sortable th::before { transition: color .1s ease-in-out; font-size: 1.2em; color: "
    "transparent; }"
    ".sortable th::after { margin-left: 3px; content: ^\\2194^; }"
    ".sortable th:hover::after { color: inherit; }"
    ".sortable th.dir-d::after { color: inherit; content: ^\\2193^; }"
    ".sortable th.dir-u::after { color: inherit; content: ^\\2191^; }"
    ".sortable th.indicator-left::after { content: ^^; }"
    ".sortable th.indicator-left::before { margin-right: 3px; content: ^\\2194^; }"
    ".sortable th.indicator-left:hover::before { color: inherit; }"
    ".sortable th.indicator-left.dir-d::before { color: inherit; content: ^\\2193^; }"
    ".sortable th.indicator-left.dir-u::before { color: inherit; content: ^\\2191^; }"
    ".sortable { --stripe-color: #e4e4e4; --th-color: #fff; --th-bg: #808080; --td-color: #000; "
    "--td-on-stripe-color: #000; border-spacing: 0; }"
    ".sortable tbody tr:nth-child(odd) { background-color: var(--stripe-color); color: var(--td-on-stripe-color); }"
    ".sortable th { background: var(--th-bg); color: var(--th-color); font-weight: normal; text-align: left; "
    "text-transform: capitalize; vertical-align: baseline; white-space: nowrap; }"
    // The headings of numeric columns stand over their right-aligned numbers:
    // their sort mark goes before the text, so that the hidden mark after it
    // does not hold the text left of the column's numbers.
    ".sortable th[align=RIGHT] { text-align: right; }"
    ".sortable th[align=RIGHT]::after { margin-left: 0; content: ^^; }"
    ".sortable th[align=RIGHT]::before { margin-right: 3px; content: ^\\2194^; }"
    ".sortable th[align=RIGHT]:hover::before { color: inherit; }"
    ".sortable th[align=RIGHT].dir-d::before { color: inherit; content: ^\\2193^; }"
    ".sortable th[align=RIGHT].dir-u::before { color: inherit; content: ^\\2191^; }"
    ".sortable td { color: var(--td-color); }"
    "</style>";

// A click outside a heading makes up() climb past the root and throw, which the empty catch turns
// into no action. The first click sorts down, or up if the table has class asc; clicking again
// reverses. Cells compare by data-sort or their text, with data-sort-alt first under Shift or Alt.
// Two numbers compare by difference, so 2 precedes 10 when ascending; otherwise text order
// decides. Rows move into a detached copy of the body, which then replaces it in one step. The
// pieces join into one line, so a // remark in the script would swallow the rest.
const char* const kScript =
    "<script>"
    "document.addEventListener('click', function (e) {"
    "  try {"
    "    var up = function (node, tag) { return node.nodeName === tag ? node : up(node.parentNode, tag); };"
    "    var ascending = 'dir-u', descending = 'dir-d';"
    "    var alt = e.shiftKey || e.altKey;"
    "    var th = up(e.target, 'TH');"
    "    var tr = th.parentNode;"
    "    var table = up(tr, 'TABLE');"
    "    if (!table.classList.contains('sortable')) return;"
    "    var column = parseInt(th.dataset.sortCol) || Array.prototype.indexOf.call(tr.cells, th);"
    "    for (var i = 0; i < tr.cells.length; i++) {"
    "      if (tr.cells[i] !== th) { tr.cells[i].classList.remove(descending); "
    "tr.cells[i].classList.remove(ascending); }"
    "    }"
    "    var tiebreak = th.dataset.sortTbr;"
    "    var dir = descending;"
    "    if (th.classList.contains(descending) ||"
    "        (table.classList.contains('asc') && !th.classList.contains(ascending))) dir = ascending;"
    "    th.classList.remove(descending); th.classList.remove(ascending); th.classList.add(dir);"
    "    var value = function (row, col) {"
    "      var c = row.cells[col];"
    "      if (!c) return '';"
    "      if (alt && c.dataset.sortAlt !== undefined) return c.dataset.sortAlt;"
    "      if (c.dataset.sort !== undefined) return c.dataset.sort;"
    "      return c.textContent;"
    "    };"
    "    var compare = function (a, b, col) {"
    "      var x = value(dir === ascending ? a : b, col), y = value(dir === ascending ? b : a, col);"
    "      var d = parseFloat(x) - parseFloat(y);"
    "      return isNaN(d) ? x.localeCompare(y) : d;"
    "    };"
    "    for (var t = 0; t < table.tBodies.length; t++) {"
    "      var body = table.tBodies[t];"
    "      var rows = Array.prototype.slice.call(body.rows);"
    "      rows.sort(function (a, b) {"
    "        var r = compare(a, b, column);"
    "        if (r === 0 && tiebreak !== undefined) r = compare(a, b, parseInt(tiebreak));"
    "        return r;"
    "      });"
    "      var clone = body.cloneNode();"
    "      for (var k = 0; k < rows.length; k++) clone.appendChild(rows[k]);"
    "      table.replaceChild(clone, body);"
    "    }"
    "  } catch (err) {}"
    "});"
    "</script>";

}  // namespace

// Replaces whatever the two strings held. The style goes out with its carets still in place, so
// turning them into double quotes is left to the code that writes the page.
void webresources(std::string& style, std::string& script) {
    style = kStyle;
    script = kScript;
}

}  // namespace kelvor
