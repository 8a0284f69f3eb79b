/*
 * Keeps the table of element labels: labeldefine adds to it or completes it from one label line,
 * and labelresolve turns such a line into an element number without changing the table. Both
 * evaluate the fields through the same helpers, in the order facet, element, label. An entry is an
 * index into parallel arrays, found again through byelement and bylabel, and its slot leads to its
 * label and extra text in two pools. Arrays and indexes must change together, so changes go
 * through setelement, setlabelslot and retire. Entries are retired, not removed, which keeps the
 * other indexes valid.
 */
#include "tools/kelform/labels.h"

#include <algorithm>

#include "common/numbertext.h"
#include "common/textutil.h"
#include "tools/kelform/expreval.h"

namespace kelvor::kelform {

namespace {

// Slots count from 1, and slot 0 means that an entry has no text yet; that and any slot beyond the
// pool read as empty.
std::string poolfetch(const std::vector<std::string>& pool, std::int32_t slot) {
    if (slot < 1 || static_cast<std::size_t>(slot) > pool.size()) return {};
    return trimblanks(pool[static_cast<std::size_t>(slot) - 1]);
}

// Both pools grow together, so one slot number serves the label and its extra text.
std::int32_t newslot(LabelTable& table, const std::string& label) {
    table.labelpool.push_back(label);
    table.extrapool.emplace_back();
    return static_cast<std::int32_t>(table.labelpool.size());
}

// The zero character ends the facet number, so facet 1 with label "2x" and facet 12 with label "x"
// keep different keys.
std::string labelkey(int facet, const std::string& label) { return std::to_string(facet) + '\0' + label; }

// The changes of an entry, with its indexes.
void setelement(LabelTable& table, std::size_t j, std::int32_t element) {
    // The old number must leave byelement before the new one is stored, or the entry would be
    // found under both. Element 0 means no number and is not indexed.
    const std::int32_t facet = table.entryfacet[j];
    if (table.entryelement[j] != 0) table.byelement[{facet, table.entryelement[j]}].erase(j);
    table.entryelement[j] = element;
    if (element != 0) table.byelement[{facet, element}].insert(j);
}

// Adds the new key without removing an older one, so it is meant for entries whose slot is still
// 0, as the callers check.
void setlabelslot(LabelTable& table, std::size_t j, std::int32_t slot) {
    table.entryslot[j] = slot;
    table.bylabel[labelkey(table.entryfacet[j], table.label(slot))].insert(j);
}

// The facet is part of both index keys, so it may be overwritten with -1 only after the entry has
// left bylabel and byelement.
void retire(LabelTable& table, std::size_t k) {
    table.bylabel[labelkey(table.entryfacet[k], table.label(table.entryslot[k]))].erase(k);
    if (table.entryelement[k] != 0) table.byelement[{table.entryfacet[k], table.entryelement[k]}].erase(k);
    table.entryfacet[k] = -1;
}

// The entries of a facet and label, in order (none: an empty set).
const std::set<std::size_t>& withlabel(const LabelTable& table, int facet, const std::string& label) {
    // The static set lets a reference be returned when nothing is found, and find() avoids adding
    // an empty key to the index.
    static const std::set<std::size_t> none;
    auto it = table.bylabel.find(labelkey(facet, label));
    return it == table.bylabel.end() ? none : it->second;
}

std::string fail(LogHost& host, const LabelScope& scope, const std::string& message, const std::string& lineinerror,
                 int column) {
    errorreport(host, scope.variablelist,
                {message, column, lineinerror, scope.linenumber, scope.lastkeyword, scope.lastdata, scope.programline});
    return message;
}

// A field evaluated as the argument of $I or $U (`command`); a failure is
// reported with the field as the line in error.
bool fieldvalue(LogHost& host, ControlValues& controlvalues, const LabelScope& scope, const char* command,
                const std::string& field, std::string& value, std::string& message) {
    const Evaluation e = evaluatefield(command, field, scope.variablelist, scope.lastdata, controlvalues);
    if (e.ok()) {
        value = e.value;
        return true;
    }
    message = fail(host, scope, e.error, field, e.column);
    return false;
}

// The facet of field 1, checked against the limit and the per-facet arrays.
bool facetfield(LogHost& host, ControlValues& controlvalues, const FieldList& fields, const LabelScope& scope,
                int& facet, std::string& message) {
    std::string value;
    if (!fieldvalue(host, controlvalues, scope, "$I", fields[1], value, message)) return false;
    facet = roundedint16(value);
    // The facet is used to index the per-facet arrays, so the smaller of the caller's limit and
    // kMaxFacet applies.
    const int limit = std::min(scope.facetlimit, kMaxFacet);
    if (facet < 1 || facet > limit) {
        message = fail(host, scope, "Facet number outside range 1 thru" + numbertext(limit) + ":" + fields[1],
                       scope.lastkeyword, 0);
        return false;
    }
    return true;
}

// The element number of field 2 (0 when empty); negative numbers are refused.
bool elementfield(LogHost& host, ControlValues& controlvalues, const FieldList& fields, const LabelScope& scope,
                  std::int32_t& element, std::string& text, std::string& message) {
    element = 0;
    text.clear();
    if (fields[2].empty()) return true;
    if (!fieldvalue(host, controlvalues, scope, "$I", fields[2], text, message)) return false;
    // Elements are rounded to 32 bits, while facets are rounded to 16. The evaluated text is
    // handed back as well, for use in messages.
    element = roundedint32(text);
    if (element < 0) {
        message =
            fail(host, scope, "Invalid element ordinal number: " + text + " from " + fields[2], scope.lastkeyword, 0);
        return false;
    }
    return true;
}

// The label of field 3. A label that does not evaluate is taken as written
// only when it is plain words (a name such as Anne, which would be an
// unknown variable): no quote, "$", parenthesis or operator that shows it was
// meant as an expression. Any other failure is reported, so that two names
// never become one label by failing alike.
bool labelfield(LogHost& host, ControlValues& controlvalues, const FieldList& fields, const LabelScope& scope,
                std::string& label, std::string& message) {
    label.clear();
    if (fields[3].empty()) return true;
    const Evaluation e = evaluatefield("$U", fields[3], scope.variablelist, scope.lastdata, controlvalues);
    if (e.ok()) {
        label = trimblanks(e.value);
        return true;
    }
    if (plainwords(fields[3])) {
        label = trimblanks(fields[3]);
        return true;
    }
    message = fail(host, scope, e.error, fields[3], e.column);
    return false;
}

// Has to run before the new entry is added: the heading is logged only while the table is empty.
void labelcount(LogHost& host, LabelTable& table, int facet) {
    if (table.entries() == 0) logtext(host, "Number of facet - number of elements found:");
    ++table.facetcount[facet];
    logtext(host, numbertext(facet) + "-" + std::to_string(table.facetcount[facet]));
}

// Merges later entries of the same facet and label into entry j (index).
void absorb(LogHost& host, LabelTable& table, const ControlValues& controlvalues, std::size_t j, int facet,
            const std::string& label, const LabelScope& scope) {
    const std::set<std::size_t>& same = withlabel(table, facet, label);
    // A copy is needed because retire() erases from the very set that "same" refers to. Only
    // entries after j are taken, so the earliest one survives.
    std::vector<std::size_t> later(same.upper_bound(j), same.end());
    for (std::size_t k : later) {
        // While j has no number it takes over that of the later entry, which then has none and can
        // be retired below.
        if (table.entryelement[j] == 0) {
            const std::int32_t element = table.entryelement[k];
            setelement(table, k, 0);
            setelement(table, j, element);
        }
        // Both entries have numbers of their own, so they stay separate. With element 4 and
        // element 7 both labelled Anne, a later Anne without a number is matched with 4, and 7 is
        // kept and, if warnings are on, reported.
        if (table.entryelement[k] != 0) {
            if (controlvalues[kLabelWarnings] > 0)
                logline(host, "Label " + label +
                                  " without an element number is ambiguous.  Matching with first element with same "
                                  "label of facet " +
                                  numbertext(facet) + " from: " + scope.lastkeyword);
            continue;
        }
        retire(table, k);
        const std::string moved = table.extra(table.entryslot[k]);
        if (moved.empty()) continue;
        if (table.entryslot[j] == 0) setlabelslot(table, j, newslot(table, std::string()));
        // Extra text of the retired entry replaces that of j; the two are not joined. The slot of
        // k is still readable here because retire() leaves it in place.
        table.extrapool[static_cast<std::size_t>(table.entryslot[j]) - 1] = moved;
        table.extrapool[static_cast<std::size_t>(table.entryslot[k]) - 1].clear();
    }
}

}  // namespace

std::string LabelTable::label(std::int32_t slot) const { return poolfetch(labelpool, slot); }
std::string LabelTable::extra(std::int32_t slot) const { return poolfetch(extrapool, slot); }

// Finds or creates the entry for one label line and fills in what it lacks. The entry is sought by
// number first, then by label; a label already stored is kept, while extra text is replaced. In
// this pass current[facet] is only a mark, 1 or 0, not an element number as in labelresolve.
std::string labeldefine(LogHost& host, LabelTable& table, FacetArray& current, ControlValues& controlvalues,
                        int fieldcount, const FieldList& fields, const LabelScope& scope) {
    std::string message;
    if (fieldcount < 2 || (fields[2].empty() && fields[3].empty()))
        return fail(host, scope, "Format must be $LABEL = facet number, element number, element name, ...",
                    scope.lastkeyword, 0);
    int facet = 0;
    std::int32_t element = 0;
    std::string elementtext, label;
    if (!facetfield(host, controlvalues, fields, scope, facet, message)) return message;
    if (!elementfield(host, controlvalues, fields, scope, element, elementtext, message)) return message;
    if (!labelfield(host, controlvalues, fields, scope, label, message)) return message;
    // The fields may be filled in and still evaluate to nothing. The facet is then marked 0 and no
    // entry is made.
    if (label.empty() && element == 0) {
        current[facet] = 0;
        return {};
    }

    // Further fields: a field that does not evaluate is taken as written.
    std::string extra;
    // The leading comma stays, so fields 10 and 20 are stored as ",10,20". Unlike the label, a
    // field that fails to evaluate needs no plain words to be taken as written.
    for (int k = 4; k <= std::min(fieldcount, kMaxField); ++k) {
        const Evaluation e = evaluatefield("$U", fields[k], scope.variablelist, scope.lastdata, controlvalues);
        extra += "," + (e.ok() ? e.value : fields[k]);
    }
    current[facet] = 1;

    // The entry: by number, else by label, else a new one.
    std::size_t j = table.entries();
    bool bynumber = false;
    // facetmax holds the highest number given so far in the facet, so a larger one cannot be in
    // the index and needs no search.
    if (element >= 1 && element <= table.facetmax[facet]) {
        auto it = table.byelement.find({facet, element});
        if (it != table.byelement.end() && !it->second.empty()) {
            j = *it->second.begin();
            bynumber = true;
        }
    }
    if (!bynumber) {
        if (!label.empty()) {
            // Entries with the same label match only if one side has no number. Element 7 labelled
            // Anne does not match an Anne that already has element 4, so two elements can share a
            // label.
            for (std::size_t k : withlabel(table, facet, label))
                if (table.entryelement[k] == 0 || element == 0) {
                    j = k;
                    break;
                }
        }
        // j still equals the number of entries if nothing matched; the pushes below then create
        // the entry at exactly that index.
        if (j < table.entries()) {
            absorb(host, table, controlvalues, j, facet, label, scope);
        } else {
            labelcount(host, table, facet);
            table.entryfacet.push_back(facet);
            table.entryelement.push_back(0);
            table.entryslot.push_back(0);
            table.writeorder.push_back(0);
        }
        if (element > 0) {
            // The entry was chosen without a number or has just been created, so a number found
            // here was moved in by absorb(). If it differs from the one on this line, the line is
            // refused.
            if (table.entryelement[j] == 0) {
                setelement(table, j, element);
                table.facetmax[facet] = std::max(table.facetmax[facet], element);
            } else if (table.entryelement[j] != element) {
                return fail(host, scope,
                            "Mismatch on element numbers:" + numbertext(element) + " (" + label + ") and" +
                                numbertext(table.entryelement[j]) + " (" + table.label(table.entryslot[j]) + ")",
                            fields[2], 0);
            }
        }
    }

    if (!label.empty()) {
        if (table.entryslot[j] == 0) {
            setlabelslot(table, j, newslot(table, label));
        } else {
            const std::string kept = table.label(table.entryslot[j]);
            // Zero characters on both sides make the search match whole labels, so a warning for
            // Anne does not silence one for Ann. The list holds no facet, so each text is reported
            // once for the whole table.
            const std::string mark = std::string(1, '\0') + label + std::string(1, '\0');
            if (controlvalues[kLabelWarnings] > 0 && label != kept && table.warned.find(mark) == std::string::npos) {
                logline(host, " Ignoring differing element LABEL of " + label + " for element number " + elementtext +
                                  " of facet " + numbertext(facet) + " from: " + kept + " on line" +
                                  numbertext(scope.linenumber));
                table.warned += mark;
            }
        }
    }
    // An entry may have extra text but no label; it then gets a slot with an empty label to hold
    // it. A line without extra fields leaves earlier text as it was.
    if (!extra.empty()) {
        if (table.entryslot[j] == 0) setlabelslot(table, j, newslot(table, std::string()));
        table.extrapool[static_cast<std::size_t>(table.entryslot[j]) - 1] = extra;
    }
    return {};
}

std::string labelresolve(LogHost& host, const LabelTable& table, FacetArray& current, ControlValues& controlvalues,
                         const FieldList& fields, const LabelScope& scope) {
    std::string message;
    int facet = 0;
    std::int32_t element = 0;
    std::string elementtext, label;
    if (!facetfield(host, controlvalues, fields, scope, facet, message)) return message;
    if (!elementfield(host, controlvalues, fields, scope, element, elementtext, message)) return message;
    // A number on the line is taken directly: it is not looked up in the table, and the label is
    // not even evaluated, so an error in the label goes unreported.
    if (element > 0) {
        current[facet] = element;
        return {};
    }
    if (!labelfield(host, controlvalues, fields, scope, label, message)) return message;
    if (label.empty()) {
        current[facet] = 0;
        return {};
    }
    const std::set<std::size_t>& found = withlabel(table, facet, label);
    if (!found.empty()) {
        // Several elements may share the label; the set is ordered by index, so the earliest entry
        // wins. An entry still without a number gives 0, as an empty label does.
        current[facet] = table.entryelement[*found.begin()];
        return {};
    }
    return fail(host, scope, "Label not found: " + label, scope.lastkeyword, 0);
}

}  // namespace kelvor::kelform
