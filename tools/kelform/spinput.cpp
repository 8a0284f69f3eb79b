/*
 * Walks a specification file line by line and sorts each line by the first two letters of its
 * keyword into the facet count, the label table or the header lines. The current line lives in
 * members that next() refills, and the other methods read it from there. So each method must take
 * what it needs before it calls next() again, and a section that reads ahead leaves its closing
 * line in place for run().
 */
#include "tools/kelform/spinput.h"

#include <cstdlib>
#include <istream>

#include "common/numbertext.h"
#include "common/textutil.h"
#include "tools/kelform/fields.h"
#include "tools/kelform/labels.h"

namespace kelvor::kelform {

namespace {

class Import {
public:
    Import(LogHost& host, std::istream& in, RunState& state, int errorcolumn)
        : host_(host), in_(in), state_(state), errorcolumn_(errorcolumn) {}
    std::string run();

private:
    // The next content line, split; false at the end of the file.
    bool next() {
        nextkeyline(in_, raw_, content_, state_.controlvalues[kSpinputLine]);
        if (content_.empty()) return false;
        std::string line = content_;
        // Field 0 is the keyword and the values start at field 1; count_ is the number of the last
        // value.
        splitkeyline(count_, line, fields_, true);
        keyword_ = asciiupper(fields_[0]);
        return true;
    }
    bool blankkeyword() const { return fields_[0].empty(); }
    // A line counts as part of a section only while its keyword is blank, so the next keyword line
    // ends the section.
    bool starline() const { return blankkeyword() && fields_[1] == "*"; }
    bool valueline() const { return blankkeyword() && count_ >= 1 && fields_[1] != "*"; }
    // Reports the current line and hands the message back, so a caller can report and return in
    // one step.
    std::string fail(const std::string& message) {
        errorreport(host_, state_.variablelist,
                    {message, errorcolumn_, raw_, state_.controlvalues[kSpinputLine], raw_, std::string()});
        return message;
    }
    std::string facets();
    bool labels(std::string& message);
    bool facetheader(int& facet, std::string& message);
    void elementline(int facet, std::string& message);

    LogHost& host_;
    std::istream& in_;
    RunState& state_;
    int errorcolumn_;
    std::string raw_, content_, keyword_;
    FieldList fields_;
    int count_ = 0;
};

std::string Import::facets() {
    // Only the first facet line that sets a count is used and carried over; once the count is
    // nonzero, further ones are dropped.
    if (state_.controlvalues[kFacets] != 0) return {};
    state_.keys.headers.push_back(raw_);
    const int n = roundedint16(fields_[1]);
    state_.controlvalues[kFacets] = n;
    if (n < 1 || n > kMaxFacet) {
        // The count stays unset, so that no later step works with it.
        state_.controlvalues[kFacets] = 0;
        return fail("Valid facet range is 1 thru" + numbertext(kMaxFacet) + ".  You specified" + numbertext(n));
    }
    return {};
}

bool Import::facetheader(int& facet, std::string& message) {
    // The sign is ignored, so -2 heads facet 2. Widening to int first keeps the absolute value of
    // the lowest 16-bit number in range.
    facet = std::abs(static_cast<int>(roundedint16(fields_[1])));
    if (facet > kMaxFacet) {
        message = fail("Facet number outside range 1 thru" + numbertext(kMaxFacet) + ":" + fields_[1]);
        return false;
    }
    std::string& name = state_.keys.facetnames[static_cast<std::size_t>(facet)];
    if (name.empty())
        for (int k = 2; k <= count_; ++k) name += (k > 2 ? "," : "") + fields_[k];
    if (name.find(',') == std::string::npos)
        for (int k = 3; k <= count_; ++k) name += "," + fields_[k];
    return true;
}

void Import::elementline(int facet, std::string& message) {
    // The line's values move one place up, each as a character value, and the
    // facet number comes first: it acts as $LABEL = facet, element, label, ...
    FieldList label;
    // In facet 2, the values 3 and Ann become 2, "3", "Ann" with n = 3. Values that would pass
    // field kMaxField are dropped.
    const int n = std::min(count_ + 1, kMaxField);
    label[1] = std::to_string(facet);
    for (int k = 1; k < n; ++k) {
        const std::string& v = fields_[k];
        // A value already in quotes keeps them once.
        label[k + 1] = v.size() >= 2 && v.front() == '"' && v.back() == '"' ? v : "\"" + v + "\"";
    }
    const LabelScope scope{state_.variablelist, raw_, std::string(), kMaxFacet, state_.controlvalues[kSpinputLine]};
    message = labeldefine(host_, state_.labels, state_.current, state_.controlvalues, n, label, scope);
}

// The "Labels =" section; false when it must end the import.
bool Import::labels(std::string& message) {
    bool more = next();
    while (more && starline()) more = next();
    // The first value line after a star is a facet heading, and those after it are its elements
    // until a star or keyword line. Facets are thus told apart by the stars alone.
    while (more && valueline()) {
        int facet = 0;
        if (!facetheader(facet, message)) return false;
        more = next();
        while (more && valueline()) {
            elementline(facet, message);
            more = next();
        }
        while (more && starline()) more = next();
    }
    // Empty content is how run() learns that the file ended here and not at another keyword line.
    if (!more) content_.clear();
    return true;
}

std::string Import::run() {
    std::string message;
    bool more = next();
    while (more) {
        const std::string kind = keyword_.substr(0, 2);
        if (kind == "FA") {
            const std::string refused = facets();
            if (!refused.empty()) return refused;
        } else if (kind == "EN") {
        } else if (kind == "DA") {
            if (fields_[1].empty()) break;
        } else if (kind == "LA") {
            if (!labels(message)) return message;
            // The line that ended the section is handled as it stands.
            more = !content_.empty();
            // Skips the next() below, which would otherwise lose the keyword line that closed the
            // labels.
            continue;
        } else {
            state_.keys.headers.push_back(raw_);
        }
        more = next();
    }
    return message;
}

}  // namespace

std::string readspinput(LogHost& host, std::istream& in, RunState& state, int errorcolumn) {
    return Import(host, in, state, errorcolumn).run();
}

}  // namespace kelvor::kelform
